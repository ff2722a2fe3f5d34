// The one interface between the host and the operating system. Everything behind it lives in
// platform_win.cpp (Win32, wide-character APIs) or platform_posix.cpp (Linux); CMake picks one.
// Strings are UTF-8 on this side of the boundary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velorin::platform {

using ProcessHandle = std::intptr_t;

// The process's arguments in UTF-8, argument 0 included.
std::vector<std::string> commandLine(int argc, char** argv);

// Environment lookup: empty when unset.
std::string env(std::string_view name);
// The user's home folder, or empty when it cannot be found.
std::string homeDir();
// Full path of the running executable, or empty when the system cannot tell.
std::string executablePath();

bool isFile(const std::string& path);
bool isDir(const std::string& path);
bool makeDirs(const std::string& path);
std::optional<std::string> readFile(const std::string& path);
bool writeFile(const std::string& path, std::string_view bytes);
bool removeTree(const std::string& path);

// Resolves an auxiliary program named without a folder: the system folder first (Windows),
// then the absolute entries of PATH; never the current folder or the program's own folder.
std::string findProgram(std::string_view name);

// Starts a program by full path. The browser is started normally, auxiliary programs hidden
// (no console window). Returns the process, or nothing when the start failed.
std::optional<ProcessHandle> startProcess(const std::string& path, const std::vector<std::string>& args,
                                          bool hidden);
// Blocks until the process has ended, then releases it.
void waitProcess(ProcessHandle process);
// Lets the process run on without anyone waiting for it.
void releaseProcess(ProcessHandle process);

// The content type the system registers for a file-name extension (".html"), if any.
std::optional<std::string> registeredContentType(std::string_view extension);

// Whether the listener may set address reuse: on Linux it only allows binding over sockets in
// TIME_WAIT, never over a socket that holds the port; on Windows it would allow taking a held
// port, so the listener there keeps the system's defaults.
bool listenerReusesAddress();

// Shown once on start (the Linux edition prints the address; the Windows one has no console).
void announce(std::string_view address);

}  // namespace velorin::platform
