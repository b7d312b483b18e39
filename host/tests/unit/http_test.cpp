// The loopback server's request parsing and response bytes (the socket side is covered by the browser tests).
#include <gtest/gtest.h>

#include "embedded_site.hpp"
#include "http_server.hpp"
#include "serving.hpp"

using namespace ostmere;

TEST(Http, RequestLines) {
  struct Case {
    std::string head;
    int status;
    std::string path;
  };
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
  EXPECT_NE(get.find("\r\nContent-Type: text/html\r\n"), std::string::npos);
  EXPECT_NE(get.find("\r\nContent-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos);
  EXPECT_NE(get.find("\r\nContent-Security-Policy: " + serving::content_security_policy(
                         serving::find(embedded_site(), "/download/index.html")->script_hashes) + "\r\n"),
            std::string::npos);
  EXPECT_EQ(get.substr(get.size() - body.size()), body);

  auto head = http::build_response(embedded_site(), http::parse_request("HEAD /download HTTP/1.1\r\n"));
  EXPECT_EQ(head.substr(head.size() - 4), "\r\n\r\n");
  EXPECT_NE(head.find("Content-Length: " + std::to_string(body.size())), std::string::npos);

  auto post = http::build_response(embedded_site(), http::parse_request("POST / HTTP/1.1\r\n"));
  EXPECT_EQ(post.rfind("HTTP/1.1 405 Method Not Allowed\r\n", 0), 0u);
  EXPECT_NE(post.find("Allow: GET, HEAD\r\n"), std::string::npos);

  auto sneaky = http::build_response(embedded_site(), http::parse_request("GET /%2e%2e/%2e%2e/etc/passwd HTTP/1.1\r\n"));
  EXPECT_EQ(sneaky.substr(sneaky.size() - serving::respond(embedded_site(), "/").body.size()),
            serving::respond(embedded_site(), "/").body);
}
