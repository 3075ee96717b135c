/*
 * Drives an Animator through real runtime frames and checks which state it is in, how far that
 * state has played and what pose it hands to the renderer. Most tests share one controller with
 * the states of a footballer: they set parameters, run a few frames of fixed length and read the
 * result. Parameters act only when a frame runs, so a test has to step the runtime between setting
 * a value and checking its effect. Expected times follow from the frame length divided by the
 * length of the state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// A tenth of a second keeps the sums short: one frame moves a one-second state on by 0.1 in
// normalized time.
constexpr float kDt = 0.1f;

// A footballer's controller, in the shape the game's players use.
std::shared_ptr<AnimatorController> Footballer() {
    // Idle is added first and is the state an animator begins in. The numbers after the clip name
    // are the state's length in seconds and whether it loops, and the tests below work out their
    // expected times from them.
    auto c = std::make_shared<AnimatorController>("footballer");
    c->AddTrigger("Start").AddTrigger("End").AddTrigger("RunUp").AddTrigger("Win");
    c->AddBool("Left").AddBool("Right").AddFloat("Speed").AddInt("Phase");
    c->AddState({"Idle", "idle", 1.0f, true, 1.0f});
    c->AddState({"Walk", "walk", 1.0f, true, 1.0f});
    c->AddState({"Run", "run", 0.5f, true, 1.0f});
    c->AddState({"LeanLeft", "lean_left", 1.0f, true, 1.0f});
    c->AddState({"Kick", "kick", 0.45f, false, 1.0f});
    c->AddState({"Celebrate", "celebrate", 2.0f, true, 1.0f});
    c->AddTransition("Idle", "Walk").When("Start");
    c->AddTransition("Walk", "Idle").When("End");
    // The only transition here with a duration, which makes it the one the crossfade test uses.
    c->AddTransition("Walk", "Run").When("RunUp").Duration(0.2f);
    c->AddTransition("Idle", "LeanLeft").When("Left");
    c->AddTransition("LeanLeft", "Idle").WhenNot("Left");
    c->AddTransition("Idle", "Kick").WhenEquals("Phase", 2);
    c->AddTransition("Kick", "Idle").ExitTime(1.0f);
    // Both conditions have to hold in the same frame: Speed below 0.5, and the loop passing its
    // middle.
    c->AddTransition("Run", "Walk").WhenLess("Speed", 0.5f).ExitTime(0.5f);
    c->AddAnyStateTransition("Celebrate").When("Win");
    return c;
}

// Each test gets its own player with a newly built controller. Frames() steps the whole runtime
// instead of calling the animator, so enabling, activation and time scale act as they do in the
// game.
class AnimatorTest : public testing::Test {
protected:
    void SetUp() override {
        go = GameObject::Create("player");
        anim = go->AddComponent<Animator>();
        anim->SetController(Footballer());
    }
    void Frames(int n) { rt.Run(n, kDt); }

    Runtime& rt = Runtime::Current();
    GameObject* go = nullptr;
    Animator* anim = nullptr;
};

}  // namespace

// Five frames of 0.1 s in a one-second state give 0.5, and the pose has to report the same time as
// the animator.
TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaultParameters) {
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_FALSE(anim->GetBool("Left"));
    Frames(5);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(anim->pose().currentTime, 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, TriggerFiresOneTransitionAndIsSpent) {
    anim->SetTrigger("Start");
    Frames(1);
    EXPECT_EQ(anim->currentStateName(), "Walk");
    EXPECT_FALSE(anim->GetBool("Start")) << "spent by the transition";
    Frames(3);
    EXPECT_EQ(anim->currentStateName(), "Walk");
    // The frame that takes the transition adds no time to the new state, so after four frames in
    // all Walk stands at 0.3 and not 0.4.
    EXPECT_NEAR(anim->normalizedTime(), 0.3f, 1e-4f);
}

// A trigger is cleared by the transition that uses it and not by the passing of frames.
TEST_F(AnimatorTest, UnusedTriggerStaysSetUntilATransitionTakesIt) {
    anim->SetTrigger("Start");
    Frames(1);
    ASSERT_EQ(anim->currentStateName(), "Walk");
    // Walk has no transition on Start: the trigger waits.
    anim->SetTrigger("Start");
    Frames(3);
    EXPECT_EQ(anim->currentStateName(), "Walk");
    EXPECT_TRUE(anim->GetBool("Start"));
    anim->SetTrigger("End");
    // Only one transition is taken per frame. End leads to Idle in this one, and the Start that
    // was left waiting is used in the next.
    Frames(1);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    Frames(1);
    EXPECT_EQ(anim->currentStateName(), "Walk") << "the waiting trigger fires from Idle";
    anim->SetTrigger("End");
    // Resetting takes the trigger back before a frame has seen it, so the animator stays in Walk.
    anim->ResetTrigger("End");
    Frames(2);
    EXPECT_EQ(anim->currentStateName(), "Walk");
}

TEST_F(AnimatorTest, ConditionsOnParameters) {
    struct Case {
        const char* name;
        void (*set)(Animator*);
        const char* expected;
    };
    const Case cases[] = {
        {"bool true", [](Animator* a) { a->SetBool("Left", true); }, "LeanLeft"},
        {"other bool", [](Animator* a) { a->SetBool("Right", true); }, "Idle"},
        {"int equal", [](Animator* a) { a->SetInteger("Phase", 2); }, "Kick"},
        {"int other", [](Animator* a) { a->SetInteger("Phase", 3); }, "Idle"},
    };
    for (const Case& c : cases) {
        // State and parameters are put back before each row, since otherwise a Phase of 2 from the
        // Kick row would still be set in the one that follows.
        anim->Play("Idle");
        anim->SetBool("Left", false);
        anim->SetBool("Right", false);
        anim->SetInteger("Phase", 0);
        c.set(anim);
        Frames(1);
        EXPECT_EQ(anim->currentStateName(), c.expected) << c.name;
    }
    anim->Play("Idle");
    anim->SetInteger("Phase", 0);
    anim->SetBool("Left", true);
    // The second frame shows that LeanLeft holds for as long as Left stays true.
    Frames(2);
    ASSERT_EQ(anim->currentStateName(), "LeanLeft");
    anim->SetBool("Left", false);
    Frames(1);
    EXPECT_EQ(anim->currentStateName(), "Idle") << "a bool condition that stops holding leads back";
}

// The first frame enters Kick at time 0. Four more reach 0.4 s, or about 0.89 of its length, and
// the fifth passes the end at 0.45 s, where the exit time of 1 lets it go.
TEST_F(AnimatorTest, ExitTimeWaitsForTheSourceState) {
    // Kick is 0.45 s long and does not loop: it goes back to Idle when it ends.
    anim->SetInteger("Phase", 2);
    Frames(1);
    ASSERT_EQ(anim->currentStateName(), "Kick");
    // Clears the condition that led into Kick, so that Idle has no reason to start it again.
    anim->SetInteger("Phase", 0);
    Frames(4);
    EXPECT_EQ(anim->currentStateName(), "Kick");
    EXPECT_NEAR(anim->pose().currentTime, 0.4f / 0.45f, 1e-4f);
    Frames(1);
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, ExitTimeBelowOneOnALoopFiresAtThatPointOfALoop) {
    // Run loops every 0.5 s; it may leave for Walk only when passing the middle of a loop.
    anim->Play("Run");
    // Speed at 1 keeps the condition off while the first loop passes its middle. That chance is
    // lost, and lowering Speed at 0.8 means waiting for 1.5.
    anim->SetFloat("Speed", 1.0f);
    Frames(4);  // normalized 0.8
    anim->SetFloat("Speed", 0.0f);
    Frames(3);  // 1.4: the middle of the second loop is not reached yet
    EXPECT_EQ(anim->currentStateName(), "Run");
    Frames(1);  // 1.6
    EXPECT_EQ(anim->currentStateName(), "Walk");
}

// Each starting state has to give way to Celebrate within one frame and use up the trigger. Once
// in Celebrate, the same trigger has no effect and stays set.
TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryStateButDoesNotRestartItself) {
    for (const char* from : {"Idle", "Walk", "Run", "Kick", "LeanLeft"}) {
        anim->Play(from);
        anim->SetTrigger("Win");
        Frames(1);
        EXPECT_EQ(anim->currentStateName(), "Celebrate") << from;
        EXPECT_FALSE(anim->GetBool("Win"));
    }
    Frames(3);
    const float t = anim->normalizedTime();
    anim->SetTrigger("Win");
    Frames(1);
    EXPECT_EQ(anim->currentStateName(), "Celebrate");
    // Celebrate lasts 2 s, so a frame of 0.1 s adds 0.05. A restart would have put the time back
    // to 0.
    EXPECT_NEAR(anim->normalizedTime(), t + 0.05f, 1e-4f) << "not restarted";
    EXPECT_TRUE(anim->GetBool("Win")) << "left for a state that can use it";
}

// Walk has reached 0.3 when Run takes over at 0. A frame later Walk is at 0.4, because the
// outgoing state goes on playing, and Run is at 0.1 / 0.5 = 0.2. The weight is 0.1 s out of the
// fade's 0.2 s, or 0.5. One more frame completes the fade and drops the previous state.
TEST_F(AnimatorTest, CrossfadeGivesTheRendererBothStates) {
    anim->Play("Walk");
    Frames(2);
    anim->SetTrigger("RunUp");
    Frames(1);
    ASSERT_EQ(anim->currentStateName(), "Run");
    EXPECT_TRUE(anim->IsInTransition());
    Frames(1);
    AnimatorPose p = anim->pose();
    ASSERT_NE(p.previous, nullptr);
    EXPECT_EQ(p.current->clip, "run");
    EXPECT_EQ(p.previous->clip, "walk");
    EXPECT_NEAR(p.weight, 0.5f, 1e-4f);
    EXPECT_NEAR(p.previousTime, 0.4f, 1e-4f);
    EXPECT_NEAR(p.currentTime, 0.2f, 1e-4f);
    Frames(1);
    EXPECT_FALSE(anim->IsInTransition());
    EXPECT_EQ(anim->pose().previous, nullptr);
    EXPECT_EQ(anim->pose().weight, 1.0f);
}

// Only the two frames before switching off count, which gives 0.2. Disabling freezes the state but
// loses nothing, unlike deactivating the object.
TEST_F(AnimatorTest, DisabledAnimatorDoesNotAdvance) {
    Frames(2);
    anim->SetEnabled(false);
    anim->SetTrigger("Start");
    Frames(5);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_NEAR(anim->normalizedTime(), 0.2f, 1e-4f);
    anim->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(anim->currentStateName(), "Walk") << "parameters set while off are kept";
}

// Turning the object off and on puts back the state, its time and the parameters, even with no
// frame in between. Code that reuses a player this way has to set its parameters again.
TEST_F(AnimatorTest, DeactivatedObjectComesBackInTheDefaultState) {
    anim->SetTrigger("Start");
    anim->SetBool("Right", true);
    Frames(3);
    ASSERT_EQ(anim->currentStateName(), "Walk");
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_FALSE(anim->GetBool("Right"));
    EXPECT_EQ(anim->normalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, SpeedAndTimeScale) {
    struct Case {
        float speed, timeScale;
        AnimatorUpdateMode mode;
        float expected;  // normalized time of Idle after 4 frames
    };
    const Case cases[] = {{1, 1, AnimatorUpdateMode::Normal, 0.4f},
                          {2, 1, AnimatorUpdateMode::Normal, 0.8f},
                          {1, 0, AnimatorUpdateMode::Normal, 0.0f},
                          {1, 0, AnimatorUpdateMode::UnscaledTime, 0.4f}};
    for (const Case& c : cases) {
        // Play starts the state from the beginning even when it is the current one; without that,
        // each row would add to the time of the row before.
        anim->Play("Idle");
        anim->SetSpeed(c.speed);
        anim->SetUpdateMode(c.mode);
        Time::SetTimeScale(c.timeScale);
        Frames(4);
        EXPECT_NEAR(anim->normalizedTime(), c.expected, 1e-4f) << c.speed << " " << c.timeScale;
    }
}

// An animator with no controller has no list of parameters to check against, so it stores whatever
// it is given and runs its frames without a state. With a controller, names and types are checked.
TEST_F(AnimatorTest, BareAnimatorRecordsParametersAndControllerReportsUnknownOnesOnce) {
    auto* bare = GameObject::Create("fake")->AddComponent<Animator>();
    bare->SetTrigger("End");
    bare->SetBool("Left", true);
    EXPECT_TRUE(bare->GetBool("End"));
    EXPECT_TRUE(bare->GetBool("Left"));
    EXPECT_FALSE(bare->GetBool("Right"));
    EXPECT_EQ(bare->currentStateName(), "");
    Frames(2);

    CapturingLogSink log;
    for (int i = 0; i < 3; ++i)
        anim->SetTrigger("Jump");
    anim->SetFloat("Left", 1.0f);
    // Three calls with the unknown name give one warning, and setting the bool Left as a float
    // gives the other.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains("\"Jump\""));
    EXPECT_FALSE(anim->HasParameter("Jump"));
}

// The errors are logged while the controller is being built, before any animator uses it. The
// whole transition has to be refused: if only the bad condition were dropped, nothing would hold A
// back from going to B.
TEST(AnimatorControllerTest, TransitionsNamingMissingThingsAreRefusedAndNeverFire) {
    CapturingLogSink log;
    auto c = std::make_shared<AnimatorController>("broken");
    c->AddBool("Flag").AddFloat("Speed");
    c->AddState({"A"}).AddState({"B"});
    c->AddTransition("A", "Nowhere");
    c->AddTransition("A", "B").When("Missing");
    c->AddTransition("A", "B").WhenEquals("Speed", 1);  // an int test on a float
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    auto* a = GameObject::Create("x")->AddComponent<Animator>();
    a->SetController(c);
    Runtime::Current().Run(3, 0.1f);
    EXPECT_EQ(a->currentStateName(), "A");
}
