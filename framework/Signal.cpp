/*
 * Keeps a signal's receiver list consistent while receivers come and go, even in the middle of a
 * delivery. Each receiver is a shared node, held by the list and reached through its Subscription,
 * which passes a disposal on to the owning SignalCore. With no delivery running the node is erased
 * at once; otherwise it is only marked, and Compact removes it later.
 */
#include "framework/Signal.h"

#include <algorithm>

namespace SignalsFramework {

void Subscription::Dispose() {
    if (!_node || _node->disposed) return;
    if (_node->owner) {
        _node->owner->Dispose(_node.get());
    } else {
        _node->disposed = true;
    }
}

Subscription& Subscription::AddTo(engine::Component* owner) {
    // The component gets a copy, so the caller can still dispose through its own handle; a null
    // owner or a finished subscription adds nothing.
    if (owner && _node && !_node->disposed) owner->AddDisposable(std::make_unique<Subscription>(*this));
    return *this;
}

namespace detail {

SignalCore::~SignalCore() {
    for (auto& n : _receivers) {
        n->owner = nullptr;
        // Marked before the handler is released, so a Subscription that outlives the signal
        // returns early from Dispose.
        n->disposed = true;
        n->ReleaseHandler();
    }
}

size_t SignalCore::ReceiverCount() const {
    return static_cast<size_t>(
        std::count_if(_receivers.begin(), _receivers.end(), [](const auto& n) { return !n->disposed; }));
}

Subscription SignalCore::Add(std::shared_ptr<ReceiverNode> node) {
    node->owner = this;
    _receivers.push_back(node);
    return Subscription(std::move(node));
}

void SignalCore::Dispose(ReceiverNode* node) {
    node->disposed = true;
    node->disposedAfter = _fireSeq;
    if (_depth > 0) {
        // Deliveries in progress index the array: it shrinks when the outermost one ends.
        _dirty = true;
        return;
    }
    node->owner = nullptr;
    auto it =
        std::find_if(_receivers.begin(), _receivers.end(), [node](const auto& n) { return n.get() == node; });
    if (it == _receivers.end()) return;
    std::shared_ptr<ReceiverNode> keep = std::move(*it);
    _receivers.erase(it);
    // Last: the handler's captures may run code that touches this signal.
    keep->ReleaseHandler();
}

void SignalCore::Compact() {
    _dirty = false;
    std::vector<std::shared_ptr<ReceiverNode>> gone;
    size_t kept = 0;
    for (size_t i = 0; i < _receivers.size(); ++i) {
        if (_receivers[i]->disposed)
            gone.push_back(std::move(_receivers[i]));
        else if (kept++ != i)
            _receivers[kept - 1] = std::move(_receivers[i]);
    }
    _receivers.resize(kept);
    // Handlers are released only once the list has its final shape, since their captures may run
    // code that uses it.
    for (auto& n : gone) {
        n->owner = nullptr;
        n->ReleaseHandler();
    }
}

}  // namespace detail
}  // namespace SignalsFramework
