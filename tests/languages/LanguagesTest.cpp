// Every text of every shipped language fits the widget that shows it. For each culture the real
// screens are built and driven as a player would (the menu, a level's HUD and notices, both
// continue offers, the reward popup, the interstitial); every few frames each label drawn is laid
// out in its own rectangle with its own font, size and wrapping, exactly as the renderer lays it
// out, and a line wider than the label, a glyph cut off by the label's edge or a character without
// a glyph fails the test. At the end of each run every label of the interface is laid out too,
// shown or not, so popups and panels the run did not open are covered as well. Nothing here knows
// the widgets' sizes: a label that moves or shrinks is checked where it now is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Resources.h"
#include "engine/render/UIDrawList.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UITest.h"
#include "localization/CultureManager.h"
#include "localization/LocalizationLoader.h"
#include "match/GameManager.h"
#include "meta/dailybonus/DailyBonusUI.h"
#include "scenes/harness/GameHarness.h"
#include "ui/GameUIManager.h"
#include "ui/PhysicalBackButton.h"
#include "ui/RewardPopupSlot.h"
#include "ui/game/ContinueOfferPopup.h"
#include "ui/game/GameUISection.h"
#include "ui/game/InterstitialAdPopUp.h"

namespace {

struct Culture {
    const char* name;
};

// Every table that ships (a test below keeps the list true).
const Culture kCultures[] = {
    {"English"},    {"German"},   {"French"}, {"Spanish"},           {"Italian"},
    {"Portuguese"}, {"Dutch"},    {"Polish"}, {"Turkish"},           {"Russian"},
    {"Ukrainian"},  {"Japanese"}, {"Korean"}, {"ChineseSimplified"}, {"ChineseTraditional"},
    {"Arabic"},     {"Hebrew"},
};

// The shipped table of a culture, read as the game reads it.
Localization::LocalizationLoader::Table ReadTable(const std::string& culture) {
    Localization::LocalizationLoader::Table table;
    auto text = engine::Resources::ReadText(Localization::LocalizationLoader::ResourcePath(culture));
    if (text) Localization::LocalizationLoader::Parse(text.Value, table);
    return table;
}

// "{0}", "{1}", ... in the order they appear.
std::vector<std::string> Placeholders(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = text.find('{'); i != std::string::npos; i = text.find('{', i + 1)) {
        size_t j = i + 1;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9')
            ++j;
        if (j > i + 1 && j < text.size() && text[j] == '}') out.push_back(text.substr(i, j - i + 1));
    }
    std::sort(out.begin(), out.end());
    return out;
}

