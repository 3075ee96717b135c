/*
 * Reads each kit colour from the interface settings at the moment it is asked for, so a level
 * start picks up whatever is published by then.
 */
#include "pitch/ModelModifiers.h"

#include "services/Settings.h"
#include "services/UISettings.h"

namespace MaterialUtils {

const RuntimeSettings::UISettings* SettingsMaterialColorModifier::Settings() const {
    return RuntimeSettings::Settings::UISettings();
}

namespace ModelModifiers {

engine::Color ShirtColorModifier::Color() const {
    const auto* s = Settings();
    // White is only a fallback for direct callers; SetColor stops at HasColor before reaching it.
    return s ? s->ShirtColor() : engine::Color::white();
}

engine::Color ShoeLacesColorModifier::Color() const {
    const auto* s = Settings();
    return s ? s->ShoeLacesColor() : engine::Color::white();
}

engine::Color ShortColorModifier::Color() const {
    const auto* s = Settings();
    return s ? s->ShortColor() : engine::Color::white();
}

}  // namespace ModelModifiers
}  // namespace MaterialUtils
