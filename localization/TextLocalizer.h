#pragma once
// Label and drop-down components that take their texts from the locale table by key and follow
// every culture change.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Dropdown;
class Text;
}  // namespace engine

namespace Localization {

// Put beside a label: binds it to `Key` when it starts.
class TextLocalizer : public engine::Component {
public:
    std::string TypeName() const override { return "TextLocalizer"; }
    void Setup(engine::Text* text, std::string key);
    void Start() override;

    std::string Key;

private:
    engine::Ref<engine::Text> _text;
};

// Put beside a drop-down: option i shows the text of Keys[i] (read as by Locale::ParsedValue, so
// "$Deutsch$" is literal text). The caption shows the chosen option's text, so it follows the
// selection as well as the culture.
class DropdownLocalizer : public engine::Component {
public:
    std::string TypeName() const override { return "DropdownLocalizer"; }
    void Setup(engine::Dropdown* dropdown, std::vector<std::string> keys);
    void Start() override;
    // Writes the option texts and the caption again.
    void Fill();

    std::vector<std::string> Keys;

private:
    engine::Ref<engine::Dropdown> _dropdown;
    engine::ScopedConnection _cultureChanged;
};

}  // namespace Localization
