#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages (source and binary) a second time, as someone else would,
# elsewhere and later, and compares them byte for byte with those `./package deb` put in
# dist/: from a fresh clone of
# the same commit in another folder, in another time zone and locale, with another umask
# and host name. The second build's SHA256SUMS is checked against dist/ as a player checks
# a release (`sha256sum -c`); on a difference diffoscope says where, and the script fails.
# Usage: packaging/debian/reproduce.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
started=$SECONDS
. scripts/deps.sh
vusk_need git locales diffoscope-minimal

if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "reproduce.sh: the clone has changes that are not committed; the second build is" \
         "made from the commit, so commit them and run ./package deb first" >&2
    exit 1
fi
dist=$(vusk_dist_dir)
version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
packages=("vusk-sandwich_$version.dsc" "vusk-sandwich_$version.tar.xz"
          "vusk-sandwich_${version}_$arch.deb" "vusk-sandwich-dbgsym_${version}_$arch.deb")
for f in "${packages[@]}"; do
    [ -f "$dist/$f" ] || { echo "reproduce.sh: no $dist/$f: run ./package deb first" >&2; exit 1; }
done

# Inside the clone: a root of another Debian sees only the clone and the cache
# (scripts/release.sh). The folder's depth and name differ from the first build's.
work=$PWD/$(vusk_build_dir build-reproduce)
rm -rf "$work"
mkdir -p "$work"
# A locale of another language, with a decimal comma and its own collation, made from the
# definitions of Debian's locales package.
mkdir -p "$work/locale"
localedef -i fr_FR -f UTF-8 "$work/locale/fr_FR.UTF-8"
clone=$work/elsewhere/vusk-sandwich-copy
build_elsewhere() {
    umask 077
    git clone --quiet --no-local --no-checkout "$1" "$2"
    cd "$2"
    git checkout --quiet "$commit"
    # The host's own name, where a UTS namespace can give it another.
    [ "${3:-}" = --hostname ] && echo vusk-reproduce-elsewhere > /proc/sys/kernel/hostname
    echo "Second build in $PWD: TZ=$TZ LC_ALL=$LC_ALL umask $(umask) host $(uname -n), $(date)"
    unset SOURCE_DATE_EPOCH
    ./package deb > "$work/build.log" 2>&1 || { tail -n 40 "$work/build.log" >&2; exit 1; }
}
export -f build_elsewhere
commit=$(git rev-parse HEAD)
export work commit
# UTC+14, as far ahead of UTC as any place is: most of the day the date there is not UTC's.
variations=(env TZ=XST-14 LOCPATH="$work/locale" LC_ALL=fr_FR.UTF-8 LANG=fr_FR.UTF-8)
if [ "$(id -u)" -eq 0 ] && unshare --uts true 2> /dev/null; then
    "${variations[@]}" unshare --uts bash -c 'build_elsewhere "$@"' _ "$PWD" "$clone" --hostname
else
    echo "(not root: the host name stays $(uname -n))"
    "${variations[@]}" bash -c 'build_elsewhere "$@"' _ "$PWD" "$clone"
fi

other=$clone/$dist
echo "sha256sum -c $other/SHA256SUMS in $dist:"
if (cd "$dist" && sha256sum -c "$other/SHA256SUMS"); then
    rm -rf "$work"
    echo "Reproduced: ${packages[*]} (in $((SECONDS - started)) s)"
    exit 0
fi
for f in "${packages[@]}"; do
    cmp -s "$dist/$f" "$other/$f" && continue
    echo "== diffoscope $dist/$f $other/$f"
    # Without the disassembly, which repeats every moved address: the rest says what moved.
    diffoscope --text - --no-progress --exclude-command '^objdump' \
        --max-text-report-size 300000 "$dist/$f" "$other/$f" || true
done
echo "FAIL: the second build differs (kept in $clone)" >&2
exit 1
