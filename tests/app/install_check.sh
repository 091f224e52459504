#!/bin/sh
# Installs the build into a fresh prefix, validates the desktop entry and the AppStream metainfo, and
# plays a bot game with the installed program from another folder, without --data: it must find the
# installed data beside its own place.
# Usage: install_check.sh BUILD_DIR ROOT
set -e
build=$1
root=$2
rm -rf "$root"
cmake --install "$build" --prefix "$root/usr" >/dev/null
desktop-file-validate "$root/usr/share/applications/quizladder.desktop"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/io.quizladder.quizladder.metainfo.xml"
for size in 16 24 32 48 64 128 256; do
    test -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/quizladder.png"
done
test -s "$root/usr/share/icons/hicolor/scalable/apps/quizladder.svg"
cd /
"$root/usr/bin/quizladder" --headless --profile "$root/profile" --bot 1 --seed 1
grep -q "data: $root/usr/share/quizladder\$" "$root/profile/quizladder.log"
echo installed ok
