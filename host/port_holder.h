// Who holds the program's port when this start could not take it. Only a listener of the same
// user is trusted with the learner's window: a program of another account on the same computer
// must never get this learner's page, profile and stored details. The decisions are plain logic
// over rows that the platform side reads from the system's table of TCP sockets.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velorin {

inline constexpr std::string_view kForeignHolderMessage =
    "Velorin cannot start: another program is using its address";

// One listening socket that takes connections for 127.0.0.1 on `port` (bound to that address,
// to the IPv4 wildcard, or to the IPv6 wildcard or mapped loopback address).
struct PortListener {
  std::uint16_t port = 0;
  // The owning user as the system names it (Linux: the uid in decimal; Windows: the user's SID
  // in its text form), or nothing when the system would not tell.
  std::optional<std::string> owner;
};

enum class PortHolder {
  own,      // every listener on the port belongs to the current user
  foreign,  // at least one belongs to someone else, or its owner cannot be told
  nobody,   // no listener on the port (it is held some other way, or was just let go)
};

// The verdict over the listeners that reach 127.0.0.1:`port`, for the user `self`.
PortHolder judgePortHolder(const std::vector<PortListener>& listeners, std::uint16_t port, std::string_view self);

// The listeners of the Linux kernel's table (/proc/net/tcp or /proc/net/tcp6 text) that reach
// 127.0.0.1: state LISTEN, local address loopback or wildcard. `v6` says which table it is.
std::vector<PortListener> parseKernelTcpTable(std::string_view text, bool v6);

// A row of the Windows table of TCP listeners with their owning processes: the port as a number,
// the IPv4 address as the table holds it (network byte order in memory).
struct OwnedListenerRow {
  std::uint32_t address = 0;  // IPv4 rows; ignored for IPv6 rows
  bool v6 = false;
  bool v6Reaches = false;  // IPv6 rows: the wildcard or the mapped loopback address
  std::uint16_t port = 0;
  std::uint32_t pid = 0;
};

// The listeners among the rows that reach 127.0.0.1, each with the user that `ownerOf` tells
// for its process (System Idle and System, pids 0 and 4, are never asked: nobody's user).
std::vector<PortListener> listenersFromOwnedRows(
    const std::vector<OwnedListenerRow>& rows,
    const std::function<std::optional<std::string>(std::uint32_t pid)>& ownerOf);

// Asks the system (with a few short retries while nobody is seen listening: a starting
// instance binds before it listens) who holds 127.0.0.1:`port`.
PortHolder portHolder(std::uint16_t port);

}  // namespace velorin
