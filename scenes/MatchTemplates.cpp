/*
 * Builds the match's objects in code and registers each builder under a "Match/..." name in the
 * runtime's template library. Register fills a template set held in per-runtime state, and several
 * builders read that state back when they run: the ring takes the zone template, the keeper and
 * the star take their effect templates, and the ball takes its tuning. A builder typically creates
 * a root, adds the behaviour component, then makes colliders, visuals and child objects and hands
 * them to the behaviour through setters. Materials, the animator controller and the streak texture
 * are made here too, the last two once per runtime.
 */
#include "scenes/MatchTemplates.h"

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ParticleObject.h"
#include "match/Attacker.h"
#include "match/Ball.h"
#include "match/BallComboEffect.h"
#include "match/BallPlace.h"
#include "match/BallTrail.h"
#include "match/Defender.h"
#include "match/FootballerArrow.h"
#include "match/Goal.h"
#include "match/GoalKeeper.h"
#include "match/GoalMouth.h"
#include "match/GoalNet.h"
#include "match/GoalPost.h"
#include "match/ScoreObject.h"
#include "match/Star.h"
#include "match/Zone.h"
#include "match/ZonesCircle.h"
#include "meta/crosspromo/InGamePromoBanner.h"
#include "pitch/Stand.h"
#include "scenes/MatchGeometry.h"
#include "scenes/RingSprite.h"
#include "scenes/models/FootballerModel.h"
#include "scenes/models/FootballerPoser.h"
#include "scenes/models/PropModels.h"
#include "scenes/models/StandModel.h"
#include "scenes/models/Textures.h"

