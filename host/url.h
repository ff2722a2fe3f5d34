// Request targets and URL paths as the site server sees them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velorin {

struct Target {
  std::string path;      // percent-decoded ("%2F" becomes "/")
  std::string rawQuery;  // as sent, without the "?"
};

// Splits a request target (origin form "/p?q", absolute form "http://host/p?q", or "*") into
// its decoded path and raw query. Nothing for a malformed target: a bad percent escape, a
// control character, or any other form.
std::optional<Target> parseTarget(std::string_view target);

// Percent-decodes a URL path; nothing when an escape is malformed.
std::optional<std::string> percentDecode(std::string_view s);

// Lexical cleaning of a URL path: always rooted, "." and ".." resolved (never above the root),
// repeated slashes collapsed, no trailing slash except for "/" itself.
std::string cleanUrlPath(std::string_view path);

// The last element of a path ("/icons/" gives "icons"; "/" gives "/"; "" gives ".").
std::string baseName(std::string_view path);

// A name escaped for use as a relative URL path in a link.
std::string escapeUrlPath(std::string_view name);
// Text escaped for HTML: & < > " '.
std::string escapeHtml(std::string_view text);

}  // namespace velorin
