// A small, bounded HTTP/1.1 server on POSIX sockets: GET and HEAD, every response closes its connection.
// One thread runs every connection from a poll loop, so a slow client costs a table entry and a socket,
// never a thread; paths only ever select entries of the embedded table.
#include "http_server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <list>
#include <vector>

#include "app_info.hpp"
#include "serving.hpp"

namespace ostmere::http {
namespace {

using Clock = std::chrono::steady_clock;

// Libraries the executable links may start threads before main, and any thread may receive the signal,
// so a process-wide handler wakes the loop through a pipe instead of relying on signal masks.
int stop_pipe[2] = {-1, -1};

// A handler may call only async-signal-safe functions, and write is one. The byte is never read
// back, so the pipe stays readable and the loop sees the stop even if it was busy when the signal
// came.
extern "C" void on_stop_signal(int) {
  char byte = 1;
  [[maybe_unused]] auto n = ::write(stop_pipe[1], &byte, 1);
}

const char* reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Error";
  }
}

// Every answer, file or error, carries the policy and nosniff: an error body a browser sniffed as HTML
// would otherwise run without the policy.
std::string response_head(int status, std::string_view type, std::size_t length, std::string_view policy,
                          std::string_view extra = {}) {
  std::string r = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) + "\r\n";
  r += "Content-Type: ";
  r += type;
  r += "\r\nContent-Length: " + std::to_string(length) + "\r\n";
  r += "Content-Security-Policy: ";
  r += policy;
  r += "\r\nX-Content-Type-Options: nosniff\r\n";
  r += "Cache-Control: no-cache\r\n";
  // Spliced in as it stands, so it must be empty or whole header lines, each ending in CRLF, like
  // "Allow: GET, HEAD\r\n".
  r += extra;
  r += "Connection: close\r\n\r\n";
  return r;
}

std::string plain_response(int status, std::string_view extra = {}) {
  // For 404 the body is "404 Not Found\n", 14 bytes, and Content-Length is taken from it.
  std::string body = std::to_string(status) + " " + reason(status) + "\n";
  return response_head(status, "text/plain", body.size(), serving::content_security_policy({}), extra) + body;
}

// An IPv6 address is bracketed, as in "[::1]", so that the colon before the port in the printed
// URL cannot be taken for part of the address.
std::string printable_host(const sockaddr* addr) {
  char text[INET6_ADDRSTRLEN] = {};
  if (addr->sa_family == AF_INET6) {
    ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(addr)->sin6_addr, text, sizeof text);
    std::string bracketed = "[";
    bracketed += text;
    bracketed += ']';
    return bracketed;
  }
  ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(addr)->sin_addr, text, sizeof text);
  return text;
}

int port_of(const sockaddr* addr) {
  if (addr->sa_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(addr)->sin6_port);
  return ntohs(reinterpret_cast<const sockaddr_in*>(addr)->sin_port);
}

// One connection's life: read the head, write the answer, then read and discard briefly so that request
// bytes still in flight do not turn the close into a reset that loses the answer.
struct Connection {
  // The state only moves forward. A closed connection keeps its list entry with fd -1 until the
  // next sweep, so code walking the list must check fd.
  enum State { reading, writing, draining } state = reading;
  int fd = -1;
  bool turned_away = false;  // over the limit: read the head, answer 503
  Clock::time_point accepted;
  Clock::time_point deadline;
  std::string received;
  std::string out;
  std::size_t sent = 0;
  std::size_t drained = 0;
};

constexpr auto drain_time = std::chrono::milliseconds(500);
constexpr std::size_t drain_bytes = 64 * 1024;
// How long a turned-away client has to send its head before it is closed without the 503.
constexpr auto turned_away_time = std::chrono::milliseconds(1000);

