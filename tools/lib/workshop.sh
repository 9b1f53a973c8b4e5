# The workshop's one library of shell functions, sourced by every script of
# tools/ and tests/: the project's facts, packages, waits and logs, displays
# and wine, the checks' tally, the documents' tested commands, and OpenPGP
# keys.
set -euo pipefail
for _library in project packages wait display tally docs archive keys; do
  source "$(dirname "${BASH_SOURCE[0]}")/$_library.sh"
done
unset _library
