// Byte ranges of the Range header ("bytes=0-99,200-").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velorin {

struct ByteRange {
  std::uint64_t start;
  std::uint64_t length;
};

enum class RangeStatus {
  Whole,      // no usable range: the whole file
  Ranges,     // one or more ranges to send
  NoOverlap,  // every range lies past the end: 416
  Invalid,    // malformed: 416
};

struct RangeResult {
  RangeStatus status;
  std::vector<ByteRange> ranges;
};

// Reads a Range header against a file of `size` bytes. An empty header, an empty file or
// ranges that add up to more than the file itself give the whole file.
RangeResult parseRanges(std::string_view header, std::uint64_t size);

// "bytes first-last/size"
std::string contentRange(const ByteRange& range, std::uint64_t size);

// A multipart boundary derived from the content and the ranges (so the answer is
// reproducible), 32 hexadecimal digits.
std::string multipartBoundary(std::string_view content, const std::vector<ByteRange>& ranges);

}  // namespace velorin
