// The remote overlay of texts, its stored copy and the font bundle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/BundleWriter.h"
#include "engine/io/FakeWebRequests.h"
#include "engine/io/FileSystem.h"
#include "engine/io/IConnectivityProbe.h"
#include "engine/io/MemoryPreferencesStore.h"
#include "engine/text/Font.h"
#include "framework/Connectivity.h"
#include "framework/UpdateManager.h"
#include "localization/CultureManager.h"
#include "localization/Locale.h"
#include "localization/LocalizationLoader.h"
#include "localization/RemoteCultureLoader.h"
#include "services/Prefs.h"
#include "services/Web.h"

namespace {

using Localization::CultureManager;
using Localization::Locale;
using Localization::RemoteCultureData;
using Localization::RemoteCultureLoader;

class RemoteCulture : public testing::Test {
protected:
    // The probe must be in place before Connectivity starts, so that it begins online without
    // touching the network.
    void SetUp() override {
        UpdateSystem::UpdateManager::Init();
        engine::FileSystem::SetPersistentDataPath(_dir.Path());
        Integration::Prefs::Use(_prefs);
        Integration::Web::Use(_web);
        Utility::Connectivity::SetProbe(std::make_shared<engine::FakeConnectivityProbe>(true));
        Utility::Connectivity::Start();
    }
    // The path is shared by the process and would otherwise still name this test's folder after
    // its removal.
    void TearDown() override { engine::FileSystem::SetPersistentDataPath({}); }

    // The loader reads the stored copy while it is being added, so a test that wants a cache must
    // store it before calling this.
    RemoteCultureLoader* MakeLoader() {
        return engine::GameObject::Create("Localization")->AddComponent<RemoteCultureLoader>();
    }
    // Writes with the loader's own format, under the entry the loader uses when the device's
    // language is English.
    void StoreCache(const std::string& overlay, bool bundle = false, const std::string& id = {}) {
        RemoteCultureLoader::CultureDataMap data;
        data["English_Fallback"] = RemoteCultureData{bundle, id, overlay};
        _prefs->SetString(RemoteCultureLoader::CacheKey, RemoteCultureLoader::WriteCache(data));
    }