float Len(engine::Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

std::string Hex(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

class Checker {
public:
    explicit Checker(std::string culture) : _culture(std::move(culture)) {}

    // Every label drawn this frame.
    void Look(const char* screen) {
        for (const engine::UICanvasDrawList& list : engine::UIRenderer::BuildDrawLists())
            for (const engine::UITextRun& run : list.list.texts)
                Check(screen, run);
    }

    // Every label of the canvases drawn this frame, shown or not (a popup that did not open on the
    // way, a panel for another state), laid out in its own rectangle in canvas units.
    void LookAtAllLabels(const char* screen) {
        std::set<const engine::Canvas*> canvases;
        for (const engine::UICanvasDrawList& list : engine::UIRenderer::BuildDrawLists())
            if (list.canvas) canvases.insert(list.canvas);
        for (const engine::Canvas* canvas : canvases) {
            std::vector<engine::Text*> labels;
            canvas->gameObject()->GetComponentsInChildren<engine::Text>(labels, true);
            for (engine::Text* t : labels) {
                if (!t->rectTransform()) continue;
                const engine::Rect r = t->rectTransform()->rect();
                engine::UITextRun run;
                run.corners[0] = {0, 0};
                run.corners[1] = {0, r.height};
                run.corners[2] = {r.width, r.height};
                run.corners[3] = {r.width, 0};
                run.text = t->text();
                run.font = t->font();
                run.fontSize =
                    static_cast<float>(t->resizeTextForBestFit() ? t->resizeTextMaxSize() : t->fontSize());
                run.minFontSize =
                    static_cast<float>(std::min(t->resizeTextMinSize(), t->resizeTextMaxSize()));
                run.alignment = t->alignment();
                run.bold = t->bold();
                run.wrap = t->wrap();
                run.bestFit = t->resizeTextForBestFit();
                run.lineSpacing = t->lineSpacing();
                Check(screen, run);
            }
        }
    }

    const std::vector<std::string>& problems() const { return _problems; }
    const std::set<std::string>& shown() const { return _shown; }

private:
    void Check(const char* screen, const engine::UITextRun& run) {
        if (run.text.empty() || run.color.a <= 0.0f) return;
        _shown.insert(run.text);
        const float w = Len(run.corners[3] - run.corners[0]);
        const float h = Len(run.corners[1] - run.corners[0]);
        if (w < 1.0f || h < 1.0f) return;  // collapsed while it animates in
        const engine::TextLayout& layout = engine::TextMeshBuilder::Get().LayoutOf(run, 1.0f);
        std::string what;
        for (char32_t c : layout.missing)
            what += " no glyph for " + Hex(c) + ";";
        // Glyphs may stand out of the box by a pixel of antialiasing, sideways by a letter's own
        // overhang (a swash, a negative side bearing) and up or down by a deep letter of another
        // script's font (an Arabic descender below the Latin font's line); more is text that does
        // not fit: a line too many, or a line too long.
        const float slackX = std::max(1.5f, layout.fontSize * 0.06f);
        const float slackY = std::max(1.5f, layout.fontSize * 0.1f);
        float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
        for (const engine::PlacedGlyph& g : layout.glyphs) {
            left = std::max(left, -g.min.x);
            right = std::max(right, g.max.x - w);
            bottom = std::max(bottom, -g.min.y);
            top = std::max(top, g.max.y - h);
        }
        auto side = [&](const char* name, float by, float slack) {
            if (by > slack)
                what += std::string(" ") + name + " by " + std::to_string(static_cast<int>(std::ceil(by))) +
                        " px;";
        };
        side("out on the left", left, slackX);
        side("out on the right", right, slackX);
        side("out at the bottom", bottom, slackY);
        side("out at the top", top, slackY);
        if (what.empty()) return;
        std::string key = std::string(screen) + "|" + run.text;
        if (!_reported.insert(key).second) return;
        char size[96];
        std::snprintf(size, sizeof size, " (%s, %.0f px%s%s, in %.0fx%.0f)",
                      run.font.empty() ? "default" : run.font.c_str(), static_cast<double>(layout.fontSize),
                      run.bold ? " bold" : "", run.wrap ? " wrapped" : "", static_cast<double>(w),
                      static_cast<double>(h));
        _problems.push_back(_culture + ", " + screen + ": \"" + run.text + "\"" + size + ":" + what);
    }

    std::string _culture;
    std::vector<std::string> _problems;
    std::set<std::string> _shown;
    std::set<std::string> _reported;
};

class Languages : public ::testing::TestWithParam<Culture> {};

// Steps `seconds` of frames, looking at the labels every few frames.
void Watch(Scenes::GameHarness& h, Checker& c, const char* screen, float seconds) {
    const int frames = static_cast<int>(seconds / h.FixedStep() + 0.5f);
    for (int i = 0; i < frames; i += 6) {
        h.Step(6);
        c.Look(screen);
    }
}

Scenes::HarnessOptions Options(bool newPlayer) {
    Scenes::HarnessOptions o;
    o.NewPlayer = newPlayer;
    return o;
}

// A fresh game in `culture`, as a player would see it.
struct Game {
    engine::Runtime rt;
    Scenes::GameHarness h;
    explicit Game(const Culture& culture, bool newPlayer = false) : h(Options(newPlayer)) {
        Localization::CultureManager::SetLanguage(culture.name);
        EXPECT_EQ(Localization::CultureManager::CurrentCulture(), culture.name);
        engine::Text::SetMeasureFunction([](const engine::TextMeasureRequest& r) {
            return engine::MeasureText(r.text, r.font, r.fontSize, r.bold, r.lineSpacing, r.maxWidth);
        });
        EXPECT_TRUE(h.Boot()) << h.Error();
    }
};

TEST_P(Languages, EveryTextFitsItsWidget) {
    const Culture& culture = GetParam();
    ASSERT_FALSE(ReadTable(culture.name).empty()) << "no table for " << culture.name;
    Checker c(culture.name);
    {
        // The menu, then a level with passes enough for a combo, played to the reward popup and on
        // to the interstitial.
        Game g(culture);
        Watch(g.h, c, "menu", 2.0f);
        // The settings with the language list open (each language by its own name), and the stats.
        ASSERT_TRUE(g.h.Press("SettingsButton"));
        Watch(g.h, c, "settings", 1.0f);
        ASSERT_TRUE(g.h.Press("LanguageRow/Dropdown"));
        Watch(g.h, c, "language list", 0.5f);
        const auto shipped = Localization::LocalizationLoader::ShippedCultures();
        const auto at = std::find(shipped.begin(), shipped.end(), culture.name) - shipped.begin();
        ASSERT_TRUE(g.h.Press("Option " + std::to_string(at)));
        EXPECT_EQ(Localization::CultureManager::CurrentCulture(), culture.name);
        UI::PhysicalBackButton::Press();
        Watch(g.h, c, "menu", 0.5f);
        ASSERT_TRUE(g.h.Press("StatsButton"));
        Watch(g.h, c, "stats", 1.0f);
        ASSERT_TRUE(g.h.Press("DoneButton"));
        Watch(g.h, c, "menu", 0.5f);
        // The leaderboards, which say that they need the platform's login.
        ASSERT_TRUE(g.h.Press("LeaderboardButton"));
        Watch(g.h, c, "leaderboards", 0.5f);
        ASSERT_TRUE(g.h.Press("OkButton"));
        Watch(g.h, c, "menu", 0.5f);
        ASSERT_TRUE(g.h.StartLevel(4));
        g.h.PlanTaps({0.85f, 1.25f, 1.75f});
        Watch(g.h, c, "hud", 4.0f);
        g.h.GoToMainMenu();
        Watch(g.h, c, "menu", 1.0f);
        ASSERT_TRUE(g.h.StartLevel(0));
        g.h.PlanTaps({0.5f, 1.8f});
        Watch(g.h, c, "hud", 3.0f);
        Watch(g.h, c, "reward", 4.0f);
        UI::Game::GameUISection* section = g.h.Interface()->GameSection();
        ASSERT_TRUE(section && section->RewardPopup()->IsShowing()) << "level 1 was not won";
        ASSERT_TRUE(engine::ui::Press("NextButton"));
        Watch(g.h, c, "interstitial", 3.0f);
        // Level 1 won again: the star bonus is already collected.
        g.h.GoToMainMenu();
        Watch(g.h, c, "menu", 1.0f);
        ASSERT_TRUE(g.h.StartLevel(0));
        g.h.PlanTaps({0.5f, 1.8f});
        Watch(g.h, c, "reward", 7.0f);
        c.LookAtAllLabels("any screen");
    }
    {
        // A new player's first start: the guided level 1 with its tips, the reward, and the daily
        // bonus on the way back to the menu, spun and collected.
        Game g(culture, true);
        Watch(g.h, c, "tutorial", 2.0f);
        ASSERT_TRUE(g.h.Press("LevelButton_1"));
        for (int i = 0; i < 60 && !g.h.LevelEnded(); ++i) {
            Watch(g.h, c, "tutorial", 0.5f);
            g.h.Tap();  // does nothing until the game waits for it
        }
        ASSERT_EQ(g.h.Outcome().Outcome, Scenes::LevelOutcome::Result::Won);
        Watch(g.h, c, "reward", 4.0f);
        ASSERT_TRUE(g.h.Press("RewardPopup/Panel/HomeButton"));
        Watch(g.h, c, "interstitial", 2.0f);
        auto* inter = engine::Runtime::Current().FindObjectOfType<UI::Game::InterstitialAdPopUp>();
        if (inter && inter->IsShowing()) {
            // Its close button unlocks once the skip countdown has run.
            auto closable = [] {
                engine::GameObject* close = engine::ui::FindUIObject("Interstitial/Column/CloseButton");
                engine::Button* button = close ? close->GetComponent<engine::Button>() : nullptr;
                return button && button->IsInteractable();
            };
            for (int i = 0; i < 16 && !closable(); ++i)
                Watch(g.h, c, "interstitial", 0.5f);
            EXPECT_TRUE(g.h.Press("Interstitial/Column/CloseButton"));
        }
        for (int i = 0; i < 10 && !DailyBonus::DailyBonusUI::IsVisible(); ++i)
            Watch(g.h, c, "menu", 0.5f);
        ASSERT_TRUE(DailyBonus::DailyBonusUI::IsVisible()) << "no daily bonus after the first level";
        Watch(g.h, c, "daily bonus", 1.0f);
        ASSERT_TRUE(g.h.Press("SpinButton"));
        DailyBonus::DailyBonusUI* reel = g.h.Scene().DailyBonusReel;
        for (int i = 0; i < 40 && (reel->Spinning() || reel->Settling()); ++i)
            Watch(g.h, c, "daily bonus", 0.5f);
        Watch(g.h, c, "daily bonus", 1.0f);
        c.LookAtAllLabels("any screen");
    }
    {
        // A missed pass: the notice, then the offer to continue.
        Game g(culture);
        ASSERT_TRUE(g.h.StartLevel(0));
        g.h.PlanTaps({0.5f, 1.0f});
        Watch(g.h, c, "continue-health", 6.0f);
        c.LookAtAllLabels("any screen");
    }
    {
        // The clock running out.
        Game g(culture);
        ASSERT_TRUE(g.h.StartLevel(0));
        g.h.PlanTaps({0.5f});
        Watch(g.h, c, "hud", 1.0f);
        g.h.Game()->SetLevelTime(0.0f);
        Watch(g.h, c, "continue-time", 6.0f);
        c.LookAtAllLabels("any screen");
    }
    std::string all;
    for (const std::string& p : c.problems())
        all += "\n  " + p;
    EXPECT_TRUE(c.problems().empty()) << c.problems().size() << " label(s) do not fit:" << all;

    // The texts of the table that none of these screens showed are not checked; say which.
    std::string unseen;
    for (const auto& [key, text] : ReadTable(culture.name)) {
        bool seen = false;
        for (const std::string& s : c.shown())
            if (!text.empty() &&
                s.find(text.substr(0, std::min<size_t>(text.size(), 12))) != std::string::npos)
                seen = true;
        if (!seen) unseen += " " + key;
    }
    if (!unseen.empty()) std::printf("%s: keys on no screen visited:%s\n", culture.name, unseen.c_str());
}

TEST_P(Languages, TheTableHasEveryEnglishKeyWithItsPlaceholders) {
    const Culture& culture = GetParam();
    const auto english = ReadTable("English");
    const auto table = ReadTable(culture.name);
    ASSERT_FALSE(english.empty());
    std::string missing, extra, placeholders, empty;
    for (const auto& [key, text] : english) {
        auto it = table.find(key);
        if (it == table.end()) {
            missing += " " + key;
            continue;
        }
        if (Placeholders(it->second) != Placeholders(text)) placeholders += " " + key;
        if (it->second.empty() && !text.empty()) empty += " " + key;
    }
    for (const auto& [key, text] : table)
        if (!english.count(key)) extra += " " + key;
    EXPECT_EQ(missing, "") << culture.name << " has no text for these keys";
    // Texts may arrive before their screen's English ones; they are shown once the key is used.
    if (!extra.empty()) std::printf("%s: keys English does not have yet:%s\n", culture.name, extra.c_str());
    EXPECT_EQ(placeholders, "") << culture.name << " changes the placeholders of these texts";
    EXPECT_EQ(empty, "") << culture.name << " has empty texts";
}

TEST(LanguagesList, EveryShippedTableIsChecked) {
    std::vector<std::string> listed;
    for (const Culture& c : kCultures)
        listed.push_back(c.name);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(Localization::LocalizationLoader::ShippedCultures(), listed);
    for (const std::string& name : listed)
        EXPECT_NE(std::find(Localization::CultureManager::KnownCultures().begin(),
                            Localization::CultureManager::KnownCultures().end(), name),
                  Localization::CultureManager::KnownCultures().end())
            << name << " is not a culture name";
}

INSTANTIATE_TEST_SUITE_P(Shipped, Languages, ::testing::ValuesIn(kCultures),
                         [](const ::testing::TestParamInfo<Culture>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
