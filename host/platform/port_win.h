// The Windows side's own steps of telling who holds a port, for its tests.
#pragma once

#include "../port_holder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velorin::platform {

// The user (SID in text form) of a running process, or nothing when it cannot be opened (a
// protected or ended one).
std::optional<std::string> processUser(std::uint32_t pid);
// The rows of the system's table of TCP listeners (IPv4 and IPv6) on `port`, with their
// owning processes; nothing when the table cannot be read.
std::optional<std::vector<OwnedListenerRow>> listenerRows(std::uint16_t port);

}  // namespace velorin::platform
