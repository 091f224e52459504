#!/usr/bin/env bash
# Installs the .deb that `make package` built into a fresh minimal Debian 12 root with apt, as a player
# would on a new machine, and plays there: the installed game starts headless, opens the first question
# with the keyboard, takes a screenshot and plays a bot game. It also checks that the package declares
# exactly the packages of the libraries the installed binary loads (linked, or opened when first needed),
# besides the fonts and the voices' data that it reads at run time.
# Needs root (debootstrap, chroot, mounting /proc) and Debian's package registry; the mirror is the one
# this machine's apt uses unless MIRROR says otherwise.
# Usage: tools/deb-check.sh [DEB] [ROOT]   (defaults: build/release/quizladder_*.deb, build/deb-root)
set -euo pipefail
cd "$(dirname "$0")/.."

deb=${1:-$(ls build/release/quizladder_*.deb 2>/dev/null | tail -n 1)}
root=${2:-build/deb-root}
[[ -f "$deb" ]] || { echo "no package: run make package first" >&2; exit 2; }
[[ $(id -u) -eq 0 ]] || { echo "needs root (debootstrap and chroot)" >&2; exit 2; }
command -v debootstrap >/dev/null || apt-get install -y -qq --no-install-recommends debootstrap
root=$(realpath -m "$root")

mirror=${MIRROR:-}
if [[ -z "$mirror" && -f /etc/apt/sources.list.d/debian.sources ]]; then
    mirror=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources)
fi
if [[ -z "$mirror" && -f /etc/apt/sources.list ]]; then
    mirror=$(awk '$1 == "deb" && $0 !~ /security/ { print $2; exit }' /etc/apt/sources.list)
fi
[[ -n "$mirror" ]] || { echo "no Debian mirror found; set MIRROR" >&2; exit 2; }

cleanup() { umount "$root/proc" 2>/dev/null || true; }
trap cleanup EXIT
cleanup
rm -rf "$root"
mkdir -p "$root"
echo "making a minimal Debian 12 root in $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
    { tail -n 20 "$root.debootstrap.log" >&2; exit 1; }
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"

# A clean environment: nothing of this machine's desktop, profile or paths leaks into the root.
in_root() { chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }

cp "$deb" "$root/tmp/"
name=$(basename "$deb")
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "/tmp/$name" >"$root.apt.log" 2>&1 ||
    { tail -n 20 "$root.apt.log" >&2; exit 1; }
echo "installed $name with apt"

# Every library the binary loads resolves, and the packages declared are exactly the ones they come from.
# Besides the linked ones, the game opens libcurl itself when it makes its first request.
opened="libcurl.so.4"
if in_root ldd /usr/bin/quizladder | grep "not found"; then exit 1; fi
needed=$(readelf -d "$root/usr/bin/quizladder" | sed -n 's/.*NEEDED.*\[\(.*\)\]/\1/p')
used=$(for soname in $needed $opened; do
    path=$(in_root ldd /usr/bin/quizladder | awk -v s="$soname" '$1 == s { print $3 }')
    [[ -n "$path" ]] || path=$(in_root ldconfig -p | awk -v s="$soname" '$1 == s { print $NF; exit }')
    [[ -n "$path" ]] || { echo "$soname is not installed" >&2; exit 1; }
    real=$(in_root realpath "$path")
    # With /usr merged, dpkg knows some libraries by their /lib path.
    { in_root dpkg -S "$real" 2>/dev/null || in_root dpkg -S "${real#/usr}"; } | cut -d: -f1
done | sort -u)
declared=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/(.*)//; s/ //g' | grep -v '^$' |
    grep -vx 'fonts-noto-core\|espeak-ng-data' | sort -u)
if [[ "$used" != "$declared" ]]; then
    echo "declared and loaded libraries differ:" >&2
    diff <(echo "$declared") <(echo "$used") >&2 || true
    exit 1
fi
echo "dependencies: exactly the $(echo "$used" | wc -l) packages of the libraries it loads"

# The installed game, from its own folder's data, without --data: the first question by the keyboard.
cat >"$root/tmp/first_question.script" <<'EOF'
wait 0.5
key return
wait 0.5
key return
wait 1
key space
wait 4
expect questionNumberText Question 1
screenshot /tmp/first_question.png
key a
wait 4
quit
EOF
in_root sh -c 'cd / && quizladder --headless --profile /tmp/profile --lang English --script /tmp/first_question.script'
in_root sh -c 'cd / && quizladder --headless --profile /tmp/profile --bot 1 --seed 1'
grep -q "data: /usr/share/quizladder\$" "$root/tmp/profile/quizladder.log"
cp "$root/tmp/first_question.png" "$root.first_question.png"
echo "played in the clean root; screenshot $root.first_question.png"
echo "deb check ok"
