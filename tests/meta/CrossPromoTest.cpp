// The cross promotion: which addresses are fetched and opened, the rotation through the banners,
// loading pictures and clips (cached, capped, failing softly), the skip countdown on real time,
// and the banner on the stand.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/backends/ffmpeg/ClipEncoder.h"
#include "engine/backends/ffmpeg/FfmpegVideoPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/FakeWebRequests.h"
#include "engine/io/IConnectivityProbe.h"
#include "engine/io/UrlOpener.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Connectivity.h"
#include "meta/crosspromo/BannerFeed.h"
#include "meta/crosspromo/CrossPromoData.h"
#include "meta/crosspromo/InGamePromoBanner.h"
#include "meta/crosspromo/PromoBanner.h"
#include "profile/PlayerProfile.h"
#include "services/AgeVerification.h"
#include "services/Prefs.h"
#include "services/Web.h"
#include "ui/PhysicalBackButton.h"

namespace {

using namespace CrossPromo;

// Every address is classified twice, once as if an outside list named it and once as if a shipped
// list did. The two answers differ in one row: bundled:promo/corner_kings.png is Bundled for a
// shipped list and Invalid for an outside one, so downloaded data cannot point into the game's own
// files.
TEST(CrossPromoAddresses, OnlyHttpsAndOurOwnFilesAreFetched) {
    struct Case {
        const char* url;
        AddressKind outside, bundled;
    };
    const AddressKind W = AddressKind::Web, B = AddressKind::Bundled, X = AddressKind::Invalid;
    const Case cases[] = {
        {"https://cdn.example.com/b.png", W, W},   {"HTTPS://cdn.example.com:8443/b.mp4?x=1", W, W},
        {"http://cdn.example.com/b.png", X, X},    {"file:///etc/passwd", X, X},
        {"ftp://cdn.example.com/b.png", X, X},     {"https://", X, X},
        {"https://user@host/b.png", X, X},         {"https://cdn.example.com/a b.png", X, X},
        {"https://cdn.example.com/\nb.png", X, X}, {"bundled:promo/corner_kings.png", X, B},
        {"bundled:promo/../../etc/passwd", X, X},  {"bundled:/etc/passwd", X, X},
        {"bundled:sounds/kick.wav", X, X},         {"", X, X},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyContentAddress(c.url, Origin::Outside), c.outside) << c.url;
        EXPECT_EQ(ClassifyContentAddress(c.url, Origin::Bundled), c.bundled) << c.url;
    }
    // The address is 3018 characters long and otherwise well formed, so its length is what makes
    // it Invalid.
    EXPECT_EQ(ClassifyContentAddress("https://a.example/" + std::string(3000, 'x'), Origin::Outside), X);
    for (const char* ok : {"https://play.google.com/store/apps/details?id=a.b", "market://details?id=a.b"})
        EXPECT_TRUE(IsStoreLink(ok)) << ok;
    // The http entry has the same host as an accepted link, so the scheme alone rules it out; a
    // market link with nothing after the slashes is refused too.
    for (const char* bad : {"javascript:alert(1)", "intent://x#Intent;end", "http://play.google.com/x",
                            "market://", "file:///sdcard/x.apk"})
        EXPECT_FALSE(IsStoreLink(bad)) << bad;
}

