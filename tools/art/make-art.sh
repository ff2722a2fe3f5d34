#!/usr/bin/env bash
# Regenerate every brand asset (icons, program icon, portrait, sharing card,
# crawler files) from the sources in tools/art/. Commits nothing.
#
# Needs Debian's librsvg2-bin, webp, libjpeg-turbo-progs, python3 and, for the
# sharing card's lettering, fonts-noto-core and fonts-dejavu-core.
# Usage: tools/art/make-art.sh [icons] [crawler] [pictures]   (default: all)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

missing=()
for tool in rsvg-convert cwebp cjpeg; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if ((${#missing[@]})); then
  echo "make-art: missing ${missing[*]}" >&2
  echo "  apt-get install librsvg2-bin webp libjpeg-turbo-progs fonts-noto-core fonts-dejavu-core" >&2
  exit 1
fi

# Fixed locale and no user font configuration, so text lays out the same way each run.
export LC_ALL=C.UTF-8
export SOURCE_DATE_EPOCH=0
py=/usr/bin/python3
[[ -x $py ]] || py=python3
exec "$py" "$here/art.py" "$@"
