/*
 * Builds the game's interface in code as one tree of widgets. BuildInterface is the way in: it
 * fills empty factories with placeholders, builds the menu, the game screen, the menu popups, the
 * advert and the fader, then creates the manager and returns the handles the rest of the program
 * needs. The builders create widgets, collect pointers in a Parts or Views struct and pass it to
 * the component that drives them. Creation order matters, because a later sibling lies over an
 * earlier one, and the four canvases stack by their orders of 10, 30, 50 and 100.
 */
#include "ui/InterfaceBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/text/Font.h"
#include "engine/text/Icons.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/CultureManager.h"
#include "localization/LanguageTags.h"
#include "localization/Locale.h"
#include "match/ClickableArea.h"
#include "match/DisableMultiTouch.h"
#include "ui/GameUIManager.h"
#include "ui/LevelMapSlot.h"
#include "ui/MainMenuPreviewSlot.h"
#include "ui/MainMenuUISection.h"
#include "ui/MenuOverlays.h"
#include "ui/PhysicalBackButton.h"
#include "ui/PromoBanner.h"
#include "ui/SceneChangeFader.h"
#include "ui/Style.h"
#include "ui/game/ComboPanel.h"
#include "ui/game/ContinueOfferPopup.h"
#include "ui/game/GameUISection.h"
#include "ui/game/HeaderStars.h"
#include "ui/game/InterstitialAdPopUp.h"
#include "ui/game/LevelGoalPopUp.h"
#include "ui/game/LevelTimer.h"
#include "ui/game/TimedNotice.h"
#include "ui/leaderboards/LeaderboardLayout.h"
#include "ui/leaderboards/PlayerAvatar.h"
#include "ui/placeholders/FadePreviewPlaceholder.h"
#include "ui/placeholders/LevelListPlaceholder.h"
#include "ui/placeholders/WinPopupPlaceholder.h"
#include "ui/weekly/WeeklyLeagueLayout.h"

