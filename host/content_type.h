// The content type of a served file: the system's registration for its extension, then the
// built-in table, then sniffing of its first 512 bytes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velorin {

// Looks up the system's registration for an extension such as ".html" (lower case).
using ContentTypeRegistry = std::function<std::optional<std::string>(std::string_view extension)>;

// The extension of a file name: from the last "." of its last element, or empty.
std::string_view extensionOf(std::string_view name);
// The built-in table; empty when the extension (any case) is not in it.
std::string_view builtinContentType(std::string_view extension);
// Sniffs the type from the start of the content (at most its first 512 bytes are read).
std::string_view sniffContentType(std::string_view content);

std::string contentTypeFor(std::string_view name, std::string_view content,
                           const ContentTypeRegistry& registry);

// The system's registrations (asked while the served site is built, never per request).
ContentTypeRegistry systemRegistry();

}  // namespace velorin
