// Serving is a pure function of the table and the path, so the window and the loopback mode cannot drift.
#include "serving.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <stdexcept>

namespace ostmere::serving {
namespace {

bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// The binary search needs the table sorted by path in string_view order, or files that are present
// could be missed. It stops at the first entry not less than the path, hence the equality check.
const EmbeddedFile* find(std::span<const EmbeddedFile> site, std::string_view path) {
  auto it = std::lower_bound(site.begin(), site.end(), path,
                             [](const EmbeddedFile& f, std::string_view p) { return f.path < p; });
  return it != site.end() && it->path == path ? &*it : nullptr;
}

const EmbeddedFile* resolve(std::span<const EmbeddedFile> site, std::string_view request) {
  std::string path(request);
  // Only one slash is dropped: "/docs/" becomes "/docs", while "/" becomes empty and so the start
  // page.
  if (!path.empty() && path.back() == '/') path.pop_back();
  if (path.empty()) path = "/index.html";
  if (path.front() != '/') path.insert(path.begin(), '/');
  // The order matters: for "/play" an exact entry wins over "/play.html", which wins over
  // "/play/index.html".
  for (const std::string& candidate : {path, path + ".html", path + "/index.html"}) {
    if (const EmbeddedFile* f = find(site, candidate)) return f;
  }
  return find(site, "/index.html");
}

std::string_view content_type(std::string_view path) {
  static constexpr std::pair<std::string_view, std::string_view> types[] = {
      {".html", "text/html"},
      {".js", "text/javascript"},
      {".css", "text/css"},
      {".txt", "text/plain"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".ico", "image/vnd.microsoft.icon"},
      {".png", "image/png"},
      // Beyond the page set: the world engine's module and its WebAssembly, which streaming
      // compilation only accepts under this exact type.
      {".mjs", "text/javascript"},
      {".wasm", "application/wasm"},
      {".map", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".woff2", "font/woff2"},
      {".webp", "image/webp"},
      {".jpg", "image/jpeg"},
  };
  std::size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Matching is case-sensitive, so "A.PNG" gets the fallback type. The leading dot keeps ".js"
  // from matching "x.mjs".
  for (const auto& [ext, type] : types) {
    if (ends_with(name, ext)) return type;
  }
  return "application/octet-stream";
}

std::string content_security_policy(std::span<const std::string_view> script_hashes) {
  // 'wasm-unsafe-eval' lets the page compile the world engine's WebAssembly and nothing else:
  // eval and new Function stay forbidden. Workers fall back to script-src 'self'.
  std::string script_src = "script-src 'self' 'wasm-unsafe-eval'";
  // Hashes are appended verbatim, so each must already carry the single quotes that policy syntax
  // requires.
  for (std::string_view h : script_hashes) {
    script_src += ' ';
    script_src += h;
  }
  return "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; " + script_src +
         "; connect-src 'self' ipc: " + std::string(ipc_origin) + "; frame-src 'none'; object-src 'none'";
}

std::string decompress(const EmbeddedFile& file) {
  std::string out(file.original_size, '\0');
  // Passed in as the buffer's capacity and overwritten with the count of bytes written, so a
  // stream that decodes cleanly but comes out short is still rejected below.
  std::size_t size = out.size();
  if (file.original_size == 0) return out;
  auto result = BrotliDecoderDecompress(file.compressed_size, file.compressed, &size,
                                        reinterpret_cast<uint8_t*>(out.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || size != file.original_size) {
    throw std::runtime_error("embedded file is corrupt: " + std::string(file.path));
  }
  return out;
}

// After a false return, `out` holds the part decoded before the bad escape.
bool percent_decode(std::string_view in, std::string& out) {
  out.clear();
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      out += in[i];
      continue;
    }
    // Both digits must exist: "%4" fails, while "%41" gives 4 * 16 + 1 = 65, the letter A. Output
    // is not scanned again, so "%2541" becomes "%41".
    if (i + 2 >= in.size()) return false;
    int hi = hex_value(in[i + 1]), lo = hex_value(in[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out += char(hi * 16 + lo);
    i += 2;
  }
  return true;
}

// Type and policy follow the file found, not the path requested: an unknown "/x.png" gets the
// start page as text/html with status 200. A corrupt file's exception passes through to the
// caller.
Response respond(std::span<const EmbeddedFile> site, std::string_view path) {
  Response r;
  const EmbeddedFile* file = resolve(site, path);
  if (!file) {
    r.status = 404;
    r.content_type = "text/plain";
    r.policy = content_security_policy({});
    return r;
  }
  r.content_type = std::string(content_type(file->path));
  r.policy = content_security_policy(file->script_hashes);
  r.body = decompress(*file);
  return r;
}

}  // namespace ostmere::serving
