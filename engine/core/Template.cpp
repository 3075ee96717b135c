/*
 * Turns templates into live object hierarchies and keeps the named ones in the current runtime.
 * The first Instantiate does the building; the other two call it and then place the result.
 */
#include "engine/core/Template.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneState.h"

namespace engine {

GameObject* Instantiate(const Template& t) {
    Runtime& rt = Runtime::Current();
    rt.BeginBuild();
    GameObject* go = nullptr;
    try {
        go = t._build ? t._build() : nullptr;
    } catch (const std::exception& e) {
        Log::Error("Template " + t._name + " failed to build: " + e.what());
        go = nullptr;
    }
    // Reached after a caught failure too; otherwise the build would stay open and objects queued
    // later would not be awoken.
    rt.EndBuild();
    if (!go) Log::Error("Template " + t._name + " built nothing");
    return go;
}

GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation) {
    GameObject* go = Instantiate(t);
    // With no outer build open, Awake and OnEnable have already run and saw the position the
    // builder set.
    if (go) go->transform()->SetPositionAndRotation(position, rotation);
    return go;
}

GameObject* Instantiate(const Template& t, Transform* parent, bool worldPositionStays) {
    GameObject* go = Instantiate(t);
    if (go && parent) go->transform()->SetParent(parent, worldPositionStays);
    return go;
}

const Template* TemplateLibrary::Register(std::string path, Template::Builder build) {
    auto& map = Runtime::Current().scenes->templates;
    auto t = std::make_unique<Template>(path, std::move(build));
    const Template* raw = t.get();
    // Registering a path again frees the earlier template, so pointers to it end here.
    map[std::move(path)] = std::move(t);
    return raw;
}

const Template* TemplateLibrary::Find(std::string_view path) {
    auto& map = Runtime::Current().scenes->templates;
    auto it = map.find(std::string(path));
    return it == map.end() ? nullptr : it->second.get();
}

}  // namespace engine
