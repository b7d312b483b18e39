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

// Where a connection's received bytes stand: the head is still arriving, it is complete (ending at
// `length`, the blank line included), or it can be refused now with `status` without waiting for more.
struct HeadScan {
  enum State { incomplete, complete, refused } state = incomplete;
  std::size_t length = 0;
  int status = 0;
};

// A bare LF ends a line for no client this server serves, and waiting for a CRLF that will never come
// would hold the connection until its deadline; it is refused as soon as it is seen.
HeadScan scan_head(std::string_view received);

// Parses the request head (everything up to the blank line).
ParsedRequest parse_request(std::string_view head);

// The complete response bytes for a parsed request.
std::string build_response(std::span<const EmbeddedFile> site, const ParsedRequest& request);

// A response with a short text body for a status the server answers itself (400, 408, 503, ...), with
// the same security headers as every file.
std::string status_response(int status);

struct Limits {
  // Connections open at once, reading or writing. A full table makes room by dropping the connection
  // that has waited longest for its head, so slow senders cannot keep a prompt client out.
  int max_connections = 512;
  // From accept to the end of the head, however the bytes trickle in.
  int head_deadline_ms = 10'000;
  // From the end of the head to the last byte of the answer.
  int write_deadline_ms = 30'000;
};

// Listens on ADDR:PORT, prints "Serving on http://ADDR:PORT/" once listening, and serves until SIGINT
// or SIGTERM. Returns the process exit code; errors are reported on `error`.
int serve(std::span<const EmbeddedFile> site, const std::string& address, const std::string& port,
          std::string& error, const Limits& limits = {});

}  // namespace ostmere::http
