#!/usr/bin/env bash
# Runs a test program with LUMAVEIL_NODE set to the oldest Node.js the line reader's worker runs on
# (18, Debian 12's own): the machine's node when it is that one, else Debian's packages unpacked into
# FOLDER (kept there for later runs). Exit 77, skipped, when none is at hand.
#   oldest-node.sh FOLDER PROGRAM [ARG...]
set -u
least=18
folder=$1
shift

major() { "$1" -p 'process.versions.node.split(".")[0]' 2>/dev/null; }

# Debian's Node.js loads a few of its own modules (a lexer, acorn, undici) from /usr/share/nodejs,
# which their packages fill. Where the machine lacks them, the unpacked ones are laid over its
# /usr/share in a private mount namespace, for the node process alone.
write_wrapper() {
  local libdir=$1 over=
  [[ -f /usr/share/nodejs/cjs-module-lexer/lexer.js ]] || over=1
  {
    echo '#!/bin/sh'
    echo "export LD_LIBRARY_PATH=\"$libdir\${LD_LIBRARY_PATH:+:\$LD_LIBRARY_PATH}\""
    if [[ -n "$over" ]]; then
      local user=
      [[ $(id -u) -ne 0 ]] && user=--map-root-user
      echo "exec unshare --mount $user sh -c 'mount -t overlay overlay -o lowerdir=$folder/unpacked/usr/share:/usr/share /usr/share && exec \"\$0\" \"\$@\"' \"$folder/unpacked/usr/bin/node\" \"\$@\""
    else
      echo "exec \"$folder/unpacked/usr/bin/node\" \"\$@\""
    fi
  } >"$folder/node"
  chmod +x "$folder/node"
}

unpack() {
  local version lib packages
  version=$(apt-cache madison nodejs 2>/dev/null | awk -v v="^$least[.]" '$3 ~ v { print $3; exit }')
  [[ -n "$version" ]] || { echo "no Node.js $least package known to apt"; return 1; }
  lib=$(apt-cache show "nodejs=$version" 2>/dev/null | sed -n 's/^Depends:.*\(libnode[0-9]\+\).*/\1/p' | head -n 1)
  [[ -n "$lib" ]] || { echo "nodejs $version names no libnode"; return 1; }
  # The library's own modules: the node-* packages it depends on, at the versions apt would take.
  packages=$(apt-cache show "$lib=$version" 2>/dev/null | sed -n 's/^Depends: //p' | head -n 1 | tr ',' '\n' |
             sed -n 's/^ *\(node-[a-z0-9.+-]*\).*/\1/p')
  rm -rf "$folder" && mkdir -p "$folder/debs" || return 1
  (cd "$folder/debs" && apt-get download -q "nodejs=$version" "$lib=$version" $packages) >"$folder/download.log" 2>&1 ||
    { echo "apt-get download of nodejs $version failed (see $folder/download.log)"; return 1; }
  for deb in "$folder"/debs/*.deb; do dpkg-deb -x "$deb" "$folder/unpacked" || return 1; done
  write_wrapper "$(dirname "$(find "$folder/unpacked" -name 'libnode.so.*' | head -n 1)")"
}

node=
if [[ "$(major node)" == "$least" ]]; then
  node=$(command -v node)
elif [[ -x "$folder/node" && "$(major "$folder/node")" == "$least" ]]; then
  node=$folder/node
elif why=$(unpack) && [[ "$(major "$folder/node")" == "$least" ]]; then
  node=$folder/node
else
  echo "skipped: no Node.js $least at hand: ${why:-the unpacked one does not run}"
  exit 77
fi
echo "the worker under Node.js $("$node" --version) ($node)"
LUMAVEIL_NODE=$node exec "$@"