// A single-threaded poll loop over a list of connections. Each turn expires overdue connections,
// polls the stop pipe, the listener and every connection, steps the ready ones, sweeps out the
// closed ones and then accepts new ones. A connection goes from reading through answer and flush
// to draining, with a fresh deadline at each stage. The open counters are raised in admit and
// lowered in close alone, so every admitted connection must end through close.
class Server {
 public:
  Server(std::span<const EmbeddedFile> site, int listener, const Limits& limits) : site_(site), listener_(listener) {
    limits_ = limits;
    // Each connection is one descriptor; leave room for the listener, the pipe and the library's own.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY) {
      const long room = static_cast<long>(files.rlim_cur) - 32;
      // With 256 descriptors, room is 224 and the limit becomes 179; with 1024 it would be 793, so
      // the configured 512 stands. The configured limit must be at least 1, or clamp's bounds are
      // reversed.
      limits_.max_connections = static_cast<int>(std::clamp<long>(room * 4 / 5, 1, limits_.max_connections));
    }
    // Turned-away connections come on top of the limit and use the fifth left over above: 179 / 4
    // gives 44, and 179 + 44 still fits in 224.
    turned_away_limit_ = std::max(4, limits_.max_connections / 4);
  }

  void run() {
    std::vector<pollfd> fds;
    std::vector<Connection*> owners;
    for (;;) {
      const auto now = Clock::now();
      // Expiring comes before the poll set is built, because it also sweeps: every connection
      // added below then has an open descriptor.
      expire(now);
      fds.clear();
      owners.clear();
      fds.push_back({stop_pipe[0], POLLIN, 0});
      // A paused listener keeps its slot with no events asked for, so connections still begin at
      // index 2 and match owners[i - 2].
      fds.push_back({listener_, short(accept_paused_until_ <= now ? POLLIN : 0), 0});
      auto wake = now + std::chrono::hours(1);
      if (accept_paused_until_ > now) wake = std::min(wake, accept_paused_until_);
      for (Connection& c : connections_) {
        fds.push_back({c.fd, short(c.state == Connection::writing ? POLLOUT : POLLIN), 0});
        // These pointers hold until the sweep after the steps: a std::list does not move its
        // elements, and step marks a connection closed without erasing it.
        owners.push_back(&c);
        wake = std::min(wake, c.deadline);
      }
      // The cast rounds down, so one millisecond is added: with 0.4 ms left the wait would be 0,
      // and the loop would spin until the deadline passed.
      const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count() + 1;
      const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(std::clamp<long long>(wait, 0, 60'000)));
      if (ready < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[0].revents) return;
      for (std::size_t i = 2; i < fds.size(); ++i) {
        // Errors and hang-ups are reported here too, whatever events were asked for; step learns
        // of them from its recv or send.
        if (fds[i].revents) step(*owners[i - 2], Clock::now());
      }
      sweep();
      if (fds[1].revents & POLLIN) accept_all(Clock::now());
    }
  }

 private:
  void accept_all(Clock::time_point now) {
    // At most 64 are taken per turn so that a flood of new clients cannot starve the open ones;
    // poll reports the listener again if more are waiting.
    for (int burst = 0; burst < 64; ++burst) {
      int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (fd < 0) {
        // ECONNABORTED means this client left before it was accepted, which says nothing about the
        // next in the queue.
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno == EMFILE || errno == ENFILE || errno == ENOMEM || errno == ENOBUFS) {
          // Out of descriptors or memory: free the longest wait, and pause accepting briefly rather than
          // spin on a listener that stays readable.
          if (!drop_oldest_reader(now)) accept_paused_until_ = now + std::chrono::milliseconds(10);
        }
        // The usual way out is EAGAIN, when the queue is empty; this relies on the listener being
        // non-blocking.
        return;
      }
      admit(fd, now);
    }
  }

  void admit(int fd, Clock::time_point now) {
    bool turned_away = false;
    // Turned-away connections do not count towards the limit. At 512 of 512 the oldest reader is
    // dropped and the newcomer takes its place; if all 512 are already writing or draining, there
    // is none to drop and the newcomer is turned away.
    if (open_ - turned_away_open_ >= limits_.max_connections && !drop_oldest_reader(now)) turned_away = true;
    if (turned_away && turned_away_open_ >= turned_away_limit_) {
      // Even the short queue for refusals is full: say so without reading, as a last resort.
      std::string r = plain_response(503);
      // One attempt on a non-blocking socket, its result ignored. The connection never enters the
      // table, so the counters stay untouched.
      [[maybe_unused]] auto n = ::send(fd, r.data(), r.size(), MSG_NOSIGNAL);
      ::close(fd);
      return;
    }
    try {
      Connection& c = connections_.emplace_back();
      c.fd = fd;
      c.accepted = now;
      c.turned_away = turned_away;
      c.deadline = now + (turned_away ? turned_away_time : std::chrono::milliseconds(limits_.head_deadline_ms));
      // Counted after emplace_back has succeeded: if that throws, the descriptor is closed
      // directly and the counters need no correction.
      ++open_;
      if (turned_away) ++turned_away_open_;
    } catch (const std::bad_alloc&) {
      ::close(fd);
    }
  }

  // Makes room by closing the connection that has waited longest for its head; a prompt client sends
  // its head within milliseconds, so the oldest reader is the slowest one.
  bool drop_oldest_reader(Clock::time_point now) {
    Connection* oldest = nullptr;
    for (Connection& c : connections_) {
      // Turned-away readers are passed over because closing one would not lower the count that
      // admit compares with the limit.
      if (c.fd >= 0 && c.state == Connection::reading && !c.turned_away && (!oldest || c.accepted < oldest->accepted))
        oldest = &c;
    }
    if (!oldest) return false;
    answer(*oldest, plain_response(408), now);
    // It does not wait in the table for a slow reader to take the 408: one try, then closed.
    flush(*oldest);
    // Does nothing if flush has already closed it on a send error.
    close(*oldest);
    return true;
  }

  // Only an ordinary reader is told why, with a 408 that gets one try at sending. Turned-away,
  // writing and draining connections are closed without a word.
  void expire(Clock::time_point now) {
    for (Connection& c : connections_) {
      if (c.fd < 0 || c.deadline > now) continue;
      if (c.state == Connection::reading && !c.turned_away) {
        answer(c, plain_response(408), now);
        flush(c);
      }
      close(c);
    }
    sweep();
  }

  void step(Connection& c, Clock::time_point now) {
    if (c.fd < 0) return;
    if (c.state == Connection::reading) {
      char buf[4096];
      for (;;) {
        ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // Zero means the client has ended its side before completing a head, so there is no
        // request to answer.
        if (n <= 0) {
          close(c);
          return;
        }
        c.received.append(buf, static_cast<std::size_t>(n));
        // The scan starts from the first byte each time, which stays cheap because an unfinished
        // head holds at most 16384 bytes; with one more buffer, received never exceeds 20480.
        const HeadScan scan = scan_head(c.received);
        if (scan.state == HeadScan::incomplete) continue;
        std::string response;
        try {
          // Tested first, so a turned-away client gets 503 even when its head is malformed or too
          // long.
          if (c.turned_away)
            response = plain_response(503);
          else if (scan.state == HeadScan::refused)
            response = plain_response(scan.status);
          else
            response = build_response(site_, parse_request(std::string_view(c.received).substr(0, scan.length)));
        } catch (const std::exception&) {
          response = plain_response(503);
        }
        answer(c, std::move(response), now);
        break;
      }
    }
    // A reader just answered falls through to here, so a short response usually goes out in the
    // same step without another poll.
    if (c.state == Connection::writing) {
      flush(c);
      if (c.fd >= 0 && c.sent == c.out.size()) {
        ::shutdown(c.fd, SHUT_WR);
        // The swap gives the memory back at once; clear() would keep a large body's buffer
        // allocated through the drain.
        std::string().swap(c.out);
        c.state = Connection::draining;
        c.deadline = now + drain_time;
      }
      return;
    }
    if (c.state == Connection::draining) {
      char buf[4096];
      for (;;) {
        ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        c.drained += n > 0 ? static_cast<std::size_t>(n) : 0;
        // Draining ends at the client's close, on an error or past 64 KiB; a client that merely
        // stays silent is left to the 500 ms deadline.
        if (n <= 0 || c.drained > drain_bytes) {
          close(c);
          return;
        }
      }
    }
  }

  // The write deadline is set once for the whole response, so a client taking a few bytes at a
  // time does not extend it. Swapping received away invalidates views into it, so the response
  // must be complete by now.
  void answer(Connection& c, std::string response, Clock::time_point now) {
    c.out = std::move(response);
    std::string().swap(c.received);
    c.sent = 0;
    c.state = Connection::writing;
    c.deadline = now + std::chrono::milliseconds(limits_.write_deadline_ms);
  }

  void flush(Connection& c) {
    while (c.fd >= 0 && c.sent < c.out.size()) {
      // MSG_NOSIGNAL turns a write to a departed client into an error; otherwise SIGPIPE would end
      // the whole process. On EAGAIN, sent keeps the position for the next POLLOUT.
      ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      if (n <= 0) {
        close(c);
        return;
      }
      c.sent += static_cast<std::size_t>(n);
    }
  }

  // May be called again on a closed connection: the fd check keeps the counters from being lowered
  // twice. The entry stays in the list, so callers can close while iterating over it.
  void close(Connection& c) {
    if (c.fd < 0) return;
    ::close(c.fd);
    c.fd = -1;
    --open_;
    if (c.turned_away) --turned_away_open_;
  }

  void sweep() {
    connections_.remove_if([](const Connection& c) { return c.fd < 0; });
  }

  std::span<const EmbeddedFile> site_;
  int listener_;
  Limits limits_;
  int turned_away_limit_ = 0;
  int open_ = 0;
  int turned_away_open_ = 0;
  Clock::time_point accept_paused_until_{};
  std::list<Connection> connections_;
};

}  // namespace

