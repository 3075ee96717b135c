/*
 * Builds the settings and stats overlays as trees of UI objects and wires the menu buttons that
 * open them. Each overlay gets a stretched host carrying its section component, and OverlayFrame
 * creates the veil, card, title and close button and stores what the section needs in its fields.
 * Row, Switch and WideButton then fill the panel at fixed heights counted from its top edge, so
 * making one row taller means moving those below it. Components are added first and their fields
 * set afterwards, so code that runs during AddComponent does not see those fields yet.
 */
#include "ui/MenuOverlays.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/text/Icons.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToggleUI.h"
#include "localization/Locale.h"
#include "ui/ChangeNumberEffect.h"
#include "ui/MainMenuUISection.h"
#include "ui/Style.h"
#include "ui/settings/LanguageRow.h"
#include "ui/settings/SettingsMenuUISection.h"
#include "ui/stats/PlayerStatsUI.h"
#include "ui/stats/StatsUISection.h"
#include "ui/widgets/Bounce.h"

namespace UI {

using engine::GameObject;
using engine::Vector2;
namespace S = Style;

namespace {

// Font Awesome 4.7 glyphs the shared icon list does not have.
constexpr const char* kUserIcon = "\uf007";
constexpr const char* kMusicIcon = "\uf001";
constexpr const char* kPencilIcon = "\uf040";
constexpr const char* kGlobeIcon = "\uf0ac";
constexpr const char* kFileIcon = "\uf15c";
constexpr const char* kThumbsUpIcon = "\uf164";
constexpr const char* kRankIcon = "\uf080";  // bar chart

// The card is 900 wide and its rows 780, which leaves (900 - 780) / 2 = 60 on either side.
constexpr float kPanelWidth = 900.0f;
constexpr float kRowWidth = 780.0f;

// Looks the text up at the moment of the call; the returned string does not follow a later change
// of language.
std::string L(const char* key) {
    return Localization::Locale::GetLocal(key);
}

std::string WithIcon(const char* icon, const std::string& text) {
    return std::string(icon) + "  " + text;
}

using S::K;
using S::KI;

// Both x anchors sit at the middle, so the width is the fixed 1080 of the size delta; the y
// anchors span the parent, so a delta of 0 means its full height.
GameObject* Column(const char* name, engine::Transform* parent) {
    GameObject* column = S::Node(name, parent, true);
    auto* rt = S::Rect(column);
    rt->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    rt->SetSizeDelta({1080.0f, 0.0f});
    return column;
}

// The veil and the card of an overlay; returns the card.
GameObject* OverlayFrame(OverlaySection* section, GameObject* host, float height, const char* icon,
                         engine::Color accent, const char* titleKey) {
    // The veil is made before the root, so as the earlier sibling it is drawn behind the card.
    // Each has its own canvas group because OverlaySection fades them with two separate tweens.
    GameObject* shadow = S::Node("Shadow", host->transform(), true);
    S::Fill(shadow, S::kShadow);
    section->_shadowBG = shadow;
    section->_shadowBGCanvasGroup = shadow->AddComponent<engine::CanvasGroup>();

    // Hide() switches off this object and not the host, so the section component on the host is
    // not deactivated with the card.
    GameObject* root = S::Node("Root", host->transform(), true);
    section->_root = root;
    section->_canvasGroup = root->AddComponent<engine::CanvasGroup>();
    GameObject* column = Column("Column", root->transform());
    GameObject* panel = S::Node("Panel", column->transform());
    S::Place(panel, {0.5f, 0.5f}, {kPanelWidth, height}, {0, -40});
    // A darker rim under the card, as the buttons have.
    GameObject* rim = S::Node("Rim", panel->transform(), true);
    // Moving both offsets by -14 keeps the size and shifts the rim down, so a strip 14 high shows
    // under the card. The rim has to be made before the card to stay behind it.
    S::Rect(rim)->SetOffsetMin({0, -14});
    S::Rect(rim)->SetOffsetMax({0, -14});
    S::Panel(rim, S::kPanelShade, 60);
    S::Panel(S::Node("Card", panel->transform(), true), S::kPanel, 60);

    GameObject* badge = S::Node("Badge", panel->transform());
    S::Place(badge, {0.5f, 1.0f}, {220, 220}, {0, 0});
    S::Disc(badge, engine::Color(1, 1, 1, 1));
    GameObject* badgeInner = S::Node("Inner", badge->transform(), true);
    // An inset of 14 on each side turns the 220 badge into a disc of 220 - 28 = 192, leaving a
    // white ring around the accent colour.
    S::Rect(badgeInner)->SetOffsetMin({14, 14});
    S::Rect(badgeInner)->SetOffsetMax({-14, -14});
    S::Disc(badgeInner, accent);
    S::Label(S::Node("Icon", badgeInner->transform(), true), icon, 100, S::kWhite);

    GameObject* titleObject = S::Node("Title", panel->transform());
    S::Place(titleObject, {0.5f, 1.0f}, {820, 110}, {0, -175});
    K(S::Label(titleObject, L(titleKey), 80, S::kInk), titleKey);

    S::ButtonParts close = S::MakeButton("CloseButton", panel->transform(), engine::Icons::Close, 56,
                                         S::kCoral, S::kWhite, {110, 110});
    S::Place(close.Root, {1.0f, 1.0f}, {110, 110}, {-20, -20});
    // The button is only stored here; OverlaySection::Start adds the click that closes the
    // overlay.
    section->_closeBtn = close.Button;
    return panel;
}

// A row of the panel: a light strip with a round icon and a caption on the left.
GameObject* Row(const std::string& name, GameObject* panel, float y, const char* icon, engine::Color accent,
                const char* captionKey) {
    GameObject* row = S::Node(name, panel->transform());
    // Rows hang from the panel's top edge, so y is negative. Rows are 120 high and the callers
    // step by 135, which leaves a gap of 15.
    S::Place(row, {0.5f, 1.0f}, {kRowWidth, 120}, {0, y});
    S::Panel(row, S::kPanelShade, 40);
    GameObject* disc = S::Node("IconDisc", row->transform());
    S::Place(disc, {0.0f, 0.5f}, {84, 84}, {62, 0});
    // The disc ignores touches, so a tap on it goes to the row itself, which is what carries the
    // toggle in the switch rows.
    S::Disc(disc, accent)->SetRaycastTarget(false);
    S::Label(S::Node("Icon", disc->transform(), true), icon, 44, S::kWhite);
    GameObject* label = S::Node("Caption", row->transform());
    auto* rt = S::Rect(label);
    // The caption stretches with the row: 130 on the left clears the icon and 240 on the right is
    // kept for a switch or similar control. In a row of 780 that leaves 780 - 130 - 240 = 410 for
    // the text.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({130, 0});
    rt->SetOffsetMax({-240, 0});
    engine::Text* text = S::Label(label, L(captionKey), 50, S::kInk, engine::TextAnchor::MiddleLeft);
    // An empty key skips this call; the drop-down row uses that and sets its caption text itself.
    if (*captionKey) K(text, captionKey);
    return row;
}

// An on/off switch at the right of a row; the whole row is the toggle.
template <class Btn>
Btn* Switch(GameObject* row) {
    // Btn can be any component with the fields _toggle, _iconOn and _iconOff, which are filled in
    // at the end. The row must come from Row(), since its panel image is needed below.
    auto* toggle = row->AddComponent<engine::ToggleUI>();
    GameObject* sw = S::Node("Switch", row->transform());
    S::Place(sw, {1.0f, 0.5f}, {170, 84}, {-110, 0});
    // The strip and the parts on it take no touches, so that the toggle on the row gets the tap
    // wherever it lands.
    S::Panel(sw, engine::Color(S::kInkSoft.r, S::kInkSoft.g, S::kInkSoft.b, 0.45f), 42)
        ->SetRaycastTarget(false);
    GameObject* on = S::Node("On", sw->transform(), true);
    engine::Image* onImage = S::Panel(on, S::kPitchLight, 42);
    onImage->SetRaycastTarget(false);
    // The green strip is the toggle's graphic and lies over the dim one, so the dim strip is what
    // remains in the off state.
    toggle->SetGraphic(onImage);
    toggle->SetTargetGraphic(S::Rect(row)->gameObject()->GetComponent<engine::Image>());
    auto knob = [&](const char* name, float x) {
        GameObject* k = S::Node(name, sw->transform());
        // With x at 43 and a half width of 35 the knob reaches 78 of the strip's half width of 85.
        // The 7 left over match the (84 - 70) / 2 = 7 above and below it.
        S::Place(k, {0.5f, 0.5f}, {70, 70}, {x, 0});
        S::Disc(k, S::kWhite)->SetRaycastTarget(false);
        return k;
    };
    GameObject* knobOn = knob("KnobOn", 43);
    S::Label(S::Node("Check", knobOn->transform(), true), engine::Icons::Check, 34, S::kPitch);
    GameObject* knobOff = knob("KnobOff", -43);
    // Both knobs exist from the start; the button component receives them as its on and off icons.
    auto* btn = row->AddComponent<Btn>();
    btn->_toggle = toggle;
    btn->_iconOn = knobOn;
    btn->_iconOff = knobOff;
    return btn;
}

// Made to stand in pairs: centres at -197 and 197 are 394 apart, so two buttons 375 wide leave a
// gap of 19 and together take 769 of the 780 of a row.
engine::Button* WideButton(const char* name, GameObject* panel, Vector2 pos, const char* icon,
                           const char* captionKey, engine::Color face, engine::Color text) {
    S::ButtonParts b =
        S::MakeButton(name, panel->transform(), WithIcon(icon, L(captionKey)), 46, face, text, {375, 130});
    KI(b.Caption, icon, captionKey);
    S::Place(b.Root, {0.5f, 1.0f}, {375, 130}, pos);
    return b.Button;
}

}  // namespace

// Lays the panel out from the top: switches at -300, -435 and -570, the drop-down at -705, then
// button pairs at -870 and -1025. A new row needs a taller panel and new heights for what follows
// it.
SettingsMenu::SettingsMenuUISection* BuildSettingsMenu(engine::Transform* parent) {
    using namespace SettingsMenu;
    GameObject* host = S::Node("SettingsMenu", parent, true);
    auto* section = host->AddComponent<SettingsMenuUISection>();
    GameObject* panel = OverlayFrame(section, host, 1270, engine::Icons::Gear, S::kPitch, "settings");

    Switch<SoundBtn>(Row("SoundToggle", panel, -300, engine::Icons::SoundOn, S::kSky, "sound"));
    Switch<MusicBtn>(Row("MusicToggle", panel, -435, kMusicIcon, S::kSky, "music"));
    Switch<VibrationBtn>(Row("VibrationToggle", panel, -570, engine::Icons::Mobile, S::kSky, "vibration"));

    // The free row: a drop-down (the language) goes here.
    engine::Ref<GameObject> panelRef = panel;
    // Kept on the section as a function, so a row can be added without knowing the layout. The
    // height is fixed at -705, which gives room for one such row. It holds a weak reference to the
    // panel and returns null once the panel is gone, so callers must check the result.
    section->_addDropdownRow = [panelRef](std::string_view name,
                                          std::string_view label) -> engine::Dropdown* {
        GameObject* p = panelRef.get();
        if (!p) return nullptr;
        GameObject* row = Row(std::string(name), p, -705, kGlobeIcon, S::kSky, "");
        // The label arrives as finished text, so it replaces the caption that Row() made from a
        // key.
        if (auto* caption = row->transform()->Find("Caption"))
            if (auto* text = caption->gameObject()->GetComponentInChildren<engine::Text>())
                text->SetText(label);
        GameObject* box = S::Node("Dropdown", row->transform());
        S::Place(box, {1.0f, 0.5f}, {300, 90}, {-170, 0});
        engine::Image* face = S::Panel(box, S::kWhite, 30);
        auto* dropdown = box->AddComponent<engine::Dropdown>();
        dropdown->SetTargetGraphic(face);
        GameObject* caption = S::Node("Label", box->transform(), true);
        // The larger inset on the right keeps the chosen entry clear of the arrow: 300 - 24 - 60 =
        // 216 is left for the text.
        S::Rect(caption)->SetOffsetMin({24, 0});
        S::Rect(caption)->SetOffsetMax({-60, 0});
        dropdown->SetCaptionText(S::Label(caption, "", 42, S::kInk, engine::TextAnchor::MiddleLeft, false));
        GameObject* arrow = S::Node("Arrow", box->transform());
        S::Place(arrow, {1.0f, 0.5f}, {60, 60}, {-36, 0});
        S::Label(arrow, "\uf0d7", 40, S::kInkSoft);  // caret down
        dropdown->style().font = S::kFont;
        dropdown->style().markColor = S::kPitch;
        dropdown->style().selectedColor = S::kPanelShade;
        dropdown->style().textColor = S::kInk;
        return dropdown;
    };
    // Must come after _addDropdownRow is set, since the language row needs that function.
    AddLanguageRow(*section);

    // Links and services, two by two.
    // Each button's behaviour lives on the button, so switching the button off stops it.
    engine::Button* achievementsButton = WideButton("AchievementsButton", panel, {-197, -870},
                                                    engine::Icons::Trophy, "achievements", S::kGold, S::kInk);
    // The component is put on the button's own object and then told which button it serves; the
    // other three follow the same pattern.
    achievementsButton->gameObject()->AddComponent<AchievementsBtn>()->_button = achievementsButton;
    engine::Button* rateButton =
        WideButton("RateUsButton", panel, {197, -870}, kThumbsUpIcon, "rateUs", S::kSky, S::kWhite);
    rateButton->gameObject()->AddComponent<RateUsBtn>()->_button = rateButton;
    engine::Button* shareButton =
        WideButton("ShareButton", panel, {-197, -1025}, engine::Icons::Share, "share", S::kPitch, S::kWhite);
    auto* share = shareButton->gameObject()->AddComponent<ShareBtn>();
    share->_button = shareButton;
    // The bounce moves the share button's own rectangle and has the same object as its _startOnGO;
    // the share component gets a reference to it.
    auto* bounce = shareButton->gameObject()->AddComponent<Bounce>();
    bounce->_rt = S::Rect(shareButton->gameObject());
    bounce->_startOnGO = shareButton->gameObject();
    share->_bounce = bounce;
    engine::Button* termsButton =
        WideButton("TermsButton", panel, {197, -1025}, kFileIcon, "terms", S::kPanelShade, S::kInk);
    termsButton->gameObject()->AddComponent<TermsAndConditionsBtn>()->_btn = termsButton;

    GameObject* notice = S::Node("Notice", panel->transform());
    S::Place(notice, {0.5f, 1.0f}, {820, 70}, {0, -1135});
    // Starts empty; the section holds the label so that a message can be written into it later.
    section->_notice = S::Label(notice, "", 38, S::kCoral, engine::TextAnchor::MiddleCenter, false);
    GameObject* version = S::Node("Version", panel->transform());
    S::Place(version, {0.5f, 0.0f}, {820, 60}, {0, 45});
    // Despite the object's name, this line shows the gameName text.
    K(S::Label(version, L("gameName"), 34, S::kInkSoft, engine::TextAnchor::MiddleCenter, false), "gameName");
    return section;
}

// Puts two components on the host: StatsUISection handles showing and hiding, while PlayerStatsUI
// gets the name field and the number labels. The section reaches the second one through _stats.
Stats::StatsUISection* BuildStatsScreen(engine::Transform* parent) {
    using namespace Stats;
    GameObject* host = S::Node("StatsScreen", parent, true);
    auto* section = host->AddComponent<StatsUISection>();
    GameObject* panel = OverlayFrame(section, host, 1100, kUserIcon, S::kSky, "yourTeam");
    auto* stats = host->AddComponent<PlayerStatsUI>();
    section->_stats = stats;

    // The team name: a white field with a pencil, on a soft strip.
    GameObject* fieldObject = S::Node("TeamNameField", panel->transform());
    S::Place(fieldObject, {0.5f, 1.0f}, {kRowWidth, 140}, {0, -310});
    engine::Image* fieldFace = S::Panel(fieldObject, S::kWhite, 40);
    GameObject* fieldBorder = S::Node("Border", fieldObject->transform(), true);
    // The border is 6 larger on every side, and its corner radius grows by the same amount, from
    // 40 to 46, so the ring keeps an even width around the corners.
    S::Rect(fieldBorder)->SetOffsetMin({-6, -6});
    S::Rect(fieldBorder)->SetOffsetMax({6, 6});
    S::Panel(fieldBorder, S::kPitchLight, 46)->SetRaycastTarget(false);
    // Children are drawn over their parent, so the border covers the field's own face. It goes
    // first among the children, and the second white face made next covers all of it but the ring.
    fieldBorder->transform()->SetSiblingIndex(0);
    GameObject* inner = S::Node("Face", fieldObject->transform(), true);
    S::Panel(inner, S::kWhite, 40)->SetRaycastTarget(false);
    auto* field = fieldObject->AddComponent<engine::InputField>();
    field->SetTargetGraphic(fieldFace);
    GameObject* textObject = S::Node("Text", fieldObject->transform(), true);
    // The right inset of 120 keeps a long name from running under the pencil. The placeholder uses
    // the same insets, so typed text starts where the hint stood.
    S::Rect(textObject)->SetOffsetMin({40, 0});
    S::Rect(textObject)->SetOffsetMax({-120, 0});
    field->SetTextComponent(S::Label(textObject, "", 62, S::kInk, engine::TextAnchor::MiddleLeft));
    GameObject* placeholder = S::Node("Placeholder", fieldObject->transform(), true);
    S::Rect(placeholder)->SetOffsetMin({40, 0});
    S::Rect(placeholder)->SetOffsetMax({-120, 0});
    field->SetPlaceholder(
        K(S::Label(placeholder, L("teamName"), 58, S::kInkSoft, engine::TextAnchor::MiddleLeft, false),
          "teamName"));
    field->SetCaretColor(S::kPitch);
    GameObject* pencil = S::Node("Pencil", fieldObject->transform());
    S::Place(pencil, {1.0f, 0.5f}, {90, 90}, {-66, 0});
    // Decoration only: with touches off, a tap on the pencil disc goes to the input field behind
    // it.
    S::Disc(pencil, S::kPitchLight)->SetRaycastTarget(false);
    S::Label(S::Node("Icon", pencil->transform(), true), kPencilIcon, 44, S::kWhite);
    stats->_teamNameInputField = field;
    GameObject* hint = S::Node("Hint", panel->transform());
    S::Place(hint, {0.5f, 1.0f}, {kRowWidth, 60}, {0, -412});
    K(S::Label(hint, L("tapToRename"), 38, S::kInkSoft, engine::TextAnchor::MiddleCenter, false),
      "tapToRename");

    // The numbers.
    auto number = [&](const char* name, float y, const char* icon, engine::Color accent,
                      const char* caption) {
        GameObject* row = Row(name, panel, y, icon, accent, caption);
        GameObject* value = S::Node("Value", row->transform());
        auto* rt = S::Rect(value);
        // The value takes the right half of the row less 40 at the edge, 390 - 40 = 350 wide, and
        // is aligned right so the digits of all three rows end on one line.
        rt->SetAnchors({0.5f, 0}, {1, 1});
        rt->SetOffsetMin({0, 0});
        rt->SetOffsetMax({-40, 0});
        return S::Label(value, "0", 64, S::kInk, engine::TextAnchor::MiddleRight);
    };
    engine::Text* points = number("Points", -530, engine::Icons::Trophy, S::kGoldDark, "points");
    engine::Text* coins = number("Coins", -665, engine::Icons::Coins, S::kGold, "coins");
    engine::Text* rank = number("Position", -800, kRankIcon, S::kPitch, "position");
    // Adds the change effect to the label's own object, with that label as both the text and the
    // thing to scale. The position row gets no effect, only its label is handed over.
    auto effect = [](engine::Text* t) {
        auto* fx = t->gameObject()->AddComponent<ChangeNumberEffect>();
        fx->textMesh = t;
        fx->_highlightColor = S::kPitch;
        fx->_useScaleEffect = true;
        fx->_scaleTr = t->transform();
        fx->_scaleFactor = 1.15f;
        return fx;
    };
    stats->_pointsText = points;
    stats->_pointsChangeEffect = effect(points);
    stats->_softCurrencyText = coins;
    stats->_currencyChangeEffect = effect(coins);
    stats->_leaderboardPositionText = rank;

    S::ButtonParts done =
        S::MakeButton("DoneButton", panel->transform(), WithIcon(engine::Icons::Check, L("done")), 54,
                      S::kPitch, S::kWhite, {460, 140});
    KI(done.Caption, engine::Icons::Check, "done");
    S::Place(done.Root, {0.5f, 0.0f}, {460, 140}, {0, 100});
    // A weak reference, so a click that outlives the section does nothing. The button takes the
    // same path as the close button, and OnCloseBtn ignores it when the overlay is already
    // closing.
    engine::Ref<StatsUISection> self = section;
    done.Button->onClick.AddListener([self] {
        if (auto* s = self.get()) s->OnCloseBtn();
    });
    return section;
}

// The buttons call the menu through a weak reference, and the menu finds each overlay through its
// Instance(), which is why the sections returned by the two builders are not kept.
void BuildMenuOverlays(GameObject* menuRoot, GameObject* column, MainMenuUISection* menu) {
    engine::Ref<MainMenuUISection> self = menu;
    S::ButtonParts stats = S::MakeButton("StatsButton", column->transform(), kUserIcon, 64, S::kPanel,
                                         S::kPitchDark, {140, 140});
    S::Place(stats.Root, {0.0f, 0.0f}, {140, 140}, {S::kSafeMargin + 90, 230});
    stats.Button->onClick.AddListener([self] {
        if (auto* m = self.get()) m->OnStatsBtn();
    });
    S::ButtonParts settings = S::MakeButton("SettingsButton", column->transform(), engine::Icons::Gear, 64,
                                            S::kPanel, S::kPitchDark, {140, 140});
    // Mirrors the stats button: same height, with the safe margin and the 90 counted from the
    // right edge instead.
    S::Place(settings.Root, {1.0f, 0.0f}, {140, 140}, {-S::kSafeMargin - 90, 230});
    settings.Button->onClick.AddListener([self] {
        if (auto* m = self.get()) m->OnSettingsBtn();
    });
    // The overlays are added to menuRoot after its existing children, so they are drawn above
    // them.
    BuildStatsScreen(menuRoot->transform());
    BuildSettingsMenu(menuRoot->transform());
}

}  // namespace UI
