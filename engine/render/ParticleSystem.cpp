/*
 * Simulates particles on the CPU and keeps them in a flat array. Enabling the component registers
 * it for rendering and may start it; each Update then ages and moves the live particles before
 * emitting new ones for the time that passed. Emission runs on its own clock, which is cut at loop
 * ends and feeds both the steady rate and the bursts. Two flags track the state: one for emitting,
 * and one for playing that outlasts it until the last particle dies.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;

struct ParticleSeeds {
    uint32_t next = 0x2545F491u;
};

// Spreads consecutive counter values into very different seeds, so systems that wake one after
// another do not look alike. The result is never zero.
uint32_t Scramble(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x ? x : 1u;
}
}  // namespace

void ParticleSystem::Awake() {
    auto& seeds = Runtime::Current().State<ParticleSeeds>();
    _random.Seed(Scramble(seeds.next++));
    // Made when its object first switches on, which for a pooled effect is when the level loads.
    ReserveParticles();
}

float ParticleSystem::Random01() {
    return _random.Fraction();
}

Vector3 ParticleSystem::RandomUnit() {
    // An even z with an even angle covers the sphere evenly, whereas two even angles would crowd
    // the poles. The clamp below keeps rounding from giving sqrt a negative number.
    float z = Random01() * 2.0f - 1.0f;
    float a = Random01() * 2.0f * Mathf::PI;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

void ParticleSystem::ResetEmissionClock() {
    _time = 0.0f;
    _loop = 0;
    _emitCarry = 0.0f;
    _burstCycles.assign(emission.bursts.size(), 0);
}

void ParticleSystem::Play() {
    // An inactive system never simulates, so it would stay alive forever.
    if (!isActiveAndEnabled()) return;
    // Calling Play during emission changes nothing. After Stop it restarts the clock, even while
    // old particles are still alive, and keeps those particles.
    if (_playing && _emitting) return;
    ResetEmissionClock();
    _playing = true;
    _emitting = true;
}

// Live particles finish their lives; Simulate clears the playing flag once the last one is gone.
void ParticleSystem::Stop() {
    _emitting = false;
    if (_particles.empty()) _playing = false;
}

void ParticleSystem::Clear() {
    _particles.clear();
    if (!_emitting) _playing = false;
}

bool ParticleSystem::IsAlive() const {
    return (_playing && _emitting) || !_particles.empty();
}

// Time within the current loop, 0 during the start delay. With a clock of 7.5, delay 1, duration 3
// and two loops done, it is 7.5 - 1 - 6 = 0.5.
float ParticleSystem::time() const {
    return std::max(0.0f,
                    _time - main.startDelay - static_cast<float>(_loop) * std::max(main.duration, 1e-4f));
}

void ParticleSystem::SetSimulationSpace(SimulationSpace space) {
    if (space == _space) return;
    // Keep live particles where they are on screen.
    Transform* t = transform();
    if (t && !_particles.empty()) {
        for (Particle& p : _particles) {
            if (space == SimulationSpace::World) {
                p.position = t->TransformPoint(p.position);
                p.velocity = t->TransformVector(p.velocity);
            } else {
                p.position = t->InverseTransformPoint(p.position);
                p.velocity = t->worldToLocalMatrix().MultiplyVector(p.velocity);
            }
        }
    }
    _space = space;
}

Matrix4x4 ParticleSystem::simulationToWorld() const {
    return _space == SimulationSpace::World ? Matrix4x4::identity() : transform()->localToWorldMatrix();
}

void ParticleSystem::ReserveParticles() {
    const auto cap = static_cast<size_t>(std::max(0, main.maxParticles));
    if (_particles.capacity() < cap) _particles.reserve(cap);
}

// Works without Play, since Simulate moves particles whether or not the system is playing.
// Whatever exceeds the cap is dropped: with 98 alive and a maximum of 100, a request for 5 adds 2.
void ParticleSystem::Emit(int count) {
    if (count <= 0 || !isActiveAndEnabled()) return;
    size_t cap = static_cast<size_t>(std::max(0, main.maxParticles));
    // Checked again here because the maximum may have been raised since Awake.
    if (_particles.capacity() < cap) _particles.reserve(cap);
    for (int i = 0; i < count && _particles.size() < cap; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    const ShapeModule& s = shape;
    Vector3 pos, dir{0, 0, 1};
    if (s.enabled) {
        float thick = Mathf::Clamp01(s.radiusThickness);
        switch (s.type) {
            case ShapeType::Cone: {
                float a = Random01() * 2.0f * Mathf::PI;
                // The square root spreads points evenly over the disc's area. Thickness 0 puts
                // them all on the rim; thickness 0.5 with a random 0.25 gives a radius of 1 + (0.5
                // - 1) * 0.5 = 0.75.
                float r = Mathf::LerpUnclamped(1.0f, std::sqrt(Random01()), thick);
                Vector2 onDisc{std::cos(a) * r, std::sin(a) * r};
                pos = {onDisc.x * s.radius, onDisc.y * s.radius, 0};
                // Limited to 89 degrees because the tangent grows without bound towards 90.
                // Directions lean out with distance from the axis, so a particle from the centre
                // goes straight ahead.
                float spread = std::tan(Mathf::Clamp(s.angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
                if (s.radius <= 0.0f) {
                    // A point cone: any direction inside the angle.
                    float rr = std::sqrt(Random01());
                    onDisc = {std::cos(a) * rr, std::sin(a) * rr};
                }
                dir = Vector3{onDisc.x * spread, onDisc.y * spread, 1.0f}.normalized();
                break;
            }
            case ShapeType::Sphere:
            case ShapeType::Hemisphere: {
                dir = RandomUnit();
                if (s.type == ShapeType::Hemisphere) dir.z = std::fabs(dir.z);
                // The cube root does for a volume what the square root does for a disc.
                float r = Mathf::LerpUnclamped(1.0f, std::cbrt(Random01()), thick);
                pos = dir * (s.radius * r);
                break;
            }
            case ShapeType::Box:
                pos = {(Random01() - 0.5f) * s.boxSize.x, (Random01() - 0.5f) * s.boxSize.y,
                       (Random01() - 0.5f) * s.boxSize.z};
                break;
            case ShapeType::Circle: {
                float a = Random01() * 2.0f * Mathf::PI;
                float r = Mathf::LerpUnclamped(1.0f, std::sqrt(Random01()), thick);
                dir = {std::cos(a), std::sin(a), 0};
                pos = dir * (s.radius * r);
                break;
            }
            case ShapeType::Point:
                break;
        }
        if (s.randomizeDirection > 0.0f)
            dir = Vector3::Lerp(dir, RandomUnit(), s.randomizeDirection).normalized();
        Quaternion q = Quaternion::Euler(s.rotation);
        // The shape is turned about its own origin and then moved, so its rotation does not swing
        // its position.
        pos = s.position + q * pos;
        dir = q * dir;
        if (dir.sqrMagnitude() == 0.0f) dir = {0, 0, 1};
    }
    Particle p;
    // The floor keeps the age / lifetime divisions for colour and size away from zero.
    p.lifetime = std::max(1e-3f, main.startLifetime.Lerp(Random01()));
    float speed = main.startSpeed.Lerp(Random01());
    p.startSize = main.startSize.Lerp(Random01());
    p.rotation = main.startRotation.Lerp(Random01());
    p.startColor = Color::Lerp(main.startColor.min, main.startColor.max, Random01());
    if (_space == SimulationSpace::World) {
        Transform* t = transform();
        p.position = t->TransformPoint(pos);
        p.velocity = t->TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    _particles.push_back(p);
}

// Takes times counted from the end of the start delay and handles one loop per pass. With duration
// 2, rate 5 and a step from 1.5 to 2.5, the first half brings the carry to 2.5 and emits 2, and
// the second brings it to 3 and emits 3.
void ParticleSystem::EmitBetween(float from, float to) {
    float d = std::max(main.duration, 1e-4f);
    if (_burstCycles.size() != emission.bursts.size()) _burstCycles.resize(emission.bursts.size(), 0);
    while (from < to && _emitting) {
        float loopStart = static_cast<float>(_loop) * d;
        float loopEnd = loopStart + d;
        float segEnd = std::min(to, loopEnd);
        if (_emissionEnabled) {
            _emitCarry += static_cast<float>(std::max(0, emission.rateOverTime)) * (segEnd - from);
            int n = static_cast<int>(std::floor(_emitCarry));
            // The fraction is kept for the next step; otherwise a low rate at a high frame rate
            // would never emit.
            _emitCarry -= static_cast<float>(n);
            Emit(n);
            for (size_t i = 0; i < emission.bursts.size(); ++i) {
                const ParticleBurst& b = emission.bursts[i];
                int cycles = std::max(1, b.cycles);
                while (_burstCycles[i] < cycles) {
                    float at =
                        loopStart + b.time + static_cast<float>(_burstCycles[i]) * std::max(0.0f, b.interval);
                    // A burst due exactly at the end of the segment is left for the next one, so
                    // it cannot fire twice. The loop lets a long step catch up on several cycles.
                    if (at >= segEnd) break;
                    ++_burstCycles[i];
                    if (at >= loopStart && at < loopEnd) Emit(b.count);
                }
            }
        }
        if (segEnd < loopEnd) break;
        if (main.looping) {
            ++_loop;
            // Each loop plays its bursts afresh.
            std::fill(_burstCycles.begin(), _burstCycles.end(), 0);
        } else {
            _emitting = false;
        }
        from = segEnd;
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    // Age and move what exists, then emit: a new particle starts where it was born.
    if (!_particles.empty()) {
        Vector3 g{0, -kGravity * main.gravityModifier, 0};
        // Gravity points down in the world, so for local particles it has to be turned into the
        // object's space.
        if (_space == SimulationSpace::Local && main.gravityModifier != 0.0f)
            g = transform()->InverseTransformDirection(g);
        for (size_t i = 0; i < _particles.size();) {
            Particle& p = _particles[i];
            p.age += dt;
            if (p.age >= p.lifetime) {
                // The last particle fills the gap, which is cheap but does not keep the order. i
                // stays put so that the moved particle is also updated in this step.
                p = _particles.back();
                _particles.pop_back();
                continue;
            }
            p.velocity += g * dt;
            p.position += p.velocity * dt;
            ++i;
        }
    }
    if (_playing && _emitting) {
        float prev = _time;
        _time += dt;
        // Cuts off the part of the step inside the delay: delay 1 and a step from 0.75 to 1.25
        // emit for 0 to 0.25.
        float from = std::max(0.0f, prev - main.startDelay);
        float to = _time - main.startDelay;
        if (to > 0.0f) EmitBetween(from, to);
    }
    if (!_emitting && _particles.empty()) _playing = false;
}

void ParticleSystem::Update() {
    float dt = main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    Simulate(dt * main.simulationSpeed);
}

Color ParticleSystem::ParticleColor(const Particle& p) const {
    Color c = p.startColor;
    // The ratio stays below 1, because Simulate removes a particle as soon as its age reaches its
    // lifetime.
    if (colorOverLifetime.enabled) c = c * colorOverLifetime.color.Evaluate(p.age / p.lifetime);
    return c;
}

float ParticleSystem::ParticleSize(const Particle& p) const {
    float s = p.startSize;
    if (sizeOverLifetime.enabled && sizeOverLifetime.size.length() > 0)
        s *= sizeOverLifetime.size.Evaluate(p.age / p.lifetime);
    return s;
}

void ParticleSystem::OnEnable() {
    auto& r = RenderRegistry::Get();
    r.Add(r.particleSystems, this);
    if (main.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    auto& r = RenderRegistry::Get();
    r.Remove(r.particleSystems, this);
    // A pooled effect comes back clean.
    _emitting = false;
    // Clearing keeps the vector's capacity, so switching the effect on again need not allocate.
    _particles.clear();
    _playing = false;
}

}  // namespace engine
