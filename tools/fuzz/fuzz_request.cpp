// libFuzzer target for request handling: arbitrary method, target and Range header against a
// small tree. Any crash, sanitizer report or a body piece outside the tree's files and the
// response's own text is a failure.
#include "embedded_site.h"
#include "static_files.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace velorin;

// The fuzz target brings its own tree; the program's embedded set is not linked in.
std::span<const EmbeddedFile> velorin::embeddedSite() { return {}; }

namespace {

const std::string kBook(5000, 'b');

const FileTree& tree() {
  static const FileTree t({{"index.html", "<!doctype html>"}, {"sw.js", "x"}, {"robots.txt", "User-agent: *\n"},
                           {"books/book.pdf", kBook}, {"icons/a.png", "\x89PNG\r\n\x1a\n"}, {"icons/deep/b", ""}});
  return t;
}

bool inside(std::string_view piece, std::string_view whole) {
  return piece.data() >= whole.data() && piece.data() + piece.size() <= whole.data() + whole.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Input: method NUL target NUL range [NUL with If-Range]
  std::string_view in(reinterpret_cast<const char*>(data), size);
  std::string_view parts[4];
  for (int i = 0; i < 3; ++i) {
    const auto nul = in.find('\0');
    parts[i] = in.substr(0, nul);
    in = nul == std::string_view::npos ? std::string_view() : in.substr(nul + 1);
  }
  parts[3] = in;
  Request req{std::string(parts[0]), std::string(parts[1]),
              parts[2].empty() ? std::nullopt : std::optional<std::string>(std::string(parts[2])), !parts[3].empty()};
  const Response res = respond(req, {tree(), nullptr});
  std::uint64_t total = 0;
  for (auto piece : res.body) {
    if (piece.empty()) continue;
    bool known = inside(piece, kBook);
    for (const auto& owned : res.owned) known = known || inside(piece, owned);
    for (auto path : {"/index.html", "/sw.js", "/robots.txt", "/icons/a.png"})
      known = known || inside(piece, tree().find(path)->data);
    if (!known) std::abort();
    total += piece.size();
  }
  if (req.method != "HEAD" && total != res.contentLength) std::abort();
  return 0;
}
