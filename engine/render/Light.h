#pragma once
// The sun. The renderer lights with the first enabled directional light (along its forward axis),
// or with RenderSettings' default sun when the scene has none.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct RenderRegistry;

class Light : public Component {
public:
    enum class Type : uint8_t { Directional = 0 };
    Type type() const { return Type::Directional; }
    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float intensity() const { return _intensity; }
    void SetIntensity(float v) { _intensity = v; }
    // The direction the light travels.
    Vector3 direction() const;
    uint64_t serial() const { return _serial; }
    std::string TypeName() const override { return "Light"; }
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct RenderRegistry;
    int _registrySlot = -1;
    uint64_t _serial = 0;
    Color _color = Color::FromBytes(255, 244, 214);
    float _intensity = 1.0f;
};

// Scene-wide lighting and the look of the sky and blob shadows, per runtime.
struct RenderSettings {
    static RenderSettings& Get();

    // Hemispheric ambient: sky colour on faces pointing up, ground colour on faces pointing down.
    Color ambientSkyColor = Color::FromBytes(178, 196, 220);
    Color ambientGroundColor = Color::FromBytes(96, 92, 84);
    float ambientIntensity = 0.55f;
    // Used when no Light is enabled.
    bool defaultSun = true;
    Vector3 defaultSunDirection = Vector3{0.3f, -1.0f, 0.45f}.normalized();
    Color defaultSunColor = Color::FromBytes(255, 244, 214);
    float defaultSunIntensity = 0.75f;
    // Strength of the highlight (0 turns it off).
    float specularStrength = 0.18f;

    // The sky of cameras that clear with ClearFlags::Skybox: top to horizon.
    Color skyTopColor = Color::FromBytes(66, 128, 204);
    Color skyHorizonColor = Color::FromBytes(170, 206, 235);

    // Blob shadows: drawn at this height, fading out as the caster rises to shadowFadeHeight.
    float shadowGroundHeight = 0.02f;
    float shadowFadeHeight = 10.0f;
    float shadowStrength = 0.45f;
    // Disc radius relative to the caster's horizontal extent.
    float shadowScale = 1.1f;
};

}  // namespace engine
