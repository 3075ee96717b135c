/*
 * Holds the two current banner lists, one for the interstitial and one for the stand, in the
 * runtime's state. Request fills the empty ones from the shipped files, and a delivered answer
 * replaces its list once it parses. Readers get a pointer into the state, or null while a list is
 * unknown.
 */
#include "meta/crosspromo/BannerFeed.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/Resources.h"

namespace CrossPromo {

namespace {
struct FeedState {
    bool useBundled = true;
    bool bundledRead = false;
    std::optional<PromoDataContainer> interstitial;
    std::optional<InGamePromoDataContainer> stand;
};
FeedState& S() {
    return engine::Runtime::Current().State<FeedState>();
}

void Report(const char* what, const std::vector<std::string>& problems) {
    for (const auto& p : problems)
        engine::Log::Warning(std::string("CrossPromo: ") + what + ": " + p);
}

template <class Container, class Parse>
void ReadBundled(const char* path, std::optional<Container>& slot, Parse parse) {
    // A list delivered before the first Request is kept; the shipped one does not overwrite it.
    if (slot) return;
    auto text = engine::Resources::ReadText(path, 256u << 10);
    if (!text) {
        engine::Log::Warning(std::string("CrossPromo: the shipped banner list ") + path + " cannot be read");
        return;
    }
    Container c;
    std::vector<std::string> problems;
    if (parse(text.Value, Origin::Bundled, c, &problems)) slot = std::move(c);
    // Problems are reported on success too, since a list can parse while some of its banners are
    // skipped.
    Report(path, problems);
}
}  // namespace

void BannerFeed::Request() {
    FeedState& s = S();
    if (!s.useBundled || s.bundledRead) return;
    // Set before reading, so a missing or broken file is not read and warned about again at each
    // request.
    s.bundledRead = true;
    ReadBundled(BundledInterstitialPath, s.interstitial, ParsePromoContainer);
    ReadBundled(BundledStandPath, s.stand, ParseInGameContainer);
}

const PromoDataContainer* BannerFeed::Interstitial() {
    auto& slot = S().interstitial;
    return slot ? &*slot : nullptr;
}

const InGamePromoDataContainer* BannerFeed::Stand() {
    auto& slot = S().stand;
    return slot ? &*slot : nullptr;
}

bool BannerFeed::DeliverInterstitial(std::string_view json) {
    PromoDataContainer c;
    std::vector<std::string> problems;
    // Parsing goes into a local container, and the stored list is replaced only on success.
    const bool ok = ParsePromoContainer(json, Origin::Outside, c, &problems);
    Report(RequestName, problems);
    if (ok) S().interstitial = std::move(c);
    return ok;
}

bool BannerFeed::DeliverStand(std::string_view json) {
    InGamePromoDataContainer c;
    std::vector<std::string> problems;
    const bool ok = ParseInGameContainer(json, Origin::Outside, c, &problems);
    Report(RequestName, problems);
    if (ok) S().stand = std::move(c);
    return ok;
}

void BannerFeed::UseBundledLists(bool use) {
    FeedState& s = S();
    s.useBundled = use;
    if (!use) {
        // After a shipped read both lists are dropped, whatever filled them. Lists delivered
        // without such a read stay.
        if (s.bundledRead) {
            s.interstitial.reset();
            s.stand.reset();
        }
        // Lets a later UseBundledLists(true) and Request read the files again.
        s.bundledRead = false;
    }
}

}  // namespace CrossPromo
