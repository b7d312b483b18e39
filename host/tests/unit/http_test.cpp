// The loopback server: request parsing and response bytes, and over real sockets its limits and deadlines.
#include <arpa/inet.h>
#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "embedded_site.hpp"
#include "http_server.hpp"
#include "serving.hpp"

using namespace ostmere;

namespace {

const http::Authority served{"127.0.0.1", 8080};

std::string answer(std::string_view head, std::span<const EmbeddedFile> site = embedded_site()) {
  return http::build_response(site, http::parse_request(head), served).bytes;
}

// A header's value in a response head, or "<none>".
std::string header(const std::string& response, std::string_view name) {
  const std::string head = response.substr(0, response.find("\r\n\r\n") + 2);
  const std::string key = "\r\n" + std::string(name) + ": ";
  const std::size_t at = head.find(key);
  if (at == std::string::npos) return "<none>";
  const std::size_t from = at + key.size();
  return head.substr(from, head.find("\r\n", from) - from);
}

std::string body_of(const std::string& response) { return response.substr(response.find("\r\n\r\n") + 4); }

std::vector<unsigned char> brotli(std::string_view text) {
  std::vector<unsigned char> out(text.size() + 1024);
  std::size_t size = out.size();
  BrotliEncoderCompress(9, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, text.size(),
                        reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data());
  out.resize(size);
  return out;
}

}  // namespace

TEST(Http, RequestLines) {
  struct Case {
    std::string head;
    int status;
    std::string path;
    std::string host;
    bool keep_alive;
  };
  const std::string h = "Host: 127.0.0.1:8080\r\n";
  const Case cases[] = {
      {"GET / HTTP/1.1\r\n" + h, 200, "/", "127.0.0.1:8080", true},
      {"GET /download?x=1#y HTTP/1.1\r\n" + h, 200, "/download", "127.0.0.1:8080", true},
      {"GET /a%20b HTTP/1.0\r\n", 200, "/a b", "", false},  // HTTP/1.0 may leave the authority out
      {"GET /a HTTP/1.0\r\nHost: localhost:8080\r\n", 200, "/a", "localhost:8080", false},
      {"GET /%2e%2e/%2e%2e/etc/passwd HTTP/1.1\r\n" + h, 200, "/../../etc/passwd", "127.0.0.1:8080", true},
      {"GET /a%00b HTTP/1.1\r\n" + h, 200, std::string("/a\0b", 4), "127.0.0.1:8080", true},
      // The absolute form's authority stands in for the Host header.
      {"GET http://127.0.0.1:8080/archive HTTP/1.1\r\nHost: elsewhere\r\n", 200, "/archive", "127.0.0.1:8080", true},
      {"GET http://127.0.0.1:8080 HTTP/1.1\r\n", 200, "/", "127.0.0.1:8080", true},
      {"GET / HTTP/1.1\r\nhOsT:   localhost:8080  \r\n", 200, "/", "localhost:8080", true},
      {"GET / HTTP/1.1\r\n" + h + "Connection: keep-alive, Close\r\n", 200, "/", "127.0.0.1:8080", false},
      // A body the server will not read ends the connection after the answer.
      {"GET / HTTP/1.1\r\n" + h + "Content-Length: 5\r\n", 200, "/", "127.0.0.1:8080", false},
      {"GET / HTTP/1.1\r\n" + h + "Content-Length: 0\r\n", 200, "/", "127.0.0.1:8080", true},
      {"GET / HTTP/1.1\r\n" + h + "Transfer-Encoding: chunked\r\n", 200, "/", "127.0.0.1:8080", false},
      {"GET / HTTP/1.1\r\n", 400, "", "", false},  // no authority
      {"GET / HTTP/1.1\r\nHost:\r\n", 400, "", "", false},
      {"GET / HTTP/1.1\r\n" + h + h, 400, "", "", false},               // two of them
      {"GET / HTTP/1.1\r\n" + h + "Host : x\r\n", 400, "", "", false},  // white space before the colon
      {"GET / HTTP/1.1\r\n" + h + "X-A: 1\r\n folded\r\n", 400, "", "", false},
      {"GET / HTTP/1.1\r\n" + h + "no colon\r\n", 400, "", "", false},
      {"POST / HTTP/1.1\r\n", 405, "", "", false},
      {"DELETE / HTTP/1.1\r\n", 405, "", "", false},
      {"GET / HTTP/2\r\n", 400, "", "", false},
      {"GET /%zz HTTP/1.1\r\n", 400, "", "", false},
      {"GET relative HTTP/1.1\r\n", 400, "", "", false},
      {"GET  / HTTP/1.1\r\n", 400, "", "", false},
      {"garbage\r\n", 400, "", "", false},
      {"GET /" + std::string(5000, 'a') + " HTTP/1.1\r\n", 414, "", "", false},
  };
  for (const auto& c : cases) {
    auto r = http::parse_request(c.head + "\r\n");
    EXPECT_EQ(r.status, c.status) << c.head.substr(0, 60);
    if (c.status != 200) continue;
    EXPECT_EQ(r.path, c.path) << c.head.substr(0, 60);
    EXPECT_EQ(r.host, c.host) << c.head.substr(0, 60);
    EXPECT_EQ(r.keep_alive, c.keep_alive) << c.head.substr(0, 60);
  }
  EXPECT_TRUE(http::parse_request("HEAD / HTTP/1.1\r\n" + h + "\r\n").head);
}

