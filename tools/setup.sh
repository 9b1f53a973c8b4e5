#!/usr/bin/env bash
# Installs the Debian packages that test stages need, and only those missing,
# without running them: every stage's by default.
#   tools/setup.sh [STAGE...]    (tools/test.sh --list names the stages)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/lib/workshop.sh
source tools/lib/stages.sh

[ $# -gt 0 ] || set -- "${DOSIVANE_STAGES[@]}"
for stage in "$@"; do
  is_stage "$stage" || { echo "no stage named '$stage' (tools/test.sh --list)" >&2; exit 2; }
done
install_stage_packages "$@"
