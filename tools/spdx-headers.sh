#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

# Gives each file that git knows and that can carry a comment a header naming its copyright and
# license (REUSE, https://reuse.software), in the comment of its kind, where it has none yet: so
# it can run again after other work is merged, and leaves every file with a header as it is.
# Files that cannot carry one (pictures, JSON, the fuzzers' seeds and others read byte for byte,
# the Debian source package) are covered by .reuse/dep5 instead; `reuse lint` checks both.
# A shebang stays the first line and an XML declaration the first of its file.
# Usage: tools/spdx-headers.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

COPYRIGHT="2026 The Daygild developers"
# The tags are spelled in two parts, so that reuse does not take these lines for this file's own.
COPYRIGHT_TAG="SPDX-File""CopyrightText:"
LICENSE_TAG="SPDX-License""-Identifier:"

# The comment style of a file: hash, slash, xml, markdown or troff; nothing for a file that takes
# no header.
style_of() {
    case $1 in
        # The toolchain file's bytes key the cache of the static Windows Qt, hours of building.
        LICENSE | LICENSES/* | .reuse/* | debian/* | tools/windows/mingw-toolchain.cmake) ;;
        *.sh | *.py | *.cmake | */CMakeLists.txt | CMakeLists.txt | *.supp | .gitignore | \
            .shellcheckrc | .clang-format | .gitattributes | *.desktop | .ci/* | \
            tools/pbuilder-hooks/*) echo hash ;;
        *.cpp | *.h | *.c | *.rc) echo slash ;;
        *.wxs | *.xml.in | *.svg) echo xml ;;
        *.md) echo markdown ;;
        *.1.in) echo troff ;;
    esac
}

# The software-centre entry's own text is under CC0, as AppStream asks of metadata.
license_of() {
    case $1 in
        *.metainfo.xml.in) echo CC0-1.0 ;;
        *) echo MIT ;;
    esac
}

# header STYLE LICENSE: the lines to add, with the blank line that parts them from the rest.
header() {
    local lines=("$COPYRIGHT_TAG $COPYRIGHT" "$LICENSE_TAG $2")
    case $1 in
        hash) printf '# %s\n' "${lines[@]}" && echo ;;
        slash) printf '// %s\n' "${lines[@]}" && echo ;;
        xml) printf '<!-- %s -->\n' "${lines[@]}" ;;
        markdown) printf '<!-- %s -->\n' "${lines[@]}" && echo ;;
        troff) printf '.\\" %s\n' "${lines[@]}" ;;
    esac
}

# The whole run is one function, read before it starts, and the script ends on the line that
# calls it: the run rewrites this script too, and bash reads a script as it goes.
add_headers() {
    local file style first new added=0
    while IFS= read -r -d '' file; do
        style=$(style_of "$file")
        if [ -z "$style" ] || [ ! -f "$file" ] || [ -L "$file" ]; then
            continue
        fi
        # A header sits in the first lines; the tag further down is only a mention of it. grep
        # reads all of them (-c), so that head never writes into a closed pipe.
        if head -n 12 "$file" | grep -c -F "$LICENSE_TAG" >/dev/null; then
            continue
        fi
        new=$(mktemp)
        first=$(head -n 1 "$file")
        if [[ $first == '#!'* || ($style == xml && $first == '<?xml'*) ]]; then
            { printf '%s\n' "$first"; header "$style" "$(license_of "$file")"; tail -n +2 "$file"; } >"$new"
        else
            { header "$style" "$(license_of "$file")"; cat "$file"; } >"$new"
        fi
        # The file keeps its mode (scripts stay executable).
        cat "$new" >"$file"
        rm -f "$new"
        added=$((added + 1))
    done < <(git ls-files -z)
    echo "daygild: added a license header to $added files"
}
add_headers; exit
