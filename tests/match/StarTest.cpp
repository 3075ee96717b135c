// Stars: collection by the ball, the five-star cap, linked stars on a receiver's ring, and pooling.
#include <gtest/gtest.h>

#include <vector>

#include "PlayersFixtures.h"
#include "framework/GenericPool.h"
#include "framework/PoolingExt.h"

namespace {

using engine::Vector3;
using players::Step;
using Stars::Star;

// Sets up a match with one pooled ball and a listener that notes the star count raised with each
// collection. Stars come from the pool of starTemplate, and the tests look that pool up by the
// template's address, so both must use this same member.
class StarTest : public testing::Test {
protected:
    void SetUp() override {
        players::UseFrameLockedPhysics();
        // Made first, because the ball and the stars are taken from its pools.
        pooler = players::MakePooler();
        match = std::make_unique<players::Match>();
        ball = match->SpawnBall(&ballTemplate);
        ball->transform()->SetPosition({0, 0.7f, 0});
        collecting = match->gm->StarCollected.Add([this](std::int64_t n) { collected.push_back(n); });
        Step();
    }
    // Takes a star from the pool, which may be one used earlier, so Init has to bring back
    // everything a former use changed.
    Star* MakeStar(Vector3 at, Stars::StarInfo info = {}) {
        Star* star = Pooling::PoolingExt::Pool<Star>(&starTemplate);
        star->Init({at, engine::Quaternion::identity()}, info);
        return star;
    }
    // Sends the ball from the start point along a line that runs through a star at z = 10 and ends
    // beyond it at z = 20. Both are at height 0.7, so the ball cannot pass over or under the star.
    void KickThrough(Vector3 to) {
        ball->transform()->SetPosition({0, 0.7f, 0});
        ball->MoveToPosition(to, false, false);
        Step(30);
    }

    engine::ScopedConnection collecting;
    engine::Template ballTemplate = players::BallTemplate();
    engine::Template starTemplate{"Star", [] { return players::BuildStar(); }};
    engine::Template zoneTemplate = players::MakeZoneTemplate();
    Pooling::GenericPooler* pooler = nullptr;
    std::unique_ptr<players::Match> match;
    BallControl::Ball* ball = nullptr;
    // The values carried by the event, which are totals after each collection and not one entry
    // per star number.
    std::vector<std::int64_t> collected;
};

TEST_F(StarTest, TheBallCollectsAFreeStarWhichShrinksAndGoesBackToItsPool) {
    Star* star = MakeStar({0, 0.7f, 10});
    KickThrough({0, 0.7f, 20});
    EXPECT_TRUE(star->IsCollected());
    EXPECT_EQ(collected, std::vector<std::int64_t>{1});
    EXPECT_EQ(match->gm->StarsCollectedDuringThisStage().size(), 1u);
    // The star counts as collected at once, but its object goes back to the pool only after it has
    // shrunk away, hence the extra steps.
    Step(60);
    EXPECT_FALSE(star->gameObject()->activeSelf());
    EXPECT_EQ(pooler->FindPool(&starTemplate)->AvailableElementsCount(), 1);
}

TEST_F(StarTest, ASixthStarLeavesTheCountAtFiveButIsStillRecorded) {
    // Starts at the cap, so the one star collected here is the sixth.
    match->gm->SetStarsCollectedAmount(5);
    Star* star = MakeStar({0, 0.7f, 10});
    KickThrough({0, 0.7f, 20});
    EXPECT_EQ(match->gm->StarsCollectedAmount(), 5);
    // The event is still raised and carries the capped total, 5 and not 6.
    EXPECT_EQ(collected, std::vector<std::int64_t>{5});
    ASSERT_EQ(match->gm->StarsCollectedDuringThisStage().size(), 1u);
    EXPECT_EQ(match->gm->StarsCollectedDuringThisStage()[0].get(), star);
}

TEST_F(StarTest, NothingIsCollectedOnceCollectionIsForbidden) {
    // The kick is the same as in the collecting test; this flag is the only difference.
    ball->StarCollectionAllowed = false;
    Star* star = MakeStar({0, 0.7f, 10});
    KickThrough({0, 0.7f, 20});
    EXPECT_FALSE(star->IsCollected());
    EXPECT_TRUE(collected.empty());
}

TEST_F(StarTest, ALinkedStarShowsWithItsRingAndVanishesUncountedWhenItsStageIsWonWithoutIt) {
    Footballers::Attacker* receiver = players::MakeAttacker(&zoneTemplate, {0, 0, 30});
    Stars::StarInfo info;
    info.LinkedTo = receiver;
    info.LinkedAngle = 90.0f;
    // Linking overrides the position given: the star becomes a child of the ring's transform and
    // stays inactive until the ring is shown.
    Star* star = MakeStar({0, 0, 0}, info);
    EXPECT_TRUE(star->IsLinked());
    EXPECT_FALSE(star->gameObject()->activeSelf());
    EXPECT_TRUE(star->transform()->IsChildOf(receiver->ZonesCircle()->transform()));
    receiver->ZonesCircle()->Setup(80.0f, 2, false);
    receiver->ShowZonesCircle();
    // Leaves time for the star to reach its full local scale of 10.
    Step(70);
    EXPECT_TRUE(star->gameObject()->activeSelf());
    EXPECT_NEAR(star->transform()->localScale().x, 10.0f, 1e-3f);
    // The receiver's stage ends with its star uncollected. The star fades rather than vanishing at
    // once: red and green are at 0.5 after 30 steps, and after 40 more it is back in its pool
    // without an event.
    receiver->Deactivate(true);
    Step(30);
    const engine::Color c = star->GetComponent<engine::Renderer>()->material()->color();
    EXPECT_NEAR(c.r, 0.5f, 1e-2f);
    EXPECT_NEAR(c.g, 0.5f, 1e-2f);
    Step(40);
    EXPECT_FALSE(star->gameObject()->activeSelf());
    EXPECT_FALSE(star->IsCommissioned());
    EXPECT_TRUE(collected.empty());
    // Back to its default look for its next use.
    EXPECT_EQ(star->GetComponent<engine::Renderer>()->material()->color(), engine::Color::yellow());
}

TEST_F(StarTest, ACollectedLinkedStarLeavesTheRingWhereItStands) {
    Footballers::Attacker* receiver = players::MakeAttacker(&zoneTemplate, {0, 0, 30});
    Stars::StarInfo info;
    info.LinkedTo = receiver;
    Star* star = MakeStar({0, 0, 0}, info);
    receiver->ShowZonesCircle();
    // Noted while the star still hangs on the ring, to compare world positions before and after it
    // is let go.
    const Vector3 at = star->transform()->position();
    star->CollectStar();
    // Once collected it has no parent, so later turns of the ring or moves of the receiver no
    // longer carry it along.
    EXPECT_EQ(star->transform()->parent(), nullptr);
    EXPECT_EQ(star->transform()->position(), at);
}

TEST_F(StarTest, DecommissionedTwiceTheStarGoesBackToItsPoolOnce) {
    Star* star = MakeStar({0, 0.7f, 10});
    star->Decommission();
    // The second call must do nothing. A star put into the pool twice could be handed out to two
    // users at the same time.
    star->Decommission();
    EXPECT_EQ(pooler->FindPool(&starTemplate)->AvailableElementsCount(), 1);
    Star* again = MakeStar({5, 0.7f, 10});
    EXPECT_EQ(again, star);
    // The same object comes back, so its collected flag and its collider must be as on a new star,
    // or the ball could not collect it.
    EXPECT_FALSE(again->IsCollected());
    EXPECT_TRUE(again->Collider()->enabled());
}

}  // namespace
