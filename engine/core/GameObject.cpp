/*
 * Creates objects, links them into the transform tree or a scene's root list, and carries activity
 * down that tree. SetActive changes an object's own flag, then UpdateActiveInHierarchy refreshes
 * the cached hierarchy flag from the top down, awaking components on their first activation and
 * having the Runtime activate or deactivate them. Callbacks run in the middle of these walks, so
 * state is read again after each one.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneState.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Runtime& rt = Runtime::Current();
    auto* go = new GameObject();
    go->_name = std::move(name);
    // The Transform bypasses AttachComponent: its lifecycle flags are set as if it had already
    // run, and the activation walk passes it over.
    auto t = std::unique_ptr<Transform>(new Transform());
    t->_gameObject = go;
    t->_awoken = true;
    t->_started = true;
    t->_enabledCalled = true;
    go->_transform = t.get();
    go->_components.push_back(std::move(t));
    ++rt._liveObjects;
    // A destroyed parent counts as none, and the object becomes a root of the active scene.
    if (parent && !parent->IsDestroyed()) {
        go->_scene = parent->gameObject()->_scene;
        go->_transform->_parent = parent;
        parent->_children.push_back(go->_transform);
        go->_activeInHierarchy = parent->gameObject()->_activeInHierarchy;
    } else {
        go->_scene = SceneManager::GetActiveScene();
        go->_scene->AddRoot(go);
    }
    if (rt.building()) rt.QueueAwake(go);
    return go;
}

GameObject::~GameObject() {
    // Children go with their parent.
    std::vector<Transform*> children = _transform ? _transform->_children : std::vector<Transform*>{};
    // Links are cut in both directions before deleting, so a child being torn down finds no way
    // back to this half-destroyed object.
    if (_transform) _transform->_children.clear();
    for (Transform* ch : children) {
        ch->_parent = nullptr;
        delete ch->gameObject();
    }
    _components.clear();
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, uint8_t callbacks) {
    Runtime& rt = Runtime::Current();
    Component* raw = c.get();
    raw->_gameObject = this;
    raw->_callbacks = callbacks;
    _components.push_back(std::move(c));
    if (IsDestroyed() || _pendingBuild) return;
    if (!_activeInHierarchy) return;  // awoken when first activated
    raw->_awoken = true;
    raw->Awake();
    // Awake may have disabled or destroyed the component or switched the object off, so all three
    // are checked again.
    if (raw->_enabled && _activeInHierarchy && !raw->IsDestroyed()) rt.Activate(raw);
}

void GameObject::SetActive(bool value) {
    if (IsDestroyed() || _activeSelf == value) return;
    _activeSelf = value;
    Transform* p = _transform->_parent;
    // A root has no parent to hold it back, so its own flag decides.
    UpdateActiveInHierarchy(p ? p->gameObject()->_activeInHierarchy : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && _activeSelf;
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    if (!_pendingBuild) {
        Runtime& rt = Runtime::Current();
        // Goes by index and rereads the size, because a callback may add components and make the
        // vector reallocate.
        for (size_t i = 0; i < _components.size(); ++i) {
            Component* c = _components[i].get();
            if (c->IsDestroyed() || c == _transform) continue;
            if (now) {
                if (!_activeInHierarchy) break;  // a callback switched us off again
                if (!c->_awoken) {
                    c->_awoken = true;
                    c->Awake();
                }
                if (c->_enabled && _activeInHierarchy) rt.Activate(c);
            } else {
                rt.Deactivate(c);
            }
        }
    }
    // A copy, as callbacks may re-parent children: kept on a stack that the nested walks share, so a
    // switch in play does not allocate.
    std::vector<Transform*>& walk = Runtime::Current()._activationWalk;
    const size_t begin = walk.size();
    walk.insert(walk.end(), _transform->_children.begin(), _transform->_children.end());
    const size_t end = walk.size();
    for (size_t i = begin; i < end; ++i) {
        // Fetched by index each time: nested walks append to the same vector and may move its
        // storage.
        Transform* ch = walk[i];
        // A child moved elsewhere by a callback is skipped. The current flag is passed instead of
        // now, since a callback may have switched this object meanwhile.
        if (ch->_parent == _transform) ch->gameObject()->UpdateActiveInHierarchy(_activeInHierarchy);
    }
    walk.resize(begin);
}

void GameObject::MoveToScene(Scene* scene) {
    _scene = scene;
    for (Transform* ch : _transform->_children)
        ch->gameObject()->MoveToScene(scene);
}

void GameObject::DontDestroyOnLoad() {
    if (IsDestroyed()) return;
    Transform* root = _transform->root();
    GameObject* r = root->gameObject();
    Scene* target = SceneManager::DontDestroyOnLoadScene();
    if (r->_scene == target) return;
    // Only roots stand in a scene's list, so the root changes lists and everything below it just
    // gets the new scene pointer.
    if (r->_scene) r->_scene->RemoveRoot(r);
    target->AddRoot(r);
    r->MoveToScene(target);
}

}  // namespace engine
