# SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Qt for another platform than this machine's (Windows, WebAssembly), built from Debian's
# source of the system's own qt6-base, whose tools (moc, rcc) the build uses, and kept outside
# the clone. Sourced after scripts/deps.sh by the packaging scripts; the cache is
# scripts/release.sh's.
#   VUSK_CACHE   where the Qt builds live (default ${XDG_CACHE_HOME:-~/.cache}/vusk-sandwich)

. "$(dirname "${BASH_SOURCE[0]}")/release.sh"

# The version of the host's Qt, e.g. 6.4.2 for Debian's 6.4.2+dfsg-10.
vusk_qt_version() {
    local v
    v=$(dpkg-query -W -f='${Version}' qt6-base-dev)
    v=${v%%+*}
    echo "${v%%-*}"
}

# Debian's source of the system's qt6-base (the Qt the host tools come from), unpacked once
# under CACHE/src/VERSION; prints its folder. Adds a deb-src line when apt has none. Each Qt
# version has its own folder: a Debian 12 host and a Debian 13 root build beside each other.
# Usage: vusk_qt_source CACHE
vusk_qt_source() {
    local cache host_qt qt_version src="" d sudo=""
    host_qt=$(dpkg-query -W -f='${Version}' qt6-base-dev)      # e.g. 6.4.2+dfsg-10
    qt_version=$(vusk_qt_version)
    cache=$1/src/$qt_version
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    mkdir -p "$1/src"
    exec 7>"$1/src/lock-$qt_version"
    flock 7
    for d in "$cache"/qt6-base-*/; do
        [ -f "$d.cmake.conf" ] && grep -q "\"$qt_version\"" "$d.cmake.conf" && src=${d%/}
    done
    if [ -z "$src" ]; then
        if ! apt-cache showsrc qt6-base 2>/dev/null | grep '^Package: qt6-base' >/dev/null; then
            if [ -f /etc/apt/sources.list.d/debian.sources ]; then
                sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
                    | $sudo tee /etc/apt/sources.list.d/vusk-deb-src.sources >/dev/null
            else
                sed -n 's/^deb /deb-src /p' /etc/apt/sources.list \
                    | $sudo tee /etc/apt/sources.list.d/vusk-deb-src.list >/dev/null
            fi
            vusk_apt_update >&2
        fi
        rm -rf "$cache" && mkdir -p "$cache"
        (cd "$cache" && apt-get source -qq "qt6-base=$host_qt" >/dev/null 2>&1 \
            || apt-get source -qq qt6-base >/dev/null) >&2
        src=$(echo "$cache"/qt6-base-*/)
        src=${src%/}
        grep -q "\"$qt_version\"" "$src/.cmake.conf" || { echo "Qt source is not $qt_version" >&2; return 1; }
    fi
    exec 7>&-
    echo "$src"
}

# Builds a Qt once: runs BUILD (a function that builds it into PREFIX) unless PREFIX holds a
# finished build, and marks it finished with DESCRIPTION. Builds of the same PREFIX take
# turns: one under way, from another script or a CI run's background, is waited for, and
# then found finished. A Qt of other options (another PREFIX) builds beside it.
# Usage: vusk_qt_build_once PREFIX DESCRIPTION BUILD
vusk_qt_build_once() {
    local prefix=$1 description=$2 build=$3
    mkdir -p "$vusk_cache"
    exec 9>"$vusk_cache/lock-$(basename "$prefix")"
    flock -n 9 || { echo "== Waiting for the build of $(basename "$prefix") under way"; flock 9; }
    if [ ! -f "$prefix/vusk-complete" ]; then
        "$build"
        echo "$description" > "$prefix/vusk-complete"
    fi
    exec 9>&-
}
