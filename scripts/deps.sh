# SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by ./run, ./test and .ci/run: installs the Debian/Ubuntu packages
# that are missing. Usage: vusk_need PACKAGE...
vusk_need() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    if ! command -v apt-get >/dev/null 2>&1; then
        echo "apt-get not found: please install ${missing[*]} by hand." >&2
        return 1
    fi
    vusk_apt_update
    # Through env, so that sudo, which clears the environment, passes it on.
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
}

# Updates apt's lists. A mirror caught in the middle of its sync serves lists whose size
# does not match their index ("Mirror sync in progress?"): tried again after a pause. When
# some list still fails, apt keeps the others and its older copies, which may well hold the
# packages asked for: the install that follows says when they do not.
vusk_apt_update() {
    local sudo="" attempt
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    for attempt in 1 2 3; do
        $sudo apt-get -o DPkg::Lock::Timeout=900 update -qq && return 0
        [ $attempt -lt 3 ] && { echo "apt-get update failed; again in $((attempt * 20)) s" >&2; sleep $((attempt * 20)); }
    done
    echo "apt-get update failed three times; installing from the lists apt has" >&2
}

# What building and testing the game needs.
VUSK_BUILD_PACKAGES=(cmake g++ ninja-build qt6-base-dev qt6-l10n-tools fonts-liberation2)

# Build folders and packages made in a root of another Debian than the host's
# (scripts/release.sh) carry its name, apart from the host's own: build-trixie/,
# dist/trixie/. One made against the host's Qt would otherwise be taken for up to date.
vusk_build_dir() { echo "$1${VUSK_ROOT_RELEASE:+-$VUSK_ROOT_RELEASE}"; }
vusk_dist_dir() { echo "dist${VUSK_ROOT_RELEASE:+/$VUSK_ROOT_RELEASE}"; }

vusk_configure_and_build() {  # build-dir [cmake options...]
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$dir" -j "$(nproc)"
}

# A build folder that found another Qt than the one at QT (a Qt cached under another key) is
# emptied: CMake keeps the Qt it found first and would go on linking the old one.
# Usage: vusk_build_dir_for BUILD-DIR QT
vusk_build_dir_for() {
    if [ -f "$1/CMakeCache.txt" ] && ! grep -qxF "Qt6_DIR:PATH=$2/lib/cmake/Qt6" "$1/CMakeCache.txt"; then
        rm -rf "$1"
    fi
    mkdir -p "$1"
}

# The npm packages of the repository's root (package.json), as package-lock.json pins them:
# `npm ci` when node_modules is missing or was installed from another lock file. The web
# build's recorder, the browser tests and the web benchmarks all take them from there.
vusk_npm_ci() {
    local root lock started=$SECONDS
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    command -v node > /dev/null || vusk_need nodejs
    # A node from elsewhere brings its own npm, which Debian's npm package would conflict with.
    command -v npm > /dev/null || vusk_need npm
    # puppeteer-core and selenium-webdriver download nothing by themselves; these say so to
    # any package that would, and selenium is always given the running driver.
    export PUPPETEER_SKIP_DOWNLOAD=1 SE_OFFLINE=true
    lock=$(sha256sum "$root/package-lock.json" | cut -c1-64)
    [ "$(cat "$root/node_modules/.vusk-lock" 2>/dev/null)" = "$lock" ] && return 0
    (cd "$root" && npm ci --no-audit --no-fund --loglevel=error)
    echo "$lock" > "$root/node_modules/.vusk-lock"
    echo "npm ci: $((SECONDS - started)) s"
}
