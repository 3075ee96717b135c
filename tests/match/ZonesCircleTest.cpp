// The ring of zones: where the zones lie, what the reception test accepts, that the drawn arcs cover
// exactly that, and the six behaviours.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PlayersFixtures.h"
#include "engine/core/Random.h"
#include "engine/render/UIGeometry.h"
#include "engine/ui/UIRenderer.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using players::Step;
using Zones::ZonesCircle;

// Holds one ring as a child of a player, so that turning the player turns the ring too. The
// helpers express directions from the ring's own angles and compare them in world space, which
// keeps the checks independent of where either faces.
class ZonesCircleTest : public testing::Test {
protected:
    void SetUp() override {
        // The ring takes its zones from the pooler, so the pooler has to exist before the ring is
        // shown.
        players::MakePooler();
        player = engine::GameObject::Create("Player");
        ring = players::MakeRing(&zoneTemplate, player->transform());
        Step();
    }
    // A horizontal direction `degrees` from the ring's angle `base`, turned about the world vertical.
    Vector3 Dir(float base, float degrees) const {
        return Quaternion::AngleAxis(degrees, Vector3::up()) * ring->GetDirectionByAngle(base);
    }
    bool Passes(Vector3 v) const {
        float angle = 0;
        return ring->RadiusVectorIsInsideAnyGoodZone(v, angle);
    }
    // The angle to the nearest zone's centre line, filled in whether the direction is accepted or
    // refused; that is why the result of the test can be ignored here.
    float AngleFromPerfect(Vector3 v) const {
        float angle = 0;
        ring->RadiusVectorIsInsideAnyGoodZone(v, angle);
        return angle;
    }
    // How far the ring has turned about the world vertical since `from` (its reference direction).
    float TurnSince(Vector3 from) const {
        // Clockwise from above is positive. The result lies between -180 and 180 degrees, so a
        // measured turn has to stay under half a circle.
        return Vector3::SignedAngle(from, ring->GetDirectionByAngle(0), Vector3::up());
    }

    engine::Template zoneTemplate = players::MakeZoneTemplate();
    engine::GameObject* player = nullptr;
    ZonesCircle* ring = nullptr;
};

TEST_F(ZonesCircleTest, TwoZonesOfEightyDegreesTakeThirtyNineAndRefuseFortyOne) {
    // Whatever way the player faces and the ring has turned, in world terms.
    engine::Random::InitState(7);
    // New player facings on each round; the fixed seed makes a failing round come up again on the
    // next run.
    for (int trial = 0; trial < 8; ++trial) {
        player->transform()->SetRotation(
            Quaternion::AngleAxis(engine::Random::Range(0.0f, 360.0f), Vector3::up()));
        ring->Setup(80.0f, 2, true);
        ring->Show(true);
        ASSERT_EQ(ring->GoodZones().size(), 2u);
        // Two zones of 80 degrees leave 360 - 160 = 200 degrees, split into two gaps of 100.
        EXPECT_FLOAT_EQ(ring->BadZoneSectorAngle(), 100.0f);
        for (float centre : {0.0f, 180.0f}) {
            EXPECT_TRUE(Passes(Dir(centre, 0.0f)));
            // A zone reaches half its width to either side of its centre, here 40 degrees, so 39
            // is inside and 41 is outside.
            EXPECT_TRUE(Passes(Dir(centre, 39.0f)));
            EXPECT_TRUE(Passes(Dir(centre, -39.0f)));
            EXPECT_FALSE(Passes(Dir(centre, 41.0f)));
            EXPECT_FALSE(Passes(Dir(centre, -41.0f)));
            EXPECT_NEAR(AngleFromPerfect(Dir(centre, 39.0f)), 39.0f, 1e-2f);
        }
        // Halfway between the centres at 0 and 180 the direction is refused, yet its distance of
        // 90 degrees is still reported.
        EXPECT_NEAR(AngleFromPerfect(Dir(0.0f, 90.0f)), 90.0f, 1e-2f);
    }
}