namespace UI {

using engine::GameObject;
using engine::Vector2;
namespace S = Style;

namespace {

// Gives a plain string with no tie to its key. Labels that show a localized text therefore also go
// through K or KI with the key, and the two keys must agree.
std::string L(const char* key) {
    return Localization::Locale::GetLocal(key);
}

using S::K;
using S::KI;

// Joins the icon and the text into one string with two spaces between them. KI takes the icon and
// the key separately, so a caller names both again there.
std::string Icon(const char* icon, const std::string& text) {
    return std::string(icon) + "  " + text;
}

// Letterboxed content: a column of the reference width in the middle, full height.
GameObject* Column(const char* name, engine::Transform* parent) {
    // Both x anchors are at 0.5, so the width is the size delta itself, 1080. The y anchors run
    // from 0 to 1, so a delta of 0 means the parent's full height. In a parent 1920 wide, (1920 -
    // 1080) / 2 = 420 units stay free on either side.
    GameObject* column = S::Node(name, parent, true);
    auto* rt = S::Rect(column);
    rt->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    rt->SetSizeDelta({1080.0f, 0.0f});
    return column;
}

// The sorting order decides which canvas covers which: a higher number lies on top. The scaler is
// looked up and tested first, so a canvas without one is left as it was created.
engine::Canvas* MakeCanvas(const char* name, int order) {
    engine::Canvas* canvas = engine::CreateCanvas(name);
    canvas->SetSortingOrder(order);
    if (auto* scaler = canvas->gameObject()->GetComponent<engine::CanvasScaler>())
        // The whole reference canvas always fits: a wide window shows the portrait column in the
        // middle with the backgrounds running to its edges, never stretched.
        scaler->SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::Expand);
    return canvas;
}

// Stripes of the pitch behind the menu.
void PitchBackground(GameObject* parent) {
    // The plain fill comes first, so that the stripes and the vignette lie over it.
    S::Fill(S::Node("Background", parent->transform(), true), S::kPitch);
    GameObject* stripes = S::Node("Stripes", parent->transform(), true);
    // Steps by two, so stripes and bare background alternate in bands of equal height. i runs 0,
    // 2, 4 to 10 and gives six stripes; i = 2, for example, covers the height from 2/12 to 3/12.
    for (int i = 0; i < 12; i += 2) {
        GameObject* stripe = S::Node("Stripe", stripes->transform());
        auto* rt = S::Rect(stripe);
        rt->SetAnchors({0.0f, static_cast<float>(i) / 12.0f}, {1.0f, static_cast<float>(i + 1) / 12.0f});
        // With a zero size delta the anchors alone set the stripe's size, so it follows the parent
        // at any screen shape.
        rt->SetSizeDelta({0, 0});
        S::Fill(stripe, engine::Color(1, 1, 1, 0.06f))->SetRaycastTarget(false);
    }
    GameObject* vignette = S::Node("Vignette", parent->transform());
    auto* rt = S::Rect(vignette);
    // Covers the top 22 percent of the screen, from 0.78 to 1, and darkens it behind the title.
    rt->SetAnchors({0, 0.78f}, {1, 1});
    rt->SetSizeDelta({0, 0});
    S::Fill(vignette, engine::Color(0.02f, 0.12f, 0.07f, 0.55f))->SetRaycastTarget(false);
}

// Hands the map and the preview back through reference parameters, and either is null if its
// factory is empty. BuildInterface fills both factories beforehand and passes the preview on to
// the manager; the map is given to the section here.
MainMenuUISection* BuildMainMenu(engine::Transform* canvas, const InterfaceFactories& f, LevelMapSlot*& map,
                                 MainMenuPreviewSlot*& preview) {
    GameObject* root = S::Node("MainMenuSection", canvas, true);
    auto* section = root->AddComponent<MainMenuUISection>();
    PitchBackground(root);
    // Created between the background and the column, so the preview covers the pitch and the title
    // and map lie over the preview. It hangs on the root, not on the column, so it is not held to
    // the 1080 width.
    preview = f.MainMenuPreview ? f.MainMenuPreview(root->transform()) : nullptr;
    GameObject* column = Column("Column", root->transform());
    GameObject* title = S::Node("Title", column->transform());
    // Anchored to the top edge, so a negative y goes downwards. Counting from kSafeTop keeps the
    // title and the tagline in step when that margin changes.
    S::Place(title, {0.5f, 1.0f}, {1000, 200}, {0, -S::kSafeTop - 110});
    engine::Text* t = K(S::Label(title, L("gameTitle"), 150, S::kWhite), "gameTitle");
    t->SetOutline(S::kPitchDark, 6.0f);
    GameObject* tagline = S::Node("Tagline", column->transform());
    S::Place(tagline, {0.5f, 1.0f}, {1000, 70}, {0, -S::kSafeTop - 225});
    K(S::Label(tagline, L("tagline"), 46, engine::Color(1, 1, 1, 0.8f), engine::TextAnchor::MiddleCenter,
               false),
      "tagline");
    map = f.LevelMap ? f.LevelMap(column->transform()) : nullptr;
    section->SetLevelMap(map);
    // Runs after the map has been added to the column, so overlays placed there lie over it.
    BuildMenuOverlays(root, column, section);
    Leaderboards::BuildLeaderboardButton(column->transform());
    return section;
}

// Builds the timer bar from back to front: background, track, fill, clock, seconds. The LevelTimer
// gets the pieces it has to change, which are two images, a text and the fill's rectangle; the
// track and the clock stay as they are built.
Game::LevelTimer* BuildTimer(GameObject* header) {
    GameObject* timer = S::Node("LevelTimer", header->transform());
    S::Place(timer, {0.5f, 0.5f}, {460, 64}, {0, -6});
    auto* lt = timer->AddComponent<Game::LevelTimer>();
    GameObject* bg = S::Node("Background", timer->transform(), true);
    engine::Image* bgImage = S::Panel(bg, engine::Color(0.03f, 0.1f, 0.06f, 0.0f), 32);
    GameObject* track = S::Node("Track", timer->transform(), true);
    S::Panel(track, engine::Color(1, 1, 1, 0.16f), 32);
    GameObject* fill = S::Node("Fill", timer->transform(), true);
    // The inset of 6 on each side leaves a rim of track around the fill. The height of 64 less 2 *
    // 6 is 52, and the 26 given to Panel below is half of that, just as 32 is half of 64, so
    // change these numbers together.
    S::Rect(fill)->SetOffsetMin({6, 6});
    S::Rect(fill)->SetOffsetMax({-6, -6});
    engine::Image* fillImage = S::Panel(fill, S::kPitchLight, 26);
    GameObject* clock = S::Node("Clock", timer->transform());
    S::Place(clock, {0.0f, 0.5f}, {96, 96}, {-30, 0});
    S::Disc(clock, S::kPanel);
    GameObject* clockIcon = S::Node("Icon", clock->transform(), true);
    S::Label(clockIcon, engine::Icons::Clock, 60, S::kPitchDark);
    GameObject* seconds = S::Node("Seconds", timer->transform(), true);
    // Starts empty because the timer writes the text; with no fixed wording there is no key to
    // attach.
    engine::Text* secondsText = S::Label(seconds, "", 44, S::kWhite);
    secondsText->SetOutline(S::kPitchDark, 3.0f);
    lt->SetImages(fillImage, bgImage, secondsText);
    lt->SetFillRect(S::Rect(fill));
    // The two initial colours repeat the ones the images were created with, the background's with
    // alpha 0. Change them in both places, or the bar is first drawn in one colour and then reset
    // to another.
    lt->_initialFillColor = S::kPitchLight;
    lt->_alarmTargetColor = S::kCoral;
    lt->_initialFillBackgroundColor = engine::Color(0.03f, 0.1f, 0.06f, 0.0f);
    lt->_desiredFillBackgroundColor = S::kCoral;
    return lt;
}

// Fills HeaderUI, Timer, LevelCaption, Score and Stars in parts. It returns the bar, not the group
// around it; BuildGame goes to the bar's parent to add the home button to the same group.
GameObject* BuildHeader(GameObject* column, Game::GameUISection::Parts& parts) {
    // The bar, the stars under it and the home button show and hide together.
    GameObject* group = S::Node("HeaderUI", column->transform(), true);
    parts.HeaderUI = group;
    // From here on column means the group, so what is built below is hidden and shown with it.
    // Using the outer column instead would leave the stars on screen when the header goes.
    column = group;
    GameObject* header = S::Node("Header", column->transform());
    auto* rt = S::Rect(header);
    // Stretches over the column's width, with the size delta taking kSafeMargin off both sides.
    // The pivot is at the top, so the y position is that of the bar's upper edge: 40 units above
    // the kSafeTop line.
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1.0f});
    rt->SetSizeDelta({-2 * S::kSafeMargin, 150});
    rt->SetAnchoredPosition({0, -S::kSafeTop + 40});
    S::Panel(header, S::kHeaderBar, 50)->SetRaycastTarget(false);
    parts.Timer = BuildTimer(header);

    GameObject* level = S::Node("LevelCaption", header->transform());
    S::Place(level, {1.0f, 0.5f}, {220, 50}, {-130, 34});
    parts.LevelCaption =
        S::Label(level, "", 34, engine::Color(1, 1, 1, 0.7f), engine::TextAnchor::MiddleRight);
    GameObject* score = S::Node("Score", header->transform());
    S::Place(score, {1.0f, 0.5f}, {220, 90}, {-130, -22});
    // Pinned at its right edge, so its pop on each point grows into the bar, not out of it.
    S::Rect(score)->SetPivot({1.0f, 0.5f});
    // With the pivot at x = 1 the position is that of the right edge, so -22 leaves 22 units to
    // the end of the bar. The -130 given to Place was meant for the earlier pivot and has to be
    // replaced.
    S::Rect(score)->SetAnchoredPosition({-22, -22});
    auto* counter = score->AddComponent<Game::ScoreCounter>();
    engine::Text* scoreText = S::Label(score, "0", 66, S::kWhite, engine::TextAnchor::MiddleRight);
    counter->SetText(scoreText);
    parts.Score = counter;

    GameObject* stars = S::Node("Stars", column->transform());
    S::Place(stars, {0.5f, 1.0f}, {420, 80}, {0, -S::kSafeTop - 150});
    auto* row = stars->AddComponent<Game::HeaderStars>();
    // Centres five stars around the middle: i - 2 runs from -2 to 2, so x is -156, -78, 0, 78 and
    // 156. A step of 78 with boxes 80 wide makes neighbours overlap by 2 units.
    for (int i = 0; i < 5; ++i) {
        GameObject* star = S::Node("Star" + std::to_string(i + 1), stars->transform());
        S::Place(star, {0.5f, 0.5f}, {80, 80}, {static_cast<float>(i - 2) * 78.0f, 0});
        engine::Text* icon = S::Label(star, engine::Icons::Star, 62, engine::Color(1, 1, 1, 0.28f));
        icon->SetOutline(engine::Color(0, 0, 0, 0.35f), 2.0f);
        // The stars are added from left to right, so the row's order matches the order on screen.
        row->AddStar(icon);
    }
    parts.Stars = row;
    return header;
}