namespace Scenes {

namespace G = MatchGeometry;
using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// State shared between Register and the builders. It is fetched through the current runtime and
// not kept in a static, so templates and cached assets of one runtime are not carried into
// another.
struct TemplateState {
    bool registered = false;
    MatchTemplateSet set;
    // Null until a configuration is given; BuildBall then falls back to a default-constructed one.
    std::shared_ptr<const Configs::BallConfig> ballConfig;
    std::shared_ptr<const engine::AnimatorController> playerAnimator;
};

// Looks the state up on each call, so a builder sees what the current runtime holds at the moment
// it runs.
TemplateState& S() {
    return engine::Runtime::Current().State<TemplateState>();
}

// Shared by the stars and by both bursts, so a collected star and its particles match.
constexpr Color kGold{1.0f, 0.82f, 0.1f, 1.0f};
// Both opaque. The good zones are bright and plain; the miss colour is dark and striped
// (HatchedRingSprite), so the two differ in brightness and pattern as well as hue.
constexpr Color kGoodZone{0.36f, 1.0f, 0.42f, 1.0f};
constexpr Color kBadZone{0.62f, 0.16f, 0.14f, 1.0f};

// Makes a new material on each call, so recolouring one object, as a blink does, leaves the others
// alone.
std::shared_ptr<engine::Material> ColorMaterial(Color c, std::string_view shader = "Standard") {
    auto m = engine::Material::Create(shader);
    m->SetColor(c);
    return m;
}

engine::MeshRenderer* AddMesh(GameObject* go, engine::PrimitiveType type, Color color,
                              std::string_view shader = "Standard") {
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetMesh(engine::MeshBuilder::Primitive(type));
    r->SetSharedMaterial(ColorMaterial(color, shader));
    return r;
}

// The object is created under its parent first, so the position, rotation and scale given here are
// local to that parent.
GameObject* Child(const char* name, GameObject* parent, Vector3 localPos = {},
                  Quaternion localRot = Quaternion::identity(), Vector3 localScale = Vector3::one()) {
    GameObject* go = GameObject::Create(name, parent->transform());
    go->transform()->SetLocalPositionAndRotation(localPos, localRot);
    go->transform()->SetLocalScale(localScale);
    return go;
}

// Built on first use and then shared by the defenders and keepers of this runtime. The four
// triggers can interrupt whichever state is playing, while the two side steps are held by bools.
// Playback position belongs to each Animator, so sharing the const controller does not tie the
// players together.
const std::shared_ptr<const engine::AnimatorController>& PlayerAnimator() {
    TemplateState& s = S();
    if (!s.playerAnimator) {
        auto c = std::make_shared<engine::AnimatorController>("Player");
        c->AddTrigger("Start").AddTrigger("End").AddTrigger("RunUp").AddTrigger("Win");
        c->AddBool("Left").AddBool("Right");
        c->AddState({"Idle", "idle", 1.0f, true, 1.0f});
        c->AddState({"Run", "run", 0.6f, true, 1.0f});
        c->AddState({"RunUp", "run_up", 0.5f, false, 1.0f});
        c->AddState({"Win", "win", 1.2f, true, 1.0f});
        c->AddState({"StepLeft", "step_left", 0.4f, true, 1.0f});
        c->AddState({"StepRight", "step_right", 0.4f, true, 1.0f});
        c->AddAnyStateTransition("Run").When("Start");
        c->AddAnyStateTransition("Idle").When("End");
        c->AddAnyStateTransition("RunUp").When("RunUp");
        c->AddAnyStateTransition("Win").When("Win");
        // A side step starts from Idle alone and falls back to Idle when its bool clears. StepLeft
        // and StepRight have no link between them, so changing sides passes through Idle, and
        // setting Left during a run does nothing until the player is idle again.
        c->AddTransition("Idle", "StepLeft").When("Left");
        c->AddTransition("Idle", "StepRight").When("Right");
        c->AddTransition("StepLeft", "Idle").WhenNot("Left");
        c->AddTransition("StepRight", "Idle").WhenNot("Right");
        // There is no condition here: the run-up passes into the run by exit time, so the caller
        // fires one trigger for the whole sequence.
        c->AddTransition("RunUp", "Run").ExitTime(1.0f);
        s.playerAnimator = c;
    }
    return s.playerAnimator;
}

// The model and the trigger every player is touched through. Returns the model holder.
Models::FootballerModel BuildBody(GameObject* root, const Models::Kit& kit, bool male, bool keeper) {
    Models::FootballerOptions options;
    // The model and the trigger below take the same height, so what is seen and what the ball
    // touches stay in step when the constant changes.
    options.height = G::kPlayerHeight;
    options.stance = keeper ? Models::Stance::Keeper : Models::Stance::Outfield;
    options.gloves = keeper;
    Models::FootballerModel model = Models::BuildFootballer(
        root->transform(), male ? Models::Gender::Male : Models::Gender::Female, kit, options);

    auto* trigger = root->AddComponent<engine::CapsuleCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetRadius(G::kPlayerTriggerRadius);
    trigger->SetHeight(G::kPlayerHeight);
    // A capsule is placed by its middle. Raising it by half the height puts its lower end at the
    // root's origin, which is at the player's feet.
    trigger->SetCenter({0, G::kPlayerHeight * 0.5f, 0});
    return model;
}

// The animator the behaviour drives, on the model, played by its poser.
engine::Animator* AddAnimator(const Models::FootballerModel& model) {
    auto* animator = model.root->AddComponent<engine::Animator>();
    animator->SetController(PlayerAnimator());
    // A model may come without a poser. The animator is still added and returned, so the behaviour
    // can be given one in either case.
    if (model.poser) model.poser->SetAnimator(animator);
    return animator;
}

// An empty marker at a fixed local offset. As a child of the root it turns and moves with the
// player, so the spot for the ball stays on the same side of the body.
BallControl::BallPlace* BuildBallPlace(GameObject* root) {
    GameObject* go = Child("BallPlace", root, G::kBallPlace);
    return go->AddComponent<BallControl::BallPlace>();
}

// The ring lies flat at the feet: its canvas plane turned face up, so its local z points up.
Zones::ZonesCircle* BuildRing(GameObject* root) {
    const Quaternion flat = Quaternion::Euler(-90.0f, 0.0f, 0.0f);
    engine::Canvas* canvas =
        engine::CreateCanvas("Ring", engine::Canvas::RenderMode::WorldSpace, root->transform());
    GameObject* ring = canvas->gameObject();
    auto* rect = ring->GetComponent<engine::RectTransform>();
    rect->SetSizeDelta({G::kRingCanvasSize, G::kRingCanvasSize});
    ring->transform()->SetLocalPositionAndRotation({0, G::kRingHeight, 0}, flat);
    // The canvas is laid out in its own units, and this scale brings it down to the pitch: its
    // width there is kRingCanvasSize times kRingScale, before any scale of the root.
    ring->transform()->SetLocalScale(Vector3::one() * G::kRingScale);
    auto* group = ring->AddComponent<engine::CanvasGroup>();
    // The ring starts hidden twice over, by zero alpha here and by the disabled canvas at the end.
    // Both have to be undone before it can be seen.
    group->SetAlpha(0.0f);
    // With this and the images' raycast targets off, a touch that falls on the ring passes through
    // to the interface.
    group->SetBlocksRaycasts(false);
    // The whole ring in the miss colour, under the good zones that are added after it.
    GameObject* gaps = engine::CreateUIObject("Gaps", ring->transform());
    auto* gapsRect = gaps->GetComponent<engine::RectTransform>();
    // Anchors on opposite corners with a zero size delta stretch the image over its parent, so it
    // follows the ring canvas whatever size that has.
    gapsRect->SetAnchors({0, 0}, {1, 1});
    gapsRect->SetSizeDelta({0, 0});
    auto* gapsImage = gaps->AddComponent<engine::Image>();
    gapsImage->SetSprite(HatchedRingSprite());
    gapsImage->SetColor(kBadZone);
    gapsImage->SetRaycastTarget(false);
    auto* circle = ring->AddComponent<Zones::ZonesCircle>();
    circle->SetCanvas(canvas);
    circle->SetCanvasGroup(group);
    circle->SetRectTransform(ring->transform());
    circle->SetGoodZonePoint(ring->transform());
    // The same rotation that was applied to the transform above. The two must agree, or a return
    // to the initial rotation would tip the ring off the ground.
    circle->SetInitialRotation(flat);
    // Read when the player is built, so the zone template must already be in the set. Register
    // keeps that order.
    circle->SetGoodZoneItem(S().set.Zone);
    canvas->SetEnabled(false);
    return circle;
}

UI::FootballerArrow* BuildArrow(GameObject* root) {
    GameObject* arrow =
        Child("Arrow", root, {0, 0.06f, 2.8f}, Quaternion::Euler(90.0f, 0.0f, 0.0f), {1.2f, 1.8f, 1.0f});
    auto* renderer = AddMesh(arrow, engine::PrimitiveType::Quad, Color{1.0f, 0.85f, 0.2f, 1.0f}, "Unlit");
    auto* component = arrow->AddComponent<UI::FootballerArrow>();
    component->SetRenderer(renderer);
    component->SetUseBlink(true);
    component->SetTargetBlinkColor(Color::white());
    component->SetBlinkDurations(0.1f, 0.1f);
    // Switched off last, after the wiring, so a new player shows no arrow until it is activated.
    arrow->SetActive(false);
    return component;
}

// The model returned by BuildBody is not kept, because an attacker is given no animator here. The
// ring and the arrow are what set it apart from the other players.
GameObject* BuildAttacker(bool male) {
    GameObject* root = GameObject::Create(male ? "Attacker (male)" : "Attacker (female)");
    auto* attacker = root->AddComponent<Footballers::Attacker>();
    attacker->SetMale(male);
    BuildBody(root, Models::Kits::Home(), male, false);
    attacker->SetBallPlace(BuildBallPlace(root));
    attacker->SetZonesCircle(BuildRing(root));
    attacker->SetArrow(BuildArrow(root));
    attacker->SetHasZonesCircle(true);
    return root;
}

// Alpha falling to nothing at both long edges of a strip (v = 0 and 1).
const std::shared_ptr<engine::Material>& SoftStreakMaterial() {
    // A type local to the function serves as the key for its slot in the runtime's state, so the
    // texture is drawn once per runtime and shared by the trails.
    struct State {
        std::shared_ptr<engine::Material> material;
    };
    auto& state = engine::Runtime::Current().State<State>();
    if (!state.material) {
        auto tex = std::make_shared<engine::Texture2D>(4, 32, "SoftStreak");
        for (int y = 0; y < 32; ++y) {
            const float v = (static_cast<float>(y) + 0.5f) / 32.0f;
            // A squared half sine across the strip, sampled at pixel centres so that both edges
            // match. Row 0 has v = 0.016 and an alpha near 0.002; rows 15 and 16 lie either side
            // of the middle and reach about 0.998.
            const float a = std::sin(v * engine::Mathf::PI);
            for (int x = 0; x < 4; ++x)
                tex->SetPixel(x, y, Color(1, 1, 1, a * a));
        }
        tex->MarkChanged();
        state.material = engine::Material::Create("UnlitTransparent", "SoftStreak");
        state.material->SetMainTexture(tex);
    }
    return state.material;
}

GameObject* BuildDefender(bool male) {
    GameObject* root = GameObject::Create(male ? "Defender (male)" : "Defender (female)");
    auto* defender = root->AddComponent<Footballers::Defender>();
    defender->SetMale(male);
    const Models::FootballerModel model = BuildBody(root, Models::Kits::Away(), male, false);
    defender->SetBallPlace(BuildBallPlace(root));
    defender->SetAnimator(AddAnimator(model));
    // A faint streak of kicked-up turf behind a running defender: soft at its edges, narrowing and
    // fading towards its tail.
    GameObject* trail = Child("Trail", root, {0, 0.2f, 0});
    auto* tr = trail->AddComponent<engine::TrailRenderer>();
    tr->time = 0.3f;
    tr->widthMultiplier = 0.5f;
    // The curve is multiplied by widthMultiplier, so the streak goes from 0.5 wide at the defender
    // to 0.15 at its tail.
    tr->widthCurve = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.3f);
    // Both ends have the same colour and differ in alpha alone, so the streak fades without
    // changing hue.
    tr->colorGradient =
        engine::Gradient::TwoColors(Color(0.92f, 1.0f, 0.9f, 0.4f), Color(0.92f, 1.0f, 0.9f, 0.0f));
    tr->material = SoftStreakMaterial();
    // The defender receives the whole object and not the renderer, so the trail is switched by
    // activating it. Left active, it would draw a streak while the defender is being placed.
    trail->SetActive(false);
    defender->SetTrail(trail);
    return root;
}

