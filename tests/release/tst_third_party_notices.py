# SPDX-FileCopyrightText: 2026 The Daygild developers
# SPDX-License-Identifier: MIT

"""The third-party notices of the Windows program (tools/windows/third_party_notices.py) on a
small linker map and a small Qt source of its own: what is linked decides what is listed, down
to single members of an archive; something linked that the table does not claim stops the
notices, naming it; Qt's attribution files are read as Qt writes them. And the bills of
materials (tools/bill_of_materials.py): the Windows one names exactly the components that the
notices list, the Debian one the packages that the package depends on.

Run as: tst_third_party_notices.py <path of third_party_notices.py> <path of bill_of_materials.py>."""

import json
import os
import subprocess
import sys
import tempfile
import types
import unittest

# The generator is a script, not an installed module: loaded from the path CTest gives.
def load(name, path):
    module = types.ModuleType(name)
    module.__file__ = path
    # Registered first, as an import would, so that its dataclasses find their module.
    sys.modules[name] = module
    with open(path, encoding="utf-8") as source:
        exec(compile(source.read(), path, "exec"), module.__dict__)
    return module


notices = load("notices", sys.argv.pop(1))
bill_of_materials = load("bill_of_materials", sys.argv.pop(1))

QT = "/cache/qt-6.4.2"
GCC = "/usr/lib/gcc/x86_64-w64-mingw32/12-posix"
MINGW = "/usr/x86_64-w64-mingw32/lib"
BUILD = "/work/daygild/build-windows"

# As GNU ld writes it: a member, then on the next line what needed it; a short member name with
# its reason on the same line; LOAD lines for every input.
LINK_MAP = f"""Archive member included to satisfy reference by file (symbol)

{QT}/lib/libQt6Core.a(qcoreapplication.cpp.obj)
                              CMakeFiles/daygild.dir/app/main.cpp.obj (_ZN16QCoreApplication4execEv)
{QT}/lib/libQt6Core.a(bignum.cc.obj)
                              {QT}/lib/libQt6Core.a(qlocale.cpp.obj) (_ZN17double_conversion6BignumC1Ev)
{QT}/lib/libQt6BundledFreetype.a(ftbase.c.obj)
                              {QT}/lib/libQt6Gui.a(qfontengine_ft.cpp.obj) (FT_Init_FreeType)
{GCC}/../../../../x86_64-w64-mingw32/lib/libmingwex.a(mingw_pformat.o)
                              {GCC}/libstdc++.a(c++locale.o) (__mingw_pformat)
{GCC}/libstdc++.a(eh_personality.o)
                              window/libwindow.a(coinhaven.cpp.obj) (__gxx_personality_seh0)
libengine.a(clock.cpp.obj)    CMakeFiles/daygild.dir/app/main.cpp.obj (parse_clock)

Discarded input sections

 .text          0x0000000000000000        0x0 CMakeFiles/daygild.dir/app/main.cpp.obj

Memory map

LOAD {GCC}/../../../../x86_64-w64-mingw32/lib/crt2.o
LOAD {GCC}/crtbegin.o
LOAD CMakeFiles/daygild.dir/app/main.cpp.obj
LOAD {QT}/plugins/platforms/objects-Release/QWindowsIntegrationPlugin_init/QWindowsIntegrationPlugin_init.cpp.obj
LOAD {QT}/lib/libQt6Core.a
LOAD {QT}/lib/libQt6Network.a
LOAD dll stuff
"""

# Qt writes line breaks inside its strings, and repeats keys.
ATTRIBUTION = """[
    {
        "Id": "freetype",
        "Name": "Freetype 2",
        "Version": "2.12.1",
        "License": "Freetype Project License or GNU General Public License v2.0 only",
        "LicenseId": "FTL OR GPL-2.0",
        "LicenseFile": "LICENSE.txt",
        "Copyright": "Copyright (c) 2007-2014 Adobe Systems Incorporated
Copyright (c) 2015-2022 Werner Lemberg"
    },
    {
        "Id": "freetype-pcf",
        "Name": "Freetype 2 - Portable Compiled Format (PCF) support",
        "Files": "old", "Files": "new",
        "License": "MIT License",
        "LicenseId": "MIT",
        "LicenseFile": "PCF-LICENSE.txt",
        "Copyright": "Copyright (c) 1990, 1994, 1998 The Open Group"
    }
]"""

