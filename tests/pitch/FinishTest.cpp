/*
 * Drives the end-of-level celebration through its signals and checks the payout, the pull on the
 * models and the coin burst. SetModelsPosition or LevelStarted stands the models up, Win switches
 * on the extra gravity and starts the delay before the coins, and AddCoins counts displaced
 * models, adds the pay to the profile and announces it through AddBonusStrike. Most tests use a
 * small hand-built set of four boxes, and the last one uses the game's own sets. Since the signals
 * are shared, each listener here has to unsubscribe when its scope ends.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "framework/Hub.h"
#include "pitch/FinishChildModel.h"
#include "pitch/FinishGenerator.h"
#include "pitch/FinishItems.h"
#include "profile/PlayerProfile.h"
#include "scenes/models/FinishModels.h"
#include "tests/profile/ProfileHarness.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using GameField::FinishGenerator;

// The tests compare this with an earlier reading, so the profile's starting balance does not
// matter.
int Coins() {
    return static_cast<int>(PlayerControl::PlayerProfile::GetLongValue("SoftCurrency"));
}

// The celebration's last count, as the reward popup receives it.
struct BonusListener {
    // Starting at -1 keeps a reported bonus of 0 apart from no report at all.
    int last = -1;
    int count = 0;
    // The callback writes through this, so the listener must stay where it was built. The
    // subscription is declared last, after the fields it writes to are initialised.
    SignalsFramework::Subscription sub = Data::Hub::AddBonusStrike().Subscribe([this](const int& v) {
        last = v;
        ++count;
    });
    // Without this, a later AddCoins would write into a listener that no longer exists.
    ~BonusListener() { sub.Dispose(); }
};

// One set of four plain boxes, no physics world needed for counting.
struct SmallFinish {
    GameObject* root;
    FinishGenerator* generator;
    GameField::FinishItems* items;
    GameObject* coins;
    std::vector<GameObject*> models;

    SmallFinish() {
        // The whole tree is put together between BeginBuild and EndBuild, and the generator has
        // its set and its coins before the build is closed.
        engine::Runtime::Current().BeginBuild();
        root = GameObject::Create("Finish");
        GameObject* set = GameObject::Create("Set", root->transform());
        items = set->AddComponent<GameField::FinishItems>();
        for (int i = 0; i < 4; ++i) {
            GameObject* m = GameObject::Create("Pin", set->transform());
            // The marks are x = 0, 2, 4 and 6 at height 1, which later tests expect back exactly.
            m->transform()->SetLocalPosition({static_cast<float>(i) * 2.0f, 1, 0});
            m->AddComponent<GameField::FinishChildModel>();
            auto* body = m->AddComponent<engine::Rigidbody>();
            // With ordinary gravity off, a box that falls can only have been moved by the
            // generator's pull.
            body->SetUseGravity(false);
            m->AddComponent<engine::BoxCollider>();
            items->AddModel(m, body);
            models.push_back(m);
        }
        coins = GameObject::Create("Coins", root->transform());
        // Waking the coins must not start the burst by itself, so a living burst shows that the
        // generator played it.
        coins->AddComponent<engine::ParticleSystem>()->main.playOnAwake = false;
        generator = root->AddComponent<FinishGenerator>();
        generator->AddFinishItems(items);
        generator->SetParticleCoin(coins);
        engine::Runtime::Current().EndBuild();
    }
    engine::ParticleSystem* Burst() const { return coins->GetComponent<engine::ParticleSystem>(); }
};

class FinishTest : public testing::Test {
protected:
    // Declared before boot, so the data directory is set up first and torn down last.
    profiletest::DataDir dir;
    profiletest::Boot boot;
};

// Win alone does not report a bonus. AddCoins does, and it reports 0 rather than staying silent.
TEST_F(FinishTest, AWinWithNothingKnockedOverPaysNothing) {
    SmallFinish f;
    BonusListener bonus;
    Data::Hub::SetModelsPosition().Fire();
    const int before = Coins();
    Data::Hub::Win().Fire();
    Data::Hub::AddCoins().Fire();
    EXPECT_EQ(bonus.last, 0);
    EXPECT_EQ(Coins(), before);
}

// Three of four boxes are moved by 0.3, giving 3 * 5 = 15. The count is made afresh on each
// AddCoins and paid again, so a second request brings the balance to 30 above the start.
TEST_F(FinishTest, EachDisplacedModelPaysFiveAndAskingTwicePaysTwice) {
    SmallFinish f;
    BonusListener bonus;
    Data::Hub::SetModelsPosition().Fire();
    Data::Hub::Win().Fire();
    const int before = Coins();
    for (int i = 0; i < 3; ++i)
        f.models[static_cast<size_t>(i)]->transform()->Translate({0.3f, 0, 0});
    Data::Hub::AddCoins().Fire();
    EXPECT_EQ(bonus.last, 15);
    EXPECT_EQ(f.generator->BonusStrike(), 15);
    EXPECT_EQ(Coins(), before + 15);
    Data::Hub::AddCoins().Fire();
    EXPECT_EQ(bonus.count, 2);
    EXPECT_EQ(Coins(), before + 30);
}

TEST_F(FinishTest, TheGoalPullsAndTheCoinsBurstAfterTheirDelayOnScaledTime) {
    SmallFinish f;
    Data::Hub::SetModelsPosition().Fire();
    EXPECT_FALSE(f.coins->activeSelf());
    EXPECT_FALSE(f.generator->AddGravity());
    Data::Hub::Win().Fire();
    EXPECT_TRUE(f.generator->AddGravity());
    engine::Time::SetTimeScale(0.0f);
    engine::Runtime::Current().Run(120, 1.0f / 60.0f);
    EXPECT_FALSE(f.coins->activeSelf()) << "a paused game never gets to its coins";
    engine::Time::SetTimeScale(1.0f);
    engine::Runtime::Current().Run(36, 1.0f / 60.0f);
    EXPECT_FALSE(f.coins->activeSelf());
    engine::Runtime::Current().Run(12, 1.0f / 60.0f);
    EXPECT_TRUE(f.coins->activeSelf());
    EXPECT_TRUE(f.Burst()->IsAlive());
    // The weightless boxes fall under the extra gravity alone.
    EXPECT_LT(f.models[0]->transform()->position().y, 1.0f);
}

// Without Win the boxes keep their exact position through a second of physics, since neither
// gravity acts on them.
TEST_F(FinishTest, ALostLevelFiresNoWinAndTheModelsStayPut) {
    SmallFinish f;
    BonusListener bonus;
    Data::Hub::SetModelsPosition().Fire();
    engine::Runtime::Current().Run(60, 1.0f / 60.0f);
    EXPECT_FALSE(f.generator->AddGravity());
    EXPECT_FALSE(f.coins->activeSelf());
    EXPECT_EQ(f.models[0]->transform()->localPosition(), (Vector3{0, 1, 0}));
}

TEST_F(FinishTest, PlacingTheNextLevelStandsEveryModelBackOnItsMark) {
    SmallFinish f;
    Data::Hub::SetModelsPosition().Fire();
    Data::Hub::Win().Fire();
    // One and a half seconds is past the coin delay, so the reset has falling boxes and a running
    // burst to undo.
    engine::Runtime::Current().Run(90, 1.0f / 60.0f);
    ASSERT_TRUE(f.coins->activeSelf());
    Data::Hub::SetModelsPosition().Fire();
    EXPECT_FALSE(f.generator->AddGravity());
    EXPECT_FALSE(f.coins->activeSelf());
    EXPECT_FALSE(f.Burst()->IsAlive());
    for (size_t i = 0; i < f.models.size(); ++i) {
        EXPECT_EQ(f.models[i]->transform()->localPosition(), (Vector3{static_cast<float>(i) * 2.0f, 1, 0}));
        // The mark includes a half turn about the vertical axis, so standing upright means this
        // rotation and not identity.
        EXPECT_EQ(f.models[i]->transform()->rotation(), engine::Quaternion::Euler(0, 180, 0));
    }
    // They stay there: switching back to dynamic carried no speed over.
    engine::Runtime::Current().Run(30, 1.0f / 60.0f);
    EXPECT_EQ(f.models[1]->transform()->localPosition(), (Vector3{2, 1, 0}));
}

// LevelStarted has to do the same reset when no placement signal comes. Otherwise the boxes from
// the last win would still count as displaced and be paid for again.
TEST_F(FinishTest, ALevelWithoutAKeeperStillGetsItsModelsStoodUp) {
    SmallFinish f;
    BonusListener bonus;
    Data::Hub::SetModelsPosition().Fire();
    Data::Hub::Win().Fire();
    engine::Runtime::Current().Run(90, 1.0f / 60.0f);
    // The next level has no keeper: no SetModelsPosition, only its start.
    Data::Hub::LevelStarted().Fire();
    EXPECT_FALSE(f.generator->AddGravity());
    EXPECT_EQ(f.models[3]->transform()->localPosition(), (Vector3{6, 1, 0}));
    Data::Hub::Win().Fire();
    Data::Hub::AddCoins().Fire();
    EXPECT_EQ(bonus.last, 0);
}

// Displacement is measured relative to the holder. Compared in world space, moving the root by 64
// would make all four boxes look displaced and pay 20.
TEST_F(FinishTest, AHolderMovedAfterPlacementDoesNotPayForModelsThatStandStill) {
    SmallFinish f;
    BonusListener bonus;
    Data::Hub::SetModelsPosition().Fire();
    f.root->transform()->SetPosition({0, 0, 64});
    Data::Hub::Win().Fire();
    Data::Hub::AddCoins().Fire();
    EXPECT_EQ(bonus.last, 0);
}

// The game's own sets on real bodies: every one of them comes down once the goal pulls.
TEST_F(FinishTest, EverySetOfTheCelebrationTopplesUnderTheExtraGravity) {
    Models::FinishModel m = Models::BuildFinishCelebration();
    for (int wanted = 0; wanted < static_cast<int>(m.sets.size()); ++wanted) {
        // The set is drawn at random: place until it is the one wanted.
        for (int tries = 0; tries < 50 && m.generator->ItemNumber() != wanted; ++tries)
            Data::Hub::SetModelsPosition().Fire();
        ASSERT_EQ(m.generator->ItemNumber(), wanted);
        // Weightless before the goal.
        engine::Runtime::Current().Run(60, 1.0f / 60.0f);
        // A new listener per round starts at -1 again, so a value from the previous set cannot
        // pass for this one's.
        BonusListener bonus;
        Data::Hub::AddCoins().Fire();
        EXPECT_EQ(bonus.last, 0) << m.sets[static_cast<size_t>(wanted)]->gameObject()->name();
        Data::Hub::Win().Fire();
        engine::Runtime::Current().Run(240, 1.0f / 60.0f);
        Data::Hub::AddCoins().Fire();
        const int models = static_cast<int>(m.sets[static_cast<size_t>(wanted)]->listModels().size());
        // Three quarters of the models must have moved, rounded down: ten models give 10 * 3 / 4 =
        // 7, so at least 35. Multiplying first keeps the integer division from giving 0.
        EXPECT_GE(bonus.last, 5 * (models * 3 / 4))
            << m.sets[static_cast<size_t>(wanted)]->gameObject()->name();
        int tipped = 0;
        // A model can be displaced by dropping straight down. Turning more than 20 degrees from
        // its standing rotation shows that it did more than that.
        for (const auto& model : m.sets[static_cast<size_t>(wanted)]->listModels())
            tipped += engine::Quaternion::Angle(model->transform()->rotation(),
                                                engine::Quaternion::Euler(0, 180, 0)) > 20.0f;
        EXPECT_GE(tipped, 1) << m.sets[static_cast<size_t>(wanted)]->gameObject()->name();
    }
}

}  // namespace
