#!/usr/bin/env bash
# Builds Dosivane's web page and the static site that serves it:
#   build/wasm/site/                       the folder to put on a web server
#   build/wasm/Dosivane-VERSION-web.zip    the same folder, zipped
# Installs what is missing and builds the core for the browser with Debian's
# emscripten (the `wasm` preset, no Qt).
#
# The site has no outside request: the page (index.html, its two windows
# generated from ui/form2.ui and ui/form1.ui by tools/web/page.py), its view
# (view.js, with the boxes, the hints, the logs and the calculator as
# modules of their own), the core (dosivane.js and dosivane.wasm), the boxes'
# pictures, the carried font, the icons, a web app manifest, a service worker
# that keeps every file for offline use after the first visit, the licence
# texts, the source of this version of Dosivane, and three French documents
# of docs/ as web pages (tools/web/guide-html.py): the accessibility
# statement, which the page's footer links to, the note on the desktop
# program with a screen reader, and the installation guide, whose list of the
# site's files is made from the site itself: files put online one at a time
# are then put online all.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/lib/workshop.sh

fail() { echo "web-site: $*" >&2; exit 1; }

install_missing "${DOSIVANE_WEB_PACKAGES[@]}" ||
  fail "the packages needed to build the web site could not be installed"
cmake --preset wasm >/dev/null
cmake --build --preset wasm --target site

version=$(dosivane_version)
build=build/wasm
for file in dosivane.js dosivane.wasm index.html; do
  [ -f "$build/web/$file" ] || fail "$build/web/$file: no such file; did the wasm build finish?"
done

stage=$(mktemp -d "$PWD/$build/.site.XXXXXX")
trap 'rm -rf "$stage"' EXIT
site=$stage/site
mkdir -p "$site/licences" "$site/icons"

cp "$build/web/index.html" "$build/web/dosivane.js" "$build/web/dosivane.wasm" web/view.js web/boxes.js web/hints.js web/logs.js \
  web/calculator.js "$site/"
cp web/icons/information.png web/icons/error.png "$site/icons/"
cp ui/icons/dosivane.svg ui/icons/dosivane-32.png ui/icons/dosivane-64.png ui/icons/dosivane-128.png "$site/"
cp web/manifest.webmanifest.in "$site/manifest.webmanifest"
/usr/bin/python3 tools/web/font.py "$site" || fail "the web font could not be made"

# The licences: Dosivane's, the runtime that emscripten compiles into the
# core (its C and C++ libraries) and the carried font's.
cp LICENSE "$site/licences/COPYING.txt"
cp /usr/share/doc/emscripten/copyright "$site/licences/emscripten.txt"
cp /usr/share/doc/fonts-liberation2/copyright "$site/licences/Liberation-OFL.txt"
# The source of this version, as the GPL asks of whoever distributes it
# (tools/release/source-archive.sh).
source_archive=dosivane-$version-source.tar.xz
tools/release/source-archive.sh "$site/$source_archive" || fail "the source archive could not be made"
guide=guide-installation.html

# The service worker lists every file the page uses, so neither the source
# archive nor the documents; its cache is named after the contents, so that a
# new version replaces the old one.
files=$(cd "$site" && find . -type f ! -name "$source_archive" | sed 's,^\./,,' | LC_ALL=C sort)
cache_version=$( (cd "$site" && sha256sum $files) | sha256sum | cut -c1-16)
list=$(printf '"./"'; printf ', "%s"' $files)
sed -e "s/@VERSION@/$cache_version/" -e "s|@FILES@|$list|" web/service-worker.js.in >"$site/service-worker.js"

# The accessibility statement, with the maintainers' contact, and the note it
# links to.
/usr/bin/python3 tools/web/guide-html.py docs/declaration-accessibilite.md "$site/declaration-accessibilite.html" \
  --contact "$(dosivane_contact)" || fail "the accessibility statement could not be made into declaration-accessibilite.html"
/usr/bin/python3 tools/web/guide-html.py docs/lecteur-ecran.md "$site/lecteur-ecran.html" ||
  fail "the note on the desktop program with a screen reader could not be made into lecteur-ecran.html"

# The guide of whoever puts the site online, last: the list it gives is the
# site's files, itself included, which must then be exactly the folder's.
(cd "$site" && { find . -type f -printf '%P\n'; echo "$guide"; } | LC_ALL=C sort) >"$stage/files"
/usr/bin/python3 tools/web/guide-html.py docs/guide-installation.md "$site/$guide" --site-files "$stage/files" ||
  fail "the installation guide could not be made into $guide"
[ "$(cd "$site" && find . -type f -printf '%P\n' | LC_ALL=C sort)" = "$(cat "$stage/files")" ] ||
  fail "the guide's list of the site's files is not the site's"

rm -rf "$build/site" "$build/Dosivane-$version-web.zip"
reproducible_zip "$site" "$stage/Dosivane-$version-web.zip"
mv "$site" "$build/site"
mv "$stage/Dosivane-$version-web.zip" "$build/"
echo "web-site: $build/site ($(du -sh --apparent-size "$build/site" | cut -f1)), $build/Dosivane-$version-web.zip" >&2
