#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

"""Writes the bill of materials of one artefact of a release as an SPDX 2.3 JSON document.

  windows ARTEFACT --components JSON --exe daygild.exe --version V --output OUT
      The zip or the installer: daygild.exe inside it, with its checksum, and every component
      that the exe carries statically, as the third-party notices list them (the components file
      that tools/windows/third_party_notices.py writes beside THIRD-PARTY-NOTICES.txt).
  deb ARTEFACT --output OUT
      The Debian package: the packages its Depends field names, with their versions.

The document depends on the artefact alone: its time is SOURCE_DATE_EPOCH (else the artefact's
modification time) and its namespace is made from the artefact's name and checksum.
"""

import argparse
import datetime
import hashlib
import json
import os
import re
import subprocess
import sys

HOMEPAGE = "https://github.com/daygild/daygild"
PROJECT_SUPPLIER = "Organization: The Daygild developers"
DEBIAN_SUPPLIER = "Organization: Debian"
# A license identifier or an operator of an SPDX license expression.
LICENSE_TOKEN = re.compile(r"^(?:[A-Za-z0-9][A-Za-z0-9.+-]*|\(|\))$")
OPERATORS = ("AND", "OR", "WITH")


class BillError(Exception):
    pass


def sha256_of(path):
    digest = hashlib.sha256()
    with open(path, "rb") as file:
        for block in iter(lambda: file.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def spdx_id(text):
    """An SPDX element or license reference id made of what `text` allows."""
    return re.sub(r"[^A-Za-z0-9.-]+", "-", text).strip("-")


def license_expression(license_id, license_name, references):
    """An SPDX license expression for a license as the notices give it. Qt's attribution files
    write most as SPDX does, some with a lower-case operator ("FTL or GPL-2.0"), some with a name
    of their own ("ICC License") or none at all (public domain): those become LicenseRef-...
    entries, added to `references` with the license's name."""
    tokens = license_id.replace("(", " ( ").replace(")", " ) ").split()
    words = [token.upper() if token.upper() in OPERATORS else token for token in tokens]
    terms = [word for word in words if word not in ("(", ")")]
    # Identifiers and operators take turns, beginning and ending with an identifier.
    well_formed = (len(terms) % 2 == 1
                   and all((term in OPERATORS) == (index % 2 == 1)
                           for index, term in enumerate(terms))
                   and all(LICENSE_TOKEN.match(word) for word in words))
    if well_formed:
        for word in words:
            if word.startswith("LicenseRef-"):
                references.setdefault(word, license_name or word)
        return " ".join(words).replace("( ", "(").replace(" )", ")")
    name = license_name or license_id
    if not name:
        return "NOASSERTION"
    reference = "LicenseRef-" + spdx_id(license_id or license_name)
    references.setdefault(reference, name)
    return reference


def package(identifier, name, version, supplier, license_declared="NOASSERTION",
            checksum=None, file_name=None):
    entry = {
        "SPDXID": identifier,
        "name": name,
        "versionInfo": version or "NOASSERTION",
        "supplier": supplier or "NOASSERTION",
        "downloadLocation": "NOASSERTION",
        "filesAnalyzed": False,
        "licenseConcluded": "NOASSERTION",
        "licenseDeclared": license_declared,
        "copyrightText": "NOASSERTION",
    }
    if file_name:
        entry["packageFileName"] = file_name
    if checksum:
        entry["checksums"] = [{"algorithm": "SHA256", "checksumValue": checksum}]
    return entry


def document(artefact, version, packages, relationships, references):
    """The whole document; its first package is the artefact, which the document describes."""
    checksum = sha256_of(artefact)
    name = os.path.basename(artefact)
    epoch = os.environ.get("SOURCE_DATE_EPOCH") or str(int(os.stat(artefact).st_mtime))
    created = datetime.datetime.fromtimestamp(int(epoch), datetime.timezone.utc)
    described = package("SPDXRef-Artefact", name, version, PROJECT_SUPPLIER, "MIT", checksum, name)
    described["downloadLocation"] = f"{HOMEPAGE}/releases"
    described["homepage"] = HOMEPAGE
    return {
        "spdxVersion": "SPDX-2.3",
        "dataLicense": "CC0-1.0",
        "SPDXID": "SPDXRef-DOCUMENT",
        "name": f"{name} {version}",
        "documentNamespace": f"{HOMEPAGE}/spdx/{name}-{checksum}",
        "creationInfo": {
            "created": created.strftime("%Y-%m-%dT%H:%M:%SZ"),
            "creators": [PROJECT_SUPPLIER, "Tool: daygild-bill_of_materials"],
        },
        "documentDescribes": ["SPDXRef-Artefact"],
        "packages": [described] + packages,
        "relationships": [{"spdxElementId": "SPDXRef-DOCUMENT", "relationshipType": "DESCRIBES",
                           "relatedSpdxElement": "SPDXRef-Artefact"}] + relationships,
        "hasExtractedLicensingInfos": [
            {"licenseId": reference, "name": name,
             "extractedText": f"{name}: see THIRD-PARTY-NOTICES.txt beside daygild.exe"}
            for reference, name in sorted(references.items())],
    }


def relationship(element, kind, related, comment=None):
    entry = {"spdxElementId": element, "relationshipType": kind, "relatedSpdxElement": related}
    if comment:
        entry["comment"] = comment
    return entry


def windows_bill(artefact, components_path, exe, version):
    with open(components_path, encoding="utf-8") as file:
        components = json.load(file)
    if not components:
        raise BillError(f"{components_path} lists no components")
    references = {}
    packages = [package("SPDXRef-daygild.exe", "daygild.exe", version, PROJECT_SUPPLIER, "MIT",
                        sha256_of(exe), "daygild.exe")]
    relationships = [relationship("SPDXRef-Artefact", "CONTAINS", "SPDXRef-daygild.exe")]
    for number, component in enumerate(components, 1):
        identifier = f"SPDXRef-Component-{number}-{spdx_id(component['name'])[:60]}"
        license_declared = license_expression(component["license_id"], component["license"],
                                              references)
        packages.append(package(identifier, component["name"], component["version"],
                                component["supplier"], license_declared))
        relationships.append(relationship("SPDXRef-daygild.exe", "STATIC_LINK", identifier))
    return document(artefact, version, packages, relationships, references)


def depends_of(deb):
    """The Depends field of a package as (alternatives, each (name, version constraint))."""
    try:
        field = subprocess.run(["dpkg-deb", "--field", deb, "Depends"], capture_output=True,
                               text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError) as error:
        raise BillError(f"cannot read the Depends of {deb}: {error}") from error
    groups = []
    for group in field.replace("\n", " ").split(","):
        alternatives = []
        for alternative in group.split("|"):
            found = re.match(r"^\s*([a-z0-9][a-z0-9+.-]*)(?::\S+)?\s*(?:\(([^)]*)\))?\s*$",
                             alternative)
            if not found:
                raise BillError(f"{deb}: a Depends entry not understood: {alternative.strip()}")
            alternatives.append((found.group(1), " ".join((found.group(2) or "").split())))
        groups.append(alternatives)
    return [group for group in groups if group]


def version_of(deb):
    return subprocess.run(["dpkg-deb", "--field", deb, "Version"], capture_output=True,
                          text=True, check=True).stdout.strip()


def deb_bill(artefact):
    packages = []
    relationships = []
    for alternatives in depends_of(artefact):
        names = [name for name, _ in alternatives]
        for name, constraint in alternatives:
            identifier = f"SPDXRef-Package-{spdx_id(name)}"
            if any(entry["SPDXID"] == identifier for entry in packages):
                continue
            entry = package(identifier, name, constraint, DEBIAN_SUPPLIER)
            entry["externalRefs"] = [{"referenceCategory": "PACKAGE-MANAGER",
                                      "referenceType": "purl",
                                      "referenceLocator": f"pkg:deb/debian/{name}"}]
            packages.append(entry)
            comment = "one of: " + " | ".join(names) if len(names) > 1 else None
            relationships.append(relationship("SPDXRef-Artefact", "DEPENDS_ON", identifier,
                                              comment))
    if not packages:
        raise BillError(f"{artefact} depends on nothing")
    return document(artefact, version_of(artefact), packages, relationships, {})


def main(arguments):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    kinds = parser.add_subparsers(dest="kind", required=True)
    windows = kinds.add_parser("windows", help="the zip or the installer of daygild.exe")
    windows.add_argument("artefact")
    windows.add_argument("--components", required=True)
    windows.add_argument("--exe", required=True)
    windows.add_argument("--version", required=True)
    windows.add_argument("--output", required=True)
    deb = kinds.add_parser("deb", help="the Debian package")
    deb.add_argument("artefact")
    deb.add_argument("--output", required=True)
    options = parser.parse_args(arguments)
    try:
        if options.kind == "windows":
            bill = windows_bill(options.artefact, options.components, options.exe,
                                options.version)
        else:
            bill = deb_bill(options.artefact)
    except (BillError, OSError, KeyError, ValueError) as error:
        print(f"daygild: bill of materials: {error}", file=sys.stderr)
        return 1
    with open(options.output, "w", encoding="utf-8") as file:
        json.dump(bill, file, indent=2, ensure_ascii=False)
        file.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