TEST(Http, OnlyTheServedAddressIsAnswered) {
  const http::Authority v4{"127.0.0.1", 8080}, any{"0.0.0.0", 8080}, v6{"::1", 8080};
  struct Case {
    const http::Authority& served;
    std::string host;
    bool allowed;
  };
  const Case cases[] = {
      {v4, "127.0.0.1:8080", true},
      {v4, "localhost:8080", true},
      {v4, "LocalHost:8080", true},
      {v4, "127.0.0.1", false},  // port 80
      {v4, "127.0.0.1:80", false},
      {v4, "127.0.0.1:8081", false},
      {v4, "127.0.0.1:", false},
      {v4, "127.0.0.1:8080:8080", false},
      {v4, "127.0.0.1:+8080", false},
      {v4, "127.0.0.2:8080", false},  // another number than the one listened on
      {v4, "127.1:8080", false},
      {v4, "2130706433:8080", false},
      {v4, "[::1]:8080", false},
      {v4, "rebound.example:8080", false},  // a name pointed at this machine by a page elsewhere
      {v4, "localhost.rebound.example:8080", false},
      {v4, "localhost", false},
      {v4, "", false},
      {v4, ":8080", false},
      {any, "192.168.1.20:8080", true},  // every address: any number, still no foreign name
      {any, "localhost:8080", true},
      {any, "[fe80::1]:8080", true},
      {any, "rebound.example:8080", false},
      {v6, "[::1]:8080", true},
      {v6, "localhost:8080", true},
      {v6, "[::1]", false},
      {v6, "[::1:8080", false},
      {v6, "127.0.0.1:8080", false},
      {v6, "::1:8080", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(http::host_allowed(c.host, c.served), c.allowed) << c.served.address << " " << c.host;

  const std::string refused = answer("GET / HTTP/1.1\r\nHost: rebound.example:8080\r\n\r\n");
  EXPECT_EQ(refused.rfind("HTTP/1.1 421 Misdirected Request\r\n", 0), 0u) << refused;
  EXPECT_NE(body_of(refused).find("127.0.0.1:8080"), std::string::npos) << refused;
  EXPECT_EQ(header(refused, "Connection"), "close");
  EXPECT_EQ(refused.find("<p>world</p>"), std::string::npos);
  EXPECT_EQ(answer("GET http://rebound.example:8080/ HTTP/1.1\r\nHost: 127.0.0.1:8080\r\n\r\n").substr(9, 3), "421");
}

TEST(Http, ResponsesCarryTypePolicyAndLength) {
  const std::string h = "Host: 127.0.0.1:8080\r\n";
  auto get = answer("GET /download HTTP/1.1\r\n" + h + "\r\n");
  auto body = serving::respond(embedded_site(), "/download").body;
  EXPECT_EQ(get.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
  EXPECT_EQ(header(get, "Content-Type"), "text/html");
  EXPECT_EQ(header(get, "Content-Length"), std::to_string(body.size()));
  EXPECT_EQ(header(get, "Content-Security-Policy"),
            serving::content_security_policy(serving::find(embedded_site(), "/download/index.html")->script_hashes));
  EXPECT_EQ(body_of(get), body);

  auto head = answer("HEAD /download HTTP/1.1\r\n" + h + "\r\n");
  EXPECT_EQ(head.substr(head.size() - 4), "\r\n\r\n");
  EXPECT_EQ(header(head, "Content-Length"), std::to_string(body.size()));

  auto post = answer("POST / HTTP/1.1\r\n\r\n");
  EXPECT_EQ(post.rfind("HTTP/1.1 405 Method Not Allowed\r\n", 0), 0u);
  EXPECT_EQ(header(post, "Allow"), "GET, HEAD");

  auto sneaky = answer("GET /%2e%2e/%2e%2e/etc/passwd HTTP/1.1\r\n" + h + "\r\n");
  EXPECT_EQ(body_of(sneaky), serving::respond(embedded_site(), "/").body);

  // A download that is not there is a 404, not the world page under the download's name.
  for (const char* path : {"/downloads/Ostmere-Portable.zip", "/downloads/", "/downloads"}) {
    auto missing = answer(std::string("GET ") + path + " HTTP/1.1\r\n" + h + "\r\n");
    EXPECT_EQ(missing.rfind("HTTP/1.1 404 Not Found\r\n", 0), 0u) << path << missing;
    EXPECT_EQ(header(missing, "Content-Type"), "text/plain");
  }
  auto head404 = http::build_response(
      embedded_site(), http::parse_request("HEAD /downloads/x.zip HTTP/1.1\r\n" + h + "\r\n"), served, true);
  EXPECT_TRUE(head404.keep_alive);
  EXPECT_EQ(head404.bytes.substr(head404.bytes.size() - 4), "\r\n\r\n");
  EXPECT_EQ(header(head404.bytes, "Connection"), "keep-alive");
}

// Content negotiation and validation as one table: which bytes go out for each Accept-Encoding and
// If-None-Match, with the headers a cache needs to keep them apart.
TEST(Http, NegotiationAndValidation) {
  const std::string page = "<!doctype html><title>t</title>" + std::string(2000, 'p') + "<p>page</p>";
  static const std::vector<unsigned char> packed = brotli(page);
  ASSERT_LT(packed.size(), page.size());
  const std::string_view packed_bytes(reinterpret_cast<const char*>(packed.data()), packed.size());
  const EmbeddedFile site[] = {
      {"/index.html", packed.data(), packed.size(), page.size(), {}, "0123456789abcdef0123456789abcdef"},
      {"/static/app-Ab12Cd34.js", packed.data(), packed.size(), page.size(), {}, "fedcba9876543210fedcba9876543210"},
  };
  const std::string plain_tag = "\"0123456789abcdef0123456789abcdef\"",
                    br_tag = "\"0123456789abcdef0123456789abcdef-br\"";
  struct Case {
    std::string accept_encoding;  // "<none>": no header
    std::string if_none_match;    // "<none>": no header
    int status;
    bool brotli;
  };
  const Case cases[] = {
      {"br", "<none>", 200, true},
      {"gzip, deflate, br, zstd", "<none>", 200, true},
      {"BR;q=0.5", "<none>", 200, true},
      {"*", "<none>", 200, true},
      {"gzip", "<none>", 200, false},  // gzip only: decompressed
      {"gzip;q=1.0, identity; q=0.5", "<none>", 200, false},
      {"<none>", "<none>", 200, false},
      {"", "<none>", 200, false},
      {"br;q=0", "<none>", 200, false},
      {"*, br;q=0", "<none>", 200, false},
      {"br;q=2", "<none>", 200, false},  // garbage weights, names and bytes
      {"br;q=abc", "<none>", 200, false},
      {"br;level=11", "<none>", 200, false},
      {"brotli, b r", "<none>", 200, false},
      {std::string("\x01\xff;;,,;q=", 9), "<none>", 200, false},
      {"br", br_tag, 304, true},  // hits
      {"<none>", plain_tag, 304, false},
      {"br", "W/" + br_tag, 304, true},
      {"br", "\"x\", " + br_tag + ", \"y\"", 304, true},
      {"br", "*", 304, true},
      {"br", plain_tag, 200, true},  // misses: the other representation's tag
      {"gzip", br_tag, 200, false},
      {"br", "\"0123456789abcdef\"", 200, true},
      {"br", "garbage", 200, true},  // garbage
      {"br", "\"unterminated" + br_tag.substr(1), 200, true},
      {"br", "W/", 200, true},
      {"br", std::string("\x01\"\xff", 3), 200, true},
  };
  for (const auto& c : cases) {
    std::string head = "GET / HTTP/1.1\r\nHost: localhost:8080\r\n";
    if (c.accept_encoding != "<none>") head += "Accept-Encoding: " + c.accept_encoding + "\r\n";
    if (c.if_none_match != "<none>") head += "If-None-Match: " + c.if_none_match + "\r\n";
    const std::string r = answer(head + "\r\n", site);
    const std::string label = "AE=" + c.accept_encoding + " INM=" + c.if_none_match;
    EXPECT_EQ(r.substr(9, 3), std::to_string(c.status)) << label;
    EXPECT_EQ(header(r, "Vary"), "Accept-Encoding") << label;
    EXPECT_EQ(header(r, "ETag"), c.brotli ? br_tag : plain_tag) << label;
    EXPECT_EQ(header(r, "Cache-Control"), "no-cache") << label;
    EXPECT_NE(header(r, "Content-Security-Policy"), "<none>") << label;
    if (c.status == 304) {
      EXPECT_EQ(body_of(r), "") << label;
      EXPECT_EQ(header(r, "Content-Length"), "<none>") << label;
      EXPECT_EQ(header(r, "Content-Encoding"), "<none>") << label;
      continue;
    }
    EXPECT_EQ(header(r, "Content-Encoding"), c.brotli ? "br" : "<none>") << label;
    EXPECT_EQ(body_of(r), c.brotli ? std::string(packed_bytes) : page) << label;
    EXPECT_EQ(header(r, "Content-Length"), std::to_string(c.brotli ? packed.size() : page.size())) << label;
  }
  // Content-hashed static files are kept for good; a HEAD says as much without the bytes.
  const std::string s =
      answer("HEAD /static/app-Ab12Cd34.js HTTP/1.1\r\nHost: localhost:8080\r\nAccept-Encoding: br\r\n\r\n", site);
  EXPECT_EQ(header(s, "Cache-Control"), "public, max-age=31536000, immutable");
  EXPECT_EQ(header(s, "Content-Length"), std::to_string(packed.size()));
  EXPECT_EQ(body_of(s), "");
  // A file that Brotli does not shrink goes out as it is, and a table without hashes sends no tag.
  static const std::vector<unsigned char> one = brotli("a");
  ASSERT_GE(one.size(), 1u);
  const EmbeddedFile tiny[] = {{"/index.html", one.data(), one.size(), 1, {}, {}}};
  const std::string t =
      answer("HEAD / HTTP/1.1\r\nHost: localhost:8080\r\nAccept-Encoding: br\r\nIf-None-Match: *\r\n\r\n", tiny);
  EXPECT_EQ(t.substr(9, 3), "200");
  EXPECT_EQ(header(t, "Content-Encoding"), "<none>");
  EXPECT_EQ(header(t, "ETag"), "<none>");
}

TEST(Http, EveryAnswerCarriesThePolicyAndNosniff) {
  const std::string policy = "\r\nContent-Security-Policy: " + serving::content_security_policy({}) + "\r\n";
  std::vector<std::string> answers;
  for (int status : {400, 408, 414, 431, 500, 503}) answers.push_back(http::status_response(status));
  for (const char* head :
       {"garbage\r\n", "POST / HTTP/1.1\r\n", "GET /%zz HTTP/1.1\r\n", "GET / HTTP/1.1\r\n\r\n",
        "GET / HTTP/1.1\r\nHost: elsewhere:8080\r\n\r\n", "GET /downloads/a HTTP/1.1\r\nHost: localhost:8080\r\n\r\n"})
    answers.push_back(answer(head));
  for (const auto& a : answers) {
    EXPECT_NE(a.find(policy), std::string::npos) << a;
    EXPECT_NE(a.find("\r\nX-Content-Type-Options: nosniff\r\n"), std::string::npos) << a;
  }
}

TEST(Http, HeadScanEndsAtTheBlankLineAndRefusesBareLineFeeds) {
  struct Case {
    std::string received;
    http::HeadScan::State state;
    std::size_t length;
    int status;
  };
  const Case cases[] = {
      {"GET / HTTP/1.1\r\nHost: x\r\n", http::HeadScan::incomplete, 0, 0},
      {"GET / HTTP/1.1\r\nHost: x\r\n\r\nbody", http::HeadScan::complete, 27, 0},
      {"GET / HTTP/1.1\n\n", http::HeadScan::refused, 0, 400},
      {"GET / HTTP/1.1\r\nHost: x\n", http::HeadScan::refused, 0, 400},
      {"\n", http::HeadScan::refused, 0, 400},
      {std::string(http::max_request_bytes + 1, 'a'), http::HeadScan::refused, 0, 431},
      {"GET / HTTP/1.1\r\nX: " + std::string(http::max_request_bytes, 'a') + "\r\n\r\n", http::HeadScan::refused, 0,
       431},
  };
  for (const auto& c : cases) {
    auto s = http::scan_head(c.received);
    EXPECT_EQ(s.state, c.state) << c.received.substr(0, 40);
    EXPECT_EQ(s.length, c.length) << c.received.substr(0, 40);
    EXPECT_EQ(s.status, c.status) << c.received.substr(0, 40);
    // Arriving a byte at a time, each scan starting where the last found nothing, ends the same way;
    // the blank line's CR LF CR LF may straddle any two pieces.
    http::HeadScan step;
    for (std::size_t at = 0; at < c.received.size() && step.state == http::HeadScan::incomplete; ++at)
      step = http::scan_head(std::string_view(c.received).substr(0, at + 1), at);
    EXPECT_EQ(step.state, c.state) << c.received.substr(0, 40);
    EXPECT_EQ(step.length, c.length) << c.received.substr(0, 40);
    EXPECT_EQ(step.status, c.status) << c.received.substr(0, 40);
  }
}

// ---- the server over real sockets, in a child process so its signal handling and limits stay there ----
namespace {

struct Served {
  pid_t pid = -1;
  int port = 0;
  Served() = default;
  // A copy would signal and wait for the same child a second time.
  Served(const Served&) = delete;
  ~Served() {
    // Keeps the initial -1 away from kill(), where it would signal every process the user may
    // signal.
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      int status = 0;
      ::waitpid(pid, &status, 0);
    }
  }
  int threads() const {
    int n = 0;
    // Linux lists one entry per thread in this directory.
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) ++n;
    return n;
  }
};

// Forks a child that runs the server and stores its pid and port in `s`. It returns void because
// the ASSERT macros need that. The pid is stored at once, so the destructor still stops the child
// if a later step fails.
void start(Served& s, http::Limits limits, std::span<const EmbeddedFile> site = embedded_site()) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  s.pid = ::fork();
  ASSERT_GE(s.pid, 0);
  if (s.pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    std::string error;
    // Port "0" lets the system pick a free one. _Exit keeps the child from returning into the test
    // runner and from flushing output buffers copied from the parent.
    std::_Exit(http::serve(site, "127.0.0.1", "0", error, limits));
  }
  ::close(out[1]);
  // The parent's copy of the write end is closed by now, so if the child ends without printing,
  // read() returns 0 instead of blocking.
  std::string line;
  char c;
  while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(out[0]);
  // The port follows the last colon: a line ending in ":40123" gives 40123.
  auto colon = line.rfind(':');
  ASSERT_NE(colon, std::string::npos) << line;
  s.port = std::stoi(line.substr(colon + 1));
}

// Returns a connected socket that the caller must close, or -1.
int connect_to(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// MSG_NOSIGNAL stops a connection closed by the server from ending the test process with SIGPIPE.
// The result is ignored because the tests judge by what they receive.
void send_text(int fd, std::string_view s) { [[maybe_unused]] auto n = ::send(fd, s.data(), s.size(), MSG_NOSIGNAL); }

// Everything the server sends until it closes, or until `wait_ms` passes; "RESET" on a reset.
std::string receive_all(int fd, int wait_ms) {
  std::string got;
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  for (;;) {
    // Worked out afresh in each round, so wait_ms limits the whole wait and not the gap between
    // two pieces.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
    pollfd p{fd, POLLIN, 0};
    if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) return got + "<open>";
    char buf[65536];
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n < 0) return got + "RESET";
    // An orderly close is the one outcome returned without a marker at the end.
    if (n == 0) return got;
    got.append(buf, static_cast<std::size_t>(n));
  }
}

