// Who holds the port: the kernel table reader, the verdict, the Windows rows with an injected
// owner lookup, and the real system's answer for a listener of this process.
#include "platform/platform.h"
#include "port_holder.h"
#include "server.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include "platform/port_win.h"

#include <windows.h>
#endif

#include <cstring>
#include <map>

using namespace velorin;

namespace {

// /proc/net/tcp as a little-endian machine prints it (port 47651 is BA23).
constexpr std::string_view kTcp =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
    "   0: 0100007F:BA23 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 101 1 0 100 0 0 10 0\n"
    "   1: 00000000:BA23 00000000:0000 0A 00000000:00000000 00:00000000 00000000 65534        0 102 1 0 100 0 0 10 0\n"
    "   2: 0100007F:C350 0100007F:BA23 01 00000000:00000000 00:00000000 00000000 65534        0 103 1 0 20 4 30 10 -1\n"
    "   3: 0500000A:BA23 00000000:0000 0A 00000000:00000000 00:00000000 00000000 65534        0 104 1 0 100 0 0 10 0\n"
    "   4: 0100007F:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000 65534        0 105 1 0 100 0 0 10 0\n"
    "   5: 0100007F:BA23 00000000:0000 07 00000000:00000000 00:00000000 00000000 65534        0 106 1 0 100 0 0 10 0\n";

constexpr std::string_view kTcp6 =
    "  sl  local_address                         remote_address                        st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
    "   0: 00000000000000000000000000000000:BA23 00000000000000000000000000000000:0000 0A 00000000:00000000 00:00000000 00000000   33        0 201 1 0 100 0 0 10 0\n"
    "   1: 0000000000000000FFFF00000100007F:BA23 00000000000000000000000000000000:0000 0A 00000000:00000000 00:00000000 00000000   34        0 202 1 0 100 0 0 10 0\n"
    "   2: 00000000000000000000000001000000:BA23 00000000000000000000000000000000:0000 0A 00000000:00000000 00:00000000 00000000   35        0 203 1 0 100 0 0 10 0\n";

std::vector<std::pair<int, std::string>> summary(const std::vector<PortListener>& ls) {
  std::vector<std::pair<int, std::string>> out;
  for (const auto& l : ls) out.emplace_back(l.port, l.owner.value_or("?"));
  return out;
}

bool littleEndian() {
  const std::uint16_t one = 1;
  return *reinterpret_cast<const unsigned char*>(&one) == 1;
}

}  // namespace

TEST(PortHolder, KernelTableKeepsOnlyListenersThatReachTheLoopbackAddress) {
  if (!littleEndian()) GTEST_SKIP() << "the fixture is a little-endian machine's table";
  using Rows = std::vector<std::pair<int, std::string>>;
  // The loopback and wildcard listeners; not the connection, the other address, or the closed socket.
  EXPECT_EQ(summary(parseKernelTcpTable(kTcp, false)), (Rows{{47651, "1000"}, {47651, "65534"}, {8080, "65534"}}));
  // IPv6: the wildcard and the mapped 127.0.0.1, not ::1.
  EXPECT_EQ(summary(parseKernelTcpTable(kTcp6, true)), (Rows{{47651, "33"}, {47651, "34"}}));
  // Damaged lines are passed over, a header alone gives nothing.
  EXPECT_TRUE(parseKernelTcpTable("header\n   0: 0100007F:BA23\n   1: zz:BA23 0 0A 0 0 0 1000\n", false).empty());
  EXPECT_EQ(summary(parseKernelTcpTable(kTcp.substr(0, kTcp.find('\n') + 1), false)), Rows{});
}

