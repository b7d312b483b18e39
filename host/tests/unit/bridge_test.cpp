// The host side of the bridge: origin check, command filter, link schemes and the reply shape.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "bridge.hpp"

using namespace ostmere;
using nlohmann::json;

namespace {

// Feeds literal messages to the bridge and compares the parsed JSON replies. The harness supplies
// services with fixed answers: a program path and APPDATA below a folder that is not meant to
// exist, and an opener that records links in a list instead of opening them. Its send() hands over
// one message with a page address and requires exactly one reply before the call returns. Refusals
// are recognised by part of their error text, and the recorded links show whether a message got as
// far as the opener.
struct Harness {
  std::vector<std::string> opened;
  bridge::Services services;
  Harness() {
    // With no saved file below this path, load_scroll answers with a null value, which
    // CommandsAnswerThroughTheBridge relies on.
    services.scroll = {[] { return Result<std::filesystem::path>::ok("/nonexistent-ostmere-test/bin/ostmere"); },
                       [](const char* n) -> std::optional<std::string> {
                         if (std::string(n) == "APPDATA") return "/nonexistent-ostmere-test/roam";
                         return std::nullopt;
                       }};
    // The lambda keeps a pointer to this harness, so a copied harness would still record into the
    // original. Calling done at once is what lets send() have its reply on return.
    services.open_url = [this](const std::string& url, std::function<void(Status)> done) {
      opened.push_back(url);
      done(std::nullopt);
    };
  }
  json send(const std::string& message, const std::string& page = "ostmere://app/index.html") {
    std::string answer;
    int calls = 0;
    bridge::handle(message, page, services, [&](std::string r) {
      answer = std::move(r);
      ++calls;
    });
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
    // return json.
    EXPECT_EQ(calls, 1);
    return json::parse(answer);
  }
};

}  // namespace

TEST(Bridge, LinkSchemes) {
  // The scheme is matched without regard to case, and http or https also needs the "//". The last
  // refused rows are broken UTF-8: a lead byte with nothing after it, an overlong slash and an
  // encoded surrogate. Well-formed letters beyond ASCII pass.
  const std::pair<const char*, bool> cases[] = {
      {"https://example.org/a?b#c", true}, {"http://example.org", true}, {"HTTPS://EXAMPLE.ORG", true},
      {"mailto:a@example.org", true},      {"tel:+441234", true},        {"file:///etc/passwd", false},
      {"data:text/html,hi", false},        {"javascript:alert(1)", false}, {"ostmere://app/", false},
      {"ftp://example.org", false},        {"https:", false},            {"http:relative", false},
      {"", false},                         {"mailto:", false},           {" https://example.org", false},
      {"https://example.org/\n", false},   {"https://exa\x01mple.org", false},
      {"https://example.org/a\u0085b", false},       // C1 next line
      {"https://example.org/\u202Etxt.exe", false},  // right-to-left override
      {"https://example.org/\u2066x\u2069", false},   // isolates
      {"https://example.org/\u200Bx", false},        // zero-width space
      {"https://example.org/a b", false},           {"https://example.org/a\u00A0b", false},
      {"https://example.org/a\u3000b", false},       {"https://example.org/\xC2", false},
      {"https://example.org/\xC0\xAF", false},       {"https://example.org/\xED\xA0\x80", false},
      {"https://example.org/caf\u00E9?q=\u65E5", true}, {"mailto:a@b\u00E9.example", true}};
  for (const auto& [url, allowed] : cases) EXPECT_EQ(bridge::url_may_open(url), allowed) << url;
  // The prefix is 20 bytes, so the string is 20 bytes over the limit and both cuts below get their
  // full length: exactly the limit passes, one byte more is refused.
  const std::string long_url = "https://example.org/" + std::string(bridge::max_url_bytes, 'a');
  EXPECT_TRUE(bridge::url_may_open(long_url.substr(0, bridge::max_url_bytes)));
  EXPECT_FALSE(bridge::url_may_open(long_url.substr(0, bridge::max_url_bytes + 1)));
}