std::string round_trip(int port, std::string_view request, int wait_ms = 5000) {
  int fd = connect_to(port);
  if (fd < 0) return "REFUSED";
  send_text(fd, request);
  std::string got = receive_all(fd, wait_ms);
  ::close(fd);
  return got;
}

// With position 0, rfind tries that position alone and does not search the rest of the string.
bool starts_with(const std::string& s, std::string_view p) { return s.rfind(p, 0) == 0; }

// A prompt request for `path` as a browser on this machine would make it, closing after its answer.
std::string request_for(int port, std::string_view path = "/", std::string_view method = "GET") {
  return std::string(method) + " " + std::string(path) + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
         "\r\nConnection: close\r\n\r\n";
}

}  // namespace

TEST(HttpServer, PromptClientsAreServedWhileSlowOnesHoldEveryPlace) {
  Served s;
  http::Limits limits;
  limits.max_connections = 8;
  limits.head_deadline_ms = 60'000;
  start(s, limits);
  std::vector<int> slow;
  for (int i = 0; i < 20; ++i) {
    int fd = connect_to(s.port);
    ASSERT_GE(fd, 0);
    send_text(fd, "G");
    slow.push_back(fd);
  }
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(starts_with(round_trip(s.port, request_for(s.port)), "HTTP/1.1 200 OK\r\n"));
  // Seventy slow senders and the default limits: no thread each, and prompt clients still answered.
  EXPECT_EQ(s.threads(), 1);
  for (int fd : slow) ::close(fd);
}

