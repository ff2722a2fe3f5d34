// Request handling of the site server as a pure function: a request in, a response out, over a
// site whose every answer is decided by the request and the site alone: no lock, no system table.
// The socket layer (server.cpp) only moves bytes.
#pragma once

#include "content_type.h"
#include "file_tree.h"

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velorin {

struct Request {
  std::string method;  // as sent; only HEAD differs from GET
  std::string target;  // the request target as sent
  std::optional<std::string> range;
  bool hasIfRange = false;
};

struct Response {
  unsigned status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<std::string_view> body;  // pieces in order; empty for HEAD
  std::uint64_t contentLength = 0;     // what Content-Length says (also for HEAD)
  std::list<std::string> owned;        // storage of generated pieces (stable addresses, no allocation when empty)

  void set(std::string_view name, std::string value);
  void erase(std::string_view name);
  const std::string* get(std::string_view name) const;
  // Appends generated text to the body.
  void append(std::string text);
  // Appends bytes that outlive the response (the file set).
  void appendView(std::string_view bytes);
};

// The file tree as it is served: each file's content type is decided once, here, from the
// system's registration, the built-in table or the file's first bytes.
class Site {
 public:
  Site(const FileTree& tree, const ContentTypeRegistry& registry);

  const FileTree& tree() const { return tree_; }
  // The content type decided for a file of the tree.
  const std::string& contentType(const TreeNode& file) const;

 private:
  const FileTree& tree_;
  std::unordered_map<const TreeNode*, std::string> types_;
};

// The whole answer to one request: the fixed headers decided on the path before cleaning, then
// the static-file rules (redirects, index, listing, content type, ranges, errors).
Response respond(const Request& request, const Site& site);

}  // namespace velorin
