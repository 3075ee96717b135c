/*
 * Covers the helpers for scenes and plain values: log prefixes, liveness checks, canvas mapping,
 * tolerant comparison, empty texts and the stopping of routines. Several tests are tables whose
 * rows run through the same checks. The liveness, decommission and routine tests rely on Destroy
 * being noticed at once: they pass on pointers to a destroyed component before the next tick.
 */
#include "framework/SceneExt.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/routine/Routines.h"
#include "framework/Extensions.h"
#include "framework/GenericPooler.h"
#include "framework/Wait.h"
#include "tests/framework/PoolTestSupport.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Utility::Extensions;
using Utility::SceneExt;

namespace {
// The expected log texts contain this type's bare name, so renaming it breaks the prefix test.
struct Marker : engine::Component {};
// AssetName needs a type name and a name() to call, so a plain struct will do.
struct Asset {
    std::string name() const { return "Level 3"; }
};
}  // namespace

TEST(SceneExtTest, LogLinesArePrefixedWithTypeAndObjectName) {
    auto* m = GameObject::Create("Ball")->AddComponent<Marker>();
    EXPECT_EQ(SceneExt::ComponentName(m), "Marker:: (Ball) ");
    Asset asset;
    EXPECT_EQ(SceneExt::AssetName(&asset), "Asset:: (Level 3) ");
    engine::CapturingLogSink log;
    SceneExt::LogComponentNotAssigned(m);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Level, engine::LogLevel::Error);
    // The two spaces are intended: the prefix ends with one and the message begins with another.
    EXPECT_EQ(log.Lines()[0].Text, "Marker:: (Ball)  Component not assigned in the inspector");
}

TEST(SceneExtTest, ActiveMeansExistingEnabledAndInAnActiveHierarchy) {
    struct Case {
        const char* name;
        std::function<void(GameObject*, Marker*)> change;
        bool active;
        bool alive;
    };
    // Disabling a component or deactivating its object or parent ends only its activity.
    // Destruction is the one change here that also ends its life.
    const Case cases[] = {
        {"as created", [](GameObject*, Marker*) {}, true, true},
        {"disabled", [](GameObject*, Marker* m) { m->SetEnabled(false); }, false, true},
        {"object inactive", [](GameObject* go, Marker*) { go->SetActive(false); }, false, true},
        {"parent inactive",
         [](GameObject* go, Marker*) { go->transform()->parent()->gameObject()->SetActive(false); }, false,
         true},
        {"destroyed", [](GameObject* go, Marker*) { engine::Destroy(go); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* parent = GameObject::Create("parent");
        auto* go = GameObject::Create("child", parent->transform());
        auto* m = go->AddComponent<Marker>();
        // Taken before the change, so the reference itself has to notice that its target was
        // destroyed.
        engine::Ref<Marker> ref = m;
        c.change(go, m);
        EXPECT_EQ(SceneExt::IsActive(m), c.active);
        EXPECT_EQ(SceneExt::IsAlive(m), c.alive);
        EXPECT_EQ(SceneExt::IsAlive(ref), c.alive);
    }
    // The cast gives the template a component type to deduce, which a bare nullptr would not.
    EXPECT_FALSE(SceneExt::IsActive(static_cast<Marker*>(nullptr)));
    EXPECT_FALSE(SceneExt::IsAlive(static_cast<Marker*>(nullptr)));
}

TEST(SceneExtTest, GetAddComponentAddsOnlyWhenMissing) {
    auto* go = GameObject::Create("x");
    Marker* first = SceneExt::GetAddComponent<Marker>(go);
    EXPECT_EQ(SceneExt::GetAddComponent<Marker>(go), first);
    EXPECT_EQ(SceneExt::GetAddComponent<Marker>(nullptr), nullptr);
}

TEST(SceneExtTest, DecommissioningSkipsElementsThatAreGone) {
    GameObject::Create("Pools")->AddComponent<Pooling::GenericPooler>();
    engine::Template t = pooltest::MakeTemplate("Thing");
    auto* live = Pooling::PoolingExt::Pool<pooltest::Pooled>(&t);
    auto* gone = Pooling::PoolingExt::Pool<pooltest::Pooled>(&t);
    // No tick follows, so the counters of the destroyed element can still be read below.
    engine::Destroy(gone->gameObject());
    SceneExt::DecommisionIfActive(live);
    SceneExt::DecommisionIfActive(gone);
    SceneExt::DecommisionIfActive(nullptr);
    EXPECT_EQ(live->decommissions, 1);
    EXPECT_EQ(gone->decommissions, 0);
}

TEST(SceneExtTest, ViewportPointsMapOntoACanvasCentredOnItsOrigin) {
    const Vector2 canvas{1080, 1920};
    struct Case {
        Vector2 viewport;
        Vector2 canvasPos;
    };
    // Each axis is (viewport - 0.5) * size. The last row gives (0.25 - 0.5) * 1080 = -270 and
    // (0.75 - 0.5) * 1920 = 480.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0, 0}},
        {{0, 0}, {-540, -960}},
        {{1, 1}, {540, 960}},
        {{0.25f, 0.75f}, {-270, 480}},
    };
    for (const Case& c : cases) {
        Vector2 p = SceneExt::ViewportToCanvas(c.viewport, canvas);
        EXPECT_FLOAT_EQ(p.x, c.canvasPos.x);
        EXPECT_FLOAT_EQ(p.y, c.canvasPos.y);
    }
    // Through a projection: x and y of the viewport point, depth ignored.
    Vector2 p = SceneExt::WorldToCanvas(canvas, Vector3{3, 4, 5}, [](Vector3) {
        return Vector3{0.5f, 1, 10};
    });
    // Half the width is the centre, and the top edge lies at (1 - 0.5) * 1920 = 960.
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 960);
}

