// The served file set as the build compiled it into the executable.
#pragma once

#include <cstddef>
#include <span>

namespace velorin {

struct EmbeddedFile {
  const char* path;  // under the site root, "/"-separated, e.g. "icons/icon-192.png"
  const unsigned char* data;
  std::size_t size;
};

std::span<const EmbeddedFile> embeddedSite();

}  // namespace velorin
