// Inline-script discovery and hashing; one digest is checked against an independent tool.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "embedded_site.hpp"
#include "inline_scripts.hpp"
#include "serving.hpp"
#include "ostmere/sha256.hpp"
#include "script_hash.hpp"

using namespace ostmere::embed;

namespace {

// Returns what a shell command prints, without its trailing line ends. A command that cannot start
// and one that prints nothing both give "", and the exit status is not reported.
std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

}  // namespace

// Covers each remainder of a length divided by three: "f" leaves one byte and gets two padding
// signs, "fo" leaves two and gets one, "foo" comes out even and gets none.
TEST(Embedding, Base64) {
  const std::pair<const char*, const char*> cases[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
                                                       {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}};
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(base64(reinterpret_cast<const std::uint8_t*>(in), std::string_view(in).size()), out);
  }
}

TEST(Embedding, HashMatchesOpenssl) {
  // Must hold no single quote, since the shell command below wraps it in single quotes.
  const std::string script = "window.__fixtureFirst = typeof window.__HOST__;";
  // Computed with: printf '%s' "$script" | openssl dgst -sha256 -binary | base64
  const std::string recorded = "'sha256-" + std::string("sDWkqV52IzMyA154PD9bhx8UlhFcJaGw3KkSZa6pV90=") + "'";
  // Where openssl is absent, base64 encodes empty input and prints nothing, so `live` is empty and
  // the comparison is skipped. The recorded digest is checked either way.
  std::string live = run("printf '%s' '" + script + "' | openssl dgst -sha256 -binary 2>/dev/null | base64");
  if (!live.empty()) EXPECT_EQ(script_hash_source(script), "'sha256-" + live + "'");
  EXPECT_EQ(script_hash_source(script), recorded);
  // And the embedder put exactly that source first in the fixture page's list.
  const auto* index = ostmere::serving::find(ostmere::embedded_site(), "/index.html");
  ASSERT_NE(index, nullptr);
  ASSERT_FALSE(index->script_hashes.empty());
  EXPECT_EQ(index->script_hashes[0], recorded);
}

// Four elements count. A `src` attribute, a comment, and the text of a style or title rule a
// script out, and `<scripts>` is another element. A quoted `>` does not end the tag, and white
// space may follow the name in both the opening and the closing tag.
TEST(Embedding, InlineScriptsInDocumentOrder) {
  const char* html =
      "<!doctype html><head>"
      "<script>one()</script>"
      "<SCRIPT src='x.js'></SCRIPT>"
      "<!-- <script>commented()</script> -->"
      "<script type=\"module\" data-x='a>b'>two()</script >"
      "<style>p::after{content:'<script>'}</style>"
      "<script\n>three</script>"
      "<scripts>not a script</scripts>"
      "<script data-src=\"y\"></script>"
      "<title><script>no</script></title>";
  auto s = inline_scripts(html);
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0], "one()");
  EXPECT_EQ(s[1], "two()");
  EXPECT_EQ(s[2], "three");
  // `data-src` is not `src`, so this element is inline with an empty body and still takes its
  // place in the list.
  EXPECT_EQ(s[3], "");
}

TEST(Embedding, NewlinesNormaliseAsTheParserDoes) {
  // The length is given because the text holds a NUL: 8 for the opening tag, 8 for the content, 9
  // for the closing tag. CR LF and a lone CR each become one LF, and NUL becomes U+FFFD. The
  // expected "d" is a literal of its own, or it would be read as part of the hex escape.
  ASSERT_EQ(inline_scripts(std::string("<script>a\r\nb\rc\0d</script>", 25)).at(0),
            "a\nb\nc\xEF\xBF\xBD"
            "d");
  const auto* crlf = ostmere::serving::find(ostmere::embedded_site(), "/crlf.html");
  ASSERT_NE(crlf, nullptr);
  ASSERT_EQ(crlf->script_hashes.size(), 1u);
  // A browser hashes the script text after parsing, so a hash over the raw CR bytes would never
  // match there.
  EXPECT_EQ(crlf->script_hashes[0], script_hash_source("a\nb\nc"));
}

TEST(Embedding, EveryFixtureFileIsEmbeddedAndRoundTrips) {
  namespace fs = std::filesystem;
  fs::path root = OSTMERE_FIXTURE_SITE;
  std::size_t count = 0;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (!item.is_regular_file()) continue;
    ++count;
    // Turns a file's place under the root into a site path with forward slashes on any platform,
    // such as "/download/index.html".
    std::string path = "/" + item.path().lexically_relative(root).generic_string();
    const auto* f = ostmere::serving::find(ostmere::embedded_site(), path);
    ASSERT_NE(f, nullptr) << path;
    std::ifstream in(item.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(ostmere::serving::decompress(*f), bytes.str()) << path;
    // The validator is the content's own hash, so it changes exactly when the bytes do.
    EXPECT_EQ(f->content_hash, ostmere::sha256Hex(bytes.str()).substr(0, 32)) << path;
  }
  // The loop shows that each file has an entry; equal counts show that no entry lacks a file.
  EXPECT_EQ(ostmere::embedded_site().size(), count);
  auto site = ostmere::embedded_site();
  EXPECT_TRUE(std::is_sorted(site.begin(), site.end(), [](const auto& a, const auto& b) { return a.path < b.path; }));
}
