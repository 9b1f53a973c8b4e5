#!/usr/bin/env bash
# Renders the program's icon, ui/icons/dosivane.svg, to the images the program
# carries: the PNG files of its window icon (ui/icons/dosivane-SIZE.png) and
# the Windows icon resource (app/dosivane.ico, 16, 32, 48 and 256 pixels).
# Pre-rendered images spare the program Qt's SVG plugin at start-up; the SVG
# itself is what the desktop packaging installs as the scalable icon. Run it
# after changing the SVG, then commit the images:
#   tools/generate/render-icons.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/lib/workshop.sh
install_missing librsvg2-bin icoutils

render() { # size, output
  rsvg-convert --width "$1" --height "$1" --output "$2" ui/icons/dosivane.svg
}

for size in 16 32 64 128; do
  render "$size" "ui/icons/dosivane-$size.png"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 16 32 48 256; do
  render "$size" "$work/$size.png"
done
# The small sizes as bitmaps, which every Windows reads; 256 pixels as PNG.
icotool --create --output app/dosivane.ico "$work/16.png" "$work/32.png" "$work/48.png" --raw="$work/256.png"