// BuildStoreLink takes the query of the deep link, re-encodes it, and appends it and then the
// extra parameters to the store link. An empty deep link returns the store link untouched, without
// even the extras, while a deep link without a query still gets them.
TEST(CrossPromoLinks, TheDeepLinkQueryIsEncodedBeforeItRidesOnTheStoreLink) {
    const std::string store = "https://play.google.com/store/apps/details?id=com.brightoak.keeperclash";
    const std::string extra = ExtraParams("com.brightoak.pitchdash", "0.1.0");
    EXPECT_EQ(extra, "&pid=com.brightoak.pitchdash&v=0.1.0");
    struct Case {
        const char* deepLink;
        std::string link;
    };
    // In the row with %41%zz, %41 is decoded to A, but %zz is no valid escape, so its percent sign
    // is kept as text and becomes %25: the value ends as A%25zz. The empty piece between the two
    // ampersands and the nameless =v are dropped, and b stays without an equals sign. A fragment
    // such as #frag is cut off before encoding.
    const Case cases[] = {
        {"", store},
        {"pitchdash://open", store + "&pid=com.brightoak.pitchdash&v=0.1.0"},
        {"pitchdash://open?utm_source=club&utm_campaign=spring",
         store + "&utm_source=club&utm_campaign=spring" + extra},
        // Whatever the link carries stays inside one parameter value each.
        {"pitchdash://open?ref=a b&next=https://evil.example/#frag",
         store + "&ref=a%20b&next=https%3A%2F%2Fevil.example%2F" + extra},
        {"x://?a=%41%zz&&=v&b", store + "&a=A%25zz&b" + extra},
        {"x://?id=\"><script>", store + "&id=%22%3E%3Cscript%3E" + extra},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildStoreLink(store, c.deepLink, extra), c.link) << c.deepLink;
    // The joining character depends on the store link: one that already has a query continues with
    // an ampersand, one without starts its query with a question mark.
    EXPECT_EQ(BuildStoreLink("market://details?id=x", "a://b?c=d", ""), "market://details?id=x&c=d");
    EXPECT_EQ(BuildStoreLink("https://store.example/app", "a://b?c=d", ""), "https://store.example/app?c=d");
    // A store link that would not be opened gives an empty string, and the extras are not added to
    // it.
    EXPECT_EQ(BuildStoreLink("javascript:alert(1)", "", extra), "");
}

// Of the five outside entries two survive. The second falls to its http address, the third to a
// bundled address that outside lists may not use, and the bare 7 is not an object. The fourth
// stays but loses its store link, which makes four problems in all.
TEST(CrossPromoLists, OutsideListsLoseTheEntriesWeWouldNotFetchAndBadOnesChangeNothing) {
    PromoDataContainer list;
    std::vector<std::string> problems;
    ASSERT_TRUE(ParsePromoContainer(R"({"TotalUsed": 4, "Data": [
        {"IsAdult": false, "PlayStoreURL": "https://s.example/a", "IsImage": true, "Url": "https://c.example/a.png"},
        {"IsImage": true, "Url": "http://c.example/b.png"},
        {"IsImage": false, "Url": "bundled:promo/keeper_clash.mp4"},
        {"IsAdult": true, "PlayStoreURL": "javascript:x", "IsImage": false, "Url": "https://c.example/d.mp4"},
        7]})",
                                    Origin::Outside, list, &problems));
    ASSERT_EQ(list.Data.size(), 2u);
    EXPECT_EQ(list.TotalUsed, 4);
    EXPECT_EQ(list.Data[0].PlayStoreURL, "https://s.example/a");
    EXPECT_TRUE(list.Data[1].IsAdult);
    EXPECT_FALSE(list.Data[1].IsImage);
    EXPECT_EQ(list.Data[1].PlayStoreURL, "") << "a store link we would not open is dropped";
    EXPECT_EQ(problems.size(), 4u);
    for (const char* bad : {"", "[1,2]", "{\"Data\": 3}", "{\"Data\": [", "null"}) {
        // Each bad text is parsed into a fresh copy that already holds two entries, so a parser
        // that cleared its output before failing would show up here.
        PromoDataContainer kept = list;
        EXPECT_FALSE(ParsePromoContainer(bad, Origin::Outside, kept)) << bad;
        EXPECT_EQ(kept.Data.size(), 2u) << bad;
    }
}

