// Linux: who holds a port, from the kernel's tables of TCP sockets; the start error on standard
// error and in a dialog program when the desktop has one.
#include "platform.h"

#include <cstdio>
#include <string>

#include <unistd.h>

namespace velorin::platform {

std::optional<std::vector<PortListener>> portListeners(std::uint16_t port) {
  std::vector<PortListener> out;
  bool read = false;
  for (const auto& [table, v6] : {std::pair{"/proc/net/tcp", false}, std::pair{"/proc/net/tcp6", true}}) {
    const auto text = readFile(table);
    if (!text) continue;  // a system without IPv6 has no tcp6 table
    read = true;
    for (auto& l : parseKernelTcpTable(*text, v6))
      if (l.port == port) out.push_back(std::move(l));
  }
  if (!read) return std::nullopt;
  return out;
}

std::string currentUser() { return std::to_string(getuid()); }

void showStartError(std::string_view message) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  // The first dialog program found; none is a dependency, so a desktop without any of them
  // gets the line on standard error only.
  const std::string text(message);
  const std::pair<const char*, std::vector<std::string>> dialogs[] = {
      {"zenity", {"--error", "--title=Velorin", "--text=" + text}},
      {"kdialog", {"--title", "Velorin", "--error", text}},
      {"xmessage", {"-center", text}},
      {"notify-send", {"Velorin", text}},
  };
  for (const auto& [name, args] : dialogs) {
    const std::string program = findProgram(name);
    if (program.empty()) continue;
    ProcessOptions options;
    options.hidden = true;
    options.detached = true;
    if (const auto process = startProcess(program, args, options)) releaseProcess(*process);
    return;
  }
}

}  // namespace velorin::platform