GameObject* BuildKeeper(bool male) {
    GameObject* root = GameObject::Create(male ? "GoalKeeper (male)" : "GoalKeeper (female)");
    auto* keeper = root->AddComponent<Footballers::GoalKeeper>();
    keeper->SetMale(male);
    const Models::FootballerModel model = BuildBody(root, Models::Kits::Keeper(), male, true);
    // This is the model's transform, not the root's. Moving it leaves the trigger, the ball place
    // and the cap where they are, since those belong to the root.
    keeper->SetPlyer(model.root->transform());
    keeper->SetBallPlace(BuildBallPlace(root));
    keeper->SetAnimator(AddAnimator(model));
    keeper->SetTransformCap(Child("Cap", root)->transform());
    // Hangs from the model, 1.5 above head height, so it follows the model's own movement, unlike
    // the cap.
    keeper->SetJoin(Child("Join", model.root, {0, G::kPlayerHeight + 1.5f, 0})->transform());
    keeper->SetStarTemplate(S().set.KeeperStar);
    return root;
}

GameObject* BuildBall() {
    GameObject* root = GameObject::Create("Ball");
    auto* ball = root->AddComponent<BallControl::Ball>();
    // Read at the moment the ball is built. The fallback guarantees that the ball never receives a
    // null configuration.
    ball->SetConfig(S().ballConfig ? S().ballConfig : std::make_shared<const Configs::BallConfig>());
    auto* trigger = root->AddComponent<engine::SphereCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetRadius(G::kBallRadius);
    auto* body = root->AddComponent<engine::Rigidbody>();
    // The players, the goal parts and the star carry triggers without a body, so the ball brings
    // the rigidbody that trigger contacts need. Being kinematic and free of gravity, it is moved
    // by code and is not pushed or dropped by the physics.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    engine::MeshRenderer* renderer = Models::BuildBall(root->transform(), G::kBallRadius).renderer;
    ball->SetRenderer(renderer);

    GameObject* trailObject = Child("Trail", root);
    auto* trailRenderer = trailObject->AddComponent<engine::TrailRenderer>();
    trailRenderer->time = 0.25f;
    trailRenderer->widthMultiplier = 1.0f;
    // Emission starts off, so putting a new ball into position does not leave a streak behind it.
    trailRenderer->SetEmitting(false);
    auto* trail = trailObject->AddComponent<BallControl::BallTrail>();
    trail->SetTrailRenderer(trailRenderer);
    ball->SetTrail(trail);

    auto* combo = root->AddComponent<BallControl::BallComboEffect>();
    combo->SetBallRenderer(renderer);
    GameObject* sparks = Child("ComboSparks", root);
    auto* ps = sparks->AddComponent<engine::ParticleSystem>();
    ps->main.playOnAwake = true;
    ps->main.startLifetime = {0.3f, 0.6f};
    ps->main.startSpeed = {1.0f, 3.0f};
    ps->main.startSize = {0.2f, 0.4f};
    ps->main.startColor = {Color::red(), Color::yellow()};
    // The system plays from the start but at rate zero, so no sparks appear until the rate is
    // raised. The start burst below works the other way round: it waits to be played and then
    // releases 30 particles at once.
    ps->emission.rateOverTime = 0;
    combo->AddEffect(ps, 100);
    GameObject* burst = Child("ComboStart", root);
    auto* start = burst->AddComponent<engine::ParticleSystem>();
    start->main.playOnAwake = false;
    start->main.looping = false;
    start->main.duration = 0.5f;
    start->main.startLifetime = {0.4f, 0.8f};
    start->emission.rateOverTime = 0;
    start->emission.bursts.push_back({0.0f, 30, 1, 0.01f});
    combo->SetComboStartEffect(start);
    combo->SetBallEffectColorMax(Color::red());
    return root;
}

