/*
 * Watches for a reason that progress cannot be saved and shows the first one found in a band that
 * hides itself after kSeconds. A problem known at Start is shown at once; otherwise Update polls
 * the profile, then laterProblem, every frame. Once Show has set _shown, polling stops and Update
 * only counts _left down, so later problems bring up no second band.
 */
#include "app/SaveNotice.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "profile/PlayerProfile.h"

namespace app {

void SaveNotice::Start() {
    if (!knownProblem.empty()) Show(knownProblem);
}

void SaveNotice::Update() {
    if (!_shown) {
        std::string why = PlayerControl::PlayerProfile::SaveProblem();
        if (why.empty() && laterProblem) why = laterProblem();
        if (!why.empty()) Show(why);
        return;
    }
    if (_left <= 0.0f) return;
    // Unscaled time keeps the countdown independent of the game's time scale, so slowed or stopped
    // play does not hold the band up.
    _left -= engine::Time::unscaledDeltaTime();
    if (_left <= 0.0f)
        if (engine::GameObject* panel = _panel.get()) panel->SetActive(false);
}

void SaveNotice::Show(const std::string& why) {
    _shown = true;
    _left = kSeconds;
    std::fprintf(stderr, "pitchdash: progress is not being saved: %s\n", why.c_str());
    // A band across the top of the screen, over everything, that takes no touches.
    engine::Canvas* canvas = engine::CreateCanvas("SaveNotice");
    canvas->SetSortingOrder(1000);
    engine::GameObject* band = engine::CreateUIObject("Band", canvas->transform());
    auto* rect = band->GetComponent<engine::RectTransform>();
    // The anchors stretch the band along the top edge, so its size delta is relative in width and
    // absolute in height: on a canvas 1080 wide it is 1000 wide, 190 tall and starts 60 below the
    // top.
    rect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetAnchoredPosition({0.0f, -60.0f});
    rect->SetSizeDelta({-80.0f, 190.0f});
    auto* image = band->AddComponent<engine::Image>();
    image->SetColor({0.55f, 0.08f, 0.08f, 0.92f});
    image->SetRaycastTarget(false);
    engine::GameObject* label = engine::CreateUIObject("Text", band->transform());
    auto* labelRect = label->GetComponent<engine::RectTransform>();
    labelRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    labelRect->SetSizeDelta({-60.0f, -30.0f});
    auto* text = label->AddComponent<engine::Text>();
    text->SetText("Progress is not being saved\n" + why);
    text->SetFontSize(40);
    text->SetBold(true);
    text->SetWrap(true);
    // The reason can be any length, so the text may shrink from 40 down to 18 to fit the band.
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(18);
    text->SetResizeTextMaxSize(40);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetColor(engine::Color::white());
    text->SetRaycastTarget(false);
    _panel = canvas->gameObject();
}

}  // namespace app
