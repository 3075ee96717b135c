#pragma once
// Kit colours of the player's side, taken from the remote interface settings on every level start.
#include "pitch/MaterialColorModifier.h"

namespace RuntimeSettings {
class UISettings;
}

namespace MaterialUtils {

class SettingsMaterialColorModifier : public StartLevelMaterialColorModifier {
public:
    // Null until the settings are published.
    const RuntimeSettings::UISettings* Settings() const;

protected:
    bool HasColor() const override { return Settings() != nullptr; }
};

namespace ModelModifiers {

class ShirtColorModifier : public SettingsMaterialColorModifier {
public:
    engine::Color Color() const override;
};

class ShoeLacesColorModifier : public SettingsMaterialColorModifier {
public:
    engine::Color Color() const override;
};

class ShortColorModifier : public SettingsMaterialColorModifier {
public:
    engine::Color Color() const override;
};

}  // namespace ModelModifiers
}  // namespace MaterialUtils