// Centre and size are in the object's own space. As a trigger the box reports the ball without
// stopping it, so the ball's reaction is left to the behaviours.
engine::BoxCollider* TriggerBox(GameObject* go, Vector3 center, Vector3 size) {
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetCenter(center);
    box->SetSize(size);
    return box;
}

// The goal's local z runs from the goal line into the net; the mouth lies just behind the line, so
// a keeper standing on the line meets the ball first.
GameObject* BuildGoal() {
    GameObject* root = GameObject::Create("Goal");
    root->AddComponent<Goaling::Goal>();
    // These measures serve both the triggers and the visible model at the end, so the ball meets
    // the goal where it is drawn.
    const float w = G::kGoalMouthHalfWidth, h = G::kGoalHeight, d = G::kGoalDepth;

    GameObject* mouth = Child("Mouth", root);
    mouth->AddComponent<Goaling::GoalMouth>();
    // The box is centred at 0.45 d and 0.5 d deep, so it covers 0.2 d to 0.7 d behind the line.
    // Its width, 2 (w - radius), ends at the inner faces of the posts, so a ball has to pass
    // between them to reach it.
    TriggerBox(mouth, {0, h * 0.5f, d * 0.45f}, {2.0f * (w - G::kPostRadius), h - G::kPostRadius, d * 0.5f});

    auto post = [&](const char* name, Vector3 pos, Vector3 size) {
        GameObject* p = Child(name, root, pos);
        p->AddComponent<Goaling::GoalPost>();
        TriggerBox(p, {}, size);
    };
    const float t = 2.0f * G::kPostRadius;
    post("PostLeft", {-w, h * 0.5f, 0}, {t, h, t});
    post("PostRight", {w, h * 0.5f, 0}, {t, h, t});
    // The bar is one post thickness longer than the distance between the post centres, so it
    // reaches their outer faces, from -(w + radius) to w + radius, and leaves no gap at the
    // corners.
    post("Bar", {0, h, 0}, {2.0f * w + t, t, t});

    GameObject* net = Child("Net", root, {0, h * 0.5f, d});
    auto* goalNet = net->AddComponent<Goaling::GoalNet>();
    // Local z runs into the net, so the normal that faces the pitch and an arriving ball is the
    // backward one.
    goalNet->SetNormal(Vector3::back());
    TriggerBox(net, {}, {2.0f * w, h, 0.6f});
    Models::BuildGoal(root->transform(), w, h, d, G::kPostRadius);
    return root;
}