TEST(HttpServer, DefaultLimitsOutlastSeventySlowSendersWithoutAThreadEach) {
  Served s;
  start(s, {});
  std::vector<int> slow;
  for (int i = 0; i < 70; ++i) {
    int fd = connect_to(s.port);
    ASSERT_GE(fd, 0);
    send_text(fd, "GET / HT");
    slow.push_back(fd);
  }
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(starts_with(round_trip(s.port, request_for(s.port)), "HTTP/1.1 200 OK\r\n"));
  EXPECT_EQ(s.threads(), 1);
  for (int fd : slow) ::close(fd);
}

TEST(HttpServer, AHeadThatTricklesInMeetsItsDeadlineFromAccept) {
  Served s;
  http::Limits limits;
  limits.head_deadline_ms = 800;
  start(s, limits);
  int fd = connect_to(s.port);
  ASSERT_GE(fd, 0);
  // A byte every 200 ms never lets a per-receive timer run out; the head's own deadline still does.
  std::string got;
  // receive_all doubles as the 200 ms pause and returns "<open>" while the server is silent. The
  // 800 ms deadline should end the loop after about four rounds; forty rounds cap it at eight
  // seconds.
  for (int i = 0; i < 40; ++i) {
    send_text(fd, "G");
    got = receive_all(fd, 200);
    if (got != "<open>") break;
  }
  EXPECT_TRUE(starts_with(got, "HTTP/1.1 408 Request Timeout\r\n")) << got;
  ::close(fd);
}

