// The site server through real sockets on an ephemeral loopback port.
#include "server.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace velorin;
namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

namespace {

const FileTree& tree() {
  static const std::string big(300000, 'x');
  static const FileTree t({{"index.html", "<!doctype html><p>hi"}, {"big.txt", big}, {"icons/a.png", "PNG"}});
  return t;
}

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    listener = Listener::open("127.0.0.1", 0);
    ASSERT_TRUE(listener);
    port = listener->port();
    thread = std::thread([this] { serve(*listener, activity, site); });
  }
  void TearDown() override {
    listener->stop();
    thread.join();
  }

  tcp::socket connect() {
    tcp::socket s(io);
    s.connect({asio::ip::make_address("127.0.0.1"), port});
    return s;
  }

  static http::response<http::string_body> read(tcp::socket& s, boost::beast::flat_buffer& buf, bool head = false) {
    http::response_parser<http::string_body> p;
    p.skip(head);
    p.body_limit(boost::none);
    http::read(s, buf, p);
    return p.release();
  }

  asio::io_context io;
  ActivitySignal activity;
  Site site{tree(), nullptr};
  std::unique_ptr<Listener> listener;
  unsigned short port = 0;
  std::thread thread;
};

}  // namespace

TEST_F(ServerTest, KeepsOneConnectionForManyRequestsIncludingPipelined) {
  auto s = connect();
  boost::beast::flat_buffer buf;
  // Three requests written at once, answered in order on the same connection.
  asio::write(s, asio::buffer(std::string("GET / HTTP/1.1\r\nHost: x\r\n\r\n"
                                          "HEAD /big.txt HTTP/1.1\r\nHost: x\r\n\r\n"
                                          "GET /big.txt HTTP/1.1\r\nHost: x\r\nRange: bytes=10-19\r\n\r\n")));
  auto page = read(s, buf);
  EXPECT_EQ(page.result_int(), 200);
  EXPECT_EQ(page.body(), "<!doctype html><p>hi");
  EXPECT_EQ(page[http::field::cache_control], "no-cache");
  auto head = read(s, buf, true);
  EXPECT_EQ(head.result_int(), 200);
  EXPECT_EQ(head[http::field::content_length], "300000");
  auto part = read(s, buf);
  EXPECT_EQ(part.result_int(), 206);
  EXPECT_EQ(part.body(), std::string(10, 'x'));
  EXPECT_TRUE(part.keep_alive());
  EXPECT_TRUE(activity.take());
}

TEST_F(ServerTest, ServesParallelConnections) {
  std::vector<std::future<std::size_t>> results;
  for (int i = 0; i < 16; ++i)
    results.push_back(std::async(std::launch::async, [this] {
      asio::io_context local;
      tcp::socket s(local);
      s.connect({asio::ip::make_address("127.0.0.1"), port});
      boost::beast::flat_buffer buf;
      std::size_t total = 0;
      for (int k = 0; k < 5; ++k) {
        asio::write(s, asio::buffer(std::string("GET /big.txt HTTP/1.1\r\nHost: x\r\n\r\n")));
        total += read(s, buf).body().size();
      }
      return total;
    }));
  for (auto& r : results) EXPECT_EQ(r.get(), 5u * 300000u);
}

TEST_F(ServerTest, HoldsAnIdleConnectionWhileOthersAreServed) {
  auto idle = connect();
  asio::write(idle, asio::buffer(std::string("GET / HTTP/1.1\r\n")));  // a request never finished
  auto other = connect();
  boost::beast::flat_buffer buf;
  asio::write(other, asio::buffer(std::string("GET /icons/a.png HTTP/1.1\r\nHost: x\r\n\r\n")));
  EXPECT_EQ(read(other, buf).body(), "PNG");
}

TEST_F(ServerTest, AnswersMalformedRequestsWith400AndKeepsServing) {
  for (const std::string bad : {"NOT A REQUEST\r\n\r\n", "GET / HTTP/1.1\r\nBad Header\r\n\r\n",
                                "GET /%zz HTTP/1.1\r\nHost: x\r\n\r\n"}) {
    SCOPED_TRACE(bad);
    auto s = connect();
    boost::beast::flat_buffer buf;
    asio::write(s, asio::buffer(bad));
    auto res = read(s, buf);
    EXPECT_EQ(res.result_int(), 400);
  }
  auto s = connect();
  boost::beast::flat_buffer buf;
  asio::write(s, asio::buffer(std::string("GET / HTTP/1.0\r\n\r\n")));
  auto res = read(s, buf);
  EXPECT_EQ(res.result_int(), 200);
  EXPECT_FALSE(res.keep_alive());  // HTTP/1.0 without keep-alive: closed after the answer
}

TEST_F(ServerTest, RefusesOversizedHeadersWith431) {
  auto s = connect();
  boost::beast::flat_buffer buf;
  asio::write(s, asio::buffer("GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(20000, 'a') + "\r\n\r\n"));
  EXPECT_EQ(read(s, buf).result_int(), 431);
}

TEST_F(ServerTest, DiscardsRequestBodiesAndAnswersLikeGet) {
  auto s = connect();
  boost::beast::flat_buffer buf;
  asio::write(s, asio::buffer("POST /icons/a.png HTTP/1.1\r\nHost: x\r\nContent-Length: 5000000\r\n\r\n" +
                              std::string(5000000, 'z') + "GET / HTTP/1.1\r\nHost: x\r\n\r\n"));
  EXPECT_EQ(read(s, buf).body(), "PNG");
  EXPECT_EQ(read(s, buf).body(), "<!doctype html><p>hi");
}

TEST(Listener, RefusesAPortThatIsHeld) {
  auto first = Listener::open("127.0.0.1", 0);
  ASSERT_TRUE(first);
  EXPECT_FALSE(Listener::open("127.0.0.1", first->port()));
}
