// libFuzzer target for the socket path: raw bytes from a client, read in pieces of fuzzed sizes
// through the server's own connection code (Beast's HTTP/1.1 parser, the request handler, Beast's
// serializer) over an in-memory stream whose writes are also partial. Pipelined requests and
// keep-alive come from the bytes themselves.
// Input: a byte for the size of the stream's writes, a byte for the size of its reads, then the
// client's bytes.
// What comes back must be a sequence of complete answers, each with the fixed Date and a body of
// its Content-Length (none for HEAD), nothing after an answer that closes the connection, and any
// crash, sanitizer report or hang is a failure.
#include "embedded_site.h"
#include "http_session.h"

#include <cstdint>
#include <cstddef>
#include <cstdlib>
#include <deque>
#include <string>

using namespace velorin;
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

// The fuzz target brings its own tree; the program's embedded set is not linked in.
std::span<const EmbeddedFile> velorin::embeddedSite() { return {}; }

namespace {

const std::string kBook(5000, 'b');

const Site& site() {
  static const FileTree tree({{"index.html", "<!doctype html>"}, {"sw.js", "x"}, {"robots.txt", "User-agent: *\n"},
                              {"books/book.pdf", kBook}, {"icons/a.png", "\x89PNG\r\n\x1a\n"}, {"icons/deep/b", ""}});
  static const Site s(tree, nullptr);
  return s;
}

// A client's bytes arriving in the given pieces, then the end of the stream; what the server
// writes is kept, at most `writeSize` bytes per write.
class MemoryStream {
 public:
  using executor_type = asio::io_context::executor_type;
  MemoryStream(asio::io_context& io, std::deque<std::string> pieces, std::size_t writeSize)
      : io_(io), pieces_(std::move(pieces)), writeSize_(writeSize) {}
  executor_type get_executor() { return io_.get_executor(); }
  const std::string& written() const { return written_; }

  template <class Buffers, class Token>
  auto async_read_some(const Buffers& buffers, Token&& token) {
    return asio::async_initiate<Token, void(beast::error_code, std::size_t)>(
        [this](auto handler, const Buffers& b) {
          while (!pieces_.empty() && pieces_.front().empty()) pieces_.pop_front();
          beast::error_code ec;
          std::size_t n = 0;
          if (pieces_.empty()) {
            ec = asio::error::eof;
          } else {
            n = asio::buffer_copy(b, asio::buffer(pieces_.front()));
            pieces_.front().erase(0, n);
          }
          asio::post(io_, beast::bind_front_handler(std::move(handler), ec, n));
        },
        token, buffers);
  }

  template <class Buffers, class Token>
  auto async_write_some(const Buffers& buffers, Token&& token) {
    return asio::async_initiate<Token, void(beast::error_code, std::size_t)>(
        [this](auto handler, const Buffers& b) {
          // Partial writes for the first 4 KiB; after that whole writes, so that a long pipelined
          // answer does not take a posted operation per byte.
          const std::size_t limit = written_.size() < 4096 ? writeSize_ : SIZE_MAX;
          std::size_t n = 0;
          for (auto it = asio::buffer_sequence_begin(b); it != asio::buffer_sequence_end(b) && n < limit; ++it) {
            const asio::const_buffer piece = *it;
            const std::size_t take = std::min(piece.size(), limit - n);
            written_.append(static_cast<const char*>(piece.data()), take);
            n += take;
          }
          asio::post(io_, beast::bind_front_handler(std::move(handler), beast::error_code{}, n));
        },
        token, buffers);
  }

 private:
  asio::io_context& io_;
  std::deque<std::string> pieces_;
  std::size_t writeSize_;
  std::string written_;
};

const std::chrono::system_clock::time_point kNow{std::chrono::seconds(1709210096)};
const char* const kDate = "Thu, 29 Feb 2024 12:34:56 GMT";

// Checks the server's output; aborts on anything that is not a sequence of complete answers.
void checkAnswers(std::string_view out) {
  while (!out.empty()) {
    http::response_parser<http::empty_body> parser;
    parser.eager(false);
    beast::error_code ec;
    const std::size_t head = parser.put(asio::buffer(out.data(), out.size()), ec);
    if (ec || !parser.is_header_done()) std::abort();
    const auto& res = parser.get();
    if (res[http::field::date] != kDate) std::abort();
    const auto length = parser.content_length();
    if (!length || parser.chunked()) std::abort();
    out.remove_prefix(head);
    // A HEAD answer has no body: the next answer (or the end) follows its head at once. The
    // served files and texts never begin like an answer.
    const bool headOnly = *length > 0 && (out.empty() || out.starts_with("HTTP/"));
    if (!headOnly) {
      if (out.size() < *length) std::abort();
      out.remove_prefix(*length);
    }
    if (!res.keep_alive() && !out.empty()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t writeSize = 1 + data[0] * 64;
  const std::size_t readSize = 1 + data[1] * 4;
  std::deque<std::string> pieces;
  for (std::size_t i = 2; i < size; i += readSize)
    pieces.emplace_back(reinterpret_cast<const char*>(data + i), std::min(readSize, size - i));
  asio::io_context io;
  MemoryStream stream(io, std::move(pieces), writeSize);
  ActivitySignal activity;
  DateHeader date([] { return kNow; });
  bool finished = false;
  asio::co_spawn(io, session::serveConnection(stream, site(), activity, date),
                 [&](std::exception_ptr e, session::Ending) {
                   if (e) std::abort();
                   finished = true;
                 });
  io.run();
  if (!finished) std::abort();  // the connection must end once the client's bytes have
  checkAnswers(stream.written());
  return 0;
}
