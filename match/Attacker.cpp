/*
 * Carries one attacker through a stage as a state machine: an Activate method stores the stage and
 * starts a routine that turns him, marks him ready and then loads the stage's config, which sets
 * the ring, arrow or ball moving. Pass and Shoot then kick the ball, while a ball touching him
 * goes through OnBallContact, which either completes the stage or fails it. The state ties these
 * together: the ring and ball motions get conditions that read it, so leaving the ready state is
 * what ends them. For that reason the state must be ready before a config is loaded.
 */
#include "match/Attacker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routines.h"
#include "engine/routine/Waits.h"
#include "match/Ball.h"
#include "match/FootballerArrow.h"
#include "match/GameManager.h"
#include "match/GoalKeeper.h"
#include "match/Star.h"
#include "match/ZonesCircle.h"
#include "pitch/Vibration.h"
#include "profile/PlayerProfile.h"

namespace Footballers {

using engine::Vector3;

namespace {

// How far a kick flies when nobody stands where it should go (a player missing from the level).
constexpr float kUnaimedKickLength = 20.0f;
// The rebound off a player aims this far from him.
constexpr float kReboundLength = 3.0f;

// May be null, so callers test the result before using it.
GM::GameManager* Gm() {
    return GM::GameManager::Instance();
}

// The family table of the content layer says which kinds receive.
bool IsReceivingVariant(const Configs::ReceivingAttackerConfig* config) {
    // Reads the config without a null check; the caller has to rule out null first.
    return config->Family() == Configs::ConfigFamily::ReceivingAttacker;
}

bool VibrationEnabled() {
    auto* profile = PlayerControl::PlayerProfile::Instance();
    // Without a profile, vibration counts as off.
    return profile && profile->VibrationEnabled();
}

}  // namespace

void Attacker::SetZonesCircle(Zones::ZonesCircle* zonesCircle) {
    _zonesCircle = zonesCircle;
}

void Attacker::SetArrow(UI::FootballerArrow* arrow) {
    _arrow = arrow;
}

Zones::ZonesCircle* Attacker::ZonesCircle() const {
    return _zonesCircle.get();
}

UI::FootballerArrow* Attacker::Arrow() const {
    return _arrow.get();
}

Stars::Star* Attacker::LinkedStar() const {
    return _linkedStar.get();
}

void Attacker::Init(const Configs::TransformInfo& transformInfo,
                    const ::Footballers::FootballerInfo& footballerInfo,
                    const ::Footballers::AttackerInfo& attackerInfo) {
    Footballer::Init(transformInfo, footballerInfo);
    _attackerInfo = attackerInfo;
}

// Unit vector from the player to the ball along the ground, or zero when no ball is attached. With
// the player at (0, 0, 0) and the ball at (3, 1, 4), the player's point is lifted to height 1, the
// difference is (3, 0, 4) and the result (0.6, 0, 0.8).
Vector3 Attacker::AttackerToBallDirection() const {
    BallControl::Ball* ball = AttachedBall();
    if (!ball) return Vector3::zero();
    const Vector3 ballPos = ball->Position();
    const Vector3 pos = Position();
    return (ballPos - Vector3{pos.x, ballPos.y, pos.z}).normalized();
}

void Attacker::ActivatePasser(const Configs::GameFlowStage* gameFlowStage) {
    // A new preparation replaces one still running, so no stale turn can end in a second ready.
    StopStatePreparing();
    // Set before the routine starts, because the routine itself moves the state on to ready. Until
    // then Pass takes its early-kick branch.
    _state = State::PreparingToPass;
    _gameFlowStage = gameFlowStage;
    _stateTransitionCor = engine::Routines::Start(this, PreparingToPassRoutine());
}

void Attacker::ActivateReceiver(const Configs::GameFlowStage* gameFlowStage) {
    StopStatePreparing();
    _state = State::PreparingToReceive;
    _gameFlowStage = gameFlowStage;
    _stateTransitionCor = engine::Routines::Start(this, PreparingToReceiveRoutine());
}

void Attacker::ActivateGoalShooter(const Configs::GameFlowStageShotOnGoal* shotOnGoalStage) {
    StopStatePreparing();
    _state = State::PreparingToShoot;
    _shotOnGoalStage = shotOnGoalStage;
    _stateTransitionCor = engine::Routines::Start(this, PreparingToShootRoutine());
}

engine::Routine Attacker::PreparingToPassRoutine() {
    if (auto* arrow = _arrow.get()) arrow->Show();
    Attacker* receiver = _gameFlowStage ? _gameFlowStage->ReceivingAttacker.get() : nullptr;
    if (receiver) {
        co_await RotateTo(receiver->Transform());
    } else {
        // With nobody to turn to, one frame still passes, so the ready state is not reached inside
        // the activating call.
        co_await engine::NextFrame{};
    }
    // Must come before the config is loaded: the ball's turning ends as soon as ReadyToPass is
    // false, so loading first would hand it a condition that is already met.
    _state = State::ReadyToPass;
    if (auto* gm = Gm()) gm->StartPassAiming();
    LoadPassingAttackerConfig(_gameFlowStage ? _gameFlowStage->PassingAttackerConfig.get() : nullptr);
}

engine::Routine Attacker::PreparingToReceiveRoutine() {
    Attacker* passer = _gameFlowStage ? _gameFlowStage->PassingAttacker.get() : nullptr;
    if (passer) {
        co_await RotateTo(passer->Transform());
    } else {
        co_await engine::NextFrame{};
    }
    _state = State::ReadyToReceive;
    // Same order as for the passer: the ring motions started here run only while ReadyToReceive
    // holds.
    LoadReceivingAttackerConfig(_gameFlowStage ? _gameFlowStage->ReceivingAttackerConfig.get() : nullptr);
}

engine::Routine Attacker::PreparingToShootRoutine() {
    if (auto* arrow = _arrow.get()) arrow->Show();
    // The shooter turns to the rotation in _transformInfo, not towards the keeper, so the keeper
    // may be absent here.
    co_await Rotate(_transformInfo.Rotation);
    _state = State::ReadyToShoot;
    if (auto* gm = Gm()) gm->StartShootAiming();
    LoadGoalShooterConfig(_shotOnGoalStage ? _shotOnGoalStage->GoalShooterConfig.get() : nullptr);
}

// The star goes only after a successful pass. Otherwise it stays linked, and ShowZonesCircle can
// show it again when the stage is replayed.
void Attacker::Deactivate(bool wasPassed) {
    StopStatePreparing();
    HideZonesCircle();
    if (wasPassed) DestroyStar();
    HideArrow();
    _state = State::NotActive;
    _gameFlowStage = nullptr;
}

// Cancels a turn in progress. Without this, the routine would resume later and overwrite the state
// set by whoever interrupted it.
void Attacker::StopStatePreparing() {
    _stateTransitionCor.Stop();
}

void Attacker::LoadPassingAttackerConfig(const Configs::PassingAttackerConfig* config) {
    // A null config leaves the ring and arrow as they are, unlike an unknown config type, which
    // hides both.
    if (!config) return;
    if (Configs::As<Configs::PassingAttackerNonMovingConfig>(config)) {
        HideZonesCircle();
        if (auto* arrow = _arrow.get()) arrow->Blink();
    } else if (auto* rotating = Configs::As<Configs::PassingAttackerRotatingConfig>(config)) {
        HideZonesCircle();
        if (auto* arrow = _arrow.get()) arrow->Blink();
        // The ball's place turns around the player until he leaves ReadyToPass or no longer has a
        // ball, so Pass needs no separate call to stop it.
        RotateBallPlaceAroundFootballer(rotating->BallRotateSpeed, rotating->Clockwize, rotating->AngleLimit,
                                        [this] { return !ReadyToPass() || !AttachedBall(); });
    } else {
        HideZonesCircle();
        HideArrow();
    }
}

void Attacker::LoadReceivingAttackerConfig(const Configs::ReceivingAttackerConfig* config) {
    if (!config) return;
    Zones::ZonesCircle* ring = _zonesCircle.get();
    // Shared by the ring motions below. It captures only this, by value, so it can be kept after
    // the method returns; show captures locals by reference and must be used only within this
    // call.
    auto end = [this] { return !ReadyToReceive(); };
    auto show = [&](float sectorAngle, int sectorsAmount) {
        if (ring) ring->Setup(sectorAngle, sectorsAmount, config->ZonesCirceRandomRotation);
        ShowZonesCircle();
    };
    if (Configs::As<Configs::ReceivingAttackerNonMovingConfig>(config)) {
        // One sector of 360 degrees spans the whole ring, and no motion is started.
        show(360.0f, 1);
    } else if (auto* c = Configs::As<Configs::ReceivingAttackerRotatingConfig>(config)) {
        show(c->SectorAngle, c->SectorsAmount);
        if (ring) ring->RotateWithSpeed(c->RotateSpeed, c->Clockwize, end);
    } else if (auto* c = Configs::As<Configs::ReceivingAttackerUnevenRotatingConfig>(config)) {
        show(c->SectorAngle, c->SectorsAmount);
        if (ring)
            ring->UnevenRotate(c->BaseRotateSpeed, c->MaxRotateSpeed, c->Clockwize, c->BaseRotateTime,
                               c->AccelerationTime, c->MaxSpeedTime, c->DecelerationTime, end);
    } else if (auto* c = Configs::As<Configs::ReceivingAttackerFlipRotatingConfig>(config)) {
        show(c->SectorAngle, c->SectorsAmount);
        if (ring) ring->FlipRotate(c->RotateSpeed, c->Clockwize, c->MinFlipTime, c->MaxFlipTime, end);
    } else if (auto* c = Configs::As<Configs::ReceivingAttackerDisappearRotatingConfig>(config)) {
        show(c->SectorAngle, c->SectorsAmount);
        if (ring) {
            // Two motions run on the ring side by side, turning and a timed effect. Both get the
            // same end condition, so they stop together when the receiver leaves ReadyToReceive.
            // The swap and resize variants below work the same way.
            ring->RotateWithSpeed(c->RotateSpeed, c->Clockwize, end);
            ring->DisappearLogic(c->MinShowTime, c->MaxShowTime, c->MinHideTime, c->MaxHideTime, end);
        }
    } else if (auto* c = Configs::As<Configs::ReceivingAttackerSwapRotatingConfig>(config)) {
        show(c->SectorAngle, c->SectorsAmount);
        if (ring) {
            ring->RotateWithSpeed(c->RotateSpeed, c->Clockwize, end);
            ring->SwapLogic(c->MinNormalTime, c->MaxNormalTime, c->MinSwapTime, c->MaxSwapTime, end);
        }
    } else if (auto* c = Configs::As<Configs::ReceivingAttackerResizeRotatingConfig>(config)) {
        show(c->SectorAngle, c->SectorsAmount);
        if (ring) {
            ring->RotateWithSpeed(c->RotateSpeed, c->Clockwize, end);
            ring->ResizeLogic(c->LittleSectorAngle, c->ResizeDownTime, c->LittleSizeTime, c->ResizeUpTime,
                              end);
        }
    } else {
        HideZonesCircle();
        HideArrow();
        // Leaves early so that a ring just hidden is not coloured.
        return;
    }
    HideArrow();
    if (_hasZonesCircle && ring) ring->SetGoodZonesColor(config->GoodZonesColor);
}

void Attacker::LoadGoalShooterConfig(const Configs::GoalShooterConfig* config) {
    if (!config) return;
    if (Configs::As<Configs::GoalShooterNonMovingConfig>(config)) {
        HideZonesCircle();
        if (auto* arrow = _arrow.get()) arrow->Blink();
    } else if (auto* rotating = Configs::As<Configs::GoalShooterRotatingConfig>(config)) {
        HideZonesCircle();
        if (auto* arrow = _arrow.get()) arrow->Blink();
        // Here only the state ends the turning; unlike for the passer, a missing ball does not.
        RotateBallPlaceAroundFootballer(rotating->BallRotateSpeed, rotating->Clockwize, rotating->AngleLimit,
                                        [this] { return !ReadyToShoot(); });
    } else {
        HideZonesCircle();
        HideArrow();
    }
}

// A ready passer sends the ball to the receiver's receiving point, whichever way he faces. A
// passer still turning kicks it along the line from himself through the ball, so an early pass can
// miss. In other states the call does nothing.
void Attacker::Pass() {
    if (_state == State::ReadyToPass) {
        LaunchOblateAnimation();
        _state = State::Passing;
        if (auto* gm = Gm()) gm->StartPass(true);
        const Configs::PassingAttackerConfig* config =
            _gameFlowStage ? _gameFlowStage->PassingAttackerConfig.get() : nullptr;
        // Only these two config types kick the ball from here; with another type the state still
        // becomes Passing but the ball is not moved.
        if (Configs::As<Configs::PassingAttackerNonMovingConfig>(config) ||
            Configs::As<Configs::PassingAttackerRotatingConfig>(config))
            PostPass();
    } else if (_state == State::PreparingToPass) {
        if (BallControl::Ball* ball = AttachedBall()) {
            // Read while the ball is still attached, since the direction is zero without one. With
            // the player at (0, 0, 0), the ball at (1, 0, 0) and no receiver, the direction is (1,
            // 0, 0) and the expected point (21, 0, 0).
            const Vector3 direction = AttackerToBallDirection();
            Attacker* receiver = _gameFlowStage ? _gameFlowStage->ReceivingAttacker.get() : nullptr;
            const Vector3 expected = receiver ? receiver->GetBallReceivingPoint(ball->Position())
                                              : ball->Position() + direction * kUnaimedKickLength;
            ball->MoveInDirection(direction, expected, false, false);
        }
        if (auto* gm = Gm()) gm->DetachBall();
        // Without this the turn would finish after the kick, set ReadyToPass over Passing and
        // start aiming again.
        StopStatePreparing();
        LaunchOblateAnimation();
        _state = State::Passing;
        if (auto* gm = Gm()) gm->StartPass(false);
    }
}

void Attacker::PostPass() {
    BallControl::Ball* ball = AttachedBall();
    if (!ball) return;
    Attacker* receiver = _gameFlowStage ? _gameFlowStage->ReceivingAttacker.get() : nullptr;
    // The ball stays attached in this case, although Pass has already set the state to Passing.
    if (!receiver) {
        engine::Log::Error(TypeName() + ":: (" + gameObject()->name() + ")  Pass without a receiver");
        return;
    }
    ball->MoveToPosition(receiver->GetBallReceivingPoint(ball->Position()), false, false);
    if (auto* gm = Gm()) gm->DetachBall();
}

// Ready or not, the ball leaves along the line from the player through the ball. The flag given to
// StartShoot tells the manager whether he had finished turning. In other states the call does
// nothing.
void Attacker::Shoot() {
    if (_state == State::ReadyToShoot) {
        LaunchOblateAnimation();
        _state = State::Shooting;
        if (auto* gm = Gm()) gm->StartShoot(true);
        if (AttachedBall()) KickShot();
    } else if (_state == State::PreparingToShoot) {
        KickShot();
        StopStatePreparing();
        LaunchOblateAnimation();
        _state = State::Shooting;
        if (auto* gm = Gm()) gm->StartShoot(false);
    }
}

void Attacker::KickShot() {
    BallControl::Ball* ball = AttachedBall();
    if (!ball) return;
    const Vector3 direction = AttackerToBallDirection();
    GoalKeeper* keeper = _shotOnGoalStage ? _shotOnGoalStage->GoalKeeper.get() : nullptr;
    // The keeper affects only the expected point; the direction of the kick does not depend on
    // him.
    const Vector3 expected = keeper ? keeper->GetBallReceivingPoint(ball->Position())
                                    : ball->Position() + direction * kUnaimedKickLength;
    ball->MoveInDirection(direction, expected, true, false);
    if (auto* gm = Gm()) gm->DetachBall();
}

bool Attacker::PassRecievingSuccessful(BallControl::Ball* ball,
                                       const Configs::ReceivingAttackerConfig* config, float& passQuality) {
    // Comes before the checks, so the phone vibrates for a failed reception too.
    if (VibrationEnabled()) Sounds::Haptics::Medium();
    passQuality = 0.0f;
    if (!ball || !config || _state != State::ReadyToReceive) return false;
    if (!IsReceivingVariant(config)) return false;
    const Vector3 ballPos = ball->Position();
    const Vector3 pos = Position();
    // Taken at the ball's height, so only the side the ball comes from counts, not how high it is.
    const Vector3 radiusVector = ballPos - Vector3{pos.x, ballPos.y, pos.z};
    Zones::ZonesCircle* ring = _zonesCircle.get();
    if (!ring) return false;
    float angleFromPerfect = 0.0f;
    const bool inside = ring->RadiusVectorIsInsideAnyGoodZone(radiusVector, angleFromPerfect);
    // Quality falls evenly with the angle from the perfect direction: 0 degrees gives 1, 45 gives
    // 0.75 and 180 gives 0. It is filled in even when the ball misses the good zones; the returned
    // bool decides success.
    passQuality = engine::Mathf::InverseLerp(180.0f, 0.0f, angleFromPerfect);
    return inside;
}

// The ball is attached and its holder registered before the stage is completed, so the manager
// already knows who has the ball when it moves on. CompletePass is called only while the game
// runs, StageComplete in either case.
void Attacker::SetReceiving(BallControl::Ball* ball, float passQuality) {
    LaunchOblateAnimation();
    AttachBall(ball, false);
    GM::GameManager* gm = Gm();
    if (!gm) return;
    gm->SetFootballerWithBall(this);
    if (gm->GameRunning()) gm->CompletePass(passQuality);
    gm->StageComplete();
}

void Attacker::OnTriggerEnter(engine::Collider* other) {
    if (BallControl::Ball* ball = BallControl::Ball::FromCollider(other)) OnBallContact(ball);
}

void Attacker::OnBallContact(BallControl::Ball* ball) {
    // A passer or shooter who is still turning has the ball beside him, and touching it must not
    // count as a contact.
    if (_state == State::PreparingToPass || _state == State::PreparingToShoot) return;
    if (ball->CurrentState() != BallControl::Ball::State::Free) return;
    // StageFail below hands control to the manager, so this reference is checked before the raw
    // pointer is used again.
    engine::Ref<BallControl::Ball> keep(ball);
    if (_gameFlowStage) {
        float passQuality = 0.0f;
        if (PassRecievingSuccessful(ball, _gameFlowStage->ReceivingAttackerConfig.get(), passQuality)) {
            // Set before SetReceiving, because that calls StageComplete; set afterwards, it would
            // overwrite any state given during that call. It also ends the ring's motions.
            _state = State::Receiving;
            SetReceiving(ball, passQuality);
            return;
        }
        if (ball->CurrentState() == BallControl::Ball::State::Free) {
            if (auto* gm = Gm()) gm->StageFail();
            HideZonesCircle();
        }
    } else if (auto* gm = Gm()) {
        gm->StageFail();
    }
    // A replayed stage may have taken the ball back already; then it stays with its new holder.
    if (!keep || ball->IsFollowing()) return;
    const Vector3 direction = ball->GetBounceReflectionDirection(Position());
    const Vector3 ballPos = ball->Position();
    // Measured from the ball's ground position at the player's height. A ball at (5, 1, 2), a
    // player at height 0 and a direction of (1, 0, 0) give (8, 0, 2).
    const Vector3 expected = Vector3{ballPos.x, Position().y, ballPos.z} + direction * kReboundLength;
    ball->MoveInDirection(direction, expected, false, true);
}

void Attacker::LinkStarToZonesCircle(Stars::Star* star, float angle) {
    _linkedStar = star;
    _hasStar = star != nullptr;
    Zones::ZonesCircle* ring = _zonesCircle.get();
    // A null star clears the link. Without a ring the star is linked but not placed.
    if (!star || !ring) return;
    engine::Transform* ringTr = ring->RectTransform();
    engine::Transform* starTr = star->transform();
    starTr->SetParent(ringTr, false);
    const Vector3 dir = ring->GetDirectionByAngle(angle);
    // The ring's direction is turned into its local space, scaled to the radius and raised along
    // local z: a local direction of (0, 1, 0) gives (0, 50, 8.15). The star must already be the
    // ring's child for this position to land there.
    starTr->SetLocalPosition(ringTr->InverseTransformDirection(dir) * kLinkedStarRadius +
                             Vector3{0.0f, 0.0f, kLinkedStarHeight});
    starTr->SetRotation(engine::Quaternion::LookRotation(dir));
}

void Attacker::ShowZonesCircle() {
    if (auto* ring = _zonesCircle.get()) ring->Show(false);
    // A collected star stays hidden when the ring is shown again.
    if (auto* star = _linkedStar.get(); star && !star->IsCollected()) star->Show();
}

void Attacker::HideZonesCircle() {
    if (auto* ring = _zonesCircle.get()) ring->Hide(false);
}

void Attacker::HideArrow() {
    if (auto* arrow = _arrow.get()) arrow->Hide();
}

void Attacker::DestroyStar() {
    if (auto* star = _linkedStar.get(); star && !star->IsCollected()) star->DestroyStar();
}

void Attacker::ForceRotateTo(Vector3 target) {
    const Vector3 forward = target - Position();
    // A target closer than 0.00001 units gives no usable direction, so the present rotation is
    // kept.
    if (forward.sqrMagnitude() < 1e-10f) return;
    transform()->SetRotation(engine::Quaternion::LookRotation(forward));
}

void Attacker::Commission() {
    if (auto* ring = _zonesCircle.get()) ring->Commission();
    Footballer::Commission();
}

// The routine is stopped before the stage pointers are cleared, so it cannot resume for a level
// that is going away. The star is decommissioned before its reference is dropped, as no other
// pointer to it is held here.
void Attacker::Decommission() {
    StopStatePreparing();
    if (auto* ring = _zonesCircle.get()) ring->DecommissionZones();
    _hasStar = false;
    if (auto* star = _linkedStar.get()) star->Decommission();
    _linkedStar = nullptr;
    // The stages belong to the level being unloaded.
    _gameFlowStage = nullptr;
    _shotOnGoalStage = nullptr;
    Footballer::Decommission();
}

void Attacker::Awake() {
    Footballer::Awake();
    // Children are searched only for what is not set yet, so a ring or arrow given through the
    // setters is kept.
    if (!_zonesCircle) _zonesCircle = GetComponentInChildren<Zones::ZonesCircle>(true);
    if (!_arrow) _arrow = GetComponentInChildren<UI::FootballerArrow>(true);
}

}  // namespace Footballers
