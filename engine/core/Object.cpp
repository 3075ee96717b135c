/*
 * Gives each object a unique id and a life token, whose pointer is cleared on destruction so
 * remaining handles read null.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> g_nextInstanceId{1};
}

Object::Object() : _token(new LifeToken), _instanceId(g_nextInstanceId++) {
    _token->object = this;
    _token->AddRef();
}

Object::~Object() {
    _token->object = nullptr;
    _token->Release();
}

void Object::MarkDestroyed() {
    _destroyed = true;
}

}  // namespace engine
