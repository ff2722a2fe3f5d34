// The app window: the site in a chromeless browser window with the program's own profile, or
// the default browser when no suitable browser is found.
#pragma once

#include "platform/platform.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velorin {

inline constexpr std::string_view kPageAddress = "http://127.0.0.1:47651/";

// Per-user folders, computed afresh from the environment on every call.
std::string localAppData();
std::string dataDir();
std::string installDir();
std::string profileDir();

// The browser candidates in the order they are tried.
std::vector<std::string> browserCandidates();
// The first candidate that exists and is not a folder, or empty.
std::string findBrowser();

// The six arguments the browser gets.
std::vector<std::string> windowArguments(std::string_view address, std::string_view profile);

// Opens the window; the started browser process, or nothing when the address went to the
// default browser instead.
std::optional<platform::ProcessHandle> openWindow(std::string_view address);

// Hands the address to the user's default browser, hidden, without waiting.
void openInDefaultBrowser(std::string_view address);

// The Windows candidate list from the three roots, Edge before Chrome within each root.
std::vector<std::string> windowsBrowserCandidates(std::string_view programFilesX86, std::string_view programFiles,
                                                  std::string_view localAppData);

}  // namespace velorin
