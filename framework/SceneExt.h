#pragma once
// Small helpers for components and scene objects: log prefixes, liveness tests, get-or-add, pooled
// element shutdown and the canvas mapping of a viewport point.
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/RoutineHandle.h"

namespace Pooling {
class IGenericPoolElement;
}

namespace Utility {

class SceneExt {
public:
    // "true" or "false", without building a string.
    static std::string_view ToStringNonAlloc(bool value);

    // The component exists (is not destroyed), is enabled and its object is active in the hierarchy.
    static bool IsActive(const engine::Component* component);
    template <class T>
    static bool IsActive(const engine::Ref<T>& component) {
        return IsActive(component.get());
    }
    // The component exists. A raw pointer is only trustworthy within the frame it was taken in; across
    // frames hold an engine::Ref.
    static bool IsAlive(const engine::Component* component);
    template <class T>
    static bool IsAlive(const engine::Ref<T>& component) {
        return component.get() != nullptr;
    }

    // Stop a routine running on `owner`. Handles stay safe when the owner is gone, so Kill and
    // KillSafe behave alike; Stop also clears the caller's handle.
    static void Kill(const engine::RoutineHandle& routine, const engine::Component* owner);
    static void KillSafe(const engine::RoutineHandle& routine, const engine::Component* owner);
    static void Stop(engine::RoutineHandle& routine, const engine::Component* owner);

    // "Type:: (object name) ": the prefix of a component's log lines.
    static std::string ComponentName(const engine::Component* component);
    // The same for a data asset: its type and its name.
    template <class A>
    static std::string AssetName(const A* asset) {
        if (!asset) return Prefix("null", "");
        return Prefix(ShortTypeName(typeid(*asset)), asset->name());
    }
    static void LogComponentNotAssigned(const engine::Component* component);

    template <class T>
    static T* GetAddComponent(engine::GameObject* gameObject) {
        return gameObject ? gameObject->GetOrAddComponent<T>() : nullptr;
    }

    static std::string GenerateUniqueId();

    // Decommissions a pooled element unless it is missing or destroyed.
    static void DecommisionIfActive(Pooling::IGenericPoolElement* element);

    // A viewport point (0..1 on both axes) on a canvas centred on its origin:
    // viewport x size - size / 2.
    static engine::Vector2 ViewportToCanvas(engine::Vector2 viewportPoint, engine::Vector2 canvasSize);
    // The canvas position of a world point, given the camera's world-to-viewport projection.
    template <class WorldToViewport>
    static engine::Vector2 WorldToCanvas(engine::Vector2 canvasSize, engine::Vector3 worldPos,
                                         WorldToViewport&& worldToViewport) {
        engine::Vector3 vp = worldToViewport(worldPos);
        return ViewportToCanvas({vp.x, vp.y}, canvasSize);
    }

    // The demangled type name without namespaces.
    static std::string ShortTypeName(const std::type_info& type);

private:
    static std::string Prefix(std::string_view typeName, std::string_view objectName);
};

}  // namespace Utility