// Request has to come before the two getters, which are expected to return non-null lists
// afterwards. Two entries is the smallest list in which a rotation can change the banner.
TEST(CrossPromoLists, TheShippedListsNameFilesTheGameHas) {
    engine::Runtime rt;
    BannerFeed::Request();
    const PromoDataContainer* interstitial = BannerFeed::Interstitial();
    const InGamePromoDataContainer* stand = BannerFeed::Stand();
    ASSERT_NE(interstitial, nullptr);
    ASSERT_NE(stand, nullptr);
    EXPECT_GE(interstitial->Data.size(), 2u);
    EXPECT_GE(stand->Data.size(), 2u);
    // At least one shipped interstitial must be a clip, and the check does not depend on its place
    // in the list.
    bool anyVideo = false;
    for (const auto& b : interstitial->Data) {
        EXPECT_EQ(ClassifyContentAddress(b.Url, Origin::Bundled), AddressKind::Bundled) << b.Url;
        EXPECT_TRUE(IsStoreLink(b.PlayStoreURL)) << b.PlayStoreURL;
        anyVideo = anyVideo || !b.IsImage;
    }
    EXPECT_TRUE(anyVideo);
}

// Frames of a flat colour: red = 30 + 50 * frame.
std::vector<std::uint8_t> Clip(int frames) {
    engine::ClipSettings settings;
    settings.Width = 96;
    settings.Height = 140;
    settings.Fps = 10;
    settings.Frames = frames;
    settings.Quality = 2;
    std::string error;
    // The callback fills one frame at a time as RGBA, four bytes per pixel, which is why its loop
    // advances by four.
    auto bytes = engine::EncodeClipBytes(
        settings,
        [](int i, std::vector<std::uint8_t>& px) {
            for (std::size_t p = 0; p < px.size(); p += 4) {
                // Frames 0 to 3 get 30, 80, 130 and 180. From frame 5 on the sum no longer fits a
                // byte (280 would wrap to 24), so a longer clip needs a smaller step.
                px[p] = static_cast<std::uint8_t>(30 + 50 * i);
                px[p + 1] = 120;
                px[p + 2] = 60;
                px[p + 3] = 255;
            }
        },
        &error);
    // An encoding failure marks the calling test as failed but does not stop it; the caller still
    // receives the empty bytes.
    EXPECT_FALSE(bytes.empty()) << error;
    return bytes;
}

// Builds a PNG in memory. All four channels are 200, alpha included, and the writer's callback
// appends to the string, so it works however many pieces the data comes in.
std::string Png(int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4), 200);
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
        },
        &out, w, h, 4, px.data(), w * 4);
    return out;
}

std::string Entry(bool adult, bool image, const std::string& url) {
    return std::string("{\"IsAdult\": ") + (adult ? "true" : "false") +
           ", \"PlayStoreURL\": \"https://play.example/" + url.substr(url.rfind('/') + 1) +
           "\", \"IsImage\": " + (image ? "true" : "false") + ", \"Url\": \"" + url + "\"}";
}

// The comma goes in front of each entry except the first, so an empty vector still gives valid
// JSON with an empty Data array.
std::string List(const std::vector<std::string>& entries) {
    std::string s = "{\"TotalUsed\": 0, \"Data\": [";
    for (std::size_t i = 0; i < entries.size(); ++i)
        s += (i ? "," : "") + entries[i];
    return s + "]}";
}

// A banner in the interstitial's widgets, with a fake web and network, stepped on a fixed clock.
struct BannerRig {
    // Declared first, so the runtime is constructed before the other members and destroyed after
    // them.
    engine::Runtime rt{3};
    std::shared_ptr<engine::FakeWebRequests> web = std::make_shared<engine::FakeWebRequests>();
    std::shared_ptr<engine::FakeConnectivityProbe> probe =
        std::make_shared<engine::FakeConnectivityProbe>(true);
    // From here on the pointers refer to objects in the scene that the constructor builds; the rig
    // does not delete them.
    PromoBanner* banner = nullptr;
    engine::RawImage* image = nullptr;
    engine::Button* skip = nullptr;
    engine::Text* timerText = nullptr;
    engine::GameObject* timer = nullptr;
    engine::GameObject* icon = nullptr;
    int skipped = 0;

