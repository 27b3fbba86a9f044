/*
 * Fetches pages from local test servers and checks what comes back when a limit is passed, an
 * error status arrives, no answer comes or the address is not a web address. Each failure shows in
 * the result and its error text, not as an exception.
 */
#include "platform/net/HttpGet.h"
#include "tests/support/LocalHttpServer.h"

#include <gtest/gtest.h>

namespace {

TEST(HttpGet, FetchesWithinItsLimits) {
    LocalHttpServer server({{"/feed.xml", {"application/xml", "<rss/>", 200}},
                            {"/big", {"text/plain", std::string(5000, 'x'), 200}},
                            {"/gone", {"text/plain", "gone", 410}}});
    HttpGet get;
    // Below the 5000 bytes of "/big" and far above the feed, so the limit decides between the two.
    get.MaxBytes = 4096;
    get.TimeoutSeconds = 5;

    const HttpGet::Result ok = get.Fetch(server.Url("/feed.xml"));
    EXPECT_TRUE(ok.Ok) << ok.Error;
    EXPECT_EQ(ok.Body, "<rss/>");

    const HttpGet::Result big = get.Fetch(server.Url("/big"));
    EXPECT_FALSE(big.Ok);
    // The part that was received before the limit is not handed out.
    EXPECT_EQ(big.Body, "");
    EXPECT_EQ(big.Error, "the answer is larger than 4096 bytes");

    const HttpGet::Result gone = get.Fetch(server.Url("/gone"));
    EXPECT_FALSE(gone.Ok);
    EXPECT_EQ(gone.Error, "HTTP status 410");
}

TEST(HttpGet, GivesUpOnAServerThatNeverAnswers) {
    LocalHttpServer server({});
    HttpGet get;
    get.TimeoutSeconds = 1;
    const HttpGet::Result result = get.Fetch(server.Url("/silent"));
    EXPECT_FALSE(result.Ok);
    // Status 0 means that no HTTP answer was received.
    EXPECT_EQ(result.Status, 0);
    EXPECT_NE(result.Error, "");
}

TEST(HttpGet, FetchesOnlyWebAddresses) {
    HttpGet get;
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/feed.xml", "feed.xml", ""}) {
        SCOPED_TRACE(url);
        const HttpGet::Result result = get.Fetch(url);
        EXPECT_FALSE(result.Ok);
        EXPECT_EQ(result.Error, "not an http or https address");
    }
}

TEST(HttpGet, FollowsRedirectsOnlyToWebAddresses) {
    LocalHttpServer server({{"/feed.xml", {"application/xml", "<rss/>", 200}}});
    // A second server, because its pages must contain the address of the first, which is known
    // only once that one exists.
    LocalHttpServer redirecting(
        {{"/moved", {"text/plain", "", 301, "Location: " + server.Url("/feed.xml") + "\r\n"}},
         {"/local", {"text/plain", "", 302, "Location: file:///etc/hostname\r\n"}}});
    HttpGet get;
    get.TimeoutSeconds = 5;
    const HttpGet::Result moved = get.Fetch(redirecting.Url("/moved"));
    EXPECT_TRUE(moved.Ok) << moved.Error;
    EXPECT_EQ(moved.Body, "<rss/>");
    // The first address is a web address, so the refusal has to come while the redirect is
    // followed.
    const HttpGet::Result local = get.Fetch(redirecting.Url("/local"));
    EXPECT_FALSE(local.Ok);
    EXPECT_EQ(local.Body, "");
}

} // namespace