HeadScan scan_head(std::string_view received) {
  HeadScan r;
  for (std::size_t i = 0; i < received.size(); ++i) {
    if (received[i] != '\n') continue;
    if (i == 0 || received[i - 1] != '\r') {
      r.state = HeadScan::refused;
      r.status = 400;
      return r;
    }
    // For "GET / HTTP/1.1\r\n\r\n" the last line feed is at index 17 and the one before at 15, so
    // length is 18.
    if (i >= 3 && received[i - 2] == '\n' && received[i - 3] == '\r') {
      // A head that ends beyond the limit leaves the loop and meets the 431 below, so the answer
      // does not depend on how the bytes were split between reads.
      if (i + 1 > max_request_bytes) break;
      r.state = HeadScan::complete;
      r.length = i + 1;
      return r;
    }
  }
  if (received.size() > max_request_bytes) {
    r.state = HeadScan::refused;
    r.status = 431;
  }
  return r;
}

ParsedRequest parse_request(std::string_view head) {
  ParsedRequest r;
  std::size_t line_end = head.find("\r\n");
  std::string_view line = head.substr(0, line_end);
  std::size_t sp1 = line.find(' ');
  std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
  // Exactly two spaces are allowed: "GET /a b HTTP/1.1" has three and is refused rather than
  // guessed at.
  if (sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos) {
    r.status = 400;
    return r;
  }
  std::string_view method = line.substr(0, sp1);
  std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
  std::string_view version = line.substr(sp2 + 1);
  if (version != "HTTP/1.1" && version != "HTTP/1.0") {
    r.status = 400;
    return r;
  }
  if (method == "HEAD") {
    r.head = true;
  } else if (method != "GET") {
    r.status = 405;
    return r;
  }
  // Measured on the raw target, before decoding and with any host and query included.
  if (target.size() > 4096) {
    r.status = 414;
    return r;
  }
  // Absolute-form targets ("http://host/path") are accepted for proxies' sake; only the path matters.
  if (target.substr(0, 7) == "http://") {
    std::size_t slash = target.find('/', 7);
    target = slash == std::string_view::npos ? std::string_view("/") : target.substr(slash);
  }
  if (target.empty() || target.front() != '/') {
    r.status = 400;
    return r;
  }
  // Cut before decoding, so that an encoded "%3F" stays part of the path: "/a%3Fb?c" leaves
  // "/a%3Fb" to decode.
  target = target.substr(0, target.find_first_of("?#"));
  if (!serving::percent_decode(target, r.path)) r.status = 400;
  return r;
}

