#pragma once
// Interface settings, and the kit colours of the player's side: a new combination at every level
// chosen, each used once before any repeats.
#include <vector>

#include "engine/core/Math.h"
#include "framework/Subscription.h"
#include "services/SettingsRemoteAdapter.h"

namespace RuntimeSettings {

struct FormCombination {
    engine::Color ShirtColor;
    engine::Color ShortColor;
    engine::Color ShoeLacesColor;
};

class UISettings : public SettingsRemoteAdapter {
public:
    UISettings(std::string name, std::vector<LocalSettingsData> localProperties,
               std::vector<FormCombination> formsCombos);
    ~UISettings() override;

    void PushLocalDefaults() override;
    std::string TypeName() const override { return "UISettings"; }

    engine::Color ShirtColor() const { return _shirtColor; }
    engine::Color ShoeLacesColor() const { return _shoeLacesColor; }
    engine::Color ShortColor() const { return _shortColor; }
    const std::vector<FormCombination>& FormsCombos() const { return _formsCombos; }
    size_t PoolSize() const { return _randomFormPool.size(); }

private:
    void PickNextForm();

    std::vector<FormCombination> _formsCombos;
    std::vector<FormCombination> _randomFormPool;
    engine::Color _shirtColor = engine::Color::white();
    engine::Color _shoeLacesColor = engine::Color::white();
    engine::Color _shortColor = engine::Color::white();
    // The asset may outlive the runtime whose hub it listens to: a connection whose signal is gone
    // disconnects nothing.
    SignalsFramework::ScopedSubscription _levelClicked;
};

}  // namespace RuntimeSettings
