/*
 * Builds log prefixes, tests whether objects still exist, stops routines and maps viewport points
 * onto a canvas. The functions keep no state of their own. Component and asset prefixes both end
 * in Prefix, which fixes their common layout.
 */
#include "framework/SceneExt.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Random.h"
#include "framework/IGenericPoolElement.h"
#include "framework/StringCache.h"

namespace Utility {

std::string_view SceneExt::ToStringNonAlloc(bool value) {
    return value ? StringCache::True : StringCache::False;
}

bool SceneExt::IsActive(const engine::Component* component) {
    return component && component->isActiveAndEnabled();
}

bool SceneExt::IsAlive(const engine::Component* component) {
    return engine::IsAlive(component);
}

void SceneExt::Kill(const engine::RoutineHandle& routine, const engine::Component*) {
    routine.Stop();
}

void SceneExt::KillSafe(const engine::RoutineHandle& routine, const engine::Component*) {
    routine.Stop();
}

void SceneExt::Stop(engine::RoutineHandle& routine, const engine::Component*) {
    routine.Stop();
    routine = {};
}

std::string SceneExt::Prefix(std::string_view typeName, std::string_view objectName) {
    std::string s;
    // The 6 covers the fixed text, ":: (" plus ") ": "Door" and "Hall" give "Door:: (Hall) ", 4 +
    // 4 + 6 = 14 characters.
    s.reserve(typeName.size() + objectName.size() + 6);
    s.append(typeName).append(":: (").append(objectName).append(") ");
    return s;
}

std::string SceneExt::ComponentName(const engine::Component* component) {
    if (!component) return Prefix("null", "");
    const engine::GameObject* go = component->gameObject();
    return Prefix(component->TypeName(), go ? std::string_view(go->name()) : std::string_view());
}

void SceneExt::LogComponentNotAssigned(const engine::Component* component) {
    engine::Log::Error(ComponentName(component) + " Component not assigned in the inspector");
}

std::string SceneExt::GenerateUniqueId() {
    return engine::Random::Guid();
}

// Being inactive or disabled does not stop the call; only a null or destroyed element is skipped.
void SceneExt::DecommisionIfActive(Pooling::IGenericPoolElement* element) {
    if (!element) return;
    // An element that is itself a component answers for its own destruction; the game object is
    // asked only for the others.
    if (auto* c = dynamic_cast<engine::Component*>(element)) {
        if (c->IsDestroyed()) return;
    } else if (!engine::IsAlive(element->gameObject())) {
        return;
    }
    element->Decommission();
}

engine::Vector2 SceneExt::ViewportToCanvas(engine::Vector2 viewportPoint, engine::Vector2 canvasSize) {
    // On an 800 x 600 canvas the viewport point (0.5, 0.5) lands on (0, 0), and (1, 0) on (400,
    // -300).
    return {viewportPoint.x * canvasSize.x - canvasSize.x * 0.5f,
            viewportPoint.y * canvasSize.y - canvasSize.y * 0.5f};
}

std::string SceneExt::ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* dem = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // The text is copied here because the demangler's buffer is malloc'ed and freed on the next
    // line; if demangling fails, the raw name is used and free(nullptr) does nothing.
    std::string name = (status == 0 && dem) ? dem : type.name();
    std::free(dem);
    auto pos = name.rfind("::");
    if (pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

}  // namespace Utility
