#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

"""Writes THIRD-PARTY-NOTICES.txt for daygild.exe, which links Qt, the libraries Qt bundles, Qt's
plug-ins and the MinGW-w64 and GCC runtimes statically.

What goes in is read from the linker's map of daygild.exe: every archive member and object file
the linker took. Each of them must be Daygild's own (a path inside the build folder, or relative)
or match the `linked` patterns of a component in the component table (packaging/windows/
third-party.json); a component is listed when one of its patterns matched. A component takes its
name, version, copyright and license text from Qt's own qt_attribution.json files, or states them
in the table. Something linked that no component claims stops the notices from being written, so
that a new Qt module, bundled library or plug-in cannot ship without its notice.

Patterns are "ROOT:PATH" for a file linked whole and "ROOT:PATH(MEMBER)" for a member of an
archive, with shell wildcards; ROOT is one of the folders given with --root (qt, mingw, gcc).
"""

import argparse
import fnmatch
import json
import os
import re
import subprocess
import sys

LINE_END = "\r\n"  # read on Windows
RULE = "-" * 78
# Who hands out what Qt's attribution files describe: it comes in Qt's source.
QT_SUPPLIER = "Organization: The Qt Company Ltd."


class NoticeError(Exception):
    pass


def linked_inputs(link_map):
    """The files and archive members a GNU ld map says were linked: "PATH" for an object file
    loaded whole, "ARCHIVE(MEMBER)" for a member taken from an archive."""
    members = []
    objects = []
    section = None
    for line in link_map.splitlines():
        if line.startswith("Archive member included to satisfy reference by file"):
            section = "members"
            continue
        if line and not line[0].isspace() and section == "members" and "(" not in line:
            section = None
        if section == "members":
            found = re.match(r"^(\S+\.a)\(([^()]+)\)", line)
            if found:
                members.append((os.path.normpath(found.group(1)), found.group(2)))
            continue
        found = re.match(r"^LOAD (\S+)$", line)
        if found and not found.group(1).endswith(".a"):
            objects.append(os.path.normpath(found.group(1)))
    inputs = [f"{archive}({member})" for archive, member in members] + objects
    return list(dict.fromkeys(inputs))


def place_of(linked, roots, build_dir):
    """("own", None) for Daygild's own code, else (ROOT, path below it with the member)."""
    path = linked.split("(", 1)[0]
    if not os.path.isabs(path) or path.startswith(build_dir.rstrip("/") + "/"):
        return "own", None
    for name, folder in roots.items():
        folder = os.path.normpath(folder)
        if path.startswith(folder + "/"):
            return name, linked[len(folder) + 1:]
    raise NoticeError(f"daygild.exe links {linked}, which is neither Daygild's own nor from "
                      f"{', '.join(sorted(roots))}: say where it comes from")


def load_attributions(qt_source, folder):
    """The entries of a qt_attribution.json: Qt writes them with line breaks inside strings."""
    path = os.path.join(qt_source, folder, "qt_attribution.json")
    with open(path, encoding="utf-8") as file:
        entries = json.loads(file.read(), strict=False)
    return entries if isinstance(entries, list) else [entries]


def attribution_files(entry):
    """The license and copyright files an attribution entry names, beside its own file."""
    names = entry.get("LicenseFile", "").split() + entry.get("LicenseFiles", [])
    return names, entry.get("CopyrightFile")


def named_files(qt_source):
    """Every file that the attribution files below `qt_source` name, relative to it."""
    named = []
    for folder, _, files in os.walk(qt_source):
        if "qt_attribution.json" not in files:
            continue
        below = os.path.relpath(folder, qt_source)
        for entry in load_attributions(qt_source, below):
            licenses, copyright_file = attribution_files(entry)
            for name in licenses + ([copyright_file] if copyright_file else []):
                named.append(os.path.normpath(os.path.join(below, name)))
    return sorted(set(named))


def read_text(name, qt_source, source_root):
    """A license text: "qt:PATH" in Qt's source, an absolute path, or a path in Daygild's."""
    if name.startswith("qt:"):
        path = os.path.join(qt_source, name[3:])
    else:
        path = name if os.path.isabs(name) else os.path.join(source_root, name)
    try:
        with open(path, encoding="utf-8-sig") as file:  # a byte-order mark or two among them
            return file.read()
    except OSError as error:
        raise NoticeError(f"cannot read the license text {name}: {error}") from error