// The component sits on the panel and not on ComboRoot, which is passed to it as a part. Switching
// the root off therefore hides the caption and value and leaves the component's own object active.
Game::ComboPanel* BuildCombo(GameObject* column) {
    GameObject* panel = S::Node("ComboPanel", column->transform());
    S::Place(panel, {0.5f, 1.0f}, {600, 220}, {0, -S::kSafeTop - 330});
    auto* combo = panel->AddComponent<Game::ComboPanel>();
    GameObject* root = S::Node("ComboRoot", panel->transform(), true);
    GameObject* group = S::Node("Group", root->transform(), true);
    GameObject* caption = S::Node("Caption", group->transform());
    S::Place(caption, {0.5f, 0.5f}, {600, 90}, {0, 60});
    engine::Text* c = K(S::Label(caption, L("combo"), 64, S::kWhite), "combo");
    c->SetOutline(S::kPitchDark, 5.0f);
    GameObject* value = S::Node("Value", group->transform());
    S::Place(value, {0.5f, 0.5f}, {600, 140}, {0, -40});
    engine::Text* v = S::Label(value, "", 130, S::kGold);
    v->SetOutline(S::kPitchDark, 7.0f);
    // The group is passed apart from the root, so it can be moved or scaled without touching the
    // object that is switched on and off.
    combo->SetParts(root, c, v, S::Rect(group));
    return combo;
}

// The canvas group sits on the outer object, so one alpha value fades the card and both its lines
// together.
Game::LevelStartPopUp* BuildStartNotice(GameObject* column) {
    GameObject* notice = S::Node("LevelStartNotice", column->transform(), true);
    auto* group = notice->AddComponent<engine::CanvasGroup>();
    auto* popup = notice->AddComponent<Game::LevelStartPopUp>();
    popup->SetCanvasGroup(group);
    GameObject* card = S::Node("Card", notice->transform());
    S::Place(card, {0.5f, 0.0f}, {700, 240}, {0, 380});
    // The card lies over the full-screen tap area of the game section. As a raycast target it
    // would swallow the very taps that the hint asks for.
    S::Panel(card, engine::Color(0.03f, 0.12f, 0.07f, 0.72f), 60)->SetRaycastTarget(false);
    GameObject* title = S::Node("Title", card->transform());
    S::Place(title, {0.5f, 0.5f}, {700, 120}, {0, 40});
    K(S::Label(title, L("ready"), 96, S::kWhite), "ready");
    GameObject* hint = S::Node("Hint", card->transform());
    S::Place(hint, {0.5f, 0.5f}, {700, 70}, {0, -62});
    KI(S::Label(hint, Icon(engine::Icons::Mobile, L("tapToPass")), 48, S::kGold,
                engine::TextAnchor::MiddleCenter, false),
       engine::Icons::Mobile, "tapToPass");
    return popup;
}

