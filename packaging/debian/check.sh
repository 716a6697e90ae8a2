#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian packages built by `./package deb`: lintian, at its most pedantic, on the
# source package and the binary packages; then what lintian does not look at: one version
# everywhere, the records beside the packages (SHA256SUMS, the .buildinfo) matching them,
# the debugging symbols matching the game, and the desktop entry and AppStream metainfo
# (desktop-file-validate, appstreamcli) with what they name.
# Usage: packaging/debian/check.sh [dist/vusk-sandwich_VERSION_ARCH.deb]
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/deps.sh
vusk_need lintian desktop-file-utils appstream binutils

dist=$(vusk_dist_dir)
deb=${1:-$(ls "$dist"/vusk-sandwich_*_"$(dpkg --print-architecture)".deb | tail -n 1)}
dist=$(dirname "$deb")
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
dbgsym=$dist/vusk-sandwich-dbgsym_${version}_$arch.deb
buildinfo=$dist/vusk-sandwich_${version}_$arch.buildinfo
dsc=$dist/vusk-sandwich_$version.dsc
tarball=$dist/vusk-sandwich_$version.tar.xz
# The upload as dpkg-buildpackage left it: the source package, the binary packages and the
# .buildinfo, whose copies are in dist/.
changes=$(vusk_build_dir build-deb)/vusk-sandwich_${version}_$arch.changes
fail=0
bad() { echo "FAIL: $*" >&2; fail=1; }
for f in "$dsc" "$tarball" "$dbgsym" "$buildinfo" "$changes"; do
    [ -f "$f" ] || { echo "FAIL: no $f: run ./package deb" >&2; exit 1; }
done

# Lintian's overrides are explained in debian/source/lintian-overrides. (It warns when run
# as root, as CI does; it only reads the packages.)
lintian --pedantic --display-info --fail-on warning "$changes" \
    2> >(grep -v '^running with root privileges is not recommended!$' >&2) || bad "lintian"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp/deb"
dpkg-deb -x "$dbgsym" "$tmp/dbgsym"

# One version: the package's name and control file, the metainfo's release, the man page.
[[ $(basename "$deb") == vusk-sandwich_${version}_$arch.deb ]] || bad "file name does not carry version $version"
grep -q "<release version=\"$version\" date=\"[0-9-]*\"/>" "$tmp"/deb/usr/share/metainfo/*.xml ||
    bad "the metainfo has no release $version"
zcat "$tmp"/deb/usr/share/man/man6/vusk-sandwich.6.gz | grep -q "^\.TH .*\"Vusk sandwich $version\"" ||
    bad "the man page is not of version $version"

# The records beside the packages are of these very files, and so lintian saw them.
recorded() {  # FILE RECORD: RECORD's Checksums-Sha256 names FILE as it is
    sed -n '/^Checksums-Sha256:/,/^[^ ]/p' "$2" |
        grep -qE "^ $(sha256sum "$1" | cut -d ' ' -f 1) [0-9]+ $(basename "$1")$"
}
for f in "$dsc" "$tarball" "$deb" "$dbgsym" "$buildinfo"; do
    recorded "$f" "$changes" || bad "$(basename "$f") is not the one lintian checked ($changes)"
done
for f in "$dsc" "$tarball" "$deb" "$dbgsym"; do
    grep -qxF "$(sha256sum "$f" | cut -d ' ' -f 1)  $(basename "$f")" "$dist/SHA256SUMS" ||
        bad "$dist/SHA256SUMS does not list $(basename "$f") as it is"
done
for f in "$dsc" "$deb" "$dbgsym"; do
    recorded "$f" "$buildinfo" || bad "$(basename "$buildinfo") does not record $(basename "$f") as it is"
done
recorded "$tarball" "$dsc" || bad "$(basename "$dsc") does not record $(basename "$tarball") as it is"
grep -q '^Installed-Build-Depends:' "$buildinfo" || bad "the .buildinfo names no build root"

# The debugging symbols are those of this build of the game (by its build ID).
id=$(readelf -n "$tmp/deb/usr/games/vusk-sandwich" | sed -n 's/^ *Build ID: *//p')
[ -n "$id" ] || bad "the game has no build ID"
[ -f "$tmp/dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" ] ||
    bad "$(basename "$dbgsym") has no symbols for build ID $id"

# The desktop entry starts a program of the package and shows an icon of the package; the
# only dependency dpkg-shlibdeps cannot see is the font the window is measured in.
desktop=$(echo "$tmp"/deb/usr/share/applications/*.desktop)
exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$tmp/deb$exec" ] && [ -f "$tmp/deb$exec" ] || bad "the desktop entry starts $exec, which the package lacks"
icon=$(sed -n 's/^Icon=//p' "$desktop")
ls "$tmp"/deb/usr/share/icons/hicolor/*/apps/"$icon".png > /dev/null 2>&1 || bad "no icon $icon in the package"
depends=$(dpkg-deb -f "$deb" Depends)
grep -q -E '(^|, )fonts-liberation2( |,|$)' <<<"$depends" || bad "Depends lacks fonts-liberation2: $depends"
desktop-file-validate "$desktop" || bad "desktop-file-validate"
appstreamcli validate --no-net "$tmp"/deb/usr/share/metainfo/*.xml || bad "appstreamcli validate"

[ $fail -eq 0 ] && echo "$deb: $(find "$tmp/deb" -type f | wc -l) files, $(stat -c %s "$deb") bytes, Depends: $depends"
exit $fail