TEST_F(ZonesCircleTest, OneZoneOfThreeSixtyTakesEverythingButTheExactOpposite) {
    ring->Setup(360.0f, 1, false);
    ring->Show(true);
    // Samples from -179 to 178 degrees, so the exact opposite is left out and tested on its own.
    for (float a = -179.0f; a <= 179.0f; a += 17.0f)
        EXPECT_TRUE(Passes(Dir(0.0f, a))) << a;
    // Half of 360 is 180 and the limit itself is refused, so exactly one direction fails even for
    // a full circle.
    EXPECT_FALSE(Passes(Dir(0.0f, 180.0f)));
}

TEST_F(ZonesCircleTest, ZoneCentreLinesLieWhereTheRingMeasuresTheirAngles) {
    ring->Setup(30.0f, 5, true);
    ring->Show(true);
    for (size_t i = 0; i < 5; ++i) {
        // Five zones stand 360 / 5 = 72 degrees apart, and zone i lies at i times 72 in the order
        // of the list.
        const Vector3 line = ring->GoodZones()[i]->CenterLine();
        EXPECT_NEAR(Vector3::Angle(line, ring->GetDirectionByAngle(72.0f * static_cast<float>(i))), 0.0f,
                    1e-2f);
    }
    // Positive angles turn clockwise seen from above.
    const Vector3 ref = ring->GetDirectionByAngle(0);
    EXPECT_GT(Vector3::SignedAngle(ref, ring->GetDirectionByAngle(30.0f), Vector3::up()), 0.0f);
    // The reference direction has to be level, since the other directions are made by turning it
    // about the world vertical.
    EXPECT_NEAR(ring->GetDirectionByAngle(0).y, 0.0f, 1e-5f);
}

