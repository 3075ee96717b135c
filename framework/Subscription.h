#pragma once
// The handle a signal returns for one receiver. Copies share the subscription; disposing any of them
// removes the receiver, and disposing again (or after the signal is gone) does nothing. Dropping the
// handle does not unsubscribe: receivers that live for the whole run simply ignore it.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

namespace SignalsFramework {

namespace detail {
class SignalCore;

struct ReceiverNode {
    virtual ~ReceiverNode() = default;
    virtual void ReleaseHandler() = 0;
    SignalCore* owner = nullptr;
    bool disposed = false;
    // Deliveries that began up to this firing still reach a receiver disposed in the middle of them.
    uint64_t disposedAfter = 0;
};
}  // namespace detail

class Subscription final : public engine::IDisposable {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<detail::ReceiverNode> node) : _node(std::move(node)) {}

    void Dispose() override;
    bool IsDisposed() const { return !_node || _node->disposed; }

    // Disposed when `owner` is destroyed (at once if it already is).
    Subscription& AddTo(engine::Component* owner);

private:
    std::shared_ptr<detail::ReceiverNode> _node;
};

}  // namespace SignalsFramework
