#pragma once
// The one product of the game, the no-ads purchase, between the interface and a store. Components
// ask for a purchase by firing PurchaseRequested; a success comes back through PurchaseSuccess.
// This build has no platform store: without one, metadata is none (so no purchase is offered) and a
// request does nothing. Tests and a later store put one in with UseStore.
#include <memory>
#include <optional>
#include <string>

#include "framework/Signal.h"

namespace Purchasing {

struct ProductMetadata {
    double LocalizedPrice = 0.0;
    std::string IsoCurrencyCode;
};

struct PurchaseSuccessData {
    std::string Id;
    bool SendAnalytics = false;
};

class IStore {
public:
    virtual ~IStore() = default;
    virtual std::optional<ProductMetadata> Metadata(const std::string& productId) = 0;
    // Starts a purchase; the store calls IAPManager::ProcessPurchase when it completes.
    virtual void Purchase(const std::string& productId) = 0;
};

class IAPManager {
public:
    static constexpr const char* kNoAdsProductId = "com.brightoak.pitchdash.noads";

    static SignalsFramework::Signal<std::string>& PurchaseRequested();
    static SignalsFramework::Signal<PurchaseSuccessData>& PurchaseSuccess();
    static std::optional<ProductMetadata> GetProductMetadata(const std::string& productId);

    // For the current runtime; null removes it.
    static void UseStore(std::shared_ptr<IStore> store);
    // A purchase completed (from the store, possibly long after it was asked for).
    static void ProcessPurchase(const std::string& productId);
};

}  // namespace Purchasing