// Every direction the reception test accepts is drawn, and none it refuses, seen from above.
TEST_F(ZonesCircleTest, DrawnArcsCoverExactlyWhatTheTestAccepts) {
    engine::Random::InitState(11);
    // A position off the origin and an odd facing, so that a slip between local and world space
    // would show up as a mismatch.
    player->transform()->SetPositionAndRotation({3, 0, 7}, Quaternion::AngleAxis(33.0f, Vector3::up()));
    ring->Setup(80.0f, 2, true);
    ring->Show(true);
    ring->RotateAroundZ(17.0f);

    struct Tri {
        Vector3 a, b, c;
    };
    // The triangles really drawn for this ring, in world space, gathered from the interface's draw
    // lists with other canvases left out.
    std::vector<Tri> tris;
    for (const engine::UICanvasDrawList& l : engine::UIRenderer::BuildDrawLists()) {
        if (l.canvas != ring->Canvas()) continue;
        for (const engine::UIQuad& q : l.list.quads) {
            // A new mesh for each quad, so its indices refer to its own vertices only.
            engine::UIMesh mesh;
            engine::AppendUIQuad(q, mesh);
            // Canvas geometry is flat, so a vertex becomes a point at z = 0 in canvas space before
            // the canvas's matrix puts it into the world.
            auto world = [&](uint32_t i) {
                const engine::Vector2 p = mesh.vertices[i].position;
                return l.world.MultiplyPoint3x4({p.x, p.y, 0.0f});
            };
            for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
                tris.push_back(
                    {world(mesh.indices[i]), world(mesh.indices[i + 1]), world(mesh.indices[i + 2])});
        }
    }
    ASSERT_FALSE(tris.empty());
    // Works on x and z only, as seen from above; the sign tells on which side of the line from o
    // to a the point b lies.
    auto cross = [](Vector3 o, Vector3 a, Vector3 b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    auto drawn = [&](Vector3 p) {
        for (const Tri& t : tris) {
            const float d1 = cross(t.a, t.b, p), d2 = cross(t.b, t.c, p), d3 = cross(t.c, t.a, p);
            // A point is outside when it is on different sides of different edges. Testing for
            // mixed signs works for either winding, and a point exactly on an edge counts as
            // drawn.
            const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
            if (!(neg && pos)) return true;
        }
        return false;
    };
    const Vector3 centre = ring->transform()->position();
    int accepted = 0;
    // One sample per degree, 360 in all, starting a quarter degree off the whole numbers.
    for (float a = 0.25f; a < 360.0f; a += 1.0f) {
        const Vector3 dir = ring->GetDirectionByAngle(a);
        float angle = 0;
        const bool inside = ring->RadiusVectorIsInsideAnyGoodZone(dir, angle);
        // An arc drawn with straight edges may differ slightly from the exact limit, so directions
        // within half a degree of the 40 degree edge are not compared.
        if (std::fabs(angle - 40.0f) < 0.5f) continue;  // on an edge
        accepted += inside;
        // The sample point is 3 units from the centre, a distance that has to fall within the
        // drawn band.
        EXPECT_EQ(drawn(centre + dir * 3.0f), inside) << "at " << a << " degrees";
    }
    // Two arcs of 80 degrees, less the samples skipped on their edges.
    EXPECT_GE(accepted, 156);
    EXPECT_LE(accepted, 160);
}

TEST_F(ZonesCircleTest, NoZonesMeansEveryTestFailsAtTheLargestAngle) {
    ring->Setup(80.0f, 0, true);
    ring->Show(true);
    EXPECT_TRUE(ring->GoodZones().empty());
    float angle = 0;
    EXPECT_FALSE(ring->RadiusVectorIsInsideAnyGoodZone(Dir(0, 0), angle));
    // With no zone there is no nearest centre, so the angle stays at the largest float; a caller
    // must not treat it as degrees.
    EXPECT_EQ(angle, std::numeric_limits<float>::max());
}

TEST_F(ZonesCircleTest, HiddenZonesRefuseEverythingButStillReportTheirAngle) {
    ring->Setup(80.0f, 2, false);
    ring->Show(true);
    // Four phases of 0.1 s, six steps each, and a condition that does not end the behaviour.
    ring->DisappearLogic(0.1f, 0.1f, 0.1f, 0.1f, [] { return false; });
    EXPECT_TRUE(Passes(Dir(0, 10)));
    // Eight steps are 0.13 s, inside the second phase, where the zones are hidden. Seven more make
    // 0.25 s, inside the third, where they accept again.
    Step(8);
    EXPECT_FALSE(Passes(Dir(0, 10)));
    // Refusal comes from the zone being hidden and not from its place: the angle is still 10
    // degrees.
    EXPECT_NEAR(AngleFromPerfect(Dir(0, 10)), 10.0f, 1e-2f);
    EXPECT_FALSE(ring->GoodZones()[0]->Image()->enabled());
    Step(7);
    EXPECT_TRUE(Passes(Dir(0, 10)));
}

TEST_F(ZonesCircleTest, SwappedZonesTakeTheGapsAndTheNextSwapMovesOnToTheNextGoodPlaces) {
    ring->Setup(80.0f, 2, false);
    ring->Show(true);
    Zones::Zone* first = ring->GoodZones()[0].get();
    ring->SwapLogic(0.1f, 0.1f, 0.1f, 0.1f, [] { return false; });
    Step(8);
    // The first zone takes over the gap: its 100 degrees width and its centre at 90, midway
    // between the old centres at 0 and 180. It now reaches to 50 degrees either side, so 49 is
    // accepted.
    EXPECT_FLOAT_EQ(first->SectorAngle(), 100.0f);
    EXPECT_FLOAT_EQ(first->CurrentRotationAngle(), 90.0f);
    EXPECT_TRUE(Passes(Dir(90, 49)));
    EXPECT_FALSE(Passes(Dir(0, 0)));
    Step(7);
    EXPECT_FLOAT_EQ(first->SectorAngle(), 80.0f);
    // The zone does not go back to 0 but on to 180, the place the other zone had. Angle 0 is
    // accepted again because the other zone has moved on to it.
    EXPECT_FLOAT_EQ(first->CurrentRotationAngle(), 180.0f);
    EXPECT_TRUE(Passes(Dir(0, 0)));
}

TEST_F(ZonesCircleTest, UnevenRotationCyclesBaseAccelerationTopAndDeceleration) {
    ring->Setup(80.0f, 2, false);
    ring->Show(true);
    // The times are 1 s at base speed, 0.5 s speeding up, 0.5 s at top speed and 0.2 s slowing
    // down. Speeding up gains 4 degrees per second each frame and slowing down loses 10, hence the
    // wider tolerances there.
    ring->UnevenRotate(120.0f, 240.0f, true, 1.0f, 0.5f, 0.5f, 0.2f, [] { return false; });
    // Speeds measured over the frame that ends at each time.
    // Each phase change comes in the step after its timer ran out, so the phases drift a frame late
    // each; the steep deceleration shows it most.
    struct Sample {
        float time, speed, tolerance;
    };
    const Sample samples[] = {
        {0.5f, 120, 1}, {1.25f, 180, 6}, {1.75f, 240, 1}, {2.1f, 180, 15}, {2.5f, 120, 1}};
    int frame = 0;
    for (const Sample& s : samples) {
        const int target = static_cast<int>(std::lround(s.time * 60.0f));
        // Stops one frame short, so that the single step after it is the frame that ends at the
        // sampled time. At 120 degrees per second that frame turns 2 degrees, and times 60 gives
        // the speed back.
        Step(target - frame - 1);
        const Vector3 before = ring->GetDirectionByAngle(0);
        Step();
        frame = target;
        EXPECT_NEAR(TurnSince(before) * 60.0f, s.speed, s.tolerance) << "at " << s.time << " s";
    }
}

TEST_F(ZonesCircleTest, UnevenRotationWithNoTimesDoesNotTurn) {
    ring->Setup(80.0f, 2, false);
    ring->Show(true);
    const Vector3 before = ring->GetDirectionByAngle(0);
    // With all four phases of no length there is no time to turn in, and the behaviour must
    // neither hang nor turn the ring.
    ring->UnevenRotate(120.0f, 240.0f, true, 0, 0, 0, 0, [] { return false; });
    Step(30);
    EXPECT_NEAR(TurnSince(before), 0.0f, 1e-3f);
}

TEST_F(ZonesCircleTest, ABehaviourEndsInTheStepItsConditionHoldsWithoutActing) {
    ring->Setup(80.0f, 2, false);
    ring->Show(true);
    const Vector3 start = ring->GetDirectionByAngle(0);
    // The condition is checked before the turn, so one that holds from the start gives no movement
    // at all.
    ring->RotateWithSpeed(120.0f, false, [] { return true; });
    Step(10);
    EXPECT_NEAR(TurnSince(start), 0.0f, 1e-3f);
    int steps = 0;
    // Counts its own calls, one per step: false for the first 30, then true, after which the
    // remaining steps add nothing.
    ring->RotateWithSpeed(120.0f, false, [&] { return ++steps > 30; });
    Step(60);
    // 30 turning steps (the first at once) of 2 degrees anticlockwise.
    EXPECT_NEAR(TurnSince(start), -60.0f, 0.1f);
}

TEST_F(ZonesCircleTest, ShowDuringAFadeOutReusesTheZonesAndKeepsTheExtraOnes) {
    ring->Setup(80.0f, 3, false);
    ring->Show(true);
    // Copies the references, so the zones can still be compared after the ring's own list has
    // changed.
    const std::vector<engine::Ref<Zones::Zone>> before = ring->GoodZones();
    ring->Hide(false);
    Step(5);
    // Asks for fewer zones than are still fading. The first two take the new width of 60, while
    // the third stays visible at its old 80.
    ring->Setup(60.0f, 2, false);
    ring->Show(false);
    Step(40);  // past the end the fade-out would have had
    ASSERT_EQ(ring->GoodZones().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(ring->GoodZones()[i].get(), before[i].get());
    EXPECT_FLOAT_EQ(ring->GoodZones()[0]->SectorAngle(), 60.0f);
    EXPECT_FLOAT_EQ(ring->GoodZones()[2]->SectorAngle(), 80.0f);
    EXPECT_TRUE(ring->GoodZones()[2]->gameObject()->activeSelf());
    // Showing must cancel the pending end of the fade-out, which would otherwise empty the list
    // and switch the canvas off.
    EXPECT_NEAR(ring->Alpha(), 1.0f, 1e-4f);
    EXPECT_TRUE(ring->Canvas()->enabled());
}

TEST_F(ZonesCircleTest, FadeOutEndsWithTheZonesBackInTheirPool) {
    ring->Setup(80.0f, 2, false);
    ring->Show(true);
    // A plain pointer stays usable after the ring drops the zone, because the pool keeps the
    // object.
    Zones::Zone* zone = ring->GoodZones()[0].get();
    ring->Hide(false);
    Step(30);
    EXPECT_TRUE(ring->GoodZones().empty());
    EXPECT_FALSE(zone->gameObject()->activeSelf());
    EXPECT_FALSE(ring->Canvas()->enabled());
    // Shown again, the ring takes its zones from the pool rather than making new ones.
    ring->Show(true);
    EXPECT_EQ(ring->GoodZones()[0].get(), zone);
}

TEST_F(ZonesCircleTest, ResizedZonesShrinkHoldAndGrowBackOverTheirOwnTimes) {
    ring->Setup(80.0f, 2, false);
    ring->Show(true);
    // Shrinks for 0.5 s, holds for 0.5 s and grows for 1 s: 30, 30 and 60 frames.
    ring->ResizeLogic(20.0f, 0.5f, 0.5f, 1.0f, [] { return false; });
    Zones::Zone* zone = ring->GoodZones()[0].get();
    const float centre = zone->CurrentRotationAngle();
    struct Sample {
        int frame;
        float width;
    };
    int frame = 0;
    // Frame 15 is halfway down from 80 to 20, so 50; frame 45 is in the hold; frame 90 is halfway
    // back up. Frame 118 is at about 78, within the tolerance and just before the next cycle
    // begins at 120.
    for (const Sample& s : {Sample{15, 50}, Sample{45, 20}, Sample{90, 50}, Sample{118, 80}}) {
        Step(s.frame - frame);
        frame = s.frame;
        EXPECT_NEAR(zone->SectorAngle(), s.width, 2.5f) << "frame " << s.frame;
        // The width changes evenly on both sides, so the centre line stays put.
        EXPECT_FLOAT_EQ(zone->CurrentRotationAngle(), centre);
    }
}

TEST_F(ZonesCircleTest, ResizePhasesOfNoLengthNeverGiveAnUndefinedWidth) {
    ring->Setup(80.0f, 2, false);
    ring->Show(true);
    // A shrink or growth of no length invites a division of zero by zero. The hold lasts only six
    // frames, so 40 steps pass through both empty phases several times.
    ring->ResizeLogic(20.0f, 0.0f, 0.1f, 0.0f, [] { return false; });
    for (int i = 0; i < 40; ++i) {
        Step();
        EXPECT_FALSE(std::isnan(ring->GoodZones()[0]->SectorAngle()));
    }
}

TEST_F(ZonesCircleTest, FlipRotationReversesAfterItsInterval) {
    ring->Setup(80.0f, 2, false);
    ring->Show(true);
    ring->FlipRotate(60.0f, true, 0.5f, 0.5f, [] { return false; });
    Vector3 before = ring->GetDirectionByAngle(0);
    // At one degree a frame this is 20 degrees clockwise, still inside the first 0.5 s.
    Step(20);
    EXPECT_GT(TurnSince(before), 15.0f);
    Step(20);
    // The turn back begins around frame 30, so the direction is read again at frame 40. The ten
    // frames measured from there end before the next reversal at about frame 60.
    before = ring->GetDirectionByAngle(0);
    Step(10);
    EXPECT_LT(TurnSince(before), -5.0f);
}

TEST_F(ZonesCircleTest, CommissionUndoesTheTurns) {
    const Quaternion initial = ring->transform()->localRotation();
    ring->RotateAroundZ(75.0f);
    // A ring taken into use again must not start with the turns left by its last user.
    ring->Commission();
    EXPECT_TRUE(ring->transform()->localRotation() == initial);
}

}  // namespace