    // The order matters: fake web, network probe, age and list are in place before the PromoBanner
    // component is added, and its views are handed over last. No tick runs in here, so a test can
    // still register web responses before its first Step.
    explicit BannerRig(const std::string& list, bool adult = false, bool online = true) {
        engine::FfmpegVideoPlayer::Install();
        probe->SetReachable(online);
        Integration::Web::Use(web);
        Utility::Connectivity::SetProbe(probe);
        Utility::Connectivity::Start();
        Integration::AgeVerification::StoreIsAdult(adult);
        // Keeps the shipped lists out, so the banners under test are those passed in.
        BannerFeed::UseBundledLists(false);
        EXPECT_TRUE(BannerFeed::DeliverInterstitial(list));
        engine::GameObject* root = engine::GameObject::Create("Banner");
        root->AddComponent<engine::RectTransform>()->SetSizeDelta({960, 1400});
        engine::GameObject* img = engine::GameObject::Create("Image", root->transform());
        img->AddComponent<engine::RectTransform>()->SetSizeDelta({960, 1400});
        image = img->AddComponent<engine::RawImage>();
        engine::GameObject* button = engine::GameObject::Create("Skip", root->transform());
        button->AddComponent<engine::RectTransform>();
        skip = button->AddComponent<engine::Button>();
        // The listener captures this, so a rig must stay where it was constructed and not be
        // copied or moved.
        skip->onClick.AddListener([this] { ++skipped; });
        icon = engine::GameObject::Create("CloseIcon", button->transform());
        timer = engine::GameObject::Create("SkipTimer", button->transform());
        timer->AddComponent<engine::RectTransform>();
        timerText = timer->AddComponent<engine::Text>();
        banner = root->AddComponent<PromoBanner>();
        UI::PromoBanner::Views v;
        v.Image = image;
        v.SkipButton = skip;
        v.SkipTimerGO = timer;
        v.SkipTimerText = timerText;
        v.SkipCloseIcon = icon;
        banner->SetViews(v);
    }
    void Step(int frames = 1, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i)
            rt.Tick(dt);
    }
    // Steps until the banner has content ready (or gives up after `frames`).
    bool StepUntilReady(int frames = 40) {
        // Ready is tested before each step, so a banner that is already ready costs no tick. The
        // default limit of 40 steps at 0.1 s allows 4 seconds.
        for (int i = 0; i < frames && !banner->Ready(); ++i)
            Step();
        return banner->Ready();
    }
};

// Five rounds over three entries: the adult one is passed over each time and the other two
// alternate.
TEST(PromoBannerRotation, ANonAdultSeesTheOtherBannersInTurnAndTheIndexIsStored) {
    BannerRig r(
        List({Entry(true, true, "https://c.example/adult.png"), Entry(false, true, "https://c.example/b.png"),
              Entry(false, true, "https://c.example/c.png")}));
    r.web->SetBody("https://c.example/b.png", Png(8, 8));
    r.web->SetBody("https://c.example/c.png", Png(8, 8));
    std::vector<std::string> seen;
    // One round is a full showing: wait for content, note its address, start and stop the
    // interstitial, then refresh so that the next round waits for the following banner.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(r.StepUntilReady()) << i;
        seen.push_back(r.banner->CurrentData()->Url);
        r.banner->StartInterstitial();
        r.banner->StopInterstitial();
        r.banner->RefreshNow();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"https://c.example/c.png", "https://c.example/b.png",
                                              "https://c.example/c.png", "https://c.example/b.png",
                                              "https://c.example/c.png"}));
    EXPECT_EQ(Integration::Prefs::Store().GetInt(PromoBanner::CurrentBannerPrefKey), 2);
    // A picture already downloaded is shown again without a new request.
    std::size_t pictureRequests = 0;
    for (const auto& req : r.web->Requests())
        pictureRequests += req.Url.ends_with(".png") ? 1 : 0;
    EXPECT_EQ(pictureRequests, 2u);
    EXPECT_EQ(r.banner->CachedPictures(), 2u);
    // The limit is 2 097 152 bytes, or 2 MiB, and it is checked on every request the rig has made.
    for (const auto& req : r.web->Requests())
        EXPECT_LE(req.Options.MaxBytes, 2u << 20) << "pictures are capped";
}

