/*
 * Turns enable switches into activations and deactivations by the current Runtime, and runs the
 * disposables tied to a component. A switch reaches the Runtime only when the component has
 * awoken, its object is active and no build is pending; otherwise just the flag changes, and
 * GameObject reads it on activation.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {
class FunctionDisposable final : public IDisposable {
public:
    explicit FunctionDisposable(std::function<void()> f) : _f(std::move(f)) {}
    void Dispose() override {
        if (_f) {
            // Emptied before the call, so a second Dispose, even one made from inside f, does
            // nothing.
            auto f = std::move(_f);
            _f = nullptr;
            f();
        }
    }

private:
    std::function<void()> _f;
};
}  // namespace

Component::~Component() = default;

Transform* Component::transform() const {
    return _gameObject ? _gameObject->transform() : nullptr;
}

void Component::SetEnabled(bool value) {
    if (_enabled == value || IsDestroyed()) return;
    _enabled = value;
    if (!_gameObject || !_gameObject->activeInHierarchy() || !_awoken || _gameObject->_pendingBuild) return;
    Runtime& rt = Runtime::Current();
    if (value)
        rt.Activate(this);
    else
        rt.Deactivate(this);
}

bool Component::isActiveAndEnabled() const {
    return !IsDestroyed() && _enabled && _gameObject && _gameObject->activeInHierarchy();
}

void Component::AddDisposable(std::unique_ptr<IDisposable> d) {
    if (!d) return;
    if (IsDestroyed()) {
        // Storing it now would be too late, so it is undone at once.
        d->Dispose();
        return;
    }
    _disposables.push_back(std::move(d));
}

void Component::AddDisposable(std::function<void()> onDispose) {
    AddDisposable(std::make_unique<FunctionDisposable>(std::move(onDispose)));
}

void Component::DisposeAll() {
    // Moved out first, so a disposable that touches this component's list cannot disturb the loop.
    auto list = std::move(_disposables);
    _disposables.clear();
    for (auto& d : list)
        d->Dispose();
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* dem = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && dem) ? dem : mangled;
    std::free(dem);
    auto pos = name.rfind("::");
    if (pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

}  // namespace engine
