/*
 * Lists a light in RenderRegistry while it is enabled, and fetches the RenderSettings held as
 * state of the current runtime.
 */
#include "engine/render/Light.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

Vector3 Light::direction() const {
    return transform()->forward();
}

void Light::OnEnable() {
    auto& r = RenderRegistry::Get();
    r.Add(r.lights, this);
}

// Pairs with OnEnable; without it the registry would go on listing a disabled light.
void Light::OnDisable() {
    auto& r = RenderRegistry::Get();
    r.Remove(r.lights, this);
}

RenderSettings& RenderSettings::Get() {
    return Runtime::Current().State<RenderSettings>();
}

}  // namespace engine
