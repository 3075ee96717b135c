#pragma once
// Small scene pieces for the tests of the ball, the footballers, the rings, the goal and the stars:
// a pooler, a running match controller that counts what it is told, and the players' templates
// built the way the game's templates are (sizes and children as the scene expects them).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/BallConfig.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/GenericPooler.h"
#include "match/Attacker.h"
#include "match/Ball.h"
#include "match/BallPlace.h"
#include "match/BallTrail.h"
#include "match/Defender.h"
#include "match/GameManager.h"
#include "match/Goal.h"
#include "match/GoalKeeper.h"
#include "match/GoalMouth.h"
#include "match/GoalNet.h"
#include "match/GoalPost.h"
#include "match/Star.h"
#include "match/Zone.h"
#include "match/ZonesCircle.h"
#include "profile/PlayerProfile.h"

namespace players {

constexpr float kDt = 1.0f / 60.0f;

// Frames of a fixed 60 Hz clock, with the physics stepping once per frame.
inline void Step(int frames = 1) {
    engine::Runtime::Current().Run(frames, kDt);
}

inline void UseFrameLockedPhysics() {
    engine::Time::SetFixedDeltaTime(kDt);
}

inline Pooling::GenericPooler* MakePooler() {
    return engine::GameObject::Create("Pools")->AddComponent<Pooling::GenericPooler>();
}

// The match controller in its running state, counting the stage failures and completions it hears.
struct Match {
    GM::GameManager* gm = nullptr;
    int healthEnded = 0;
    int passCompleted = 0;
    float lastQuality = -1.0f;
    std::vector<bool> passStarted;
    int passAiming = 0;

    PlayerControl::PlayerProfile* profile = nullptr;
    std::vector<engine::ScopedConnection> listening;

    Match() {
        profile = engine::GameObject::Create("Profile")->AddComponent<PlayerControl::PlayerProfile>();
        profile->SetVibrationEnabled(false);
        gm = engine::GameObject::Create("GameManager")->AddComponent<GM::GameManager>();
        listening.push_back(gm->HealthEnded.Add([this](std::int64_t) { ++healthEnded; }));
        listening.push_back(gm->PassCompleted.Add([this](float q) {
            ++passCompleted;
            lastQuality = q;
        }));
        listening.push_back(gm->PassStarted.Add([this](bool aimed) { passStarted.push_back(aimed); }));
        listening.push_back(gm->PassAimingStarted.Add([this] { ++passAiming; }));
        gm->SetState(GM::GameManager::State::GameRunning);
    }
    // The level's ball, taken from the pool as the match flow takes it.
    BallControl::Ball* SpawnBall(const engine::Template* ballTemplate) {
        GM::MatchTemplates templates;
        templates.Ball = ballTemplate;
        gm->SetTemplates(templates);
        gm->SpawnBall();
        return gm->Ball();
    }
    // A lost stage ends the health at once, so every failure reported in a running match shows
    // here; the match is set running again so that the next one shows too.
    int Failures() const { return healthEnded; }
    void Rearm() { gm->SetState(GM::GameManager::State::GameRunning); }
};

// A ball config whose flights are easy to follow: constant speed, no height.
inline std::shared_ptr<Configs::BallConfig> FlatBallConfig() {
    auto c = std::make_shared<Configs::BallConfig>();
    c->SpeedCurve = engine::AnimationCurve::Constant(0, 1, 1);
    c->PowerfulSpeedCurve = engine::AnimationCurve::Constant(0, 1, 1);
    c->MoveInDirectionPosYCurve = engine::AnimationCurve::Constant(0, 1, 0);
    c->PowerfulMoveInDirectionPosYCurve = engine::AnimationCurve::Constant(0, 1, 0);
    return c;
}

// The ball as the ball template makes it: a trigger sphere of radius 0.7 on a kinematic body, a
// trail, the ball and its trail component.
inline engine::GameObject* BuildBall(std::shared_ptr<const Configs::BallConfig> config) {
    engine::GameObject* go = engine::GameObject::Create("Ball");
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.7f);
    sphere->SetIsTrigger(true);
    go->AddComponent<engine::TrailRenderer>();
    go->AddComponent<BallControl::BallTrail>();
    go->AddComponent<BallControl::Ball>()->SetConfig(std::move(config));
    return go;
}

