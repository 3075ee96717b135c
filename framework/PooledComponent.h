#pragma once
// A component that is a pool element: keeps the pool reference and answers gameObject and transform,
// leaving Commission, Decommission, OnDestroy and IsAvailable to the element.
#include "engine/core/Component.h"
#include "framework/IGenericPoolElement.h"

namespace Pooling {

class PooledComponent : public engine::Component, public IGenericPoolElement {
public:
    int PoolRef() const override { return _poolRef; }
    void SetPoolRef(int poolRef) override { _poolRef = poolRef; }
    engine::GameObject* gameObject() const override { return engine::Component::gameObject(); }
    engine::Transform* transform() const override { return engine::Component::transform(); }

private:
    int _poolRef = 0;
};

}  // namespace Pooling
