#!/usr/bin/python3
"""Prints the version record of a Windows program: its file version (the
four numbers of FILEVERSION), its FileVersion and ProductVersion texts and
its languages (the language ids of VarFileInfo's Translation), tab-separated,
what Windows Installer's File table and Explorer's details show.

Usage: tools/packaging/pe-version.py PROGRAM.exe

Reads the program with pefile (Debian's python3-pefile, hence
/usr/bin/python3). Exits with 1 when the program has no version record.
"""

import sys

import pefile


def version_record(path):
    pe = pefile.PE(path, fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    if not getattr(pe, "VS_FIXEDFILEINFO", None):
        raise ValueError(f"{path}: no version record")
    fixed = pe.VS_FIXEDFILEINFO[0]
    numbers = (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF,
               fixed.FileVersionLS >> 16, fixed.FileVersionLS & 0xFFFF)
    texts, languages = {}, []
    for info in getattr(pe, "FileInfo", [[]])[0]:
        if info.Key == b"StringFileInfo":
            for table in info.StringTable:
                texts.update({key.decode(): value.decode() for key, value in table.entries.items()})
        elif info.Key == b"VarFileInfo":
            for var in info.Var:
                # Each translation is a language id in the low half and a code
                # page in the high half.
                translations = var.entry.get(b"Translation", "")
                languages += [str(int(pair.split()[0], 16)) for pair in translations.split(",") if pair.strip()]
    return (".".join(map(str, numbers)), texts.get("FileVersion", ""), texts.get("ProductVersion", ""),
            ",".join(languages))


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        print("\t".join(version_record(argv[1])))
    except (OSError, ValueError, pefile.PEFormatError) as error:
        print(f"pe-version: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
