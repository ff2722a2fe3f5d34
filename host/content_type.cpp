// Content types: the built-in table, sniffing after the MIME Sniffing Standard, the order of the three sources.
#include "content_type.h"

#include "platform/platform.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

namespace velorin {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kBuiltin{{
    {".avif", "image/avif"},
    {".css", "text/css; charset=utf-8"},
    {".gif", "image/gif"},
    {".htm", "text/html; charset=utf-8"},
    {".html", "text/html; charset=utf-8"},
    {".jpeg", "image/jpeg"},
    {".jpg", "image/jpeg"},
    {".js", "text/javascript; charset=utf-8"},
    {".json", "application/json"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".pdf", "application/pdf"},
    {".png", "image/png"},
    {".svg", "image/svg+xml"},
    {".wasm", "application/wasm"},
    {".webp", "image/webp"},
    {".xml", "text/xml; charset=utf-8"},
}};

// --- Sniffing, after the MIME Sniffing Standard's tables ---------------------------------

bool isWhitespace(unsigned char c) { return c == '\t' || c == '\n' || c == '\x0c' || c == '\r' || c == ' '; }

bool isBinaryByte(unsigned char c) {
  return c <= 0x08 || c == 0x0B || (c >= 0x0E && c <= 0x1A) || (c >= 0x1C && c <= 0x1F);
}

// Tags whose presence at the start (after white space, any case) marks HTML.
constexpr std::array<std::string_view, 17> kHtmlTags{
    "<!DOCTYPE HTML", "<HTML", "<HEAD", "<SCRIPT", "<IFRAME", "<H1", "<DIV", "<FONT", "<TABLE",
    "<A", "<STYLE", "<TITLE", "<B", "<BODY", "<BR", "<P", "<!--"};

bool matchesHtml(std::string_view data) {
  for (auto tag : kHtmlTags) {
    if (data.size() < tag.size() + 1) continue;
    bool same = true;
    for (std::size_t i = 0; i < tag.size() && same; ++i) {
      unsigned char c = static_cast<unsigned char>(data[i]);
      if (c >= 'a' && c <= 'z') c &= 0xDF;
      same = c == static_cast<unsigned char>(tag[i]);
    }
    const char next = data[tag.size()];
    if (same && (next == ' ' || next == '>')) return true;
  }
  return false;
}

// A signature: bytes compared under a mask (0xFF = must equal), optionally after white space.
struct Masked {
  std::string_view mask;
  std::string_view pattern;
  bool skipWhitespace;
  std::string_view type;
};

using namespace std::string_view_literals;
const std::array<Masked, 31> kSignatures{{
    {"\xFF\xFF\xFF\xFF\xFF"sv, "<?xml"sv, true, "text/xml; charset=utf-8"},
    {"\xFF\xFF\xFF\xFF\xFF"sv, "%PDF-"sv, false, "application/pdf"},
    {"\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"sv, "%!PS-Adobe-"sv, false, "application/postscript"},
    {"\xFF\xFF"sv, "\xFE\xFF"sv, false, "text/plain; charset=utf-16be"},
    {"\xFF\xFF"sv, "\xFF\xFE"sv, false, "text/plain; charset=utf-16le"},
    {"\xFF\xFF\xFF"sv, "\xEF\xBB\xBF"sv, false, "text/plain; charset=utf-8"},
    {"\xFF\xFF\xFF\xFF"sv, "\x00\x00\x01\x00"sv, false, "image/x-icon"},
    {"\xFF\xFF\xFF\xFF"sv, "\x00\x00\x02\x00"sv, false, "image/x-icon"},
    {"\xFF\xFF"sv, "BM"sv, false, "image/bmp"},
    {"\xFF\xFF\xFF\xFF\xFF\xFF"sv, "GIF87a"sv, false, "image/gif"},
    {"\xFF\xFF\xFF\xFF\xFF\xFF"sv, "GIF89a"sv, false, "image/gif"},
    {"\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF\xFF\xFF"sv, "RIFF\x00\x00\x00\x00WEBPVP"sv, false, "image/webp"},
    {"\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"sv, "\x89PNG\x0D\x0A\x1A\x0A"sv, false, "image/png"},
    {"\xFF\xFF\xFF"sv, "\xFF\xD8\xFF"sv, false, "image/jpeg"},
    {"\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF"sv, "FORM\x00\x00\x00\x00" "AIFF"sv, false, "audio/aiff"},
    {"\xFF\xFF\xFF"sv, "ID3"sv, false, "audio/mpeg"},
    {"\xFF\xFF\xFF\xFF\xFF"sv, "OggS\x00"sv, false, "application/ogg"},
    {"\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"sv, "MThd\x00\x00\x00\x06"sv, false, "audio/midi"},
    {"\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF"sv, "RIFF\x00\x00\x00\x00" "AVI "sv, false, "video/avi"},
    {"\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF"sv, "RIFF\x00\x00\x00\x00WAVE"sv, false, "audio/wave"},
    {"\xFF\xFF\xFF\xFF"sv, "\x1A\x45\xDF\xA3"sv, false, "video/webm"},
    {"\xFF\xFF\xFF\xFF"sv, "\x00\x01\x00\x00"sv, false, "font/ttf"},
    {"\xFF\xFF\xFF\xFF"sv, "OTTO"sv, false, "font/otf"},
    {"\xFF\xFF\xFF\xFF"sv, "ttcf"sv, false, "font/collection"},
    {"\xFF\xFF\xFF\xFF"sv, "wOFF"sv, false, "font/woff"},
    {"\xFF\xFF\xFF\xFF"sv, "wOF2"sv, false, "font/woff2"},
    {"\xFF\xFF\xFF"sv, "\x1F\x8B\x08"sv, false, "application/x-gzip"},
    {"\xFF\xFF\xFF\xFF"sv, "PK\x03\x04"sv, false, "application/zip"},
    {"\xFF\xFF\xFF\xFF\xFF\xFF\xFF"sv, "Rar!\x1A\x07\x00"sv, false, "application/x-rar-compressed"},
    {"\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"sv, "Rar!\x1A\x07\x01\x00"sv, false, "application/x-rar-compressed"},
    {"\xFF\xFF\xFF\xFF"sv, "\x00\x61\x73\x6D"sv, false, "application/wasm"},
}};

bool matchesMasked(const Masked& sig, std::string_view data) {
  if (data.size() < sig.pattern.size()) return false;
  for (std::size_t i = 0; i < sig.pattern.size(); ++i)
    if ((static_cast<unsigned char>(data[i]) & static_cast<unsigned char>(sig.mask[i])) !=
        static_cast<unsigned char>(sig.pattern[i]))
      return false;
  return true;
}

bool matchesMp4(std::string_view data) {
  if (data.size() < 12) return false;
  const auto u = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])); };
  const std::uint32_t boxSize = u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3);
  if (boxSize % 4 != 0 || data.size() < boxSize || data.substr(4, 4) != "ftyp") return false;
  for (std::uint32_t st = 8; st + 3 <= boxSize; st += 4) {
    if (st == 12) continue;
    if (data.substr(st, 3) == "mp4") return true;
  }
  return false;
}

}  // namespace

