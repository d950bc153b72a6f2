# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# shellcheck shell=bash
# The Debian packages a script needs: installed where they are missing, through apt-get as root,
# once the package system is free.

# Runs a command as root: directly when we are root, through sudo otherwise.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null; then
        sudo "$@"
    else
        echo "daygild: '$*' needs root; run as root or install sudo" >&2
        exit 1
    fi
}

# The locks of dpkg, of the package lists and of the download cache. apt-get waits for the first
# two when told to (DPkg::Lock::Timeout) but fails at once on the others, so we wait for all.
PACKAGE_LOCKS=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock
               /var/cache/apt/archives/lock)
# An unattended upgrade can hold them for minutes.
PACKAGE_LOCK_WAIT=600

# Prints "PID COMMAND" of a process that holds one of the package system's locks; nothing when
# none does. lslocks gives the path only to root, so a lock is also known by device and inode.
package_lock_holder() {
    command -v lslocks >/dev/null || return 0
    local file ids=()
    for file in "${PACKAGE_LOCKS[@]}"; do
        [ -e "$file" ] && ids+=("$(stat -c '%Hd:%Ld %i' "$file")")
    done
    lslocks --noheadings --raw --output PID,COMMAND,MAJ:MIN,INODE,PATH 2>/dev/null |
        awk -v paths="${PACKAGE_LOCKS[*]}" -v ids="$(printf '%s,' "${ids[@]}")" '
            BEGIN { split(paths, p, " "); for (i in p) path[p[i]] = 1
                    split(ids, d, ","); for (i in d) id[d[i]] = 1 }
            !found && ($5 in path || ($3 " " $4) in id) { print $1, $2; found = 1 }'
}

# Waits until no process holds the package system's locks, saying for whom; fails after
# PACKAGE_LOCK_WAIT seconds.
wait_for_package_system() {
    local deadline=$((SECONDS + PACKAGE_LOCK_WAIT)) holder told=
    while holder=$(package_lock_holder) && [ -n "$holder" ]; do
        if [ $SECONDS -ge $deadline ]; then
            echo "daygild: the package system is still in use by ${holder#* }" \
                "(process ${holder%% *}) after $((PACKAGE_LOCK_WAIT / 60)) minutes; try again later" >&2
            return 1
        fi
        if [ "$holder" != "$told" ]; then
            echo "daygild: waiting up to $((PACKAGE_LOCK_WAIT / 60)) minutes for the package system," \
                "in use by ${holder#* } (process ${holder%% *})" >&2
            told=$holder
        fi
        sleep 2
    done
    if [ -n "$told" ]; then echo "daygild: the package system is free" >&2; fi
}

# Every apt-get call of the project: as root, once the package system is free, and with apt-get
# itself waiting for dpkg's locks should another program take them in between.
apt_get() {
    if ! command -v apt-get >/dev/null; then
        echo "daygild: 'apt-get $1' is needed here, and this machine has no apt-get" >&2
        exit 1
    fi
    wait_for_package_system || exit 1
    local root=as_root
    # A source download lands in the current folder and needs no root; it stays the user's.
    [ "$1" = source ] && root=
    $root env DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout="$PACKAGE_LOCK_WAIT" "$@"
}

# Installs the Debian packages given that are missing. Without apt-get (another system, or a
# machine set up by other means) or with DAYGILD_NO_INSTALL=1 it installs nothing and goes on, so
# that CMake names what it does not find.
install_missing() {
    local missing=() package reason=
    if [ "${DAYGILD_NO_INSTALL:-}" = 1 ]; then
        reason="DAYGILD_NO_INSTALL=1"
    elif ! command -v apt-get >/dev/null; then
        reason="no apt-get here"
    fi
    if [ -n "$reason" ]; then
        echo "daygild: $reason, so nothing is installed; the build needs"
        echo "  Qt 6 Widgets and Test, Qt's translations, RapidJSON, CMake, Ninja, a C++20 compiler,"
        echo "  fonts with Chinese glyphs"
        echo "  and for the tests Xvfb, openbox, xdotool, xprop, xmessage, ImageMagick, libfiu, gio,"
        echo "  weston with Qt's Wayland plug-in, shellcheck"
        return 0
    fi
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "daygild: installing Debian packages: ${missing[*]}"
    # A fresh machine has no package lists yet; read them once and try again.
    if ! apt_get install -y --no-install-recommends "${missing[@]}"; then
        apt_get update
        apt_get install -y --no-install-recommends "${missing[@]}" || {
            echo "daygild: could not install: ${missing[*]}" >&2
            exit 1
        }
    fi
}

# debian_mirror SUITE [APT_FOLDER]: the first mirror that apt's sources in APT_FOLDER (/etc/apt
# unless given) name for SUITE, one-line (sources.list, then sources.list.d/*.list) or deb822
# (sources.list.d/*.sources); Debian's own when none does.
debian_mirror() {
    local suite=$1 folder=${2:-/etc/apt} mirror
    mirror=$(
        shopt -s nullglob
        cat "$folder/sources.list" "$folder"/sources.list.d/*.list 2>/dev/null |
            sed -n 's/^deb[ \t]\+\(\[[^]]*\][ \t]*\)\?//p' | awk -v suite="$suite" '$2 == suite { print $1 }'
        awk -v suite="$suite" 'BEGIN { RS = ""; FS = "\n" }
            { types = uris = suites = ""
              for (i = 1; i <= NF; i++) {
                  if ($i ~ /^Types:/) types = " " substr($i, 7) " "
                  else if ($i ~ /^URIs:/) uris = substr($i, 6)
                  else if ($i ~ /^Suites:/) suites = " " substr($i, 8) " "
              }
              if (types ~ /[ \t]deb[ \t]/ && suites ~ ("[ \t]" suite "[ \t]")) {
                  split(uris, first, " "); print first[1]
              } }' /dev/null "$folder"/sources.list.d/*.sources
    )
    mirror=${mirror%%$'\n'*}
    echo "${mirror:-http://deb.debian.org/debian}"
}
