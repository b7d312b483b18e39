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
#include <filesystem>
#include <thread>
#include <vector>

#include "embedded_site.hpp"
#include "http_server.hpp"
#include "serving.hpp"

using namespace ostmere;

// Checks the server at two levels. The first tests pass strings straight to the parser, the
// response builder and the head scanner and compare status, path and header bytes. The later ones
// fork a child that serves on a port picked by the system, learn the port from the line it prints,
// and talk to it over loopback sockets. Small client helpers turn a refused, reset or still open
// connection into text, so one prefix comparison covers those outcomes too. The child is stopped
// when its holder goes out of scope.
TEST(Http, RequestLines) {
  struct Case {
    std::string head;
    int status;
    std::string path;
  };
  // Paths come back percent-decoded, without query, fragment or host, but dot segments are not
  // resolved: %2e%2e simply becomes "..". The decoded null byte is kept, hence the explicit length
  // of 4 for that path.
  const Case cases[] = {
      {"GET / HTTP/1.1\r\nHost: x\r\n", 200, "/"},
      {"GET /download?x=1#y HTTP/1.1\r\n", 200, "/download"},
      {"GET /a%20b HTTP/1.0\r\n", 200, "/a b"},
      {"GET /%2e%2e/%2e%2e/etc/passwd HTTP/1.1\r\n", 200, "/../../etc/passwd"},
      {"GET /a%00b HTTP/1.1\r\n", 200, std::string("/a\0b", 4)},
      {"GET http://127.0.0.1:8080/archive HTTP/1.1\r\n", 200, "/archive"},
      {"POST / HTTP/1.1\r\n", 405, ""},
      {"DELETE / HTTP/1.1\r\n", 405, ""},
      {"GET / HTTP/2\r\n", 400, ""},
      {"GET /%zz HTTP/1.1\r\n", 400, ""},
      {"GET relative HTTP/1.1\r\n", 400, ""},
      {"GET  / HTTP/1.1\r\n", 400, ""},
      {"garbage\r\n", 400, ""},
      {"GET /" + std::string(5000, 'a') + " HTTP/1.1\r\n", 414, ""},
  };
  for (const auto& c : cases) {
    auto r = http::parse_request(c.head);
    EXPECT_EQ(r.status, c.status) << c.head.substr(0, 60);
    if (c.status == 200) EXPECT_EQ(r.path, c.path);
  }
  EXPECT_TRUE(http::parse_request("HEAD / HTTP/1.1\r\n").head);
}

