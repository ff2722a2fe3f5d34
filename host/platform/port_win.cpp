// Windows: who holds a port, from the table of TCP listeners with their owning processes and
// each process's user; the start error in a message box.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

#include "platform.h"
#include "utf16_win.h"

#include <sddl.h>

#include <cstring>
#include <vector>

namespace velorin::platform {
namespace {

// The table of listeners of one address family, with their process ids: a buffer of the size
// the system asks for (asked again while the table grows in between).
std::optional<std::vector<unsigned char>> listenerTable(ULONG family) {
  std::vector<unsigned char> buf(16 * 1024);
  for (int attempt = 0; attempt < 5; ++attempt) {
    DWORD size = static_cast<DWORD>(buf.size());
    const DWORD rc = GetExtendedTcpTable(buf.data(), &size, FALSE, family, TCP_TABLE_OWNER_PID_LISTENER, 0);
    if (rc == NO_ERROR) return buf;
    if (rc != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
    buf.resize(size + 1024);
  }
  return std::nullopt;
}

std::optional<std::string> tokenUser(HANDLE process) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return std::nullopt;
  std::optional<std::string> out;
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> info(size ? size : 1);
  LPWSTR text = nullptr;
  if (size && GetTokenInformation(token, TokenUser, info.data(), size, &size) &&
      ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(info.data())->User.Sid, &text)) {
    out = narrow(text);
    LocalFree(text);
  }
  CloseHandle(token);
  return out;
}

// The user of a running process, or nothing when it cannot be opened (another user's process
// usually can be; a protected or ended one cannot).
std::optional<std::string> processUser(std::uint32_t pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!process) return std::nullopt;
  auto user = tokenUser(process);
  CloseHandle(process);
  return user;
}

}  // namespace

std::optional<std::vector<PortListener>> portListeners(std::uint16_t port) {
  std::vector<OwnedListenerRow> rows;
  const auto v4 = listenerTable(AF_INET);
  if (!v4) return std::nullopt;
  const auto* t4 = reinterpret_cast<const MIB_TCPTABLE_OWNER_PID*>(v4->data());
  for (DWORD i = 0; i < t4->dwNumEntries; ++i) {
    const auto& r = t4->table[i];
    OwnedListenerRow row;
    row.address = r.dwLocalAddr;
    row.port = ntohs(static_cast<u_short>(r.dwLocalPort));
    row.pid = r.dwOwningPid;
    if (row.port == port) rows.push_back(row);
  }
  if (const auto v6 = listenerTable(AF_INET6)) {  // a system without IPv6 has no such table
    const auto* t6 = reinterpret_cast<const MIB_TCP6TABLE_OWNER_PID*>(v6->data());
    static const unsigned char any[16] = {};
    static const unsigned char mapped[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 127, 0, 0, 1};
    for (DWORD i = 0; i < t6->dwNumEntries; ++i) {
      const auto& r = t6->table[i];
      OwnedListenerRow row;
      row.v6 = true;
      row.v6Reaches = std::memcmp(r.ucLocalAddr, any, 16) == 0 || std::memcmp(r.ucLocalAddr, mapped, 16) == 0;
      row.port = ntohs(static_cast<u_short>(r.dwLocalPort));
      row.pid = r.dwOwningPid;
      if (row.port == port) rows.push_back(row);
    }
  }
  return listenersFromOwnedRows(rows, processUser);
}

std::string currentUser() { return tokenUser(GetCurrentProcess()).value_or(std::string()); }

void showStartError(std::string_view message) {
  MessageBoxW(nullptr, wide(message).c_str(), L"Velorin", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace velorin::platform
