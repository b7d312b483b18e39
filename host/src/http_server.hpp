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
  // The authority the request names: the absolute-form target's, else the Host header's; empty when
  // neither gave one (allowed for HTTP/1.0 only).
  std::string host;
  std::string accept_encoding;
  std::string if_none_match;
  // HTTP/1.1 without "Connection: close", and no body the server would have to frame: a request with
  // Content-Length or Transfer-Encoding is answered and its connection closed, so its body can never be
  // read as the next request.
  bool keep_alive = false;
};

// Where a connection's received bytes stand: the head is still arriving, it is complete (ending at
// `length`, the blank line included), or it can be refused now with `status` without waiting for more.
struct HeadScan {
  enum State { incomplete, complete, refused } state = incomplete;
  std::size_t length = 0;
  int status = 0;
};

// A bare LF ends a line for no client this server serves, and waiting for a CRLF that will never come
// would hold the connection until its deadline; it is refused as soon as it is seen. `from` is how many
// bytes an earlier call already found incomplete: only the bytes after them are looked at, so a head
// sent a byte at a time costs its length once, not its length squared.
HeadScan scan_head(std::string_view received, std::size_t from = 0);

// Parses the request head (everything up to the blank line).
ParsedRequest parse_request(std::string_view head);

// The address the server listens on, as the Host check compares it.
struct Authority {
  std::string address;  // numeric: "127.0.0.1", "::1", "0.0.0.0"
  int port = 0;
};

// Whether a request naming `host` is for this server: its port, and the loopback name or the number
// it listens on (any number when it listens on every address). Any other name may be one an attacker's
// page rebound to this machine, so its requests are not answered.
bool host_allowed(std::string_view host, const Authority& served);

struct Answer {
  std::string bytes;
  bool keep_alive = false;  // the connection stays open for the next request
};

// The complete response for a parsed request. `may_keep_alive` is the connection's own say (it has
// not used up its requests); the answer keeps the connection only if the request also allows it.
Answer build_response(std::span<const EmbeddedFile> site, const ParsedRequest& request, const Authority& served,
                      bool may_keep_alive = false);

// A response with a short text body for a status the server answers itself (400, 408, 503, ...), with
// the same security headers as every file.
std::string status_response(int status);

struct Limits {
  // Connections in the table at once, reading or writing. A full table makes room for a request by
  // closing an idle connection (no byte of a request yet), else one whose head has been arriving for
  // long; a fresh connection that has sent nothing never displaces one that is sending.
  int max_connections = 512;
  // At most this many idle connections a second are closed to admit fresh idle ones; past it a fresh
  // idle connection waits in a short queue of its own, so a flood of empty connections cannot turn the
  // table over faster than a client connecting at the same moment sends its head.
  int idle_drops_per_second = 64;
  // From accept to the end of the head, however the bytes trickle in.
  int head_deadline_ms = 10'000;
  // From the end of the head to the last byte of the answer.
  int write_deadline_ms = 30'000;
  // How long a kept-alive connection may wait for its next request, and how many it may make.
  int keep_alive_ms = 5'000;
  int keep_alive_requests = 100;
};

// Listens on ADDR:PORT, prints "Serving on http://ADDR:PORT/" once listening, and serves until SIGINT
// or SIGTERM. Returns the process exit code; errors are reported on `error`.
int serve(std::span<const EmbeddedFile> site, const std::string& address, const std::string& port, std::string& error,
          const Limits& limits = {});

}  // namespace ostmere::http
