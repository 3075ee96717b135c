/*
 * Keeps the three settings assets per runtime, each in its own slot, which the matching Publish
 * overload fills. The getters hand out raw pointers, which stay valid only while the slot or
 * another owner holds the asset.
 */
#include "services/Settings.h"

#include "engine/core/Runtime.h"

namespace RuntimeSettings {

struct Settings::State {
    // The types are qualified because Settings has methods of the same names, which would hide
    // them here.
    std::shared_ptr<RuntimeSettings::GameSettings> game;
    std::shared_ptr<RuntimeSettings::UISettings> ui;
    std::shared_ptr<RuntimeSettings::MonetizationSettings> monetization;
};

namespace {
Settings::State& S() {
    return engine::Runtime::Current().State<Settings::State>();
}
}  // namespace

GameSettings* Settings::GameSettings() {
    return S().game.get();
}
UISettings* Settings::UISettings() {
    return S().ui.get();
}
MonetizationSettings* Settings::MonetizationSettings() {
    return S().monetization.get();
}

void Settings::Publish(std::shared_ptr<RuntimeSettings::GameSettings> settings) {
    // Replaces the earlier asset; null empties the slot.
    S().game = std::move(settings);
}
void Settings::Publish(std::shared_ptr<RuntimeSettings::UISettings> settings) {
    S().ui = std::move(settings);
}
void Settings::Publish(std::shared_ptr<RuntimeSettings::MonetizationSettings> settings) {
    S().monetization = std::move(settings);
}

}  // namespace RuntimeSettings
