#!/usr/bin/env bash
# Renders web/icons/information.png and web/icons/error.png, the pictures of
# the web page's information and error boxes, from the desktop program's
# toolkit (tools/generate/box-icons.cpp on Qt's offscreen platform), so that the page's
# boxes look like the desktop's. Run it again when Qt changes; the images are
# committed.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/lib/workshop.sh

install_missing "${DOSIVANE_BUILD_PACKAGES[@]}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2046
g++ -std=c++20 -fPIC tools/generate/box-icons.cpp -o "$work/box-icons" $(pkg-config --cflags --libs Qt6Widgets)
QT_QPA_PLATFORM=offscreen "$work/box-icons" web/icons
# Without Qt's metadata and time stamps, so the same Qt gives the same bytes.
python3 - web/icons/information.png web/icons/error.png <<'PY'
import struct, sys, zlib
for path in sys.argv[1:]:
    data = open(path, "rb").read()
    out, at = data[:8], 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunk = data[at:at + 12 + length]
        if kind in (b"IHDR", b"PLTE", b"tRNS", b"IDAT", b"IEND"):
            out += chunk
        at += 12 + length
    open(path, "wb").write(out)
PY
ls -l web/icons
