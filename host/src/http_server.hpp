// The loopback mode: the embedded site over HTTP/1.1 with the window's resolution and headers.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "embedded_site.hpp"
#include "result.hpp"

namespace ostmere::http {

inline constexpr std::size_t max_request_bytes = 16 * 1024;

struct ParsedRequest {
  int status = 200;  // non-200: answer with this status and no file
  bool head = false;
  std::string path;  // percent-decoded, query and fragment removed
};

// Parses the request head (everything up to the blank line).
ParsedRequest parse_request(std::string_view head);

// The complete response bytes for a parsed request.
std::string build_response(std::span<const EmbeddedFile> site, const ParsedRequest& request);

// Listens on ADDR:PORT, prints "Serving on http://ADDR:PORT/" once listening, and serves until SIGINT
// or SIGTERM. Returns the process exit code; errors are reported on `error`.
int serve(std::span<const EmbeddedFile> site, const std::string& address, const std::string& port,
          std::string& error);

}  // namespace ostmere::http
