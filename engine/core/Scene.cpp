/*
 * Holds the scene lists of the current runtime and swaps one scene for another. LoadScene destroys
 * the objects of the loaded scenes, makes the new scene active and builds it inside a runtime
 * build, so that its components wake only once all of its objects exist. LoadSceneAsync only
 * queues an operation; Tick, called once per frame, counts it down and finishes it through
 * LoadScene. Replaced scenes stay in memory until the next Tick.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneState.h"

namespace engine {
namespace {
Runtime::SceneState& S() {
    return *Runtime::Current().scenes;
}
}  // namespace

void Scene::AddRoot(GameObject* go) {
    if (std::find(_roots.begin(), _roots.end(), go) == _roots.end()) _roots.push_back(go);
}

void Scene::RemoveRoot(GameObject* go) {
    _roots.erase(std::remove(_roots.begin(), _roots.end(), go), _roots.end());
}

void SceneManager::SetBuildList(std::vector<SceneDefinition> scenes) {
    S().buildList = std::move(scenes);
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(S().buildList.size());
}

Scene* SceneManager::GetActiveScene() {
    auto& s = S();
    // Made on demand when nothing has been loaded. It joins the loaded list, so the next LoadScene
    // clears it like any other scene.
    if (!s.active) {
        auto scene = std::make_unique<Scene>();
        scene->_name = "Untitled";
        scene->_loaded = true;
        s.active = scene.get();
        s.loaded.push_back(std::move(scene));
    }
    return s.active;
}

Scene* SceneManager::DontDestroyOnLoadScene() {
    auto& s = S();
    // Kept outside the loaded list, which is why LoadScene leaves its objects alone.
    if (!s.dontDestroy) {
        s.dontDestroy = std::make_unique<Scene>();
        s.dontDestroy->_name = "DontDestroyOnLoad";
        s.dontDestroy->_loaded = true;
    }
    return s.dontDestroy.get();
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> out;
    Runtime* rt = Runtime::CurrentOrNull();
    // Reads CurrentOrNull, so asking for scenes does not create the fallback runtime.
    if (!rt || !rt->scenes) return out;
    auto& s = *rt->scenes;
    for (auto& sc : s.loaded)
        out.push_back(sc.get());
    if (s.dontDestroy) out.push_back(s.dontDestroy.get());
    return out;
}

void SceneManager::LoadScene(int index) {
    Runtime& rt = Runtime::Current();
    auto& s = S();
    if (index < 0 || index >= static_cast<int>(s.buildList.size())) {
        Log::Error("Scene index " + std::to_string(index) + " is not in the build list");
        return;
    }
    // Single mode: everything not kept alive goes.
    auto old = std::move(s.loaded);
    s.loaded.clear();
    s.active = nullptr;
    for (auto& sc : old) {
        // A copy, because destroying a root removes it from the scene's own list.
        std::vector<GameObject*> roots = sc->_roots;
        for (GameObject* go : roots)
            Destroy(go);
        sc->_loaded = false;
    }
    auto scene = std::make_unique<Scene>();
    scene->_name = s.buildList[static_cast<size_t>(index)].name;
    scene->_buildIndex = index;
    scene->_loaded = true;
    Scene* raw = scene.get();
    s.loaded.push_back(std::move(scene));
    s.active = raw;
    // Old scenes are kept until the end of the frame: destroyed objects still point at them.
    for (auto& sc : old)
        s.unloaded.push_back(std::move(sc));
    rt.BeginBuild();
    // A copy, so the builder stays alive even if it replaces the build list while it runs.
    auto build = s.buildList[static_cast<size_t>(index)].build;
    if (build) build(*raw);
    rt.EndBuild();
    // Unless an outer build is open, Awake and OnEnable have run by now, but Start waits for
    // RunStarts.
    s.activeSceneChanged.Invoke(raw);
}

Event<Scene*>& SceneManager::activeSceneChanged() {
    return S().activeSceneChanged;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
    auto op = std::make_shared<AsyncOperation>();
    op->_sceneIndex = index;
    op->_framesLeft = std::max(1, S().asyncLoadFrames);
    S().asyncOps.push_back(op);
    return op;
}

void SceneManager::SetAsyncLoadFrames(int frames) {
    S().asyncLoadFrames = std::max(1, frames);
}

void SceneManager::Tick() {
    auto& s = S();
    s.unloaded.clear();
    if (s.asyncOps.empty()) return;
    // A copy, because LoadScene runs scene code that may queue further loads.
    auto ops = s.asyncOps;
    for (auto& op : ops) {
        if (op->_done) continue;
        int total = std::max(1, s.asyncLoadFrames);
        if (op->_framesLeft > 0) {
            --op->_framesLeft;
            // With three frames, progress goes 0.3, 0.6, 0.9 and the scene can activate on the
            // fourth Tick at the earliest.
            op->_progress = op->_framesLeft == 0
                                ? AsyncOperation::kHeldProgress
                                : AsyncOperation::kHeldProgress *
                                      static_cast<float>(total - op->_framesLeft) / static_cast<float>(total);
            continue;
        }
        if (op->_allowActivation) {
            op->_progress = 1.0f;
            op->_done = true;
            LoadScene(op->_sceneIndex);
        }
    }
    std::erase_if(s.asyncOps, [](const auto& op) { return op->_done; });
}

}  // namespace engine