TEST(SceneExtTest, UniqueIdsDiffer) {
    std::string a = SceneExt::GenerateUniqueId();
    EXPECT_EQ(a.size(), 36u);
    EXPECT_NE(a, SceneExt::GenerateUniqueId());
}

TEST(ExtensionsTest, DistancesBelowOneHundredthAreApproximatelyEqual) {
    struct Case {
        float a, b;
        bool close;
    };
    // The differences of 0.009 and 0.011 lie on either side of the limit. The limit itself is not
    // tried, as rounding could tip it either way.
    const Case cases[] = {
        {1.0f, 1.009f, true}, {1.0f, 1.011f, false}, {-3.0f, -3.0f, true}, {0.0f, -0.011f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b));
        EXPECT_EQ(Extensions::DistanceApproximately(c.a, c.b), c.close);
        // With a difference along one axis only, the vector forms must agree with the plain number
        // form.
        EXPECT_EQ(Extensions::DistanceApproximately(Vector2{c.a, 0}, Vector2{c.b, 0}), c.close);
        EXPECT_EQ(Extensions::DistanceApproximately(Vector3{0, 0, c.a}, Vector3{0, 0, c.b}), c.close);
    }
    // The squared distance counts every axis.
    EXPECT_FALSE(Extensions::DistanceApproximately(Vector3{0, 0, 0}, Vector3{0.008f, 0.008f, 0}));
}

TEST(ExtensionsTest, NullOrEmptyTexts) {
    const std::string empty, some = "a";
    EXPECT_TRUE(Extensions::IsNullOrEmpty(nullptr));
    // The casts choose between the pointer overloads, so that null is tried on each of them.
    EXPECT_TRUE(Extensions::IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(Extensions::IsNullOrEmpty(static_cast<const std::string*>(nullptr)));
    EXPECT_TRUE(Extensions::IsNullOrEmpty(""));
    EXPECT_TRUE(Extensions::IsNullOrEmpty(empty));
    EXPECT_TRUE(Extensions::IsNullOrEmpty(&empty));
    EXPECT_FALSE(Extensions::IsNullOrEmpty("a"));
    EXPECT_FALSE(Extensions::IsNullOrEmpty(some));
    EXPECT_FALSE(Extensions::IsNullOrEmpty(&some));
}

namespace {
// The routine keeps a reference to the caller's counter and never ends by itself, so it must be
// stopped before that counter goes out of scope.
engine::Routine CountFrames(int& frames) {
    for (;;) {
        ++frames;
        co_await Utility::Wait::ForEOF;
    }
}
}  // namespace

TEST(SceneExtTest, RoutinesStopOnRequestEvenWhenTheirOwnerIsGone) {
    auto& rt = engine::Runtime::Current();
    struct Case {
        const char* name;
        void (*stop)(engine::RoutineHandle&, const engine::Component*);
        bool destroyOwnerFirst;
    };
    // The lambdas give the helpers one common signature, and having no captures they convert to
    // plain function pointers.
    const Case cases[] = {
        {"Kill", [](engine::RoutineHandle& h, const engine::Component* o) { SceneExt::Kill(h, o); }, false},
        {"KillSafe", [](engine::RoutineHandle& h, const engine::Component* o) { SceneExt::KillSafe(h, o); },
         false},
        {"KillSafe, owner gone",
         [](engine::RoutineHandle& h, const engine::Component* o) { SceneExt::KillSafe(h, o); }, true},
        {"Stop", [](engine::RoutineHandle& h, const engine::Component* o) { SceneExt::Stop(h, o); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* owner = GameObject::Create("owner")->AddComponent<Marker>();
        int frames = 0;
        engine::RoutineHandle h = engine::StartCoroutine(owner, CountFrames(frames));
        rt.Run(2);
        EXPECT_TRUE(h.IsRunning());
        if (c.destroyOwnerFirst) engine::Destroy(owner->gameObject());
        c.stop(h, owner);
        // Recorded right after the stop: the three frames that follow must not add to it.
        int stoppedAt = frames;
        rt.Run(3);
        EXPECT_FALSE(h.IsRunning());
        EXPECT_EQ(frames, stoppedAt);
    }
}
