// The real web client against a local server: https with a certificate made for the run, one it
// must refuse, and plain http. Every wait is bounded, and the server dies with the test.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/backends/curl/CurlWebRequests.h"
#include "services/Web.h"

namespace {

using engine::CurlWebOptions;
using engine::CurlWebRequests;
using engine::WebRequestOptions;
using engine::WebResponse;
using Status = engine::WebResponse::Status;
namespace fs = std::filesystem;

// Goes through the shell with all output discarded; only exit status 0 counts as success, so a
// missing program is a failure too.
bool Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Owns a Python child process, the pipe to its stdin and a folder of throwaway certificates. Stop
// must follow Start even when Start returns false, because the folder and the child may already
// exist by then.
class LocalServer {
public:
    bool Start(std::string* why) {
        // The process id in the name keeps test runs going on at the same time out of each other's
        // folder.
        _dir = fs::temp_directory_path() / ("pd_web_test_" + std::to_string(getpid()));
        fs::create_directories(_dir);
        for (const char* name : {"good", "bad"}) {
            const fs::path d = _dir / name;
            if (!Run("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
                     "subjectAltName=IP:127.0.0.1 -keyout " +
                     (d.string() + ".key") + " -out " + (d.string() + ".pem"))) {
                *why = "openssl could not make a certificate";
                return false;
            }
        }
        const std::string script =
            std::string(std::getenv("PD_SOURCE_DIR")) + "/tests/engine/curl/web_test_server.py";
        int toServer[2], fromServer[2];
        if (pipe(toServer) != 0 || pipe(fromServer) != 0) return false;
        _pid = fork();
        if (_pid == 0) {
            // The pipes become the child's stdin and stdout. The child closes its copies of the
            // parent's ends; if it kept the write end of its own stdin, it would never see end of
            // file there.
            dup2(toServer[0], 0);
            dup2(fromServer[1], 1);
            close(toServer[1]);
            close(fromServer[0]);
            const std::string good = (_dir / "good").string(), bad = (_dir / "bad").string();
            const char* python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
            execlp(python, python, script.c_str(), (good + ".pem").c_str(), (good + ".key").c_str(),
                   (bad + ".pem").c_str(), (bad + ".key").c_str(), static_cast<char*>(nullptr));
            // Reached only when exec failed. _exit skips the exit handlers and stdio buffers
            // inherited from the test process, and the parent then reads end of file instead of
            // the ports.
            _exit(127);
        }
        // The parent must drop its copy of the write end of fromServer: with it open, the read
        // below would hang forever if the child died before printing.
        close(toServer[0]);
        close(fromServer[1]);
        // Kept open for as long as the server should run. The kernel closes it even when the test
        // process crashes, so the child gets end of file on its stdin.
        _stdin = toServer[1];
        FILE* out = fdopen(fromServer[0], "r");
        // Blocks until the child prints its ports or exits. The last %d ends only at a character
        // that is not a digit or at end of file, so something such as a newline has to follow the
        // third number.
        if (!out || std::fscanf(out, "ports %d %d %d", &good, &bad, &http) != 3) {
            *why = "the test server did not start";
            if (out) std::fclose(out);
            return false;
        }
        std::fclose(out);
        return true;
    }
    // Works after a failed Start and when called twice, since both handles go back to -1. The
    // child is reaped before the folder goes, so its certificates are not removed while it runs,
    // and the error code keeps remove_all from throwing.
    void Stop() {
        if (_stdin >= 0) close(_stdin);
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
        _pid = -1;
        _stdin = -1;
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    // The good certificate is self-signed, so it serves as its own authority. The bad one is
    // equally self-signed but not in this file, which is the only reason a client should refuse
    // it.
    std::string Ca() const { return (_dir / "good.pem").string(); }
    std::string Good(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(good) + path;
    }
    std::string Bad(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(bad) + path;
    }
    std::string Http(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(http) + path;
    }

    int good = 0, bad = 0, http = 0;

private:
    fs::path _dir;
    pid_t _pid = -1;
    int _stdin = -1;
};

// One server shared by the whole suite; null means it did not start.
LocalServer* server = nullptr;

class CurlWeb : public testing::Test {
public:
    static void SetUpTestSuite() {
        server = new LocalServer;
        std::string why;
        if (!server->Start(&why)) {
            // Stop comes before the delete because a child may be running although its ports were
            // never read. FAIL only leaves this function, so the null pointer is what makes SetUp
            // fail each test afterwards.
            server->Stop();
            delete server;
            server = nullptr;
            FAIL() << why;
        }
    }
    static void TearDownTestSuite() {
        if (server) server->Stop();
        delete server;
        server = nullptr;
    }

protected:
    void SetUp() override {
        if (!server) GTEST_FAIL() << "no test server";
    }

