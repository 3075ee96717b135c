// Links leave the game only as http(s) addresses, and the desktop opener hands one over as a
// single argument that no shell reads.
#include "engine/io/UrlOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace {

TEST(UrlOpener, OnlyHttpAndHttpsAddressesAreHandedOn) {
    engine::Runtime rt;
    auto opener = std::make_shared<engine::RecordingUrlOpener>();
    engine::Url::SetOpener(opener);
    engine::CapturingLogSink log;
    // The list includes an option-like word, addresses without a host, and ones containing a space
    // or newline; having an http scheme is not enough.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "--help", "https://", "http:///x",
                            "https://a b", "https://x\n--foo", "ftp://example.com", "", "intent://x"}) {
        EXPECT_FALSE(engine::Url::Open(bad)) << bad;
    }
    EXPECT_TRUE(opener->opened.empty());
    EXPECT_TRUE(log.Contains("http or https only"));
    // The scheme is matched without regard to case.
    EXPECT_TRUE(engine::Url::Open("HTTPS://example.com/terms?x=1"));
    EXPECT_TRUE(engine::Url::Open("http://example.com"));
    EXPECT_EQ(opener->opened.size(), 2u);
    engine::Url::SetOpener(nullptr);
    EXPECT_FALSE(engine::Url::Open("https://example.com")) << "no opener: nothing opens";
}

TEST(UrlOpener, TheDesktopOpenerPassesTheAddressAsOneArgumentWithoutAShell) {
    engine::Runtime rt;
    iotest::TempDir dir("pd-url");
    const std::filesystem::path script = dir.Path() / "fake-open";
    const std::filesystem::path out = dir.Path() / "args.txt";
    const std::filesystem::path pwned = dir.Path() / "pwned";
    // The script records its argument count and first argument. It writes to a temporary name and
    // then renames, so the waiting loop below never sees a half-written file.
    iotest::WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + out.string() + ".tmp'\nmv '" +
                                  out.string() + ".tmp' '" + out.string() + "'\n");
    ::chmod(script.c_str(), 0755);
    // A shell reading this address would run either touch command and create the marker file.
    const std::string url =
        "https://example.com/a?b=1&c=$(touch " + pwned.string() + ");`touch " + pwned.string() + "`";
    {
        engine::SpawnUrlOpener opener(script.string());
        ASSERT_TRUE(opener.Open(url));
        // Open does not wait for the script to finish, so this polls for up to 500 × 10 ms, about
        // five seconds.
        for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The leading 1 is the argument count: the address arrived unsplit and unchanged.
    EXPECT_EQ(iotest::ReadFile(out), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(pwned));

    engine::CapturingLogSink log;
    // A program that does not exist must be reported by Open itself, as false.
    engine::SpawnUrlOpener missing((dir.Path() / "no-such-opener").string());
    EXPECT_FALSE(missing.Open("https://example.com"));
    EXPECT_TRUE(log.Contains("Cannot start"));
}

}  // namespace
