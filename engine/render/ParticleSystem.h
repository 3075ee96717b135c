#pragma once
// A CPU particle system: emission over time and in bursts from a shape, gravity, colour and size
// over lifetime, simulated each frame on scaled time and drawn as camera-facing billboards.
// Emission along the shape's +z: rotate the shape (shape.rotation) or the object to aim it; for
// example shape.rotation = (-90, 0, 0) sprays upwards. Its randomness has its own generator, so
// effects never shift the game's random sequence.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/render/Gradient.h"

namespace engine {

class Material;
struct RenderRegistry;

// A value drawn evenly between two bounds (equal bounds: a constant).
struct MinMaxFloat {
    float min = 0.0f, max = 0.0f;
    constexpr MinMaxFloat() = default;
    constexpr MinMaxFloat(float v) : min(v), max(v) {}
    constexpr MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
    float Lerp(float t) const { return min + (max - min) * t; }
};

struct MinMaxColor {
    Color min = Color::white(), max = Color::white();
    constexpr MinMaxColor() = default;
    constexpr MinMaxColor(Color c) : min(c), max(c) {}
    constexpr MinMaxColor(Color lo, Color hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into each loop
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;  // between cycles
};

class ParticleSystem : public Component {
public:
    enum class SimulationSpace { Local, World };
    enum class ShapeType : uint8_t { Cone = 0, Sphere, Hemisphere, Box, Circle, Point };
    enum class RenderMode : uint8_t { Billboard = 0, HorizontalBillboard, VerticalBillboard };

    struct MainModule {
        float duration = 5.0f;
        bool looping = true;
        float startDelay = 0.0f;
        MinMaxFloat startLifetime{5.0f};
        MinMaxFloat startSpeed{5.0f};
        MinMaxFloat startSize{1.0f};
        MinMaxFloat startRotation{0.0f};  // degrees
        MinMaxColor startColor;
        float gravityModifier = 0.0f;  // times 9.81 downwards
        float simulationSpeed = 1.0f;
        bool useUnscaledTime = false;
        bool playOnAwake = true;  // plays each time it is enabled
        int maxParticles = 1000;
    };
    struct EmissionModule {
        int rateOverTime = 10;  // particles per second
        std::vector<ParticleBurst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;  // off: from the centre along +z
        ShapeType type = ShapeType::Cone;
        float angle = 25.0f;  // cone half-angle, degrees
        float radius = 1.0f;
        float radiusThickness = 1.0f;  // 1 emits from the whole volume, 0 from the surface
        Vector3 boxSize{1, 1, 1};
        Vector3 position;
        Vector3 rotation;                 // Euler degrees
        float randomizeDirection = 0.0f;  // 0..1
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Gradient color;
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        AnimationCurve size;  // multiplier over normalized age
    };
    struct RendererModule {
        RenderMode mode = RenderMode::Billboard;
        std::shared_ptr<Material> material;  // null: soft round particles
        int sortingOrder = 0;
        int layer = 0;
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    RendererModule rendering;

    // Starts (or restarts after Stop) emitting; particles still alive are kept. Ignored while the
    // component is not active and enabled (disabling stops and clears it).
    void Play();
    // Stops emitting; live particles play out.
    void Stop();
    // Removes every particle at once.
    void Clear();
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Storage for maxParticles now, for a system whose first emission comes in play.
    void ReserveParticles();
    // True from Play() until emission has ended and every particle has died.
    bool IsAlive() const;
    bool emissionEnabled() const { return _emissionEnabled; }
    void SetEmissionEnabled(bool enabled) { _emissionEnabled = enabled; }
    void SetSimulationSpace(SimulationSpace space);
    SimulationSpace simulationSpace() const { return _space; }

    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _playing && _emitting; }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    // Seconds since Play, within the current loop.
    float time() const;

    // Advances the simulation (Update calls it with the frame's delta).
    void Simulate(float dt);

    struct Particle {
        Vector3 position;  // in simulation space
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float startSize = 1.0f;
        float rotation = 0.0f;  // degrees
        Color startColor = Color::white();
    };
    const std::vector<Particle>& particles() const { return _particles; }
    Color ParticleColor(const Particle& p) const;
    float ParticleSize(const Particle& p) const;
    // Simulation space to world: identity for world simulation.
    Matrix4x4 simulationToWorld() const;

    uint64_t serial() const { return _serial; }
    std::string TypeName() const override { return "ParticleSystem"; }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend struct RenderRegistry;
    void EmitOne();
    void EmitBetween(float from, float to);
    void ResetEmissionClock();
    float Random01();
    Vector3 RandomUnit();

    int _registrySlot = -1;
    uint64_t _serial = 0;
    SimulationSpace _space = SimulationSpace::Local;
    bool _emissionEnabled = true;
    bool _playing = false;
    bool _emitting = false;
    float _time = 0.0f;  // since Play, delay included
    int _loop = 0;
    float _emitCarry = 0.0f;
    std::vector<int> _burstCycles;  // cycles fired in the current loop, per burst
    std::vector<Particle> _particles;
    RandomSource _random{0x9e3779b9u};  // cosmetic, one per system
};

}  // namespace engine
