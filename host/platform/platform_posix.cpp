// Linux side of the platform interface.
#include "platform.h"

#include "../paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velorin::platform {

std::vector<std::string> commandLine(int argc, char** argv) { return {argv, argv + argc}; }

std::string env(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  return v ? v : "";
}

std::string homeDir() {
  std::string home = env("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return {};
}

std::string executablePath() {
  std::string buf(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= buf.size()) return {};
  buf.resize(static_cast<std::size_t>(n));
  return buf;
}

bool isFile(const std::string& path) {
  struct stat st{};
  return !path.empty() && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool isDir(const std::string& path) {
  struct stat st{};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makeDirs(const std::string& path) {
  if (path.empty()) return false;
  if (isDir(path)) return true;
  const auto slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !makeDirs(path.substr(0, slash))) return false;
  return mkdir(path.c_str(), 0755) == 0 || (errno == EEXIST && isDir(path));
}

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(out).str();
}

bool writeFile(const std::string& path, std::string_view bytes) {
  // Written beside the target and renamed over it, so a running copy is replaced whole.
  const std::string temp = path + ".part";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  const bool ok = close(fd) == 0 && done == bytes.size();
  if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

namespace {

// Removes whatever is at `path`, a folder with everything in it; links are removed, never followed.
bool removeAll(const std::string& path) {
  const auto removeOne = [](const char* p, const struct stat*, int, struct FTW*) {
    std::remove(p);  // whatever cannot be removed stays; the walk goes on
    return 0;
  };
  struct stat st{};
  return nftw(path.c_str(), removeOne, 16, FTW_DEPTH | FTW_PHYS) == 0 && lstat(path.c_str(), &st) != 0;
}

}  // namespace

bool removeTree(const std::string& path, const std::string& keep) {
  if (path.empty()) return false;
  if (keep.empty()) return removeAll(path);
  const std::string kept = cleanPosixPath(keep);
  DIR* dir = opendir(path.c_str());
  if (!dir) return false;
  bool ok = true;
  while (const dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    const std::string child = joinPosixPath({path, name});
    if (child != kept) ok = removeAll(child) && ok;
  }
  closedir(dir);
  return ok;
}

std::string findProgram(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return {};
  const std::string path = env("PATH");
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto colon = path.find(':', start);
    const std::string dir = path.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (dir.starts_with('/')) {  // empty and relative entries would mean the current folder
      const std::string candidate = joinPosixPath({dir, name});
      if (isFile(candidate) && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return {};
}

namespace {

// The environment block with the given variables set (replacing any earlier values).
std::vector<std::string> environmentWith(const std::vector<std::pair<std::string, std::string>>& vars) {
  std::vector<std::string> block;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry = *e;
    bool replaced = false;
    for (const auto& [name, value] : vars)
      replaced = replaced || (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=');
    if (!replaced) block.emplace_back(entry);
  }
  for (const auto& [name, value] : vars) block.push_back(name + "=" + value);
  return block;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Reads a descriptor to its end.
std::string readAll(int fd) {
  std::string out;
  char buf[512];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

}  // namespace

std::optional<ProcessHandle> startProcess(const std::string& path, const std::vector<std::string>& args,
                                          const ProcessOptions& options) {
  std::vector<std::string> argStrings{path};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv = pointers(argStrings);
  std::vector<std::string> envStrings;
  std::vector<char*> envp;
  if (!options.environment.empty()) {
    envStrings = environmentWith(options.environment);
    envp = pointers(envStrings);
  }

  int pipeFds[2] = {-1, -1};
  if (options.output && pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  if (options.output) {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  } else if (options.detached) {
    for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd ? O_WRONLY : O_RDONLY, 0);
  }
  if (options.detached) posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  if (!options.workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.workingDir.c_str());
  // Standard input, output and error only: nothing else this process holds reaches the child.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);

  pid_t pid = 0;
  const int rc = posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), envp.empty() ? environ : envp.data());
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (options.output) {
    close(pipeFds[1]);
    if (rc == 0) *options.output = readAll(pipeFds[0]);
    close(pipeFds[0]);
  }
  if (rc != 0) return std::nullopt;
  return static_cast<ProcessHandle>(pid);
}

std::optional<int> waitProcess(ProcessHandle process) {
  int status = 0;
  while (waitpid(static_cast<pid_t>(process), &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  if (!WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
}

void releaseProcess(ProcessHandle process) {
  // Reaped in the background so that it leaves no zombie behind.
  std::thread([process] { waitProcess(process); }).detach();
}

std::optional<std::string> registeredContentType(std::string_view extension) {
  // The system's MIME types file: "type ext ext ...", read once.
  static const std::map<std::string, std::string, std::less<>> table = [] {
    std::map<std::string, std::string, std::less<>> t;
    std::ifstream in("/etc/mime.types");
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream words(line);
      std::string type, ext;
      if (!(words >> type)) continue;
      while (words >> ext) t.emplace("." + ext, type);
    }
    return t;
  }();
  if (auto it = table.find(extension); it != table.end()) return it->second;
  return std::nullopt;
}

bool listenerReusesAddress() { return true; }

void announce(std::string_view address) {
  std::fwrite(address.data(), 1, address.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace velorin::platform
