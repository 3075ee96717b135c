#pragma once
// A button that shows the chosen option (the caption) and, when pressed, opens the list of options
// over everything else on its canvas. Choosing an option sets value and closes the list; a tap
// anywhere else closes it unchanged. Long lists scroll.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class GameObject;
class Image;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };
    // How the opened list looks.
    struct ListStyle {
        float itemHeight = 110.0f;
        int maxVisibleItems = 6;
        float fontSize = 44.0f;
        std::string font;
        Color listColor = Color::FromBytes(250, 250, 250);
        Color itemColor = Color::FromBytes(250, 250, 250);
        Color selectedColor = Color::FromBytes(214, 238, 214);
        Color markColor = Color::FromBytes(46, 160, 67);
        Color textColor = Color::FromBytes(34, 34, 34);
        Color dividerColor = Color::FromBytes(224, 224, 224);
    };

    std::string TypeName() const override { return "Dropdown"; }

    const std::vector<OptionData>& options() const { return _options; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();

    // The label (and image) that show the chosen option.
    Text* captionText() const { return _caption.get(); }
    void SetCaptionText(Text* t);
    Image* captionImage() const { return _captionImage.get(); }
    void SetCaptionImage(Image* i);

    // The chosen option's index; 0 with no options.
    int value() const { return _value; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void RefreshShownValue();
    UIEvent<int> onValueChanged;

    ListStyle& style() { return _style; }
    bool isExpanded() const { return static_cast<bool>(_list); }
    // The opened list's object ("Dropdown List"; its items are "Option <index>"), or null.
    GameObject* list() const { return _list.get(); }
    void Show();
    void Hide();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Set(int v, bool notify);
    void Choose(int index);

    std::vector<OptionData> _options;
    int _value = 0;
    Ref<Text> _caption;
    Ref<Image> _captionImage;
    ListStyle _style;
    Ref<GameObject> _list, _blocker;
};

}  // namespace engine
