#pragma once
// Stand-in for the application's back-key slot: one action for the whole application, the last
// writer wins.
#include <functional>

namespace UI {

class PhysicalBackButton {
public:
    static void SetBackButtonCallback(std::function<void()> action);
    static void ResetBackButtonCallback();
    static bool HasCallback();
    // What the device back key does.
    static void Press();
};

}  // namespace UI