// Both texts are created empty and handed over as a pair, since the reason for failing is known
// only at run time. The shadow is made first so that it lies behind, and the two must be given the
// same words.
Game::LevelFailedPopUp* BuildFailedNotice(GameObject* column) {
    GameObject* notice = S::Node("LevelFailedNotice", column->transform(), true);
    auto* group = notice->AddComponent<engine::CanvasGroup>();
    auto* popup = notice->AddComponent<Game::LevelFailedPopUp>();
    popup->SetCanvasGroup(group);
    GameObject* band = S::Node("Band", notice->transform());
    auto* rt = S::Rect(band);
    // The band spans the column's full width at a fixed height of 260, with its middle 120 units
    // above the centre.
    rt->SetAnchors({0, 0.5f}, {1, 0.5f});
    rt->SetSizeDelta({0, 260});
    rt->SetAnchoredPosition({0, 120});
    S::Fill(band, engine::Color(0.55f, 0.1f, 0.08f, 0.78f))->SetRaycastTarget(false);
    GameObject* shadow = S::Node("Shadow", band->transform(), true);
    S::Rect(shadow)->SetAnchoredPosition({6, -8});
    engine::Text* shadowText = S::Label(shadow, "", 150, engine::Color(0, 0, 0, 0.4f));
    GameObject* reason = S::Node("Reason", band->transform(), true);
    engine::Text* reasonText = S::Label(reason, "", 150, S::kWhite);
    popup->SetTexts(reasonText, shadowText);
    return popup;
}

Game::LevelGoalPopUp* BuildGoalNotice(GameObject* column) {
    GameObject* notice = S::Node("GoalNotice", column->transform());
    S::Place(notice, {0.5f, 0.5f}, {900, 360}, {0, 200});
    auto* group = notice->AddComponent<engine::CanvasGroup>();
    // Switches raycasts off for the whole group, so neither the text nor its shadow can hold up a
    // tap while the notice shows.
    group->SetBlocksRaycasts(false);
    auto* popup = notice->AddComponent<Game::LevelGoalPopUp>();
    popup->SetCanvasGroup(group);
    GameObject* shadow = S::Node("Shadow", notice->transform(), true);
    S::Rect(shadow)->SetAnchoredPosition({8, -10});
    // The shadow has the same key and size as the text over it. If they differed, the shadow would
    // no longer fit the word.
    K(S::Label(shadow, L("goal"), 230, engine::Color(0, 0, 0, 0.35f)), "goal");
    GameObject* text = S::Node("Text", notice->transform(), true);
    engine::Text* t = K(S::Label(text, L("goal"), 230, S::kGold), "goal");
    t->SetOutline(S::kGoldDark, 8.0f);
    return popup;
}