GameObject* BuildStar() {
    GameObject* root = GameObject::Create("Star");
    auto* star = root->AddComponent<Stars::Star>();
    auto* trigger = root->AddComponent<engine::SphereCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetRadius(G::kStarTriggerRadius);
    engine::MeshRenderer* renderer = Models::BuildStar(root->transform(), 1.6f).renderer;
    star->SetCollider(trigger);
    star->SetRenderer(renderer);
    star->SetDefaultColor(kGold);
    // The star's size is already in its mesh, built at 1.6, so the resting scale is one.
    star->SetDefaultScale(Vector3::one());
    star->SetDestroyColor(Color::grey());
    star->SetLinkCompensationScale({10, 10, 10});
    // Taken from the set at build time, which is why the burst is registered before the star.
    star->SetCollectEffectTemplate(S().set.StarBurst);
    return root;
}

GameObject* BuildKeeperStar() {
    GameObject* root = GameObject::Create("KeeperStar");
    engine::MeshRenderer* r = Models::BuildStar(root->transform(), 1.2f).renderer;
    if (r && r->sharedMaterial()) {
        // The material is copied before it is coloured. Setting gold on the shared one would
        // recolour whatever else uses it.
        auto gold = engine::Material::Instantiate(*r->sharedMaterial());
        gold->SetColor(kGold);
        r->SetSharedMaterial(gold);
    }
    return root;
}

