// Resolution, content types and the policy, against a small embedded fixture site.
#include <gtest/gtest.h>

#include <string>

#include "embedded_site.hpp"
#include "serving.hpp"

using namespace ostmere;

// Checks how a request path is matched to an entry in a table of embedded files, and what response
// comes out of that entry. serving::resolve yields the entry or null, while serving::respond
// yields status, content type, body and policy, the last built from the script hashes stored with
// the file. The tests share no mutable state. Most use the fixture site; two also build tiny
// tables of their own to control which entries exist.
TEST(Serving, ResolutionOrder) {
  struct Case {
    const char* request;
    const char* file;
  };
  const Case cases[] = {
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/index.html", "/index.html"},
      {"/download", "/download/index.html"},
      {"/download/", "/download/index.html"},
      {"/archive", "/archive/index.html"},
      {"/archive/", "/archive/index.html"},
      {"/archive/index.html", "/archive/index.html"},
      {"/crlf", "/crlf.html"},  // path + ".html"
      {"/404", "/404.html"},    // ".html" comes before "/index.html"
      {"/404/", "/404.html"},   // the trailing slash goes first
      {"/assets/app.js", "/assets/app.js"},
      {"/assets/realms/.gitkeep", "/assets/realms/.gitkeep"},
      {"/no-such-page", "/index.html"},  // unknown paths serve the world, not the not-found page
      {"/no-such-file.js", "/index.html"},
      {"/assets", "/index.html"},               // a folder without index.html
      {"/../../etc/passwd", "/index.html"},     // never the filesystem
      {"/assets/../index.txt", "/index.html"},  // no path arithmetic either
      {std::string("/index.html\0.js", 15).c_str(), "/index.html"},
      {"download", "/download/index.html"},  // a missing leading slash is supplied
  };
  for (const auto& c : cases) {
    const EmbeddedFile* f = serving::resolve(embedded_site(), c.request);
    // Null is a legal result of resolve, so the test must stop here before the next line reads
    // f->path.
    ASSERT_NE(f, nullptr) << c.request;
    EXPECT_EQ(f->path, c.file) << "request " << c.request;
  }
}

TEST(Serving, EmbeddedPathsWithNulAndHugePathsOnlySelectTableEntries) {
  // The explicit length of 29 keeps the bytes after the NUL: 11 for "/index.html", 1 for the NUL
  // and 17 for the rest. Built from the literal alone, the string would end at the NUL and test
  // nothing new.
  std::string nul_path("/index.html\0/../../etc/passwd", 29);
  EXPECT_EQ(serving::resolve(embedded_site(), nul_path)->path, "/index.html");
  // 1 << 20 is 1,048,576, so the path is a slash and over a million letters. It matches no entry
  // and ends at the start page like any unknown path.
  std::string long_path = "/" + std::string(1 << 20, 'a');
  EXPECT_EQ(serving::resolve(embedded_site(), long_path)->path, "/index.html");
  std::string dots;
  for (int i = 0; i < 1000; ++i) dots += "/..";
  EXPECT_EQ(serving::resolve(embedded_site(), dots)->path, "/index.html");
}

TEST(Serving, AMissingDownloadIsNotFound) {
  // The fixture has no /downloads/ folder: nothing under it falls back to the world page.
  for (const char* path : {"/downloads/Ostmere-Portable.zip", "/downloads/", "/downloads", "/downloads/a/b.deb"}) {
    EXPECT_EQ(serving::resolve(embedded_site(), path), nullptr) << path;
    // The null from resolve has to surface as a plain-text 404, not as the start page with status
    // 200.
    auto r = serving::respond(embedded_site(), path);
    EXPECT_EQ(r.status, 404) << path;
    EXPECT_EQ(r.content_type, "text/plain") << path;
  }
  // Names that only begin alike still resolve as pages do.
  EXPECT_EQ(serving::resolve(embedded_site(), "/downloadsx")->path, "/index.html");
  // The singular /download folder is an ordinary page folder, so an unknown name below it still
  // falls back to the start page.
  EXPECT_EQ(serving::resolve(embedded_site(), "/download/x.zip")->path, "/index.html");
  // A download that is there is served.
  const EmbeddedFile with[] = {{"/downloads/a.zip", nullptr, 0, 0, {}, {}}, {"/index.html", nullptr, 0, 0, {}, {}}};
  EXPECT_EQ(serving::resolve(with, "/downloads/a.zip")->path, "/downloads/a.zip");
  // This table does hold /index.html, so the null comes from the /downloads/ rule and not from a
  // missing fallback.
  EXPECT_EQ(serving::resolve(with, "/downloads/b.zip"), nullptr);
}

