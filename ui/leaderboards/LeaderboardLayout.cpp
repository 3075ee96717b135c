/*
 * Builds the leaderboard's interface in code: the screen with its tabs, recycled list and pinned
 * player rows, the popup for a failed login, and the menu button that opens the screen. The
 * builders create the objects, lay them out and store references in the components that later
 * drive them; apart from the close button's listener and a few Init calls, behaviour lives in
 * those components. List rows and pinned rows come from the same row builder, the former through a
 * registered template. Siblings are drawn in the order they are made, so the order of creation
 * decides what covers what.
 */
#include "ui/leaderboards/LeaderboardLayout.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/text/Icons.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/ToggleGroupUI.h"
#include "engine/ui/ToggleUI.h"
#include "ui/Style.h"
#include "ui/UIBridge.h"
#include "ui/art/UIArt.h"
#include "ui/leaderboards/LeaderboardBtn.h"
#include "ui/leaderboards/LeaderboardItem.h"
#include "ui/leaderboards/LeaderboardUI.h"
#include "ui/leaderboards/NotLoggedInLeaderboardPopup.h"
#include "ui/leaderboards/PlayerAvatar.h"

namespace UI::Leaderboards {

using engine::Color;
using engine::Vector2;
namespace P = Art::Palette;

namespace {

constexpr Vector2 kMid{0.5f, 0.5f};
constexpr const char* kUserIcon = "\uf007";
constexpr const char* kCalendarIcon = "\uf073";
constexpr const char* kSpinnerIcon = "\uf110";
constexpr Color kCard = Art::Rgb(24, 46, 92);
constexpr Color kWell = Art::Rgb(10, 24, 54);
constexpr Color kRow = Art::Rgb(36, 68, 126);
constexpr Color kSoftBlue = Art::Rgb(170, 214, 255);

// Held in the current Runtime's state, so the picture is drawn once per runtime and shared by the
// rows built there.
struct Sprites {
    std::shared_ptr<engine::Sprite> avatar;
};

// The picture of a player without one: a head and shoulders on a blue disc.
std::shared_ptr<engine::Sprite> DefaultAvatar() {
    Sprites& s = engine::Runtime::Current().State<Sprites>();
    if (s.avatar) return s.avatar;
    constexpr int kSize = 128;
    auto tex = std::make_shared<engine::Texture2D>(kSize, kSize, "UIDefaultAvatar");
    auto& px = tex->pixels();
    const float half = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Sampling at pixel centres keeps the shapes symmetric: columns 63 and 64 lie at 63.5
            // and 64.5, equally far from the middle at 64.
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            const float r = std::hypot(fx - half, fy - half);
            // Coverage used as alpha: 1 up to a radius of 62.5, 0 from 63.5, and a ramp one pixel
            // wide between them to smooth the rim.
            const float disc = std::clamp(half - 1.0f - r + 0.5f, 0.0f, 1.0f);
            Color c = Color::Lerp(Art::Rgb(84, 140, 220), Art::Rgb(44, 86, 160), fy / kSize);
            // Head and shoulders (row 0 is the top).
            const float head = std::clamp(22.0f - std::hypot(fx - half, fy - 50.0f) + 0.5f, 0.0f, 1.0f);
            // The shoulders are an ellipse around (64, 122), 44 wide and 40 high to each side of
            // its centre. Its top is at y = 82, ten pixels below the head's lowest point at 72.
            // Multiplying by 40 turns the normalised distance back into about pixels, for a soft
            // edge; what falls outside the disc is hidden by the alpha.
            const float sx = (fx - half) / 44.0f, sy = (fy - 122.0f) / 40.0f;
            const float body = std::clamp((1.0f - std::sqrt(sx * sx + sy * sy)) * 40.0f, 0.0f, 1.0f);
            // Taking the larger coverage joins head and shoulders into one shape without adding
            // their soft edges together.
            c = Color::Lerp(c, Art::Rgb(214, 230, 255), std::max(head, body));
            // Four bytes per pixel, row by row: x = 2, y = 1 starts at (128 + 2) * 4 = 520.
            const size_t i = (static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4;
            // Adding 0.5 rounds to the nearest byte, so 0.5 becomes 128; the clamp keeps the cast
            // in range.
            auto b = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
            px[i] = b(c.r);
            px[i + 1] = b(c.g);
            px[i + 2] = b(c.b);
            px[i + 3] = b(disc);
        }
    tex->MarkChanged();
    s.avatar = engine::Sprite::Create(tex);
    return s.avatar;
}

// Spans the parent's width less the two insets, with a fixed height centred on y from the parent's
// middle. The right inset is passed as a positive number and negated here. Insets of 244 and 230
// with y = 0 and height 90 give offsets of (244, -45) and (-230, 45).
engine::RectTransform* Stretch(engine::RectTransform* rt, float left, float right, float y, float height) {
    rt->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    rt->SetOffsetMin({left, y - height * 0.5f});
    rt->SetOffsetMax({-right, y + height * 0.5f});
    return rt;
}

engine::ToggleUI* MakeTab(const char* name, engine::Transform* parent, float x, const std::string& caption,
                          engine::ToggleGroupUI* group) {
    auto* rt = Art::Rect(name, parent, kMid, {x, 0}, {390, 96});
    // Fully transparent, it is there to take the presses over the whole tab, since the gold panel
    // opts out of raycasts.
    auto* hit = rt->gameObject()->AddComponent<engine::Image>();
    hit->SetColor(Color::clear());
    auto* on = Art::Panel("On", rt->transform(), kMid, {0, 0}, {390, 96}, P::Gold);
    on->SetRaycastTarget(false);
    auto* toggle = rt->gameObject()->AddComponent<engine::ToggleUI>();
    // The toggle shows its state through the gold panel, and the caption is made afterwards so
    // that it stays readable on top.
    toggle->SetGraphic(on);
    toggle->SetGroup(group);
    Art::OutlinedLabel("Caption", rt->transform(), kMid, {0, 2}, {390, 96}, caption, 46, P::White);
    return toggle;
}

}  // namespace

// Builds one row with empty texts; LeaderboardItem::SetData fills it later. The size given here is
// only a start, as the pinned rows are stretched to their holder afterwards, so the parts are
// placed from the row's edges and not from its full width.
LeaderboardItem* BuildLeaderboardRow(engine::Transform* parent) {
    auto* rt = Art::Rect("LeaderboardRow", parent, kMid, {0, 0}, {860, kRowHeight});
    auto* item = rt->gameObject()->AddComponent<LeaderboardItem>();
    // The player's outline sits behind the face as a gold rim.
    auto* frame = Art::Panel("PlayerFrame", rt->transform(), kMid, {0, 0}, {0, 0}, P::Gold);
    auto* frameRt = frame->rectTransform();
    // Stretched over the row and inset by 4 at top and bottom. The face is inset by 10 there and
    // by 6 at the sides, which leaves a gold rim of 6 all round.
    frameRt->SetAnchors({0, 0}, {1, 1});
    frameRt->SetOffsetMin({0, 4});
    frameRt->SetOffsetMax({0, -4});
    frame->SetRaycastTarget(false);
    item->_playerFrame = frame->gameObject();
    auto* face = Art::Panel("Face", rt->transform(), kMid, {0, 0}, {0, 0}, kRow);
    face->rectTransform()->SetAnchors({0, 0}, {1, 1});
    face->rectTransform()->SetOffsetMin({6, 10});
    face->rectTransform()->SetOffsetMax({-6, -10});
    face->SetRaycastTarget(false);

    // A point without size at the middle of the face's left edge. Its children are centred on
    // offsets from that edge: the medal covers 24 to 108, the avatar 132 to 224, and the name
    // begins at 244.
    auto* left = Art::Rect("Left", face->transform(), {0.0f, 0.5f}, {0, 0}, {0, 0});
    auto* medal = Art::Panel("Medal", left->transform(), kMid, {66, 0}, {84, 84}, P::Gold, Art::Disc());
    medal->SetRaycastTarget(false);
    // Made before the position label so that the number is drawn over it.
    item->_medal = medal;
    item->_positionText =
        Art::OutlinedLabel("Position", left->transform(), kMid, {66, 0}, {120, 90}, "", 44, P::White);

    auto* avatarImg =
        Art::Panel("Avatar", left->transform(), kMid, {178, 0}, {92, 92}, P::White, DefaultAvatar());
    avatarImg->SetRaycastTarget(false);
    avatarImg->SetPreserveAspect(true);
    auto* ring = Art::Panel("Ring", avatarImg->transform(), kMid, {0, 0}, {100, 100}, Art::Rgb(220, 236, 255),
                            Art::Ring());
    ring->SetRaycastTarget(false);
    auto* avatar = avatarImg->gameObject()->AddComponent<PlayerAvatar>();
    // The image and the default sprite are set before Init, so that it finds them in place.
    avatar->_image = avatarImg;
    avatar->_defaultSprite = DefaultAvatar();
    avatar->Init();
    item->_playerAvatar = avatar;

    auto* name = Art::Label("Name", face->transform(), kMid, {0, 0}, {0, 0}, "", 44, P::White, true,
                            engine::TextAnchor::MiddleLeft);
    // At the built width of 860 the face is 848 wide, which leaves 848 - 244 - 230 = 374 for the
    // name.
    Stretch(name->rectTransform(), 244, 230, 0, 90);
    // Long names (and longer languages) shrink to fit rather than run into the points.
    name->SetResizeTextForBestFit(true);
    name->SetResizeTextMinSize(26);
    name->SetResizeTextMaxSize(44);
    item->_playerNameText = name;
    auto* points = Art::Label("Points", face->transform(), {1.0f, 0.5f}, {-120, 0}, {200, 90}, "", 46,
                              P::Gold, true, engine::TextAnchor::MiddleRight);
    item->_pointsText = points;
    return item;
}

// Registers the row under its path on the first call and finds it there on later ones. The factory
// builds rows without a parent, so whoever uses the template has to place them.
const engine::Template* LeaderboardRowTemplate() {
    static constexpr const char* kPath = "UI/LeaderboardRow";
    if (const auto* t = engine::TemplateLibrary::Find(kPath)) return t;
    return engine::TemplateLibrary::Register(kPath,
                                             [] { return BuildLeaderboardRow(nullptr)->gameObject(); });
}

// Creates the screen and the popup as two siblings under the parent and returns both. The popup is
// outside LeaderboardRoot and the screen's canvas group, so hiding or fading the screen does not
// affect it.
LeaderboardScreen BuildLeaderboardScreen(engine::Transform* parent) {
    LeaderboardScreen out;
    auto* top = Art::Fill("LeaderboardScreen", parent);
    // The component sits on the outer object and not on the root, so switching the root off leaves
    // the component's own object active.
    auto* ui = top->gameObject()->AddComponent<LeaderboardUI>();
    out.Screen = ui;
    ui->_canvasGroup = top->gameObject()->AddComponent<engine::CanvasGroup>();
    // Everything it shows, switched off while it is hidden.
    auto* root = Art::Fill("LeaderboardRoot", top->transform());
    ui->_root = root->gameObject();
    // Unlike the decorative panels it keeps its raycast setting, so that presses beside the card
    // do not reach what lies behind.
    auto* veil = Art::Fill("Veil", root->transform())->gameObject()->AddComponent<engine::Image>();
    veil->SetColor(Art::Rgb(6, 14, 34, 225));

    // The card on the reference column.
    auto* column = Art::Rect("Column", root->transform(), {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    // Ten wider than the card on each side and reaching 22 below it, while its top stays just
    // under the card's: only the sides and the bottom show.
    auto* shadow =
        Art::Panel("CardShadow", column->transform(), kMid, {0, -22}, {980, 1660}, Art::Rgb(0, 0, 0, 90));
    shadow->SetRaycastTarget(false);
    auto* card = Art::Panel("Card", column->transform(), kMid, {0, -10}, {960, 1640}, kCard);
    auto* light = Art::Panel("CardLight", card->transform(), {0.5f, 1.0f}, {0, -200}, {960, 400},
                             Art::Rgb(60, 120, 220, 110), Art::Gradient());
    light->SetRaycastTarget(false);

    // Title ribbon.
    Art::Panel("RibbonRim", card->transform(), {0.5f, 1.0f}, {0, -10}, {640, 140}, P::GoldDark)
        ->SetRaycastTarget(false);
    auto* ribbon = Art::Panel("Ribbon", card->transform(), {0.5f, 1.0f}, {0, 0}, {640, 130}, P::Gold);
    ribbon->SetRaycastTarget(false);
    Art::OutlinedLabel("Title", ribbon->transform(), kMid, {0, 4}, {620, 120},
                       std::string(engine::Icons::Trophy) + "  " + Bridge::LocalText("leaderboards"), 66,
                       P::White);
    auto* close = Art::RoundButton("CloseButton", card->transform(), {1.0f, 1.0f}, {-40, 10}, 110,
                                   Art::Rgb(64, 110, 200), engine::Icons::Close);
    // The listener holds a Ref and checks it on each press, so it does not rely on a raw pointer
    // to the screen.
    engine::Ref<LeaderboardUI> self = ui;
    close->onClick.AddListener([self] {
        if (auto* s = self.get()) s->CloseLeaderboardUI();
    });

    // Global and Weekly, side by side in a dark track.
    auto* tabs = Art::Panel("Tabs", card->transform(), {0.5f, 1.0f}, {0, -190}, {800, 112}, kWell);
    auto* group = tabs->gameObject()->AddComponent<engine::ToggleGroupUI>();
    // Each tab is 390 wide and centred 197 from the middle, so they cover 2 to 392 on either side:
    // a gap of 4 between them and 8 to the ends of the 800 track.
    ui->_globalToggle = MakeTab("GlobalToggle", tabs->transform(), -197,
                                std::string(engine::Icons::Star) + "  " + Bridge::LocalText("global"), group);
    ui->_weeklyToggle =
        MakeTab("WeeklyToggle", tabs->transform(), 197,
                std::string(kCalendarIcon) + "  " + Bridge::LocalText("weeklyRanking"), group);

    // The list: rows scroll in a well under the tabs.
    constexpr float kListTop = -270.0f, kListBottom = 230.0f;
    auto* well = Art::Panel("ListWell", card->transform(), kMid, {0, 0}, {0, 0}, kWell);
    well->rectTransform()->SetAnchors({0, 0}, {1, 1});
    well->rectTransform()->SetOffsetMin({40, kListBottom});
    well->rectTransform()->SetOffsetMax({-40, kListTop});
    well->SetRaycastTarget(false);
    auto* listRt = Art::Fill("LeaderboardList", well->transform(), 8);
    // An invisible surface for drags to start on, since the panels of the rows opt out of
    // raycasts.
    auto* hit = listRt->gameObject()->AddComponent<engine::Image>();
    hit->SetColor(Color::clear());
    // Clips the rows to the list's area as they scroll past its ends.
    listRt->gameObject()->AddComponent<engine::RectMask2D>();
    auto* scroll = listRt->gameObject()->AddComponent<engine::ScrollRect>();
    auto* list = listRt->gameObject()->AddComponent<engine::RecyclingListView>();
    list->SetOrientation(engine::RecyclingListView::Orientation::Vertical);
    list->SetTopMargin(8);
    list->SetBottomMargin(8);
    list->SetSpacing(4);
    list->SetLookAhead(kRowHeight);
    auto* content =
        engine::CreateUIObject("Content", listRt->transform())->GetComponent<engine::RectTransform>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Elastic);
    scroll->SetInertia(true);
    ui->_scroller = list;
    // Template and height belong together: the rows are built kRowHeight high and the list is told
    // the same value. Changing one alone would make rows overlap or drift apart.
    ui->_itemTemplate = LeaderboardRowTemplate();
    ui->_itemHeight = kRowHeight;

    auto* barRt = Art::Rect("ScrollBar", well->transform(), {1.0f, 0.5f}, {-10, 0}, {12, 0});
    // Replaces the first placement: the bar now follows the well's full height less 20 at each
    // end, 12 wide and 6 in from the right edge.
    barRt->SetAnchors({1.0f, 0.0f}, {1.0f, 1.0f});
    barRt->SetOffsetMin({-18, 20});
    barRt->SetOffsetMax({-6, -20});
    auto* barImg = barRt->gameObject()->AddComponent<engine::Image>();
    barImg->SetColor(Art::Rgb(255, 255, 255, 20));
    auto* bar = barRt->gameObject()->AddComponent<engine::Scrollbar>();
    bar->SetDirection(engine::Scrollbar::Direction::BottomToTop);
    auto* handle =
        Art::Panel("Handle", barRt->transform(), kMid, {0, 0}, {0, 0}, Art::Rgb(170, 214, 255, 120));
    // With offsets of zero the handle fills exactly the area between its anchors.
    handle->rectTransform()->SetAnchors({0, 0}, {1, 1});
    handle->rectTransform()->SetOffsetMin({0, 0});
    handle->rectTransform()->SetOffsetMax({0, 0});
    bar->SetHandleRect(handle->rectTransform());
    scroll->SetVerticalScrollbar(bar);
    ui->_scrollBarRoot = barRt->gameObject();

    // Made after the list, so it covers the rows. Neither this overlay nor the empty notice is
    // switched off here; the screen gets a reference to each.
    auto* overlay = Art::Fill("LoadingOverlay", well->transform());
    Art::Label("Spinner", overlay->transform(), kMid, {0, 60}, {140, 140}, kSpinnerIcon, 96, kSoftBlue);
    Art::Label("Text", overlay->transform(), kMid, {0, -60}, {700, 80}, Bridge::LocalText("loading"), 48,
               kSoftBlue);
    ui->_loadingOverlay = overlay->gameObject();
    auto* empty = Art::Label("EmptyNotice", well->transform(), kMid, {0, 0}, {760, 200},
                             Bridge::LocalText("noEntries"), 46, kSoftBlue, false);
    empty->SetWrap(true);
    ui->_emptyNotice = empty->gameObject();

    // The player's own rows, pinned under the list.
    auto* pinned = Art::Rect("PlayerRow", card->transform(), {0.5f, 0.0f}, {0, 130}, {880, kRowHeight + 16});
    Art::Label("You", card->transform(), {0.5f, 0.0f}, {-330, 218}, {200, 40},
               std::string(kUserIcon) + "  " + Bridge::LocalText("you"), 30, kSoftBlue, true,
               engine::TextAnchor::MiddleLeft);
    // Both rows fill the same holder, one on top of the other, and the screen keeps a separate
    // reference to each, for the global and the weekly ranking.
    for (int i = 0; i < 2; ++i) {
        LeaderboardItem* row = BuildLeaderboardRow(pinned->transform());
        row->gameObject()->SetName(i == 0 ? "GlobalPlayerRow" : "WeeklyPlayerRow");
        auto* rowRt = row->gameObject()->GetComponent<engine::RectTransform>();
        // Overrides the fixed size from the row builder, so that the row takes the holder's 880
        // width and its extra 16 of height.
        rowRt->SetAnchors({0, 0}, {1, 1});
        rowRt->SetOffsetMin({0, 0});
        rowRt->SetOffsetMax({0, 0});
        (i == 0 ? ui->_currentPlayerGlobalItem : ui->_currentPlayerWeeklyItem) = row;
    }

    // The popup for a failed login, over the screen.
    auto* popupTop = Art::Fill("NotLoggedInPopup", parent);
    auto* popup = popupTop->gameObject()->AddComponent<NotLoggedInLeaderboardPopup>();
    popup->_root = popupTop->gameObject();
    auto* popupVeil = Art::Fill("Veil", popupTop->transform())->gameObject()->AddComponent<engine::Image>();
    popupVeil->SetColor(Art::Rgb(6, 14, 34, 200));
    auto* pcol = Art::Rect("Column", popupTop->transform(), kMid, {0, 0}, {1080, 1920});
    // Reaches 10 past the card at each side and 22 below it, like the shadow of the main card.
    Art::Panel("CardShadow", pcol->transform(), kMid, {0, 88}, {860, 720}, Art::Rgb(0, 0, 0, 90))
        ->SetRaycastTarget(false);
    auto* pcard = Art::Panel("Card", pcol->transform(), kMid, {0, 100}, {840, 700}, kCard);
    auto* badge = Art::Panel("Badge", pcard->transform(), {0.5f, 1.0f}, {0, 0}, {210, 210},
                             Art::Rgb(64, 110, 200), Art::Disc());
    badge->SetRaycastTarget(false);
    Art::Label("Icon", badge->transform(), kMid, {0, 0}, {210, 210}, engine::Icons::Trophy, 100, P::Gold);
    Art::OutlinedLabel("Title", pcard->transform(), {0.5f, 1.0f}, {0, -180}, {760, 100},
                       Bridge::LocalText("notSignedIn"), 66, P::White);
    // Starts empty; the popup holds the label as _failedText, and wrapping lets a longer message
    // take several lines.
    auto* text = Art::Label("Text", pcard->transform(), kMid, {0, -10}, {700, 200}, "", 46, kSoftBlue, false);
    text->SetWrap(true);
    popup->_failedText = text;
    popup->_closeBtn = Art::PillButton("OkButton", pcard->transform(), {0.5f, 0.0f}, {0, 110}, {420, 140},
                                       P::Pitch, engine::Icons::Check, Bridge::LocalText("ok"), 58);
    out.NotLoggedIn = popup;

    // The screen binds the profile's values when it starts (the profile is not up while the scene
    // is built); the popup has nothing of the profile.
    popup->Init();
    return out;
}

// Places the button and gives LeaderboardBtn its two resting positions. The component is on the
// holder, so the slide moves the holder and carries the visible button along.
LeaderboardBtn* BuildLeaderboardButton(engine::Transform* menuColumn) {
    // The menu's buttons' look, at the left edge beside the footballer; it slides off the edge when
    // asked.
    constexpr float kX = UI::Style::kSafeMargin + 90.0f, kY = 1180.0f;
    auto* holder = Art::Rect("LeaderboardBtn", menuColumn, {0.0f, 0.0f}, {kX, kY}, {140, 140});
    UI::Style::ButtonParts b =
        UI::Style::MakeButton("LeaderboardButton", holder->transform(), engine::Icons::Trophy, 66,
                              UI::Style::kPanel, UI::Style::kGoldDark, {140, 140});
    auto* btn = holder->gameObject()->AddComponent<LeaderboardBtn>();
    btn->_rt = holder;
    btn->_openButton = b.Button;
    // The same kX that placed the holder, so ReturnToDefault brings it back to exactly where it
    // was built.
    btn->_defaultPosX = kX;
    // The holder is 140 wide, so at -160 it lies wholly to the left of the column's edge. The
    // slide covers kX + 160 at 1400 units per second: were kX 120, it would take 280 / 1400 = 0.2
    // s.
    btn->_offsetPosX = -160.0f;
    btn->_moveSpeed = 1400.0f;
    // Needs _openButton to be set already, as Init quietly adds no listener when the reference is
    // null.
    btn->Init();
    return btn;
}

}  // namespace UI::Leaderboards
