/*
 * Fixes the conventions of the engine's math with small cases whose answers can be worked out by
 * hand: a left-handed space with y up, angles in degrees, and GL clip depth. Rotations are mostly
 * checked by turning a vector and comparing the result, since a quaternion and its negative
 * describe the same turn. The scalar and vector helpers are tried at their edges, such as equal
 * bounds, zero vectors and overshoot.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace engine;

namespace {
// Compares each component separately, so eps bounds the error per axis, not the distance.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, RotationsTurnTheWayTheGameExpects) {
    struct Case {
        const char* what;
        Quaternion q;
        Vector3 in, out;
    };
    const Case cases[] = {
        // Left-handed, y up: +90 about y is clockwise seen from above, forward becomes right.
        {"yaw +90", Quaternion::Euler(0, 90, 0), Vector3::forward(), Vector3::right()},
        {"yaw -90", Quaternion::Euler(0, -90, 0), Vector3::forward(), Vector3::left()},
        {"pitch +90 tips forward down", Quaternion::Euler(90, 0, 0), Vector3::forward(), Vector3::down()},
        {"roll +90 turns up to left", Quaternion::Euler(0, 0, 90), Vector3::up(), Vector3::left()},
        {"angle-axis up", Quaternion::AngleAxis(90, Vector3::up()), Vector3::right(), Vector3::back()},
        {"look right", Quaternion::LookRotation(Vector3::right()), Vector3::forward(), Vector3::right()},
        {"look right keeps up", Quaternion::LookRotation(Vector3::right()), Vector3::up(), Vector3::up()},
        {"look down-forward", Quaternion::LookRotation(Vector3(0, -1, 1)), Vector3::forward(),
         Vector3(0, -1, 1).normalized()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(c.q * c.in, c.out);
    }
}

TEST(Math, EulerAppliesZThenXThenY) {
    Quaternion composed = Quaternion::Euler(30, 40, 50);
    // The rightmost factor acts on the vector first, so this turns about z by 50, then x by 30,
    // then y by 40. All three angles differ, so another order would give another vector.
    Quaternion manual = Quaternion::AngleAxis(40, Vector3::up()) *
                        Quaternion::AngleAxis(30, Vector3::right()) *
                        Quaternion::AngleAxis(50, Vector3::forward());
    ExpectNear(composed * Vector3(1, 2, 3), manual * Vector3(1, 2, 3));
    ExpectNear(composed.eulerAngles(), Vector3(30, 40, 50), 1e-2f);
    // Angles are read back as positive values: -90 returns as 270.
    ExpectNear(Quaternion::Euler(0, -90, 0).eulerAngles(), Vector3(0, 270, 0), 1e-2f);
}

TEST(Math, VectorHelpers) {
    ExpectNear(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0));
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3(0, 0, -2)), 180.0f, 1e-3f);
    // A zero vector has no direction; the result is 0, not the NaN a division by its length would
    // give.
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::right()), 0.0f);
    // Cross follows the left-handed rule: right x up = forward.
    ExpectNear(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    // The step of 3 is longer than the distance of 1, so it stops at the target.
    ExpectNear(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-3f);
}

TEST(Math, ScalarHelpers) {
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0.0f);  // equal bounds
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(0, 10, 5), 0.5f);
    // Clamped: 20 lies at 2.0 of the way from 0 to 10, and 1 is returned.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(0, 10, 20), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10.0f);
    // Takes the short way round: 10 - 350 = -340, plus 360 gives 20.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(1, 5, 10), 5.0f);
    // The sum rounds to the next float above 1, so a plain == would fail here.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
}

TEST(Math, SlerpAndAngle) {
    Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    ExpectNear(Quaternion::Slerp(a, b, 0.5f) * Vector3::forward(),
               Quaternion::Euler(0, 45, 0) * Vector3::forward());
    // The factor is clamped.
    ExpectNear(Quaternion::Slerp(a, b, 2.0f) * Vector3::forward(), Vector3::right());
}

TEST(Math, MatricesRoundTrip) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 2, 2});
    Vector3 p{0.5f, -1, 4};
    ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
    // Perspective maps near to -1 and far to +1 (GL clip space), looking down +z.
    Matrix4x4 proj = Matrix4x4::Perspective(60, 1, 1, 100);
    // MultiplyPoint divides by w, which the projection needs. At z = 100 the clip z and w are both
    // 100, and only their quotient is 1.
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, 1}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(proj.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-4f);
}
