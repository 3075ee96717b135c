#pragma once
// Whether the internet is reachable, tested at start-up and then every INTERVAL seconds of frame time.
// The timer stands still while a level is running, so a match never pays for a probe and the state
// shown after a level is at most one second of menu time old. ConnectionStateChanged fires on a
// change only.
#include <functional>
#include <memory>

#include "engine/io/IConnectivityProbe.h"
#include "framework/Signal.h"

namespace Utility {

class Connectivity {
public:
    static constexpr float INTERVAL = 1.0f;

    static bool HasConnection();
    static SignalsFramework::Signal<bool>& ConnectionStateChanged();

    // How reachability is tested; without a probe nothing is reachable.
    static void SetProbe(std::shared_ptr<engine::IConnectivityProbe> probe);
    // Whether a level is being played (the match manager exists and its game is running).
    static void SetLevelRunningQuery(std::function<bool()> isLevelRunning);

    // Run once at start-up: tests at once, then polls every frame. Running it again does nothing.
    static void Start();

    struct State;
};

}  // namespace Utility
