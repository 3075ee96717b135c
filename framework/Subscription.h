#pragma once
// A signal's handle for one receiver is the engine's connection: Dispose removes the receiver,
// disposing again (or after the signal is gone) does nothing, and AddTo ties it to a component.
// Dropping a Subscription disconnects nothing; own it in a ScopedSubscription, or tie it to a
// component, or hold it in the object that holds the signal.
#include "engine/core/Event.h"

namespace SignalsFramework {

using Subscription = engine::Connection;
using ScopedSubscription = engine::ScopedConnection;

}  // namespace SignalsFramework
