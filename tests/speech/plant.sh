#!/usr/bin/env bash
# Builds the program, or copies the web site, with faults planted that the
# speech tests must catch, to check that the tests fail on them:
#   bash tests/speech/plant.sh FAULT...
#   bash tests/speech/desktop.sh build/speech-plant/app/dosivane   (must fail)
#   bash tests/speech/page.sh build/speech-plant-site               (must fail)
# The program's faults, planted in a copy of the work tree:
#   unnamed-field        the concentration field has no accessible name
#   english-description  the volume field's description is in English
#   silent-box           a box's text is hidden from the screen reader (its
#                        label's accessible name is the box's caption, which
#                        Orca does not repeat)
# The page's faults, planted in a copy of the site that tools/web/site.sh
# made (build/wasm/site):
#   page-unnamed-field   the concentration field has no accessible name
#   page-silent-box      a box's OK button is not described by its text
set -euo pipefail
cd "$(dirname "$0")/../.."
faults="unnamed-field|english-description|silent-box|page-unnamed-field|page-silent-box"
[ $# -gt 0 ] || { echo "usage: $0 $faults..." >&2; exit 2; }
source=build/speech-plant-source site=build/speech-plant-site
program=no
if [[ " $* " =~ \ (unnamed-field|english-description|silent-box)\  ]]; then
  program=yes
  rm -rf "$source"
  mkdir -p "$source"
  git ls-files -z | xargs -0 cp --parents -t "$source"
fi
if [[ " $* " == *" page-"* ]]; then
  [ -f build/wasm/site/index.html ] || { echo "no site in build/wasm/site: bash tools/web/site.sh makes it" >&2; exit 1; }
  rm -rf "$site"
  cp -r build/wasm/site "$site"
fi
# Each fault replaces one line of a copy, and fails when that line is gone.
plant() { # file, line as it is, line planted
  python3 - "$1" "$2" "$3" <<'PY'
import sys
path, old, new = sys.argv[1:]
text = open(path, encoding="utf-8").read()
if text.count(old) != 1:
    sys.exit(f"{path} no longer holds exactly once: {old}")
open(path, "w", encoding="utf-8").write(text.replace(old, new))
PY
}
for fault in "$@"; do
  case $fault in
    unnamed-field)
      plant "$source/ui/form2.ui" '<property name="accessibleName"><string>concentration de la solution, en moles par litre</string></property>' '' ;;
    english-description)
      plant "$source/ui/form2.ui" "<string>nombre réel, avec le séparateur décimal de l'ordinateur</string></property>
   <property name=\"inputMethodHints\"><set>Qt::ImhFormattedNumbersOnly</set></property>
  </widget>
  <widget class=\"QLabel\" name=\"Label23\">" "<string>real number, with the computer's decimal separator</string></property>
   <property name=\"inputMethodHints\"><set>Qt::ImhFormattedNumbersOnly</set></property>
  </widget>
  <widget class=\"QLabel\" name=\"Label23\">" ;;
    silent-box)
      plant "$source/ui/boxes.cpp" 'label->setAccessibleName(SpokenBoxText(text));' 'label->setAccessibleName(caption);' ;;
    page-unnamed-field)
      plant "$site/index.html" ' aria-label="concentration de la solution, en moles par litre"' '' ;;
    page-silent-box)
      plant "$site/boxes.js" '.setAttribute("aria-describedby", described.join(" "));' '.removeAttribute("aria-describedby");' ;;
    *) echo "unknown fault: $fault (the faults: $faults)" >&2; exit 2 ;;
  esac
  echo "planted: $fault"
done
[ ! -d "$site" ] || echo "the site with the faults: $site"
[ "$program" = yes ] || exit 0
cmake -S "$source" -B build/speech-plant -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DDOSIVANE_BUILD_TESTS=OFF -DDOSIVANE_BUILD_BENCH=OFF >/dev/null
cmake --build build/speech-plant -j2 --target dosivane
echo "the program with the faults: build/speech-plant/app/dosivane"
