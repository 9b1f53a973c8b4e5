#!/usr/bin/python3
"""Writes the web page's carried font into SITE:

    tools/web/font.py SITE     writes SITE/dosivane-sans.woff2 and dosivane-sans-bold.woff2

Liberation Sans (Debian's fonts-liberation2), regular and bold, metric-
compatible with Arial, as "MS Sans Serif" nearly is: the page names it after
Arial and Liberation Sans, so that a browser with neither (a phone, a
Linux without them, where the next sans-serif face may be wider and clip the
labels) still lays the windows out at their designed metrics; one that has
either never downloads it. Only the characters of French texts are kept
(Latin-1 and a few punctuation marks), and the font is renamed "Dosivane
Sans", as the SIL Open Font License asks of a modified version of a font
whose name is reserved.
"""
import sys

import logging

from fontTools import subset
from fontTools.ttLib import TTFont

FACES = {"Regular": "dosivane-sans.woff2", "Bold": "dosivane-sans-bold.woff2"}
SOURCE = "/usr/share/fonts/truetype/liberation2/LiberationSans-{}.ttf"
FAMILY = "Dosivane Sans"
# Latin-1, the typographic apostrophe and quotes, the ellipsis and the euro.
CHARACTERS = [*range(0x20, 0x7F), *range(0xA0, 0x100), *range(0x2018, 0x2020), 0x2026, 0x20AC]


def main(site):
    # The subsetter names every table it drops; none of them is wanted.
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)
    for face, file in FACES.items():
        font = TTFont(SOURCE.format(face), recalcTimestamp=False)
        options = subset.Options()
        options.flavor = "woff2"
        options.layout_features = ["kern"]
        options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]
        options.notdef_outline = True
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=CHARACTERS)
        subsetter.subset(font)
        names = font["name"]
        full = FAMILY if face == "Regular" else f"{FAMILY} {face}"
        for record in names.names:
            if record.nameID in (1, 16):
                record.string = FAMILY
            elif record.nameID == 4:
                record.string = full
            elif record.nameID in (3, 6):
                record.string = full.replace(" ", "")
        # No time stamp of this run: the same source gives the same bytes.
        font["head"].modified = font["head"].created
        font.flavor = "woff2"
        font.save(f"{site}/{file}", reorderTables=False)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    main(sys.argv[1])
