// Lexical path handling for both path flavours, so that each platform's rules can be tested
// anywhere. Nothing here touches the file system.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velorin {

// Cleans a path lexically: repeated separators collapsed, "." and ".." elements resolved,
// no trailing separator (except a root), "." for an empty result.
std::string cleanPosixPath(std::string_view path);
// The same for Windows paths: both slashes are separators, the result uses backslashes, and a
// drive ("C:") or UNC share ("\\host\share") prefix is kept.
std::string cleanWindowsPath(std::string_view path);

// Joins the non-empty parts with the flavour's separator and cleans the result; empty when
// every part is empty.
std::string joinPosixPath(const std::vector<std::string_view>& parts);
std::string joinWindowsPath(const std::vector<std::string_view>& parts);

// One argument quoted for a Windows command line, as the C runtime and CommandLineToArgvW read
// it back: wrapped in double quotes when it holds a space or tab (or is empty), inner double
// quotes escaped with a backslash, backslashes before a double quote (or the closing one) doubled.
std::string quoteWindowsArg(std::string_view arg);
// The arguments quoted and joined by single spaces.
std::string windowsCommandLine(const std::vector<std::string>& args);

}  // namespace velorin