inline BallControl::Ball* MakeBall(std::shared_ptr<const Configs::BallConfig> config = FlatBallConfig(),
                                   engine::Vector3 position = {0, 0.7f, 0}) {
    engine::Runtime& rt = engine::Runtime::Current();
    rt.BeginBuild();
    engine::GameObject* go = BuildBall(std::move(config));
    go->transform()->SetPosition(position);
    rt.EndBuild();
    return go->GetComponent<BallControl::Ball>();
}

inline engine::Template BallTemplate(std::shared_ptr<const Configs::BallConfig> config = FlatBallConfig()) {
    return engine::Template("Ball", [config] { return BuildBall(config); });
}

// The zone template: a 100 x 100 radial-fill image centred on the ring.
inline engine::Template MakeZoneTemplate() {
    return engine::Template("Zone", [] {
        engine::GameObject* go = engine::GameObject::Create("Zone");
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta({100.0f, 100.0f});
        auto* image = go->AddComponent<engine::Image>();
        Zones::Zone::ConfigureImage(*image);
        go->AddComponent<Zones::Zone>();
        return go;
    });
}

// A ring on its own world-space canvas lying face up (local z up) under `parent`, 100 canvas units
// across at a scale of 0.1, so 5 world units in radius. The ring object sits at its parent's
// origin: the zones copy its local placement.
inline Zones::ZonesCircle* BuildRing(const engine::Template* zoneTemplate, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("ZonesCircle", parent);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({100.0f, 100.0f});
    rect->SetPivot({0.5f, 0.5f});
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::Canvas::RenderMode::WorldSpace);
    go->AddComponent<engine::CanvasGroup>()->SetAlpha(0.0f);
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalRotation(engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    go->transform()->SetLocalScale({0.1f, 0.1f, 0.1f});
    auto* ring = go->AddComponent<Zones::ZonesCircle>();
    ring->SetGoodZoneItem(zoneTemplate);
    return ring;
}

inline Zones::ZonesCircle* MakeRing(const engine::Template* zoneTemplate,
                                    engine::Transform* parent = nullptr) {
    engine::Runtime& rt = engine::Runtime::Current();
    rt.BeginBuild();
    Zones::ZonesCircle* ring = BuildRing(zoneTemplate, parent);
    rt.EndBuild();
    return ring;
}

// The attacker template: a trigger capsule of radius 2.2 whose lower end sits at the ball's height
// (a ball of radius 0.7 touches it 2.9 from his axis, 1.4 before the ball-receiving point 1.5 in
// front of him: more than a frame's travel at 80 u/s), the ball place, the ring on a holder just
// above the ground.
constexpr float kAttackerTriggerRadius = 2.2f;

inline engine::GameObject* BuildAttacker(const engine::Template* zoneTemplate) {
    engine::GameObject* go = engine::GameObject::Create("Attacker");
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(kAttackerTriggerRadius);
    capsule->SetHeight(5.0f);
    capsule->SetCenter({0, 1.0f, 0});
    capsule->SetIsTrigger(true);
    auto* place = engine::GameObject::Create("BallPlace", go->transform());
    place->transform()->SetLocalPosition({0, 0.7f, 1.5f});
    place->AddComponent<BallControl::BallPlace>();
    auto* holder = engine::GameObject::Create("Ring", go->transform());
    holder->transform()->SetLocalPosition({0, 0.05f, 0});
    BuildRing(zoneTemplate, holder->transform());
    go->AddComponent<Footballers::Attacker>();
    return go;
}

inline Footballers::Attacker* MakeAttacker(const engine::Template* zoneTemplate, engine::Vector3 position,
                                           float yaw = 0.0f, const char* guid = "A") {
    engine::Runtime& rt = engine::Runtime::Current();
    rt.BeginBuild();
    engine::GameObject* go = BuildAttacker(zoneTemplate);
    rt.EndBuild();
    auto* attacker = go->GetComponent<Footballers::Attacker>();
    attacker->Init({position, engine::Quaternion::AngleAxis(yaw, engine::Vector3::up())}, {guid}, {});
    return attacker;
}

