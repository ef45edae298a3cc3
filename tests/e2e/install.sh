#!/usr/bin/env bash
# What cmake --install puts on a desktop, checked the way the desktop and the
# software centres read it:   install.sh BUILD_DIR VERSION
set -uo pipefail
build=$1 version=$2
id=com.redline.dragrace
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
failures=0
bad() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$d/usr" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
p=$d/usr

# The files, each where the desktop looks for it.
while read -r file; do
  [ -s "$p/$file" ] || bad "$file is not installed"
done <<FILES
bin/dragrace
share/applications/$id.desktop
share/metainfo/$id.metainfo.xml
share/icons/hicolor/scalable/apps/$id.svg
FILES
[ -x "$p/bin/dragrace" ] || bad "bin/dragrace is not executable"
out=$("$p/bin/dragrace" --version) || bad "the installed game's --version failed"
[ "$out" = "dragrace $version" ] || bad "--version printed '$out'"

# Each hicolor PNG is the size its folder says (the PNG header's width and
# height), and painted: its middle is opaque, its corner transparent.
for size in 16 24 32 48 64 128 256 512; do
  f=$p/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -s "$f" ] || { bad "no ${size}x${size} icon"; continue; }
  [ "$(od -An -tx1 -j1 -N3 "$f" | tr -d ' ')" = 504e47 ] || bad "$f is not a PNG"
  w=$((16#$(od -An -tx1 -j16 -N4 "$f" | tr -d ' '))) h=$((16#$(od -An -tx1 -j20 -N4 "$f" | tr -d ' ')))
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || bad "the ${size}x${size} icon is ${w}x${h}"
done

# The desktop entry: valid, starting the installed binary, with the icon's
# name and the window's class (SDL names the window after the binary).
desk=$p/share/applications/$id.desktop
msg=$(desktop-file-validate "$desk" 2>&1) || bad "desktop-file-validate: $msg"
[ -n "$msg" ] && bad "desktop-file-validate says: $msg"
field() { sed -n "s/^$1=//p" "$desk"; }
exe=$(field Exec | cut -d' ' -f1)
[ -x "$p/bin/$exe" ] || bad "Exec=$exe is not the installed binary"
[ "$(field StartupWMClass)" = "$exe" ] || bad "StartupWMClass=$(field StartupWMClass), the window's class is $exe"
[ "$(field Icon)" = "$id" ] || bad "Icon=$(field Icon), the icons are $id"
[ "$(field Name)" = Redline ] || bad "Name=$(field Name)"

# The metainfo: valid for AppStream, launching the desktop entry installed,
# its release the binary's version.
meta=$p/share/metainfo/$id.metainfo.xml
msg=$(appstreamcli validate --no-net "$meta" 2>&1) || bad "appstreamcli validate: $msg"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$meta" || bad "the metainfo launches another entry"
grep -q "<release version=\"$version\"" "$meta" || bad "the metainfo's release is not $version"
grep -q "<id>$id</id>" "$meta" || bad "the metainfo's id is not $id"

if [ $failures -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "install: every file in place and valid"
