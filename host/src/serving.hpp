// Content serving: request path to embedded file, content type and security policy. Shared by the
// window's own scheme and the loopback HTTP server so both answer alike.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "embedded_site.hpp"

namespace ostmere::serving {

// The host's IPC origin over http, named in connect-src so the page may reach the host by fetch.
inline constexpr std::string_view ipc_origin = "http://ipc.localhost";

// Path lookup by exact match in the sorted table; nullptr when absent.
const EmbeddedFile* find(std::span<const EmbeddedFile> site, std::string_view path);

// Resolution: trailing "/" dropped (empty means the start page), then the path, path + ".html",
// path + "/index.html", and finally "/index.html". nullptr when even the start page is missing, and for
// a missing file under /downloads/: a download link must fail as one, not save the world page under
// the archive's name.
const EmbeddedFile* resolve(std::span<const EmbeddedFile> site, std::string_view path);

std::string_view content_type(std::string_view path);

// The policy for a response; HTML files add their own inline-script hashes to script-src.
std::string content_security_policy(std::span<const std::string_view> script_hashes);

// The decompressed bytes of a file; throws std::runtime_error on a corrupt stream.
std::string decompress(const EmbeddedFile& file);

// Decodes %XX escapes; false for a malformed escape. Decoded bytes (NUL, "/", "..") are kept as they
// are: the result is only ever used as a key into the table.
bool percent_decode(std::string_view in, std::string& out);

// Whether an Accept-Encoding value admits Brotli: "br" (or "*" without a "br" of its own) with a
// weight above zero. Anything unreadable admits nothing, and the file goes out decompressed.
bool accepts_brotli(std::string_view accept_encoding);

// The strong validator of one representation of a file, quoted; empty when the table carries no hash.
// The Brotli bytes and the decompressed ones are different representations, so their tags differ.
std::string entity_tag(const EmbeddedFile& file, bool brotli);

// Whether an If-None-Match value names `tag` ("*" names any), compared as that header is: W/ ignored.
// An unreadable list names nothing.
bool none_match_names(std::string_view if_none_match, std::string_view tag);

// Files under /static/ carry a hash of their content in their name and never change under it; pages
// and everything else are revalidated on every use.
std::string_view cache_control(std::string_view file_path);

struct Response {
  int status = 200;
  std::string content_type;
  std::string policy;
  std::string body;
};

// The whole answer for a decoded request path, as both front ends send it; 404 only without a start page.
Response respond(std::span<const EmbeddedFile> site, std::string_view path);

}  // namespace ostmere::serving