# Some write their licenses and copyright to files of their own, and some have no license id.
LIBJPEG = """{
    "Id": "libjpeg",
    "Name": "LibJPEG-turbo",
    "Version": "2.1.4",
    "License": "Independent JPEG Group License and zlib License",
    "LicenseId": "IJG AND Zlib",
    "LicenseFiles": [ "LICENSE", "ijg-license.txt"],
    "CopyrightFile": "COPYRIGHT.txt"
}"""
MD5 = """{
    "Id": "md5",
    "Name": "MD5",
    "License": "Public Domain",
    "Copyright": "Written by Colin Plumb in 1993, no copyright is claimed."
}"""

TABLE = {
    "preamble": ["daygild.exe of Daygild {daygild_version},", "commit {commit}."],
    "components": [
        {"name": "Qt {qt_version}", "copyright": "The Qt Company Ltd.",
         "license": "LGPL-3.0-only", "license_id": "LGPL-3.0-only",
         "supplier": "Organization: The Qt Company Ltd.", "license_files": [],
         "linked": ["qt:lib/libQt6Core.a(*)", "qt:plugins/*/objects-Release/*"]},
        {"attribution": "src/3rdparty/freetype", "ids": ["freetype"],
         "linked": ["qt:lib/libQt6BundledFreetype.a(*)"]},
        {"attribution": "src/3rdparty/freetype", "ids": ["freetype-pcf"],
         "linked": ["qt:lib/libQt6BundledFreetype.a(pcf.c.obj)"]},
        {"name": "double-conversion", "copyright": "Google", "license": "BSD-3-Clause",
         "license_id": "BSD-3-Clause", "supplier": "Organization: Google", "license_files": ["qt:LICENSES/BSD-3-Clause.txt"],
         "linked": ["qt:lib/libQt6Core.a(bignum.cc.obj)"]},
        {"attribution": "src/3rdparty/libjpeg",
         "linked": ["qt:plugins/imageformats/libqjpeg.a(*)"]},
        {"attribution": "src/3rdparty/md5", "linked": ["qt:lib/libQt6Core.a(*)"]},
        {"name": "MinGW-w64 runtime", "copyright": "the mingw-w64 project", "license": "ZPL-2.1",
         "license_id": "ZPL-2.1 AND LicenseRef-mingw-w64-others",
         "supplier": "Organization: The mingw-w64 project", "linked": ["mingw:*"]},
        {"name": "GCC runtime libraries", "version": "{gcc_version}", "copyright": "FSF",
         "license": "GPL-3.0-or-later WITH GCC-exception-3.1",
         "license_id": "GPL-3.0-or-later WITH GCC-exception-3.1",
         "supplier": "Organization: Free Software Foundation, Inc.", "linked": ["gcc:*"]},
    ],
    "appendix": ["qt:LICENSES/LGPL-3.0-only.txt"],
}

VALUES = {"daygild_version": "0.1.0", "commit": "807d653", "qt_version": "6.4.2",
          "gcc_version": "12.2.0"}


class SmallQtSource:
    """A Qt source of a few attribution files, in a folder of the test's own."""

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.qt_source = os.path.join(self.folder.name, "qtbase")
        freetype = os.path.join(self.qt_source, "src/3rdparty/freetype")
        libjpeg = os.path.join(self.qt_source, "src/3rdparty/libjpeg")
        md5 = os.path.join(self.qt_source, "src/3rdparty/md5")
        for folder in (freetype, libjpeg, md5):
            os.makedirs(folder)
        os.makedirs(os.path.join(self.qt_source, "LICENSES"))
        files = {
            os.path.join(freetype, "qt_attribution.json"): ATTRIBUTION,
            os.path.join(freetype, "LICENSE.txt"): "The FreeType Project LICENSE\n",
            os.path.join(freetype, "PCF-LICENSE.txt"): "PCF: permission is granted\n",
            os.path.join(self.qt_source, "LICENSES/BSD-3-Clause.txt"): "BSD 3-Clause text\n",
            os.path.join(libjpeg, "qt_attribution.json"): LIBJPEG,
            os.path.join(libjpeg, "LICENSE"): "libjpeg-turbo Licenses\n",
            os.path.join(libjpeg, "ijg-license.txt"): "\ufeffThe Independent JPEG Group\n",
            os.path.join(libjpeg, "COPYRIGHT.txt"): "Copyright (C) 2009-2022 D. R. Commander\n",
            os.path.join(md5, "qt_attribution.json"): MD5,
            os.path.join(self.qt_source, "LICENSES/LGPL-3.0-only.txt"): "GNU LESSER GENERAL\n",
        }
        for path, text in files.items():
            with open(path, "w", encoding="utf-8") as file:
                file.write(text)
        self.roots = {"qt": QT, "gcc": GCC, "mingw": MINGW}

    def tearDown(self):
        self.folder.cleanup()


