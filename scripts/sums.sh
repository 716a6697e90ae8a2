# SPDX-FileCopyrightText: 2026 The Vusk sandwich developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the packaging scripts: SHA256SUMS beside the packages, the list a player
# checks a rebuild against (`sha256sum -c SHA256SUMS` in the folder of the rebuild).
#
#   vusk_sums FOLDER FILE...   records the FILEs (names in FOLDER) in FOLDER/SHA256SUMS,
#                              keeping the lines of the other packages still there
vusk_sums() {
    local dir=$1 line name f keep
    shift
    local sums=$dir/SHA256SUMS lines=()
    if [ -f "$sums" ]; then
        while IFS= read -r line; do
            name=${line#*  }
            keep=1
            for f in "$@"; do [ "$name" = "$f" ] && keep=0; done
            [ $keep -eq 1 ] && [ -f "$dir/$name" ] && lines+=("$line")
        done < "$sums"
    fi
    while IFS= read -r line; do lines+=("$line"); done < <(cd "$dir" && sha256sum -- "$@")
    # Sorted by name, in the same order whatever the locale.
    printf '%s\n' "${lines[@]}" | LC_ALL=C sort -k 2 > "$sums.new"
    mv "$sums.new" "$sums"
}