// One layout for both offers, out of moves and out of time; they differ in name, icon, title key
// and accent colour. Offer must be a component whose SetParts accepts ContinueOfferPopup::Parts.
// The texts created empty here, such as the level, the balance, the price and the wait, are for
// the popup to fill in.
template <class Offer>
Offer* BuildOffer(GameObject* parent, const char* name, const char* icon, const char* titleKey,
                  engine::Color accent) {
    GameObject* root = S::Node(name, parent->transform(), true);
    auto* offer = root->AddComponent<Offer>();
    Game::ContinueOfferPopup::Parts p;
    GameObject* shadow = S::Node("Shadow", root->transform(), true);
    S::Fill(shadow, S::kShadow);
    // The shadow and the panel have a canvas group each, so the dimming and the card can fade
    // independently. The shadow hangs on the root, outside the column, and so also dims the sides
    // of a wide window.
    p.ShadowBG = shadow->AddComponent<engine::CanvasGroup>();

    GameObject* column = Column("Column", root->transform());
    GameObject* panel = S::Node("Panel", column->transform());
    S::Place(panel, {0.5f, 0.5f}, {900, 1120}, {0, 20});
    p.Root = panel->AddComponent<engine::CanvasGroup>();
    S::Panel(panel, S::kPanel, 60);

    GameObject* badge = S::Node("Badge", panel->transform());
    S::Place(badge, {0.5f, 1.0f}, {240, 240}, {0, 0});
    S::Disc(badge, accent);
    GameObject* badgeIcon = S::Node("Icon", badge->transform(), true);
    S::Label(badgeIcon, icon, 120, S::kWhite);

    GameObject* title = S::Node("Title", panel->transform());
    S::Place(title, {0.5f, 1.0f}, {820, 110}, {0, -190});
    K(S::Label(title, L(titleKey), 84, S::kInk), titleKey);
    GameObject* level = S::Node("Level", panel->transform());
    S::Place(level, {0.5f, 1.0f}, {820, 70}, {0, -268});
    p.LevelNumberText = S::Label(level, "", 48, S::kInkSoft, engine::TextAnchor::MiddleCenter, false);
    GameObject* question = S::Node("Question", panel->transform());
    S::Place(question, {0.5f, 1.0f}, {820, 80}, {0, -350});
    K(S::Label(question, L("continue"), 60, S::kPitch), "continue");

    GameObject* balance = S::Node("Balance", panel->transform());
    S::Place(balance, {0.5f, 1.0f}, {420, 84}, {0, -450});
    S::Panel(balance, S::kPanelShade, 42);
    GameObject* balanceText = S::Node("Text", balance->transform(), true);
    GameObject* coinIcon = S::Node("Coin", balance->transform());
    S::Place(coinIcon, {0.0f, 0.5f}, {84, 84}, {50, 0});
    S::Label(coinIcon, engine::Icons::Coins, 50, S::kGoldDark);
    p.SoftCurrencyText = S::Label(balanceText, "", 50, S::kInk);

    S::ButtonParts pay =
        S::MakeButton("PayButton", panel->transform(), "", 62, S::kGold, S::kInk, {700, 170});
    S::Place(pay.Root, {0.5f, 1.0f}, {700, 170}, {0, -630});
    p.SoftCurrencyBtn = pay.Button;
    // Pulls the caption's right edge in by 230 to make room for the price plate, which moves a
    // centred text about 115 units to the left.
    S::Rect(pay.Caption->gameObject())->SetOffsetMax({-230, 0});
    K(pay.Caption, "continueFor");
    GameObject* price = S::Node("Price", pay.Face->transform());
    S::Place(price, {1.0f, 0.5f}, {250, 120}, {-150, 0});
    S::Panel(price, engine::Color(1, 1, 1, 0.45f), 40)->SetRaycastTarget(false);
    GameObject* priceText = S::Node("Text", price->transform(), true);
    p.PriceText = S::Label(priceText, "", 58, S::kInk);
    GameObject* priceIcon = S::Node("Coin", price->transform());
    S::Place(priceIcon, {0.0f, 0.5f}, {70, 70}, {36, 0});
    S::Label(priceIcon, engine::Icons::Coins, 40, S::kGoldDark);
    // Shifts the start of the price text by 40 to clear the coin at the plate's left end.
    S::Rect(priceText)->SetOffsetMin({40, 0});

    GameObject* notEnough = S::Node("NotEnough", panel->transform());
    S::Place(notEnough, {0.5f, 1.0f}, {700, 60}, {0, -745});
    K(S::Label(notEnough, L("notEnough"), 40, S::kCoral), "notEnough");
    // Handed over as an object and not as a text, so the popup can show or hide the whole line
    // without touching its wording.
    p.NotEnoughSoftCurrencyRoot = notEnough;

    S::ButtonParts watch =
        S::MakeButton("WatchButton", panel->transform(), Icon(engine::Icons::Play, L("watch")), 58, S::kSky,
                      S::kWhite, {700, 150});
    S::Place(watch.Root, {0.5f, 1.0f}, {700, 150}, {0, -850});
    p.WatchAdsBtn = watch.Button;
    KI(watch.Caption, engine::Icons::Play, "watch");
    // Has the same place and size as WatchButton, 700 by 150 at y -850, and is created later, so
    // it covers that button whenever both are active. It is a plain plate with no Button
    // component, which is why the part is a GameObject.
    GameObject* timerBtn = S::Node("TimerButton", panel->transform());
    S::Place(timerBtn, {0.5f, 1.0f}, {700, 150}, {0, -850});
    S::Panel(timerBtn, S::kPanelShade, 45);
    GameObject* timerCaption = S::Node("Caption", timerBtn->transform());
    S::Place(timerCaption, {0.5f, 1.0f}, {600, 50}, {30, -38});
    K(S::Label(timerCaption, L("watchAgainIn"), 34, S::kInkSoft, engine::TextAnchor::MiddleCenter, false),
      "watchAgainIn");
    GameObject* timerText = S::Node("Text", timerBtn->transform());
    S::Place(timerText, {0.5f, 0.0f}, {600, 80}, {30, 50});
    p.TimerText = S::Label(timerText, "", 54, S::kInkSoft);
    GameObject* timerIcon = S::Node("Icon", timerBtn->transform());
    S::Place(timerIcon, {0.0f, 0.5f}, {100, 100}, {90, 0});
    S::Label(timerIcon, engine::Icons::Clock, 56, S::kInkSoft);
    p.TimerBtn = timerBtn;

    S::ButtonParts close = S::MakeButton("CloseButton", panel->transform(), L("noThanks"), 48, S::kPanelShade,
                                         S::kInkSoft, {420, 110});
    S::Place(close.Root, {0.5f, 0.0f}, {420, 110}, {0, 70});
    p.CloseBtn = close.Button;
    K(close.Caption, "noThanks");
    // Handed over last, when the struct is complete. A part added to the layout must be stored in
    // p before this call.
    offer->SetParts(p);
    return offer;
}

