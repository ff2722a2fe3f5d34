#!/usr/bin/env bash
# Builds a fuzz target with clang (libFuzzer, ASan, UBSan) and runs it; run by hand.
# Usage: tools/fuzz/run.sh [request|socket] [seconds]   (default: request, 180 s)
#   request  the request handler with fuzzed method, target and Range header
#   socket   raw client bytes through the server's connection code (parser, handler, serializer)
# New inputs go to build/fuzz/<target>-corpus; the committed seeds stay as they are. Crashes are
# written to build/fuzz/ as crash-* files.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
target=request
case "${1:-}" in request|socket) target=$1; shift ;; esac
seconds=${1:-180}
out="$root/build/fuzz"
mkdir -p "$out/$target-corpus"
# clang with libFuzzer (Debian's clang package carries it), installed only when missing.
if ! command -v clang++ >/dev/null; then
  sudo=$([ "$(id -u)" = 0 ] || echo sudo)
  $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends clang
fi
sources=()
for f in byte_ranges content_type file_tree paths static_files url platform/platform_posix; do
  sources+=("$root/host/$f.cpp")
done
flags=(-g)
if [ "$target" = socket ]; then
  sources+=("$root/host/lifetime.cpp" "$root/host/http_date.cpp")
  # Debian's clang 14 cannot assemble coroutines built with UBSan's function check (nor with
  # debug information while that check is on): it is left out for this target.
  flags=(-fno-sanitize=function)
fi
clang++ -std=c++20 -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined "${flags[@]}" \
  -I"$root/host" "$root/tools/fuzz/fuzz_$target.cpp" "${sources[@]}" -o "$out/fuzz_$target"
cd "$out"
if [ "$target" = request ]; then
  # Seeds: a few well-formed requests.
  printf 'GET\0/\0\0' > "$out/request-corpus/root"
  printf 'GET\0/books/book.pdf\0bytes=0-99,200-300,-5\0' > "$out/request-corpus/ranges"
  printf 'HEAD\0/icons/\0\0' > "$out/request-corpus/listing"
  printf 'GET\0/images/../sw.js?x=1\0bytes=-0\0y' > "$out/request-corpus/dots"
  exec "$out/fuzz_request" -max_total_time="$seconds" -max_len=512 "$out/request-corpus"
fi
exec "$out/fuzz_socket" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -dict="$root/tools/fuzz/http.dict" "$out/socket-corpus" "$root/tools/fuzz/socket-seeds"
