#!/usr/bin/env bash
# Builds the program with faults planted that the speech test must catch,
# from a copy of the work tree, to check that the test fails on them:
#   bash tests/speech/plant.sh FAULT...
#   bash tests/speech/desktop.sh build/speech-plant/app/dosivane   (must fail)
# The faults:
#   unnamed-field        the concentration field has no accessible name
#   english-description  the volume field's description is in English
#   silent-box           a box's text is hidden from the screen reader (its
#                        label's accessible name is the box's caption, which
#                        Orca does not repeat)
set -euo pipefail
cd "$(dirname "$0")/../.."
[ $# -gt 0 ] || { echo "usage: $0 unnamed-field|english-description|silent-box..." >&2; exit 2; }
source=build/speech-plant-source
rm -rf "$source"
mkdir -p "$source"
git ls-files -z | xargs -0 cp --parents -t "$source"
# Each fault replaces one line of the copy, and fails when that line is gone.
plant() { # file, line as it is, line planted
  python3 - "$source/$1" "$2" "$3" <<'PY'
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
      plant ui/form2.ui '<property name="accessibleName"><string>concentration de la solution, en moles par litre</string></property>' '' ;;
    english-description)
      plant ui/form2.ui "<string>nombre réel, avec le séparateur décimal de l'ordinateur</string></property>
   <property name=\"inputMethodHints\"><set>Qt::ImhFormattedNumbersOnly</set></property>
  </widget>
  <widget class=\"QLabel\" name=\"Label23\">" "<string>real number, with the computer's decimal separator</string></property>
   <property name=\"inputMethodHints\"><set>Qt::ImhFormattedNumbersOnly</set></property>
  </widget>
  <widget class=\"QLabel\" name=\"Label23\">" ;;
    silent-box)
      plant ui/boxes.cpp 'label->setAccessibleName(SpokenBoxText(text));' 'label->setAccessibleName(caption);' ;;
    *) echo "unknown fault: $fault" >&2; exit 2 ;;
  esac
  echo "planted: $fault"
done
cmake -S "$source" -B build/speech-plant -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DDOSIVANE_BUILD_TESTS=OFF -DDOSIVANE_BUILD_BENCH=OFF >/dev/null
cmake --build build/speech-plant -j2 --target dosivane
echo "the program with the faults: build/speech-plant/app/dosivane"
