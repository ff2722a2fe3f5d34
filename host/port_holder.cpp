// Who holds the port: the verdict and the readers of the systems' socket tables.
#include "port_holder.h"

#include "platform/platform.h"

#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

namespace velorin {
namespace {

// The 32-bit word whose bytes in memory are the four given (how the kernel's table prints an
// address: each word of it in the machine's own byte order).
std::uint32_t wordOfBytes(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  const std::uint8_t bytes[4] = {a, b, c, d};
  // Copying the bytes, rather than shifting them together, keeps the machine's own order: 127, 0,
  // 0, 1 gives 0x0100007F on a little-endian machine and 0x7F000001 on a big-endian one.
  std::uint32_t w = 0;
  std::memcpy(&w, bytes, sizeof w);
  return w;
}

std::optional<std::uint32_t> hexWord(std::string_view s) {
  // Eight digits fill 32 bits exactly, so the shifts below never lose a digit. "1F90" gives 8080.
  if (s.empty() || s.size() > 8) return std::nullopt;
  std::uint32_t v = 0;
  for (char c : s) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return std::nullopt;
    v = v << 4 | static_cast<std::uint32_t>(d);
  }
  return v;
}

// A run of blanks counts as one separator. The views point into the caller's text and must not
// outlive it.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// Whether a local address of the table ("0100007F" or 32 hex digits for IPv6) takes
// connections for 127.0.0.1.
bool reachesLoopback(std::string_view hex, bool v6) {
  const std::uint32_t loopback = wordOfBytes(127, 0, 0, 1);
  if (!v6) {
    const auto w = hexWord(hex);
    // hexWord also takes shorter input, so the length is checked here: a lone "0" must not pass
    // for the wildcard.
    return hex.size() == 8 && w && (*w == 0 || *w == loopback);
  }
  if (hex.size() != 32) return false;
  std::uint32_t words[4];
  for (int i = 0; i < 4; ++i) {
    const auto w = hexWord(hex.substr(static_cast<std::size_t>(i) * 8, 8));
    if (!w) return false;
    words[i] = *w;
  }
  const bool wildcard = words[0] == 0 && words[1] == 0 && words[2] == 0 && words[3] == 0;
  // On a little-endian machine the mapped address reads 0000000000000000FFFF00000100007F. The
  // plain IPv6 loopback ::1 matches neither form, as it takes no IPv4 connections.
  const bool mapped = words[0] == 0 && words[1] == 0 && words[2] == wordOfBytes(0, 0, 0xFF, 0xFF) && words[3] == loopback;
  return wildcard || mapped;
}

}  // namespace

PortHolder judgePortHolder(const std::vector<PortListener>& listeners, std::uint16_t port, std::string_view self) {
  bool any = false;
  for (const auto& l : listeners) {
    if (l.port != port) continue;
    // One listener that fails the test settles the verdict, whatever the others are. An empty
    // `self` matches nobody, so an unknown current user never yields `own`.
    if (!l.owner || self.empty() || *l.owner != self) return PortHolder::foreign;
    any = true;
  }
  return any ? PortHolder::own : PortHolder::nobody;
}

std::vector<PortListener> parseKernelTcpTable(std::string_view text, bool v6) {
  // "  sl  local_address rem_address   st tx_queue:rx_queue tr:tm->when retrnsmt   uid  timeout inode"
  std::vector<PortListener> out;
  std::size_t pos = 0;
  bool header = true;
  while (pos < text.size()) {
    const auto nl = text.find('\n', pos);
    const std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    // A last line without a newline is still read, and pos then ends the loop.
    pos = nl == std::string_view::npos ? text.size() : nl + 1;
    if (std::exchange(header, false)) continue;
    const auto f = fields(line);
    // The uid is the eighth field of a row, f[7], because the queue pair and the timer pair are
    // each joined by a colon there, unlike in the header's names.
    if (f.size() < 8 || f[3] != "0A") continue;  // 0A: LISTEN
    const auto colon = f[1].find(':');
    if (colon == std::string_view::npos) continue;
    const auto port = hexWord(f[1].substr(colon + 1));
    // The port is plain hex in number order: "0100007F:1F90" is port 8080. The range check must
    // come before the narrowing cast below.
    if (!port || *port > 0xFFFF || !reachesLoopback(f[1].substr(0, colon), v6)) continue;
    bool digits = true;
    for (char c : f[7]) digits = digits && c >= '0' && c <= '9';
    PortListener l;
    l.port = static_cast<std::uint16_t>(*port);
    // A uid that is not all digits leaves the owner empty but keeps the listener, so
    // judgePortHolder answers `foreign` instead of overlooking it.
    if (digits) l.owner = std::string(f[7]);
    out.push_back(std::move(l));
  }
  return out;
}

std::vector<PortListener> listenersFromOwnedRows(
    const std::vector<OwnedListenerRow>& rows,
    const std::function<std::optional<std::string>(std::uint32_t pid)>& ownerOf) {
  std::vector<PortListener> out;
  const std::uint32_t loopback = wordOfBytes(127, 0, 0, 1);
  for (const auto& r : rows) {
    const bool reaches = r.v6 ? r.v6Reaches : (r.address == 0 || r.address == loopback);
    if (!reaches) continue;
    PortListener l;
    l.port = r.port;
    // Pids 0 and 4 keep an empty owner, which also counts as foreign.
    if (r.pid != 0 && r.pid != 4) l.owner = ownerOf(r.pid);
    out.push_back(std::move(l));
  }
  return out;
}

PortHolder portHolder(std::uint16_t port) {
  const std::string self = platform::currentUser();
  PortHolder verdict = PortHolder::nobody;
  // Only `nobody` is tried again. Ten attempts have nine pauses between them, so the sleeping adds
  // about 270 ms before `nobody` is returned.
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const auto listeners = platform::portListeners(port);
    if (!listeners) return PortHolder::foreign;  // the table cannot be read: nothing is trusted
    verdict = judgePortHolder(*listeners, port, self);
    if (verdict != PortHolder::nobody) break;
  }
  return verdict;
}

}  // namespace velorin
