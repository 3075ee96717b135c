// Pass, goal, star and combo points; the combo rules; the ball's combo glow; the score label.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/GenericPooler.h"
#include "match/BallComboEffect.h"
#include "match/ComboManager.h"
#include "match/GameManager.h"
#include "match/ScoreManager.h"
#include "match/ScoreObject.h"
#include "tests/match/FlowFixtures.h"

using GM::GameManager;
using State = GM::GameManager::State;

namespace {

// All waits in the tests are counted in steps of this length, so 0.3 s is 18 steps and 2.1 s is
// 126.
constexpr float kDt = 1.0f / 60.0f;

// The match controller with its two managers, events raised by hand, timers stepped by hand.
struct Scoring {
    GameManager* gm = nullptr;
    Combo::ComboManager* combo = nullptr;
    GM::ScoreManager* score = nullptr;
    std::vector<int> finished;
    std::vector<int> incremented;
    int started = 0;
    // Declared last, so it is destroyed first: the handlers below write into the vectors and the
    // counter, and are disconnected before those go away.
    std::vector<engine::ScopedConnection> listening;

    Scoring() {
        engine::GameObject* go = engine::GameObject::Create("GameManager");
        gm = go->AddComponent<GameManager>();
        combo = go->AddComponent<Combo::ComboManager>();
        gm->SetComboManager(combo);
        score = go->AddComponent<GM::ScoreManager>();
        gm->SetScoreManager(score);
        gm->SetState(State::GameRunning);
        // The handlers capture this, so a Scoring has to stay where it was built; copying or
        // moving it would leave them writing into the old object.
        listening.push_back(combo->ComboFinished.Add([this](int n) { finished.push_back(n); }));
        listening.push_back(combo->ComboIncremented.Add([this](int n) { incremented.push_back(n); }));
        listening.push_back(combo->ComboStarted.Add([this] { ++started; }));
    }
    // Steps the combo manager alone; the rest of the scene does not advance. The 0.5 rounds to the
    // nearest whole step, since a quotient such as 0.3 / kDt may land just under 18 and would
    // otherwise be cut to 17.
    void Wait(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i)
            combo->OnSystemUpdate(kDt);
    }
    // One passing stage: the passer turns for `turn` seconds, aims for `aim` seconds, the pass flies
    // for `flight` seconds and is caught.
    void AimedPass(float aim, float turn = 0.3f, float flight = 0.3f) {
        Wait(turn);
        gm->StartPassAiming();
        Wait(aim);
        gm->StartPass(true);
        Wait(flight);
        // Quality 1.0 is a perfect pass, worth 10 points, so the main score grows by 10 for each
        // call, apart from any combo.
        gm->CompletePass(1.0f);
    }
};

}  // namespace

TEST(ScorePass, PointsByPassQuality) {
    engine::GameObject* go = engine::GameObject::Create("Score");
    auto* score = go->AddComponent<GM::ScoreManager>();
    struct Case {
        // A quality of 0.5 lies above 0.48 but not above 0.56; counting down by 0.08 from 0.96
        // makes that the seventh threshold, which pays 4. Below the last threshold a pass still
        // pays 1, even at a negative quality.
        float quality;
        int points;
    };
    // The thresholds are 0.96, 0.88, 0.80, ... and a quality must lie strictly above one.
    for (Case c : {Case{1.0f, 10}, Case{0.97f, 10}, Case{0.96f, 9}, Case{0.9f, 9}, Case{0.5f, 4},
                   Case{0.2f, 1}, Case{0.0f, 1}, Case{-1.0f, 1}}) {
        EXPECT_EQ(score->PassScore(c.quality), c.points) << c.quality;
    }
}

TEST(ScoreCombo, AComboOfNPassesPaysTheArithmeticSeries) {
    engine::GameObject* go = engine::GameObject::Create("Score");
    auto* score = go->AddComponent<GM::ScoreManager>();
    // With the default setting the first pass of a combo pays 1 and each further one pays 1 more
    // than the last, so n passes pay n(n + 1) / 2: for 10 that is 55.
    for (auto [n, points] : std::vector<std::pair<int, int>>{{1, 1}, {2, 3}, {3, 6}, {4, 10}, {10, 55}})
        EXPECT_EQ(score->ComboScore(n), points) << n;
    // The first number is what the first pass of the combo pays, the second is how much more each
    // later one pays.
    score->SetComboScore(2, 3);
    EXPECT_EQ(score->ComboScore(3), 15);  // 2 + 5 + 8
}

