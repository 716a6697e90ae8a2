#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages for this machine's architecture into dist/ with Debian's own
# tools, from the source package in debian/: the tree's files are laid out as the source
# tree in build-deb/ (build-deb-RELEASE/ and dist/RELEASE/ in a root of another Debian,
# scripts/release.sh), where dpkg-buildpackage makes the source package and the binary
# packages, without a network. The source package, the game's package, its -dbgsym package
# and the .buildinfo (the toolchain that built them) go to dist/, and dist/SHA256SUMS lists
# the packages.
#
# The tests are ./test's: the package is built with DEB_BUILD_OPTIONS=nocheck unless
# DEB_BUILD_OPTIONS is set, in which case it is taken as it is.
# Usage: packaging/debian/package.sh [--deps-only]   (--deps-only: install what the build
#        needs, and build nothing)
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/deps.sh
. scripts/sums.sh
vusk_need dpkg-dev

# What debian/control asks for the build.
if ! dpkg-checkbuilddeps > /dev/null 2>&1; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    vusk_apt_update
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 build-dep \
        -y -qq --no-install-recommends ./
fi
[ "${1:-}" = --deps-only ] && exit 0

version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
dir=$(vusk_build_dir build-deb)
dist=$(vusk_dist_dir)
src=$dir/vusk-sandwich-$version
rm -rf "$dir"
mkdir -p "$src" "$dist"

# The source tree: the files git tracks, as they are now in the clone (a new file is part
# of the package once it is added to git, so that nothing a build or a test leaves in the
# tree slips in); in a tree that is not a clone, all but the build folders and what they
# made. Their modes are made the same whatever the umask they were checked out with, as the
# source package records them.
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    git ls-files -z --cached | while IFS= read -r -d '' f; do
        if [ -e "$f" ]; then printf '%s\0' "$f"; fi
    done | tar --null --no-recursion -T - -cf - | tar -xf - -C "$src"
else
    tar --exclude='./build*' --exclude=./dist --exclude=./node_modules --exclude=./.git \
        -cf - . | tar -xf - -C "$src"
fi
chmod -R u+w,go-w,a+rX "$src"

# Without a network: nothing the build does may fetch anything. (Without root, in a user
# namespace of its own where the system allows one.)
isolate=()
if [ "$(id -u)" -eq 0 ] && unshare --net true 2> /dev/null; then
    isolate=(unshare --net --)
elif unshare --user --map-root-user --net true 2> /dev/null; then
    isolate=(unshare --user --map-root-user --net --)
else
    echo "package.sh: cannot take the network away here; building with it" >&2
fi

export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS-nocheck}
# The source package first, then the binary packages from it; -J: as many jobs as cores.
(cd "$src" && "${isolate[@]}" dpkg-buildpackage -us -uc -Jauto)

# The source package goes beside the binary ones: the .buildinfo names it, and it is the
# same bytes from the same commit too.
packages=("vusk-sandwich_$version.dsc" "vusk-sandwich_$version.tar.xz"
          "vusk-sandwich_${version}_$arch.deb" "vusk-sandwich-dbgsym_${version}_$arch.deb")
buildinfo=vusk-sandwich_${version}_$arch.buildinfo
for f in "${packages[@]}" "$buildinfo"; do
    cp "$dir/$f" "$dist/$f"
done
vusk_sums "$dist" "${packages[@]}"
echo "Built in $dist: ${packages[*]} $buildinfo"