    // Polls as the frame loop would until the answer comes, for at most `limit`; notes the longest Poll.
    std::optional<WebResponse> Fetch(CurlWebRequests& web, const std::string& url,
                                     WebRequestOptions options = {},
                                     std::chrono::seconds limit = std::chrono::seconds(15)) {
        std::optional<WebResponse> answer;
        web.Get(url, options, [&](const WebResponse& r) { answer = r; });
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // An empty result means the time limit passed without a callback, which callers check
        // first. The 2 ms sleep between polls keeps the loop from spinning.
        while (!answer && std::chrono::steady_clock::now() < deadline) {
            const auto before = std::chrono::steady_clock::now();
            web.Poll();
            longestPoll = std::max(longestPoll, std::chrono::steady_clock::now() - before);
            usleep(2000);
        }
        return answer;
    }

    CurlWebRequests Client(bool loopbackHttp = false) {
        CurlWebOptions o;
        o.CaFile = server->Ca();
        o.AllowLoopbackHttp = loopbackHttp;
        return CurlWebRequests(o);
    }

    // Grows over every Fetch of one test and starts at zero in the next, as gtest builds a new
    // fixture object for each.
    std::chrono::steady_clock::duration longestPoll{};
};

TEST_F(CurlWeb, FetchesAPictureAndFollowsRedirectsToHttps) {
    auto web = Client();
    for (const char* path : {"/image.png", "/redirect-https"}) {
        auto r = Fetch(web, server->Good(path));
        ASSERT_TRUE(r) << path;
        EXPECT_EQ(r->Result, Status::Ok) << path << ": " << r->Error;
        EXPECT_EQ(r->HttpStatus, 200);
        std::string error;
        auto texture = Integration::DecodeWebImage(r->Bytes, path, 1024, &error);
        ASSERT_TRUE(texture) << error;
        EXPECT_EQ(texture->width(), 6);
        EXPECT_EQ(texture->height(), 4);
    }
    EXPECT_EQ(web.PendingCount(), 0u);
}

TEST_F(CurlWeb, TellsEachFailureApart) {
    struct Case {
        std::string path;
        Status expected;
        float timeout;
    };
    // The 10 s timeouts lie below Fetch's 15 s limit, so a stalled transfer would still come back
    // as Timeout and show up as the wrong status. Only /slow is meant to run out of time, and 0.5
    // s keeps that short.
    const Case cases[] = {
        {"/slow", Status::Timeout, 0.5f},                 // headers, then nothing
        {"/cut", Status::NetworkError, 10.0f},            // hangs up in the middle of the body
        {"/big", Status::TooLarge, 10.0f},                // its length says too much
        {"/big-unsized", Status::TooLarge, 10.0f},        // found too much while reading
        {"/redirect-http", Status::NetworkError, 10.0f},  // no way back to plain http
        {"/redirect-loop", Status::NetworkError, 10.0f},
        {"/missing", Status::ProtocolError, 10.0f},
    };
    auto web = Client(/*loopbackHttp=*/true);  // even then a redirect must stay on https
    for (const Case& c : cases) {
        WebRequestOptions options;
        options.TimeoutSeconds = c.timeout;
        options.MaxBytes = 100000;
        auto r = Fetch(web, server->Good(c.path), options);
        ASSERT_TRUE(r) << c.path << " never finished";
        EXPECT_EQ(r->Result, c.expected) << c.path << ": " << r->Error;
        // Holds for /cut and /big-unsized as well: a body that arrived in part must not be handed
        // over.
        EXPECT_TRUE(r->Bytes.empty()) << c.path;
        EXPECT_FALSE(r->Error.empty()) << c.path;
        if (c.path == "/missing") {
            EXPECT_EQ(r->HttpStatus, 404);
        }
    }
    // No frame waited for the network.
    EXPECT_LT(longestPoll, std::chrono::milliseconds(250));
}

TEST_F(CurlWeb, RefusesAnUntrustedCertificateAndPlainHttp) {
    auto web = Client();
    auto bad = Fetch(web, server->Bad("/image.png"));
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->Result, Status::NetworkError);

