/*
 * Runs sequences of tweens through the real frame loop and checks when each part plays and what
 * value it leaves. A test builds a timeline by chaining calls on a handle, lets whole runtime
 * frames pass with Tick, then compares the animated variables, the handle state or a log of
 * callbacks. Building has to come before the first frame, because a sequence refuses changes once
 * it plays. Most expected numbers are plain fractions of elapsed time, since the local float
 * tweens are linear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Advances the whole runtime, not just the tweens, by the given number of equal frames. With the
// defaults one call is 0.1 s.
void Tick(int frames = 1, float dt = 0.1f) {
    Runtime::Current().Run(frames, dt);
}

// The getter and setter hold a reference to value, so the variable has to outlive the tween.
// Linear easing lets a test work out a value by hand: 0.2 s into a 0.25 s tween is 80% of the way.
TweenHandle TweenValue(float& value, float end, float duration) {
    return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
        .SetEase(Ease::Linear);
}

class SequenceTest : public testing::Test {
protected:
    // Records "what@sequence time".
    std::function<void()> Note(SequenceHandle seq, std::string what) {
        // The handle is copied into the closure but Elapsed is read only when the callback runs.
        // std::to_string writes six decimals, so five characters keep three of them: 0.250000
        // becomes 0.250.
        return [this, seq, what] { log.push_back(what + "@" + std::to_string(seq.Elapsed()).substr(0, 5)); };
    }
    std::vector<std::string> log;
};

}  // namespace

TEST_F(SequenceTest, PlacesTweensCallbacksAndIntervalsOnOneTimeline) {
    float a = 0, b = 0, c = 0;
    SequenceHandle seq = Tweens::Sequence();
    TweenHandle ta = TweenValue(a, 1, 1.0f), tb = TweenValue(b, 1, 0.5f), tc = TweenValue(c, 1, 0.5f);
    ta.OnStart(Note(seq, "a starts")).OnComplete(Note(seq, "a ends"));
    tb.OnStart(Note(seq, "b starts")).OnComplete(Note(seq, "b ends"));
    tc.OnStart(Note(seq, "c starts")).OnComplete(Note(seq, "c ends"));
    // Append places a part at the current end and Join places it at the start of the part before.
    // The shorter joined tween does not pull the end back, so the interval starts at 1 and not at
    // 0.5.
    seq.Append(ta)                              // 0 .. 1
        .Join(tb)                               // 0 .. 0.5
        .AppendInterval(0.5f)                   // 1 .. 1.5
        .AppendCallback(Note(seq, "appended"))  // 1.5
        .Append(tc)                             // 1.5 .. 2
        .InsertCallback(0.75f, Note(seq, "inserted"))
        .PrependInterval(0.25f)  // everything 0.25 later
        .OnComplete(Note(seq, "sequence ends"));
    // The parts end at 2 s, and the prepended interval adds 0.25 s.
    EXPECT_NEAR(seq.Duration(), 2.25f, 1e-6f);
    // Every mark on this timeline is a multiple of 0.125 s, which floats hold exactly, so each
    // event falls on a frame and its logged time has no rounding. Twenty frames make 2.5 s, enough
    // to pass the end.
    Tick(20, 0.125f);
    // Order matters for events at the same time: a starts before b as it was added first, the
    // appended callback precedes c, and the last tween ends before the sequence reports its own
    // end.
    EXPECT_EQ(log, (std::vector<std::string>{"a starts@0.250", "b starts@0.250", "b ends@0.750",
                                             "inserted@1.000", "a ends@1.250", "appended@1.750",
                                             "c starts@1.750", "c ends@2.250", "sequence ends@2.250"}));
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_TRUE(seq.IsComplete());
    EXPECT_TRUE(ta.IsComplete());  // nested tweens end with their sequence
    EXPECT_FALSE(ta.IsActive());
}

TEST_F(SequenceTest, TimeLeftOverByOneTweenPlaysInTheNext) {
    float x = 0.0f;
    SequenceHandle seq =
        Tweens::Sequence().Append(TweenValue(x, 1.0f, 0.25f)).Append(TweenValue(x, 2.0f, 0.25f));
    // At 0.2 s the first tween is 0.2 / 0.25 = 0.8 of the way to 1.
    Tick(2);
    EXPECT_NEAR(x, 0.8f, 1e-5f);
    // The second tween gets the 0.05 s left over, a fifth of its length, and so moves x from 1 to
    // 1.2.
    Tick();  // 0.05 s past the first tween's end
    EXPECT_NEAR(x, 1.2f, 1e-5f);
    Tick(2);
    EXPECT_EQ(x, 2.0f);
    EXPECT_TRUE(seq.IsComplete());

    // One big step runs every tween it crosses, each from where the last one left the value.
    float y = 0.0f;
    Tweens::Sequence()
        .Append(TweenValue(y, 1.0f, 0.1f))
        .Append(TweenValue(y, 3.0f, 0.1f))
        .Append(TweenValue(y, 4.0f, 0.4f));
    // The frame of 0.3 s uses 0.1 s on each of the first two tweens and leaves 0.1 s of the
    // third's 0.4 s: 3 + 0.25 * (4 - 3) = 3.25. Had the third read its start value too early, the
    // result would differ.
    Tick(1, 0.3f);
    EXPECT_NEAR(y, 3.25f, 1e-5f);
}

TEST_F(SequenceTest, JoinedTweensShareTheirStart) {
    // A scale in three axes as three joined tweens, killable as one.
    Transform* t = GameObject::Create("model")->transform();
    SequenceHandle seq = Tweens::Sequence()
                             .Append(Tweens::ScaleX(t, 2.0f, 0.4f).SetEase(Ease::Linear))
                             .Join(Tweens::ScaleY(t, 3.0f, 0.4f).SetEase(Ease::Linear))
                             .Join(Tweens::ScaleZ(t, 4.0f, 0.4f).SetEase(Ease::Linear));
    // Halfway through, each axis has covered half the distance from 1 to its own end.
    Tick(2);
    EXPECT_NEAR(t->localScale().x, 1.5f, 1e-5f);
    EXPECT_NEAR(t->localScale().y, 2.0f, 1e-5f);
    EXPECT_NEAR(t->localScale().z, 2.5f, 1e-5f);
    // A kill leaves the values where they are and does not count as completion.
    seq.Kill();
    Tick(5);
    EXPECT_NEAR(t->localScale().x, 1.5f, 1e-5f);
    EXPECT_FALSE(seq.IsComplete());
}

TEST_F(SequenceTest, RestartLoopsRewindAndRepeatCallbacks) {
    float x = 0.0f;
    int callbacks = 0;
    SequenceHandle seq = Tweens::Sequence()
                             .Append(TweenValue(x, 1.0f, 0.5f))
                             .Append(TweenValue(x, 2.0f, 0.5f))
                             .InsertCallback(0.5f, [&] { ++callbacks; })
                             .SetLoops(2);
    std::vector<float> seen;
    for (int i = 0; i < 8; ++i) {
        Tick(1, 0.25f);
        seen.push_back(x);
    }
    // A time exactly on a loop boundary belongs to the next loop, so frame 4 shows the rewound 0
    // and not 2. The last loop has no successor and stays on its end value.
    const std::vector<float> expected{0.5f, 1.0f, 1.5f, 0.0f, 0.5f, 1.0f, 1.5f, 2.0f};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(seen[i], expected[i], 1e-5f) << "frame " << i + 1;
    EXPECT_EQ(callbacks, 2);
    EXPECT_TRUE(seq.IsComplete());
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    float x = 0.0f;
    std::vector<std::string> calls;
    Tweens::Sequence()
        .Append(TweenValue(x, 1.0f, 0.5f))
        .InsertCallback(0.25f, [&] { calls.push_back("cb"); })
        .Append(TweenValue(x, 3.0f, 0.5f))
        .SetLoops(2, LoopType::Yoyo);
    std::vector<float> seen;
    for (int i = 0; i < 8; ++i) {
        Tick(1, 0.25f);
        seen.push_back(x);
    }
    // The way back mirrors the way out, including the tween order: the second tween runs from 3
    // down to 1 before the first runs from 1 to 0.
    const std::vector<float> expected{0.5f, 1.0f, 2.0f, 3.0f, 2.0f, 1.0f, 0.5f, 0.0f};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(seen[i], expected[i], 1e-5f) << "frame " << i + 1;
    EXPECT_EQ(calls.size(), 2u);  // once each way
}

TEST_F(SequenceTest, NestedSequencesPlayInPlace) {
    float a = 0, b = 0, c = 0;
    SequenceHandle inner = Tweens::Sequence().Append(TweenValue(a, 1, 0.2f)).Append(TweenValue(b, 1, 0.2f));
    SequenceHandle outer = Tweens::Sequence().Append(inner).Append(TweenValue(c, 1, 0.2f));
    EXPECT_NEAR(outer.Duration(), 0.6f, 1e-6f);
    // At 0.3 s the inner sequence has finished a and is halfway through b, while c waits for the
    // inner sequence to end at 0.4 s.
    Tick(3);
    EXPECT_EQ(a, 1.0f);
    EXPECT_NEAR(b, 0.5f, 1e-5f);
    EXPECT_EQ(c, 0.0f);
    Tick(3);
    EXPECT_EQ(c, 1.0f);
    EXPECT_TRUE(outer.IsComplete());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, AShortIntervalThenACallback) {
    // Grey out and shrink together, then a hair's breadth later, hand the object back.
    Transform* t = GameObject::Create("star")->transform();
    Color color = Color::white();
    int decommissioned = 0;
    // The interval follows the longer of the two joined tweens, so the callback sits at 1.0001 s.
    // Ten frames reach about 1 s and fall just short of it; the eleventh crosses it.
    Tweens::Sequence()
        .Append(Tweens::To([&] { return color; }, [&](Color v) { color = v; }, Color::grey(), 0.5f))
        .Join(Tweens::Scale(t, 0.0f, 1.0f))
        .AppendInterval(0.0001f)
        .AppendCallback([&] { ++decommissioned; });
    Tick(10);
    EXPECT_EQ(decommissioned, 0);
    Tick();
    EXPECT_EQ(decommissioned, 1);
    EXPECT_EQ(color, Color::grey());
    EXPECT_EQ(t->localScale(), Vector3::zero());
}

// With nothing on the timeline the duration is zero, yet completion still waits for a frame and is
// reported once.
TEST_F(SequenceTest, AnEmptySequenceCompletesAtItsFirstStep) {
    int completes = 0;
    SequenceHandle seq = Tweens::Sequence().OnComplete([&] { ++completes; });
    Tick();
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(seq.IsComplete());
}

TEST_F(SequenceTest, OwnsItsTweensAndLocksOncePlaying) {
    CapturingLogSink sink;
    float x = 0.0f, y = 0.0f;
    TweenHandle child = TweenValue(x, 1.0f, 1.0f);
    SequenceHandle seq = Tweens::Sequence().Append(child);
    // A nested tween is steered by its sequence only.
    child.Kill();
    EXPECT_TRUE(child.IsActive());
    Tick();
    // Changing a playing sequence is refused, and so is nesting a tween twice.
    TweenHandle late = TweenValue(y, 1.0f, 1.0f);
    seq.Append(late);
    Tweens::Sequence().Append(child);
    // One warning each for killing the nested child, appending to the playing sequence, and
    // nesting the child a second time.
    EXPECT_EQ(sink.Count(LogLevel::Warning), 3u);
    EXPECT_NEAR(seq.Duration(), 1.0f, 1e-6f);
    Tick();
    EXPECT_NEAR(y, 0.1f, 1e-5f);  // the refused tween plays on its own
    // Killing the sequence ends its child too, with x left at the 0.2 reached in two frames.
    seq.Kill();
    EXPECT_FALSE(child.IsActive());
    EXPECT_NEAR(x, 0.2f, 1e-5f);
}

TEST_F(SequenceTest, ANestedTweenWhoseTargetDiesStopsButTheSequenceGoesOn) {
    GameObject* go = GameObject::Create("gone");
    Transform* t = go->transform();
    float x = 0.0f;
    SequenceHandle seq =
        Tweens::Sequence().Append(Tweens::Move(t, {1, 0, 0}, 0.5f)).Append(TweenValue(x, 1.0f, 0.5f));
    // The object dies at 0.2 s, in the middle of its 0.5 s move. The second tween still gets its
    // turn, and the ten further frames carry the timeline past its 1 s end.
    Tick(2);
    Destroy(go);
    Tick(10);
    EXPECT_EQ(x, 1.0f);
    EXPECT_TRUE(seq.IsComplete());
}

TEST_F(SequenceTest, ADeadSequenceTargetKillsTheSequence) {
    GameObject* go = GameObject::Create("owner");
    float x = 0.0f;
    int completes = 0;
    SequenceHandle seq =
        Tweens::Sequence().Append(TweenValue(x, 1.0f, 1.0f)).SetTarget(go).OnComplete([&] { ++completes; });
    Tick(2);
    Destroy(go);
    Tick(10);
    // x keeps the value from the two frames before the target died, and OnComplete is not called.
    EXPECT_NEAR(x, 0.2f, 1e-5f);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(seq.IsActive());
}
