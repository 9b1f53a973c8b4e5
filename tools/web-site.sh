#!/usr/bin/env bash
# Builds Dosivane for the browser and the static site that serves it:
#   build/wasm/site/                       the folder to put on a web server
#   build/wasm/Dosivane-VERSION-web.zip    the same folder, zipped
# Installs what is missing, takes Qt for WebAssembly from the cache (building
# it the first time, tools/build-qt-wasm.sh) and builds the program with the
# `wasm` preset.
#
# The site has no outside request: the page, Qt's loader, the program (.js
# and .wasm, with its fonts inside), the icons, a web app manifest, a service
# worker that keeps every file for offline use after the first visit, the
# licence texts and the source of this version of Dosivane.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh

fail() { echo "web-site: $*" >&2; exit 1; }

install_missing "${DOSIVANE_WEB_PACKAGES[@]}" ||
  fail "the packages needed to build the web site could not be installed"
DOSIVANE_WASM_QT=$(tools/build-qt-wasm.sh | tail -n 1)
export DOSIVANE_WASM_QT
configure_with_qt wasm "$DOSIVANE_WASM_QT" >/dev/null
cmake --build --preset wasm --target dosivane

version=$(sed -n 's/^project(Dosivane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
build=build/wasm
app=$build/app
for file in dosivane.js dosivane.wasm qtloader.js; do
  [ -f "$app/$file" ] || fail "$app/$file: no such file; did the wasm build finish?"
done

stage=$(mktemp -d "$PWD/$build/.site.XXXXXX")
trap 'rm -rf "$stage"' EXIT
site=$stage/site
mkdir -p "$site/licences"

cp "$app/dosivane.js" "$app/dosivane.wasm" "$app/qtloader.js" "$site/"
cp ui/icons/dosivane.svg ui/icons/dosivane-32.png ui/icons/dosivane-64.png ui/icons/dosivane-128.png "$site/"
cp web/manifest.webmanifest.in "$site/manifest.webmanifest"

# The licences: Dosivane's and Qt's with the notices of the code compiled into
# the static Qt, the fonts the program carries (Liberation Sans) and the
# runtime that emscripten compiles into the program (its C and C++ libraries).
python3 tools/qt-notices.py web "$DOSIVANE_WASM_QT/licenses" "$site/licences" ||
  fail "the licence files could not be written"
cp /usr/share/doc/fonts-liberation2/copyright "$site/licences/Liberation-OFL.txt"
cp /usr/share/doc/emscripten/copyright "$site/licences/emscripten.txt"
# The source of this version, as the GPL asks of whoever distributes it: the
# files the repository tracks, as they are in the working tree, with xz (a
# seventh smaller than gzip; Windows' tar and 7-Zip open it too).
source_archive=dosivane-$version-source.tar.xz
git ls-files -z | XZ_OPT=-9 tar --null -T - --transform "s,^,dosivane-$version/," -cJf "$site/$source_archive" ||
  fail "the source archive could not be made (is this a git checkout?)"

# The page's title is the main window's caption.
title=$(python3 -c 'import sys, xml.etree.ElementTree as tree
print(tree.parse(sys.argv[1]).find("./widget/property[@name=\"windowTitle\"]/string").text)' ui/form2.ui)
python3 - "$title" "$source_archive" web/index.html.in "$site/index.html" <<'PY'
import html, sys
title, source, template, out = sys.argv[1:]
text = open(template, encoding="utf-8").read()
text = text.replace("@TITLE@", html.escape(title)).replace("@SOURCE@", html.escape(source))
open(out, "w", encoding="utf-8").write(text)
PY

# The service worker lists every file but the source archive; its cache is
# named after the contents, so that a new version replaces the old one.
files=$(cd "$site" && find . -type f ! -name "$source_archive" | sed 's,^\./,,' | sort)
cache_version=$( (cd "$site" && sha256sum $files) | sha256sum | cut -c1-16)
list=$(printf '"./"'; printf ', "%s"' $files)
sed -e "s/@VERSION@/$cache_version/" -e "s|@FILES@|$list|" web/service-worker.js.in >"$site/service-worker.js"

rm -rf "$build/site" "$build/Dosivane-$version-web.zip"
(cd "$site" && zip -q -r -X "$stage/Dosivane-$version-web.zip" .)
mv "$site" "$build/site"
mv "$stage/Dosivane-$version-web.zip" "$build/"
echo "web-site: $build/site ($(du -sh --apparent-size "$build/site" | cut -f1)), $build/Dosivane-$version-web.zip" >&2
