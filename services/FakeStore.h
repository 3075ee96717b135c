#pragma once
// A store with no platform behind it, for tests and development builds: it knows a catalogue, and
// each purchase succeeds, fails, is cancelled, or is held until DeliverLate. Like a real store, it
// keeps a completed purchase that was not confirmed and hands it over again when it starts next.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/IAPManager.h"

namespace Purchasing {

class FakeStore : public IStore, public std::enable_shared_from_this<FakeStore> {
public:
    enum class Outcome { Succeed, Fail, Cancel, Late };

    void AddProduct(const std::string& id, ProductMetadata metadata) { _catalogue[id] = std::move(metadata); }
    void SetOutcome(Outcome outcome) { _outcome = outcome; }

    // Becomes the manager's store, then replays what is still unconfirmed.
    void Start();
    // Completes the purchases held by Outcome::Late.
    void DeliverLate();

    std::optional<ProductMetadata> Metadata(const std::string& productId) override;
    void Purchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const std::string& productId) override;

    const std::vector<std::string>& Unconfirmed() const { return _unconfirmed; }
    const std::vector<std::string>& Confirmed() const { return _confirmed; }
    int PurchaseCalls() const { return _purchaseCalls; }

private:
    void Complete(const std::string& id);

    std::map<std::string, ProductMetadata> _catalogue;
    Outcome _outcome = Outcome::Succeed;
    std::vector<std::string> _late;
    std::vector<std::string> _unconfirmed;
    std::vector<std::string> _confirmed;
    int _purchaseCalls = 0;
};

}  // namespace Purchasing
