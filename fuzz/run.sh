#!/usr/bin/env bash
# Builds the libFuzzer targets of the core (preset `fuzz`) and runs each one,
# for a time or a number of executions, starting from its committed seeds.
#
#   fuzz/run.sh --time SECONDS [TARGET...]   each target for SECONDS
#   fuzz/run.sh --runs N [TARGET...]         each target for N executions
#
# TARGET is a name such as text_to_real (by default every target that
# fuzz/CMakeLists.txt defines). New inputs go to build/fuzz/corpus/TARGET,
# crashes to build/fuzz/crashes; the committed seeds in fuzz/corpus are
# never changed. Ends with one line per target: its executions and whether
# it ran clean. The test command's fuzz stage runs the same through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
[ $# -ge 2 ] || usage
case "$1" in
  --time) limit=(-max_total_time="$2") ;;
  --runs) limit=(-runs="$2") ;;
  *) usage ;;
esac
shift 2
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2
# libFuzzer's limits, which fuzz/CMakeLists.txt gives the CTest runs too.
mapfile -t options <build/fuzz/fuzz/libfuzzer-options.txt

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for program in build/fuzz/fuzz/*_fuzzer; do
    name=$(basename "$program")
    targets+=("${name%_fuzzer}")
  done
fi

work=build/fuzz
mkdir -p "$work/crashes"
summary=()
status=0
for target in "${targets[@]}"; do
  program="$work/fuzz/${target}_fuzzer"
  [ -x "$program" ] || { echo "no fuzz target named $target" >&2; exit 2; }
  mkdir -p "$work/corpus/$target"
  log="$work/$target.log"
  echo "== $target (${limit[*]})"
  if "$program" "${limit[@]}" "${options[@]}" -artifact_prefix="$work/crashes/$target-" \
       "$work/corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1; then
    result=clean
  else
    result="FAILED (see $log)"
    status=1
    tail -n 40 "$log"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  summary+=("$(printf '%-16s %12s executions  %s' "$target" "${runs:-?}" "$result")")
done
printf '%s\n' "${summary[@]}"
exit "$status"