TEST(PortHolder, VerdictTrustsOnlyListenersAllOfThisUser) {
  const auto l = [](std::uint16_t port, std::optional<std::string> owner) { return PortListener{port, std::move(owner)}; };
  struct Case {
    const char* what;
    std::vector<PortListener> listeners;
    std::string self;
    PortHolder want;
  };
  const Case cases[] = {
      {"own listener", {l(47651, "1000")}, "1000", PortHolder::own},
      {"another user's", {l(47651, "65534")}, "1000", PortHolder::foreign},
      {"own and another's (wildcard beside loopback)", {l(47651, "1000"), l(47651, "65534")}, "1000", PortHolder::foreign},
      {"owner unknown", {l(47651, std::nullopt)}, "1000", PortHolder::foreign},
      {"own user unknown", {l(47651, "")}, "", PortHolder::foreign},
      {"nobody listens", {}, "1000", PortHolder::nobody},
      {"only other ports", {l(8080, "65534")}, "1000", PortHolder::nobody},
  };
  for (const auto& c : cases) EXPECT_EQ(judgePortHolder(c.listeners, 47651, c.self), c.want) << c.what;
}

TEST(PortHolder, WindowsRowsAskTheOwnerOfEachListeningProcess) {
  const std::uint32_t loopback = [] {
    const unsigned char b[4] = {127, 0, 0, 1};
    std::uint32_t w;
    std::memcpy(&w, b, 4);
    return w;
  }();
  const std::uint32_t other = loopback + 5;  // some other address of this machine
  std::map<std::uint32_t, std::string> users{{100, "S-1-5-21-1-1001"}, {200, "S-1-5-21-1-1002"}};
  std::vector<std::uint32_t> asked;
  const auto ownerOf = [&](std::uint32_t pid) -> std::optional<std::string> {
    asked.push_back(pid);
    if (auto it = users.find(pid); it != users.end()) return it->second;
    return std::nullopt;
  };
  const std::string self = "S-1-5-21-1-1001";
  const auto verdict = [&](std::vector<OwnedListenerRow> rows) {
    return judgePortHolder(listenersFromOwnedRows(rows, ownerOf), 47651, self);
  };
  EXPECT_EQ(verdict({{loopback, false, false, 47651, 100}}), PortHolder::own);
  EXPECT_EQ(verdict({{0, false, false, 47651, 200}}), PortHolder::foreign);                // another user's wildcard
  EXPECT_EQ(verdict({{loopback, false, false, 47651, 300}}), PortHolder::foreign);         // process cannot be opened
  EXPECT_EQ(verdict({{0, true, true, 47651, 200}, {loopback, false, false, 47651, 100}}), PortHolder::foreign);
  EXPECT_EQ(verdict({{0, true, false, 47651, 200}, {loopback, false, false, 47651, 100}}), PortHolder::own);  // ::1 only
  EXPECT_EQ(verdict({{other, false, false, 47651, 200}}), PortHolder::nobody);
  asked.clear();
  EXPECT_EQ(verdict({{loopback, false, false, 47651, 4}}), PortHolder::foreign);  // System: no user
  EXPECT_TRUE(asked.empty());
}

TEST(PortHolder, SystemNamesThisProcessAsTheOwnerOfItsListener) {
  auto listener = Listener::open("127.0.0.1", 0);
  ASSERT_TRUE(listener);
  const std::uint16_t port = listener->port();
  const std::string self = platform::currentUser();
  ASSERT_FALSE(self.empty());
  const auto listeners = platform::portListeners(port);
  ASSERT_TRUE(listeners);
  ASSERT_EQ(listeners->size(), 1u);
  EXPECT_EQ(listeners->front().owner.value_or("?"), self);
  EXPECT_EQ(portHolder(port), PortHolder::own);
}

#ifdef _WIN32
TEST(PortHolder, WindowsTableNamesTheListenerAndItsProcessUser) {
  auto listener = Listener::open("127.0.0.1", 0);
  ASSERT_TRUE(listener);
  const auto self = platform::processUser(GetCurrentProcessId());
  ASSERT_TRUE(self);
  EXPECT_TRUE(self->starts_with("S-1-")) << *self;
  const auto rows = platform::listenerRows(listener->port());
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 1u);
  // Wine's table names no process (0); Windows names this one, whose user is the current user.
  const std::uint32_t pid = rows->front().pid;
  if (pid != 0) {
    EXPECT_EQ(pid, GetCurrentProcessId());
    EXPECT_EQ(platform::processUser(pid), self);
  }
}
#endif
