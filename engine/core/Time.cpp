/*
 * Reads and adjusts the frame clock of whichever runtime is current at the call; the state is
 * looked up anew each time, and only the two setters write to it here.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine {
namespace {
TimeState& T() {
    return Runtime::Current().time;
}
}  // namespace

float Time::deltaTime() {
    return T().deltaTime;
}
float Time::unscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
float Time::smoothDeltaTime() {
    return T().smoothDeltaTime;
}
float Time::fixedDeltaTime() {
    return T().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float step) {
    // The floor keeps the step above zero: 0 or -1 is stored as 0.0001, while 0.02 stays as given.
    T().fixedDeltaTime = step > 0.0001f ? step : 0.0001f;
}
float Time::timeScale() {
    return T().timeScale;
}
void Time::SetTimeScale(float scale) {
    T().timeScale = scale < 0.0f ? 0.0f : scale;
}
float Time::time() {
    // The total is kept as a double and narrowed only on return, so float rounding does not feed
    // back into it.
    return static_cast<float>(T().time);
}
float Time::unscaledTime() {
    return static_cast<float>(T().unscaledTime);
}
float Time::fixedTime() {
    return static_cast<float>(T().fixedTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(T().unscaledTime);
}
int64_t Time::frameCount() {
    return T().frameCount;
}
float Time::maximumDeltaTime() {
    return T().maximumDeltaTime;
}
bool Time::inFixedTimeStep() {
    return T().inFixedTimeStep;
}

}  // namespace engine
