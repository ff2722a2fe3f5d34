// The host's command line and the per-user installation and removal it leads to.
#pragma once

#include <string>
#include <vector>

namespace velorin {

struct Switches {
  bool uninstall = false;
  bool portable = false;
};

// Whole arguments after argument 0, matched byte for byte; anything else is ignored.
Switches parseSwitches(const std::vector<std::string>& args);

// Runs the command-line steps; true when the process must end now (after removal).
bool runCommandLineSteps(const std::vector<std::string>& args);

// Installs the running executable (at `exePath`) for the current user, unless it already runs
// from its install place. Every outcome is silent.
void install(const std::string& exePath);
// Removes the installation, the shortcuts, the registration and the data folder.
void uninstall();

}  // namespace velorin
