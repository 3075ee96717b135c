/*
 * Supplies an element and a template factory for the pool tests. One flag decides which pool an
 * element goes back to when decommissioned and which it leaves when destroyed.
 */
#pragma once
// A pooled element that follows the game's conventions and counts what happens to it.
#include <functional>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "framework/PooledComponent.h"
#include "framework/PoolingExt.h"

namespace pooltest {

struct Pooled : Pooling::PooledComponent {
    int commissions = 0;
    int decommissions = 0;
    bool useAutoPooler = false;
    bool done = false;  // what IsAvailable reports
    bool throwOnAvailable = false;
    std::function<void()> onDecommission;

    bool IsAvailable() const override {
        if (throwOnAvailable) throw std::runtime_error("boom");
        return done;
    }
    void Commission() override {
        ++commissions;
        // Without this reset a reused element would report itself available right after being
        // handed out.
        done = false;
        gameObject()->SetActive(true);
    }
    void Decommission() override {
        ++decommissions;
        gameObject()->SetActive(false);
        // Runs when the object is already inactive but not yet back in its pool.
        if (onDecommission) onDecommission();
        if (useAutoPooler)
            Pooling::PoolingExt::ReturnToAutoPool(this);
        else
            Pooling::PoolingExt::ReturnToPool(this);
    }
    void OnDestroy() override {
        if (useAutoPooler)
            Pooling::PoolingExt::RemoveFromAutoPool(this);
        else
            Pooling::PoolingExt::RemoveFromPool(this);
    }
};

inline engine::Template MakeTemplate(const char* name, bool autoPooled = false) {
    // Only the pointer to the name is captured, so the text must outlive the template, as a
    // literal does.
    return engine::Template(name, [name, autoPooled] {
        auto* go = engine::GameObject::Create(name);
        go->AddComponent<Pooled>()->useAutoPooler = autoPooled;
        return go;
    });
}

}  // namespace pooltest