TEST(PromoBannerRotation, OnlyAdultBannersForANonAdultMeanNoBanners) {
    BannerRig r(
        List({Entry(true, true, "https://c.example/a.png"), Entry(true, true, "https://c.example/b.png")}));
    r.Step(20);
    EXPECT_FALSE(r.banner->HasBanners());
    EXPECT_FALSE(UI::PromoBanner::CanShowAds());
    EXPECT_TRUE(r.web->Requests().empty());
    // The age is looked at when HasBanners is called: the answer changes at once, with no step or
    // new list in between.
    Integration::AgeVerification::StoreIsAdult(true);
    EXPECT_TRUE(r.banner->HasBanners());
}

// The list holds a single web banner and the probe reports no connection, so nothing is left to
// show and no request may go out.
TEST(PromoBannerRotation, WithoutNetworkOnlyOurOwnBannersShow) {
    BannerRig r(List({Entry(false, true, "https://c.example/a.png")}), false, false);
    r.Step(20);
    EXPECT_FALSE(UI::PromoBanner::CanShowAds());
    EXPECT_TRUE(r.web->Requests().empty());
}

TEST(PromoBannerContent, AFailedDownloadClearsTheContentAndTheNextRefreshTriesTheNextBanner) {
    BannerRig r(
        List({Entry(false, true, "https://c.example/a.png"), Entry(false, true, "https://c.example/b.png")}));
    engine::WebResponse tooBig;
    tooBig.Result = engine::WebResponse::Status::TooLarge;
    r.web->SetResponse("https://c.example/b.png", tooBig);
    r.web->SetBody("https://c.example/a.png", "<html>not a picture</html>");
    r.Step(3);
    EXPECT_FALSE(r.banner->Ready());
    EXPECT_FALSE(r.banner->HasContent());
    r.web->SetBody("https://c.example/a.png", Png(4, 4));
    r.web->SetBody("https://c.example/b.png", Png(4, 4));
    // Both addresses now answer with real pictures. The limit is raised to 120 steps, 12 seconds,
    // because the banner has to come back by its own refresh; the test does not call RefreshNow.
    ASSERT_TRUE(r.StepUntilReady(120));
    ASSERT_GE(r.web->Requests().size(), 2u);
    // The first request went to a.png, yet the banner that becomes ready is b.png, so a failure
    // moves the rotation on instead of holding it at one address.
    EXPECT_EQ(r.web->Requests()[0].Url, "https://c.example/a.png");
    EXPECT_EQ(r.banner->CurrentData()->Url, "https://c.example/b.png");
}

TEST(PromoBannerContent, AVideoBannerPlaysItsClipWhileShownAndLoops) {
    BannerRig r(List({Entry(false, false, "https://c.example/clip.mp4")}));
    const auto clip = Clip(4);
    r.web->SetBody("https://c.example/clip.mp4", std::string(clip.begin(), clip.end()));
    ASSERT_TRUE(r.StepUntilReady());
    engine::IVideoPlayer* player = r.banner->VideoPlayer();
    ASSERT_TRUE(player->isPrepared());
    // The image shows the player's own target texture, so each decoded frame appears without being
    // assigned again.
    EXPECT_EQ(r.image->texture(), player->targetTexture());
    EXPECT_EQ(player->targetTexture()->width(), 96);
    EXPECT_FALSE(player->isPlaying()) << "the clip waits for the interstitial";
    r.banner->StartInterstitial();
    EXPECT_TRUE(player->isPlaying());
    r.Step(2, 0.1f);
    // Red is 30 in frame 0 and 80 in frame 1, so 60 tells them apart and leaves room for
    // compression loss.
    EXPECT_GT(player->targetTexture()->pixels()[0], 60) << "a later frame of the clip";
    // Together with the two steps before, this makes 0.7 s, while the clip of four frames at 10
    // per second lasts 0.4 s.
    r.Step(5, 0.1f);  // past the end: it starts again
    EXPECT_TRUE(player->isPlaying());
    // And it keeps playing, loop after loop.
    std::set<int> reds;
    // 30 steps of 0.05 s cover 1.5 s, more than three passes through the clip.
    for (int i = 0; i < 30; ++i) {
        r.Step(1, 0.05f);
        // Dividing by 40 absorbs small colour errors from encoding: the nominal reds 30, 80, 130
        // and 180 land in 0, 2, 3 and 4. A clip stuck on one frame would leave a single value in
        // the set.
        reds.insert(player->targetTexture()->pixels()[0] / 40);
    }
    EXPECT_GE(reds.size(), 3u);
    r.banner->StopInterstitial();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->targetTexture()->pixels()[0], 0) << "stopped: black";
    EXPECT_EQ(r.web->Requests()[0].Options.MaxBytes, 8u << 20) << "clips are capped";
}

