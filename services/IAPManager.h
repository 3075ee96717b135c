#pragma once
// The one product of the game, the no-ads purchase, between the interface and a store. Components
// ask for a purchase by firing PurchaseRequested; the result comes back through PurchaseSuccess or
// PurchaseFailed. This build has no platform store: without one, metadata is none (so no purchase is
// offered) and a request fails at once. Tests and a later store put one in with UseStore.
//
// A purchase the store completes while nobody listens to PurchaseSuccess (one pending from an
// earlier run, replayed when the store starts) stays pending with the store: it is announced, and
// only then confirmed, once a listener is there (DeliverPending, called by the profile when it has
// subscribed). So a paid purchase is never confirmed without being granted.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Signal.h"

namespace Purchasing {

struct ProductMetadata {
    double LocalizedPrice = 0.0;
    std::string IsoCurrencyCode;
    std::string LocalizedPriceString;  // as the store shows it, e.g. "$1.99"
};

struct PurchaseSuccessData {
    std::string Id;
    bool SendAnalytics = false;  // this run asked for it
};

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

enum class PurchaseProcessingResult { Complete, Pending };

// The store controller.
class IStore {
public:
    virtual ~IStore() = default;
    virtual std::optional<ProductMetadata> Metadata(const std::string& productId) = 0;
    // Starts a purchase; the store calls IAPManager::ProcessPurchase or OnPurchaseFailed when it ends.
    virtual void Purchase(const std::string& productId) = 0;
    // A purchase left pending by ProcessPurchase has now been granted.
    virtual void ConfirmPendingPurchase(const std::string& productId) { (void)productId; }
};

class IAPManager {
public:
    static constexpr const char* kNoAdsProductId = "com.brightoak.pitchdash.noads";

    static SignalsFramework::Signal<std::string>& PurchaseRequested();
    static SignalsFramework::Signal<PurchaseSuccessData>& PurchaseSuccess();
    static SignalsFramework::Signal<std::string>& PurchaseFailed();
    static SignalsFramework::Signal<>& RestorePurchaseRequest();
    static SignalsFramework::Signal<>& RestoreSuccess();
    static SignalsFramework::Signal<>& IAPControllerInitComplete();

    // None until a store is ready, or when it does not know the product.
    static std::optional<ProductMetadata> GetProductMetadata(const std::string& productId);

    // The store is ready with this controller (OnInitialized); null: no store.
    static void UseStore(std::shared_ptr<IStore> store);
    static void OnInitialized(std::shared_ptr<IStore> store) { UseStore(std::move(store)); }
    static void OnInitializeFailed(const std::string& error);
    static bool IsInitialized();
    static bool IsRestoring();

    // A purchase completed (from the store, possibly long after it was asked for, or never asked for
    // in this run). Pending when nobody could grant it yet.
    static PurchaseProcessingResult ProcessPurchase(const std::string& productId);
    static void OnPurchaseFailed(const std::string& productId, PurchaseFailureReason reason);
    // Announces, then confirms, the purchases held back for want of a listener.
    static void DeliverPending();
    static std::vector<std::string> PendingPurchases();
};

}  // namespace Purchasing
