// Lexical cleaning and joining of POSIX and Windows paths, and Windows argument quoting.
#include "paths.h"

namespace velorin {
namespace {

// Rewrites path strings by their characters alone. Both cleaners run one element walker, the
// Windows one after setting the drive or share prefix aside so that ".." cannot consume it. The
// joiners glue their parts first and clean the whole afterwards, so a ".." in a later part can
// cancel an earlier one. Quoting is separate and works argument by argument.
bool isSlash(char c) { return c == '/'; }
bool isWinSep(char c) { return c == '/' || c == '\\'; }

// The resolution of "." and ".." shared by both flavours; `isSep` tells separators, `sep` is
// written between elements.
template <typename IsSep>
std::string cleanElements(std::string_view path, IsSep isSep, char sep) {
  const bool rooted = !path.empty() && isSep(path[0]);
  std::string out;
  if (rooted) out.push_back(sep);
  const std::size_t floor = rooted ? 1 : 0;  // ".." never climbs above a root
  std::size_t dotdot = floor;                 // below this, leading ".." of relative paths stay
  std::size_t r = 0;
  const std::size_t n = path.size();
  while (r < n) {
    if (isSep(path[r])) {
      ++r;
    } else if (path[r] == '.' && (r + 1 == n || isSep(path[r + 1]))) {
      ++r;
    } else if (path[r] == '.' && path[r + 1] == '.' && (r + 2 == n || isSep(path[r + 2]))) {
      // Reading path[r + 1] above stays in range: a "." at the very end was already taken by the
      // branch before.
      r += 2;
      if (out.size() > dotdot) {
        // Drops the last element with its separator: "a/b" shrinks to "a". In "../a/.." the scan
        // stops at dotdot = 2, so the kept ".." survives.
        std::size_t w = out.size() - 1;
        while (w > dotdot && out[w] != sep) --w;
        out.resize(w);
      } else if (!rooted) {
        if (!out.empty()) out.push_back(sep);
        out += "..";
        dotdot = out.size();
      }
    } else {
      // At the floor nothing precedes this element but perhaps the root's own separator, so none
      // is added.
      if (out.size() != floor) out.push_back(sep);
      for (; r < n && !isSep(path[r]); ++r) out.push_back(path[r]);
    }
  }
  if (out.empty()) out = ".";
  return out;
}

// Length of a drive letter ("C:") or UNC share prefix ("\\host\share").
std::size_t windowsVolumeLength(std::string_view p) {
  if (p.size() >= 2 && p[1] == ':' &&
      ((p[0] >= 'a' && p[0] <= 'z') || (p[0] >= 'A' && p[0] <= 'Z')))
    return 2;
  // Five characters is the shortest share prefix, as in "\\a\b".
  if (p.size() >= 5 && isWinSep(p[0]) && isWinSep(p[1]) && !isWinSep(p[2]) && p[2] != '.') {
    std::size_t i = 3;
    while (i < p.size() && !isWinSep(p[i])) ++i;  // host
    if (i < p.size() && i + 1 < p.size() && !isWinSep(p[i + 1])) {
      ++i;
      while (i < p.size() && !isWinSep(p[i])) ++i;  // share
      // The separator after the share stays outside the prefix, so the rest counts as rooted and
      // "\\host\share\..\x" gives "\\host\share\x".
      return i;
    }
  }
  return 0;
}

template <typename Clean>
std::string joinWith(const std::vector<std::string_view>& parts, char sep, Clean clean) {
  std::string joined;
  for (auto part : parts) {
    // An empty first part would otherwise put a separator in front and turn a relative result into
    // a rooted one.
    if (part.empty()) continue;
    if (!joined.empty()) joined.push_back(sep);
    joined += part;
  }
  // Cleaning an empty string would give ".", hence the separate case.
  return joined.empty() ? std::string() : clean(joined);
}

}  // namespace

std::string cleanPosixPath(std::string_view path) { return cleanElements(path, isSlash, '/'); }

std::string cleanWindowsPath(std::string_view path) {
  const std::size_t vol = windowsVolumeLength(path);
  std::string volume(path.substr(0, vol));
  for (char& c : volume)
    if (c == '/') c = '\\';
  std::string_view rest = path.substr(vol);
  if (rest.empty()) return vol ? volume : std::string(".");
  std::string cleaned = cleanElements(rest, isWinSep, '\\');
  // "C:a\.." leaves "." after the drive and comes back as "C:".
  if (vol && cleaned == ".") return volume;
  return volume + cleaned;
}

std::string joinPosixPath(const std::vector<std::string_view>& parts) {
  return joinWith(parts, '/', cleanPosixPath);
}

std::string joinWindowsPath(const std::vector<std::string_view>& parts) {
  return joinWith(parts, '\\', cleanWindowsPath);
}

std::string quoteWindowsArg(std::string_view arg) {
  if (arg.empty()) return "\"\"";
  const bool wrap = arg.find_first_of(" \t") != std::string_view::npos;
  std::string out;
  if (wrap) out.push_back('"');
  std::size_t slashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++slashes;
    } else {
      // The run's backslashes are already written; as many again double it, and one more escapes
      // the quote: \" becomes \\\".
      if (c == '"') out.append(slashes + 1, '\\');
      slashes = 0;
    }
    out.push_back(c);
  }
  if (wrap) {
    // Without doubling, a trailing backslash would escape the closing quote. Unwrapped arguments
    // have none, so their trailing backslashes stay single.
    out.append(slashes, '\\');
    out.push_back('"');
  }
  return out;
}

std::string windowsCommandLine(const std::vector<std::string>& args) {
  std::string line;
  for (const auto& a : args) {
    // An empty argument still yields two quotes, so the line is empty only before the first one.
    if (!line.empty()) line.push_back(' ');
    line += quoteWindowsArg(a);
  }
  return line;
}

}  // namespace velorin
