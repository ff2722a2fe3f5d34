// Installation and removal as plain logic over the few operations the system provides. The
// Windows and Linux sides (platform/install_*.cpp) each supply an InstallSystem and a layout;
// the tests drive the same logic with a recording stand-in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velorin {

inline constexpr std::string_view kShortcutDescription = "Velorin - Spoken English by Dr. Orvend";
// The school's public site, shown as the support address of the uninstall entry.
inline constexpr std::string_view kPublicSite = "https://velorin.lk/";

// Compares two path strings without regard to letter case (Unicode simple case folding).
using CaseInsensitiveEqual = bool (*)(std::string_view, std::string_view);

// Where everything goes, as computed from the environment by the platform side.
struct InstallLayout {
  // Windows paths (either slash, names compared by `sameName`) or POSIX paths (exact names).
  bool windows = false;
  CaseInsensitiveEqual sameName = nullptr;
  std::string installDir;   // holds the program copy and its icon
  std::string dataDir;      // the browser profile; on Linux it also holds the install folder
  std::string programFile;  // "Velorin.exe" / "velorin"
  std::string iconFile;     // "velorin.ico" / "velorin.png"
  std::string_view icon;    // the icon's bytes; empty when the build carries none
};

// A shortcut (Windows shell link) or desktop entry (Linux) that starts the installed copy.
struct Shortcut {
  std::string target;
  std::string workingDir;
  std::string iconPath;  // the icon file; Windows takes its first image
  std::string description;
};

struct RegistryValue {
  std::string name;
  bool dword = false;
  std::string text;         // REG_SZ data
  std::uint32_t number = 0;  // REG_DWORD data
};

class InstallSystem {
 public:
  virtual ~InstallSystem() = default;
  virtual bool makeDirs(const std::string& path) = 0;
  virtual std::optional<std::string> readFile(const std::string& path) = 0;
  virtual bool writeFile(const std::string& path, std::string_view bytes) = 0;
  // The folders that get a shortcut, Desktop first; folders the system cannot name are left out.
  virtual std::vector<std::string> shortcutFolders() = 0;
  virtual bool writeShortcut(const std::string& folder, const Shortcut& shortcut) = 0;
  virtual bool removeShortcut(const std::string& folder) = 0;
  // The per-user uninstall entry (Windows only).
  virtual bool writeRegistryValue(const RegistryValue& value) = 0;
  virtual bool deleteRegistryKey() = 0;
  // Removes the folder `path` with everything in it; with `keep` (a folder directly inside it)
  // that folder stays, and so does `path` itself.
  virtual bool removeTree(const std::string& path, const std::string& keep) = 0;
  // Starts, without waiting, the removal of `folder` a few seconds from now, when this process
  // has ended; `thenParent`, when not empty, is removed after it if that left it empty.
  virtual bool startDelayedRemoval(const std::string& folder, const std::string& thenParent) = 0;
};

// The lexical same-path test: both paths cleaned, then compared (Windows: case-insensitively).
bool samePath(const InstallLayout& layout, std::string_view a, std::string_view b);
// Whether `path` is absolute and ends in the program's own folder names (`tail`, e.g.
// {"Programs", "Velorin"}): the only folders removal ever touches.
bool isOwnFolder(const InstallLayout& layout, std::string_view path, const std::vector<std::string_view>& tail);

// The values of the uninstall entry, in the order they are written.
std::vector<RegistryValue> uninstallEntry(const InstallLayout& layout);
// The text of a Linux desktop entry for the shortcut.
std::string desktopEntry(const Shortcut& shortcut);
// One argument of a desktop entry's Exec line, quoted and escaped for the key's value.
std::string desktopExecArgument(std::string_view arg);

void installWith(const InstallLayout& layout, InstallSystem& system, const std::string& exePath);
void uninstallWith(const InstallLayout& layout, InstallSystem& system);

}  // namespace velorin
