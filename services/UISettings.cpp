/*
 * Each level click removes one random combination from a working pool and copies its colours into
 * the current kit. The pool is a copy, so the authored list stays whole and refills it when it
 * runs out. PushLocalDefaults has to run first, since it makes the subscription.
 */
#include "services/UISettings.h"

#include "engine/core/Random.h"
#include "framework/Hub.h"

namespace RuntimeSettings {

UISettings::UISettings(std::string name, std::vector<LocalSettingsData> localProperties,
                       std::vector<FormCombination> formsCombos)
    : SettingsRemoteAdapter(std::move(name), std::move(localProperties)),
      _formsCombos(std::move(formsCombos)) {}

UISettings::~UISettings() = default;

void UISettings::PushLocalDefaults() {
    SettingsRemoteAdapter::PushLocalDefaults();
    // Subscribing picks nothing yet: the colours stay white until the first click.
    _levelClicked = Data::Hub::LevelButtonClicked().Subscribe([this] { PickNextForm(); });
    _randomFormPool = _formsCombos;
}

void UISettings::PickNextForm() {
    if (_randomFormPool.empty()) _randomFormPool = _formsCombos;
    // No combinations authored: the current colours stay.
    if (_randomFormPool.empty()) return;
    // The upper bound has to be exclusive: three combinations allow indexes 0 to 2.
    const int index = engine::Random::Range(0, static_cast<int>(_randomFormPool.size()));
    // Copied, because the erase below would invalidate a reference.
    const FormCombination form = _randomFormPool[static_cast<size_t>(index)];
    _randomFormPool.erase(_randomFormPool.begin() + index);
    _shirtColor = form.ShirtColor;
    _shortColor = form.ShortColor;
    _shoeLacesColor = form.ShoeLacesColor;
}

}  // namespace RuntimeSettings
