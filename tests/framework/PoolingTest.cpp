/*
 * Pins down the pooler's behaviour: one pool for each template, a new commission at each hand-out,
 * and null with a logged error when a request cannot be met. The fixture creates one pooler, which
 * the static PoolingExt calls then use, and one template whose elements count their own
 * commissions. Elements move from the in-use set to the available ones through their own
 * Decommission, so the tests read the pool before and after that call. The PoolingExtTest cases do
 * without the fixture because they decide for themselves which poolers exist.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "framework/AutoPooler.h"
#include "framework/GenericPooler.h"
#include "framework/PoolingExt.h"
#include "tests/framework/PoolTestSupport.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using Pooling::GenericPool;
using Pooling::GenericPooler;
using Pooling::PoolingExt;
using pooltest::Pooled;

namespace {

class PoolingTest : public testing::Test {
protected:
    // Adding the component is enough to put this pooler behind the PoolingExt calls; no
    // registration follows.
    void SetUp() override { pooler = GameObject::Create("Pools")->AddComponent<GenericPooler>(); }

    // The tests call this only after an element of the template has been requested, so that the
    // pool is there to be found.
    GenericPool& PoolOf(const engine::Template& t) {
        GenericPool* p = pooler->FindPool(&t);
        EXPECT_NE(p, nullptr);
        return *p;
    }

    GenericPooler* pooler = nullptr;
    engine::Template thing = pooltest::MakeTemplate("Thing");
};

}  // namespace

TEST_F(PoolingTest, AReturnedElementIsHandedOutAgainCommissionedAnew) {
    Pooled* first = PoolingExt::Pool<Pooled>(&thing);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->commissions, 1);
    EXPECT_EQ(PoolOf(thing).InUseElements.size(), 1u);

    first->Decommission();
    GenericPool& pool = PoolOf(thing);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(first->transform()->parent(), pool.Parent.get());
    EXPECT_EQ(pool.Parent->parent(), pooler->transform());  // the holder sits under the pooler
    EXPECT_EQ(pool.AvailableElementsCount(), 1);
    EXPECT_FALSE(pool.HasInUseElements());

    Pooled* again = PoolingExt::Pool<Pooled>(&thing);
    EXPECT_EQ(again, first);
    // The count goes on from 1 to 2 because the object itself is reused; a new copy would show 1.
    EXPECT_EQ(again->commissions, 2);
    EXPECT_TRUE(again->gameObject()->activeSelf());
    EXPECT_FALSE(pool.HasAvailableElements());
}

TEST_F(PoolingTest, RequestsWithoutAReturnMakeCopiesThatShareOnePool) {
    Pooled* a = PoolingExt::Pool<Pooled>(&thing);
    Pooled* b = PoolingExt::Pool<Pooled>(&thing);
    ASSERT_NE(a, b);
    // The reference identifies the pool and not the element, so two different elements carry the
    // same one.
    EXPECT_EQ(a->PoolRef(), b->PoolRef());
    a->Decommission();
    b->Decommission();
    EXPECT_EQ(pooler->PoolerLibrary.size(), 1u);
    EXPECT_EQ(PoolOf(thing).AvailableElementsCount(), 2);
}

TEST_F(PoolingTest, ReturningTwiceLeavesTheElementAvailableOnce) {
    Pooled* a = PoolingExt::Pool<Pooled>(&thing);
    a->Decommission();
    // The second call runs the element's own Decommission again, but the pool must not list it
    // twice, or two later requests would receive the same object.
    a->Decommission();
    EXPECT_EQ(PoolOf(thing).AvailableElementsCount(), 1);
    EXPECT_FALSE(PoolOf(thing).HasInUseElements());
}

TEST_F(PoolingTest, PlacementOverloadsReparentFirstThenPlaceInTheWorld) {
    auto* parent = GameObject::Create("parent")->transform();
    // The parent is moved, turned and scaled so that a placement applied as local values would
    // show. The height 2, for instance, would become 2 * 2 = 4 in the world.
    parent->SetPosition({10, 0, 5});
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->SetLocalScale({2, 2, 2});
    const Vector3 pos{1, 2, 3};
    const Quaternion rot = Quaternion::Euler(0, 30, 0);

    struct Case {
        const char* name;
        std::function<Pooled*(const engine::Template*)> obtain;
        // Null means that the parent is not checked, not that the element must have none.
        engine::Transform* expectedParent;
        bool checkPos, checkRot;
    };
    // The flag after the parent differs between the rows, yet a position or rotation that was
    // asked for must hold in the world either way. A row checks only what its overload was given.
    const std::vector<Case> cases = {
        {"position", [&](auto* t) { return PoolingExt::Pool<Pooled>(t, pos); }, nullptr, true, false},
        {"rotation", [&](auto* t) { return PoolingExt::Pool<Pooled>(t, rot); }, nullptr, false, true},
        {"position, rotation", [&](auto* t) { return PoolingExt::Pool<Pooled>(t, pos, rot); }, nullptr, true,
         true},
        {"position, rotation, parent",
         [&](auto* t) { return PoolingExt::Pool<Pooled>(t, pos, rot, parent, false); }, parent, true, true},
        {"position, parent",
         [&](auto* t) { return pooler->InstantiateFromPool<Pooled>(t, pos, parent, true); }, parent, true,
         false},
        {"rotation, parent",
         [&](auto* t) { return pooler->InstantiateFromPool<Pooled>(t, rot, parent, false); }, parent, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pooled* e = c.obtain(&thing);
        ASSERT_NE(e, nullptr);
        if (c.expectedParent) {
            EXPECT_EQ(e->transform()->parent(), c.expectedParent);
        }
        if (c.checkPos) {
            EXPECT_EQ(e->transform()->position(), pos);
        }
        if (c.checkRot) {
            EXPECT_LT(Quaternion::Angle(e->transform()->rotation(), rot), 0.01f);
        }
        // Returning the element lets the next row reuse it, still carrying the local values of
        // this one, so a placement that was not applied would be noticed.
        e->Decommission();
    }
}

TEST_F(PoolingTest, ReparentingKeepsOrDropsTheWorldPlacementAsAsked) {
    auto* parent = GameObject::Create("parent")->transform();
    parent->SetPosition({10, 0, 0});
    // The element has no parent yet, so its world and local positions are both (1, 0, 0).
    Pooled* e = PoolingExt::Pool<Pooled>(&thing, Vector3{1, 0, 0});
    e->Decommission();
    // Returned without keeping the world placement: its local values are what they were.
    EXPECT_EQ(e->transform()->localPosition(), (Vector3{1, 0, 0}));
    // With false the local position stays (1, 0, 0), and the parent at x = 10 shifts the element
    // to 11 in the world.
    Pooled* local = PoolingExt::Pool<Pooled>(&thing, parent, false);
    EXPECT_EQ(local->transform()->position(), (Vector3{11, 0, 0}));
    local->Decommission();
    // With true the world position is kept instead: the element stays at x = 1, which makes its
    // local x 1 - 10 = -9.
    Pooled* kept = PoolingExt::Pool<Pooled>(&thing, parent, true);
    EXPECT_EQ(kept->transform()->parent(), parent);
    EXPECT_EQ(kept->transform()->position(), (Vector3{1, 0, 0}));
}

TEST_F(PoolingTest, ATemplateWithoutAPoolElementIsHandedOutButNeverPooled) {
    engine::Template plain("Plain", [] { return GameObject::Create("Plain"); });
    // Asking for the Transform works because it is there on any object. Nothing on this one can be
    // pooled, so each request makes a new copy, and the template's pool exists but stays empty.
    auto* a = PoolingExt::Pool<engine::Transform>(&plain);
    auto* b = PoolingExt::Pool<engine::Transform>(&plain, Vector3{1, 1, 1});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->position(), (Vector3{1, 1, 1}));
    EXPECT_FALSE(PoolOf(plain).HasInUseElements());
    EXPECT_FALSE(PoolOf(plain).HasAvailableElements());
}

TEST_F(PoolingTest, AFailedCopyGivesNullWhateverThePlacementAsked) {
    engine::CapturingLogSink log;
    // The factory itself yields null, so the overloads must notice the failed copy before they try
    // to place it.
    engine::Template broken("Broken", [] { return static_cast<GameObject*>(nullptr); });
    auto* parent = GameObject::Create("parent")->transform();
    EXPECT_EQ(PoolingExt::Pool<Pooled>(&broken), nullptr);
    EXPECT_EQ(PoolingExt::Pool<Pooled>(&broken, Vector3{1, 2, 3}), nullptr);
    EXPECT_EQ(PoolingExt::Pool<Pooled>(&broken, Vector3{}, Quaternion::identity(), parent, false), nullptr);
    EXPECT_EQ(PoolingExt::Pool<Pooled>(nullptr, Vector3{}), nullptr);
    // At least one error for each of the four refused requests, the null template included.
    EXPECT_GE(log.Count(engine::LogLevel::Error), 4u);
}

TEST_F(PoolingTest, AskingForATypeTheElementLacksGivesNullAndKeepsItAvailable) {
    engine::CapturingLogSink log;
    Pooled* e = PoolingExt::Pool<Pooled>(&thing);
    // The element is returned first, so that the wrongly typed request meets an available one. It
    // must be neither commissioned nor lost from the pool.
    e->Decommission();
    EXPECT_EQ(PoolingExt::Pool<GenericPooler>(&thing), nullptr);
    EXPECT_EQ(PoolOf(thing).AvailableElementsCount(), 1);
    EXPECT_EQ(e->commissions, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST_F(PoolingTest, AnElementFromAnotherPoolerIsIgnoredOnReturn) {
    // A newly created pooler takes over the PoolingExt slot, so the requests below name their
    // pooler directly.
    auto* other = GameObject::Create("Other")->AddComponent<GenericPooler>();
    engine::Template otherThing = pooltest::MakeTemplate("OtherThing");
    Pooled* mine = pooler->InstantiateFromPool<Pooled>(&thing);
    Pooled* theirs = other->InstantiateFromPool<Pooled>(&otherThing);
    // Pool identities are unique in the runtime, so the other pooler's reference names nothing here.
    EXPECT_NE(mine->PoolRef(), theirs->PoolRef());
    pooler->ReturnToPool(theirs, theirs->PoolRef());
    pooler->RemoveFromPool(theirs, theirs->PoolRef());
    EXPECT_EQ(other->FindPool(&otherThing)->InUseElements.size(), 1u);
    EXPECT_FALSE(PoolOf(thing).HasAvailableElements());
    EXPECT_EQ(PoolOf(thing).InUseElements.size(), 1u);
    // No check follows these two calls: a reference of 0 and a null element merely have to be
    // tolerated.
    pooler->ReturnToPool(theirs, 0);
    pooler->ReturnToPool(nullptr, mine->PoolRef());
}

TEST_F(PoolingTest, PrewarmFillsThePoolUpToTheCountAndHandsThoseOutFirst) {
    Pooled* inUse = PoolingExt::Pool<Pooled>(&thing);
    ASSERT_NE(inUse, nullptr);
    pooler->Prewarm(&thing, 3);
    GenericPool& pool = PoolOf(thing);
    EXPECT_EQ(pool.InUseElements.size(), 1u);  // the one in use counts towards the three
    EXPECT_EQ(pool.AvailableElementsCount(), 2);
    pooler->Prewarm(&thing, 2);  // already there: nothing more
    EXPECT_EQ(pool.AvailableElementsCount(), 2);
    // A set, so that the size check below proves that two different elements were handed out.
    std::set<Pooled*> handed;
    for (int i = 0; i < 2; ++i)
        handed.insert(PoolingExt::Pool<Pooled>(&thing));
    EXPECT_EQ(handed.size(), 2u);
    EXPECT_FALSE(handed.count(inUse));
    // One was in use before and two prewarmed ones have joined it, so no further copy was made.
    EXPECT_EQ(pool.InUseElements.size(), 3u);
    pooler->Prewarm(nullptr, 5);  // no template: nothing, and no crash
}

TEST_F(PoolingTest, ForceDecommissionAllReturnsEveryElementInUseOnce) {
    std::vector<Pooled*> all;
    for (int i = 0; i < 4; ++i)
        all.push_back(PoolingExt::Pool<Pooled>(&thing));
    // One element is back already and must be left alone by the forced return: its count has to
    // stay at 1.
    all[0]->Decommission();
    // Each element's Decommission changes the in-use set while the pool is being emptied, so the
    // counts below show that no element was skipped or visited twice.
    PoolOf(thing).ForceDecommissionAll();
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i]->decommissions, 1) << i;
    EXPECT_FALSE(PoolOf(thing).HasInUseElements());
    EXPECT_EQ(PoolOf(thing).AvailableElementsCount(), 4);
}

TEST_F(PoolingTest, ADestroyedElementLeavesItsPool) {
    Pooled* inUse = PoolingExt::Pool<Pooled>(&thing);
    Pooled* available = PoolingExt::Pool<Pooled>(&thing);
    available->Decommission();
    engine::Destroy(inUse->gameObject());
    engine::Destroy(available->gameObject());
    // The tick completes the destruction, and OnDestroy then takes each element out of its pool,
    // whether it was in use or available.
    engine::Runtime::Current().Tick(0.02f);
    EXPECT_FALSE(PoolOf(thing).HasInUseElements());
    EXPECT_FALSE(PoolOf(thing).HasAvailableElements());
    Pooled* fresh = PoolingExt::Pool<Pooled>(&thing);
    EXPECT_EQ(fresh->commissions, 1);
}

TEST(PoolingExtTest, CacheSortsThePoolersOfTheLoadedScenesByKind) {
    auto* plainA = GameObject::Create("A")->AddComponent<GenericPooler>();
    auto* autoA = GameObject::Create("B")->AddComponent<Pooling::AutoPooler>();
    auto* plainB = GameObject::Create("C")->AddComponent<GenericPooler>();
    // Each took its own slot when created.
    EXPECT_EQ(PoolingExt::GenericPooler(), plainB);
    EXPECT_EQ(PoolingExt::AutoPooler(), autoA);
    // Puts the first plain pooler in the slot by hand, so that the change made by Cache can be
    // seen.
    PoolingExt::UseForExtensions(plainA);
    PoolingExt::Cache();
    EXPECT_EQ(PoolingExt::GenericPooler(), plainB);  // the last one found wins
    EXPECT_EQ(PoolingExt::AutoPooler(), autoA);
}

TEST(PoolingExtTest, WithoutPoolersNothingIsHandedOutAndReturnsAreIgnored) {
    engine::CapturingLogSink log;
    engine::Template t = pooltest::MakeTemplate("Thing");
    EXPECT_EQ(PoolingExt::Pool<Pooled>(&t), nullptr);
    EXPECT_EQ(PoolingExt::AutoPool<Pooled>(&t, Vector3{}), nullptr);
    // One error for the plain request and one for the automatic one.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);

    // A pooler that is destroyed leaves its slot empty rather than dangling.
    auto* pooler = GameObject::Create("Pools")->AddComponent<GenericPooler>();
    Pooled* e = PoolingExt::Pool<Pooled>(&t);
    engine::Destroy(pooler->gameObject());
    engine::Runtime::Current().Tick(0.02f);
    EXPECT_EQ(PoolingExt::GenericPooler(), nullptr);
    // The element was in use and not under the pooler, so it outlives it. It still switches itself
    // off, while the return finds no pooler and does nothing.
    e->Decommission();
    PoolingExt::RemoveFromPool(e);
    PoolingExt::ReturnToAutoPool(e);
    PoolingExt::RemoveFromAutoPool(e);
    PoolingExt::ReturnToPool(nullptr);
    EXPECT_FALSE(e->gameObject()->activeSelf());
}