class ThirdPartyNotices(SmallQtSource, unittest.TestCase):
    def write(self, link_map, table=TABLE):
        inputs = notices.linked_inputs(link_map)
        components = notices.chosen_components(table, inputs, self.roots, BUILD)
        return notices.notices_text(table, components, self.qt_source, "/nowhere", VALUES)

    def test_the_map_gives_the_members_and_objects_linked(self):
        inputs = notices.linked_inputs(LINK_MAP)
        self.assertIn(f"{QT}/lib/libQt6Core.a(bignum.cc.obj)", inputs)
        self.assertIn(f"{MINGW}/libmingwex.a(mingw_pformat.o)", inputs)
        self.assertIn("libengine.a(clock.cpp.obj)", inputs)
        self.assertIn(f"{MINGW}/crt2.o", inputs)
        # An archive that was searched but gave nothing is not linked.
        self.assertFalse([linked for linked in inputs if "Network" in linked])
        self.assertFalse([linked for linked in inputs if linked.endswith(".a")])

    def test_what_is_linked_decides_what_is_listed(self):
        text = self.write(LINK_MAP)
        contents = text.split("Contents\r\n")[1].split(notices.RULE)[0]
        self.assertIn("1. Qt 6.4.2", contents)
        self.assertIn("2. Freetype 2", contents)
        self.assertIn("3. double-conversion", contents)
        self.assertIn("4. MD5", contents)
        self.assertIn("5. MinGW-w64 runtime", contents)
        self.assertIn("6. GCC runtime libraries", contents)
        # pcf.c.obj was not taken from the archive, nor anything from the JPEG plug-in.
        self.assertNotIn("PCF", text)
        self.assertNotIn("LibJPEG", text)
        self.assertIn("The FreeType Project LICENSE", text)
        self.assertIn("BSD 3-Clause text", text)
        self.assertTrue(text.rstrip().endswith("GNU LESSER GENERAL"))

    def test_a_member_pulled_in_brings_its_notice(self):
        link_map = LINK_MAP.replace("ftbase.c.obj", "pcf.c.obj")
        text = self.write(link_map)
        self.assertIn("Freetype 2 - Portable Compiled Format (PCF) support", text)
        self.assertIn("PCF: permission is granted", text)

    def test_qt_attribution_strings_keep_their_lines(self):
        text = self.write(LINK_MAP)
        self.assertIn("Copyright: Copyright (c) 2007-2014 Adobe Systems Incorporated\r\n"
                      "    Copyright (c) 2015-2022 Werner Lemberg\r\n", text)
        self.assertIn("License: Freetype Project License or GNU General Public License v2.0 "
                      "only (FTL OR GPL-2.0)", text)
        self.assertIn("Version: 2.12.1", text)

    def test_license_and_copyright_files_of_their_own(self):
        link_map = LINK_MAP.replace(
            "Discarded input sections",
            f"{QT}/plugins/imageformats/libqjpeg.a(qjpeghandler.cpp.obj)\n"
            f"                              {QT}/plugins/imageformats/objects-Release/x.obj (y)\n\n"
            "Discarded input sections")
        text = self.write(link_map)
        self.assertIn("LibJPEG-turbo\r\n\r\nVersion: 2.1.4\r\n"
                      "Copyright: Copyright (C) 2009-2022 D. R. Commander\r\n"
                      "License: Independent JPEG Group License and zlib License (IJG AND Zlib)"
                      "\r\n\r\nlibjpeg-turbo Licenses\r\nThe Independent JPEG Group\r\n", text)
        self.assertIn("License: Public Domain\r\n", text)
        self.assertEqual(notices.named_files(self.qt_source),
                         ["src/3rdparty/freetype/LICENSE.txt",
                          "src/3rdparty/freetype/PCF-LICENSE.txt",
                          "src/3rdparty/libjpeg/COPYRIGHT.txt", "src/3rdparty/libjpeg/LICENSE",
                          "src/3rdparty/libjpeg/ijg-license.txt"])

    def test_only_windows_line_ends(self):
        text = self.write(LINK_MAP)
        self.assertEqual(text.count("\n"), text.count("\r\n"))

    def test_a_module_without_its_entry_stops_the_notices(self):
        link_map = LINK_MAP.replace(
            "Discarded input sections",
            f"{QT}/lib/libQt6Network.a(qhostaddress.cpp.obj)\n"
            f"                              {QT}/lib/libQt6Core.a(qurl.cpp.obj) (x)\n\n"
            "Discarded input sections")
        with self.assertRaises(notices.NoticeError) as raised:
            self.write(link_map)
        self.assertIn("qt:lib/libQt6Network.a(qhostaddress.cpp.obj)", str(raised.exception))

    def test_a_plug_in_without_its_entry_stops_the_notices(self):
        link_map = LINK_MAP.replace(
            "LOAD dll stuff",
            f"LOAD {QT}/plugins/imageformats/libqtiff.a\n"
            "LOAD dll stuff").replace(
            "Discarded input sections",
            f"{QT}/plugins/imageformats/libqtiff.a(qtiffhandler.cpp.obj)\n"
            f"                              {QT}/plugins/imageformats/objects-Release/x.obj (y)\n\n"
            "Discarded input sections")
        with self.assertRaises(notices.NoticeError) as raised:
            self.write(link_map)
        self.assertIn("qt:plugins/imageformats/libqtiff.a(qtiffhandler.cpp.obj)",
                      str(raised.exception))

    def test_a_library_from_elsewhere_stops_the_notices(self):
        link_map = LINK_MAP.replace("LOAD dll stuff", "LOAD /opt/other/helper.obj")
        with self.assertRaises(notices.NoticeError) as raised:
            self.write(link_map)
        self.assertIn("/opt/other/helper.obj", str(raised.exception))

    def test_the_command_writes_nothing_when_something_lacks_its_entry(self):
        link_map_path = os.path.join(self.folder.name, "daygild.map")
        table_path = os.path.join(self.folder.name, "table.json")
        output = os.path.join(self.folder.name, "THIRD-PARTY-NOTICES.txt")
        with open(table_path, "w", encoding="utf-8") as file:
            json.dump(TABLE, file)
        arguments = ["--table", table_path, "--link-map", link_map_path,
                     "--qt-source", self.qt_source, "--build-dir", BUILD, "--source-dir", "/",
                     "--output", output] + [f"--root={name}={folder}"
                                            for name, folder in self.roots.items()] + [
                        f"--set={name}={value}" for name, value in VALUES.items()]
        with open(link_map_path, "w", encoding="utf-8") as file:
            file.write(LINK_MAP)
        self.assertEqual(notices.main(arguments), 0)
        self.assertTrue(os.path.exists(output))
        os.remove(output)
        with open(link_map_path, "w", encoding="utf-8") as file:
            file.write(LINK_MAP.replace("libQt6Core.a(bignum.cc.obj)",
                                        "libQt6Network.a(qdnslookup.cpp.obj)"))
        self.assertEqual(notices.main(arguments), 1)
        self.assertFalse(os.path.exists(output))

    def test_a_member_the_archive_lacks_is_named(self):
        # After an update of Qt a member may be renamed; its pattern would never match again.
        lib = os.path.join(self.folder.name, "qt/lib")
        os.makedirs(lib)
        for member in ("pcf.c.obj", "a-member-name-longer-than-sixteen.c.obj"):
            with open(os.path.join(self.folder.name, member), "w") as file:
                file.write("object")
        subprocess.run(["ar", "rc", os.path.join(lib, "libQt6BundledFreetype.a"),
                        "pcf.c.obj", "a-member-name-longer-than-sixteen.c.obj"],
                       cwd=self.folder.name, check=True)
        self.assertEqual(
            notices.archive_members(os.path.join(lib, "libQt6BundledFreetype.a")),
            ["pcf.c.obj", "a-member-name-longer-than-sixteen.c.obj"])
        table = {"components": [
            {"name": "x", "linked": ["qt:lib/libQt6BundledFreetype.a(pcf.c.obj)",
                                     "qt:lib/libQt6BundledFreetype.a(*)"]},
            {"name": "y", "linked": [
                "qt:lib/libQt6BundledFreetype.a(a-member-name-longer-than-sixteen.c.obj)",
                "qt:lib/libQt6BundledFreetype.a(bdf.c.obj)"]}]}
        roots = {"qt": os.path.join(self.folder.name, "qt")}
        self.assertEqual(notices.unknown_members(table, roots),
                         ["qt:lib/libQt6BundledFreetype.a(bdf.c.obj)"])