std::string_view extensionOf(std::string_view name) {
  for (std::size_t i = name.size(); i-- > 0;) {
    if (name[i] == '/') break;
    if (name[i] == '.') return name.substr(i);
  }
  return {};
}

std::string_view builtinContentType(std::string_view extension) {
  const std::string ext = lower(extension);
  for (const auto& [e, type] : kBuiltin)
    if (e == ext) return type;
  return {};
}

std::string_view sniffContentType(std::string_view content) {
  std::string_view data = content.substr(0, std::min<std::size_t>(content.size(), 512));
  std::size_t firstNonWs = 0;
  while (firstNonWs < data.size() && isWhitespace(static_cast<unsigned char>(data[firstNonWs]))) ++firstNonWs;
  const std::string_view trimmed = data.substr(firstNonWs);

  if (matchesHtml(trimmed)) return "text/html; charset=utf-8";
  for (const auto& sig : kSignatures)
    if (matchesMasked(sig, sig.skipWhitespace ? trimmed : data)) return sig.type;
  if (matchesMp4(data)) return "video/mp4";
  for (unsigned char c : trimmed)
    if (isBinaryByte(c)) return "application/octet-stream";
  return "text/plain; charset=utf-8";
}

std::string contentTypeFor(std::string_view name, std::string_view content,
                           const ContentTypeRegistry& registry) {
  const std::string ext = lower(extensionOf(name));
  if (!ext.empty()) {
    if (registry) {
      auto registered = registry(ext);
      // Some systems register ".js" as plain text, which would keep scripts from running.
      const bool plainScript = ext == ".js" && registered &&
                               (*registered == "text/plain" || *registered == "text/plain; charset=utf-8");
      if (registered && !registered->empty() && !plainScript) return *registered;
    }
    if (auto builtin = builtinContentType(ext); !builtin.empty()) return std::string(builtin);
  }
  return std::string(sniffContentType(content));
}

ContentTypeRegistry systemRegistry() { return platform::registeredContentType; }

}  // namespace velorin
