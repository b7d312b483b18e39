// Inline-script discovery and hashing; one digest is checked against an independent tool.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "embedded_site.hpp"
#include "inline_scripts.hpp"
#include "serving.hpp"
#include "sha256.hpp"

using namespace ostmere::embed;

namespace {

std::string hex(const std::array<std::uint8_t, 32>& d) {
  std::string s;
  char b[3];
  for (auto c : d) {
    std::snprintf(b, sizeof b, "%02x", c);
    s += b;
  }
  return s;
}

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

TEST(Embedding, Sha256KnownAnswers) {
  EXPECT_EQ(hex(sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hex(sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(hex(sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // Lengths around the padding boundary and a million bytes (expected values from sha256sum).
  EXPECT_EQ(hex(sha256(std::string(55, 'a'))), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318");
  EXPECT_EQ(hex(sha256(std::string(56, 'a'))), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a");
  EXPECT_EQ(hex(sha256(std::string(64, 'a'))), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
  EXPECT_EQ(hex(sha256(std::string(1000000, 'a'))), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Embedding, Base64) {
  const std::pair<const char*, const char*> cases[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
                                                       {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}};
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(base64(reinterpret_cast<const std::uint8_t*>(in), std::string_view(in).size()), out);
  }
}

TEST(Embedding, HashMatchesOpenssl) {
  const std::string script = "window.__fixtureFirst = typeof window.__HOST__;";
  // Computed with: printf '%s' "$script" | openssl dgst -sha256 -binary | base64
  const std::string recorded = "'sha256-" + std::string("sDWkqV52IzMyA154PD9bhx8UlhFcJaGw3KkSZa6pV90=") + "'";
  std::string live = run("printf '%s' '" + script + "' | openssl dgst -sha256 -binary 2>/dev/null | base64");
  if (!live.empty()) EXPECT_EQ(script_hash_source(script), "'sha256-" + live + "'");
  EXPECT_EQ(script_hash_source(script), recorded);
  // And the embedder put exactly that source first in the fixture page's list.
  const auto* index = ostmere::serving::find(ostmere::embedded_site(), "/index.html");
  ASSERT_NE(index, nullptr);
  ASSERT_FALSE(index->script_hashes.empty());
  EXPECT_EQ(index->script_hashes[0], recorded);
}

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
  EXPECT_EQ(s[3], "");
}

TEST(Embedding, NewlinesNormaliseAsTheParserDoes) {
  ASSERT_EQ(inline_scripts(std::string("<script>a\r\nb\rc\0d</script>", 25)).at(0),
            "a\nb\nc\xEF\xBF\xBD"
            "d");
  const auto* crlf = ostmere::serving::find(ostmere::embedded_site(), "/crlf.html");
  ASSERT_NE(crlf, nullptr);
  ASSERT_EQ(crlf->script_hashes.size(), 1u);
  EXPECT_EQ(crlf->script_hashes[0], script_hash_source("a\nb\nc"));
}

TEST(Embedding, EveryFixtureFileIsEmbeddedAndRoundTrips) {
  namespace fs = std::filesystem;
  fs::path root = OSTMERE_FIXTURE_SITE;
  std::size_t count = 0;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (!item.is_regular_file()) continue;
    ++count;
    std::string path = "/" + item.path().lexically_relative(root).generic_string();
    const auto* f = ostmere::serving::find(ostmere::embedded_site(), path);
    ASSERT_NE(f, nullptr) << path;
    std::ifstream in(item.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(ostmere::serving::decompress(*f), bytes.str()) << path;
    // The validator is the content's own hash, so it changes exactly when the bytes do.
    EXPECT_EQ(f->content_hash, hex(sha256(bytes.str())).substr(0, 32)) << path;
  }
  EXPECT_EQ(ostmere::embedded_site().size(), count);
  auto site = ostmere::embedded_site();
  EXPECT_TRUE(std::is_sorted(site.begin(), site.end(), [](const auto& a, const auto& b) { return a.path < b.path; }));
}
