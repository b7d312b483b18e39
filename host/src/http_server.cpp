// A small, bounded HTTP/1.1 server on POSIX sockets: GET and HEAD, keep-alive within fixed limits.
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
#include <cstdint>
#include <cstring>
#include <list>
#include <vector>

#include "app_info.hpp"
#include "serving.hpp"
#include "text.hpp"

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
    case 200:
      return "OK";
    case 304:
      return "Not Modified";
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 414:
      return "URI Too Long";
    case 421:
      return "Misdirected Request";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Error";
  }
}

// Every answer, file or error, carries the policy and nosniff: an error body a browser sniffed as HTML
// would otherwise run without the policy.
std::string response_head(int status, std::string_view type, std::size_t length, std::string_view policy,
                          bool keep_alive, std::string_view extra = {}) {
  std::string r = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) + "\r\n";
  if (status != 304) {
    r += "Content-Type: ";
    r += type;
    r += "\r\nContent-Length: " + std::to_string(length) + "\r\n";
  }
  r += "Content-Security-Policy: ";
  r += policy;
  r += "\r\nX-Content-Type-Options: nosniff\r\n";
  r += extra;
  r += keep_alive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
  return r;
}

std::string plain_response(int status, std::string_view extra = {}, std::string_view detail = {},
                           bool keep_alive = false) {
  std::string body = std::to_string(status) + " " + reason(status) + "\n";
  body += detail;
  std::string head_extra = "Cache-Control: no-cache\r\n";
  head_extra += extra;
  return response_head(status, "text/plain", body.size(), serving::content_security_policy({}), keep_alive,
                       head_extra) +
         body;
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

// One connection's life: read a head, write the answer, and either wait for the next request on it or
// read and discard briefly so that request bytes still in flight do not turn the close into a reset
// that loses the answer.
struct Connection {
  enum State { reading, writing, draining } state = reading;
  int fd = -1;
  bool waiting = false;     // admitted over the limit, in the short queue: served only if room is made
  bool counted = false;     // in a list and counted in its number open
  bool kept_alive = false;  // has answered a request and waits for the next
  bool keep_after = false;  // the answer being written leaves the connection open
  int answered = 0;
  std::uint64_t cycle = 0;  // the loop's turn when it was admitted or last became idle
  Clock::time_point since;  // accepted, or the last answer finished
  Clock::time_point deadline;
  std::string received;
  std::size_t scanned = 0;  // bytes of `received` the head scan has already passed
  std::string out;
  std::size_t sent = 0;
  std::size_t drained = 0;

  bool idle() const { return state == reading && received.empty(); }
  bool sending() const { return state == reading && !received.empty(); }
};

constexpr auto drain_time = std::chrono::milliseconds(500);
constexpr std::size_t drain_bytes = 64 * 1024;
// How long a connection in the short queue has to send its head before it is told the server is busy.
constexpr auto waiting_time = std::chrono::milliseconds(1000);
// A head still arriving after this long is a slow one; a prompt client's comes in one packet. Only
// such a connection may be closed to make room for another whose head is still arriving.
constexpr auto slow_head = std::chrono::milliseconds(250);

class Server {
 public:
  Server(std::span<const EmbeddedFile> site, int listener, const Authority& served, const Limits& limits)
      : site_(site), listener_(listener), served_(served) {
    limits_ = limits;
    // Each connection is one descriptor; leave room for the listener, the pipe and the library's own.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY) {
      const long room = static_cast<long>(files.rlim_cur) - 32;
      limits_.max_connections = static_cast<int>(std::clamp<long>(room * 4 / 5, 1, limits_.max_connections));
    }
    waiting_limit_ = std::max(16, limits_.max_connections / 4);
  }

  void run() {
    std::vector<pollfd> fds;
    std::vector<Connection*> owners;
    for (;;) {
      ++cycle_;
      const auto now = Clock::now();
      expire(now);
      fds.clear();
      owners.clear();
      fds.push_back({stop_pipe[0], POLLIN, 0});
      fds.push_back({listener_, short(accept_paused_until_ <= now ? POLLIN : 0), 0});
      auto wake = now + std::chrono::hours(1);
      if (accept_paused_until_ > now) wake = std::min(wake, accept_paused_until_);
      for (auto* list : {&table_, &waiting_}) {
        for (Connection& c : *list) {
          fds.push_back({c.fd, short(c.state == Connection::writing ? POLLOUT : POLLIN), 0});
          owners.push_back(&c);
          wake = std::min(wake, c.deadline);
        }
      }
      const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count() + 1;
      const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(std::clamp<long long>(wait, 0, 60'000)));
      if (ready < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[0].revents) return;
      for (std::size_t i = 2; i < fds.size(); ++i) {
        if (fds[i].revents) step(*owners[i - 2], Clock::now());
      }
      sweep();
      if (fds[1].revents & POLLIN) accept_all(Clock::now());
    }
  }

 private:
  void accept_all(Clock::time_point now) {
    for (int burst = 0; burst < 64; ++burst) {
      int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (fd < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno == EMFILE || errno == ENFILE || errno == ENOMEM || errno == ENOBUFS) {
          // Out of descriptors or memory: free an idle place, and pause accepting briefly rather than
          // spin on a listener that stays readable.
          if (!drop_idle(table_, now)) accept_paused_until_ = now + std::chrono::milliseconds(10);
        }
        return;
      }
      if (!admit(fd, now)) break;
    }
    sweep();
  }

  // A new connection goes into the table while it has room. A full table admits it only at an idle
  // connection's expense, and for a connection that has itself sent nothing only a few times a second;
  // a whole request may also displace the connection whose head has been arriving longest, one still
  // sending only a slow one. Otherwise it waits in the short queue, whose own idle entries make way for
  // newer ones. False when accepting should wait for the next poll.
  bool admit(int fd, Clock::time_point now) {
    bool more = true;
    std::list<Connection> fresh;
    try {
      Connection& c = fresh.emplace_back();
      c.fd = fd;
      c.cycle = cycle_;
      c.since = now;
      c.deadline = now + std::chrono::milliseconds(limits_.head_deadline_ms);
    } catch (const std::bad_alloc&) {
      ::close(fd);
      return true;
    }
    Connection& c = fresh.front();
    // Whatever the client sent with its connection is already here: a prompt request is complete now.
    read_head(c);
    if (c.fd < 0) return true;  // closed at once, or reset
    const HeadScan scan = scan_head(c.received, 0);
    const bool room = table_open() < limits_.max_connections ||
                      (scan.state == HeadScan::complete ? make_room_for_request(now)
                       : c.sending()                    ? drop_idle(table_, now) || drop_slow_sender(now, slow_head)
                                                        : idle_drop_allowed(now) && drop_idle(table_, now));
    if (!room) {
      if (waiting_open() >= waiting_limit_ && !drop_idle(waiting_, now) && !drop_slow_waiting(now)) {
        // Every place in the short queue went to this burst of accepts. This one waits over the
        // limit and the burst ends, so that the next poll reads what they all sent before any of
        // them can be pushed out; the rest wait in the listener's backlog meanwhile.
        if (std::any_of(waiting_.begin(), waiting_.end(), [](const Connection& w) { return w.fd >= 0 && w.idle(); })) {
          more = false;
        } else {
          // Even the short queue is full of senders: say so without reading, as a last resort.
          std::string r = plain_response(503);
          [[maybe_unused]] auto n = ::send(fd, r.data(), r.size(), MSG_NOSIGNAL);
          ::close(fd);
          return true;
        }
      }
      c.waiting = true;
      c.deadline = std::min(c.deadline, now + waiting_time);
    }
    auto& list = c.waiting ? waiting_ : table_;
    ++(c.waiting ? waiting_open_ : table_open_);
    c.counted = true;
    list.splice(list.end(), fresh);
    process(list.back(), now);
    return more;
  }

  bool idle_drop_allowed(Clock::time_point now) {
    if (now - idle_drop_window_ >= std::chrono::seconds(1)) {
      idle_drop_window_ = now;
      idle_drops_ = 0;
    }
    if (idle_drops_ >= limits_.idle_drops_per_second) return false;
    ++idle_drops_;
    return true;
  }

  // Closes the idle connection of `list` that has waited longest, a kept-alive one before one that has
  // never sent a request; false when none is idle. One admitted in this turn of the loop has not been
  // polled yet, so its request may be waiting unread: a burst of accepts never pushes it out.
  bool drop_idle(std::list<Connection>& list, Clock::time_point now) {
    Connection* pick = nullptr;
    for (Connection& c : list) {
      if (c.fd < 0 || !c.idle() || c.cycle == cycle_) continue;
      if (!pick || (c.kept_alive && !pick->kept_alive) || (c.kept_alive == pick->kept_alive && c.since < pick->since))
        pick = &c;
    }
    if (!pick) return false;
    // A kept-alive connection closes without a word, as one that reached its idle time does; a new one
    // is told why, in one try.
    if (!pick->kept_alive) {
      answer(*pick, plain_response(pick->waiting ? 503 : 408), false, now);
      flush(*pick);
    }
    close(*pick);
    return true;
  }

  // A request that has arrived whole is served at the expense of an idle connection, else of the one
  // whose head has been arriving longest: a prompt client sends its head at once, so that is the slowest.
  bool make_room_for_request(Clock::time_point now) {
    return drop_idle(table_, now) || drop_slow_sender(now, Clock::duration::zero()) || reap_gone_writers();
  }

  // A writer whose client has gone may not have been reported by the poll that brought the newcomer;
  // before a request is refused for want of room, the table is asked once more.
  bool reap_gone_writers() {
    std::vector<pollfd> fds;
    std::vector<Connection*> owners;
    for (Connection& c : table_) {
      if (c.fd < 0 || c.state == Connection::reading) continue;
      fds.push_back({c.fd, 0, 0});
      owners.push_back(&c);
    }
    if (fds.empty() || ::poll(fds.data(), fds.size(), 0) <= 0) return false;
    bool freed = false;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (!(fds[i].revents & (POLLERR | POLLHUP))) continue;
      close(*owners[i]);
      freed = true;
    }
    return freed;
  }

  // In the short queue a connection has no place yet; one whose head has been arriving for long would
  // be told the server is busy when its time there ends, and makes way for a newcomer now.
  bool drop_slow_waiting(Clock::time_point now) {
    for (Connection& c : waiting_) {
      if (c.fd < 0 || !c.sending() || now - c.since < slow_head) continue;
      answer(c, plain_response(503), false, now);
      flush(c);
      close(c);
      return true;
    }
    return false;
  }

  // Closes the table's connection whose head has been arriving longest, if for at least `age`.
  bool drop_slow_sender(Clock::time_point now, Clock::duration age) {
    Connection* oldest = nullptr;
    for (Connection& c : table_) {
      if (c.fd >= 0 && c.sending() && (!oldest || c.since < oldest->since)) oldest = &c;
    }
    if (!oldest || now - oldest->since < age) return false;
    answer(*oldest, plain_response(408), false, now);
    // It does not wait in the table for a slow reader to take the 408: one try, then closed.
    flush(*oldest);
    close(*oldest);
    return true;
  }

  void expire(Clock::time_point now) {
    for (auto* list : {&table_, &waiting_}) {
      for (Connection& c : *list) {
        if (c.fd < 0 || c.deadline > now) continue;
        if (c.state == Connection::reading && !(c.kept_alive && c.idle())) {
          answer(c, plain_response(c.waiting ? 503 : 408), false, now);
          flush(c);
        }
        close(c);
      }
    }
    sweep();
  }

  // Reads what has arrived, up to the end of a head; closes the connection on end of stream or error.
  void read_head(Connection& c) {
    char buf[4096];
    for (;;) {
      if (scan_head(c.received, c.scanned).state != HeadScan::incomplete) return;
      c.scanned = c.received.size();
      ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      if (n <= 0) {
        close(c);
        return;
      }
      // The head deadline of a kept-alive connection runs from its next request's first byte.
      if (c.kept_alive && c.received.empty())
        c.deadline = Clock::now() + std::chrono::milliseconds(limits_.head_deadline_ms);
      c.received.append(buf, static_cast<std::size_t>(n));
    }
  }

  // Answers a complete head in `received`; a waiting connection first needs a place in the table.
  void process(Connection& c, Clock::time_point now) {
    if (c.fd < 0 || c.state != Connection::reading) return;
    const HeadScan scan = scan_head(c.received, c.scanned);
    if (scan.state == HeadScan::incomplete) return;
    Answer a;
    try {
      if (scan.state == HeadScan::refused) {
        a.bytes = plain_response(scan.status);
      } else if (c.waiting && !promote(c, now)) {
        a.bytes = plain_response(503);
      } else {
        const bool more = c.answered + 1 < limits_.keep_alive_requests;
        a = build_response(site_, parse_request(std::string_view(c.received).substr(0, scan.length)), served_, more);
        if (a.keep_alive) c.received.erase(0, scan.length);
      }
    } catch (const std::exception&) {
      a = {plain_response(503), false};
    }
    answer(c, std::move(a.bytes), a.keep_alive, now);
    step_writing(c, now);
  }

  // Moves a waiting connection into the table, making room as a request that has arrived whole may.
  bool promote(Connection& c, Clock::time_point now) {
    if (table_open() >= limits_.max_connections && !make_room_for_request(now)) return false;
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
      if (&*it != &c) continue;
      c.waiting = false;
      --waiting_open_;
      ++table_open_;
      table_.splice(table_.end(), waiting_, it);
      return true;
    }
    return false;
  }

  void step(Connection& c, Clock::time_point now) {
    if (c.fd < 0) return;
    if (c.state == Connection::reading) {
      read_head(c);
      process(c, now);
      return;
    }
    if (c.state == Connection::writing) {
      step_writing(c, now);
      return;
    }
    char buf[4096];
    for (;;) {
      ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      c.drained += n > 0 ? static_cast<std::size_t>(n) : 0;
      if (n <= 0 || c.drained > drain_bytes) {
        close(c);
        return;
      }
    }
  }

  void step_writing(Connection& c, Clock::time_point now) {
    if (c.state != Connection::writing) return;
    flush(c);
    if (c.fd < 0 || c.sent != c.out.size()) return;
    std::string().swap(c.out);
    if (c.keep_after) {
      // Ready for the next request; one already sent behind this one is answered at once.
      ++c.answered;
      c.kept_alive = true;
      c.cycle = cycle_;
      c.state = Connection::reading;
      c.since = now;
      c.scanned = 0;
      c.deadline =
          now + std::chrono::milliseconds(c.received.empty() ? limits_.keep_alive_ms : limits_.head_deadline_ms);
      process(c, now);
      return;
    }
    ::shutdown(c.fd, SHUT_WR);
    c.state = Connection::draining;
    c.deadline = now + drain_time;
  }

  void answer(Connection& c, std::string response, bool keep_alive, Clock::time_point now) {
    c.out = std::move(response);
    if (!keep_alive) std::string().swap(c.received);
    c.keep_after = keep_alive;
    c.scanned = 0;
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

  void close(Connection& c) {
    if (c.fd < 0) return;
    ::close(c.fd);
    c.fd = -1;
    if (c.counted) --(c.waiting ? waiting_open_ : table_open_);
    c.counted = false;
  }

  int table_open() const { return table_open_; }
  int waiting_open() const { return waiting_open_; }

  void sweep() {
    table_.remove_if([](const Connection& c) { return c.fd < 0; });
    waiting_.remove_if([](const Connection& c) { return c.fd < 0; });
  }

  std::span<const EmbeddedFile> site_;
  int listener_;
  Authority served_;
  Limits limits_;
  int waiting_limit_ = 0;
  std::uint64_t cycle_ = 0;
  int idle_drops_ = 0;
  Clock::time_point idle_drop_window_{};
  Clock::time_point accept_paused_until_{};
  std::list<Connection> table_;
  std::list<Connection> waiting_;
  int table_open_ = 0;
  int waiting_open_ = 0;
};

}  // namespace

