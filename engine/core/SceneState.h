#pragma once
// Scene bookkeeping inside the runtime; not part of the public API.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

namespace engine {

class Component;

struct Runtime::SceneState {
    std::vector<SceneDefinition> buildList;
    std::vector<std::unique_ptr<Scene>> loaded;    // load order
    std::vector<std::unique_ptr<Scene>> unloaded;  // freed at the next frame
    std::unique_ptr<Scene> dontDestroy;
    Scene* active = nullptr;
    std::vector<std::shared_ptr<AsyncOperation>> asyncOps;
    int asyncLoadFrames = 3;
    std::vector<Component*> pendingComponents;
    std::unordered_map<std::string, std::unique_ptr<Template>> templates;
    Event<Scene*> activeSceneChanged;
};

}  // namespace engine
