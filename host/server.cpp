// The site server on Boost.Beast and Asio: the listener, one coroutine per connection.
#include "server.h"

#include "platform/platform.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <numeric>

namespace velorin {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

struct Listener::State {
  asio::io_context io{1};
  tcp::acceptor acceptor{io};
};

Listener::Listener(std::unique_ptr<State> state) : state_(std::move(state)) {}
Listener::~Listener() = default;

std::unique_ptr<Listener> Listener::open(const std::string& address, unsigned short port) {
  auto state = std::make_unique<State>();
  boost::system::error_code ec;
  const tcp::endpoint endpoint(asio::ip::make_address(address, ec), port);
  if (ec) return nullptr;
  state->acceptor.open(endpoint.protocol(), ec);
  if (!ec && platform::listenerReusesAddress()) state->acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
  if (!ec) state->acceptor.bind(endpoint, ec);
  if (!ec) state->acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) return nullptr;
  return std::unique_ptr<Listener>(new Listener(std::move(state)));
}

unsigned short Listener::port() const { return state_->acceptor.local_endpoint().port(); }
void Listener::stop() { state_->io.stop(); }

namespace {

// Request bodies are read and dropped: every method is answered from the file set alone.
struct DiscardBody {
  struct value_type {};
  struct reader {
    template <bool isRequest, class Fields>
    reader(http::header<isRequest, Fields>&, value_type&) {}
    void init(const boost::optional<std::uint64_t>&, beast::error_code& ec) { ec = {}; }
    template <class Buffers>
    std::size_t put(const Buffers& buffers, beast::error_code& ec) {
      ec = {};
      return asio::buffer_size(buffers);
    }
    void finish(beast::error_code& ec) { ec = {}; }
  };
};

// The response's body pieces, written straight from where they live.
struct PiecesBody {
  using value_type = std::vector<asio::const_buffer>;
  static std::uint64_t size(const value_type& v) {
    return std::accumulate(v.begin(), v.end(), std::uint64_t{0},
                           [](std::uint64_t n, const asio::const_buffer& b) { return n + b.size(); });
  }
  struct writer {
    using const_buffers_type = std::vector<asio::const_buffer>;
    const value_type& pieces;
    template <bool isRequest, class Fields>
    writer(const http::header<isRequest, Fields>&, const value_type& v) : pieces(v) {}
    void init(beast::error_code& ec) { ec = {}; }
    boost::optional<std::pair<const_buffers_type, bool>> get(beast::error_code& ec) {
      ec = {};
      if (pieces.empty()) return boost::none;
      return std::make_pair(pieces, false);
    }
  };
};

http::response<PiecesBody> toBeast(Response& res, unsigned version, bool keepAlive) {
  http::response<PiecesBody> out{static_cast<http::status>(res.status), version};
  for (const auto& [name, value] : res.headers) out.set(name, value);
  out.content_length(res.contentLength);
  out.keep_alive(keepAlive);
  for (auto piece : res.body) out.body().emplace_back(piece.data(), piece.size());
  return out;
}

// A plain error answer for requests that never reach the handler; the connection closes.
asio::awaitable<void> refuse(tcp::socket& socket, http::status status, std::string_view text) {
  http::response<http::string_body> res{status, 11};
  res.set(http::field::content_type, "text/plain; charset=utf-8");
  res.keep_alive(false);
  res.body() = std::string(text);
  res.prepare_payload();
  co_await http::async_write(socket, res, asio::as_tuple(asio::use_awaitable));
}

const boost::system::error_category& httpErrors() {
  return http::make_error_code(http::error::bad_target).category();
}

asio::awaitable<void> session(tcp::socket socket, ActivitySignal& activity, const Site& site) {
  beast::error_code ignored;
  socket.set_option(tcp::no_delay(true), ignored);
  beast::flat_buffer buffer;
  for (;;) {
    http::request_parser<DiscardBody> parser;
    parser.body_limit(boost::none);
    auto [ec, n] = co_await http::async_read(socket, buffer, parser, asio::as_tuple(asio::use_awaitable));
    if (ec) {
      if (ec == http::error::header_limit)
        co_await refuse(socket, http::status::request_header_fields_too_large, "431 Request Header Fields Too Large");
      else if (ec.category() == httpErrors() && ec != http::error::end_of_stream && ec != http::error::partial_message)
        co_await refuse(socket, http::status::bad_request, "400 Bad Request");
      break;  // otherwise the peer went away
    }
    activity.raise();
    const auto& req = parser.get();
    Request request{std::string(req.method_string()), std::string(req.target()), std::nullopt,
                    req.find(http::field::if_range) != req.end()};
    if (auto it = req.find(http::field::range); it != req.end()) request.range = std::string(it->value());
    Response response = respond(request, site);
    const bool keepAlive = req.keep_alive();
    auto out = toBeast(response, req.version(), keepAlive);
    auto [wec, written] = co_await http::async_write(socket, out, asio::as_tuple(asio::use_awaitable));
    if (wec || !keepAlive) break;
  }
  socket.shutdown(tcp::socket::shutdown_send, ignored);
}

asio::awaitable<void> acceptLoop(tcp::acceptor& acceptor, ActivitySignal& activity, const Site& site) {
  auto executor = co_await asio::this_coro::executor;
  asio::steady_timer pause(executor);
  for (;;) {
    auto [ec, socket] = co_await acceptor.async_accept(asio::as_tuple(asio::use_awaitable));
    if (ec == asio::error::operation_aborted || ec == asio::error::bad_descriptor) co_return;
    if (ec) {
      // Out of descriptors or similar: wait a moment and go on accepting.
      pause.expires_after(std::chrono::milliseconds(10));
      co_await pause.async_wait(asio::as_tuple(asio::use_awaitable));
      continue;
    }
    asio::co_spawn(executor, session(std::move(socket), activity, site), asio::detached);
  }
}

}  // namespace

void serve(Listener& listener, ActivitySignal& activity, const Site& site) {
  auto& state = listener.state();
  asio::co_spawn(state.io, acceptLoop(state.acceptor, activity, site), asio::detached);
  try {
    state.io.run();
  } catch (...) {
    // serving has failed for good; the lifetime goes on without it
  }
}

}  // namespace velorin