HeadScan scan_head(std::string_view received, std::size_t from) {
  HeadScan r;
  for (std::size_t i = std::min(from, received.size()); i < received.size(); ++i) {
    if (received[i] != '\n') continue;
    if (i == 0 || received[i - 1] != '\r') {
      r.state = HeadScan::refused;
      r.status = 400;
      return r;
    }
    if (i >= 3 && received[i - 2] == '\n' && received[i - 3] == '\r') {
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

namespace {

bool token_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Repeated list headers mean their values joined by commas.
void join(std::string& into, std::string_view value) {
  if (!into.empty()) into += ", ";
  into += value;
}

bool has_token(std::string_view list, std::string_view token) {
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    if (text::ascii_same(text::trim_blanks(list.substr(0, comma)), token)) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

ParsedRequest parse_request(std::string_view head) {
  ParsedRequest r;
  std::size_t line_end = head.find("\r\n");
  std::string_view line = head.substr(0, line_end);
  std::size_t sp1 = line.find(' ');
  std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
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
  if (target.size() > 4096) {
    r.status = 414;
    return r;
  }
  // Absolute-form targets ("http://host/path") are accepted for proxies' sake; their authority stands
  // in for the Host header.
  std::string_view authority;
  bool absolute = false;
  if (target.substr(0, 7) == "http://") {
    std::size_t slash = target.find('/', 7);
    authority = target.substr(7, slash == std::string_view::npos ? std::string_view::npos : slash - 7);
    absolute = true;
    target = slash == std::string_view::npos ? std::string_view("/") : target.substr(slash);
  }
  if (target.empty() || target.front() != '/') {
    r.status = 400;
    return r;
  }
  target = target.substr(0, target.find_first_of("?#"));
  if (!serving::percent_decode(target, r.path)) {
    r.status = 400;
    return r;
  }

  // Header lines are read strictly: a folded line, a name with white space or without a colon could
  // be read differently by something in front of this server, so none is guessed at.
  bool host_seen = false, close = false, body = false;
  std::string_view rest = line_end == std::string_view::npos ? std::string_view() : head.substr(line_end + 2);
  while (!rest.empty()) {
    const std::size_t end = rest.find("\r\n");
    const std::string_view field = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    if (field.empty()) break;
    const std::size_t colon = field.find(':');
    if (colon == 0 || colon == std::string_view::npos ||
        !std::all_of(field.begin(), field.begin() + static_cast<long>(colon), token_char)) {
      r.status = 400;
      return r;
    }
    const std::string_view name = field.substr(0, colon), value = text::trim_blanks(field.substr(colon + 1));
    if (text::ascii_same(name, "Host")) {
      if (host_seen) {
        r.status = 400;
        return r;
      }
      host_seen = true;
      if (!absolute) r.host = std::string(value);
    } else if (text::ascii_same(name, "Accept-Encoding")) {
      join(r.accept_encoding, value);
    } else if (text::ascii_same(name, "If-None-Match")) {
      join(r.if_none_match, value);
    } else if (text::ascii_same(name, "Connection")) {
      close = close || has_token(value, "close");
    } else if (text::ascii_same(name, "Content-Length")) {
      body = body || value != "0";
    } else if (text::ascii_same(name, "Transfer-Encoding")) {
      body = true;
    }
  }
  if (absolute) r.host = std::string(authority);
  // HTTP/1.1 requires the authority; a browser always sends it.
  if (version == "HTTP/1.1" && r.host.empty()) {
    r.status = 400;
    return r;
  }
  r.keep_alive = version == "HTTP/1.1" && !close && !body;
  return r;
}

bool host_allowed(std::string_view host, const Authority& served) {
  std::string_view name, rest;
  if (!host.empty() && host.front() == '[') {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos) return false;
    name = host.substr(1, close - 1);
    rest = host.substr(close + 1);
  } else {
    const std::size_t colon = host.find(':');
    name = host.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : host.substr(colon);
  }
  int port = 80;
  if (!rest.empty()) {
    const std::string_view digits = rest.substr(1);
    if (rest.front() != ':' || digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    port = std::stoi(std::string(digits));
  }
  if (port != served.port || name.empty()) return false;

  in_addr v4{}, served_v4{};
  in6_addr v6{}, served_v6{};
  const bool served_is_v4 = ::inet_pton(AF_INET, served.address.c_str(), &served_v4) == 1;
  const bool served_is_v6 = !served_is_v4 && ::inet_pton(AF_INET6, served.address.c_str(), &served_v6) == 1;
  const bool wildcard =
      (served_is_v4 && served_v4.s_addr == htonl(INADDR_ANY)) || (served_is_v6 && IN6_IS_ADDR_UNSPECIFIED(&served_v6));
  const bool loopback =
      (served_is_v4 && (ntohl(served_v4.s_addr) >> 24) == 127) || (served_is_v6 && IN6_IS_ADDR_LOOPBACK(&served_v6));
  if (text::ascii_same(name, "localhost")) return wildcard || loopback;
  // A number cannot be rebound; it is the address itself (or one of them, listening on every one).
  const std::string text(name);
  const bool bracketed = host.front() == '[';
  if (!bracketed && ::inet_pton(AF_INET, text.c_str(), &v4) == 1)
    return wildcard || (served_is_v4 && v4.s_addr == served_v4.s_addr);
  if (bracketed && ::inet_pton(AF_INET6, text.c_str(), &v6) == 1)
    return wildcard || (served_is_v6 && std::memcmp(&v6, &served_v6, sizeof v6) == 0);
  return false;
}

std::string status_response(int status) { return plain_response(status); }

Answer build_response(std::span<const EmbeddedFile> site, const ParsedRequest& request, const Authority& served,
                      bool may_keep_alive) {
  if (request.status == 405) return {plain_response(405, "Allow: GET, HEAD\r\n"), false};
  if (request.status != 200) return {plain_response(request.status), false};
  if (!request.host.empty() && !host_allowed(request.host, served)) {
    const std::string port = std::to_string(served.port);
    std::string address = served.address.find(':') == std::string::npos ? served.address : "[" + served.address + "]";
    address += ":" + port;
    if (host_allowed("localhost:" + port, served)) address += " or localhost:" + port;
    return {plain_response(421, {}, "This server answers only requests addressed to " + address + ".\n"), false};
  }
  const bool keep = may_keep_alive && request.keep_alive;
  try {
    const EmbeddedFile* file = serving::resolve(site, request.path);
    if (!file) {
      std::string r = plain_response(404, {}, {}, keep);
      // A HEAD answer on an open connection must end where its head ends.
      if (request.head) r.resize(r.find("\r\n\r\n") + 4);
      return {std::move(r), keep};
    }
    // Brotli goes out as stored when the client takes it and it is smaller than the file itself.
    const bool brotli = file->compressed_size < file->original_size && serving::accepts_brotli(request.accept_encoding);
    const std::string tag = serving::entity_tag(*file, brotli);
    const std::string policy = serving::content_security_policy(file->script_hashes);
    std::string extra = "Cache-Control: ";
    extra += serving::cache_control(file->path);
    extra += "\r\nVary: Accept-Encoding\r\n";
    if (!tag.empty()) extra += "ETag: " + tag + "\r\n";
    if (!tag.empty() && serving::none_match_names(request.if_none_match, tag))
      return {response_head(304, {}, 0, policy, keep, extra), keep};
    std::string decompressed;
    std::string_view body;
    if (brotli) {
      extra += "Content-Encoding: br\r\n";
      body = std::string_view(reinterpret_cast<const char*>(file->compressed), file->compressed_size);
    } else {
      decompressed = serving::decompress(*file);
      body = decompressed;
    }
    std::string r = response_head(200, serving::content_type(file->path), body.size(), policy, keep, extra);
    if (!request.head) r += body;
    return {std::move(r), keep};
  } catch (const std::bad_alloc&) {
    return {plain_response(503), false};
  } catch (const std::exception&) {
    return {plain_response(500), false};
  }
}

int serve(std::span<const EmbeddedFile> site, const std::string& address, const std::string& port, std::string& error,
          const Limits& limits) {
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
  int yes = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  if (::bind(listener, found->ai_addr, found->ai_addrlen) != 0 || ::listen(listener, 128) != 0) {
    error = "cannot listen on " + address + ":" + port + ": " + std::strerror(errno);
    ::freeaddrinfo(found);
    ::close(listener);
    return 1;
  }
  ::freeaddrinfo(found);

  sockaddr_storage bound{};
  socklen_t bound_len = sizeof bound;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &bound_len);
  std::printf("Serving on http://%s:%d/\n", printable_host(reinterpret_cast<sockaddr*>(&bound)).c_str(),
              port_of(reinterpret_cast<sockaddr*>(&bound)));
  std::fflush(stdout);

  Authority served;
  {
    char text[INET6_ADDRSTRLEN] = {};
    const auto* addr = reinterpret_cast<const sockaddr*>(&bound);
    if (addr->sa_family == AF_INET6)
      ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(addr)->sin6_addr, text, sizeof text);
    else
      ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(addr)->sin_addr, text, sizeof text);
    served.address = text;
    served.port = port_of(addr);
  }
  Server(site, listener, served, limits).run();
  ::close(listener);
  return 0;
}

}  // namespace ostmere::http
