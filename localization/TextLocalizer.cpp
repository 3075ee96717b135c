#include "localization/TextLocalizer.h"

#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "localization/CultureManager.h"
#include "localization/Locale.h"

namespace Localization {

void TextLocalizer::Setup(engine::Text* text, std::string key) {
    _text = text;
    Key = std::move(key);
    if (HasStarted()) Locale::Bind(_text.get(), Key);
}

void TextLocalizer::Start() {
    Locale::Bind(_text.get(), Key);
}

void DropdownLocalizer::Setup(engine::Dropdown* dropdown, std::vector<std::string> keys) {
    _dropdown = dropdown;
    Keys = std::move(keys);
    if (HasStarted()) Fill();
}

void DropdownLocalizer::Start() {
    _cultureChanged = CultureManager::CultureChanged().Add(this, [this](const std::string&) { Fill(); });
    Fill();
}

void DropdownLocalizer::Fill() {
    engine::Dropdown* dropdown = _dropdown.get();
    if (!dropdown) return;
    // The caption is not bound to a key: a binding made for the option chosen earlier would keep
    // answering culture changes. The drop-down writes it from the chosen option's text.
    if (engine::Text* caption = dropdown->captionText()) Locale::Unbind(caption);
    std::vector<engine::Dropdown::OptionData> options = dropdown->options();
    for (size_t i = 0; i < options.size() && i < Keys.size(); ++i)
        options[i].text = Locale::ParsedValue(Keys[i], '|');
    const int value = dropdown->value();
    dropdown->SetOptions(std::move(options));
    dropdown->SetValueWithoutNotify(value);
    dropdown->RefreshShownValue();
    // An open list shows the old texts: open it again with the new ones.
    if (dropdown->isExpanded()) {
        dropdown->Hide();
        dropdown->Show();
    }
}

}  // namespace Localization
