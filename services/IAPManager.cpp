#include "services/IAPManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "services/Analytics.h"

namespace Purchasing {

namespace {
struct IAPState {
    SignalsFramework::Signal<std::string> requested;
    SignalsFramework::Signal<PurchaseSuccessData> success;
    SignalsFramework::Signal<std::string> failed;
    SignalsFramework::Signal<> restoreRequest;
    SignalsFramework::Signal<> restoreSuccess;
    SignalsFramework::Signal<> initComplete;
    std::shared_ptr<IStore> store;
    // Installed once, however often the store is prepared.
    SignalsFramework::Subscription onRequest;
    SignalsFramework::Subscription onRestore;
    bool sendAnalytics = false;
    bool restoring = false;
    std::vector<PurchaseSuccessData> pending;
};

void OnRequested(const std::string& id);

IAPState& S() {
    IAPState& s = engine::Runtime::Current().State<IAPState>();
    if (s.onRequest.IsDisposed()) s.onRequest = s.requested.Subscribe(OnRequested);
    if (s.onRestore.IsDisposed())
        s.onRestore = s.restoreRequest.Subscribe([] {
            IAPState& st = S();
            // Only marked: this platform offers no restore.
            if (st.store && !st.restoring) st.restoring = true;
        });
    return s;
}

void OnRequested(const std::string& id) {
    IAPState& s = S();
    if (!s.store) {
        // No store to ask: the request fails rather than vanish.
        engine::Log::Warning("IAPManager: no store; the purchase of " + id + " cannot start");
        s.sendAnalytics = false;
        s.failed.Fire(id);
        return;
    }
    s.sendAnalytics = true;
    std::shared_ptr<IStore> store = s.store;  // a store may drop itself from its callback
    store->Purchase(id);
}

void Announce(const PurchaseSuccessData& data) {
    IAPState& s = S();
    if (data.SendAnalytics) Integration::Analytics::TrackPurchase(data.Id);
    s.success.Fire(data);
    if (std::shared_ptr<IStore> store = s.store) store->ConfirmPendingPurchase(data.Id);
}
}  // namespace

SignalsFramework::Signal<std::string>& IAPManager::PurchaseRequested() {
    return S().requested;
}
SignalsFramework::Signal<PurchaseSuccessData>& IAPManager::PurchaseSuccess() {
    return S().success;
}
SignalsFramework::Signal<std::string>& IAPManager::PurchaseFailed() {
    return S().failed;
}
SignalsFramework::Signal<>& IAPManager::RestorePurchaseRequest() {
    return S().restoreRequest;
}
SignalsFramework::Signal<>& IAPManager::RestoreSuccess() {
    return S().restoreSuccess;
}
SignalsFramework::Signal<>& IAPManager::IAPControllerInitComplete() {
    return S().initComplete;
}

std::optional<ProductMetadata> IAPManager::GetProductMetadata(const std::string& productId) {
    IAPState& s = S();
    if (!s.store) return std::nullopt;
    return s.store->Metadata(productId);
}

void IAPManager::UseStore(std::shared_ptr<IStore> store) {
    IAPState& s = S();
    s.store = std::move(store);
    if (!s.store) return;
    s.initComplete.Fire();
}

void IAPManager::OnInitializeFailed(const std::string& error) {
    engine::Log::Warning("IAPManager: the store did not start: " + error);
    S().store.reset();
}

bool IAPManager::IsInitialized() {
    return S().store != nullptr;
}

bool IAPManager::IsRestoring() {
    return S().restoring;
}

PurchaseProcessingResult IAPManager::ProcessPurchase(const std::string& productId) {
    IAPState& s = S();
    PurchaseSuccessData data{productId, s.sendAnalytics};
    s.sendAnalytics = false;
    if (s.success.ReceiverCount() == 0) {
        s.pending.push_back(data);
        return PurchaseProcessingResult::Pending;
    }
    Announce(data);
    return PurchaseProcessingResult::Complete;
}

void IAPManager::OnPurchaseFailed(const std::string& productId, PurchaseFailureReason) {
    IAPState& s = S();
    s.sendAnalytics = false;  // a later completion the store starts itself was not asked for here
    s.failed.Fire(productId);
}

void IAPManager::DeliverPending() {
    IAPState& s = S();
    if (s.success.ReceiverCount() == 0) return;
    std::vector<PurchaseSuccessData> held;
    held.swap(s.pending);
    for (const auto& data : held)
        Announce(data);
}

std::vector<std::string> IAPManager::PendingPurchases() {
    std::vector<std::string> ids;
    for (const auto& p : S().pending)
        ids.push_back(p.Id);
    return ids;
}

}  // namespace Purchasing
