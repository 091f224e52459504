#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, when any is missing, and the
# locale the tests need.
set -euo pipefail
packages=(
  g++ clang clang-tidy clang-format cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libfontconfig-dev fonts-noto-core
  libespeak-ng-dev espeak-ng-data
  libsqlite3-dev nettle-dev libssl-dev libcurl4-openssl-dev
  nlohmann-json3-dev libcli11-dev
  libvorbis-dev sox
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev python3 locales
  libclang-rt-14-dev
  desktop-file-utils appstream dpkg-dev
  xvfb x11-utils x11-apps xdotool
)
# A locale with a decimal comma: stored numbers must read back the same under it.
test_locale="de_DE.UTF-8"

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# `locale -a` spells it de_DE.utf8.
if ! locale -a 2>/dev/null | grep -qix "${test_locale/UTF-8/utf8}"; then
  echo "generating the locale $test_locale"
  if ! grep -q "^$test_locale UTF-8" /etc/locale.gen; then
    "${sudo[@]}" sed -i "s/^# *\\($test_locale UTF-8\\)/\\1/" /etc/locale.gen
    grep -q "^$test_locale UTF-8" /etc/locale.gen || echo "$test_locale UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${sudo[@]}" locale-gen
fi

# The report end-to-end test runs against a real report server: PostgreSQL from Debian, and node when the
# packaged one is new enough (20 or later). Optional: without them that one test says it skips.
if ! ls /usr/lib/postgresql/*/bin/initdb >/dev/null 2>&1; then
  echo "installing postgresql for the report end-to-end test"
  "${sudo[@]}" apt-get install -y -qq postgresql || echo "postgresql could not be installed; the report end-to-end test will skip"
fi
if ! command -v node >/dev/null; then
  candidate=$(apt-cache policy nodejs 2>/dev/null | sed -n 's/^ *Candidate: \([0-9]*\).*/\1/p')
  if [[ -n "$candidate" && "$candidate" -ge 20 ]]; then
    "${sudo[@]}" apt-get install -y -qq nodejs npm || true
  fi
  command -v node >/dev/null || echo "no node 20 or later to install; the report end-to-end test will skip"
fi
