// Request targets: parsing, percent-decoding, lexical cleaning of URL paths, escaping for links.
#include "url.h"

#include "paths.h"

#include <cctype>

namespace velorin {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool hasControlByte(std::string_view s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

// Characters that stand unescaped in a URL path.
bool isPathSafe(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '-': case '_': case '.': case '~':
    case '$': case '&': case '+': case ',': case '/': case ':': case ';': case '=': case '@':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<std::string> percentDecode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out.push_back(s[i]);
      continue;
    }
    // Both digits must be there: "%4" at the end is refused, while "%41" just fits. A plus sign is
    // left as it is.
    if (i + 2 >= s.size()) return std::nullopt;
    const int hi = hexValue(s[i + 1]);
    const int lo = hexValue(s[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  return out;
}

std::optional<Target> parseTarget(std::string_view target) {
  // The check covers the target as sent, before percent-decoding.
  if (target.empty() || hasControlByte(target)) return std::nullopt;
  if (target == "*") return Target{"*", ""};
  if (target[0] != '/') {
    // Absolute form: scheme "://" authority, then the path.
    const auto scheme = target.find("://");
    if (scheme == std::string_view::npos || scheme == 0) return std::nullopt;
    for (char c : target.substr(0, scheme))
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
        return std::nullopt;
    const auto slash = target.find_first_of("/?", scheme + 3);
    target = slash == std::string_view::npos ? std::string_view("/") : target.substr(slash);
    if (target[0] == '?') return parseTarget(std::string("/") + std::string(target));
  }
  const auto q = target.find('?');
  // The query is cut off before decoding, so an escaped question mark stays in the path:
  // "/a%3Fb?c" gives the path "/a?b" and the query "c".
  auto path = percentDecode(target.substr(0, q));
  if (!path) return std::nullopt;
  return Target{std::move(*path), q == std::string_view::npos ? "" : std::string(target.substr(q + 1))};
}

std::string cleanUrlPath(std::string_view path) {
  std::string rooted = path.starts_with('/') ? std::string(path) : "/" + std::string(path);
  return cleanPosixPath(rooted);
}

std::string baseName(std::string_view path) {
  if (path.empty()) return ".";
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  // The loop above leaves one slash of a path made only of slashes, so "///" gives "/" and not an
  // empty name.
  if (path == "/") return "/";
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string escapeUrlPath(std::string_view name) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  // Bytes are escaped one by one, so a UTF-8 letter of two bytes becomes two escapes. They must be
  // unsigned for the shift below to stay within the 16 digits.
  for (unsigned char c : name) {
    if (isPathSafe(c)) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  // A colon in the first element would read as a scheme.
  const auto colon = out.find(':');
  // "a:b" becomes "./a:b", while "a/b:c" stays as it is because its slash comes first. With no
  // slash at all, find returns npos, which is greater than any position.
  if (colon != std::string::npos && out.find('/') > colon) out.insert(0, "./");
  return out;
}

std::string escapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      // Each input character is looked at once, so the ampersands written here are not escaped
      // again.
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&#34;"; break;
      case '\'': out += "&#39;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

}  // namespace velorin
