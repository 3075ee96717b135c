#pragma once
// A template is a stored object hierarchy that can be copied: here, the function that builds it.
// Its address is its identity (pools key on it). Templates live for the whole run.
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

class Template {
public:
    using Builder = std::function<GameObject*()>;
    Template(std::string name, Builder build) : _name(std::move(name)), _build(std::move(build)) {}
    const std::string& name() const { return _name; }

private:
    friend GameObject* Instantiate(const Template&);
    std::string _name;
    Builder _build;
};

// Builds a copy of the template at the scene root. All of its components are awoken after the
// whole hierarchy exists. Returns null when the builder fails (logged).
GameObject* Instantiate(const Template& t);
GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation);
GameObject* Instantiate(const Template& t, Transform* parent, bool worldPositionStays = false);

// Named templates, registered by the scene code and built-in resources ("Fields/Field").
class TemplateLibrary {
public:
    static const Template* Register(std::string path, Template::Builder build);
    static const Template* Find(std::string_view path);
};

}  // namespace engine