class BillOfMaterials(SmallQtSource, unittest.TestCase):
    """The bills of materials, made by the commands as the builds run them, twice, at the time
    SOURCE_DATE_EPOCH gives."""

    EPOCH = "1765670400"  # 2025-12-14 00:00:00 UTC

    def bill(self, arguments):
        output = os.path.join(self.folder.name, "bill.spdx.json")
        runs = []
        for _ in range(2):
            os.environ["SOURCE_DATE_EPOCH"] = self.EPOCH
            try:
                self.assertEqual(bill_of_materials.main(arguments + ["--output", output]), 0)
            finally:
                del os.environ["SOURCE_DATE_EPOCH"]
            with open(output, "rb") as file:
                runs.append(file.read())
        self.assertEqual(runs[0], runs[1], "two runs wrote different bills")
        bill = json.loads(runs[0])
        self.assertEqual(bill["spdxVersion"], "SPDX-2.3")
        self.assertEqual(bill["creationInfo"]["created"], "2025-12-14T00:00:00Z")
        self.assertEqual(bill["documentDescribes"], ["SPDXRef-Artefact"])
        return bill

    def small_file(self, name, size):
        path = os.path.join(self.folder.name, name)
        with open(path, "wb") as file:
            file.write(bytes(range(256)) * (size // 256) + bytes(size % 256))
        return path

    def windows_bill(self, link_map):
        link_map_path = os.path.join(self.folder.name, "daygild.map")
        table_path = os.path.join(self.folder.name, "table.json")
        text_path = os.path.join(self.folder.name, "THIRD-PARTY-NOTICES.txt")
        components = os.path.join(self.folder.name, "third-party-components.json")
        with open(table_path, "w", encoding="utf-8") as file:
            json.dump(TABLE, file)
        with open(link_map_path, "w", encoding="utf-8") as file:
            file.write(link_map)
        self.assertEqual(notices.main(
            ["--table", table_path, "--link-map", link_map_path, "--qt-source", self.qt_source,
             "--build-dir", BUILD, "--source-dir", "/", "--output", text_path,
             "--components", components]
            + [f"--root={name}={folder}" for name, folder in self.roots.items()]
            + [f"--set={name}={value}" for name, value in VALUES.items()]), 0)
        with open(text_path, encoding="utf-8", newline="") as file:
            contents = file.read().split("Contents\r\n")[1].split(notices.RULE)[0]
        listed = [line.split(". ", 1)[1] for line in contents.splitlines() if line.strip()]
        self.exe = self.small_file("daygild.exe", 4096)
        self.zip = self.small_file("daygild-0.1.0-win64.zip", 146)
        bill = self.bill(["windows", self.zip, "--components", components, "--exe", self.exe,
                          "--version", "0.1.0"])
        return listed, bill

    def test_the_windows_bill_names_what_the_notices_list_and_nothing_else(self):
        for link_map in (LINK_MAP, LINK_MAP.replace("ftbase.c.obj", "pcf.c.obj")):
            listed, bill = self.windows_bill(link_map)
            carried = [entry for entry in bill["packages"]
                       if entry["SPDXID"].startswith("SPDXRef-Component-")]
            self.assertEqual([entry["name"] for entry in carried], listed)
            links = [(r["spdxElementId"], r["relatedSpdxElement"]) for r in bill["relationships"]
                     if r["relationshipType"] == "STATIC_LINK"]
            self.assertEqual(links, [("SPDXRef-daygild.exe", entry["SPDXID"])
                                     for entry in carried])
            for entry in carried:
                self.assertTrue(entry["supplier"].startswith("Organization: "), entry)

    def test_the_windows_bill_gives_licenses_versions_and_the_exe_checksum(self):
        _, bill = self.windows_bill(LINK_MAP)
        by_name = {entry["name"]: entry for entry in bill["packages"]}
        for name, version, license_declared in (
                ("Qt 6.4.2", "NOASSERTION", "LGPL-3.0-only"),
                ("Freetype 2", "2.12.1", "FTL OR GPL-2.0"),
                ("MD5", "NOASSERTION", "LicenseRef-Public-Domain"),
                ("MinGW-w64 runtime", "NOASSERTION", "ZPL-2.1 AND LicenseRef-mingw-w64-others"),
                ("GCC runtime libraries", "12.2.0", "GPL-3.0-or-later WITH GCC-exception-3.1")):
            self.assertEqual((by_name[name]["versionInfo"], by_name[name]["licenseDeclared"]),
                             (version, license_declared), name)
        # Every license reference that the bill uses is declared in it, and only those.
        used = {word for entry in bill["packages"]
                for word in entry["licenseDeclared"].replace("(", " ").replace(")", " ").split()
                if word.startswith("LicenseRef-")}
        self.assertEqual({info["licenseId"] for info in bill["hasExtractedLicensingInfos"]}, used)
        exe = by_name["daygild.exe"]
        self.assertEqual(exe["checksums"], [{"algorithm": "SHA256",
                                             "checksumValue": bill_of_materials.sha256_of(self.exe)}])
        self.assertEqual(exe["licenseDeclared"], "MIT")
        zip_checksum = bill_of_materials.sha256_of(self.zip)
        self.assertEqual(by_name["daygild-0.1.0-win64.zip"]["checksums"][0]["checksumValue"],
                         zip_checksum)
        self.assertTrue(bill["documentNamespace"].endswith(zip_checksum))

    def test_the_debian_bill_names_the_packages_depended_on_with_their_versions(self):
        package = os.path.join(self.folder.name, "package")
        os.makedirs(os.path.join(package, "DEBIAN"))
        with open(os.path.join(package, "DEBIAN/control"), "w", encoding="utf-8") as file:
            file.write("Package: daygild\nVersion: 0.1.0\nArchitecture: amd64\n"
                       "Maintainer: The Daygild developers <daygild@localhost>\n"
                       "Depends: libc6 (>= 2.34), libqt6core6 (>= 6.4.0),\n"
                       " qt6-qpa-plugins, fonts-wqy-microhei | fonts-noto-cjk\n"
                       "Description: desktop widget\n x\n")
        deb = os.path.join(self.folder.name, "daygild_0.1.0_amd64.deb")
        subprocess.run(["dpkg-deb", "--root-owner-group", "--build", package, deb], check=True,
                       capture_output=True)
        bill = self.bill(["deb", deb])
        depended = {entry["name"]: entry["versionInfo"] for entry in bill["packages"][1:]}
        self.assertEqual(depended, {"libc6": ">= 2.34", "libqt6core6": ">= 6.4.0",
                                    "qt6-qpa-plugins": "NOASSERTION",
                                    "fonts-wqy-microhei": "NOASSERTION",
                                    "fonts-noto-cjk": "NOASSERTION"})
        depends = [r for r in bill["relationships"] if r["relationshipType"] == "DEPENDS_ON"]
        self.assertEqual(len(depends), 5)
        self.assertEqual([r.get("comment") for r in depends][-2:],
                         ["one of: fonts-wqy-microhei | fonts-noto-cjk"] * 2)
        self.assertEqual(bill["packages"][0]["versionInfo"], "0.1.0")


if __name__ == "__main__":
    unittest.main(verbosity=2)
