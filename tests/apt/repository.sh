#!/usr/bin/env bash
# The test of Dosivane's apt repository (tools/release/apt-repository.sh):
#   tests/apt/repository.sh [--suite SUITE] [DEB...]
# by default with build/package/dosivane_*_amd64.deb, in a Debian 12 root
# (SUITE bookworm); --suite trixie runs it all in a Debian 13 root, where the
# same package takes Debian 13's libraries (Qt 6.8). With two throw-away
# keys, the current one and a new one, it builds the repository signed by the
# current key with a keyring that carries both, twice to compare the bytes;
# the next release's, signed by the new key; one unsigned; and one with a
# byte of its Packages index changed. It serves them over HTTP on 127.0.0.1
# and, in a bare Debian 12 root (debootstrap's minbase) where sudo is
# installed, checks what apt makes of each: the installation guide's commands,
# as written but for the address, install dosivane with its dependencies from
# Debian and the keyring package from the signed repository, and the program
# starts; the repository signed by the new key is accepted with that keyring
# and refused with the current key alone; the tampered index and the unsigned
# repository are refused. Then the guide's command for one PC without the
# repository installs the package file, which starts, and the guide's whole
# uninstall removes the program, the keyring package, the repository's
# address and the packages installed for them alone, after which apt
# updates without a word of the repository.
#
# The root is made once and kept as a tarball in
# the cache folder (dosivane_cache_dir), named by debootstrap's version, the
# architecture and the Debian mirror (the host's apt sources'), and so are
# the Debian packages that installing dosivane downloads: later runs take
# both from there. Runs as root (chroot), unattended.
#
# Its parts, in tests/apt/: what apt says and does in the root (apt.sh), the
# bare root (root.sh), the repositories and their server (repositories.sh),
# the checks in the root (checks.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/lib/workshop.sh

[ "$(id -u)" -eq 0 ] || { echo "the apt repository test runs as root: it makes a Debian root and runs apt in it" >&2; exit 1; }

suite=bookworm
if [ "${1:-}" = --suite ]; then
  suite=${2:?--suite takes a Debian suite: bookworm or trixie}
  shift 2
fi
[[ $suite =~ ^(bookworm|trixie)$ ]] || { echo "the suite '$suite' is not bookworm or trixie" >&2; exit 2; }
arch=$(dpkg --print-architecture)
if [ $# -eq 0 ]; then
  set -- build/package/dosivane_*_"$arch".deb
  if [ ! -f "$1" ]; then
    echo "no build/package/dosivane_*_$arch.deb: make it with" >&2
    echo "  cmake --preset ci && cmake --build --preset ci && cpack --config build/ci/CPackConfig.cmake -B build/package" >&2
    exit 1
  fi
fi
debs=()
for deb in "$@"; do debs+=("$(realpath "$deb")"); done
host_deb=
for deb in "${debs[@]}"; do
  [ "$(dpkg-deb --field "$deb" Architecture)" = "$arch" ] && host_deb=$deb
done
[ -n "$host_deb" ] || { echo "none of the packages is of this machine's architecture ($arch), which the test installs" >&2; exit 1; }
version=$(dpkg-deb --field "$host_deb" Version)

work=$(realpath "$(mktemp -d /tmp/dosivane-apt-test.XXXXXX)")
root=$work/root
gnupg=$work/gnupg new_gnupg=$work/gnupg-new
www=$work/www
server_pid='' program_pid=''
# What the test started, by its process id, and any mount left inside the
# work folder (debootstrap mounts /proc in the root it makes, and unmounts it
# unless stopped midway); the folder is removed only when nothing is mounted
# there.
cleanup() {
  [ -z "$program_pid" ] || kill -KILL "$program_pid" 2>/dev/null || true
  [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
  local home
  for home in "$gnupg" "$new_gnupg"; do
    [ ! -d "$home" ] || gpgconf --homedir "$home" --kill gpg-agent 2>/dev/null || true
  done
  local mount
  findmnt -rn -o TARGET | { grep -F "$work/" || true; } | sort -r | while IFS= read -r mount; do
    umount "$mount" || umount -l "$mount" || true
  done
  if findmnt -rn -o TARGET | grep -qF "$work/"; then
    echo "left $work in place: something is still mounted there" >&2
  else
    rm -rf --one-file-system "$work"
  fi
}
trap cleanup EXIT

source tests/apt/apt.sh
source tests/apt/root.sh
source tests/apt/repositories.sh
source tests/apt/checks.sh

check_summary "apt repository test"