GameObject* BuildStand() {
    Models::StandModel stand = Models::BuildStand();
    // The big screen on the roof shows the stand's cross-promotion banners.
    auto* promo = stand.root->AddComponent<CrossPromo::InGamePromoBanner>();
    promo->SetDefaultTexture(Models::Textures::ScreenTexture());
    promo->AddRenderer(stand.screen);
    return stand.root;
}

GameObject* BuildZone() {
    GameObject* go = engine::CreateUIObject("Zone");
    auto* rect = go->GetComponent<engine::RectTransform>();
    // The zone has no parent yet. Stretched anchors let it take the full rectangle of the ring it
    // is put into, so it lines up with the striped ring beneath.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    auto* image = go->AddComponent<engine::Image>();
    image->SetSprite(RingSprite());
    image->SetColor(kGoodZone);
    image->SetRaycastTarget(false);
    // The Zone class sets up its own image, which keeps the fill settings in one place with the
    // code that relies on them.
    Zones::Zone::ConfigureImage(*image);
    auto* zone = go->AddComponent<Zones::Zone>();
    zone->SetImage(image);
    return go;
}

GameObject* BuildScoreLabel() {
    engine::Canvas* canvas = engine::CreateCanvas("ScoreLabel", engine::Canvas::RenderMode::WorldSpace);
    GameObject* root = canvas->gameObject();
    root->GetComponent<engine::RectTransform>()->SetSizeDelta({200, 80});
    // The canvas is 200 by 80 units, so at this scale the label measures 10 by 4 in the world.
    root->transform()->SetLocalScale(Vector3::one() * 0.05f);
    GameObject* textObject = engine::CreateUIObject("Text", root->transform());
    auto* rect = textObject->GetComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    auto* text = textObject->AddComponent<engine::Text>();
    text->SetColor(Color::white());
    text->SetBold(true);
    text->SetFontSize(48);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    // A dark outline, so the points read over the white goal and the pale sky as well as the grass.
    text->SetOutline(Color(0.04f, 0.08f, 0.2f, 0.9f), 3.0f);
    text->SetRaycastTarget(false);
    auto* label = root->AddComponent<Score::ScoreObject>();
    label->SetText(text);
    return root;
}

