// The host side of the bridge: origin check, command filter, link schemes, the reply shape and the
// pieces that large messages and answers cross in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "bridge.hpp"
#include "window_thread.hpp"
#include "text.hpp"

using namespace ostmere;
using nlohmann::json;

namespace {

// Drives bridge::handle directly, with no dispatcher or second thread. The scroll environment and
// the link opener are replaced, so the outcome does not depend on a player's real save folder or
// browser.
struct Harness {
  std::vector<std::string> opened;
  bridge::Services services;
  Harness() {
    services.scroll = {[] { return Result<std::filesystem::path>::ok("/nonexistent-ostmere-test/bin/ostmere"); },
                       [](const char* n) -> std::optional<std::string> {
                         // The lookup answers for APPDATA and gives nullopt for other names, which
                         // is why the location test below expects its path under roam/.
                         if (std::string(n) == "APPDATA") return "/nonexistent-ostmere-test/roam";
                         return std::nullopt;
                       }};
    // The lambda captures `this`, so a Harness must stay where it was constructed: a copy would
    // still record into the first one's `opened`. It calls `done` at once, which lets `send` get
    // its answer before it returns.
    services.open_url = [this](const std::string& url, std::function<void(Status)> done) {
      opened.push_back(url);
      done(std::nullopt);
    };
  }
  json send(const std::string& message, const std::string& page = "ostmere://app/index.html") {
    std::string answer;
    int calls = 0;
    // The callback writes to locals by reference, so the answer has to come before `handle`
    // returns.
    bridge::handle(message, page, services, [&](std::string r) {
      answer = std::move(r);
      ++calls;
    });
    // Catches a request answered twice as well as one never answered. It is an EXPECT because
    // GoogleTest's ASSERT macros return void and cannot be used in a function that returns a
    // value; with no answer, the parse below throws and fails the test.
    EXPECT_EQ(calls, 1);
    return json::parse(answer);
  }
};

}  // namespace

