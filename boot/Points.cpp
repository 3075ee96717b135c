/*
 * Drives the loading dots: Awake collects them, Loading::Start launches them, and Update advances
 * them once per frame until the component is disabled. After that, only another Launch sets them
 * running again.
 */
#include "boot/Points.h"

#include "boot/Loading.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Preloading {

void Points::Awake() {
    _pointList.clear();
    for (engine::Transform* child : transform()->children())
        _pointList.emplace_back(child->gameObject());
}

void Points::Launch() {
    for (auto& dot : _pointList)
        if (dot) dot->SetActive(false);
    _running = true;
    _index = 0;
    _lit = false;
    _lastFrame = engine::Time::frameCount();
    Run(engine::Time::deltaTime());
}

// One step a frame: the launch's frame has had its step.
void Points::Update() {
    if (!_running || engine::Time::frameCount() == _lastFrame) return;
    _lastFrame = engine::Time::frameCount();
    Run(engine::Time::deltaTime());
}

void Points::OnDisable() {
    _running = false;
}

// Time left over when a dot expires is dropped, since the next dot starts with the full
// _activeTime. With 0.1 s and frames of 0.04 s the timer goes 0.06, 0.02, -0.02, and the fourth
// call switches to the next dot, so each is lit for three frames.
void Points::Run(float deltaTime) {
    if (_pointList.empty()) {
        _running = false;
        return;
    }
    bool litNow = false;
    for (;;) {
        if (!_lit) {
            // A dot stays lit for at least one frame, whatever the authored time.
            if (litNow) return;
            litNow = true;
            // The index has already moved past the last lit dot, so with three dots 3 wraps to 0.
            if (_index >= _pointList.size()) _index = 0;
            if (auto& dot = _pointList[_index]) dot->SetActive(true);
            ++_index;
            _timer = _activeTime;
            _lit = true;
        }
        if (_timer > 0.0f) {
            _timer -= deltaTime;
            return;
        }
        for (auto& dot : _pointList)
            if (dot) dot->SetActive(false);
        _lit = false;
    }
}

void Loading::Start() {
    _points = GetComponentInChildren<Points>(/*includeInactive=*/true);
    if (Points* p = _points.get()) p->Launch();
}

}  // namespace Preloading
