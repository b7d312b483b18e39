// Serving is a pure function of the table and the path, so the window and the loopback mode cannot drift.
#include "serving.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <stdexcept>

#include "text.hpp"

namespace ostmere::serving {
namespace {

// Answers a request path from a table of Brotli-compressed files and works out the header values
// that go with a file. In respond, resolve picks an entry through find, the entry's own path gives
// the content type, its script hashes go into the policy, and decompress fills the body. The path
// must be percent-decoded before it gets there. Encoding choice, entity tags and cache rules are
// separate functions that respond does not call. No state is kept between calls.
bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// A weight as the grammar writes it: "0" to "1" with at most three decimals. -1 when it is not one.
int weight_of(std::string_view q) {
  if (q.empty() || (q[0] != '0' && q[0] != '1')) return -1;
  int thousandths = (q[0] - '0') * 1000;
  if (q.size() == 1) return thousandths;
  if (q[1] != '.' || q.size() > 5) return -1;
  // Each decimal is worth a tenth of the one before, so integers are enough: "0.25" gives 2 * 100
  // + 5 * 10 = 250. The length check above stops the scale from reaching zero while digits remain.
  int scale = 100;
  for (char c : q.substr(2)) {
    if (c < '0' || c > '9') return -1;
    thousandths += (c - '0') * scale;
    scale /= 10;
  }
  // "1.000" passes, but "1.001" adds up to 1001 and is refused.
  return thousandths <= 1000 ? thousandths : -1;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

const EmbeddedFile* find(std::span<const EmbeddedFile> site, std::string_view path) {
  // The binary search needs the table in ascending order of path under string_view's comparison;
  // an entry out of order could be missed.
  auto it = std::lower_bound(site.begin(), site.end(), path,
                             [](const EmbeddedFile& f, std::string_view p) { return f.path < p; });
  // lower_bound stops at the first path not less than the wanted one, which may be a different
  // file, hence the equality test. The pointer refers into the caller's table and lives no longer
  // than it.
  return it != site.end() && it->path == path ? &*it : nullptr;
}

const EmbeddedFile* resolve(std::span<const EmbeddedFile> site, std::string_view request) {
  std::string path(request);
  // Only one slash is dropped: "/world/" becomes "/world", while "/" becomes empty and so turns
  // into the start page.
  if (!path.empty() && path.back() == '/') path.pop_back();
  if (path.empty()) path = "/index.html";
  if (path.front() != '/') path.insert(path.begin(), '/');
  for (const std::string& candidate : {path, path + ".html", path + "/index.html"}) {
    if (const EmbeddedFile* f = find(site, candidate)) return f;
  }
  // Tested after the candidates, so a download that is in the table is still served. The slash in
  // the prefix keeps a path such as "/downloads-old" out of this rule, and it falls back to the
  // start page.
  if (path == "/downloads" || starts_with(path, "/downloads/")) return nullptr;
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
  for (const auto& [ext, type] : types) {
    // Each extension includes its dot, so the order of the table does not matter: "a.json" does
    // not end in ".js", and "app.js.map" matches ".map" alone. The comparison is case-sensitive.
    if (ends_with(name, ext)) return type;
  }
  return "application/octet-stream";
}

std::string content_security_policy(std::span<const std::string_view> script_hashes) {
  // 'wasm-unsafe-eval' lets the page compile the world engine's WebAssembly and nothing else:
  // eval and new Function stay forbidden. Workers fall back to script-src 'self'.
  std::string script_src = "script-src 'self' 'wasm-unsafe-eval'";
  // Hashes are appended as they stand, so each must already be a complete quoted CSP source.
  // Without 'unsafe-inline' in script-src, an inline script runs only if its hash is listed here.
  for (std::string_view h : script_hashes) {
    script_src += ' ';
    script_src += h;
  }
  return "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; " + script_src +
         "; connect-src 'self' ipc: " + std::string(ipc_origin) + "; frame-src 'none'; object-src 'none'";
}

std::string decompress(const EmbeddedFile& file) {
  std::string out(file.original_size, '\0');
  // Goes in as the room in the buffer and comes back as the number of bytes written.
  std::size_t size = out.size();
  if (file.original_size == 0) return out;
  auto result =
      BrotliDecoderDecompress(file.compressed_size, file.compressed, &size, reinterpret_cast<uint8_t*>(out.data()));
  // A stream that decodes cleanly but comes out shorter than the recorded size is refused too;
  // otherwise the body would end in the zero bytes the buffer was filled with.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || size != file.original_size) {
    throw std::runtime_error("embedded file is corrupt: " + std::string(file.path));
  }
  return out;
}

bool accepts_brotli(std::string_view value) {
  // -1 means not named, which differs from a weight of 0: "br;q=0, *" leaves br at 0 and any at
  // 1000, and the explicit refusal wins over the wildcard.
  int br = -1, any = -1;
  while (!value.empty()) {
    const std::size_t comma = value.find(',');
    std::string_view item = value.substr(0, comma);
    value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
    const std::size_t semi = item.find(';');
    const std::string_view coding = text::trim_blanks(item.substr(0, semi));
    int weight = 1000;
    if (semi != std::string_view::npos) {
      const std::string_view param = text::trim_blanks(item.substr(semi + 1));
      // Only a weight is defined for codings; anything else makes the item unreadable.
      if (param.size() < 2 || text::ascii_lower(param[0]) != 'q' || param[1] != '=') continue;
      weight = weight_of(param.substr(2));
      if (weight < 0) continue;
    }
    if (text::ascii_same(coding, "br"))
      br = weight;
    else if (coding == "*")
      any = weight;
  }
  return br >= 0 ? br > 0 : any > 0;
}

std::string entity_tag(const EmbeddedFile& file, bool brotli) {
  // An empty tag also makes none_match_names answer false, even for "*", so a file without a hash
  // never counts as unchanged.
  if (file.content_hash.empty()) return {};
  std::string tag = "\"";
  tag += file.content_hash;
  if (brotli) tag += "-br";
  return tag + "\"";
}

bool none_match_names(std::string_view value, std::string_view tag) {
  if (tag.empty()) return false;
  if (text::trim_blanks(value) == "*") return true;
  for (;;) {
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t' || value.front() == ','))
      value.remove_prefix(1);
    if (value.empty()) return false;
    if (starts_with(value, "W/")) value.remove_prefix(2);
    if (value.empty() || value.front() != '"') return false;
    // The closing quote is looked for before any comma, so a comma inside a tag does not split it.
    // The comparison below includes both quotes, as entity_tag writes them.
    const std::size_t close = value.find('"', 1);
    if (close == std::string_view::npos) return false;
    if (value.substr(0, close + 1) == tag) return true;
    value.remove_prefix(close + 1);
  }
}

std::string_view cache_control(std::string_view file_path) {
  // Pass the path of the file that was found, not the one requested: a missing "/static/" path
  // resolves to the start page, which must not be cached as immutable.
  if (starts_with(file_path, "/static/")) return "public, max-age=31536000, immutable";
  return "no-cache";
}

bool percent_decode(std::string_view in, std::string& out) {
  out.clear();
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      out += in[i];
      continue;
    }
    // Both digits must lie inside the input: "%4" fails here. On failure, out keeps what was
    // decoded so far and must not be used.
    if (i + 2 >= in.size()) return false;
    int hi = hex_value(in[i + 1]), lo = hex_value(in[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out += char(hi * 16 + lo);
    // Steps over the two digits, so decoded text is not decoded again: "%2541" yields "%41", not
    // "A".
    i += 2;
  }
  return true;
}

Response respond(std::span<const EmbeddedFile> site, std::string_view path) {
  Response r;
  const EmbeddedFile* file = resolve(site, path);
  if (!file) {
    // Reached for a missing download as well as for a table without a start page.
    r.status = 404;
    r.content_type = "text/plain";
    r.policy = content_security_policy({});
    r.body = "404 Not Found\n";
    return r;
  }
  // Taken from the file found, not from the request: "/world" answered by "/world.html" has no
  // extension of its own.
  r.content_type = std::string(content_type(file->path));
  r.policy = content_security_policy(file->script_hashes);
  r.body = decompress(*file);
  return r;
}

}  // namespace ostmere::serving