TEST(Bridge, OwnOriginOnly) {
  EXPECT_TRUE(bridge::from_own_origin("ostmere://app/index.html"));
  EXPECT_TRUE(bridge::from_own_origin("ostmere://app/"));
  EXPECT_FALSE(bridge::from_own_origin("ostmere://app.evil/x"));
  EXPECT_FALSE(bridge::from_own_origin("ostmere://application/"));
  EXPECT_FALSE(bridge::from_own_origin("https://example.org/"));
  EXPECT_FALSE(bridge::from_own_origin(""));
}

TEST(Bridge, RefusalsAreErrorValuesWithTheRequestId) {
  Harness h;
  struct Case {
    std::string message;
    std::string page;
    std::string error_part;
  };
  const Case cases[] = {
      {R"({"id":1,"cmd":"load_scroll","args":{}})", "https://example.org/", "own pages"},
      {R"({"id":2,"cmd":"delete_all","args":{}})", "ostmere://app/index.html", "unknown command: delete_all"},
      {R"({"id":3,"cmd":"save_location","args":{}})", "ostmere://app/index.html", "unknown command"},
      {R"({"id":4,"cmd":"save_scroll","args":{"contents":1}})", "ostmere://app/index.html", "contents"},
      {R"({"id":5,"cmd":"opener.open_url","args":{"url":"file:///etc/passwd"}})", "ostmere://app/", "refused"},
      {R"({"id":6,"cmd":"opener.open_url","args":{}})", "ostmere://app/", "url"},
      {R"({"id":7,"cmd":42})", "ostmere://app/", "malformed"},
      {R"({"id":8,"cmd":"save_scroll","args":{"contents":"\ud800"}})", "ostmere://app/", "malformed"},
      {"not json", "ostmere://app/", "malformed"},
  };
  for (const auto& c : cases) {
    json r = h.send(c.message, c.page);
    EXPECT_EQ(r["ok"], false) << c.message;
    EXPECT_NE(r["error"].get<std::string>().find(c.error_part), std::string::npos) << r.dump();
    // Compares the id for messages 2 to 6 only. Parsing "not json" or the lone surrogate here
    // would throw.
    if (c.message[0] == '{' && c.page.rfind("ostmere", 0) == 0 && c.error_part != "malformed") {
      EXPECT_EQ(r["id"], json::parse(c.message)["id"]);
    }
  }
  // Messages 5 and 6 name the opener command, yet neither may reach it.
  EXPECT_TRUE(h.opened.empty());
}

TEST(Bridge, AllowedLinksReachTheOpener) {
  Harness h;
  json r = h.send(R"({"id":"a","cmd":"opener.open_url","args":{"url":"https://example.org/x"}})");
  EXPECT_EQ(r, json({{"id", "a"}, {"ok", true}, {"value", nullptr}}));
  ASSERT_EQ(h.opened.size(), 1u);
  EXPECT_EQ(h.opened[0], "https://example.org/x");
}

TEST(Bridge, CommandsAnswerThroughTheBridge) {
  Harness h;
  json r = h.send(R"({"id":9,"cmd":"load_scroll"})");
  EXPECT_EQ(r, json({{"id", 9}, {"ok", true}, {"value", nullptr}}));
}

TEST(Bridge, TheSendingFrameIsCheckedNotOnlyTheView) {
  Harness h;
  auto send = [&h](const std::string& envelope) {
    std::string answer;
    int calls = 0;
    // The page address is the host's own in each call, so only the address on the envelope's first
    // line can cause a refusal.
    bridge::handle_from_frame(envelope, "ostmere://app/index.html", h.services, [&](std::string r) {
      answer = std::move(r);
      ++calls;
    });
    EXPECT_EQ(calls, 1);
    return json::parse(answer);
  };
  const std::string load = R"({"id":1,"cmd":"load_scroll"})";
  EXPECT_EQ(send("ostmere://app/index.html\n" + load)["ok"], true);
  // Covers a foreign address, a lookalike host, an empty address, no address line, a missing
  // newline and plain junk. Even the junk is refused for its origin, so that check comes before
  // JSON parsing.
  for (const std::string& envelope : {"https://example.org/\n" + load, "ostmere://app.evil/\n" + load, "\n" + load,
                                      load, "ostmere://app/index.html" + load, std::string("not json")}) {
    json r = send(envelope);
    EXPECT_EQ(r["ok"], false) << envelope;
    EXPECT_NE(r["error"].get<std::string>().find("own pages"), std::string::npos) << envelope;
  }
}
