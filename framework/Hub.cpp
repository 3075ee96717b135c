/*
 * Fetches the signal set from the current runtime's state, so Hub's accessors share it.
 */
#include "framework/Hub.h"

#include "engine/core/Runtime.h"

namespace Data {

Hub::Signals& Hub::All() {
    return engine::Runtime::Current().State<Signals>();
}

}  // namespace Data
