// Linux edition of installation: the copy under the XDG data folder, desktop entries in the
// applications menu and on the Desktop, and a detached shell that removes the copy after exit.
#include "../install.h"

#include "../file_tree.h"
#include "../install_ops.h"
#include "../paths.h"
#include "../window.h"
#include "platform.h"

#include <cerrno>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velorin {
namespace {

constexpr const char* kEntryName = "velorin.desktop";

std::string_view programIcon() {
  for (auto path : {"/icons/icon-512.png", "/icons/icon-192.png"})
    if (const TreeNode* node = siteTree().find(path); node && !node->isDir) return node->data;
  return {};
}

// Runs a program with no input and returns what it printed, or nothing when it failed.
std::optional<std::string> output(const std::string& program, const std::vector<std::string>& args) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const bool started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string out;
  if (started) {
    char buf[512];
    for (;;) {
      const ssize_t n = read(fds[0], buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
  }
  close(fds[0]);
  if (!started) return std::nullopt;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

// The user's Desktop as xdg-user-dir names it, when that folder exists and is not the home
// folder itself (which is how the tool says "no Desktop").
std::string desktopFolder() {
  const std::string tool = platform::findProgram("xdg-user-dir");
  if (tool.empty()) return {};
  auto printed = output(tool, {"DESKTOP"});
  if (!printed) return {};
  while (!printed->empty() && (printed->back() == '\n' || printed->back() == '\r')) printed->pop_back();
  if (!printed->starts_with('/')) return {};
  const std::string folder = cleanPosixPath(*printed);
  if (folder == cleanPosixPath(platform::homeDir()) || !platform::isDir(folder)) return {};
  return folder;
}

class PosixInstallSystem final : public InstallSystem {
 public:
  bool makeDirs(const std::string& path) override { return platform::makeDirs(path); }
  std::optional<std::string> readFile(const std::string& path) override { return platform::readFile(path); }

  bool writeFile(const std::string& path, std::string_view bytes) override {
    if (!platform::writeFile(path, bytes)) return false;
    if (!path.ends_with("/velorin")) chmod(path.c_str(), 0644);  // only the program is executable
    return true;
  }

  std::vector<std::string> shortcutFolders() override {
    std::vector<std::string> out;
    if (std::string desktop = desktopFolder(); !desktop.empty()) out.push_back(std::move(desktop));
    out.push_back(joinPosixPath({localAppData(), "applications"}));
    return out;
  }

  bool writeShortcut(const std::string& folder, const Shortcut& shortcut) override {
    if (!platform::makeDirs(folder)) return false;
    const std::string path = joinPosixPath({folder, kEntryName});
    // Executable, so that desktops treat a launcher on the Desktop as trusted.
    return platform::writeFile(path, desktopEntry(shortcut)) && chmod(path.c_str(), 0755) == 0;
  }

  bool removeShortcut(const std::string& folder) override {
    return unlink(joinPosixPath({folder, kEntryName}).c_str()) == 0;
  }

  bool writeRegistryValue(const RegistryValue&) override { return false; }
  bool deleteRegistryKey() override { return false; }

  bool removeTree(const std::string& path, const std::string& keep) override {
    if (keep.empty()) return platform::removeTree(path);
    DIR* dir = opendir(path.c_str());
    if (!dir) return false;
    bool ok = true;
    while (const dirent* e = readdir(dir)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      const std::string child = joinPosixPath({path, name});
      if (child == keep) continue;
      struct stat st{};
      if (lstat(child.c_str(), &st) != 0) continue;
      ok = (S_ISDIR(st.st_mode) ? platform::removeTree(child) : unlink(child.c_str()) == 0) && ok;
    }
    closedir(dir);
    return ok;
  }

  bool startDelayedRemoval(const std::string& folder, const std::string& thenParent) override {
    std::string shell = platform::findProgram("sh");
    if (shell.empty()) shell = "/bin/sh";
    // The folders arrive as positional parameters: nothing in their names reaches the parser.
    const std::vector<std::string> args{
        shell, "-c", "sleep 3; rm -rf -- \"$1\"; [ -z \"$2\" ] || rmdir -- \"$2\" 2>/dev/null", "sh", folder,
        thenParent};
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd ? O_WRONLY : O_RDONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);  // outlives this process and its terminal
    pid_t pid = 0;
    const bool ok = posix_spawn(&pid, shell.c_str(), &actions, &attr, argv.data(), environ) == 0;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return ok;
  }
};

InstallLayout layout() {
  InstallLayout l;
  l.windows = false;
  l.installDir = velorin::installDir();
  l.dataDir = velorin::dataDir();
  l.programFile = "velorin";
  l.iconFile = "velorin.png";
  l.icon = programIcon();
  return l;
}

}  // namespace

void install(const std::string& exePath) {
  PosixInstallSystem system;
  installWith(layout(), system, exePath);
}

void uninstall() {
  PosixInstallSystem system;
  uninstallWith(layout(), system);
}

}  // namespace velorin
