# SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian release whose toolchain builds what players get from us: Qt's source and its
# host tools, MinGW-w64, the compilers. On a host of that release everything runs on the
# host itself. On an older Debian it runs in a root of that release, made once with
# Debian's debootstrap and kept beside the Qt builds; the clone and the cache are mounted
# into it at their own paths, so a path means the same inside and out (the host's Wine and
# ctest run what the root built). Sourced after scripts/deps.sh.
#
#   vusk_release_run [--as-root] COMMAND...   runs COMMAND with the release's toolchain,
#                     in the folder it was called from; in the root as the caller, or as
#                     root with --as-root (which installing there needs)
#   vusk_release_need PACKAGE...   installs what is missing, there
#   vusk_release_path PATH         where the host sees a file of the release's system
#
#   VUSK_CACHE   where the root and the Qt builds live (default ${XDG_CACHE_HOME:-~/.cache}/vusk-sandwich)

# The release. Moving to the next Debian is this line.
vusk_release=trixie

vusk_cache=${VUSK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vusk-sandwich}
vusk_release_root=$vusk_cache/debian-$vusk_release
vusk_clone=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

vusk_on_release() {
    [ "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" = "$vusk_release" ]
}

vusk_release_path() {
    if vusk_on_release; then echo "$1"; else echo "$vusk_release_root$1"; fi
}

# The root, made once under a lock: scripts that run at once (CI's background Qt build and
# its tests) wait for one another. Packages come from the host's own Debian mirror, with the
# release's updates and security fixes, and their sources (Qt is built from Debian's).
vusk_release_make() {
    [ -f "$vusk_release_root/vusk-complete" ] && return 0
    local sudo="" mirror security started=$SECONDS
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    mkdir -p "$vusk_cache"
    exec 8>"$vusk_cache/lock-debian-$vusk_release"
    flock -n 8 || { echo "== Waiting for the Debian $vusk_release root being made" >&2; flock 8; }
    if [ ! -f "$vusk_release_root/vusk-complete" ]; then
        echo "== Making a Debian $vusk_release root in $vusk_release_root (once)" >&2
        vusk_need debootstrap >&2
        mirror=$(cat /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null \
                 | sed -n 's|^URIs: *\([^ ]*/debian\)/*$|\1|p; s|^deb \(\[[^]]*\] \)\?\([^ ]*/debian\)/* .*|\2|p' \
                 | head -n 1 || true)
        mirror=${mirror:-http://deb.debian.org/debian}
        security=${mirror%/debian}/debian-security
        $sudo rm -rf "$vusk_release_root" "$vusk_release_root.tmp"
        $sudo debootstrap --variant=minbase "$vusk_release" "$vusk_release_root.tmp" "$mirror" \
            > "$vusk_cache/debootstrap.log" 2>&1 \
            || { tail -20 "$vusk_cache/debootstrap.log" >&2; return 1; }
        $sudo rm -f "$vusk_release_root.tmp/etc/apt/sources.list"
        printf '%s\n' "Types: deb deb-src" "URIs: $mirror" \
                      "Suites: $vusk_release $vusk_release-updates" "Components: main" \
                      "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" "" \
                      "Types: deb deb-src" "URIs: $security" "Suites: $vusk_release-security" \
                      "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" \
            | $sudo tee "$vusk_release_root.tmp/etc/apt/sources.list.d/debian.sources" > /dev/null
        $sudo mv "$vusk_release_root.tmp" "$vusk_release_root"
        echo "Debian $vusk_release from $mirror" | $sudo tee "$vusk_release_root/vusk-complete" > /dev/null
        echo "== Root made in $((SECONDS - started)) s" >&2
    fi
    exec 8>&-
}

vusk_release_run() {
    local user=(--userspec="$(id -u):$(id -g)") home=/tmp sudo="" name
    [ "$(id -u)" -eq 0 ] && home=/root
    if [ "${1:-}" = --as-root ]; then
        user=() home=/root
        shift
    fi
    vusk_on_release && { "$@"; return; }
    vusk_release_make
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    # The environment is the release's own, but for the project's settings; the build
    # folders of the root carry the release's name (scripts/deps.sh, vusk_build_dir).
    local env=(HOME="$home" LANG=C.UTF-8 TERM="${TERM:-dumb}" DEBIAN_FRONTEND=noninteractive
               PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
               VUSK_CACHE="$vusk_cache" VUSK_ROOT_RELEASE="$vusk_release")
    for name in $(compgen -e); do
        [[ $name == VUSK_* && $name != VUSK_CACHE && $name != VUSK_ROOT_RELEASE ]] \
            && env+=("$name=${!name}")
    done
    # A mount namespace of its own: the mounts end with the command, whatever becomes of it.
    $sudo unshare --mount --propagation private -- bash -euc '
        r=$1 clone=$2 cache=$3; shift 3
        mount -t proc proc "$r/proc"
        mount --rbind /dev "$r/dev"
        mount --rbind /sys "$r/sys"
        for d in "$cache" "$clone"; do
            mkdir -p "$r$d"
            mount --bind "$d" "$r$d"
        done
        cp -L /etc/resolv.conf "$r/etc/resolv.conf"
        exec chroot "$@"' \
        _ "$vusk_release_root" "$vusk_clone" "$vusk_cache" \
        "${user[@]}" "$vusk_release_root" env -i "${env[@]}" \
        bash -c 'cd "$1" && shift && exec "$@"' _ "$PWD" "$@"
}

vusk_release_need() {
    vusk_on_release && { vusk_need "$@"; return; }
    vusk_release_run --as-root bash -c '. "$1/scripts/deps.sh" && shift && vusk_need "$@"' _ "$vusk_clone" "$@"
}