TEST(Serving, NothingWithoutAStartPage) {
  // With no /index.html in the table the fallback has nothing to return, so an unknown path gives
  // null while an exact match still works.
  const EmbeddedFile only[] = {{"/a.txt", nullptr, 0, 0, {}, {}}};
  EXPECT_EQ(serving::resolve(only, "/a.txt")->path, "/a.txt");
  EXPECT_EQ(serving::resolve(only, "/missing"), nullptr);
  EXPECT_EQ(serving::respond(only, "/missing").status, 404);
}

TEST(Serving, ContentTypes) {
  // The type follows the extension of the last path segment. In "/folder.html/file" the dot
  // belongs to a folder, so the file counts as having no extension and gets the generic binary
  // type, as the unknown ".gitkeep" does.
  const std::pair<const char*, const char*> cases[] = {
      {"/index.html", "text/html"},
      {"/a/b.js", "text/javascript"},
      {"/s.css", "text/css"},
      {"/index.txt", "text/plain"},
      {"/d.json", "application/json"},
      {"/i.svg", "image/svg+xml"},
      {"/f.ico", "image/vnd.microsoft.icon"},
      {"/favi.png", "image/png"},
      {"/engine/ostmere-engine.wasm", "application/wasm"},
      {"/engine/ostmere-engine.mjs", "text/javascript"},
      {"/assets/realms/.gitkeep", "application/octet-stream"},
      {"/folder.html/file", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(serving::content_type(path), type) << path;
}

TEST(Serving, PolicyText) {
  // Without hashes, script-src must end right after 'wasm-unsafe-eval', with no stray space before
  // the semicolon.
  EXPECT_EQ(serving::content_security_policy({}),
            "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; "
            "script-src 'self' 'wasm-unsafe-eval'; connect-src 'self' ipc: http://ipc.localhost; "
            "frame-src 'none'; object-src 'none'");
  const std::string_view hashes[] = {"'sha256-AAA='", "'sha256-BBB='"};
  std::string p = serving::content_security_policy(hashes);
  // The searched text runs on into "; connect-src", which pins the order of the hashes, their
  // single spaces and their place inside script-src.
  EXPECT_NE(p.find("script-src 'self' 'wasm-unsafe-eval' 'sha256-AAA=' 'sha256-BBB='; connect-src"), std::string::npos)
      << p;
}

TEST(Serving, ResponsesCarryTheFilesOwnHashesAndBytes) {
  auto page = serving::respond(embedded_site(), "/");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.content_type, "text/html");
  EXPECT_NE(page.body.find("<p>world</p>"), std::string::npos);
  const EmbeddedFile* index = serving::find(embedded_site(), "/index.html");
  // Both hashes are indexed below, so a wrong count has to end the test here.
  ASSERT_EQ(index->script_hashes.size(), 2u);
  EXPECT_NE(page.policy.find(std::string(index->script_hashes[0]) + " " + std::string(index->script_hashes[1])),
            std::string::npos);

  auto archive = serving::respond(embedded_site(), "/archive");
  // A page's policy must not admit another page's inline scripts: the start page's first hash may
  // not appear in the archive's policy.
  EXPECT_EQ(archive.policy.find(std::string(index->script_hashes[0])), std::string::npos);
  EXPECT_EQ(serving::find(embedded_site(), "/archive/index.html")->script_hashes.size(), 1u);

  auto script = serving::respond(embedded_site(), "/assets/app.js");
  EXPECT_EQ(script.body, "window.__app = 1;\n");
  // A script file carries no inline-script hashes of its own, so its policy equals the one built
  // from an empty list.
  EXPECT_EQ(script.policy, serving::content_security_policy({}));
  EXPECT_EQ(serving::respond(embedded_site(), "/assets/realms/.gitkeep").body, "");
  // The body begins with a NUL and holds more of them, so the expected value needs its length of
  // 8. A C string would compare as empty.
  EXPECT_EQ(serving::respond(embedded_site(), "/assets/engine.wasm").body, std::string("\0asm\1\0\0\0", 8));
}

TEST(Serving, PercentDecoding) {
  std::string out;
  ASSERT_TRUE(serving::percent_decode("/a%20b%2Fc", out));
  EXPECT_EQ(out, "/a b/c");
  // Hex digits are accepted in either case, and dots are decoded but not collapsed. As out still
  // holds the previous result, this also shows that a call replaces its content instead of
  // appending.
  ASSERT_TRUE(serving::percent_decode("/%2e%2e/%2E%2E/x", out));
  EXPECT_EQ(out, "/../../x");
  ASSERT_TRUE(serving::percent_decode("/a%00b", out));
  EXPECT_EQ(out, std::string("/a\0b", 4));
  // The failures are an escape with no digits, one with a single digit, and two whose digits are
  // not hexadecimal.
  for (const char* bad : {"/%", "/%4", "/%zz", "/%g0"}) EXPECT_FALSE(serving::percent_decode(bad, out)) << bad;
}
