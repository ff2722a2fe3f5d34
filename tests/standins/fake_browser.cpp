// A stand-in for the browser (and for the system's URL hand-off) in end-to-end tests: it writes
// the arguments it got to the file named by VELORIN_FAKE_LOG (one per line, then a line "--"),
// fetches the address given with --app= (or the last argument when it is an http address) and
// appends the status line and body size of the answer, then exits, or first waits
// VELORIN_FAKE_LINGER_MS milliseconds when that is set.
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;

static std::vector<std::string> arguments(int argc, char** argv) {
#ifdef _WIN32
  (void)argc;
  (void)argv;
  std::vector<std::string> out;
  int n = 0;
  LPWSTR* w = CommandLineToArgvW(GetCommandLineW(), &n);
  for (int i = 0; i < n; ++i) {
    const int len = WideCharToMultiByte(CP_UTF8, 0, w[i], -1, nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(len > 0 ? len - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w[i], -1, s.data(), len, nullptr, nullptr);
    out.push_back(s);
  }
  LocalFree(w);
  return out;
#else
  return {argv, argv + argc};
#endif
}

static std::string fetch(const std::string& address) {
  // Only http://host:port/path is understood.
  const std::string rest = address.substr(7);
  const auto slash = rest.find('/');
  const std::string hostPort = rest.substr(0, slash);
  const std::string path = slash == std::string::npos ? "/" : rest.substr(slash);
  const auto colon = hostPort.find(':');
  try {
    boost::asio::io_context io;
    tcp::socket socket(io);
    socket.connect({boost::asio::ip::make_address(hostPort.substr(0, colon)),
                    static_cast<unsigned short>(std::stoi(hostPort.substr(colon + 1)))});
    http::request<http::empty_body> req{http::verb::get, path, 11};
    req.set(http::field::host, hostPort);
    http::write(socket, req);
    boost::beast::flat_buffer buffer;
    http::response<http::string_body> res;
    http::read(socket, buffer, res);
    return "HTTP " + std::to_string(res.result_int()) + " " + std::to_string(res.body().size()) + "\n";
  } catch (const std::exception& e) {
    return std::string("fetch failed: ") + e.what() + "\n";
  }
}

int main(int argc, char** argv) {
  const auto args = arguments(argc, argv);
  const char* logPath = std::getenv("VELORIN_FAKE_LOG");
  std::string record;
  for (std::size_t i = 1; i < args.size(); ++i) record += args[i] + "\n";
  record += "--\n";
  std::string address;
  for (const auto& a : args) {
    if (a.rfind("--app=", 0) == 0) address = a.substr(6);
  }
  if (address.empty() && !args.empty() && args.back().rfind("http://", 0) == 0) address = args.back();
  if (!address.empty()) record += fetch(address);
  if (logPath) std::ofstream(logPath, std::ios::app) << record;
  if (const char* linger = std::getenv("VELORIN_FAKE_LINGER_MS"))
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(linger)));
  return 0;
}
