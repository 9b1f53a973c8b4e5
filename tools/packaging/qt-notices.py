#!/usr/bin/env python3
"""Writes the licence files that ship with a build of Dosivane linked against
a static Qt: the Windows program.

Usage: tools/packaging/qt-notices.py windows <qt-licenses-dir> <out-dir>

<qt-licenses-dir> is the licenses/ folder of the static Qt (Qt's LICENSES/
folder, and each qt_attribution.json of the qtbase source with the licence
files beside it, at their paths in the source), or a qtbase source tree.
Writes into <out-dir>, with Windows line ends so that Notepad shows them
(browsers show them as well):
  COPYING.txt         the GPL-3.0 under which Dosivane is distributed
  Qt-LGPL-3.0.txt     the LGPL-3.0 under which Qt is used (it adds its
                      permissions to the GPL-3.0 text of COPYING.txt)
  NOTICES-tiers.txt   every third-party component compiled into the static
                      Qt: name, version, copyright, licence and licence text
"""

import json
import re
import sys
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]

# What each static Qt holds, and the file that carries it. An attribution
# counts when its folder is src/3rdparty or one of the build's modules and
# plugins, unless its folder, identifier or name names code that the build
# never compiles: other platforms and the features turned off. Counting too
# much costs a page of text; missing one breaks a licence, so anything
# unknown counts.
#
# For Windows: Core, Gui, Widgets and Test, the windows and offscreen
# platform plugins and the Windows styles.
NOT_BUILT_ANYWHERE = r"android|xcb|forkfd|pixman|libjpeg|libpsl|dbus|vulkan|network|sql|cocoa|\bmac(os)?\b"
PLATFORMS = {
    "windows": {
        "program": "dosivane.exe",
        "folders": ("src/3rdparty/", "src/corelib/", "src/gui/", "src/widgets/", "src/testlib/",
                    "src/plugins/platforms/windows/", "src/plugins/platforms/offscreen/",
                    "src/plugins/styles/"),
        "excluded": re.compile(NOT_BUILT_ANYWHERE + r"|wasm", re.IGNORECASE),
    },
}

RULE = "=" * 78


class NoticeError(Exception):
    pass


def read_text(path):
    """A licence file as text with "\n" line ends, whatever its encoding."""
    data = path.read_bytes()
    try:
        text = data.decode("utf-8-sig")
    except UnicodeDecodeError:
        text = data.decode("cp1252", errors="replace")
    return text.replace("\r\n", "\n").replace("\r", "\n").strip("\n") + "\n"


def write_windows_text(path, text, bom=False):
    """Writes text with CRLF line ends, in UTF-8 (with a BOM when asked, so
    that Notepad reads non-ASCII characters as UTF-8)."""
    data = text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")
    path.write_bytes((b"\xef\xbb\xbf" if bom else b"") + data)


def load_entries(attribution):
    """The entries of one qt_attribution.json: an object or a list of them.
    Qt's files hold line breaks inside strings, which strict JSON refuses."""
    try:
        data = json.loads(attribution.read_text(encoding="utf-8-sig"), strict=False)
    except (OSError, ValueError) as error:
        raise NoticeError(f"{attribution}: unreadable attribution: {error}") from error
    entries = data if isinstance(data, list) else [data]
    if not all(isinstance(entry, dict) for entry in entries):
        raise NoticeError(f"{attribution}: an attribution entry is not a JSON object")
    return entries


def included(platform, folder, entry):
    if not any((folder + "/").startswith(prefix) for prefix in platform["folders"]):
        return False
    return not platform["excluded"].search(" ".join([folder, str(entry.get("Id", "")), str(entry.get("Name", ""))]))


def licence_files(entry):
    names = []
    for key in ("LicenseFile", "LicenseFiles"):
        value = entry.get(key)
        if isinstance(value, str) and value.strip():
            names.append(value.strip())
        elif isinstance(value, list):
            names.extend(str(name).strip() for name in value if str(name).strip())
    return names


def as_lines(value):
    if isinstance(value, list):
        return "\n".join(str(item) for item in value)
    return str(value).strip()


def notice(licenses_dir, folder, entry):
    """One component's notice, or an error when its licence text is missing."""
    name = entry.get("Name") or entry.get("Id") or folder
    lines = [RULE, str(name), RULE]
    if entry.get("Version"):
        lines.append(f"Version : {entry['Version']}")
    licence = entry.get("LicenseId") or entry.get("License") or "non indiquée"
    if entry.get("License") and entry.get("LicenseId"):
        licence = f"{entry['LicenseId']} ({entry['License']})"
    lines.append(f"Licence : {licence}")
    lines.append(f"Dossier des sources de Qt : {folder}")
    if entry.get("Copyright"):
        lines += ["", "Copyright :", as_lines(entry["Copyright"])]
    for file_name in licence_files(entry):
        path = licenses_dir / folder / file_name
        if not path.is_file():
            raise NoticeError(f"{name}: licence file {folder}/{file_name} not found in {licenses_dir}")
        lines += ["", f"--- {file_name} ---", "", read_text(path).rstrip("\n")]
    return "\n".join(lines) + "\n\n"


def third_party_notices(platform, licenses_dir):
    attributions = sorted(licenses_dir.rglob("qt_attribution.json"),
                          key=lambda path: path.relative_to(licenses_dir).as_posix())
    if not attributions:
        raise NoticeError(f"no qt_attribution.json under {licenses_dir}")
    parts, names = [], []
    for attribution in attributions:
        folder = attribution.parent.relative_to(licenses_dir).as_posix()
        for entry in load_entries(attribution):
            if included(platform, folder, entry):
                parts.append(notice(licenses_dir, folder, entry))
                names.append(str(entry.get("Name") or entry.get("Id")))
    if not parts:
        raise NoticeError(f"no attribution under {licenses_dir} concerns this build of Qt")
    program = platform["program"]
    header = (
        f"Composants tiers compilés dans {program}\n"
        "\n"
        f"{program} contient la bibliothèque Qt (https://www.qt.io), utilisée sous\n"
        "la licence LGPL-3.0 (voir Qt-LGPL-3.0.txt et COPYING.txt), liée\n"
        "statiquement. Qt contient à son tour le code des composants suivants, chacun\n"
        "sous sa propre licence, reproduite ci-dessous avec ses mentions de copyright.\n"
        "\n" + "".join(f"  - {name}\n" for name in names) + "\n")
    return header + "".join(parts), names


def main(argv):
    if len(argv) != 4 or argv[1] not in PLATFORMS:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    platform, licenses_dir, out_dir = PLATFORMS[argv[1]], Path(argv[2]), Path(argv[3])
    try:
        if not licenses_dir.is_dir():
            raise NoticeError(f"{licenses_dir}: no such folder")
        gpl = REPO / "LICENSE"
        lgpl = licenses_dir / "LICENSES" / "LGPL-3.0-only.txt"
        for path in (gpl, lgpl):
            if not path.is_file():
                raise NoticeError(f"{path} not found")
        notices, names = third_party_notices(platform, licenses_dir)
        out_dir.mkdir(parents=True, exist_ok=True)
        write_windows_text(out_dir / "COPYING.txt", read_text(gpl))
        write_windows_text(out_dir / "Qt-LGPL-3.0.txt", read_text(lgpl))
        write_windows_text(out_dir / "NOTICES-tiers.txt", notices, bom=True)
    except NoticeError as error:
        print(f"qt-notices: {error}", file=sys.stderr)
        return 1
    print(f"qt-notices: {len(names)} third-party components in {out_dir / 'NOTICES-tiers.txt'}",
          file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