// The defender template: a trigger capsule of radius 2.6 with its lower end at the ball's height, so
// that a defender on the tackle point 4.5 in front of an attacker touches the ball held 1.5 in front
// of him (3.0 away); a bare animator and a trail object shown while its stage runs.
constexpr float kDefenderTriggerRadius = 2.6f;

inline engine::GameObject* BuildDefender() {
    engine::GameObject* go = engine::GameObject::Create("Defender");
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(kDefenderTriggerRadius);
    capsule->SetHeight(6.0f);
    capsule->SetCenter({0, 1.1f, 0});
    capsule->SetIsTrigger(true);
    auto* place = engine::GameObject::Create("BallPlace", go->transform());
    place->transform()->SetLocalPosition({0, 0.7f, 1.5f});
    place->AddComponent<BallControl::BallPlace>();
    go->AddComponent<engine::Animator>();
    auto* trail = engine::GameObject::Create("Trail", go->transform());
    trail->SetActive(false);
    go->AddComponent<Footballers::Defender>()->SetTrail(trail);
    return go;
}

inline Footballers::Defender* MakeDefender(engine::Vector3 position, float yaw = 0.0f,
                                           std::vector<engine::Vector3> path = {}) {
    engine::Runtime& rt = engine::Runtime::Current();
    rt.BeginBuild();
    engine::GameObject* go = BuildDefender();
    rt.EndBuild();
    auto* defender = go->GetComponent<Footballers::Defender>();
    defender->Init({position, engine::Quaternion::AngleAxis(yaw, engine::Vector3::up())}, {"D"},
                   {std::move(path)});
    return defender;
}

// The keeper template: a trigger capsule of radius 1.5, the model holder, the cap point the goal
// is placed at (on the goal line behind him), and the join the carried star hangs from.
inline engine::GameObject* BuildKeeper(const engine::Template* carriedStar) {
    engine::GameObject* go = engine::GameObject::Create("GoalKeeper");
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(1.5f);
    capsule->SetHeight(5.0f);
    capsule->SetCenter({0, 2.5f, 0});
    capsule->SetIsTrigger(true);
    auto* place = engine::GameObject::Create("BallPlace", go->transform());
    place->transform()->SetLocalPosition({0, 0.7f, 1.5f});
    place->AddComponent<BallControl::BallPlace>();
    auto* model = engine::GameObject::Create("Model", go->transform());
    auto* cap = engine::GameObject::Create("Cap", go->transform());
    cap->transform()->SetLocalPosition({0, 0, -1.0f});
    auto* join = engine::GameObject::Create("Join", go->transform());
    join->transform()->SetLocalPosition({0, 4.5f, 0});
    go->AddComponent<engine::Animator>();
    auto* keeper = go->AddComponent<Footballers::GoalKeeper>();
    keeper->SetPlyer(model->transform());
    keeper->SetTransformCap(cap->transform());
    keeper->SetJoin(join->transform());
    keeper->SetStarTemplate(carriedStar);
    return go;
}

inline Footballers::GoalKeeper* MakeKeeper(const engine::Template* carriedStar, engine::Vector3 position) {
    engine::Runtime& rt = engine::Runtime::Current();
    rt.BeginBuild();
    engine::GameObject* go = BuildKeeper(carriedStar);
    rt.EndBuild();
    auto* keeper = go->GetComponent<Footballers::GoalKeeper>();
    keeper->Init({position, engine::Quaternion::AngleAxis(180.0f, engine::Vector3::up())}, {"K"}, {});
    return keeper;
}

// The star template: a trigger sphere of radius 1, a renderer with its own colour, the star.
inline engine::GameObject* BuildStar() {
    engine::GameObject* go = engine::GameObject::Create("Star");
    go->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterial(engine::Material::Create("Standard", "Star"));
    auto* star = go->AddComponent<Stars::Star>();
    star->SetDefaultColor(engine::Color::yellow());
    return go;
}

}  // namespace players
