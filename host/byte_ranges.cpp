// Range header parsing, Content-Range values and reproducible multipart boundaries.
#include "byte_ranges.h"

#include <algorithm>
#include <charconv>

namespace velorin {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A position or length in decimal digits. Numbers past 64 bits are valid in the header and
// held as the largest value: as a last position or suffix that means "to the end", as a first
// position "past the end".
bool parseNumber(std::string_view s, std::uint64_t& out) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  if (ec == std::errc::result_out_of_range) out = UINT64_MAX;
  return ec == std::errc() || ec == std::errc::result_out_of_range;
}

}  // namespace

RangeResult parseRanges(std::string_view header, std::uint64_t size) {
  if (header.empty()) return {RangeStatus::Whole, {}};
  constexpr std::string_view prefix = "bytes=";
  if (!header.starts_with(prefix)) return {RangeStatus::Invalid, {}};

  std::vector<ByteRange> ranges;
  bool noOverlap = false;
  std::string_view rest = header.substr(prefix.size());
  while (true) {
    const auto comma = rest.find(',');
    const std::string_view part = trim(rest.substr(0, comma));
    if (!part.empty()) {
      const auto dash = part.find('-');
      if (dash == std::string_view::npos) return {RangeStatus::Invalid, {}};
      const std::string_view first = trim(part.substr(0, dash));
      const std::string_view last = trim(part.substr(dash + 1));
      std::uint64_t a = 0, b = 0;
      if (first.empty()) {
        // A suffix: the last b bytes.
        if (!parseNumber(last, b)) return {RangeStatus::Invalid, {}};
        if (b == 0) {
          noOverlap = true;
        } else {
          b = std::min(b, size);
          ranges.push_back({size - b, b});
        }
      } else {
        if (!parseNumber(first, a)) return {RangeStatus::Invalid, {}};
        if (a >= size) {
          noOverlap = true;
        } else if (last.empty()) {
          ranges.push_back({a, size - a});
        } else {
          if (!parseNumber(last, b) || a > b) return {RangeStatus::Invalid, {}};
          b = std::min(b, size - 1);
          ranges.push_back({a, b - a + 1});
        }
      }
    }
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  if (ranges.empty()) {
    // Some clients put a range on every request; an empty file still answers in full.
    if (noOverlap && size > 0) return {RangeStatus::NoOverlap, {}};
    return {RangeStatus::Whole, {}};
  }
  std::uint64_t total = 0;
  for (const auto& r : ranges) total += r.length;
  if (total > size) return {RangeStatus::Whole, {}};  // overlapping ranges: cheaper to send it all
  return {RangeStatus::Ranges, std::move(ranges)};
}

std::string contentRange(const ByteRange& range, std::uint64_t size) {
  return "bytes " + std::to_string(range.start) + "-" + std::to_string(range.start + range.length - 1) + "/" +
         std::to_string(size);
}

std::string multipartBoundary(std::string_view content, const std::vector<ByteRange>& ranges) {
  // Two FNV-1a hashes over the ranges and the content they cover.
  std::uint64_t h1 = 0xcbf29ce484222325ULL, h2 = 0x84222325cbf29ce4ULL;
  const auto mix = [&](unsigned char c) {
    h1 = (h1 ^ c) * 0x100000001b3ULL;
    h2 = (h2 ^ c) * 0x100000001b3ULL + 0x9e3779b97f4a7c15ULL;
  };
  for (const auto& r : ranges) {
    for (char c : contentRange(r, content.size())) mix(static_cast<unsigned char>(c));
    for (char c : content.substr(r.start, std::min<std::uint64_t>(r.length, 4096))) mix(static_cast<unsigned char>(c));
  }
  static const char hex[] = "0123456789abcdef";
  std::string out;
  for (std::uint64_t h : {h1, h2})
    for (int shift = 60; shift >= 0; shift -= 4) out.push_back(hex[(h >> shift) & 15]);
  return out;
}

}  // namespace velorin