// The stand-in card: a banner for this game itself, made of widgets.
PromoBanner* BuildStandInBanner(GameObject* bannerObject) {
    auto* banner = bannerObject->AddComponent<OwnPromoBanner>();
    S::Panel(bannerObject, S::kPitch, 64);
    GameObject* stripes = S::Node("Stripes", bannerObject->transform(), true);
    // i takes 0, 2, 4 and 6, which gives four stripes. The first covers the height from 0.30 to
    // 0.37 and the last from 0.72 to 0.79, with gaps of the same 0.07 between them.
    for (int i = 0; i < 7; i += 2) {
        GameObject* stripe = S::Node("Stripe", stripes->transform());
        auto* rt = S::Rect(stripe);
        rt->SetAnchors({0.04f, 0.3f + i * 0.07f}, {0.96f, 0.3f + (i + 1) * 0.07f});
        rt->SetSizeDelta({0, 0});
        S::Fill(stripe, engine::Color(1, 1, 1, 0.07f))->SetRaycastTarget(false);
    }
    GameObject* sponsored = S::Node("Sponsored", bannerObject->transform());
    S::Place(sponsored, {0.5f, 1.0f}, {900, 70}, {0, -70});
    K(S::Label(sponsored, L("sponsored"), 40, engine::Color(1, 1, 1, 0.75f), engine::TextAnchor::MiddleCenter,
               false),
      "sponsored");
    GameObject* ball = S::Node("Ball", bannerObject->transform());
    S::Place(ball, {0.5f, 0.5f}, {380, 380}, {0, 250});
    S::Disc(ball, S::kWhite);
    GameObject* ballIcon = S::Node("Icon", ball->transform(), true);
    S::Label(ballIcon, engine::Icons::Star, 210, S::kGold);
    GameObject* title = S::Node("Title", bannerObject->transform());
    S::Place(title, {0.5f, 0.5f}, {900, 160}, {0, -60});
    engine::Text* t = K(S::Label(title, L("gameTitle"), 130, S::kWhite), "gameTitle");
    t->SetOutline(S::kPitchDark, 6.0f);
    GameObject* text = S::Node("Text", bannerObject->transform());
    // Room for two lines: a sentence that is one line in English may take two in other languages.
    S::Place(text, {0.5f, 0.5f}, {860, 120}, {0, -170});
    engine::Text* promo = K(
        S::Label(text, L("promoText"), 46, S::kWhite, engine::TextAnchor::MiddleCenter, false), "promoText");
    promo->SetWrap(true);
    // Wrapping comes first; a text that still does not fit the 860 by 120 box at size 46 is
    // reduced, down to 32 at the least.
    promo->SetResizeTextForBestFit(true);
    promo->SetResizeTextMinSize(32);
    promo->SetResizeTextMaxSize(46);
    return banner;
}

