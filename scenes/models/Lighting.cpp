/*
 * Fills the current render settings with fixed daytime values, then creates a light object for the
 * sun and returns it, so the caller can adjust or remove it.
 */
#include "scenes/models/Lighting.h"

#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "scenes/models/Palette.h"

namespace Models {

using Palette::Rgb;

engine::GameObject* ApplyStadiumLighting(engine::Transform* parent) {
    engine::RenderSettings& rs = engine::RenderSettings::Get();
    rs.ambientSkyColor = Rgb(190, 210, 236);
    rs.ambientGroundColor = Rgb(120, 112, 100);
    rs.ambientIntensity = 0.62f;
    rs.skyTopColor = Rgb(52, 120, 210);
    rs.skyHorizonColor = Rgb(186, 218, 244);
    rs.specularStrength = 0.16f;
    rs.shadowStrength = 0.4f;
    rs.shadowScale = 1.2f;
    // A repeated call merely overwrites the settings above but asks for another Sun here, so drop
    // the returned one before relighting.
    engine::GameObject* sun = engine::GameObject::Create("Sun", parent);
    sun->transform()->SetRotation(engine::Quaternion::Euler(48.0f, 28.0f, 0.0f));
    auto* light = sun->AddComponent<engine::Light>();
    light->SetColor(Rgb(255, 242, 218));
    light->SetIntensity(0.85f);
    return sun;
}

}  // namespace Models