def component_notices(component, qt_source, source_root, values):
    """The notices of one component of the table, each a dictionary of name, version,
    copyright, license and text, and for the bill of materials the license's SPDX expression
    (license_id, empty where Qt gives none) and the supplier."""
    if "attribution" in component:
        folder = component["attribution"]
        wanted = component.get("ids")
        notices = []
        def text_of(name):
            return read_text("qt:" + os.path.normpath(os.path.join(folder, name)), qt_source,
                             source_root)
        for entry in load_attributions(qt_source, folder):
            if wanted and entry["Id"] not in wanted:
                continue
            licenses, copyright_file = attribution_files(entry)
            license_id = entry.get("LicenseId", "")
            notices.append({
                "name": entry["Name"],
                "version": entry.get("Version", ""),
                "copyright": text_of(copyright_file) if copyright_file
                else entry.get("Copyright", ""),
                "license": entry.get("License", "") + (f" ({license_id})" if license_id else ""),
                "text": "\n".join(text_of(name).rstrip() for name in licenses),
                "license_id": license_id,
                "supplier": QT_SUPPLIER,
            })
        if wanted and len(notices) != len(wanted):
            raise NoticeError(f"{folder}/qt_attribution.json lacks some of {wanted}")
        return notices
    text = "".join(read_text(name.format(**values), qt_source, source_root)
                   for name in component.get("license_files", []))
    return [{
        "name": component["name"].format(**values),
        "version": component.get("version", "").format(**values),
        "copyright": component["copyright"].format(**values),
        "license": component["license"].format(**values),
        "text": text,
        "license_id": component.get("license_id", ""),
        "supplier": component.get("supplier", ""),
    }]


def chosen_components(table, inputs, roots, build_dir):
    """The components whose patterns match something linked; fails on what none claims."""
    chosen = [component for component in table["components"] if not component.get("linked")]
    unclaimed = []
    for linked in inputs:
        root, below = place_of(linked, roots, build_dir)
        if root == "own":
            continue
        claimants = [component for component in table["components"]
                     if any(fnmatch.fnmatchcase(f"{root}:{below}", pattern)
                            for pattern in component.get("linked", []))]
        if not claimants:
            unclaimed.append(f"{root}:{below}")
        for component in claimants:
            if component not in chosen:
                chosen.append(component)
    if unclaimed:
        raise NoticeError("no component of the table claims what daygild.exe links:\n  "
                          + "\n  ".join(unclaimed))
    # In the table's order, which puts Qt first.
    return [component for component in table["components"] if component in chosen]


def field(label, value):
    lines = value.strip().splitlines() or [""]
    first, rest = lines[0], lines[1:]
    return "\n".join([f"{label}: {first.strip()}"] + [f"    {line.strip()}" for line in rest])


def all_notices(components, qt_source, source_root, values):
    return [notice for component in components
            for notice in component_notices(component, qt_source, source_root, values)]


def notices_text(table, components, qt_source, source_root, values):
    parts = ["\n".join(table["preamble"]).format(**values).rstrip() + "\n"]
    notices = all_notices(components, qt_source, source_root, values)
    parts.append(RULE)
    parts.append("Contents\n")
    parts.extend(f"  {number}. {notice['name']}"
                 for number, notice in enumerate(notices, 1))
    parts.append("")
    for number, notice in enumerate(notices, 1):
        parts.append(RULE)
        parts.append(f"{number}. {notice['name']}\n")
        if notice["version"]:
            parts.append(field("Version", notice["version"]))
        parts.append(field("Copyright", notice["copyright"]))
        parts.append(field("License", notice["license"]))
        if notice["text"]:
            parts.append("\n" + notice["text"].rstrip())
        parts.append("")
    for name in table.get("appendix", []):
        parts.append(RULE)
        parts.append(read_text(name, qt_source, source_root).rstrip())
        parts.append("")
    text = "\n".join(parts).rstrip("\n") + "\n"
    return text.replace("\r\n", "\n").replace("\n", LINE_END)


