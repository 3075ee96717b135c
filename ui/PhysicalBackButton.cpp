/*
 * Keeps the back key's action in state that belongs to the current runtime, and runs it from a
 * controller object that listens for the key. Setting an action replaces the previous one; nothing
 * is stacked or restored.
 */
#include "ui/PhysicalBackButton.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace UI {

namespace {
struct BackButtonState {
    std::function<void()> callback;
    engine::Ref<PhysicalBackButton> controller;
};
BackButtonState& S() {
    return engine::Runtime::Current().State<BackButtonState>();
}
}  // namespace

void PhysicalBackButton::SetBackButtonCallback(std::function<void()> action) {
    S().callback = std::move(action);
}

void PhysicalBackButton::ResetBackButtonCallback() {
    S().callback = nullptr;
}

bool PhysicalBackButton::HasCallback() {
    return static_cast<bool>(S().callback);
}

void PhysicalBackButton::Press() {
    // A copy: the action may write the slot itself.
    if (auto action = S().callback) action();
}

void PhysicalBackButton::Bootstrap() {
    // The reference is weak, so a destroyed controller would be made anew.
    if (S().controller.get()) return;
    engine::GameObject* go = engine::GameObject::Create("[PhysicalBackButtonController]");
    // Survives scene changes, so the key keeps working.
    go->DontDestroyOnLoad();
    S().controller = go->AddComponent<PhysicalBackButton>();
}

void PhysicalBackButton::Awake() {
    engine::Application::BackKeyPressed().Add(this, [] { Press(); });
}

}  // namespace UI
