// Linux edition: XDG data folder, Chromium-family browsers from PATH, xdg-open as the fallback.
#include "../window.h"

#include "../paths.h"

namespace velorin {

// The environment value counts only when it begins with a slash; otherwise the path is built from
// the home folder. With a home of /home/a, dataDir then gives /home/a/.local/share/velorin.
std::string localAppData() {
  const std::string xdg = platform::env("XDG_DATA_HOME");
  if (xdg.starts_with('/')) return cleanPosixPath(xdg);  // relative values are ignored, as XDG says
  const std::string home = platform::homeDir();
  return joinPosixPath({home, ".local", "share"});
}

std::string dataDir() { return joinPosixPath({localAppData(), "velorin"}); }
std::string installDir() { return joinPosixPath({dataDir(), "app"}); }
std::string profileDir() { return joinPosixPath({dataDir(), "profile"}); }

std::vector<std::string> browserCandidates() {
  std::vector<std::string> out;
  // The result keeps the order of these names and leaves out those not found, so it can be empty.
  for (auto name : {"microsoft-edge-stable", "microsoft-edge", "google-chrome-stable", "google-chrome", "chromium",
                    "chromium-browser"}) {
    std::string path = platform::findProgram(name);
    if (!path.empty()) out.push_back(std::move(path));
  }
  return out;
}

void openInDefaultBrowser(std::string_view address) {
  const std::string opener = platform::findProgram("xdg-open");
  if (opener.empty()) return;
  // The address goes as an argument of its own. When no process comes back, the function simply
  // returns, so the caller cannot tell that nothing was opened.
  if (auto process = platform::startProcess(opener, {std::string(address)}, {.hidden = true}))
    platform::releaseProcess(*process);
}

}  // namespace velorin
