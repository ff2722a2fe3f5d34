#!/usr/bin/env bash
# Writes the served tree, the same bytes the programs embed, to a folder for a static web server.
#   tools/make-site.sh STAGE OUT
# STAGE is the build's staged site (build/native/stage/site). OUT is replaced as a whole (a new
# copy is built beside it and swapped in, so a server never serves half of two versions), but
# only when it is missing, empty or holds nothing but the site's own names: a folder with
# anything else in it (also a top-level name that a newer build no longer has) is left alone.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 STAGE OUT" >&2
  exit 2
fi
stage=${1%/} out=${2%/}
if [ -z "$out" ]; then
  echo "make-site: give a folder other than /" >&2
  exit 2
fi
if [ ! -f "$stage/index.html" ] || [ ! -f "$stage/sw.js" ]; then
  echo "make-site: no staged site in $stage (build the native edition first)" >&2
  exit 1
fi
if [ -e "$out" ] && [ ! -d "$out" ]; then
  echo "make-site: $out is not a folder" >&2
  exit 1
fi
# The site's own names: those of the stage's top level, each of the same kind (file or folder).
own() { [ ! -L "$2" ] && { { [ -d "$1" ] && [ -d "$2" ]; } || { [ -f "$1" ] && [ -f "$2" ]; }; }; }
if [ -d "$out" ]; then
  foreign=()
  for entry in "$out"/* "$out"/.[!.]* "$out"/..?*; do
    [ -e "$entry" ] || [ -L "$entry" ] || continue
    name=${entry##*/}
    own "$stage/$name" "$entry" || foreign+=("$name")
  done
  if [ ${#foreign[@]} -gt 0 ]; then
    echo "make-site: $out holds more than the site (${foreign[*]}); not replacing it" >&2
    exit 1
  fi
fi

parent=$(dirname "$out")
mkdir -p "$parent"
new=$(mktemp -d "$parent/.site-new.XXXXXX")
trap 'rm -rf "$new"' EXIT
cp -R "$stage/." "$new/"
# Readable by the web server's own user, whatever this user's umask.
chmod -R u=rwX,go=rX "$new"
if [ -d "$out" ]; then
  old=$(mktemp -d "$parent/.site-old.XXXXXX")
  mv "$out" "$old/site"
  if ! mv "$new" "$out"; then
    mv "$old/site" "$out"
    rmdir "$old"
    exit 1
  fi
  rm -rf "$old"
else
  mv "$new" "$out"
fi
echo "site written to $out"