    for (const std::string& url : {server->Http("/image.png"), std::string("http://example.com/a.png"),
                                   std::string("ftp://127.0.0.1/a.png"), std::string("file:///etc/passwd"),
                                   std::string("https://exa mple.com/"), std::string("")}) {
        // RefusalReason and Get have to agree: a URL with a reason must also end in a NetworkError
        // callback, not in silence. No network answer is needed, hence the short 2 s limit.
        EXPECT_FALSE(web.RefusalReason(url).empty()) << url;
        auto r = Fetch(web, url, {}, std::chrono::seconds(2));
        ASSERT_TRUE(r) << url;
        EXPECT_EQ(r->Result, Status::NetworkError) << url;
    }
    // The test switch opens plain http on the loopback address only.
    auto loopback = Client(true);
    EXPECT_TRUE(loopback.RefusalReason(server->Http("/image.png")).empty());
    EXPECT_FALSE(loopback.RefusalReason("http://example.com/a.png").empty());
    auto r = Fetch(loopback, server->Http("/image.png"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Result, Status::Ok) << r->Error;
}

TEST_F(CurlWeb, AnAbortedRequestNeverCallsBack) {
    auto web = Client();
    int calls = 0;
    const auto id = web.Get(server->Good("/slow"), {}, [&](const WebResponse&) { ++calls; });
    const auto refused = web.Get("http://example.com/", {}, [&](const WebResponse&) { ++calls; });
    web.Poll();
    // Two requests were made, but only /slow is still pending; the single call counted is the
    // refusal's.
    EXPECT_EQ(web.PendingCount(), 1u);  // the refusal was told at once
    EXPECT_EQ(calls, 1);
    web.Abort(id);
    web.Abort(refused);  // already finished: ignored
    web.Abort(9999);
    EXPECT_EQ(web.PendingCount(), 0u);
    // Gives a late callback some 20 ms of polling to show itself before the count is checked
    // again.
    for (int i = 0; i < 20; ++i) {
        web.Poll();
        usleep(1000);
    }
    EXPECT_EQ(calls, 1);
    // Destroying the client with a transfer under way is clean too.
    web.Get(server->Good("/slow"), {}, [&](const WebResponse&) { ++calls; });
    web.Poll();
}

TEST_F(CurlWeb, ADamagedPictureIsAnError) {
    auto web = Client();
    for (const char* path : {"/damaged.png", "/not-an-image.png", "/huge-picture.png"}) {
        std::optional<Integration::WebImageResult> result;
        Integration::DownloadImage(web, server->Good(path), {},
                                   [&](const Integration::WebImageResult& r) { result = r; });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!result && std::chrono::steady_clock::now() < deadline) {
            web.Poll();
            usleep(2000);
        }
        ASSERT_TRUE(result) << path;
        EXPECT_FALSE(result->Ok()) << path;
        // WebImageResult keeps the two stages apart: Status describes the transfer, while Ok()
        // also needs a picture that decoded. Code that looks at Status alone would take a damaged
        // picture for a good one.
        EXPECT_EQ(result->Status, Status::Ok) << path;  // the download itself went well
        EXPECT_FALSE(result->Error.empty()) << path;
    }
    // A picture larger than the caller allows is refused after the decode.
    std::string error;
    std::optional<WebResponse> r = Fetch(web, server->Good("/image.png"));
    ASSERT_TRUE(r);
    // The picture is 6 by 4, so a cap of 4 fails on the width alone.
    EXPECT_FALSE(Integration::DecodeWebImage(r->Bytes, "small cap", 4, &error));
    EXPECT_NE(error.find("larger than 4"), std::string::npos) << error;
}

}  // namespace
