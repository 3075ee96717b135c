/*
 * Keeps a chosen index within a list of options, shows that option in the caption label and image,
 * and builds the pop-up list anew each time it opens. A new index passes through Set(), which
 * clamps it, refreshes the caption and then notifies; ClearOptions() resets it directly. Show()
 * puts a full-canvas blocker and the list under the root canvas, and their buttons call back into
 * Hide() and Choose(). Hide() destroys both, and also runs when the dropdown is disabled or
 * destroyed.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
RectTransform* Stretch(GameObject* go, Vector2 min, Vector2 max, Vector2 offsetMin = {},
                       Vector2 offsetMax = {}) {
    auto* rt = go->GetComponent<RectTransform>();
    rt->SetAnchors(min, max);
    rt->SetOffsetMin(offsetMin);
    rt->SetOffsetMax(offsetMax);
    return rt;
}
}  // namespace

void Dropdown::SetOptions(std::vector<OptionData> options) {
    _options = std::move(options);
    // Clamps the old index to the new options without an event: index 5 with 3 new options becomes
    // 2.
    Set(_value, false);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts)
        _options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    _options.clear();
    _value = 0;
    RefreshShownValue();
}

void Dropdown::SetCaptionText(Text* t) {
    _caption = t;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* i) {
    _captionImage = i;
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
    int clamped = _options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(_options.size()) - 1);
    // An unchanged index raises no event, even with notify, but the caption is refreshed because
    // the option behind the index may be a new one.
    if (clamped == _value) {
        RefreshShownValue();
        return;
    }
    _value = clamped;
    // The caption changes before the listeners run, so they see the new state. Nothing touches the
    // dropdown after the event, as a listener may destroy it.
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(_value);
}

void Dropdown::RefreshShownValue() {
    const OptionData* o =
        _value < static_cast<int>(_options.size()) ? &_options[static_cast<size_t>(_value)] : nullptr;
    if (Text* t = _caption.get()) t->SetText(o ? o->text : std::string());
    if (Image* i = _captionImage.get()) {
        i->SetSprite(o ? o->image : nullptr);
        i->SetEnabled(o && o->image);
    }
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    if (isExpanded())
        Hide();
    else
        Show();
}

void Dropdown::OnSubmit(BaseEventData&) {
    Show();
}

void Dropdown::OnDisable() {
    // The list and blocker are not children of the dropdown, so they would stay on screen if it
    // went away without this.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnDestroy() {
    Hide();
}

void Dropdown::Choose(int index) {
    // A listener of onValueChanged may destroy this dropdown, so Hide() runs only if the Ref still
    // finds it. Picking the option already chosen raises no event but still closes the list.
    Ref<Dropdown> self(this);
    SetValue(index);
    if (self) Hide();
}

void Dropdown::Show() {
    if (isExpanded() || !isActiveAndEnabled() || !IsInteractable() || _options.empty()) return;
    auto* rt = gameObject()->GetComponent<RectTransform>();
    Canvas* root = rt ? RectTransformUtility::RootCanvasOf(*rt) : nullptr;
    RectTransform* rootRt = root ? root->rectTransform() : nullptr;
    if (!rootRt) return;
    // The buttons' listeners live on objects outside the dropdown's own subtree, so they hold a
    // Ref and test it instead of keeping a raw this.
    Ref<Dropdown> self(this);

    // A clear blocker over the whole canvas: a tap beside the list closes it.
    GameObject* blocker = CreateUIObject("Dropdown Blocker", rootRt->transform());
    Stretch(blocker, {0, 0}, {1, 1});
    // Hit testing looks at graphics alone, so the button needs this Image, invisible as it is, to
    // receive taps.
    blocker->AddComponent<Image>()->SetColor(Color::clear());
    auto* close = blocker->AddComponent<Button>();
    close->SetTransition(Selectable::Transition::None);
    close->onClick.AddListener([self] {
        if (Dropdown* d = self.get()) d->Hide();
    });
    _blocker = blocker;

    // The list hangs under the dropdown, or over it when there is no room below.
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    const Matrix4x4& toRoot = rootRt->transform()->worldToLocalMatrix();
    Vector3 bl = toRoot.MultiplyPoint3x4(corners[0]), tr = toRoot.MultiplyPoint3x4(corners[2]);
    Rect area = rootRt->rect();
    int n = static_cast<int>(_options.size());
    // n is at least 1 here because of the early return above, so the clamp's bounds are in order.
    int shown = std::clamp(_style.maxVisibleItems, 1, n);
    float pad = 8.0f;
    float height = static_cast<float>(shown) * _style.itemHeight + 2 * pad;
    float width = tr.x - bl.x;
    // With the default style and 6 or more options the height is 6 * 110 + 16 = 676. If the root's
    // bottom is at -960, a dropdown bottom at -200 leaves room (-876), but one at -400 does not
    // (-1076); the top then goes to tr.y + 676, so the list's bottom edge meets the dropdown's
    // top.
    bool below = bl.y - height >= area.y;
    float top = below ? bl.y : tr.y + height;

    GameObject* list = CreateUIObject("Dropdown List", rootRt->transform());
    auto* listRt = list->GetComponent<RectTransform>();
    listRt->SetAnchors({0, 0}, {0, 0});
    listRt->SetPivot({0, 1});
    listRt->SetSizeDelta({width, height});
    // The anchor is the root's bottom-left corner, so the rect's origin is subtracted: bl.x = -300
    // with area.x = -540 gives 240.
    listRt->SetAnchoredPosition({bl.x - area.x, top - area.y});
    list->AddComponent<Image>()->SetColor(_style.listColor);
    _list = list;

    GameObject* viewport = CreateUIObject("Viewport", list->transform());
    Stretch(viewport, {0, 0}, {1, 1}, {0, pad}, {0, -pad});
    viewport->AddComponent<Image>()->SetColor(Color::clear());
    viewport->AddComponent<RectMask2D>();
    auto* scroll = viewport->AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    GameObject* content = CreateUIObject("Content", viewport->transform());
    auto* contentRt = content->GetComponent<RectTransform>();
    contentRt->SetAnchors({0, 1}, {1, 1});
    contentRt->SetPivot({0.5f, 1});
    contentRt->SetSizeDelta({0, static_cast<float>(n) * _style.itemHeight});
    contentRt->SetAnchoredPosition({0, 0});
    scroll->SetContent(contentRt);

    for (int i = 0; i < n; ++i) {
        const OptionData& o = _options[static_cast<size_t>(i)];
        bool chosen = i == _value;
        GameObject* item = CreateUIObject("Option " + std::to_string(i), content->transform());
        auto* itemRt = item->GetComponent<RectTransform>();
        itemRt->SetAnchors({0, 1}, {1, 1});
        itemRt->SetPivot({0.5f, 1});
        itemRt->SetSizeDelta({0, _style.itemHeight});
        itemRt->SetAnchoredPosition({0, -static_cast<float>(i) * _style.itemHeight});
        item->AddComponent<Image>()->SetColor(chosen ? _style.selectedColor : _style.itemColor);
        auto* b = item->AddComponent<Button>();
        b->onClick.AddListener([self, i] {
            if (Dropdown* d = self.get()) d->Choose(i);
        });
        float textLeft = 40.0f;
        if (chosen) {
            GameObject* mark = CreateUIObject("Mark", item->transform());
            Stretch(mark, {0, 0}, {0, 1}, {0, 0}, {12, 0});
            auto* m = mark->AddComponent<Image>();
            m->SetColor(_style.markColor);
            m->SetRaycastTarget(false);
        }
        if (o.image) {
            GameObject* icon = CreateUIObject("Icon", item->transform());
            float s = _style.itemHeight * 0.6f;
            Stretch(icon, {0, 0.5f}, {0, 0.5f}, {textLeft, -s / 2}, {textLeft + s, s / 2});
            auto* img = icon->AddComponent<Image>();
            img->SetSprite(o.image);
            img->SetPreserveAspect(true);
            img->SetRaycastTarget(false);
            textLeft += s + 20.0f;
        }
        GameObject* label = CreateUIObject("Label", item->transform());
        Stretch(label, {0, 0}, {1, 1}, {textLeft, 0}, {-20, 0});
        auto* t = label->AddComponent<Text>();
        t->SetText(o.text);
        t->SetFont(_style.font);
        t->SetFontSize(static_cast<int>(_style.fontSize));
        t->SetColor(_style.textColor);
        t->SetAlignment(TextAnchor::MiddleLeft);
        t->SetBold(chosen);
        t->SetWrap(false);
        t->SetRaycastTarget(false);
        if (i + 1 < n) {
            GameObject* line = CreateUIObject("Divider", item->transform());
            Stretch(line, {0, 0}, {1, 0}, {24, 0}, {-24, 2});
            auto* d = line->AddComponent<Image>();
            d->SetColor(_style.dividerColor);
            d->SetRaycastTarget(false);
        }
    }
    // Open on the chosen option.
    if (n > shown) {
        // A positive y moves the content up. With 10 options of height 110 and 6 shown, hidden is
        // 440: option 2 scrolls to 220, while option 8 would need 880 and stops at 440, the end of
        // the list.
        float hidden = static_cast<float>(n - shown) * _style.itemHeight;
        float wanted = std::clamp(static_cast<float>(_value) * _style.itemHeight, 0.0f, hidden);
        contentRt->SetAnchoredPosition({0, wanted});
    }
}

void Dropdown::Hide() {
    if (GameObject* l = _list.get()) Destroy(l);
    if (GameObject* b = _blocker.get()) Destroy(b);
    // Clearing the refs makes isExpanded() false at once, so Show() can open a new list right away
    // and a second Hide() finds nothing to destroy.
    _list = nullptr;
    _blocker = nullptr;
}

}  // namespace engine