Game::InterstitialAdPopUp* BuildInterstitial(engine::Transform* canvas, const InterfaceFactories& f,
                                             PromoBanner*& bannerOut) {
    GameObject* root = S::Node("Interstitial", canvas, true);
    auto* popup = root->AddComponent<Game::InterstitialAdPopUp>();
    Game::InterstitialAdPopUp::Parts p;
    p.Root = root->AddComponent<engine::CanvasGroup>();
    S::Fill(S::Node("Background", root->transform(), true), engine::Color::FromBytes(8, 30, 20));

    GameObject* column = Column("Column", root->transform());
    GameObject* bannerObject = S::Node("Banner", column->transform());
    S::Place(bannerObject, {0.5f, 0.5f}, {960, 1400}, {0, 40});
    PromoBanner::Views views;
    PromoBanner* banner = nullptr;
    if (f.Banner) {
        // The banner's picture or video fills the card; a tag says it is an advert.
        S::Panel(bannerObject, engine::Color::FromBytes(4, 16, 10), 24);
        // The picture is created before the spinner and the tag, so both stay visible over it. It
        // takes no raycasts, so it does not catch presses itself.
        GameObject* image = S::Node("BannerImage", bannerObject->transform(), true);
        auto* raw = image->AddComponent<engine::RawImage>();
        raw->SetRaycastTarget(false);
        views.Image = raw;
        GameObject* loading = S::Node("Loading", bannerObject->transform());
        S::Place(loading, {0.5f, 0.5f}, {160, 160});
        S::Label(loading, engine::Icons::Spinner, 120, engine::Color(1, 1, 1, 0.85f));
        views.Loading = loading;
        GameObject* tag = S::Node("Sponsored", bannerObject->transform());
        S::Place(tag, {0.0f, 1.0f}, {120, 60}, {92, -42});
        S::Panel(tag, engine::Color(0, 0, 0, 0.55f), 30);
        GameObject* tagText = S::Node("Text", tag->transform(), true);
        engine::Text* tagLabel =
            K(S::Label(tagText, L("promoAd"), 34, engine::Color(1, 1, 1, 0.9f)), "promoAd");
        // The tag is small: a longer word than "Ad" gets a smaller size, not a wider tag.
        tagLabel->SetResizeTextForBestFit(true);
        tagLabel->SetResizeTextMinSize(20);
        tagLabel->SetResizeTextMaxSize(34);
        // Called after the picture, spinner and tag exist, because the factory puts its banner on
        // the object that holds them.
        banner = f.Banner(bannerObject);
    }
    if (!banner) banner = BuildStandInBanner(bannerObject);
    bannerOut = banner;
    p.Banner = banner;
    // Our own card asks the player to keep playing; another game's banner to get that game.
    S::ButtonParts download =
        S::MakeButton("DownloadButton", bannerObject->transform(), L(f.Banner ? "promoGet" : "downloadNow"),
                      64, S::kGold, S::kInk, {600, 160});
    // The button is a child of the banner card, created after the card's content so that it lies
    // on top, and it moves with the card.
    S::Place(download.Root, {0.5f, 0.0f}, {600, 160}, {0, 150});
    p.DownloadBtn = download.Button;
    K(download.Caption, f.Banner ? "promoGet" : "downloadNow");

    // The close button is the skip button: a countdown until skipping is allowed, then the cross.
    S::ButtonParts close =
        S::MakeButton("CloseButton", column->transform(), "", 60, S::kPanel, S::kInk, {120, 120});
    S::Place(close.Root, {1.0f, 1.0f}, {120, 120}, {-S::kSafeMargin - 60, -S::kSafeTop - 40});
    p.CloseBtn = close.Button;
    // The caption is empty, so its parent, the button's face, serves as the place for the cross
    // and the countdown. As children of the face they move with the button.
    engine::Transform* face = close.Caption->transform()->parent();
    GameObject* icon = S::Node("CloseIcon", face, true);
    S::Label(icon, engine::Icons::Close, 60, S::kInk);
    GameObject* timer = S::Node("SkipTimer", face, true);
    views.SkipTimerText = S::Label(timer, "", 56, S::kInkSoft);
    // The button starts with the cross shown and the countdown hidden. The banner receives both
    // objects below and can swap them.
    timer->SetActive(false);
    views.SkipCloseIcon = icon;
    views.SkipTimerGO = timer;
    // The banner and the popup hold the same button: here as SkipButton, above as CloseBtn. A
    // change to its state by one is seen by the other.
    views.SkipButton = close.Button;
    banner->SetViews(views);
    S::ButtonParts noAds =
        S::MakeButton("NoAdsButton", column->transform(), "", 46, S::kPanel, S::kInk, {560, 120});
    S::Place(noAds.Root, {0.5f, 0.0f}, {560, 120}, {0, 110});
    p.NoAdsButtonGO = noAds.Root;
    p.NoAdsBtn = noAds.Button;
    // The caption is created empty and its text object goes to the popup, together with the button
    // and its root, so wording and visibility are both decided there.
    p.NoAdsText = noAds.Caption;
    popup->SetParts(p);
    return popup;
}

// Builds the game screen from back to front: tap area, HUD, blocker, reward popup, offers. The
// order of the calls is the layering, so moving one changes what covers what and which object gets
// a tap.
Game::GameUISection* BuildGame(engine::Transform* canvas, const InterfaceFactories& f) {
    GameObject* root = S::Node("GameSection", canvas, true);
    auto* section = root->AddComponent<Game::GameUISection>();
    Game::GameUISection::Parts parts;

    // The tap area first, so everything else lies over it.
    GameObject* tap = S::Node("TapArea", root->transform(), true);
    // Invisible, but needed: the event trigger gets pointer events through a graphic that can be
    // hit, and a fully transparent image still can.
    tap->AddComponent<engine::Image>()->SetColor(engine::Color::clear());
    tap->AddComponent<engine::EventTrigger>();
    parts.ClickableArea = tap->AddComponent<UI::ClickableArea>();

    GameObject* column = Column("Column", root->transform());
    GameObject* header = BuildHeader(column, parts);
    // The parent of the bar is the HeaderUI group, so the home button hides together with the bar
    // and the stars.
    S::ButtonParts home = S::MakeButton("HomeButton", header->transform()->parent(), engine::Icons::Home, 56,
                                        S::kPanel, S::kPitchDark, {120, 120});
    S::Place(home.Root, {0.0f, 1.0f}, {120, 120}, {S::kSafeMargin + 80, -S::kSafeTop - 35});
    engine::Ref<Game::GameUISection> self = section;
    // The listener holds a Ref and asks it for the section at each press, so a press that finds no
    // section does nothing. A raw pointer could not be tested this way.
    home.Button->onClick.AddListener([self] {
        if (auto* s = self.get()) s->GoToMainMenu();
    });
    parts.Combo = BuildCombo(column);
    parts.LevelStart = BuildStartNotice(column);
    parts.LevelFailed = BuildFailedNotice(column);
    parts.LevelGoal = BuildGoalNotice(column);

    // Over the HUD, under the popups: swallows taps between the goal and the reward popup.
    GameObject* blocker = S::Node("Blocker", root->transform(), true);
    blocker->AddComponent<engine::Image>()->SetColor(engine::Color::clear());
    // Starts inactive. Left on, this full-screen image would keep taps from the tap area and from
    // the home button below it.
    blocker->SetActive(false);
    parts.Blocker = blocker;

    // Null when there is no factory, and passed on as null. Made after the blocker, so the popup
    // can still be pressed while the blocker is on.
    parts.RewardPopup = f.RewardPopup ? f.RewardPopup(root->transform()) : nullptr;
    parts.HealthEnd = BuildOffer<Game::HealthEndPopup>(root, "HealthEndPopup", engine::Icons::Heart,
                                                       "outOfMoves", S::kCoral);
    parts.LevelTimeEnd = BuildOffer<Game::LevelTimeEndPopup>(root, "LevelTimeEndPopup", engine::Icons::Clock,
                                                             "outOfTime", S::kSky);
    // Called once everything is built, so the section receives the complete set in one go.
    section->SetParts(parts);
    return section;
}

}  // namespace

