#include "ui/scrolls/LevelCellLayout.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/text/Icons.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/ClickSound.h"
#include "ui/UIStar.h"
#include "ui/UIStarsScale.h"
#include "ui/art/UIArt.h"
#include "ui/scrolls/LevelCellView.h"

namespace UI::Scrolls {

using engine::Vector2;
namespace P = Art::Palette;

LevelCellView* BuildLevelCell(engine::Transform* parent, float width, float height) {
    auto* cellRt = Art::Rect("LevelCell", parent, {0.5f, 0.5f}, {0, 0}, {width, height});
    auto* cell = cellRt->gameObject()->AddComponent<LevelCellView>();
    cell->_rt = cellRt;
    const Vector2 mid{0.5f, 0.5f};

    // A tap anywhere in the cell's column takes the level, the gap a selected medal leaves above
    // the play button included: behind everything else, so the medal and the play button still
    // take their own presses (and a drag still moves the strip).
    auto* hit = Art::Rect("Hit", cellRt->transform(), mid, {0, 80}, {260, 560});
    hit->gameObject()->AddComponent<engine::Image>()->SetColor(engine::Color::clear());
    hit->gameObject()->AddComponent<engine::Button>()->onClick.AddListener([cell] { cell->Click(); });

    // The play button sits low in the cell; the medal rises off it when the cell is selected.
    auto* play = Art::Panel("Play", cellRt->transform(), mid, {0, -150}, {190, 96}, P::Pitch);
    // A player reads the play button under the selected level as the way in, so it starts it too.
    ClickSound(play->gameObject()->AddComponent<engine::Button>())->onClick.AddListener([cell] {
        cell->PressPlay();
    });
    auto* playLabel =
        Art::Label("PlayIcon", play->transform(), mid, {4, 2}, {190, 96}, engine::Icons::Play, 48, P::White);
    (void)playLabel;
    cell->_playIcon = play->gameObject();
    cell->_playIconImg = play;
    cell->_playIconGroup = play->gameObject()->AddComponent<engine::CanvasGroup>();

    auto* root = Art::Rect("Root", cellRt->transform(), mid, {0, 0}, {width, 360});
    cell->_root = root;

    auto* glow = Art::Panel("Glow", root->transform(), mid, {0, 40}, {360, 360}, Art::Rgb(120, 190, 255, 70),
                            Art::Glow());
    glow->SetRaycastTarget(false);
    auto* frame = Art::Panel("Frame", root->transform(), mid, {0, 40}, {272, 272}, P::White, Art::Ring());
    frame->SetRaycastTarget(false);
    cell->_frame = frame->gameObject();
    auto* maxFrame =
        Art::Panel("MaxStarsFrame", root->transform(), mid, {0, 40}, {280, 280}, P::Gold, Art::Ring());
    maxFrame->SetRaycastTarget(false);
    cell->_maxStarsFrame = maxFrame->gameObject();

    auto* badge =
        Art::Panel("Badge", root->transform(), mid, {0, 40}, {236, 236}, P::White, Art::LevelBadge());
    cell->_image = badge;
    cell->_defaultStarImage = Art::LevelBadge();
    cell->_fiveStarImage = Art::FiveStarBadge();
    auto* btn = badge->gameObject()->AddComponent<engine::Button>();
    engine::Selectable::ColorBlock colors;
    colors.pressedColor = Art::Rgb(200, 200, 210);
    colors.disabledColor = Art::Rgb(120, 130, 150, 255);
    btn->SetColors(colors);
    cell->_btn = btn;

    auto* number =
        Art::OutlinedLabel("Number", badge->transform(), mid, {0, 4}, {236, 160}, "1", 110, P::White);
    cell->_levelNumberText = number;
    auto* lock = Art::Label("Lock", badge->transform(), mid, {0, 4}, {236, 160}, engine::Icons::Lock, 96,
                            Art::Rgb(200, 214, 240));
    cell->_lock = lock->gameObject();

    // Five stars on a gentle arc under the medal.
    auto* row = Art::Rect("Stars", root->transform(), mid, {0, -118}, {300, 80});
    std::vector<UIStar*> stars;
    for (int i = 0; i < 5; ++i) {
        const float k = static_cast<float>(i) - 2.0f;
        const Vector2 pos{k * 54.0f, -std::fabs(k) * std::fabs(k) * 5.0f + 8.0f};
        auto* holder = Art::Rect("Star" + std::to_string(i + 1), row->transform(), mid, pos, {60, 60});
        holder->transform()->SetLocalEulerAngles({0, 0, -k * 8.0f});
        auto* off = Art::Label("Off", holder->transform(), mid, {0, 0}, {60, 60}, engine::Icons::Star, 46,
                               Art::Rgb(8, 20, 48, 200));
        auto* on = Art::OutlinedLabel("On", holder->transform(), mid, {0, 0}, {60, 60}, engine::Icons::Star,
                                      46, P::Gold);
        auto* star = holder->gameObject()->AddComponent<UIStar>();
        star->Setup(on, off);
        star->Deactivate();
        stars.push_back(star);
    }
    auto* scale = row->gameObject()->AddComponent<UIStarsScale>();
    scale->SetStars(stars);
    cell->_stars = scale;

    cell->ResetCell();
    return cell;
}

}  // namespace UI::Scrolls
