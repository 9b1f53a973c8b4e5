#!/usr/bin/env bash
# The install tree of a build: the program, its desktop entry, AppStream
# metadata and icon in their standard places, and the tree as AppStream
# checks it.
#   tests/desktop/install-tree.sh BUILD-DIR TREE-DIR
set -euo pipefail
build=$1 tree=$2
rm -rf "$tree"
cmake --install "$build" --prefix "$tree" >/dev/null
status=0
for file in bin/dosivane share/applications/fr.dosivane.Dosivane.desktop \
            share/metainfo/fr.dosivane.Dosivane.metainfo.xml \
            share/icons/hicolor/scalable/apps/fr.dosivane.Dosivane.svg; do
  [ -f "$tree/$file" ] || { echo "not installed: $file" >&2; status=1; }
done
appstreamcli validate-tree --no-net "$tree" || status=1
exit "$status"