InterfaceFactories PlaceholderFactories() {
    InterfaceFactories f;
    f.LevelMap = [](engine::Transform* parent) -> LevelMapSlot* {
        return LevelListPlaceholder::Build(parent);
    };
    f.RewardPopup = [](engine::Transform* parent) -> Game::RewardPopupSlot* {
        return Game::WinPopupPlaceholder::Build(parent);
    };
    f.MainMenuPreview = [](engine::Transform* parent) -> MainMenuPreviewSlot* {
        return S::Node("MenuPreview", parent)->AddComponent<FadePreviewPlaceholder>();
    };
    return f;
}

// Takes the factories by value, so the gaps can be filled without changing the caller's copy. A
// caller may supply just one factory, say LevelMap, and still get placeholders for the reward
// popup and the preview.
Interface BuildInterface(InterfaceFactories factories) {
    const InterfaceFactories placeholders = PlaceholderFactories();
    if (!factories.LevelMap) factories.LevelMap = placeholders.LevelMap;
    if (!factories.RewardPopup) factories.RewardPopup = placeholders.RewardPopup;
    if (!factories.MainMenuPreview) factories.MainMenuPreview = placeholders.MainMenuPreview;

    PhysicalBackButton::Bootstrap();
    Interface ui;
    ui.Canvas = MakeCanvas("InterfaceCanvas", 10);
    ui.Canvas->gameObject()->AddComponent<UI::DisableMultiTouch>();
    LevelMapSlot* map = nullptr;
    MainMenuPreviewSlot* preview = nullptr;
    // The returned section and the map are not kept: the section already has its map. The preview
    // is needed again below, for the manager.
    BuildMainMenu(ui.Canvas->transform(), factories, map, preview);
    ui.GameSection = BuildGame(ui.Canvas->transform(), factories);

    // Screens and popups over the main menu: the leaderboards, the weekly league.
    engine::Canvas* menuPopups = MakeCanvas("MenuPopupsCanvas", 30);
    const Leaderboards::LeaderboardScreen boards =
        Leaderboards::BuildLeaderboardScreen(menuPopups->transform());
    ui.Leaderboard = boards.Screen;
    ui.NotLoggedIn = boards.NotLoggedIn;
    ui.WeeklyLeague = WeeklyLeague::BuildWeeklyLeaguePopup(menuPopups->transform());
    Leaderboards::PlayerAvatarQueue::Init();

    engine::Canvas* promo = MakeCanvas("InterstitialCanvas", 50);
    // Sets ui.Banner as well, through the last parameter.
    ui.Interstitial = BuildInterstitial(promo->transform(), factories, ui.Banner);

    engine::Canvas* fade = MakeCanvas("FaderCanvas", 100);
    GameObject* faderObject = S::Node("Fader", fade->transform(), true);
    // Fills the canvas with the highest order, 100, so a fade covers the menu, the game, the
    // popups and the advert alike.
    engine::Image* faderImage = S::Fill(faderObject, S::kPitchDark);
    auto* fader = faderObject->AddComponent<SceneChangeFader>();
    fader->SetImage(faderImage);
    fader->SetFadeValue(0.0f);
    ui.Fader = fader;

    // The manager gets an object of its own outside the canvases, created after both sections
    // exist.
    GameObject* managerObject = GameObject::Create("GameUIManager");
    ui.Manager = managerObject->AddComponent<GameUIManager>();
    // The fonts follow the culture: the face for Chinese, Japanese or Korean, and the shaper's language.
    auto fontsFollow = [](const std::string& culture) {
        // Captures nothing, so the function can be stored as a listener and still be valid after
        // BuildInterface has returned.
        engine::FontLibrary::Get().SetLanguage(Localization::LanguageTagOf(culture));
    };
    // Applied once by hand, because the listener below hears of later changes and not of the
    // culture already in use.
    fontsFollow(Localization::CultureManager::CurrentCulture());
    Localization::CultureManager::CultureChanged().Add(ui.Manager, fontsFollow);
    // The manager expects the canvas, the preview and the fader before the first frame, so these
    // calls belong here and should not be put off.
    ui.Manager->SetCanvas(ui.Canvas);
    ui.Manager->SetMainMenuPreview(preview);
    ui.Manager->SetMainMenuToGameTransitionFader(fader);
    return ui;
}

}  // namespace UI
