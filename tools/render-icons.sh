#!/usr/bin/env bash
# Renders the program's icon, ui/icons/dosivane.svg, to the PNG files the
# program carries as its window icon (ui/icons/dosivane-SIZE.png). Pre-rendered
# images spare the program Qt's SVG plugin at start-up; the SVG itself is what
# the desktop packaging installs as the scalable icon. Run it after changing
# the SVG, then commit the PNG files:
#   tools/render-icons.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh
install_missing librsvg2-bin

for size in 16 32 64 128; do
  rsvg-convert --width "$size" --height "$size" --output "ui/icons/dosivane-$size.png" ui/icons/dosivane.svg
done
