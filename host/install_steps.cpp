#include "install.h"

namespace velorin {

// Installation and removal are being written; until then both do nothing.
void install(const std::string&) {}
void uninstall() {}

}  // namespace velorin
