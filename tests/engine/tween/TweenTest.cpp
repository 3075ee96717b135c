/*
 * Exercises single tweens from creation to their end: values, easing, delays, loops, callbacks,
 * pausing, killing, targets, paths and rotations. Tests create a tween, keep its handle if they
 * need to query it, and let runtime frames pass, as values move only when a frame runs, apart from
 * a few calls that act at once. Handles stay usable after the tween has ended, and several tests
 * depend on that. The later tests also cover routines that wait for a tween and the number of
 * memory allocations.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/routine/Routines.h"
#include "engine/tween/Tweens.h"
#include "tests/support/alloc/AllocationCounter.h"

using namespace engine;

namespace {

// A component that can be destroyed on its own while its game object lives on, which is needed to
// tell the two kinds of target death apart.
struct Holder : Component {
    float value = 0.0f;
};

Transform* MakeTransform(const char* name = "t") {
    return GameObject::Create(name)->transform();
}

// Runs complete runtime frames, so routines advance along with the tweens.
void Tick(int frames = 1, float dt = 0.1f) {
    Runtime::Current().Run(frames, dt);
}

// A float tween over `value`.
TweenHandle TweenValue(float& value, float end, float duration) {
    // No ease is set here, so tests that check values partway add Ease::Linear themselves. The
    // variable is captured by reference and has to outlive the tween.
    return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
}

}  // namespace

TEST(TweenTest, AdvancesByTheFrameItWasMadeIn) {
    Transform* t = MakeTransform();
    TweenHandle h = Tweens::Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    EXPECT_EQ(t->position().x, 0.0f);  // nothing happens before the pass
    // The first frame counts in full: 0.1 s of a 1 s move over 10 units gives 1.
    Tick();
    EXPECT_NEAR(t->position().x, 1.0f, 1e-5f);
    EXPECT_TRUE(h.IsActive());
    EXPECT_NEAR(h.ElapsedPercentage(), 0.1f, 1e-6f);
}

TEST(TweenTest, EndsExactlyOnItsEndValue) {
    struct Case {
        Ease ease;
        float duration;
    };
    // The frame length does not divide most of these durations, so the last step overshoots: 0.3 s
    // ends inside the fifth frame of 0.07 s. The zero duration has to land on the end value as
    // well.
    const Case cases[] = {{Ease::Linear, 0.3f},   {Ease::OutQuad, 0.7f},    {Ease::InExpo, 0.3f},
                          {Ease::OutBack, 0.45f}, {Ease::OutElastic, 0.3f}, {Ease::InOutBounce, 0.35f},
                          {Ease::Unset, 0.3f},    {Ease::Linear, 0.0f}};
    // These numbers are prone to rounding: adding the difference back to the start may miss the
    // end by a last bit. The exact comparisons below therefore need the end value itself to be
    // written.
    const Vector3 end{0.7f, -1.0f / 3.0f, 12345.679f};
    const Color endColor{0.1f, 0.2f, 0.3f, 0.7f};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.ease) << " over " << c.duration);
        Transform* t = MakeTransform();
        t->SetPosition({0.3f, 0.9f, -2.0f});
        float alpha = 0.15f;
        Color color = Color::white();
        Tweens::Move(t, end, c.duration).SetEase(c.ease);
        TweenValue(alpha, 0.9f, c.duration).SetEase(c.ease);
        Tweens::To([&] { return color; }, [&](Color v) { color = v; }, endColor, c.duration).SetEase(c.ease);
        Tick(10, 0.07f);
        EXPECT_EQ(t->position().x, end.x);
        EXPECT_EQ(t->position().y, end.y);
        EXPECT_EQ(t->position().z, end.z);
        EXPECT_EQ(alpha, 0.9f);
        EXPECT_EQ(color, endColor);
        Destroy(t->gameObject());
    }
}

TEST(TweenTest, DelayLeftoverPlaysInTheSameFrame) {
    float v = 0.0f;
    int starts = 0;
    // The first frame uses up 0.1 s of the delay. The second uses the other 0.05 s and plays the
    // remaining 0.05 s, and only then does OnStart run.
    TweenValue(v, 1.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.15f).OnStart([&] { ++starts; });
    Tick();
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(starts, 0);
    Tick();
    EXPECT_NEAR(v, 0.05f, 1e-6f);
    EXPECT_EQ(starts, 1);
}

TEST(TweenTest, LoopTypes) {
    struct Case {
        const char* name;
        LoopType type;
        std::vector<float> values;  // after each 0.25 s frame of a 1 s tween 0 -> 10 looped 3 times
    };
    // The types differ at the loop boundaries. Restart shows the start value of the next loop at
    // frames 4 and 8, yoyo turns round there, and incremental starts each loop from the end of the
    // last, so three loops of 10 reach 30.
    const Case cases[] = {
        {"restart", LoopType::Restart, {2.5f, 5, 7.5f, 0, 2.5f, 5, 7.5f, 0, 2.5f, 5, 7.5f, 10}},
        {"yoyo", LoopType::Yoyo, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f, 5, 7.5f, 10}},
        {"incremental",
         LoopType::Incremental,
         {2.5f, 5, 7.5f, 10, 12.5f, 15, 17.5f, 20, 22.5f, 25, 27.5f, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float v = 0.0f;
        int stepCompletes = 0, completes = 0;
        TweenHandle h = TweenValue(v, 10.0f, 1.0f)
                            .SetEase(Ease::Linear)
                            .SetLoops(3, c.type)
                            .OnStepComplete([&] { ++stepCompletes; })
                            .OnComplete([&] { ++completes; });
        std::vector<float> seen;
        for (int i = 0; i < 12; ++i) {
            Tick(1, 0.25f);
            seen.push_back(v);
        }
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_NEAR(seen[i], c.values[i], 1e-4f) << "frame " << i + 1;
        // The final loop counts as a step too, so there are three step completions but one
        // completion.
        EXPECT_EQ(stepCompletes, 3);
        EXPECT_EQ(completes, 1);
        EXPECT_TRUE(h.IsComplete());
        // Frames after the end must not report completion again.
        Tick(2, 0.25f);
        EXPECT_EQ(completes, 1);
    }
    // An even number of yoyo loops ends where it began.
    float v = 4.0f;
    TweenValue(v, 10.0f, 0.5f).SetLoops(2, LoopType::Yoyo);
    Tick(20);
    EXPECT_EQ(v, 4.0f);
}

TEST(TweenTest, ProgressQueriesCountLoops) {
    float v = 0.0f;
    struct Seen {
        float elapsed, inLoop, percentage, percentageInLoop;
        int loops;
    };
    std::vector<Seen> seen;
    // Declared before the assignment because the callback reads it by reference. It runs only in
    // later frames, when the handle has been set.
    TweenHandle h;
    h = TweenValue(v, 1.0f, 0.5f).SetLoops(2).OnUpdate([&] {
        seen.push_back({h.Elapsed(), h.Elapsed(false), h.ElapsedPercentage(), h.ElapsedPercentage(false),
                        h.CompletedLoops()});
    });
    // The total covers both loops of 0.5 s; passing false asks for one loop.
    EXPECT_EQ(h.Duration(), 1.0f);
    EXPECT_EQ(h.Duration(false), 0.5f);
    Tick(4, 0.25f);
    ASSERT_EQ(seen.size(), 4u);
    // On the boundary at 0.5 s the time within the loop is already 0, but the loop count is still
    // 0 during the update. At the very end the loop time stays at 0.5 instead of wrapping to 0.
    const Seen expected[] = {{0.25f, 0.25f, 0.25f, 0.5f, 0},
                             {0.5f, 0.0f, 0.5f, 0.0f, 0},  // loop 2 begins
                             {0.75f, 0.25f, 0.75f, 0.5f, 1},
                             {1.0f, 0.5f, 1.0f, 1.0f, 1}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(seen[i].elapsed, expected[i].elapsed, 1e-6f);
        EXPECT_NEAR(seen[i].inLoop, expected[i].inLoop, 1e-6f);
        EXPECT_NEAR(seen[i].percentage, expected[i].percentage, 1e-6f);
        EXPECT_NEAR(seen[i].percentageInLoop, expected[i].percentageInLoop, 1e-6f);
        EXPECT_EQ(seen[i].loops, expected[i].loops);  // counted after the update
    }
}

TEST(TweenTest, KillingFromItsOwnCallbacksIsSafe) {
    struct Case {
        const char* name;
        bool complete;
        int expectUpdates, expectCompletes;
        float expectValue;
    };
    // Both cases stop at the second update. A plain kill keeps the 0.2 reached so far, while a
    // kill with completion jumps to 1 and calls OnComplete, without a further update.
    const Case cases[] = {
        {"kill", false, 2, 0, 0.2f},
        {"kill with completion", true, 2, 1, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float v = 0.0f;
        int updates = 0, completes = 0, kills = 0;
        TweenHandle h;
        h = TweenValue(v, 1.0f, 1.0f)
                .SetEase(Ease::Linear)
                .OnUpdate([&] {
                    if (++updates == 2) h.Kill(c.complete);
                })
                .OnComplete([&] { ++completes; })
                .OnKill([&] { ++kills; });
        Tick(5);
        EXPECT_EQ(updates, c.expectUpdates);
        EXPECT_EQ(completes, c.expectCompletes);
        // OnKill runs once in either case, also when the kill completes the tween.
        EXPECT_EQ(kills, 1);
        EXPECT_NEAR(v, c.expectValue, 1e-6f);
        EXPECT_FALSE(h.IsActive());
        EXPECT_EQ(h.IsComplete(), c.complete);
        h.Kill();  // again, on a dead tween
    }

    // Killing itself from OnComplete, and replacing its own callback while it runs.
    float v = 0.0f;
    int completes = 0;
    TweenHandle self;
    // The handler replaces itself and then kills its tween while it is still running. The running
    // function has to survive that, and completion must stay at one call.
    self = TweenValue(v, 1.0f, 0.2f).OnComplete([&] {
        ++completes;
        self.OnComplete([] {});
        self.Kill();
    });
    Tick(3);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(self.IsComplete());
}

TEST(TweenTest, ATweenMadeInACallbackFirstStepsNextFrame) {
    float a = 0.0f, b = 0.0f;
    TweenValue(a, 1.0f, 0.2f).OnComplete([&] { TweenValue(b, 1.0f, 1.0f).SetEase(Ease::Linear); });
    // The first tween ends in frame 2 and creates the second during that same pass. The new one is
    // not stepped until frame 3, where it takes a full 0.1 s.
    Tick(2);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f);
    Tick();
    EXPECT_NEAR(b, 0.1f, 1e-6f);
}

TEST(TweenTest, DiesWithItsTargetWithoutCompleting) {
    struct Case {
        const char* name;
        bool objectGoes;
    };
    for (const Case& c : {Case{"object destroyed", true}, Case{"component destroyed", false}}) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("target");
        Holder* holder = go->AddComponent<Holder>();
        int sets = 0, valueEnds = 0, moveCompletes = 0;
        TweenHandle move =
            Tweens::Move(go->transform(), {5, 0, 0}, 1.0f).OnComplete([&] { ++moveCompletes; });
        // The closures hold a raw pointer to the component. SetTarget ties the tween to the
        // component's life, so the setter is not called once the component is gone.
        TweenHandle value = Tweens::To([holder] { return holder->value; },
                                       [holder, &sets](float v) {
                                           holder->value = v;
                                           ++sets;
                                       },
                                       1.0f, 1.0f)
                                .SetTarget(holder)
                                .OnComplete([&] { ++valueEnds; })
                                .OnKill([&] { ++valueEnds; });
        Tick();
        int setsBefore = sets;
        if (c.objectGoes)
            Destroy(go);
        else
            Destroy(holder);
        EXPECT_FALSE(value.IsActive());  // at once, not only after the next pass
        // Two seconds are well past the 1 s duration, so the move completes if its transform is
        // still there.
        Tick(20);
        EXPECT_EQ(sets, setsBefore);
        EXPECT_EQ(valueEnds, 0);
        EXPECT_FALSE(value.IsComplete());
        // The transform's own tween lives as long as the transform does.
        EXPECT_EQ(moveCompletes, c.objectGoes ? 0 : 1);
        EXPECT_EQ(move.IsComplete(), !c.objectGoes);
        if (!c.objectGoes) Destroy(go);
        Tick();
    }
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST(TweenTest, SpeedBasedTweensTakeTheirDurationFromTheDistance) {
    Transform* t = MakeTransform();
    // With SetSpeedBased the last argument is a speed. The distance is 5 (a 3-4-5 triangle), so at
    // 10 units per second the move takes 0.5 s.
    TweenHandle move = Tweens::Move(t, {3, 4, 0}, 10.0f).SetSpeedBased().SetEase(Ease::Linear);
    EXPECT_EQ(move.Duration(), 0.0f);  // not known before it starts
    // Works out the start value and thus the duration without waiting for a frame.
    move.ForceInit();
    EXPECT_NEAR(move.Duration(), 0.5f, 1e-6f);
    // Four frames make 0.4 s, so the tween is still running; the fifth brings it to 0.5 s.
    Tick(4);
    EXPECT_TRUE(move.IsActive());
    Tick();
    EXPECT_TRUE(move.IsComplete());
    EXPECT_EQ(t->position(), (Vector3{3, 4, 0}));

    Transform* r = MakeTransform();
    // For rotations the speed is in degrees per second: 90 / 250 = 0.36 s. The look tween below
    // also turns 90 degrees, from facing along z to facing along x.
    TweenHandle turn = Tweens::Rotate(r, {0, 90, 0}, 250.0f).SetSpeedBased().ForceInit();
    EXPECT_NEAR(turn.Duration(), 0.36f, 1e-4f);
    Transform* l = MakeTransform();
    l->SetPosition({0, 0, 0});
    TweenHandle look = Tweens::LookAt(l, {1, 0, 0}, 250.0f).SetSpeedBased().ForceInit();
    EXPECT_NEAR(look.Duration(), 0.36f, 1e-4f);

    // No speed: it ends at once instead of never.
    CapturingLogSink sink;
    float v = 0.0f;
    // Dividing by a speed of zero gives no usable duration, so the tween goes straight to its end
    // and logs one warning.
    TweenValue(v, 5.0f, 0.0f).SetSpeedBased();
    Tick();
    EXPECT_EQ(v, 5.0f);
    EXPECT_EQ(sink.Count(LogLevel::Warning), 1u);
}

namespace {
// Distance travelled along the polyline (0,0,0) -> (0.05,0,0) -> (0.05,0,40).
float AlongPath(Vector3 p) {
    // On the first leg z is 0 and x is the distance. Past the corner the whole first leg, 0.05, is
    // added to z.
    return p.z < 1e-6f ? p.x : 0.05f + p.z;
}
}  // namespace

TEST(TweenTest, SpeedBasedPathMovesAtConstantSpeedOverShortAndLongSegments) {
    const float dt = 1.0f / 60.0f, speed = 4.0f;
    Transform* t = MakeTransform();
    // The path starts at the transform's current position, the origin, so the waypoints list only
    // the points after it. The first leg is shorter than the 0.067 units covered in a frame, so
    // the very first step already turns the corner.
    std::vector<Vector3> waypoints{{0.05f, 0, 0}, {0.05f, 0, 40}};
    TweenHandle h = Tweens::Path(t, waypoints, speed).SetSpeedBased().SetEase(Ease::Linear).ForceInit();
    EXPECT_NEAR(h.Duration(), 40.05f / speed, 1e-4f);
    float prev = 0.0f;
    int frames = 0;
    // The frame limit keeps a tween that never ends from hanging the test.
    while (h.IsActive() && frames < 1000) {
        Tick(1, dt);
        ++frames;
        float d = AlongPath(t->position());
        // The last frame has less than a full step left, so its distance is not compared.
        if (h.IsActive()) {
            EXPECT_NEAR(d - prev, speed * dt, 2e-4f) << "frame " << frames;
        }
        prev = d;
    }
    // The path takes 40.05 / 4 = 10.0125 s, which is 600.75 frames, so it ends during frame 601.
    EXPECT_EQ(frames, 601);
    EXPECT_EQ(t->position(), (Vector3{0.05f, 0, 40}));

    // A curved path: every frame covers the same arc (a chord is never longer than its arc).
    Transform* c = MakeTransform();
    std::vector<Vector3> curve{{0.1f, 0, 0.05f}, {3, 0, 30}, {0, 0, 60}};
    TweenHandle ch =
        Tweens::Path(c, curve, 5.0f, PathType::CatmullRom, 10).SetSpeedBased().SetEase(Ease::Linear);
    // Short frames keep each chord close to its arc, so the ratio shows the speed and hardly the
    // bend of the curve.
    const float fine = 1.0f / 600.0f;
    Vector3 last = c->position();
    float minRatio = 2.0f, maxRatio = 0.0f;
    for (int i = 0; i < 20000 && ch.IsActive(); ++i) {
        Tick(1, fine);
        // Leaves before the final, shorter step can lower the minimum.
        if (!ch.IsActive()) break;
        float ratio = Vector3::Distance(last, c->position()) / (5.0f * fine);
        minRatio = std::min(minRatio, ratio);
        maxRatio = std::max(maxRatio, ratio);
        last = c->position();
    }
    EXPECT_FALSE(ch.IsActive());
    EXPECT_GT(minRatio, 0.99f);
    EXPECT_LT(maxRatio, 1.002f);
    EXPECT_EQ(c->position(), (Vector3{0, 0, 60}));
}

TEST(TweenTest, PathLookAheadFacesTheWayOfTravel) {
    Transform* t = MakeTransform();
    std::vector<Vector3> waypoints{{0, 0, 10}, {10, 0, 10}};
    Tweens::Path(t, waypoints, 2.0f).SetEase(Ease::Linear).SetLookAhead(0.01f);
    // At 2 units per second, 0.3 s puts the object 0.6 along the first leg if the value were a
    // speed; here it is a duration over 20 units, so it has gone 3 and still heads along z. After
    // 1.5 s it has gone 15, which is 5 into the leg along x.
    Tick(3);
    EXPECT_NEAR(Vector3::Dot(t->forward(), Vector3::forward()), 1.0f, 1e-4f);
    Tick(12);
    EXPECT_NEAR(Vector3::Dot(t->forward(), Vector3::right()), 1.0f, 1e-4f);
}

TEST(TweenTest, RotationsTurnTheWayTheirModeSays) {
    struct Case {
        const char* name;
        Vector3 startEuler, endEuler;
        RotateMode mode;
        bool relative;
        Vector3 expectAtHalf;
    };
    // Each half-time angle shows the way taken. From 350 to 10 the short way passes 0, while
    // following the numbers down passes 180. A relative turn adds to the start, 30 + 180 = 210,
    // and half of two turns is one full turn, the same orientation as 0.
    const Case cases[] = {
        {"fast takes the short way across 0", {0, 350, 0}, {0, 10, 0}, RotateMode::Fast, false, {0, 0, 0}},
        {"beyond 360 follows the angles",
         {0, 350, 0},
         {0, 10, 0},
         RotateMode::FastBeyond360,
         false,
         {0, 180, 0}},
        {"relative full turn", {0, 30, 0}, {0, 360, 0}, RotateMode::Fast, true, {0, 210, 0}},
        {"relative two turns", {0, 0, 0}, {0, 720, 0}, RotateMode::Fast, true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = MakeTransform();
        t->SetEulerAngles(c.startEuler);
        TweenHandle h =
            Tweens::Rotate(t, c.endEuler, 1.0f, c.mode).SetEase(Ease::Linear).SetRelative(c.relative);
        Tick(5);
        // Comparing the angle between quaternions treats 0 and 360 degrees as equal, which
        // comparing Euler angles would not.
        EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::Euler(c.expectAtHalf)), 0.05f);
        Tick(5);
        EXPECT_TRUE(h.IsComplete());
        Vector3 end = c.relative ? c.startEuler + c.endEuler : c.endEuler;
        EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::Euler(end)), 0.05f);
    }
    // Quarter of a relative full turn: a quarter of the way round.
    Transform* t = MakeTransform();
    Tweens::LocalRotate(t, {0, 360, 0}, 1.0f).SetRelative().SetEase(Ease::Linear);
    // A full turn ends in the orientation it began with, so an intermediate point is needed to
    // show that it really turns.
    Tick(1, 0.25f);
    EXPECT_LT(Quaternion::Angle(t->localRotation(), Quaternion::Euler(0, 90, 0)), 0.05f);
}

TEST(TweenTest, TransformTweensReachTheirEnds) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    Transform* t = GameObject::Create("child", parent->transform())->transform();
    t->SetLocalPosition({1, 2, 3});
    Tweens::LocalMove(t, {4, 5, 6}, 0.3f);
    Tweens::Scale(t, 2.0f, 0.3f);
    Tick(3);
    EXPECT_EQ(t->localPosition(), (Vector3{4, 5, 6}));
    // The parent sits at x = 10, so local 4 is world 14.
    EXPECT_EQ(t->position(), (Vector3{14, 5, 6}));
    EXPECT_EQ(t->localScale(), (Vector3{2, 2, 2}));

    // Moves along the world x axis and leaves y and z alone. World 20 is local 10 under this
    // parent, from which the relative move below starts.
    Tweens::MoveX(t, 20.0f, 0.3f);
    Tweens::ScaleY(t, 7.0f, 0.3f);
    Tick(3);
    EXPECT_EQ(t->position(), (Vector3{20, 5, 6}));
    EXPECT_EQ(t->localScale(), (Vector3{2, 7, 2}));

    Tweens::LocalMove(t, {1, 1, 1}, 0.3f).SetRelative();
    Tweens::LookAt(t, {20, 5, 0}, 0.3f);
    Tick(3);
    // The relative move adds (1,1,1) to the local position (10,5,6).
    EXPECT_EQ(t->localPosition(), (Vector3{11, 6, 7}));
    // The object moves while it turns, so the facing is checked with a wide tolerance.
    EXPECT_NEAR(Vector3::Dot(t->forward(), (Vector3{20, 5, 0} - t->position()).normalized()), 1.0f, 0.05f);
}

TEST(TweenTest, FromJumpsToTheGivenValueAndPlaysBack) {
    Transform* t = MakeTransform();
    Tweens::Scale(t, {1, 0, 1}, 0.5f).From();
    // The jump happens in the call to From, before any frame. The tween then runs back to the
    // scale the object had, which is one on each axis.
    EXPECT_EQ(t->localScale(), (Vector3{1, 0, 1}));
    Tick(5);
    EXPECT_EQ(t->localScale(), Vector3::one());
}

TEST(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    Time::SetTimeScale(0.0f);
    float scaled = 0.0f, unscaled = 0.0f;
    TweenValue(scaled, 1.0f, 0.5f);
    // Passing true makes the tween use unscaled time, so it finishes its 0.5 s in five frames
    // although the time scale is zero.
    TweenHandle u = TweenValue(unscaled, 1.0f, 0.5f).SetUpdate(true);
    Tick(5);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_TRUE(u.IsComplete());
}

TEST(TweenTest, PauseKillByTargetAndQueries) {
    Transform* t = MakeTransform();
    float v = 0.0f;
    TweenHandle a = Tweens::Move(t, {1, 0, 0}, 1.0f);
    TweenHandle b = Tweens::Scale(t, 3.0f, 1.0f);
    TweenHandle other = TweenValue(v, 1.0f, 1.0f).SetEase(Ease::Linear).Pause();
    Tick();
    EXPECT_EQ(v, 0.0f);
    EXPECT_FALSE(other.IsPlaying());
    other.Play();
    // Paused time is not caught up: after Play only this frame counts, so v is 0.1 and not 0.2.
    Tick();
    EXPECT_NEAR(v, 0.1f, 1e-6f);
    EXPECT_TRUE(Tweens::IsTweening(t));
    // Kill by target returns how many tweens it ended. The float tween does not belong to this
    // transform and keeps running; a second call finds nothing left.
    EXPECT_EQ(Tweens::Kill(t), 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(other.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(t));
    EXPECT_EQ(Tweens::Kill(t, true), 0);
    // An empty handle answers as an ended tween.
    TweenHandle none;
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(none.IsComplete());
    EXPECT_EQ(none.Duration(), 0.0f);
    none.Kill();
}

TEST(TweenTest, AThrowingCallbackKillsOnlyItsTween) {
    CapturingLogSink sink;
    float a = 0.0f, b = 0.0f;
    TweenHandle bad = TweenValue(a, 1.0f, 1.0f).OnUpdate([] { throw std::runtime_error("bad update"); });
    TweenHandle good = TweenValue(b, 1.0f, 0.5f);
    // The exception must not leave the frame loop. It ends only the tween that threw, without
    // completing it, and its text goes to the log as one error, while the other tween runs to its
    // end.
    EXPECT_NO_THROW(Tick(6));
    EXPECT_FALSE(bad.IsActive());
    EXPECT_FALSE(bad.IsComplete());
    EXPECT_TRUE(good.IsComplete());
    EXPECT_EQ(sink.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(sink.Contains("bad update"));
}

TEST(TweenTest, CompletionIsStillKnownAfterThePoolReusesTheObject) {
    float v = 0.0f;
    TweenHandle done = TweenValue(v, 1.0f, 0.1f);
    TweenHandle killed = TweenValue(v, 1.0f, 5.0f);
    Tick();
    killed.Kill();
    Tick();
    std::vector<TweenHandle> later;
    // New tweens may take over the objects of the two that ended. The old handles still have to
    // report how their own tweens ended, not the state of the new ones.
    for (int i = 0; i < 10; ++i)
        later.push_back(TweenValue(v, 1.0f, 1.0f));
    EXPECT_TRUE(done.IsComplete());
    EXPECT_FALSE(done.IsActive());
    EXPECT_FALSE(killed.IsComplete());
    for (auto& h : later)
        EXPECT_TRUE(h.IsActive());
    done.Kill();  // names a recycled object: must not touch the new tween there
    killed.Kill();
    for (auto& h : later)
        EXPECT_TRUE(h.IsActive());
}

TEST(TweenTest, DelayedCallRunsOnce) {
    int calls = 0;
    Tweens::DelayedCall(0.25f, [&] { ++calls; });
    // The call is due at 0.25 s, after the 0.2 s of these two frames; the five frames that follow
    // go well beyond it.
    Tick(2);
    EXPECT_EQ(calls, 0);
    Tick(5);
    EXPECT_EQ(calls, 1);
}

namespace {
// The handle is passed by value and so lives in the coroutine's own frame. resumedAt is a
// reference, so the caller's variable has to outlive the routine.
Routine AwaitTween(TweenHandle h, int& resumedAt) {
    co_await h;
    resumedAt = static_cast<int>(Time::frameCount());
}
// Gives the routines a component to run on.
struct Owner : Component {};
}  // namespace

TEST(TweenTest, ARoutineWaitsForATweenToCompleteOrDie) {
    Owner* owner = GameObject::Create("owner")->AddComponent<Owner>();
    float v = 0.0f;
    int completedAt = -1, killedAt = -1;
    TweenHandle slow = TweenValue(v, 1.0f, 0.3f);
    Routines::Start(owner, AwaitTween(slow, completedAt));
    TweenHandle doomed = TweenValue(v, 1.0f, 5.0f);
    Routines::Start(owner, AwaitTween(doomed, killedAt));
    Tick();
    // Killed between frames 1 and 2, so the waiting routine resumes in frame 2. A wait ends on a
    // kill as well as on completion.
    doomed.Kill();
    Tick();
    EXPECT_EQ(killedAt, 2);
    Tick(1);
    EXPECT_EQ(completedAt, -1);
    EXPECT_TRUE(slow.IsComplete());  // ended in frame 3, after the routines' pass
    Tick(1);
    EXPECT_EQ(completedAt, 4);
}

TEST(TweenTest, RunningAndMakingTweensAllocatesNothingOnceWarm) {
    std::vector<Transform*> ts;
    for (int i = 0; i < 16; ++i)
        ts.push_back(MakeTransform());
    float values[16] = {};
    int completes = 0;
    // One round creates 32 tweens and runs them all to their end: the moves take 0.3 s and the two
    // yoyo loops 0.4 s, within the 0.5 s of the five frames.
    auto wave = [&] {
        for (int i = 0; i < 16; ++i) {
            Tweens::Move(ts[i], {1.0f * i, 2, 3}, 0.3f).SetEase(Ease::OutBack).OnComplete([&completes] {
                ++completes;
            });
            // The pointer is local to this pass of the loop, so the closures copy it. It points
            // into values, which outlives the tweens.
            float* v = &values[i];
            Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.2f).SetLoops(2, LoopType::Yoyo);
        }
        Tick(5);
    };
    // The first round may allocate while storage grows. Counting starts after it, so the next two
    // have to reuse what is there.
    wave();
    const AllocationCounter::Scope counted;
    wave();
    wave();
    // Read before the first check so that nothing the checks allocate is counted.
    const size_t allocations = counted.Made();
    EXPECT_EQ(allocations, 0u);
    // Sixteen moves in each of three rounds, with the warm-up included.
    EXPECT_EQ(completes, 48);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}