TEST(ScoreCombo, QuickPassesFromTheSecondOnMakeAComboPaidWhenTheShotIsPrepared) {
    Scoring s;
    // Starts the main score from zero, because the check for 40 further down is on the absolute
    // value.
    s.score->ResetScore();
    s.AimedPass(1.0f);  // the first pass never starts a combo
    EXPECT_EQ(s.started, 0);
    EXPECT_FALSE(s.combo->ComboIsRunning());
    s.AimedPass(1.0f);
    EXPECT_EQ(s.started, 1);
    s.AimedPass(1.5f);
    s.AimedPass(0.1f);
    // A combo's length is one less than the passes in its chain: four passes raise 1, 2 and 3, and
    // nothing is raised for the first.
    EXPECT_EQ(s.incremented, (std::vector<int>{1, 2, 3}));
    const int before = s.score->MainScore();
    // Combo points are held back while the combo runs; the 40 is the passes alone, at 10 each.
    EXPECT_EQ(before, 40) << "four perfect passes";
    s.Wait(0.3f);
    // Preparing the shot closes the combo of 3 and pays 1 + 2 + 3 = 6 on top of the 40.
    s.gm->StartShootAiming();
    EXPECT_EQ(s.finished, (std::vector<int>{3}));
    EXPECT_EQ(s.score->MainScore(), before + 6);
    // The combo was already closed by the aiming, so the kick finds nothing to report and nothing
    // to pay a second time.
    s.gm->StartShoot(true);
    EXPECT_EQ(s.finished.size(), 1u) << "an empty combo is never reported";
}

TEST(ScoreCombo, ASlowPassEndsTheComboAndTheNextChainStartsAtItsFirstPass) {
    Scoring s;
    s.AimedPass(0.5f);
    s.AimedPass(0.5f);
    ASSERT_TRUE(s.combo->ComboIsRunning());
    // This turning time is needed for the time-out. Aiming straight after a catch, 2.1 s would
    // count as only 1.7 s because of the 0.4 s hold, and the combo would survive.
    s.Wait(0.3f);
    s.gm->StartPassAiming();
    s.Wait(2.1f);  // over the aiming time
    // The combo is paid as soon as the time runs out, before the slow pass is even kicked.
    EXPECT_EQ(s.finished, (std::vector<int>{1}));
    EXPECT_FALSE(s.combo->ComboIsRunning());
    // The count goes back to 1 rather than 0, because the stage now being aimed is itself the
    // first of the next chain.
    EXPECT_EQ(s.combo->StageNumber(), 1);
    s.gm->StartPass(true);
    s.Wait(0.3f);
    s.gm->CompletePass(1.0f);
    EXPECT_EQ(s.started, 1) << "the slow pass is the first of a new chain";
    // The second pass of the new chain starts a combo, just as the second pass of a level does.
    s.AimedPass(0.5f);
    EXPECT_EQ(s.started, 2);
}

TEST(ScoreCombo, TheAimingTimerWaitsWhileTheLastPassIsStillBeingReceived) {
    Scoring s;
    s.AimedPass(0.5f);
    // The next passer is ready at once: the first 0.4 s do not count.
    s.gm->StartPassAiming();
    s.Wait(0.3f);
    // All 18 steps fall inside the hold after the catch.
    EXPECT_FLOAT_EQ(s.combo->ComboTimer(), 0.0f);
    s.Wait(0.3f);
    // 0.6 s since the catch less the 0.4 s hold leaves 0.2 s; the tolerance is a little over one
    // step.
    EXPECT_NEAR(s.combo->ComboTimer(), 0.2f, 0.02f);
    // So 2.3 s of aiming still keeps the combo alive.
    s.Wait(1.65f);
    s.gm->StartPass(true);
    // The start event proves the timer had not run out: a time-out would have put the chain back
    // to its first stage, where a kick starts no combo. About 1.85 s of the 2 s had been counted.
    EXPECT_EQ(s.started, 1);
}

TEST(ScoreCombo, AQuickPassCountsAsAPassBecomingReady) {
    Scoring s;
    s.AimedPass(0.5f);
    s.Wait(0.2f);
    // StartPassAiming is skipped on purpose, so the kick itself has to move the chain on to its
    // second stage.
    s.gm->StartPass(false);  // kicked while still turning
    EXPECT_EQ(s.combo->StageNumber(), 2);
    EXPECT_EQ(s.started, 1);
}

TEST(ScoreCombo, ALostStageOrATimeOutPaysTheComboAndRestartsTheChain) {
    // Both endings must give the same result, each from a chain of its own.
    for (bool timeOut : {false, true}) {
        Scoring s;
        s.AimedPass(0.5f);
        s.AimedPass(0.5f);
        const int before = s.score->MainScore();
        if (timeOut)
            s.combo->OnLevelTimeEnded(0);
        else
            s.combo->OnHealthEnded(0);
        EXPECT_EQ(s.finished, (std::vector<int>{1}));
        // No stage is under way after the loss, so the count drops to 0, unlike a slow pass, which
        // leaves it at 1.
        EXPECT_EQ(s.combo->StageNumber(), 0);
        EXPECT_EQ(s.score->MainScore(), before + 1);
        // Ending again with no combo running must neither report nor pay.
        s.combo->OnHealthEnded(0);
        EXPECT_EQ(s.finished.size(), 1u);
    }
}