TEST(Http, ResponsesCarryTypePolicyAndLength) {
  auto get = http::build_response(embedded_site(), http::parse_request("GET /download HTTP/1.1\r\n"));
  auto body = serving::respond(embedded_site(), "/download").body;
  EXPECT_EQ(get.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
  // The leading line break ties the match to the start of a header line, so the tail of a longer
  // header name cannot satisfy it.
  EXPECT_NE(get.find("\r\nContent-Type: text/html\r\n"), std::string::npos);
  EXPECT_NE(get.find("\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos);
  // "/download" is answered from /download/index.html, so the policy must list that page's own
  // script hashes.
  EXPECT_NE(get.find("\r\nContent-Security-Policy: " + serving::content_security_policy(
                         serving::find(embedded_site(), "/download/index.html")->script_hashes) + "\r\n"),
            std::string::npos);
  EXPECT_EQ(get.substr(get.size() - body.size()), body);

  auto head = http::build_response(embedded_site(), http::parse_request("HEAD /download HTTP/1.1\r\n"));
  // A HEAD answer stops at the blank line, yet its Content-Length still gives the size of the body
  // a GET would send.
  EXPECT_EQ(head.substr(head.size() - 4), "\r\n\r\n");
  EXPECT_NE(head.find("Content-Length: " + std::to_string(body.size())), std::string::npos);

  auto post = http::build_response(embedded_site(), http::parse_request("POST / HTTP/1.1\r\n"));
  EXPECT_EQ(post.rfind("HTTP/1.1 405 Method Not Allowed\r\n", 0), 0u);
  EXPECT_NE(post.find("Allow: GET, HEAD\r\n"), std::string::npos);

  // The parsed path "/../../etc/passwd" names no embedded file, and the answer carries the same
  // body as "/".
  auto sneaky = http::build_response(embedded_site(), http::parse_request("GET /%2e%2e/%2e%2e/etc/passwd HTTP/1.1\r\n"));
  EXPECT_EQ(sneaky.substr(sneaky.size() - serving::respond(embedded_site(), "/").body.size()),
            serving::respond(embedded_site(), "/").body);
}

TEST(Http, EveryAnswerCarriesThePolicyAndNosniff) {
  // Error answers have no page behind them, so their policy is the one built from an empty hash
  // list.
  const std::string policy = "\r\nContent-Security-Policy: " + serving::content_security_policy({}) + "\r\n";
  std::vector<std::string> answers;
  for (int status : {400, 408, 414, 431, 500, 503}) answers.push_back(http::status_response(status));
  for (const char* head : {"garbage\r\n", "POST / HTTP/1.1\r\n", "GET /%zz HTTP/1.1\r\n"})
    answers.push_back(http::build_response(embedded_site(), http::parse_request(head)));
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
  // The complete head is 27 bytes: 16 for the request line, 9 for the Host line and 2 for the
  // blank line; "body" is not counted. A bare line feed is refused even when the head is
  // unfinished. An oversized head gets 431 whether or not its end has arrived.
  const Case cases[] = {
      {"GET / HTTP/1.1\r\nHost: x\r\n", http::HeadScan::incomplete, 0, 0},
      {"GET / HTTP/1.1\r\nHost: x\r\n\r\nbody", http::HeadScan::complete, 27, 0},
      {"GET / HTTP/1.1\n\n", http::HeadScan::refused, 0, 400},
      {"GET / HTTP/1.1\r\nHost: x\n", http::HeadScan::refused, 0, 400},
      {"\n", http::HeadScan::refused, 0, 400},
      {std::string(http::max_request_bytes + 1, 'a'), http::HeadScan::refused, 0, 431},
      {"GET / HTTP/1.1\r\nX: " + std::string(http::max_request_bytes, 'a') + "\r\n\r\n", http::HeadScan::refused, 0, 431},
  };
  for (const auto& c : cases) {
    auto s = http::scan_head(c.received);
    EXPECT_EQ(s.state, c.state) << c.received.substr(0, 40);
    EXPECT_EQ(s.length, c.length) << c.received.substr(0, 40);
    EXPECT_EQ(s.status, c.status) << c.received.substr(0, 40);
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

std::string exchange(int port, std::string_view request, int wait_ms = 5000) {
  int fd = connect_to(port);
  // "REFUSED" fails the callers' prefix checks just as a wrong answer would.
  if (fd < 0) return "REFUSED";
  send_text(fd, request);
  std::string got = receive_all(fd, wait_ms);
  ::close(fd);
  return got;
}

// With position 0, rfind tries that position alone and does not search the rest of the string.
bool starts_with(const std::string& s, std::string_view p) { return s.rfind(p, 0) == 0; }

}  // namespace

TEST(HttpServer, PromptClientsAreServedWhileSlowOnesHoldEveryPlace) {
  Served s;
  http::Limits limits;
  limits.max_connections = 8;
  // Twenty unfinished requests compete for eight places. A deadline of a minute means that the
  // prompt clients cannot owe their answers to slow ones timing out.
  limits.head_deadline_ms = 60'000;
  start(s, limits);
  std::vector<int> slow;
  for (int i = 0; i < 20; ++i) {
    int fd = connect_to(s.port);
    ASSERT_GE(fd, 0);
    send_text(fd, "G");
    slow.push_back(fd);
  }
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(starts_with(exchange(s.port, "GET / HTTP/1.1\r\n\r\n"), "HTTP/1.1 200 OK\r\n"));
  // Seventy slow senders and the default limits: no thread each, and prompt clients still answered.
  EXPECT_EQ(s.threads(), 1);
  for (int fd : slow) ::close(fd);
}

TEST(HttpServer, DefaultLimitsOutlastSeventySlowSendersWithoutAThreadEach) {
  Served s;
  // An empty Limits keeps the defaults. The seventy connections stay open with half a request line
  // while the prompt clients are served.
  start(s, {});
  std::vector<int> slow;
  for (int i = 0; i < 70; ++i) {
    int fd = connect_to(s.port);
    ASSERT_GE(fd, 0);
    send_text(fd, "GET / HT");
    slow.push_back(fd);
  }
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(starts_with(exchange(s.port, "GET / HTTP/1.1\r\n\r\n"), "HTTP/1.1 200 OK\r\n"));
  // One thread in total shows that open connections do not add any.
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
  // With a 30-second deadline and a two-second wait below, an answer in time can only come from
  // the refusal itself.
  limits.head_deadline_ms = 30'000;
  start(s, limits);
  for (const char* request : {"GET / HTTP/1.1\n\n", "GET / HTTP/1.1\nHost: x\n\n", "GET / HTTP/1.1\r\nHost: x\n\n"}) {
    // Within two seconds, well before the deadline the old server waited out.
    std::string got = exchange(s.port, request, 2000);
    EXPECT_TRUE(starts_with(got, "HTTP/1.1 400 Bad Request\r\n")) << request << " -> " << got;
  }
}

TEST(HttpServer, OverTheLimitTheRequestIsReadThenAnswered503) {
  // A start page far larger than the socket buffers keeps its one reader in the table while it does
  // not read, so the next client finds every place taken by a writer.
  std::string big(24 << 20, 'a');
  std::vector<unsigned char> packed(big.size() / 8 + 1024);
  // Holds the buffer's capacity on the way into the encoder and the compressed size on the way
  // out.
  std::size_t packed_size = packed.size();
  ASSERT_TRUE(BrotliEncoderCompress(1, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, big.size(),
                                    reinterpret_cast<const std::uint8_t*>(big.data()), &packed_size, packed.data()));
  static std::vector<unsigned char> kept;
  // Must be filled before `site` is initialised, because that entry stores the vector's data
  // pointer and size. Changing the vector later would leave them stale.
  kept.assign(packed.begin(), packed.begin() + static_cast<long>(packed_size));
  static const EmbeddedFile site[] = {{"/index.html", kept.data(), kept.size(), big.size(), {}}};
  Served s;
  http::Limits limits;
  limits.max_connections = 1;
  start(s, limits, site);
  // A small receive window keeps the answer in the server's hands however large the socket buffers grow.
  int hog = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Set before connect(), since TCP settles the window scaling during the handshake.
  int small = 4096;
  ::setsockopt(hog, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(s.port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(hog, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  send_text(hog, "GET / HTTP/1.1\r\n\r\n");
  // The first bytes of its answer show the server is writing to it.
  pollfd p{hog, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 60'000), 1);
  char first[16];
  // Takes a few bytes and then stops reading, so the rest of the 24 MiB answer stays with the
  // server and its single place remains taken.
  ASSERT_GT(::recv(hog, first, sizeof first, 0), 0);
  std::string got = exchange(s.port, "GET /x HTTP/1.1\r\nHost: a\r\n\r\n", 20'000);
  EXPECT_TRUE(starts_with(got, "HTTP/1.1 503 Service Unavailable\r\n")) << got.substr(0, 80);
  EXPECT_NE(got.find("X-Content-Type-Options: nosniff"), std::string::npos);
  // Closing a socket with unread input makes TCP send a reset, which can cost the client the
  // answer. No reset here fits the request having been read first.
  EXPECT_EQ(got.find("RESET"), std::string::npos);
  ::close(hog);
  // Once the hog is gone its place is free again and the same server answers normally. HEAD avoids
  // transferring the large body.
  EXPECT_TRUE(starts_with(exchange(s.port, "HEAD / HTTP/1.1\r\n\r\n", 30'000), "HTTP/1.1 200 OK\r\n"));
}
