#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;

// A scene in the build list is code: a function that creates its objects.
struct SceneDefinition {
    std::string name;
    std::function<void(Scene&)> build;
};

class Scene {
public:
    const std::string& name() const { return _name; }
    int buildIndex() const { return _buildIndex; }
    bool isLoaded() const { return _loaded; }
    const std::vector<GameObject*>& rootObjects() const { return _roots; }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class Runtime;
    void AddRoot(GameObject* go);
    void RemoveRoot(GameObject* go);

    std::string _name;
    int _buildIndex = -1;
    bool _loaded = false;
    std::vector<GameObject*> _roots;
};

// A background scene load. It stops at 0.9 until activation is allowed, as the player's loading
// screens expect; at activation the scene is built and the load is done.
class AsyncOperation {
public:
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    bool allowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }

    // The value progress holds at while activation is held back.
    static constexpr float kHeldProgress = 0.9f;

private:
    friend class SceneManager;
    int _sceneIndex = -1;
    int _framesLeft = 0;
    float _progress = 0.0f;
    bool _allowActivation = true;
    bool _done = false;
};

template <class... Args>
class Event;

class SceneManager {
public:
    // The build list; index 0 is loaded first.
    static void SetBuildList(std::vector<SceneDefinition> scenes);
    static int sceneCountInBuildSettings();
    // Unloads every scene (objects kept alive across loads stay) and builds the scene at `index`.
    static void LoadScene(int index);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
    // Fired with the new active scene once LoadScene has built it (the old scene's objects are
    // destroyed by then).
    static Event<Scene*>& activeSceneChanged();
    static Scene* GetActiveScene();
    // Where objects kept alive across scene loads live.
    static Scene* DontDestroyOnLoadScene();
    // Loaded scenes in load order, the keep-alive scene last.
    static std::vector<Scene*> LoadedScenes();
    // Frames a background load takes to reach its held point (tests shorten it).
    static void SetAsyncLoadFrames(int frames);

    // Per frame, from the runtime.
    static void Tick();
};

}  // namespace engine