std::string status_response(int status) { return plain_response(status); }

std::string build_response(std::span<const EmbeddedFile> site, const ParsedRequest& request) {
  // HTTP requires a 405 to name the allowed methods, hence its own branch.
  if (request.status == 405) return plain_response(405, "Allow: GET, HEAD\r\n");
  if (request.status != 200) return plain_response(request.status);
  serving::Response s;
  try {
    s = serving::respond(site, request.path);
  } catch (const std::bad_alloc&) {
    return plain_response(503);
  } catch (const std::exception&) {
    return plain_response(500);
  }
  std::string r = response_head(s.status, s.content_type, s.body.size(), s.policy);
  // A HEAD answer keeps the Content-Length of the body it leaves out.
  if (!request.head) r += s.body;
  return r;
}

int serve(std::span<const EmbeddedFile> site, const std::string& address, const std::string& port,
          std::string& error, const Limits& limits) {
  // The pipe must exist before the handlers are installed, since they write to it.
  if (::pipe2(stop_pipe, O_CLOEXEC) != 0) {
    error = std::string("cannot create pipe: ") + std::strerror(errno);
    return 1;
  }
  struct sigaction stop {};
  stop.sa_handler = on_stop_signal;
  sigemptyset(&stop.sa_mask);
  ::sigaction(SIGINT, &stop, nullptr);
  ::sigaction(SIGTERM, &stop, nullptr);

  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // Numeric addresses and ports only: no name is looked up, so "localhost" is an error here with
  // exit code 2.
  hints.ai_flags = AI_PASSIVE | AI_NUMERICHOST | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (int rc = ::getaddrinfo(address.c_str(), port.c_str(), &hints, &found); rc != 0) {
    error = "cannot use address " + address + " port " + port + ": " + ::gai_strerror(rc);
    return 2;
  }
  int listener = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, found->ai_protocol);
  if (listener < 0) {
    error = std::string("cannot create socket: ") + std::strerror(errno);
    ::freeaddrinfo(found);
    return 1;
  }
  // Lets a restarted server bind its port while connections of the previous run linger in
  // TIME_WAIT.
  int yes = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  if (::bind(listener, found->ai_addr, found->ai_addrlen) != 0 || ::listen(listener, 128) != 0) {
    // The message is built before the cleanup calls, which could overwrite errno.
    error = "cannot listen on " + address + ":" + port + ": " + std::strerror(errno);
    ::freeaddrinfo(found);
    ::close(listener);
    return 1;
  }
  ::freeaddrinfo(found);

  sockaddr_storage bound{};
  // Asks for the address actually bound: with port 0 the kernel has chosen one, and this is how
  // the printed line can show it.
  socklen_t bound_len = sizeof bound;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &bound_len);
  std::printf("Serving on http://%s:%d/\n", printable_host(reinterpret_cast<sockaddr*>(&bound)).c_str(),
              port_of(reinterpret_cast<sockaddr*>(&bound)));
  // Output to a pipe or file is buffered, and a program waiting for this line would otherwise not
  // see it while the server runs.
  std::fflush(stdout);

  Server(site, listener, limits).run();
  ::close(listener);
  return 0;
}

}  // namespace ostmere::http