// One burst of `count` particles and no steady emission. A particle lives up to 1.0 second, longer
// than the 0.6 second duration, so the effect can stay visible after the system's own time has run
// out.
GameObject* BuildBurst(const char* name, Color color, int count) {
    GameObject* root = GameObject::Create(name);
    auto* ps = root->AddComponent<engine::ParticleSystem>();
    ps->main.looping = false;
    ps->main.duration = 0.6f;
    ps->main.startLifetime = {0.5f, 1.0f};
    ps->main.startSpeed = {4.0f, 9.0f};
    ps->main.startSize = {0.3f, 0.7f};
    ps->main.startColor = {color, Color::white()};
    ps->main.gravityModifier = 0.5f;
    ps->shape.type = engine::ParticleSystem::ShapeType::Sphere;
    ps->emission.rateOverTime = 0;
    ps->emission.bursts.push_back({0.0f, count, 1, 0.01f});
    auto* effect = root->AddComponent<Pooling::ParticleObject>();
    effect->SetParticleSystems({ps});
    effect->SetUseAutoPooler(true);
    return root;
}

}  // namespace

// Safe to call repeatedly: the first call registers the templates, and later ones return the same
// set. The reference points into the runtime's state, so it must not be kept beyond that runtime.
const MatchTemplateSet& MatchTemplateLibrary::Register(
    std::shared_ptr<const Configs::BallConfig> ballConfig) {
    TemplateState& s = S();
    // Comes before the early return, so a later call can still replace the tuning. A null argument
    // leaves the earlier one in place.
    if (ballConfig) s.ballConfig = std::move(ballConfig);
    if (s.registered) return s.set;
    // Set before the work starts, so a nested call gets the set being filled and does not register
    // the names a second time.
    s.registered = true;
    using engine::TemplateLibrary;
    MatchTemplateSet& set = s.set;
    // Parts first: the builders of the others read them.
    set.Zone = TemplateLibrary::Register("Match/Zone", BuildZone);
    set.ScoreLabel = TemplateLibrary::Register("Match/ScoreLabel", BuildScoreLabel);
    set.GoalBurst =
        TemplateLibrary::Register("Match/GoalBurst", [] { return BuildBurst("GoalBurst", kGold, 60); });
    set.StarBurst =
        TemplateLibrary::Register("Match/StarBurst", [] { return BuildBurst("StarBurst", kGold, 20); });
    set.KeeperStar = TemplateLibrary::Register("Match/KeeperStar", BuildKeeperStar);

    GM::MatchTemplates& m = set.Match;
    // Each sex has its own template from the same builder. The lambda fixes the argument, since a
    // template's builder takes none.
    m.AttackerMale = TemplateLibrary::Register("Match/AttackerMale", [] { return BuildAttacker(true); });
    m.AttackerFemale = TemplateLibrary::Register("Match/AttackerFemale", [] { return BuildAttacker(false); });
    m.DefenderMale = TemplateLibrary::Register("Match/DefenderMale", [] { return BuildDefender(true); });
    m.DefenderFemale = TemplateLibrary::Register("Match/DefenderFemale", [] { return BuildDefender(false); });
    m.GoalKeeperMale = TemplateLibrary::Register("Match/GoalKeeperMale", [] { return BuildKeeper(true); });
    m.GoalKeeperFemale =
        TemplateLibrary::Register("Match/GoalKeeperFemale", [] { return BuildKeeper(false); });
    m.Ball = TemplateLibrary::Register("Match/Ball", BuildBall);
    m.Goal = TemplateLibrary::Register("Match/Goal", BuildGoal);
    m.Star = TemplateLibrary::Register("Match/Star", BuildStar);
    m.Stand = TemplateLibrary::Register("Match/Stand", BuildStand);
    return set;
}

// Here, unlike in Register, null is stored as given and puts later balls back on the default
// tuning.
void MatchTemplateLibrary::SetBallConfig(std::shared_ptr<const Configs::BallConfig> ballConfig) {
    S().ballConfig = std::move(ballConfig);
}

}  // namespace Scenes