TEST(PromoBannerContent, ADamagedClipIsNoBannerNeverACrash) {
    BannerRig r(List({Entry(false, false, "https://c.example/bad.mp4")}));
    auto clip = Clip(3);
    // The clip is cut to half its length and then every fifth byte is altered; XOR with a non-zero
    // value is certain to change it.
    clip.resize(clip.size() / 2);
    for (std::size_t i = 0; i < clip.size(); i += 5)
        clip[i] ^= 0x5a;
    r.web->SetBody("https://c.example/bad.mp4", std::string(clip.begin(), clip.end()));
    r.Step(10);
    EXPECT_FALSE(r.banner->Ready());
    EXPECT_FALSE(r.banner->HasContent());
}

TEST(PromoBannerSkip, TheCountdownRunsOnRealTimeAndTheBackKeySkipsOnlyAfterIt) {
    BannerRig r(List({Entry(false, true, "https://c.example/a.png")}));
    r.web->SetBody("https://c.example/a.png", Png(4, 4));
    ASSERT_TRUE(r.StepUntilReady());
    // The game is paused under the interstitial (a time scale of 0): the countdown still runs.
    engine::Time::SetTimeScale(0.0f);
    r.banner->StartInterstitial();
    std::vector<std::string> shown;
    bool backWhileLocked = false;
    // 40 steps of 0.25 s run for 10 s, twice the countdown, so the loop also covers time after the
    // unlock.
    for (int i = 0; i < 40; ++i) {
        // A label is noted when it differs from the last one noted, so the several steps within
        // one second leave a single entry.
        if (r.timer->activeSelf() && (shown.empty() || shown.back() != r.timerText->text()))
            shown.push_back(r.timerText->text());
        // While the timer is visible the button must be locked and the close icon hidden, and the
        // back key is pressed in each of these steps to prove it has no effect.
        if (r.timer->activeSelf()) {
            EXPECT_FALSE(r.skip->IsInteractable());
            EXPECT_FALSE(r.icon->activeSelf());
            UI::PhysicalBackButton::Press();
            // Once set, the flag stays set, so a skip in any locked step is still reported after
            // the loop.
            backWhileLocked = backWhileLocked || r.skipped > 0;
        }
        r.Step(1, 0.25f);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"})) << "the default skip time is 5 s";
    EXPECT_FALSE(backWhileLocked);
    EXPECT_TRUE(r.banner->SkipUnlocked());
    EXPECT_TRUE(r.skip->IsInteractable());
    EXPECT_TRUE(r.icon->activeSelf());
    // A count of exactly 1 also shows that the presses made during the countdown were not saved up
    // for later.
    UI::PhysicalBackButton::Press();
    EXPECT_EQ(r.skipped, 1);
    // The time scale is global, so it is put back before another test runs.
    engine::Time::SetTimeScale(1.0f);
}

TEST(PromoBannerClick, TheDownloadButtonOpensTheStorePageWithTheEncodedDeepLink) {
    BannerRig r(List({Entry(false, true, "https://c.example/a.png")}));
    r.web->SetBody("https://c.example/a.png", Png(4, 4));
    ASSERT_TRUE(r.StepUntilReady());
    // The click takes the deep link from the profile, so the profile has to exist and be
    // initialised before the value is stored.
    engine::GameObject::Create("Profile")->AddComponent<PlayerControl::PlayerProfile>();
    PlayerControl::PlayerProfile::InitPhaseOne();
    PlayerControl::PlayerProfile::SetStringValue("deepLink", "pitchdash://open?from=a b#x", true);
    auto opener = std::make_shared<engine::RecordingUrlOpener>();
    // The recording opener keeps each address in opened, where the test can read it.
    engine::Url::SetOpener(opener);
    r.banner->OnInterstitialClick();
    ASSERT_EQ(opener->opened.size(), 1u);
    // The space in the deep link becomes %20 and #x is dropped. The store link made by Entry has
    // no query, so the parameters begin with a question mark. The version macro must expand to a
    // string literal, since it is joined to the text at compile time.
    EXPECT_EQ(opener->opened[0],
              "https://play.example/a.png?from=a%20b&pid=com.brightoak.pitchdash&v=" PD_TEST_APP_VERSION);
}

TEST(InGamePromoBanner, TheStandShowsBannersInTurnAndFallsBackToItsOwnLook) {
    engine::Runtime rt{5};
    auto web = std::make_shared<engine::FakeWebRequests>();
    Integration::Web::Use(web);
    Utility::Connectivity::SetProbe(std::make_shared<engine::FakeConnectivityProbe>(true));
    Utility::Connectivity::Start();
    BannerFeed::UseBundledLists(false);
    ASSERT_TRUE(BannerFeed::DeliverStand(
        R"({"TotalUsed": 2, "Data": [{"Url": "https://c.example/s1.png"}, {"Url": "https://c.example/s2.png"}]})"));
    // s1 gets a picture 30 pixels wide, while s2 gets no body, so its download fails. The stand's
    // own texture is 3 wide, which keeps the two looks distinguishable.
    web->SetBody("https://c.example/s1.png", Png(30, 10));
    auto own = std::make_shared<engine::Texture2D>(3, 1);

    engine::GameObject* stand = engine::GameObject::Create("Stand");
    engine::GameObject* screen = engine::GameObject::Create("Screen", stand->transform());
    auto* renderer = screen->AddComponent<engine::MeshRenderer>();
    // The stand is inactive while the component is added, so the default texture and the renderer
    // are set before it is first shown.
    stand->SetActive(false);
    auto* promo = stand->AddComponent<InGamePromoBanner>();
    promo->SetDefaultTexture(own);
    promo->AddRenderer(renderer);
    // Reads the texture from the renderer's property block, which is where the banner puts it, and
    // not from a material.
    auto shown = [&] {
        engine::MaterialPropertyBlock block;
        renderer->GetPropertyBlock(block);
        return block.GetTexture(engine::ShaderIds::MainTex);
    };

    // Each time the stand comes out of its pool it shows the next banner.
    std::vector<std::string> seen;
    for (int level = 0; level < 4; ++level) {
        stand->SetActive(true);
        for (int i = 0; i < 3; ++i)
            rt.Tick(0.1f);
        // After the failed download of s2 there is no current banner, which the list of seen
        // addresses records as none.
        seen.push_back(promo->CurrentData() ? promo->CurrentData()->Url : "none");
        if (seen.back().ends_with("s1.png")) {
            EXPECT_NE(shown(), nullptr);
            EXPECT_EQ(shown()->width(), 30);
        } else {
            // s2 fails to download: the stand keeps its own look.
            EXPECT_EQ(shown(), own);
        }
        stand->SetActive(false);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"https://c.example/s1.png", "none", "https://c.example/s1.png",
                                              "none"}));
    // The failed picture leaves no entry in the cache, so after four showings it holds s1 alone.
    EXPECT_EQ(promo->CachedPictures(), 1u);
    std::size_t s1 = 0;
    for (const auto& req : web->Requests())
        s1 += req.Url.ends_with("s1.png") ? 1 : 0;
    EXPECT_EQ(s1, 1u) << "shown again from the cache";
}

}  // namespace
