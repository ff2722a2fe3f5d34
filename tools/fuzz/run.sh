#!/usr/bin/env bash
# Builds the request-handling fuzz target with clang (libFuzzer, ASan, UBSan) and runs it.
# Usage: tools/fuzz/run.sh [seconds]   (default 180)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/build/fuzz"
mkdir -p "$out/corpus"
sources=()
for f in byte_ranges content_type file_tree paths static_files url platform/platform_posix; do
  sources+=("$root/host/$f.cpp")
done
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/host" "$root/tools/fuzz/fuzz_request.cpp" "${sources[@]}" -o "$out/fuzz_request"
# Seeds: a few well-formed requests.
printf 'GET\0/\0\0' > "$out/corpus/root"
printf 'GET\0/books/book.pdf\0bytes=0-99,200-300,-5\0' > "$out/corpus/ranges"
printf 'HEAD\0/icons/\0\0' > "$out/corpus/listing"
printf 'GET\0/images/../sw.js?x=1\0bytes=-0\0y' > "$out/corpus/dots"
"$out/fuzz_request" -max_total_time="${1:-180}" -max_len=512 "$out/corpus"
