#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the source package's autopkgtest (debian/tests) on this system with autopkgtest's
# null runner, as Debian's CI would in a testbed: it installs the package built by
# `./package deb` and what the test needs, with apt-get, and runs the test. The package
# is purged afterwards; what the test needed stays installed.
# Needs root (or sudo) and a machine where vusk-sandwich is not installed.
# Usage: packaging/debian/autopkgtest.sh [DEB]
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/deps.sh
vusk_need autopkgtest

deb=$(realpath "${1:-$(ls "$(vusk_dist_dir)"/vusk-sandwich_*_"$(dpkg --print-architecture)".deb | tail -n 1)}")
version=$(dpkg-deb -f "$deb" Version)
dsc=$(dirname "$deb")/vusk-sandwich_$version.dsc
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if dpkg-query -W -f='${Status}' vusk-sandwich 2>/dev/null | grep -q "ok installed"; then
    echo "vusk-sandwich is already installed; purge it first" >&2
    exit 1
fi

status=0
$sudo env DEBIAN_FRONTEND=noninteractive autopkgtest --no-built-binaries "$dsc" "$deb" -- null || status=$?
$sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 purge -y -qq vusk-sandwich
# 0: every test passed; 2: some were skipped, which none of ours may be.
[ $status -eq 0 ] || { echo "FAIL: autopkgtest exited with $status" >&2; exit 1; }