def archive_members(path):
    """The member names of a GNU ar archive, as the linker's map gives them."""
    names = []
    long_names = b""
    with open(path, "rb") as file:
        if file.read(8) != b"!<arch>\n":
            raise NoticeError(f"{path} is not an archive")
        while True:
            header = file.read(60)
            if len(header) < 60:
                return names
            name = header[:16].decode("ascii").rstrip()
            size = int(header[48:58].decode("ascii"))
            body_start = file.tell()
            if name == "//":
                long_names = file.read(size)
            elif name.startswith("/") and name[1:].isdigit():
                start = int(name[1:])
                names.append(long_names[start:long_names.index(b"/\n", start)].decode())
            elif name not in ("/", "/SYM64/"):
                names.append(name.rstrip("/"))
            file.seek(body_start + size + (size & 1))


def unknown_members(table, roots):
    """Patterns that name one member of an archive that has no such member: after an update of
    Qt they would never match, and their notice would be dropped without a word."""
    unknown = []
    for component in table["components"]:
        for pattern in component.get("linked", []):
            found = re.match(r"^(\w+):([^()*?\[]+)\(([^()*?\[]+)\)$", pattern)
            if not found:
                continue
            root, archive, member = found.groups()
            if member not in archive_members(os.path.join(roots[root], archive)):
                unknown.append(pattern)
    return unknown


def source_commit(source_dir):
    """The commit Daygild was built from, and whether its files were changed since."""
    def git(*arguments):
        return subprocess.run(["git", "-C", source_dir, *arguments], capture_output=True,
                              text=True, check=True).stdout.strip()
    try:
        commit = git("rev-parse", "HEAD")
        changed = git("status", "--porcelain", "--untracked-files=no")
    except (OSError, subprocess.CalledProcessError):
        return "(unknown: not built from a git checkout)"
    return commit + (", with local changes" if changed else "")


def main(arguments):
    # "files QT_SOURCE": what to take from Qt's source besides the attribution files themselves.
    if arguments[:1] == ["files"] and len(arguments) == 2:
        print("\n".join(named_files(arguments[1])))
        return 0
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--table", required=True, help="the component table (JSON)")
    parser.add_argument("--link-map", required=True, help="the linker's map of daygild.exe")
    parser.add_argument("--qt-source", required=True,
                        help="Qt's source, or the part of it with the attribution files")
    parser.add_argument("--root", action="append", default=[], metavar="NAME=FOLDER",
                        help="a folder that linked files come from, named for the patterns")
    parser.add_argument("--build-dir", required=True, help="where Daygild's own objects are")
    parser.add_argument("--source-dir", required=True, help="Daygild's source")
    parser.add_argument("--set", action="append", default=[], metavar="NAME=VALUE",
                        help="a value for {NAME} in the table's texts")
    parser.add_argument("--check-members", action="store_true",
                        help="also fail on a pattern naming a member its archive lacks")
    parser.add_argument("--output", required=True)
    parser.add_argument("--components", metavar="PATH",
                        help="also write the listed components (name, version, license, "
                             "supplier) as JSON, for the bill of materials")
    options = parser.parse_args(arguments)
    roots = dict(root.split("=", 1) for root in options.root)
    values = dict(value.split("=", 1) for value in options.set)
    values.setdefault("commit", source_commit(options.source_dir))
    try:
        with open(options.table, encoding="utf-8") as file:
            table = json.load(file)
        if options.check_members:
            unknown = unknown_members(table, roots)
            if unknown:
                raise NoticeError("the table names members that their archives lack:\n  "
                                  + "\n  ".join(unknown))
        with open(options.link_map, encoding="utf-8", errors="replace") as file:
            inputs = linked_inputs(file.read())
        if not inputs:
            raise NoticeError(f"{options.link_map} names nothing linked")
        components = chosen_components(table, inputs, roots, os.path.normpath(options.build_dir))
        text = notices_text(table, components, options.qt_source, options.source_dir, values)
        listed = [{key: notice[key] for key in
                   ("name", "version", "license", "license_id", "supplier")}
                  for notice in all_notices(components, options.qt_source, options.source_dir,
                                            values)]
    except NoticeError as error:
        print(f"daygild: third-party notices: {error}", file=sys.stderr)
        return 1
    with open(options.output, "w", encoding="utf-8", newline="") as file:
        file.write(text)
    if options.components:
        with open(options.components, "w", encoding="utf-8") as file:
            json.dump(listed, file, indent=2, ensure_ascii=False)
            file.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
