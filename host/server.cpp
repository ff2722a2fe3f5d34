// The site server on Boost.Beast and Asio: the listener, one coroutine per connection
// (http_session.h serves each connection).
#include "server.h"

#include "http_session.h"
#include "platform/platform.h"

#include <array>

namespace velorin {

namespace asio = boost::asio;
namespace beast = boost::beast;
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

// After a refusal, at most this much of what the client still sends is read before closing.
constexpr std::size_t kDrainLimit = 1024 * 1024;

asio::awaitable<void> connection(tcp::socket socket, ActivitySignal& activity, const Site& site, DateHeader& date) {
  beast::error_code ignored;
  socket.set_option(tcp::no_delay(true), ignored);
  const auto ending = co_await session::serveConnection(socket, site, activity, date);
  socket.shutdown(tcp::socket::shutdown_send, ignored);
  if (ending == session::Ending::Refused) {
    // The client may still be sending what was refused: closing with unread bytes would reset
    // the connection, and a reset can cost the client the answer. So what it sends is read
    // and dropped through a fixed buffer until it closes too, up to kDrainLimit.
    std::array<char, 8192> sink;
    for (std::size_t dropped = 0; dropped < kDrainLimit;) {
      auto [ec, n] = co_await socket.async_read_some(asio::buffer(sink), asio::as_tuple(asio::use_awaitable));
      if (ec) break;
      dropped += n;
    }
  }
}

asio::awaitable<void> acceptLoop(tcp::acceptor& acceptor, ActivitySignal& activity, const Site& site,
                                 DateHeader& date) {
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
    asio::co_spawn(executor, connection(std::move(socket), activity, site, date), asio::detached);
  }
}

}  // namespace

void serve(Listener& listener, ActivitySignal& activity, const Site& site, WallClock clock) {
  auto& state = listener.state();
  DateHeader date(std::move(clock));
  asio::co_spawn(state.io, acceptLoop(state.acceptor, activity, site, date), asio::detached);
  try {
    state.io.run();
  } catch (...) {
    // serving has failed for good; the lifetime goes on without it
  }
}

}  // namespace velorin
