#!/usr/bin/env bash
# Writes the source of this version of Dosivane, as the GPL asks of whoever
# distributes it: the files the repository tracks, as they are in the working
# tree, under dosivane-VERSION/, with xz (a seventh smaller than gzip;
# Windows' tar and 7-Zip open it too).
#   tools/release/source-archive.sh OUT.tar.xz
# Reproducible: the entries in name order, the commit's time
# (SOURCE_DATE_EPOCH when set), root as owner and modes that do not depend on
# the umask, so that the same commit gives the same bytes.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: tools/release/source-archive.sh OUT.tar.xz" >&2; exit 2; }
out=$(realpath -m "$1")
cd "$(dirname "$0")/../.."
source tools/lib/workshop.sh

version=$(dosivane_version)
git ls-files -z >/dev/null || { echo "source-archive: not a git checkout" >&2; exit 1; }
git ls-files -z | XZ_OPT='-9 -T1' tar --null -T - --sort=name --mtime="@$(source_date_epoch)" \
  --owner=0 --group=0 --numeric-owner --mode='u+rw,go-w,a+rX' --format=gnu \
  --transform "s,^,dosivane-$version/," -cJf "$out"
