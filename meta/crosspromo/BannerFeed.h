#pragma once
// Where the banner lists come from: the backend's answer to "fetch_interstitial_ads" when a
// transport delivers one (read as outside data), and until then the lists the game ships with
// (assets/promo), so a player without a network still sees our own banners.
#include <string_view>

#include "meta/crosspromo/CrossPromoData.h"

namespace CrossPromo {

class BannerFeed {
public:
    static constexpr const char* RequestName = "fetch_interstitial_ads";
    static constexpr const char* BundledInterstitialPath = "promo/interstitial_ads.json";
    static constexpr const char* BundledStandPath = "promo/stand_ads.json";

    // Asks for the lists; the shipped ones are read at the first ask. Null until a list is known.
    static void Request();
    static const PromoDataContainer* Interstitial();
    static const InGamePromoDataContainer* Stand();

    // A backend answer (outside data): a payload that does not parse leaves the lists as they were.
    static bool DeliverInterstitial(std::string_view json);
    static bool DeliverStand(std::string_view json);

    // Tests: no shipped lists (only what is delivered), or the shipped ones again.
    static void UseBundledLists(bool use);
};

}  // namespace CrossPromo