TEST(ScoreGoal, AGoalAddsFifteenAndDoesNotExtendACombo) {
    Scoring s;
    s.AimedPass(0.5f);
    s.AimedPass(0.5f);
    s.gm->StartShootAiming();
    // Read after the aiming has paid the combo, so that the difference below is the goal's 15
    // points alone.
    const int before = s.score->MainScore();
    s.gm->ScoreGoal();
    EXPECT_EQ(s.score->MainScore(), before + 15);
    EXPECT_EQ(s.finished, (std::vector<int>{1}));
}

TEST(ScoreStars, StarsCollectedAndGivenBackLeaveTheBonusWhereItWas) {
    Scoring s;
    // Brings the star count to zero before the score is reset, so the bonus starts from a known
    // state.
    s.gm->StarCollected.Invoke(0);
    s.score->ResetScore();
    EXPECT_EQ(s.score->BonusScore(), 0);
    EXPECT_EQ(s.score->MainScore(), 0);
    s.gm->StarCollected.Invoke(1);
    const int bonus = s.score->BonusScore();
    s.gm->StarCollected.Invoke(2);
    s.gm->StarCollected.Invoke(3);
    // The number is the count of stars left after the loss: from 3 to 2, then to 1, where the
    // bonus was noted.
    s.gm->StarDiscarded.Invoke(nullptr, 2);
    s.gm->StarDiscarded.Invoke(nullptr, 1);
    EXPECT_EQ(s.score->BonusScore(), bonus);
    // The main score is zero here, so the full score is the bonus alone.
    EXPECT_EQ(s.score->FullScore(), bonus);
}

TEST(ScoreLabel, ALabelShowsThePointsRisesFadesAndGoesBackToItsPool) {
    // The pooler has to exist before the label is finished with, since the label ends by going
    // back through it.
    engine::GameObject::Create("Pools")->AddComponent<Pooling::GenericPooler>();
    engine::GameObject* go = engine::GameObject::Create("Label");
    auto* text = engine::CreateUIObject("Text", go->transform())->AddComponent<engine::Text>();
    auto* label = go->AddComponent<Score::ScoreObject>();
    label->SetText(text);
    label->Commission();
    label->Init(12, {1, 2, 3});
    EXPECT_EQ(text->text(), "+12");
    // One second is half the label's life: its opacity is down to 0.5 and it has risen 7.5 from
    // its starting height of 2.
    engine::Runtime::Current().Run(60, kDt);
    EXPECT_NEAR(text->color().a, 0.5f, 0.05f);
    EXPECT_NEAR(go->transform()->position().y, 2.0f + 7.5f, 0.3f);
    // 122 frames in all, two past the two seconds the fade takes, leaving room for the final step.
    engine::Runtime::Current().Run(62, kDt);
    EXPECT_FALSE(go->activeSelf());
    label->Commission();
    EXPECT_FLOAT_EQ(text->color().a, 1.0f) << "a label taken again is opaque";
}

TEST(BallGlow, TheGlowFollowsTheComboAndItsTimer) {
    Scoring s;
    engine::GameObject* ball = engine::GameObject::Create("Ball");
    auto* renderer = ball->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(engine::MeshBuilder::Primitive(engine::PrimitiveType::Sphere));
    auto* sparks =
        engine::GameObject::Create("Sparks", ball->transform())->AddComponent<engine::ParticleSystem>();
    // The ball stays inactive while the effect is added and given its renderer and sparks, so it
    // is first switched on with both in place.
    ball->SetActive(false);
    auto* glow = ball->AddComponent<BallControl::BallComboEffect>();
    glow->SetBallRenderer(renderer);
    // The 100 is the emission rate at full glow; it scales with the progress, so half the progress
    // gives 50.
    glow->AddEffect(sparks, 100);
    ball->SetActive(true);
    EXPECT_FLOAT_EQ(glow->Progress(), 0.0f);
    s.AimedPass(0.5f);
    s.AimedPass(0.5f);
    EXPECT_TRUE(glow->ComboIsRunning());
    // Between a catch and the next aiming the timer stands still and the glow stays full.
    EXPECT_FLOAT_EQ(glow->Progress(), 1.0f);
    EXPECT_EQ(sparks->emission.rateOverTime, 100);
    s.gm->StartPassAiming();
    s.Wait(1.4f);  // 0.4 s held, then 1 s of the 2 s
    // 84 steps less 24 held leaves 60 counted, which is 1 s of 2 s: 1 - 1 / 2 = 0.5.
    EXPECT_NEAR(glow->Progress(), 0.5f, 0.02f);
    EXPECT_NEAR(sparks->emission.rateOverTime, 50, 1);
    // Preparing the shot finishes the combo, so glow, sparks and tint all go back to rest at once
    // instead of running down.
    s.gm->StartShootAiming();
    EXPECT_FLOAT_EQ(glow->Progress(), 0.0f);
    EXPECT_EQ(sparks->emission.rateOverTime, 0);
    EXPECT_EQ(glow->CurrentColor(), engine::Color::white());
}
