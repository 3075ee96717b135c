/*
 * Passes purchase requests to a store and its results back to listeners, with all state kept per
 * runtime. One internal listener forwards each fired request, and ProcessPurchase later turns the
 * store's completion into the success signal.
 */
#include "services/IAPManager.h"

#include "engine/core/Runtime.h"

namespace Purchasing {

namespace {
struct IAPState {
    SignalsFramework::Signal<std::string> requested;
    SignalsFramework::Signal<PurchaseSuccessData> success;
    std::shared_ptr<IStore> store;
    SignalsFramework::Subscription listener;
    bool sendAnalytics = false;
};
IAPState& S() {
    IAPState& s = engine::Runtime::Current().State<IAPState>();
    // Each accessor comes through here, so the listener is in place before a caller can fire a
    // request, and a live subscription is not doubled.
    if (s.listener.IsDisposed())
        s.listener = s.requested.Subscribe([](const std::string& id) {
            IAPState& st = S();
            if (!st.store) return;
            // Set before the call, because a store may complete inside Purchase and
            // ProcessPurchase reads the flag.
            st.sendAnalytics = true;
            st.store->Purchase(id);
        });
    return s;
}
}  // namespace

SignalsFramework::Signal<std::string>& IAPManager::PurchaseRequested() {
    return S().requested;
}

SignalsFramework::Signal<PurchaseSuccessData>& IAPManager::PurchaseSuccess() {
    return S().success;
}

std::optional<ProductMetadata> IAPManager::GetProductMetadata(const std::string& productId) {
    IAPState& s = S();
    if (!s.store) return std::nullopt;
    return s.store->Metadata(productId);
}

void IAPManager::UseStore(std::shared_ptr<IStore> store) {
    S().store = std::move(store);
}

void IAPManager::ProcessPurchase(const std::string& productId) {
    IAPState& s = S();
    PurchaseSuccessData data{productId, s.sendAnalytics};
    // Cleared before the signal fires: one request marks one completion, and a later completion
    // without a new request carries false.
    s.sendAnalytics = false;
    s.success.Fire(data);
}

}  // namespace Purchasing
