/*
 * Keeps the last reachability result in the current runtime's state and signals when a test gives
 * a different one. Start makes the first test and hooks Step into the frame, so the probe has to
 * be set before it to count in that test.
 */
#include "framework/Connectivity.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Utility {

struct Connectivity::State {
    bool _hasConnection = false;
    float _timer = 0.0f;
    SignalsFramework::Signal<bool> ConnectionStateChanged;
    std::shared_ptr<engine::IConnectivityProbe> probe;
    std::function<bool()> isLevelRunning;
    bool started = false;
};

namespace {
Connectivity::State& S() {
    return engine::Runtime::Current().State<Connectivity::State>();
}

void Test(Connectivity::State& s) {
    bool reachable = s.probe && s.probe->IsReachable();
    s._timer = 0.0f;
    if (reachable == s._hasConnection) return;
    // Stored before the signal fires, so a listener that calls HasConnection sees the new value.
    s._hasConnection = reachable;
    s.ConnectionStateChanged.Fire(reachable);
}

void Step(Connectivity::State& s) {
    // A running level freezes the timer without resetting it: stopped at 0.4, it needs another 0.6
    // seconds afterwards.
    if (s._timer >= Connectivity::INTERVAL) Test(s);
    bool running = s.isLevelRunning && s.isLevelRunning();
    if (!running) s._timer += engine::Time::deltaTime();
}
}  // namespace

bool Connectivity::HasConnection() {
    return S()._hasConnection;
}

SignalsFramework::Signal<bool>& Connectivity::ConnectionStateChanged() {
    return S().ConnectionStateChanged;
}

void Connectivity::SetProbe(std::shared_ptr<engine::IConnectivityProbe> probe) {
    S().probe = std::move(probe);
}

void Connectivity::SetLevelRunningQuery(std::function<bool()> isLevelRunning) {
    S().isLevelRunning = std::move(isLevelRunning);
}

void Connectivity::Start() {
    engine::Runtime& rt = engine::Runtime::Current();
    State& s = S();
    if (s.started) return;
    s.started = true;
    Test(s);
    State* p = &s;
    rt.AddHook(engine::FramePhase::UpdateEarly, 0, [p] { Step(*p); });
}

}  // namespace Utility