TEST(HttpServer, BareLineFeedsAreRefusedAtOnce) {
  Served s;
  http::Limits limits;
  limits.head_deadline_ms = 30'000;
  start(s, limits);
  for (const char* request : {"GET / HTTP/1.1\n\n", "GET / HTTP/1.1\nHost: x\n\n", "GET / HTTP/1.1\r\nHost: x\n\n"}) {
    // Within two seconds, well before the deadline the old server waited out.
    std::string got = round_trip(s.port, request, 2000);
    EXPECT_TRUE(starts_with(got, "HTTP/1.1 400 Bad Request\r\n")) << request << " -> " << got;
  }
}

TEST(HttpServer, OverTheLimitTheRequestIsReadThenAnswered503) {
  // A start page far larger than the socket buffers keeps its one reader in the table while it does
  // not read, so the next client finds every place taken by a writer.
  std::string big(24 << 20, 'a');
  std::vector<unsigned char> packed(big.size() / 8 + 1024);
  std::size_t packed_size = packed.size();
  ASSERT_TRUE(BrotliEncoderCompress(1, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, big.size(),
                                    reinterpret_cast<const std::uint8_t*>(big.data()), &packed_size, packed.data()));
  static std::vector<unsigned char> kept;
  kept.assign(packed.begin(), packed.begin() + static_cast<long>(packed_size));
  static const EmbeddedFile site[] = {{"/index.html", kept.data(), kept.size(), big.size(), {}, {}}};
  Served s;
  http::Limits limits;
  limits.max_connections = 1;
  start(s, limits, site);
  // A small receive window keeps the answer in the server's hands however large the socket buffers grow.
  int hog = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int small = 4096;
  ::setsockopt(hog, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(s.port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(hog, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  send_text(hog, request_for(s.port));
  // The first bytes of its answer show the server is writing to it.
  pollfd p{hog, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 60'000), 1);
  char first[16];
  ASSERT_GT(::recv(hog, first, sizeof first, 0), 0);
  std::string got = round_trip(s.port, request_for(s.port, "/x"), 20'000);
  EXPECT_TRUE(starts_with(got, "HTTP/1.1 503 Service Unavailable\r\n")) << got.substr(0, 80);
  EXPECT_NE(got.find("X-Content-Type-Options: nosniff"), std::string::npos);
  EXPECT_EQ(got.find("RESET"), std::string::npos);
  ::close(hog);
  const std::string after = round_trip(s.port, request_for(s.port, "/", "HEAD"), 30'000);
  EXPECT_TRUE(starts_with(after, "HTTP/1.1 200 OK\r\n")) << after.substr(0, 60);
}

namespace {

// Reads one response (head and Content-Length body) from an open connection; "" when none came.
std::string read_response(int fd, std::string& buffer, int wait_ms = 5000, bool head_only = false) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  for (;;) {
    const std::size_t end = buffer.find("\r\n\r\n");
    if (end != std::string::npos) {
      std::size_t length = 0;
      const std::size_t at = buffer.find("\r\nContent-Length: ");
      if (!head_only && at != std::string::npos && at < end) length = std::stoul(buffer.substr(at + 18));
      if (buffer.size() >= end + 4 + length) {
        std::string r = buffer.substr(0, end + 4 + length);
        buffer.erase(0, end + 4 + length);
        return r;
      }
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
    pollfd p{fd, POLLIN, 0};
    if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) return "";
    char buf[65536];
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return "";
    buffer.append(buf, static_cast<std::size_t>(n));
  }
}

}  // namespace

TEST(HttpServer, KeepAliveAnswersInTurnAndEndsWhereItShould) {
  Served s;
  http::Limits limits;
  limits.keep_alive_requests = 3;
  start(s, limits);
  const std::string host = "Host: localhost:" + std::to_string(s.port) + "\r\n";
  int fd = connect_to(s.port);
  ASSERT_GE(fd, 0);
  std::string buffer;
  // One request, then two sent together (the HEAD answer carries no body), on the same connection.
  send_text(fd, "GET /archive HTTP/1.1\r\n" + host + "\r\n");
  std::string first = read_response(fd, buffer);
  EXPECT_TRUE(starts_with(first, "HTTP/1.1 200 OK\r\n")) << first;
  EXPECT_NE(first.find("\r\nConnection: keep-alive\r\n"), std::string::npos);
  send_text(fd, "HEAD / HTTP/1.1\r\n" + host + "\r\nGET / HTTP/1.1\r\n" + host + "\r\n");
  std::string second = read_response(fd, buffer, 5000, true);
  EXPECT_TRUE(starts_with(second, "HTTP/1.1 200 OK\r\n")) << second;
  std::string third = read_response(fd, buffer);
  EXPECT_TRUE(starts_with(third, "HTTP/1.1 200 OK\r\n")) << third;
  EXPECT_NE(third.find("<p>world</p>"), std::string::npos);
  // The third request used up the connection's share: its answer says so and the server closes.
  EXPECT_NE(third.find("\r\nConnection: close\r\n"), std::string::npos) << third;
  EXPECT_EQ(receive_all(fd, 5000), "");
  ::close(fd);

  // A body the server does not read is never taken for the next request.
  fd = connect_to(s.port);
  send_text(fd, "GET / HTTP/1.1\r\n" + host + "Content-Length: 33\r\n\r\nGET /archive HTTP/1.1\r\n" + host + "\r\n");
  std::string got = receive_all(fd, 5000);
  EXPECT_TRUE(starts_with(got, "HTTP/1.1 200 OK\r\n")) << got.substr(0, 80);
  EXPECT_EQ(got.find("HTTP/1.1", 8), std::string::npos) << "one answer only";
  ::close(fd);
}

TEST(HttpServer, RequestsForAnotherNameAreRefused) {
  Served s;
  start(s, {});
  const std::string port = std::to_string(s.port);
  std::string got = round_trip(s.port, "GET / HTTP/1.1\r\nHost: rebound.example:" + port + "\r\n\r\n");
  EXPECT_TRUE(starts_with(got, "HTTP/1.1 421 Misdirected Request\r\n")) << got;
  EXPECT_EQ(got.find("<p>world</p>"), std::string::npos);
  EXPECT_TRUE(starts_with(round_trip(s.port, "GET / HTTP/1.1\r\nConnection: close\r\n\r\n"), "HTTP/1.1 400 "));
  EXPECT_TRUE(
      starts_with(round_trip(s.port, "GET / HTTP/1.1\r\nHost: localhost:" + port + "\r\nConnection: close\r\n\r\n"),
                  "HTTP/1.1 200 OK\r\n"));
}

// One process opening idle connections as fast as it can and keeping them open, while prompt clients
// ask for pages and one client is halfway through its head: every prompt request is answered, the
// half-sent head is still being read when the churn ends, and idle connections are closed to admit
// fresh idle ones no faster than the limit.
TEST(HttpServer, ChurnOfIdleConnectionsNeitherStarvesPromptClientsNorDropsASender) {
  Served s;
  http::Limits limits;
  limits.max_connections = 32;
  limits.idle_drops_per_second = 5;
  limits.head_deadline_ms = 30'000;
  start(s, limits);

  int sender = connect_to(s.port);
  ASSERT_GE(sender, 0);
  send_text(sender, "GET /archive HTTP/1.1\r\nHost: 127.0.0.1:");

  std::vector<int> churn;
  auto run_churn = [&](int count) {
    for (int i = 0; i < count; ++i) {
      int fd = connect_to(s.port);
      if (fd >= 0) churn.push_back(fd);
    }
  };
  // Idle churn alone: the table fills, then turns over no faster than the limit allows.
  auto began = std::chrono::steady_clock::now();
  run_churn(800);
  const double alone = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  int timed_out = 0;
  for (int fd : churn) {
    char buf[512];
    const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n > 12 && std::string_view(buf, 12) == "HTTP/1.1 408") ++timed_out;
  }
  EXPECT_LE(timed_out, limits.idle_drops_per_second * (static_cast<int>(alone) + 2)) << alone << " s";

  // And with a prompt client asking after every few of them. The churn and the prompt requests take
  // turns in one thread, so however a loaded machine schedules this test, each request's bytes follow
  // its connection without fresh idle ones arriving in between.
  began = std::chrono::steady_clock::now();
  int served = 0, asked = 0;
  for (int round = 0; round < 100; ++round) {
    run_churn(15);
    ++asked;
    const std::string got = round_trip(s.port, request_for(s.port), 10'000);
    if (starts_with(got, "HTTP/1.1 200 OK\r\n"))
      ++served;
    else
      ADD_FAILURE() << "prompt request " << asked << ": " << got.substr(0, 40);
  }
  const double together = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  EXPECT_EQ(served, asked);

  send_text(sender, std::to_string(s.port) + "\r\nConnection: close\r\n\r\n");
  std::string got = receive_all(sender, 10'000);
  EXPECT_TRUE(starts_with(got, "HTTP/1.1 200 OK\r\n")) << got.substr(0, 80);
  ::close(sender);
  for (int fd : churn) ::close(fd);
  std::printf(
      "churn: 800 idle connections in %.2f s (%d closed with 408), then 1500 in %.2f s between %d prompt requests\n",
      alone, timed_out, together, asked);
}