TEST(Bridge, LinkSchemes) {
  // The flag says whether the link may open. Schemes match in any letter case, but a bare scheme
  // is refused, as are blanks, control and invisible formatting characters, and bytes that are not
  // strict UTF-8. Ordinary non-ASCII letters remain allowed.
  const std::pair<const char*, bool> cases[] = {{"https://example.org/a?b#c", true},
                                                {"http://example.org", true},
                                                {"HTTPS://EXAMPLE.ORG", true},
                                                {"mailto:a@example.org", true},
                                                {"tel:+441234", true},
                                                {"file:///etc/passwd", false},
                                                {"data:text/html,hi", false},
                                                {"javascript:alert(1)", false},
                                                {"ostmere://app/", false},
                                                {"ftp://example.org", false},
                                                {"https:", false},
                                                {"http:relative", false},
                                                {"", false},
                                                {"mailto:", false},
                                                {" https://example.org", false},
                                                {"https://example.org/\n", false},
                                                {"https://exa\x01mple.org", false},
                                                {"https://example.org/a\u0085b", false},       // C1 next line
                                                {"https://example.org/\u202Etxt.exe", false},  // right-to-left override
                                                {"https://example.org/\u2066x\u2069", false},  // isolates
                                                {"https://example.org/\u200Bx", false},        // zero-width space
                                                {"https://example.org/a b", false},
                                                {"https://example.org/a\u00A0b", false},
                                                {"https://example.org/a\u3000b", false},
                                                {"https://example.org/\xC2", false},
                                                {"https://example.org/\xC0\xAF", false},
                                                {"https://example.org/\xED\xA0\x80", false},
                                                {"https://example.org/caf\u00E9?q=\u65E5", true},
                                                {"mailto:a@b\u00E9.example", true}};
  for (const auto& [url, allowed] : cases) EXPECT_EQ(bridge::url_may_open(url), allowed) << url;
  // The prefix is 20 bytes, so the string is max_url_bytes + 20 long and can be cut to either side
  // of the limit. A URL of exactly max_url_bytes passes and one byte more is refused.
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

// The archive page shows where the scroll is kept.
TEST(Bridge, PagesMayAskWhereTheScrollIsKept) {
  Harness h;
  json r = h.send(R"({"id":"w","cmd":"save_location","args":{}})");
  // Comparing the whole object also fails the test if the reply gains or loses a field.
  EXPECT_EQ(r, json({{"id", "w"}, {"ok", true}, {"value", "/nonexistent-ostmere-test/roam/Ostmere/save/scroll.json"}}));
}

TEST(Bridge, RefusalsAreErrorValuesWithTheRequestId) {
  Harness h;
  // `error_part` is looked for inside the error, so the rest of the wording may change. The value
  // "malformed" also tells the loop below to skip the id comparison.
  struct Case {
    std::string message;
    std::string page;
    std::string error_part;
  };
  const Case cases[] = {
      {R"({"id":1,"cmd":"load_scroll","args":{}})", "https://example.org/", "own pages"},
      {R"({"id":2,"cmd":"delete_all","args":{}})", "ostmere://app/index.html", "unknown command: delete_all"},
      {R"({"id":3,"cmd":"save_location","args":{}})", "https://example.org/", "own pages"},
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
    // The id is compared for well-formed requests from the host's own pages, here ids 2, 4, 5 and
    // 6. The malformed rows must be left out because parsing them again here would throw.
    if (c.message[0] == '{' && c.page.rfind("ostmere", 0) == 0 && c.error_part != "malformed") {
      EXPECT_EQ(r["id"], json::parse(c.message)["id"]);
    }
  }
  // The refused file: link must be stopped before the opener is called, not merely reported as an
  // error afterwards.
  EXPECT_TRUE(h.opened.empty());
}

TEST(Bridge, AllowedLinksReachTheOpener) {
  Harness h;
  json r = h.send(R"({"id":"a","cmd":"opener.open_url","args":{"url":"https://example.org/x"}})");
  EXPECT_EQ(r, json({{"id", "a"}, {"ok", true}, {"value", nullptr}}));
  // An ASSERT, because the next line indexes the vector and would read past its end if nothing had
  // been opened.
  ASSERT_EQ(h.opened.size(), 1u);
  EXPECT_EQ(h.opened[0], "https://example.org/x");
}

TEST(Bridge, CommandsAnswerThroughTheBridge) {
  Harness h;
  // The request leaves out `args` altogether and still succeeds. With no scroll file to read, the
  // answer is a null value and not an error.
  json r = h.send(R"({"id":9,"cmd":"load_scroll"})");
  EXPECT_EQ(r, json({{"id", 9}, {"ok", true}, {"value", nullptr}}));
}

// An envelope is the sending frame's address, a newline, then the message. The view's address
// passed beside it is the host's own throughout, so a refusal here can come only from the
// envelope's first line.
TEST(Bridge, TheSendingFrameIsCheckedNotOnlyTheView) {
  Harness h;
  auto send = [&h](const std::string& envelope) {
    std::string answer;
    int calls = 0;
    bridge::handle_from_frame(envelope, "ostmere://app/index.html", h.services, [&](std::string r) {
      answer = std::move(r);
      ++calls;
    });
    EXPECT_EQ(calls, 1);
    return json::parse(answer);
  };
  const std::string load = R"({"id":1,"cmd":"load_scroll"})";
  EXPECT_EQ(send("ostmere://app/index.html\n" + load)["ok"], true);
  // Two foreign addresses, an empty first line, and three texts with no newline to end the
  // address. One of those has the right address run straight into the message, which must not
  // count as a match.
  for (const std::string& envelope : {"https://example.org/\n" + load, "ostmere://app.evil/\n" + load, "\n" + load,
                                      load, "ostmere://app/index.html" + load, std::string("not json")}) {
    json r = send(envelope);
    EXPECT_EQ(r["ok"], false) << envelope;
    // Even the text that is not JSON gets the origin error, so the origin is judged before the
    // message is parsed.
    EXPECT_NE(r["error"].get<std::string>().find("own pages"), std::string::npos) << envelope;
  }
}

TEST(Bridge, AMessageThatDoesNotParseIsRefusedForTheIdItCarries) {
  Harness h;
  // Each message is paired with the id its refusal must carry. The id is recovered when it is a
  // complete string or number in first place, with blanks tolerated and escapes decoded: `h\"8`
  // comes back as h"8. Otherwise the reply carries a null id, so the caller still gets an answer.
  const std::pair<std::string, json> cases[] = {
      {R"({"id":"h7","cmd":"save_scroll","args":{"contents":"cut short)", "h7"},
      {R"( { "id" : 12 , "cmd": "load_scroll", oops})", 12},
      {R"({"id":"h\"8","cmd":)", "h\"8"},
      {R"({"cmd":"load_scroll","id":"late"} trailing)", nullptr},  // the id is not at the head
      {R"({"id":{"nested":1},"cmd":)", nullptr},
      {R"({"id":"never closed)", nullptr},
      {"", nullptr},
  };
  for (const auto& [message, id] : cases) {
    json r = h.send(message);
    EXPECT_EQ(r["id"], id) << message;
    EXPECT_EQ(r["ok"], false) << message;
    EXPECT_EQ(r["error"].get<std::string>().rfind("malformed bridge message", 0), 0u) << r.dump();
  }
}

namespace {

// The dispatcher with this test's thread as the window's: posted tasks run when pumped.
struct Pieces {
  // The process id and test name keep parallel test processes, and the tests within one process,
  // out of each other's folders.
  std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("ostmere-pieces-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Declared before the dispatcher, which is given this window's post function. Members are
  // destroyed in reverse order, so the window outlives the dispatcher that posts to it.
  test::WindowThread window;
  std::unique_ptr<bridge::Dispatcher> dispatcher;
  std::map<std::string, std::vector<std::string>> replies;  // by the name a test gave the call

  Pieces() {
    // Clears what an earlier run with the same process id may have left; an old scroll file would
    // break the tests that expect load_scroll to answer null.
    std::filesystem::remove_all(root);
    bridge::Services services;
    services.scroll = {[root = root] { return Result<std::filesystem::path>::ok(root / "bin" / "ostmere"); },
                       [root = root](const char* n) -> std::optional<std::string> {
                         // APPDATA is the test's own folder, so saves land in
                         // Ostmere/save/scroll.json below it, where `scroll()` reads them back.
                         if (std::string(n) == "APPDATA") return root.string();
                         return std::nullopt;
                       }};
    dispatcher = std::make_unique<bridge::Dispatcher>(services, window.post());
  }
  ~Pieces() {
    // The dispatcher goes before the folder does; in the other order, a save still under way could
    // write files back into it.
    dispatcher.reset();
    std::filesystem::remove_all(root);
  }
  // Builds a piece's first line: for key p1.1, index 0 and more to follow, that is the mark, then
  // "p1.1 0 more" and a newline. Indexes count from zero.
  static std::string head(const std::string& key, std::size_t index, bool last) {
    return std::string(1, bridge::piece_mark) + key + " " + std::to_string(index) + (last ? " end" : " more") + "\n";
  }
  // `dump` writes an object's names in sorted order, so "args" comes before "id" here. A test that
  // needs the id at the head of the message has to write the text by hand.
  static std::string envelope(const json& message) { return "ostmere://app/index.html\n" + message.dump(); }
  // Sends one raw text as the bridge world would; the call's answers are kept under `name`.
  void post(const std::string& name, std::string text) {
    dispatcher->receive(std::move(text), "ostmere://app/index.html",
                        [this, name](std::string r) { replies[name].push_back(std::move(r)); });
  }
  // Sends a whole message as its pieces of at most `size` bytes under KEY, the way the bridge world does.
  std::vector<std::string> cut(const std::string& key, const std::string& whole, std::size_t size) {
    std::vector<std::string> out;
    // The `i == 0` test gives an empty message one piece, marked as the end. With size 100, 250
    // bytes make pieces of 100, 100 and 50, while 200 bytes make exactly two, with no empty piece
    // after them. The head's own bytes are not counted in `size`.
    for (std::size_t at = 0, i = 0; at < whole.size() || i == 0; at += size, ++i) {
      const bool last = at + size >= whole.size();
      out.push_back(head(key, i, last) + whole.substr(at, size));
    }
    return out;
  }
  bool pump_until(const std::function<bool()>& done) { return window.pump_until(done); }
  std::size_t count(const std::string& name) { return replies.count(name) ? replies[name].size() : 0; }
  // Reads the saved file as raw bytes for exact comparison. A file that does not exist reads as an
  // empty string.
  std::string scroll() {
    std::ifstream in(root / "Ostmere" / "save" / "scroll.json", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

}  // namespace

TEST(Bridge, PiecesOfMessagesSentMeanwhileNeverMix) {
  Pieces p;
  const std::string big(300000, 'b');
  auto a =
      p.cut("p1.1", Pieces::envelope({{"id", "h1"}, {"cmd", "save_scroll"}, {"args", {{"contents", big}}}}), 100000);
  // 300000 bytes of contents plus the short JSON around them fill three pieces and spill into a
  // fourth. The indexes used below depend on this count.
  ASSERT_EQ(a.size(), 4u);
  // The same page's later messages, arriving between the pieces of the first.
  p.post("a", a[0]);
  // A complete message in a single piece under its own key. It is ready before message a's last
  // piece arrives, so it is saved first and the load that follows it must see "small".
  p.post("b", Pieces::head("p1.2", 0, true) +
                  Pieces::envelope({{"id", "h2"}, {"cmd", "save_scroll"}, {"args", {{"contents", "small"}}}}));
  p.post("a", a[1]);
  p.post("c", Pieces::head("p1.3", 0, true) + Pieces::envelope({{"id", "h3"}, {"cmd", "load_scroll"}}));
  p.post("a", a[2]);
  EXPECT_EQ(p.replies["a"], std::vector<std::string>({"", "", ""})) << "pieces but the last are answered at once";
  p.post("a", a[3]);
  // Waits for message a's three empty replies and its real one. Finished commands are answered
  // through the window's thread, so they show up only while it is pumped.
  ASSERT_TRUE(p.pump_until([&] { return p.count("a") == 4 && p.count("b") == 1 && p.count("c") == 1; }));
  EXPECT_EQ(json::parse(p.replies["b"][0]), json({{"id", "h2"}, {"ok", true}, {"value", nullptr}}));
  EXPECT_EQ(json::parse(p.replies["c"][0]), json({{"id", "h3"}, {"ok", true}, {"value", "small"}}));
  EXPECT_EQ(json::parse(p.replies["a"][3]), json({{"id", "h1"}, {"ok", true}, {"value", nullptr}}));
  // Read straight after the success reply, so that reply must not come before the file is written.
  EXPECT_EQ(p.scroll(), big);

  // A piece out of its place ends its message with a refusal for the message's id, and nothing is saved.
  // Written as the page script writes it, the id first.
  auto d = p.cut("p1.4",
                 "ostmere://app/index.html\n{\"id\":\"h4\",\"cmd\":\"save_scroll\",\"args\":{\"contents\":\"" +
                     std::string(200, 'l') + "\"}}",
                 60);
  // The text is 279 bytes, or five pieces. The first 60 bytes hold the 25-byte address line and 35
  // bytes of the message, enough to include the id that the refusal must name.
  ASSERT_GE(d.size(), 3u);
  p.post("d", d[0]);
  p.post("d", d[2]);
  ASSERT_EQ(p.count("d"), 2u);
  json refused = json::parse(p.replies["d"][1]);
  EXPECT_EQ(refused["id"], "h4");
  EXPECT_EQ(refused["error"], "bridge message pieces arrived out of order");
  // This is the piece that was missing, but its message has already been given up, so sending it
  // late does not revive it.
  p.post("d", d[1]);
  EXPECT_EQ(json::parse(p.replies["d"][2])["error"], "bridge message pieces arrived out of order");
  // Malformed heads are refused whole.
  for (const std::string& bad :
       {std::string("\x01nokey\n{}"), std::string("\x01p1.9 x end\n{}"), std::string("\x01p1.9 0 later\n{}"),
        std::string("\x01.9 0 end\n{}"), std::string("\x01p1.9 0 end")}) {
    // The heads lack an index, have a non-numeric index, use a word other than end or more, have
    // nothing before the key's dot, and lack the closing newline. Each is answered without
    // pumping.
    p.post("bad", bad);
    EXPECT_EQ(json::parse(p.replies["bad"].back())["error"], "malformed bridge message piece") << bad;
  }
  p.dispatcher->finish();
  EXPECT_EQ(p.scroll(), big);
}

TEST(Bridge, ANewPageDropsWhatThePageBeforeLeftHalfSent) {
  Pieces p;
  // The part of the key before the dot tells pages apart: aaaa here, bbbb for the reloaded page.
  // Request ids cannot do that, since both pages use h1.
  auto old = p.cut(
      "aaaa.1",
      Pieces::envelope({{"id", "h1"}, {"cmd", "save_scroll"}, {"args", {{"contents", std::string(5000, 'o')}}}}), 1000);
  p.post("old", old[0]);
  p.post("old", old[1]);
  // The reloaded page's first command stands alone: it is not glued onto the old pieces.
  p.post("load", Pieces::head("bbbb.1", 0, true) + Pieces::envelope({{"id", "h1"}, {"cmd", "load_scroll"}}));
  ASSERT_TRUE(p.pump_until([&] { return p.count("load") == 1; }));
  EXPECT_EQ(json::parse(p.replies["load"][0]), json({{"id", "h1"}, {"ok", true}, {"value", nullptr}}));
  // Whatever else the old page still sends is refused, and never saved.
  for (std::size_t i = 2; i < old.size(); ++i) p.post("old", old[i]);
  // The loop sent pieces 2 to 5, the last of them marked as the end, so even a closing piece from
  // the old page does not complete its message.
  EXPECT_EQ(json::parse(p.replies["old"].back())["error"], "bridge message from a page since left");
  p.post("save", Pieces::head("bbbb.2", 0, true) +
                     Pieces::envelope({{"id", "h2"}, {"cmd", "save_scroll"}, {"args", {{"contents", "new page"}}}}));
  ASSERT_TRUE(p.pump_until([&] { return p.count("save") == 1; }));
  p.dispatcher->finish();
  EXPECT_EQ(p.scroll(), "new page");
}

TEST(Bridge, ALongAnswerGoesBackInPiecesOfWholeCharacters) {
  Pieces p;
  // Each round adds characters of 1, 3 and 4 bytes, 8 in all, so a cut at a fixed byte count can
  // fall inside a character.
  std::string contents;
  while (contents.size() < 3 * bridge::answer_piece_bytes) contents += "a\u2713\U0001F441";
  p.post("save", Pieces::head("cccc.1", 0, true) +
                     Pieces::envelope({{"id", 1}, {"cmd", "save_scroll"}, {"args", {{"contents", contents}}}}));
  // Sent without waiting for the save. The load must still return the new contents, so the two
  // commands have to run in the order they arrived.
  p.post("load", Pieces::head("cccc.2", 0, true) + Pieces::envelope({{"id", 2}, {"cmd", "load_scroll"}}));
  ASSERT_TRUE(p.pump_until([&] { return p.count("load") == 1; }));
  std::string joined;
  for (std::size_t n = 1;; ++n) {
    // This reference is used only until the next `post`, which appends to the same vector and may
    // move its elements.
    const std::string& part = p.replies["load"].back();
    // The extra byte is the mark in front of a piece that has more after it.
    ASSERT_LE(part.size(), bridge::answer_piece_bytes + 1);
    const bool more = !part.empty() && part[0] == bridge::answer_piece_mark;
    const std::string text = more ? part.substr(1) : part;
    // Each piece is whole UTF-8 on its own: it becomes a script string by itself.
    EXPECT_TRUE(json::parse(json(text).dump()).is_string());
    // UTF-8 continuation bytes have 10 as their top two bits. A piece starting with 0xE2, the
    // first byte of U+2713, passes; one starting with 0x9C, its second byte, fails.
    EXPECT_NE(static_cast<unsigned char>(text[0]) & 0xC0, 0x80u);
    joined += text;
    if (!more) break;
    p.post("load", std::string(1, bridge::fetch_mark) + "cccc.2");
    // Must be an ASSERT: without a new reply, `back()` would give the same marked piece again and
    // the loop would never end.
    ASSERT_EQ(p.count("load"), n + 1) << "a fetch is answered at once";
  }
  EXPECT_GT(p.count("load"), 3u);
  EXPECT_EQ(json::parse(joined), json({{"id", 2}, {"ok", true}, {"value", contents}}));
  // Handing over the last piece also forgets the answer, so a further fetch for the same key is
  // refused.
  p.post("late", std::string(1, bridge::fetch_mark) + "cccc.2");
  EXPECT_EQ(json::parse(p.replies["late"][0])["error"], "no answer is waiting to be fetched for this message");

  // A page that reloads before fetching the rest leaves nothing behind to fetch.
  p.post("again", Pieces::head("cccc.3", 0, true) + Pieces::envelope({{"id", 3}, {"cmd", "load_scroll"}}));
  ASSERT_TRUE(p.pump_until([&] { return p.count("again") == 1; }));
  // The mark proves that the rest of this answer is still waiting when the next page's first
  // message arrives.
  ASSERT_EQ(p.replies["again"][0][0], bridge::answer_piece_mark);
  p.post("next page", Pieces::head("dddd.1", 0, true) + Pieces::envelope({{"id", 1}, {"cmd", "load_scroll"}}));
  p.post("again", std::string(1, bridge::fetch_mark) + "cccc.3");
  EXPECT_EQ(json::parse(p.replies["again"][1])["ok"], false);
  ASSERT_TRUE(p.pump_until([&] { return p.count("next page") == 1; }));
}

// The one UTF-8 decoder that the link check, the scroll file and the bridge's answers all read through.
TEST(HostText, OneDecoderReadsCodePointsAndRefusesWhatIsNotStrictUtf8) {
  // A `length` of 0 means the bytes are refused, and `value` is then not compared.
  struct Case {
    std::string bytes;
    char32_t value;
    std::size_t length;
  };
  const Case cases[] = {{"a", U'a', 1},
                        {"\u00E9", 0xE9, 2},
                        {"\u65E5", 0x65E5, 3},
                        {"\U0001F600", 0x1F600, 4},
                        {"\U0010FFFF", 0x10FFFF, 4},
                        {"\xC0\xAF", 0, 0},          // overlong
                        {"\xE0\x80\xAF", 0, 0},      // overlong
                        {"\xED\xA0\x80", 0, 0},      // a surrogate
                        {"\xF4\x90\x80\x80", 0, 0},  // past U+10FFFF
                        {"\xE6\x97", 0, 0},          // cut short
                        {"\x80", 0, 0}};
  for (const Case& c : cases) {
    const text::CodePoint got = text::code_point_at(c.bytes, 0);
    EXPECT_EQ(got.length, c.length) << c.bytes;
    if (c.length) EXPECT_EQ(got.value, c.value) << c.bytes;
    // Each accepted case is exactly one code point, so the text is valid just when the decoded
    // length covers it all.
    EXPECT_EQ(text::valid_utf8(c.bytes), c.length == c.bytes.size()) << c.bytes;
  }
  // The two bad bytes become one U+FFFD each, EF BF BD. The literals are split before "b" because
  // a hex escape takes in as many hex digits as follow, and b is one.
  EXPECT_EQ(text::lossy_utf8("a\xC0\xAF"
                             "b"),
            "a\xEF\xBF\xBD\xEF\xBF\xBD"
            "b");
  // Blanks and tabs are trimmed at both ends and letter case is ignored. The next check shows that
  // matching only the beginning of a longer word is not enough.
  EXPECT_TRUE(text::ascii_same(text::trim_blanks(" \tAccept-Encoding\t"), "accept-encoding"));
  EXPECT_FALSE(text::ascii_same("Host", "Hosts"));
}
