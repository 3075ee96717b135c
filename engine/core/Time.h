#pragma once
#include <cstdint>

namespace engine {

// Frame timing of the current runtime. Scaled values are 0 while the time scale is 0.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    static float timeScale();
    static void SetTimeScale(float scale);
    static float time();
    static float unscaledTime();
    static float fixedTime();
    static float realtimeSinceStartup();
    static int64_t frameCount();
    // Longest frame the clock accepts; a longer hitch is cut to this.
    static float maximumDeltaTime();
    static bool inFixedTimeStep();
};

struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float smoothDeltaTime = 1.0f / 60.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double fixedAccumulator = 0.0;
    int64_t frameCount = 0;
    float maximumDeltaTime = 1.0f / 3.0f;
    bool inFixedTimeStep = false;
};

}  // namespace engine
