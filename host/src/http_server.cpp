// A small, bounded HTTP/1.1 server on POSIX sockets: GET and HEAD, one short-lived thread per
// connection, every response closes its connection. Paths only ever select entries of the embedded table.
#include "http_server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "app_info.hpp"
#include "serving.hpp"

namespace ostmere::http {
namespace {

constexpr int max_connections = 64;
constexpr int read_timeout_ms = 10'000;

std::atomic<int> open_connections{0};

// Libraries the executable links may start threads before main, and any thread may receive the signal,
// so a process-wide handler wakes the main thread through a pipe instead of relying on signal masks.
int stop_pipe[2] = {-1, -1};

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
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Error";
  }
}

std::string plain_response(int status, std::string_view extra_header = {}) {
  std::string body = std::to_string(status) + " " + reason(status) + "\n";
  std::string r = "HTTP/1.1 " + std::to_string(status) + " " + reason(status) + "\r\n";
  r += "Content-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  r += extra_header;
  r += "Connection: close\r\n\r\n" + body;
  return r;
}

bool send_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void serve_connection(int fd, std::span<const EmbeddedFile> site) {
  std::string head;
  char buf[4096];
  bool complete = false;
  while (head.size() <= max_request_bytes) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, read_timeout_ms) <= 0) break;
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    head.append(buf, static_cast<std::size_t>(n));
    if (auto end = head.find("\r\n\r\n"); end != std::string::npos) {
      head.resize(end + 2);
      complete = true;
      break;
    }
  }
  if (complete && head.size() <= max_request_bytes) {
    send_all(fd, build_response(site, parse_request(head)));
  } else if (head.size() > max_request_bytes) {
    send_all(fd, plain_response(431));
  }
  ::shutdown(fd, SHUT_WR);
  ::close(fd);
}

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
  // Absolute-form targets ("http://host/path") are accepted for proxies' sake; only the path matters.
  if (target.substr(0, 7) == "http://") {
    std::size_t slash = target.find('/', 7);
    target = slash == std::string_view::npos ? std::string_view("/") : target.substr(slash);
  }
  if (target.empty() || target.front() != '/') {
    r.status = 400;
    return r;
  }
  target = target.substr(0, target.find_first_of("?#"));
  if (!serving::percent_decode(target, r.path)) r.status = 400;
  return r;
}

std::string build_response(std::span<const EmbeddedFile> site, const ParsedRequest& request) {
  if (request.status == 405) return plain_response(405, "Allow: GET, HEAD\r\n");
  if (request.status != 200) return plain_response(request.status);
  serving::Response s;
  try {
    s = serving::respond(site, request.path);
  } catch (const std::exception&) {
    return plain_response(500);
  }
  std::string r = "HTTP/1.1 " + std::to_string(s.status) + " " + reason(s.status) + "\r\n";
  r += "Content-Type: " + s.content_type + "\r\n";
  r += "Content-Length: " + std::to_string(s.body.size()) + "\r\n";
  r += "Content-Security-Policy: " + s.policy + "\r\n";
  r += "X-Content-Type-Options: nosniff\r\n";
  r += "Cache-Control: no-cache\r\n";
  r += "Connection: close\r\n\r\n";
  if (!request.head) r += s.body;
  return r;
}

int serve(std::span<const EmbeddedFile> site, const std::string& address, const std::string& port,
          std::string& error) {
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
  int listener = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
  if (listener < 0) {
    error = std::string("cannot create socket: ") + std::strerror(errno);
    ::freeaddrinfo(found);
    return 1;
  }
  int yes = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  if (::bind(listener, found->ai_addr, found->ai_addrlen) != 0 || ::listen(listener, 64) != 0) {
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

  std::thread acceptor([listener, site] {
    for (;;) {
      int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EMFILE || errno == ENFILE) ::usleep(10000);
        if (errno == EINTR || errno == ECONNABORTED || errno == EMFILE || errno == ENFILE) continue;
        return;
      }
      if (open_connections.load() >= max_connections) {
        send_all(fd, plain_response(503));
        ::close(fd);
        continue;
      }
      ++open_connections;
      std::thread([fd, site] {
        serve_connection(fd, site);
        --open_connections;
      }).detach();
    }
  });
  acceptor.detach();

  char byte;
  while (::read(stop_pipe[0], &byte, 1) < 0 && errno == EINTR) {
  }
  ::close(listener);
  return 0;
}

}  // namespace ostmere::http
