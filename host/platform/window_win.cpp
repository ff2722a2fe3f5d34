// Windows edition: folders under the local application data, Edge or Chrome from the three
// install roots, rundll32's URL hand-off as the fallback.
#include "../window.h"

#include "../paths.h"

namespace velorin {

std::string localAppData() {
  const std::string fromEnv = platform::env("LOCALAPPDATA");
  if (!fromEnv.empty()) return cleanWindowsPath(fromEnv);
  return joinWindowsPath({platform::homeDir(), "AppData", "Local"});
}

std::string dataDir() { return joinWindowsPath({localAppData(), "Velorin"}); }
std::string installDir() { return joinWindowsPath({localAppData(), "Programs", "Velorin"}); }
std::string profileDir() { return joinWindowsPath({dataDir(), "profile"}); }

std::vector<std::string> browserCandidates() {
  return windowsBrowserCandidates(platform::env("ProgramFiles(x86)"), platform::env("ProgramFiles"), localAppData());
}

void openInDefaultBrowser(std::string_view address) {
  const std::string rundll = platform::findProgram("rundll32");
  if (rundll.empty()) return;
  if (auto process =
          platform::startProcess(rundll, {"url.dll,FileProtocolHandler", std::string(address)}, {.hidden = true}))
    platform::releaseProcess(*process);
}

}  // namespace velorin