    testsupport::TempDir _dir{"pd-remote-culture"};
    std::shared_ptr<engine::MemoryPreferencesStore> _prefs =
        std::make_shared<engine::MemoryPreferencesStore>();
    std::shared_ptr<engine::FakeWebRequests> _web = std::make_shared<engine::FakeWebRequests>();
};

TEST_F(RemoteCulture, TheStoredOverlayAppliesWhenTheTableFirstLoads) {
    StoreCache(R"({"play":"Kick off","brandNew":"Fresh"})");
    RemoteCultureLoader* loader = MakeLoader();
    std::vector<std::string> fired;
    engine::ScopedConnection c =
        CultureManager::CultureChanged().Add([&](const std::string& s) { fired.push_back(s); });
    // This first lookup loads the table, announces the culture and then lays the stored overlay
    // over it, which is announced again. The overlay replaces "play", adds "brandNew" and leaves
    // "level" alone.
    EXPECT_EQ(Locale::GetLocal("play"), "Kick off");
    EXPECT_EQ(Locale::GetLocal("brandNew"), "Fresh");
    EXPECT_EQ(Locale::GetLocal("level"), "Level");
    EXPECT_EQ(fired, (std::vector<std::string>{"English", "English"})) << "the choice, then the overlay";
    EXPECT_FALSE(loader->IsRetrying());
}

TEST_F(RemoteCulture, OverlaysReplaceEachOtherWhole) {
    RemoteCultureLoader* loader = MakeLoader();
    ASSERT_EQ(Locale::GetLocal("play"), "Play");
    const std::string first = R"({"play":"Kick off","next":"Onwards","added":"New"})";
    ASSERT_TRUE(loader->CombineResources(first));
    // The second pass must not take "Kick off" for the original text of "play"; otherwise the
    // first value could never be restored.
    ASSERT_TRUE(loader->CombineResources(first));
    EXPECT_EQ(Locale::GetLocal("play"), "Kick off") << "twice is the same as once";
    EXPECT_EQ(loader->InitialValues().at("play"), "Play");

    // The old overlay is undone before the new one is laid on: "play" returns to its initial text,
    // and "added", which the table never had of its own, is removed rather than left empty.
    ASSERT_TRUE(loader->CombineResources(R"({"next":"Go on"})"));
    EXPECT_EQ(Locale::GetLocal("play"), "Play") << "a key the new overlay lacks gets its own text back";
    EXPECT_EQ(Locale::GetLocal("next"), "Go on");
    EXPECT_FALSE(Locale::ContainsKey("added"));
}

TEST_F(RemoteCulture, ABadPayloadLeavesTheTableAsItWasAndRetries) {
    RemoteCultureLoader* loader = MakeLoader();
    ASSERT_TRUE(loader->CombineResources(R"({"play":"Kick off"})"));
    int fired = 0;
    engine::ScopedConnection c = CultureManager::CultureChanged().Add([&](const std::string&) { ++fired; });
    // In the first payload "next" is valid and comes before the bad "play", so applying entries
    // while reading would leave a half-changed table. The others are an array, a cut-off object,
    // nothing at all and a JSON null.
    for (const char* bad :
         {R"({"next":"Go on","play":7})", "[\"play\",\"x\"]", "{\"next\":\"Go", "", "null"}) {
        EXPECT_FALSE(loader->CombineResources(bad)) << bad;
        EXPECT_EQ(Locale::GetLocal("play"), "Kick off") << bad;
        EXPECT_EQ(Locale::GetLocal("next"), "Next") << bad;
    }
    // Listeners are not told either, since no text has changed.
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(loader->IsRetrying());
    EXPECT_FLOAT_EQ(loader->RetryTimer(), RemoteCultureLoader::RetryDelay);
    // 200 frames at 60 a second are about 3.3 seconds, which must stay longer than RetryDelay for
    // the timer to run out.
    engine::Runtime::Current().Run(200, 1.0f / 60.0f);
    EXPECT_FALSE(loader->IsRetrying()) << "the timer runs out once online";
}

TEST_F(RemoteCulture, BadPlaceholdersFromOutsideStayText) {
    RemoteCultureLoader* loader = MakeLoader();
    ASSERT_TRUE(loader->CombineResources(R"({"noAds":"Ads off {1} {0} { {"})"));
    // The delivered text is not under the game's control: {1} has no parameter and the lone braces
    // close nothing, yet only {0} is replaced and the rest passes through unchanged.
    EXPECT_EQ(Locale::Format(Locale::GetLocal("noAds"), {"1.99"}), "Ads off {1} 1.99 { {");
}

TEST_F(RemoteCulture, UnreadableStoredDataWarnsAndAppliesNothing) {
    for (const char* stored :
         {"{not json", R"({"English_Fallback":{"JSON":5}})", R"([1,2])", R"({"English_Fallback":"x"})"}) {
        // Each case has a runtime of its own, so the loader starts afresh, and the update manager
        // and preferences have to be set up again for it.
        engine::Runtime runtime;
        UpdateSystem::UpdateManager::Init();
        Integration::Prefs::Use(_prefs);
        _prefs->SetString(RemoteCultureLoader::CacheKey, stored);
        // The sink must exist before the loader, because the warning is logged while the component
        // is being added.
        engine::CapturingLogSink log;
        RemoteCultureLoader* loader = MakeLoader();
        EXPECT_TRUE(log.Contains(
            "RemoteCultureLoader:: (Localization) Failed to deserialize local culture data. Reason: "))
            << stored;
        EXPECT_TRUE(loader->LocalCultureData().empty());
        EXPECT_EQ(Locale::GetLocal("play"), "Play");
    }
}

TEST_F(RemoteCulture, PausingTwiceInOneFrameStoresOnce) {
    RemoteCultureLoader* loader = MakeLoader();
    loader->LocalCultureData()["English_Fallback"] = RemoteCultureData{false, {}, R"({"play":"Kick off"})"};
    // Losing focus often follows a pause at once, and each of them asks for the data to be stored.
    // Within one frame the first request writes and the others do nothing.
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    engine::Application::SetFocused(false);
    EXPECT_EQ(loader->StoreCount(), 1);
    engine::Runtime::Current().Run(1);
    // The limit holds for one frame only: in a later frame a change of focus stores again.
    engine::Application::SetFocused(true);
    EXPECT_EQ(loader->StoreCount(), 2);
    RemoteCultureLoader::CultureDataMap back;
    ASSERT_TRUE(RemoteCultureLoader::ParseCache(_prefs->GetString(RemoteCultureLoader::CacheKey), back));
    EXPECT_EQ(back, loader->LocalCultureData());
}

// Builds a bundle with one asset of type Font: either a real font file, read with a limit of 8
// MiB, or plain words under a font's name and type. The false one can be told apart only by trying
// to read it as a font.
std::vector<std::uint8_t> FontBundle(bool withFont) {
    engine::BundleWriter writer;
    if (withFont) {
        auto font = engine::FileSystem::ReadAllBytes(engine::FontLibrary::FindFontFile("DejaVu Sans", false),
                                                     8u << 20);
        EXPECT_TRUE(font.Ok());
        writer.AddAsset("fonts/DejaVuSans.ttf", "Font", font.Value);
    } else {
        writer.AddTextAsset("fonts/fake.ttf", "Font", "not a font at all, just words");
    }
    return writer.Build().Value;
}

TEST_F(RemoteCulture, TheFontBundleComesOverHttpsOnlyAndAddsFallbacks) {
    RemoteCultureLoader* loader = MakeLoader();
    ASSERT_EQ(Locale::GetLocal("play"), "Play");
    // The address is refused before any request, and the text that came with it is held back as
    // well: a language that needs the font would show unreadable labels without it.
    loader->ReceiveCultureData(R"({"play":"Kick off"})", "http://cdn.example/fonts.bundle");
    EXPECT_TRUE(_web->Requests().empty()) << "plain http is not fetched";
    EXPECT_TRUE(loader->IsRetrying());
    EXPECT_EQ(Locale::GetLocal("play"), "Play");

    engine::WebResponse fake{engine::WebResponse::Status::Ok, 200, FontBundle(false), {}};
    _web->SetResponse("https://cdn.example/fake.bundle", fake);
    loader->ReceiveCultureData(R"({"play":"Kick off"})", "https://cdn.example/fake.bundle");
    // The answer arrives through the frame loop, so the result can be checked only after some
    // frames have run.
    engine::Runtime::Current().Run(2);
    EXPECT_EQ(Locale::GetLocal("play"), "Play") << "a bundle without a real font applies nothing";
    EXPECT_TRUE(loader->LocalCultureData().empty());

    engine::WebResponse real{engine::WebResponse::Status::Ok, 200, FontBundle(true), {}};
    _web->SetResponse("https://cdn.example/fonts.bundle", real);
    loader->ReceiveCultureData(R"({"play":"Kick off"})", "https://cdn.example/fonts.bundle");
    engine::Runtime::Current().Run(2);
    // Two requests in all, one for each https address; the plain one never reached the web
    // service.
    ASSERT_EQ(_web->Requests().size(), 2u);
    EXPECT_FLOAT_EQ(_web->Requests().back().Options.TimeoutSeconds,
                    RemoteCultureLoader::FallbackRequestTimeout);
    EXPECT_EQ(Locale::GetLocal("play"), "Kick off");
    // The stored entry notes that a bundle belongs to it and under which name, besides the text
    // itself. It is written only after the font proved usable, as the empty map after the false
    // bundle shows.
    EXPECT_EQ(loader->LocalCultureData().at("English_Fallback"),
              (RemoteCultureData{true, "English_Fallback", R"({"play":"Kick off"})"}));
    engine::Font* ui = engine::FontLibrary::Get().GetFont();
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(ui->fallbacks().empty());
    // The delivered font goes to the end of the fallbacks, so those already there keep their
    // precedence. Its family is the stored name followed by a number.
    EXPECT_EQ(ui->fallbacks().back()->family(), "English_Fallback-0");
}

TEST_F(RemoteCulture, AnOverlayIsForTheDevicesLanguageNotAPickedOne) {
    const auto dir = _dir.Path() / "res" / "Localization" / "Klingon";
    engine::FileSystem::CreateDirectory(dir);
    ASSERT_TRUE(engine::FileSystem::WriteAllTextAtomic(dir / "locale", "play:Quj\n"));
    // The ASSERT stands above this line on purpose: one that failed after it would leave the test
    // early and skip the unsetenv at the end.
    setenv("PD_RESOURCE_DIR", (_dir.Path() / "res").c_str(), 1);
    RemoteCultureLoader* loader = MakeLoader();
    // An empty address means no font is needed, so the text applies at once, without a request or
    // a frame in between.
    loader->ReceiveCultureData(R"({"play":"Kick off"})", "");
    EXPECT_EQ(Locale::GetLocal("play"), "Kick off");
    EXPECT_EQ(loader->LocalCultureData().count("English_Fallback"), 1u);
    // The overlay also has a "play", so the two texts show which table is in force. The overlay is
    // kept in the loader while Klingon is picked and is laid on again when English returns.
    CultureManager::SetLanguage("Klingon");
    EXPECT_EQ(Locale::GetLocal("play"), "Quj") << "the English overlay stays off the picked table";
    CultureManager::SetLanguage("English");
    EXPECT_EQ(Locale::GetLocal("play"), "Kick off") << "and comes back with the device's language";
    unsetenv("PD_RESOURCE_DIR");
}

}  // namespace
