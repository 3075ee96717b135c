// What a player sees of the match scene: the ring's zones told apart without colour, and the finish
// props kept out of the goal until the ball goes in.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "scenes/CelebrationPlacer.h"
#include "scenes/MatchTemplates.h"
#include "scenes/RingSprite.h"
#include "scenes/harness/GameHarness.h"
#include "tools/LevelsSolve.h"

namespace {

float Luminance(engine::Color c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// Brightness of the sprite's texture along its middle row, where it crosses the annulus.
std::vector<float> RingRow(const engine::Sprite& s) {
    const engine::Texture2D& t = *s.texture;
    std::vector<float> out;
    const int y = t.height() / 2 + t.height() * 2 / 5;  // inside the ring, below the centre
    for (int x = 0; x < t.width(); ++x) {
        const engine::Color c = t.GetPixel(x, y);
        if (c.a > 0.99f) out.push_back(Luminance(c));
    }
    return out;
}

TEST(RingZones, GoodAndMissZonesAreOpaqueAndDifferInBrightnessAndPattern) {
    engine::Runtime rt;
    const Scenes::MatchTemplateSet& set = Scenes::MatchTemplateLibrary::Register(nullptr);
    engine::GameObject* attacker = engine::Instantiate(*set.Match.AttackerMale);
    engine::GameObject* zone = engine::Instantiate(*set.Zone);
    std::vector<engine::Image*> images;
    attacker->GetComponentsInChildren(images, true);
    const engine::Image* gaps = nullptr;
    for (const engine::Image* i : images)
        if (i->gameObject()->name() == "Gaps") gaps = i;
    const engine::Image* good = zone->GetComponent<engine::Image>();
    ASSERT_NE(gaps, nullptr);
    ASSERT_NE(good, nullptr);

    // Nothing of the pitch shows through either (the white line used to show through the misses).
    EXPECT_FLOAT_EQ(gaps->color().a, 1.0f);
    EXPECT_FLOAT_EQ(good->color().a, 1.0f);
    // Brightness alone tells them apart, for a player who cannot tell green from red.
    EXPECT_GT(Luminance(good->color()) - Luminance(gaps->color()), 0.35f);

    // The misses are striped; the good zones are plain.
    auto spread = [](const std::vector<float>& row) {
        float lo = 1.0f, hi = 0.0f;
        for (float v : row) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return row.empty() ? 0.0f : hi - lo;
    };
    const std::vector<float> hatched = RingRow(*gaps->sprite()), plain = RingRow(*good->sprite());
    ASSERT_FALSE(hatched.empty());
    ASSERT_FALSE(plain.empty());
    EXPECT_GT(spread(hatched), 0.3f);
    EXPECT_LT(spread(plain), 0.01f);
}

std::vector<engine::MeshRenderer*> FinishRenderers() {
    std::vector<engine::MeshRenderer*> out;
    auto* placer = engine::Runtime::Current().FindObjectOfType<Scenes::CelebrationPlacer>(true);
    if (placer) placer->gameObject()->GetComponentsInChildren(out, true);
    return out;
}

TEST(FinishProps, StayOutOfTheGoalUntilTheBallGoesIn) {
    const auto config = Configs::LoadShippedContent().Game;
    ASSERT_TRUE(config);
    std::vector<float> taps;
    {
        engine::Runtime solve;
        taps = Tools::SolveLevel(config, 0, Tools::SolveOptions{}).Taps;
    }
    ASSERT_FALSE(taps.empty());

    engine::Runtime rt;
    Scenes::HarnessOptions options;
    options.Config = config;
    Scenes::GameHarness harness(options);
    ASSERT_TRUE(harness.Boot()) << harness.Error();
    ASSERT_TRUE(harness.StartLevel(0));
    harness.PlanTaps(taps);
    harness.Step(5);
    const std::vector<engine::MeshRenderer*> props = FinishRenderers();
    ASSERT_FALSE(props.empty());
    for (engine::MeshRenderer* r : props)
        EXPECT_FALSE(r->enabled()) << r->gameObject()->name() << " shows during play";

    harness.RunUntilOutcome(40.0f);
    ASSERT_EQ(harness.Outcome().Outcome, Scenes::LevelOutcome::Result::Won);
    for (engine::MeshRenderer* r : props)
        EXPECT_TRUE(r->enabled()) << r->gameObject()->name() << " hidden at the goal";

    // The next level hides them again.
    ASSERT_TRUE(harness.StartLevel(0));
    harness.Step(5);
    for (engine::MeshRenderer* r : props)
        EXPECT_FALSE(r->enabled());
}

}  // namespace
