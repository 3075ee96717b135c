/*
 * Pins down when and how web requests are answered by the null and fake implementations. Get only
 * queues a request; its callback runs from a later Poll, and PendingCount shows what still waits.
 * Tests therefore register bodies and requests first, poll, and then look at what the callbacks
 * collected. The address check is tested separately at the end.
 */
#include <gtest/gtest.h>

#include "engine/io/FakeWebRequests.h"
#include "engine/io/NullWebRequests.h"

namespace {
using engine::FakeWebRequests;
using engine::IsWebUrl;
using engine::NullWebRequests;
using engine::WebRequestOptions;
using engine::WebResponse;
using Status = WebResponse::Status;

TEST(NullWebRequests, FailsEveryRequestInTheNextPoll) {
    NullWebRequests web;
    std::vector<Status> results;
    web.Get("https://example.test/config", {}, [&](const WebResponse& r) { results.push_back(r.Result); });
    EXPECT_TRUE(results.empty());  // never from inside Get
    EXPECT_EQ(web.PendingCount(), 1u);
    web.Poll();
    EXPECT_EQ(results, std::vector<Status>{Status::NetworkError});
    // A second poll must not answer the same request again.
    web.Poll();
    EXPECT_EQ(results.size(), 1u);
}

TEST(FakeWebRequests, AnswersByAddressWithinTheCaps) {
    FakeWebRequests web;
    web.SetBody("https://cdn.test/a", "hello");
    // A body is registered for this address on purpose, so the failure below comes from its scheme
    // and not from a missing answer.
    web.SetBody("file:///etc/passwd", "root");
    WebRequestOptions small;
    // "hello" is 5 bytes, one over this cap, and the result must carry no partial body.
    small.MaxBytes = 4;

    std::vector<WebResponse> got;
    auto keep = [&](const WebResponse& r) { got.push_back(r); };
    web.Get("https://cdn.test/a", {}, keep);
    web.Get("https://cdn.test/a", small, keep);
    web.Get("https://cdn.test/unknown", {}, keep);
    web.Get("file:///etc/passwd", {}, keep);
    web.Poll();

    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].Result, Status::Ok);
    EXPECT_EQ(got[0].Text(), "hello");
    EXPECT_EQ(got[1].Result, Status::TooLarge);
    EXPECT_TRUE(got[1].Bytes.empty());
    EXPECT_EQ(got[2].Result, Status::NetworkError);
    EXPECT_EQ(got[3].Result, Status::NetworkError);  // other schemes are never fetched
    // Requests are recorded in the order of the Get calls, and remain listed after being answered.
    EXPECT_EQ(web.Requests()[1].Options.MaxBytes, 4u);
}

TEST(FakeWebRequests, AbortedRequestsNeverCallBack) {
    FakeWebRequests web;
    web.SetBody("https://a.test/1", "1");
    web.SetBody("https://a.test/2", "2");
    web.SetBody("https://a.test/3", "3");
    std::vector<std::string> calls;

    auto first = web.Get("https://a.test/1", {}, [&](const WebResponse&) { calls.push_back("1"); });
    web.Abort(first);
    // Declared before the second request because its callback captures this by reference; the real
    // id is assigned only once the third Get returns.
    engine::WebRequestId third = 0;
    web.Get("https://a.test/2", {}, [&](const WebResponse&) {
        calls.push_back("2");
        web.Abort(third);  // later in the same batch
        web.Get("https://a.test/1", {}, [&](const WebResponse&) { calls.push_back("again"); });
    });
    third = web.Get("https://a.test/3", {}, [&](const WebResponse&) { calls.push_back("3"); });

    // The first poll runs only "2", which cancels the third request and queues a new one. The
    // second poll then runs "again".
    web.Poll();
    EXPECT_EQ(calls, std::vector<std::string>{"2"});
    EXPECT_EQ(web.PendingCount(), 1u);  // started by a callback: answered next time
    web.Poll();
    EXPECT_EQ(calls, (std::vector<std::string>{"2", "again"}));
}

TEST(FakeWebRequests, HeldAnswersWait) {
    FakeWebRequests web;
    web.SetBody("https://a.test/", "x");
    int calls = 0;
    // While held, Poll leaves requests queued instead of dropping them, so releasing the hold lets
    // the next poll answer.
    web.SetHeld(true);
    web.Get("https://a.test/", {}, [&](const WebResponse&) { ++calls; });
    web.Poll();
    EXPECT_EQ(calls, 0);
    web.SetHeld(false);
    web.Poll();
    EXPECT_EQ(calls, 1);
}

TEST(WebUrl, OnlyHttpAndHttps) {
    EXPECT_TRUE(IsWebUrl("https://a.test/x"));
    EXPECT_TRUE(IsWebUrl("HTTP://a.test"));
    EXPECT_FALSE(IsWebUrl("https://"));
    EXPECT_FALSE(IsWebUrl("file:///etc/passwd"));
    EXPECT_FALSE(IsWebUrl("ftp://a.test"));
    EXPECT_FALSE(IsWebUrl("javascript:alert(1)"));
    EXPECT_FALSE(IsWebUrl(""));
}

}  // namespace
