/*
 * Builds the list in two steps: Build lays out the totals, the caption, an empty grid and the play
 * button, and SetData later adds one cell per level. Refresh writes the profile's progress into
 * the cells, the totals and the play caption, while ShowPage decides which cells are active, so
 * either can run without the other. A tap hands GameUIManager the level and its zero-based index;
 * only the labels count from one.
 */
#include "ui/placeholders/LevelListPlaceholder.h"

#include "localization/Locale.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/text/Icons.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "profile/PlayerProfile.h"
#include "ui/GameUIManager.h"
#include "ui/Style.h"

namespace UI {

namespace {
constexpr int kColumns = 5;
constexpr int kRows = 4;
// Twenty levels to a page: index 23 falls on page 1, row 0, column 3.
constexpr int kPage = kColumns * kRows;
constexpr float kCell = 164.0f;
constexpr float kGap = 26.0f;
constexpr float kRowPitch = 200.0f;
// Font Awesome chevrons.
constexpr const char* kPrev = "\uf053";
constexpr const char* kNext = "\uf054";
}  // namespace

LevelListPlaceholder* LevelListPlaceholder::Build(engine::Transform* parent) {
    engine::GameObject* root = Style::Node("LevelMap", parent, true);
    auto* list = root->AddComponent<LevelListPlaceholder>();

    // Totals at the top: coins and stars.
    engine::GameObject* totals = Style::Node("Totals", root->transform());
    Style::Place(totals, {0.5f, 1.0f}, {900, 110}, {0, -Style::kSafeTop - 300});
    Style::Panel(totals, Style::kHeaderBar, 55);
    engine::GameObject* coins = Style::Node("Coins", totals->transform());
    Style::Place(coins, {0.27f, 0.5f}, {380, 100});
    list->_coins = Style::Label(coins, "", 54, Style::kGold);
    engine::GameObject* stars = Style::Node("Stars", totals->transform());
    Style::Place(stars, {0.73f, 0.5f}, {380, 100});
    list->_starsTotal = Style::Label(stars, "", 54, Style::kGold);

    engine::GameObject* caption = Style::Node("LevelsCaption", root->transform());
    Style::Place(caption, {0.5f, 1.0f}, {900, 90}, {0, -Style::kSafeTop - 440});
    Style::Label(caption, Localization::Locale::GetLocal("levels"), 64, Style::kWhite);

    engine::GameObject* grid = Style::Node("LevelStrip", root->transform());
    // Five cells and the four gaps between them: 5 * 164 + 4 * 26 = 924 wide.
    Style::Place(grid, {0.5f, 1.0f}, {kColumns * kCell + (kColumns - 1) * kGap, 1000},
                 {0, -Style::kSafeTop - 1030});
    list->_grid = grid->transform();

    Style::ButtonParts play =
        Style::MakeButton("PlayButton", root->transform(), Localization::Locale::GetLocal("play"), 72,
                          Style::kGold, Style::kInk, {620, 170});
    Style::Place(play.Root, {0.5f, 0.0f}, {620, 170}, {0, 230});
    list->_playCaption = play.Caption;
    // The listener holds a Ref and tests it on each click, so a click that finds the list gone
    // does nothing.
    engine::Ref<LevelListPlaceholder> self = list;
    play.Button->onClick.AddListener([self] {
        LevelListPlaceholder* l = self.get();
        if (!l || l->_levels.empty()) return;
        // The profile's value may lie past the list, for example 30 with 30 levels, and is then
        // pulled back to 29, the last one. The empty test above must come first, since without
        // levels the last index would be -1.
        std::int64_t current = PlayerControl::PlayerProfile::GetLongValue("CurrentLevel");
        const auto last = static_cast<std::int64_t>(l->_levels.size()) - 1;
        if (current > last) current = last;
        if (current < 0) current = 0;
        l->SetScrollToLevel(current);
        if (GameUIManager* ui = GameUIManager::Instance())
            ui->LevelButtonClicked(l->_levels[static_cast<size_t>(current)], current);
    });
    return list;
}

// Cells are added and never removed, so a second call reuses the ones it has. When the new list is
// shorter, ShowPage switches off the cells beyond its end.
void LevelListPlaceholder::SetData(const std::vector<LevelPtr>& levelConfigs) {
    _levels = levelConfigs;
    engine::Transform* grid = _grid.get();
    if (!grid) return;
    const float width = kColumns * kCell + (kColumns - 1) * kGap;
    while (_cells.size() < _levels.size()) {
        const size_t i = _cells.size();
        // Row and column are counted within the page, so cells of different pages share the same
        // places and only one page may be active at a time. Index 27 gets column 2 and row 1.
        const int col = static_cast<int>(i % kColumns), row = static_cast<int>((i % kPage) / kColumns);
        Style::ButtonParts b = Style::MakeButton("LevelButton_" + std::to_string(i + 1), grid, "", 70,
                                                 Style::kPanel, Style::kInk, {kCell, kCell});
        auto* rt = Style::Rect(b.Root);
        // Anchored to the grid's top left corner, so rows go down with negative y. Column 2, row 1
        // has its centre at x = 82 + 2 * 190 = 462 and y = -82 - 200 = -282.
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetAnchoredPosition({kCell * 0.5f + static_cast<float>(col) * (kCell + kGap) - 0.0f * width,
                                 -kCell * 0.5f - static_cast<float>(row) * kRowPitch});
        Style::Rect(b.Caption->gameObject())->SetOffsetMin({0, 40});
        engine::GameObject* starsObject = Style::Node("Stars", b.Face->transform());
        Style::Place(starsObject, {0.5f, 0.0f}, {kCell, 50}, {0, 42});
        engine::Text* stars = Style::Label(starsObject, "", 26, Style::kGold);
        engine::Ref<LevelListPlaceholder> self = this;
        // Keeps the index and not the level, so a click starts whatever the latest SetData put at
        // that place. The range test covers a cell left over from a longer list.
        b.Button->onClick.AddListener([self, i] {
            LevelListPlaceholder* l = self.get();
            if (!l || i >= l->_levels.size()) return;
            // A locked level never starts.
            if (static_cast<std::int64_t>(i) > PlayerControl::PlayerProfile::GetLongValue("CurrentLevel"))
                return;
            l->SetScrollToLevel(static_cast<std::int64_t>(i));
            PlayerControl::PlayerProfile::AddValue("count_games", 1);
            if (GameUIManager* ui = GameUIManager::Instance())
                ui->LevelButtonClicked(l->_levels[i], static_cast<std::int64_t>(i));
        });
        _cells.push_back({b.Button, b.Caption, stars});
    }
    // Needs the cells made above: first their texts and locks, then the page that holds the
    // current level.
    Refresh();
    ShowPage(PageOfCurrent());
}

// A level set in _scrollToLevel takes precedence over the player's progress; INT64_MIN there means
// none is set. The result may lie past the last page, which ShowPage corrects.
int LevelListPlaceholder::PageOfCurrent() const {
    std::int64_t current = PlayerControl::PlayerProfile::GetLongValue("CurrentLevel");
    if (_scrollToLevel != INT64_MIN) current = _scrollToLevel;
    if (current < 0) current = 0;
    return static_cast<int>(current / kPage);
}

void LevelListPlaceholder::ShowPage(int page) {
    // Rounds up so a part-filled page counts: 41 levels give (41 + 19) / 20 = 3 pages. With no
    // pages there is no valid number to clamp to, hence the early return.
    const int pages = static_cast<int>((_levels.size() + kPage - 1) / kPage);
    if (pages == 0) return;
    _page = page < 0 ? 0 : (page >= pages ? pages - 1 : page);
    for (size_t i = 0; i < _cells.size(); ++i)
        if (engine::Button* b = _cells[i].Button.get())
            b->gameObject()->SetActive(i < _levels.size() && static_cast<int>(i / kPage) == _page);
    if (engine::Button* b = _prev.get()) b->gameObject()->SetActive(_page > 0);
    if (engine::Button* b = _next.get()) b->gameObject()->SetActive(_page + 1 < pages);
    if (engine::Text* t = _pageText.get())
        t->SetText(
            std::to_string(_page * kPage + 1) + " - " +
            std::to_string(std::min<size_t>(_levels.size(), static_cast<size_t>((_page + 1) * kPage))));
}

// Renews the texts and locks but keeps the page in view, unlike OnMainMenuShown, which also goes
// back to the page of the current level.
void LevelListPlaceholder::OnEnable() {
    Refresh();
}

void LevelListPlaceholder::OnMainMenuShown() {
    Refresh();
    ShowPage(PageOfCurrent());
}

void LevelListPlaceholder::Refresh() {
    const std::int64_t current = PlayerControl::PlayerProfile::GetLongValue("CurrentLevel");
    // Bounded by both lists, since cells may outnumber the levels after a shorter SetData.
    for (size_t i = 0; i < _cells.size() && i < _levels.size(); ++i) {
        Cell& c = _cells[i];
        // Indices up to and including CurrentLevel are open: with a value of 4 the first five
        // levels can be played, and the fifth has its number in the highlight colour.
        const bool locked = static_cast<std::int64_t>(i) > current;
        if (engine::Text* n = c.Number.get()) {
            n->SetText(locked ? engine::Icons::Lock : std::to_string(i + 1));
            n->SetColor(locked ? Style::kInkSoft
                               : (static_cast<std::int64_t>(i) == current ? Style::kPitch : Style::kInk));
        }
        if (engine::Button* b = c.Button.get()) b->SetInteractable(!locked);
        if (engine::Text* s = c.Stars.get()) {
            // The key uses the zero-based index, so the button numbered 1 reads "spl_0". A count
            // above five still fills five stars, and zero or less fills none.
            const std::int64_t stars = PlayerControl::PlayerProfile::GetLongValue("spl_" + std::to_string(i));
            std::string row;
            for (int k = 0; k < 5; ++k)
                row += k < stars ? engine::Icons::Star : engine::Icons::StarEmpty;
            s->SetText(locked ? "" : row);
        }
    }
    if (engine::Text* t = _coins.get())
        t->SetText(std::string(engine::Icons::Coins) + "  " +
                   Localization::Locale::Number(PlayerControl::PlayerProfile::GetLongValue("SoftCurrency")));
    if (engine::Text* t = _starsTotal.get())
        t->SetText(std::string(engine::Icons::Star) + "  " +
                   Localization::Locale::Number(PlayerControl::PlayerProfile::GetLongValue("Stars")));
    if (engine::Text* t = _playCaption.get()) {
        // Capped like the level the play button starts: with 30 levels and a CurrentLevel of 30,
        // the caption says 30 and not 31. Before any levels are set there is no cap.
        std::int64_t shown = current + 1;
        if (!_levels.empty() && shown > static_cast<std::int64_t>(_levels.size()))
            shown = static_cast<std::int64_t>(_levels.size());
        t->SetText(std::string(engine::Icons::Play) + "  " + Localization::Locale::GetLocal("level") + " " +
                   std::to_string(shown));
    }
}

}  // namespace UI
