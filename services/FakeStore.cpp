/*
 * Plays a store's part: a purchase request ends in a failure report, a held entry, or a completion
 * that goes to IAPManager and stays unconfirmed until ConfirmPendingPurchase moves it.
 */
#include "services/FakeStore.h"

#include <algorithm>

namespace Purchasing {

void FakeStore::Start() {
    // The object must be owned by a shared_ptr, otherwise shared_from_this throws.
    IAPManager::UseStore(shared_from_this());
    // Complete adds every id to the list again, so the loop runs over a copy and the list is
    // emptied first; otherwise entries would double.
    const std::vector<std::string> replay = _unconfirmed;
    _unconfirmed.clear();
    for (const auto& id : replay)
        Complete(id);
}

void FakeStore::DeliverLate() {
    std::vector<std::string> late;
    // After the swap, purchases held during delivery wait for the next call.
    late.swap(_late);
    for (const auto& id : late)
        Complete(id);
}

std::optional<ProductMetadata> FakeStore::Metadata(const std::string& productId) {
    auto it = _catalogue.find(productId);
    if (it == _catalogue.end()) return std::nullopt;
    return it->second;
}

void FakeStore::Purchase(const std::string& productId) {
    // Counted before the catalogue check, so unknown products count too.
    ++_purchaseCalls;
    if (!_catalogue.count(productId)) {
        IAPManager::OnPurchaseFailed(productId, PurchaseFailureReason::ProductUnavailable);
        return;
    }
    switch (_outcome) {
        case Outcome::Succeed:
            Complete(productId);
            break;
        case Outcome::Fail:
            IAPManager::OnPurchaseFailed(productId, PurchaseFailureReason::PaymentDeclined);
            break;
        case Outcome::Cancel:
            IAPManager::OnPurchaseFailed(productId, PurchaseFailureReason::UserCancelled);
            break;
        case Outcome::Late:
            _late.push_back(productId);
            break;
    }
}

void FakeStore::Complete(const std::string& id) {
    // Paid: it stays with the store until the game confirms it.
    _unconfirmed.push_back(id);
    // A completed one is confirmed from inside, after the grant; a pending one waits.
    IAPManager::ProcessPurchase(id);
}

void FakeStore::ConfirmPendingPurchase(const std::string& productId) {
    // Removes one entry per call; an id bought twice needs two confirmations.
    auto it = std::find(_unconfirmed.begin(), _unconfirmed.end(), productId);
    if (it == _unconfirmed.end()) return;
    _unconfirmed.erase(it);
    _confirmed.push_back(productId);
}

}  // namespace Purchasing
