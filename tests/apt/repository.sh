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
gnupg=$work/gnupg
www=$work/www
server_pid='' program_pid=''
# What the test started, by its process id, and any mount left inside the
# work folder (debootstrap mounts /proc in the root it makes, and unmounts it
# unless stopped midway); the folder is removed only when nothing is mounted
# there.
cleanup() {
  [ -z "$program_pid" ] || kill -KILL "$program_pid" 2>/dev/null || true
  [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
  [ ! -d "$gnupg" ] || gpgconf --homedir "$gnupg" --kill gpg-agent 2>/dev/null || true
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

# Runs a command that may hang on the network for at most the given seconds;
# when the time runs out it says what it waited for, and for how long.
bounded() { # seconds, then the command
  local seconds=$1 status=0
  shift
  timeout "$seconds" "$@" || status=$?
  [ "$status" -ne 124 ] || echo "gave up after $seconds s waiting for: $*" >&2
  return "$status"
}

# A command in the root, with a clean environment of its own.
in_root=(chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8
         DEBIAN_FRONTEND=noninteractive)

# Another suite than the host's comes from the host's mirrors, as a machine
# upgraded to it would.
host_suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
mirror=$(host_source_uri "$suite")
[ -n "$mirror" ] || mirror=$(debian_mirror "$host_suite")
mirror=${mirror%/}
security=$(host_source_uri "$suite-security")
[ -n "$security" ] || security=$(host_source_uri "$host_suite-security")

# Debian's own sources in the root: the mirror's suite and its updates, and
# the security archive when the host has one.
write_debian_sources() {
  rm -f "$root/etc/apt/sources.list"
  {
    printf 'Types: deb\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: %s\n' \
      "$mirror" "$suite" "$suite" /usr/share/keyrings/debian-archive-keyring.gpg
    [ -z "$security" ] ||
      printf '\nTypes: deb\nURIs: %s\nSuites: %s-security\nComponents: main\nSigned-By: %s\n' \
        "$security" "$suite" /usr/share/keyrings/debian-archive-keyring.gpg
  } >"$root/etc/apt/sources.list.d/debian.sources"
  # The host's proxy, if its apt has one; never for the local server.
  local proxy
  proxy=$(apt-config shell proxy Acquire::http::Proxy | sed -n "s/^proxy='\(.*\)'$/\1/p")
  {
    [ -z "$proxy" ] || printf 'Acquire::http::Proxy "%s";\n' "$proxy"
    printf 'Acquire::http::Proxy::127.0.0.1 "DIRECT";\n'
    # dpkg's output goes straight to the log, without the terminal that
    # apt would otherwise open on /dev/pts, which the root has not mounted.
    printf 'Dpkg::Use-Pty "0";\n'
    # apt, unlike apt-get, deletes the packages it downloaded once they are
    # installed: the test keeps them for its next run.
    printf 'Binary::apt::APT::Keep-Downloaded-Packages "true";\n'
  } >"$root/etc/apt/apt.conf.d/90dosivane-test"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  # The root is thrown away: dpkg need not sync each file it writes.
  echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/90dosivane-test"
}

cache=$(dosivane_cache_dir)
mirror_key=$(printf '%s' "$mirror" | sha256sum | cut -c 1-12)
debootstrap_version=$(dpkg-query -W -f='${Version}' debootstrap)
tarball=$cache/debootstrap-$suite-minbase-$arch-$debootstrap_version-$mirror_key.tar.gz
archives=$cache/apt-archives-$suite-$arch-$mirror_key
mkdir -p "$cache"

echo "== the bare Debian root"
start=$SECONDS
if [ ! -f "$tarball" ]; then
  echo "making it with debootstrap from $mirror, once (into $tarball)"
  include=()
  [[ $mirror != https:* ]] || include=(--include=ca-certificates)
  if ! bounded 900 debootstrap --variant=minbase "${include[@]}" "$suite" "$root" "$mirror" >"$work/debootstrap.log" 2>&1; then
    tail -n 20 "$work/debootstrap.log" >&2
    echo "debootstrap failed (log above)" >&2
    exit 1
  fi
  write_debian_sources
  bounded 300 "${in_root[@]}" apt-get update -q >/dev/null
  "${in_root[@]}" apt-get clean
  tar --numeric-owner -C "$root" -czf "$tarball.partial.$$" .
  mv "$tarball.partial.$$" "$tarball"
else
  mkdir "$root"
  tar --numeric-owner -C "$root" -xzf "$tarball" ||
    { rm -f "$tarball"; echo "the cached root $tarball does not unpack: removed it, run again" >&2; exit 1; }
  write_debian_sources
fi
echo "ready in $((SECONDS - start)) s"

echo "== the repositories"
# A throw-away key in a GNUPGHOME of its own; prints its fingerprint.
new_key() { # GNUPGHOME, name
  mkdir -m 0700 "$1"
  gpg --homedir "$1" --batch --quiet --passphrase '' \
    --quick-gen-key "$2 <apt-test@dosivane.invalid>" ed25519 sign never 2>/dev/null
  gpg --homedir "$1" --with-colons --list-secret-keys 2>/dev/null | awk -F: '$1 == "fpr" { print $10; exit }'
}
fingerprint=$(new_key "$gnupg" 'Dosivane test repository')
new_gnupg=$work/gnupg-new
new_fingerprint=$(new_key "$new_gnupg" 'Dosivane test repository, new key')
gpg --homedir "$gnupg" --export "$fingerprint" >"$work/current-key.gpg"
gpg --homedir "$new_gnupg" --export "$new_fingerprint" >"$work/new-key.gpg"
gpg --homedir "$new_gnupg" --armor --export "$new_fingerprint" >"$work/new-key.asc"
SOURCE_DATE_EPOCH=$(source_date_epoch)
export SOURCE_DATE_EPOCH
signed=(env DOSIVANE_GPG_HOME="$gnupg" DOSIVANE_GPG_KEY="$fingerprint" DOSIVANE_GPG_EXTRA_KEYS="$work/new-key.gpg"
        tools/release/apt-repository.sh)
signed_by_new_key=(env DOSIVANE_GPG_HOME="$new_gnupg" DOSIVANE_GPG_KEY="$new_fingerprint"
                   DOSIVANE_GPG_EXTRA_KEYS="$work/current-key.gpg" tools/release/apt-repository.sh)
unsigned=(env -u DOSIVANE_GPG_HOME -u DOSIVANE_GPG_KEY -u DOSIVANE_GPG_EXTRA_KEYS tools/release/apt-repository.sh)
mkdir -p "$www"
"${signed[@]}" "$www/good" "${debs[@]}"
"${signed_by_new_key[@]}" "$www/new-key" "${debs[@]}" >/dev/null
"${unsigned[@]}" "$www/unsigned" "${debs[@]}" >/dev/null
# The repository's own suite, whatever Debian the root runs.
repository_suite=$(sed -n 's/^Suites: //p' "$www/good/dosivane.sources")

# The same repository again, from copies of the packages elsewhere with
# other times, under a umask that would leak into modes, with a short key id
# and the new key armored: all its files but the signatures have the same
# bytes.
mkdir "$work/copies"
copies=()
for deb in "${debs[@]}"; do
  cp "$deb" "$work/copies/"
  touch --date=@0 "$work/copies/$(basename "$deb")"
  copies+=("$work/copies/$(basename "$deb")")
done
(umask 077 && cd "$work" &&
 DOSIVANE_GPG_HOME="$gnupg" DOSIVANE_GPG_KEY="${fingerprint: -16}" DOSIVANE_GPG_EXTRA_KEYS="$work/new-key.asc" \
   "$OLDPWD/tools/release/apt-repository.sh" again "${copies[@]}" >/dev/null)

# The tampered copy: in the amd64 index, the first digit of dosivane's
# SHA256 is another, the size unchanged, and the compressed indexes made
# again from it; the signed Release is left as it was.
cp -a "$www/good" "$www/tampered"
index=$www/tampered/dists/$repository_suite/main/binary-$arch
awk '/^Package: / { package = $2 }
     package == "dosivane" && /^SHA256: / && !done {
       digit = substr($0, 9, 1); $0 = substr($0, 1, 8) (digit == "0" ? "1" : "0") substr($0, 10); done = 1 }
     { print }' "$www/good/dists/$repository_suite/main/binary-$arch/Packages" >"$index/Packages"
gzip -9 --no-name --stdout "$index/Packages" >"$index/Packages.gz"
xz --threads=1 --stdout "$index/Packages" >"$index/Packages.xz"
[ "$(stat -c %s "$index/Packages")" = "$(stat -c %s "$www/good/dists/$repository_suite/main/binary-$arch/Packages")" ] &&
  [ "$(cmp -l "$index/Packages" "$www/good/dists/$repository_suite/main/binary-$arch/Packages" | wc -l)" -eq 1 ] ||
  { echo "tampering with the Packages index did not change exactly one byte" >&2; exit 1; }

http_log=$(new_log apt-http-server)
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$www" >"$http_log" 2>&1 &
server_pid=$!
within --log "$http_log" 20 grep -q 'port [0-9]' "$http_log" ||
  { echo "the HTTP server did not report its port" >&2; exit 1; }
port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$http_log" | head -n 1)
echo "serving $www on http://127.0.0.1:$port/"

passed=0 failed=0
# The index of each architecture offers the given build of dosivane for it,
# by its checksum, and the keyring package (of all): apt-ftparchive takes
# them by their file names in the pool.
offers() { # architecture, then package=sha256 or package= for any
  local entry
  for entry in "${@:2}"; do
    awk -v package="${entry%%=*}" -v sum="${entry#*=}" 'BEGIN { RS = ""; FS = "\n" }
      { named = summed = 0
        for (i = 1; i <= NF; i++) { if ($i == "Package: " package) named = 1; if (sum == "" || $i == "SHA256: " sum) summed = 1 }
        if (named && summed) found = 1 }
      END { exit !found }' "$www/good/dists/$repository_suite/main/binary-$1/Packages" || return 1
  done
}
for index_arch in amd64 arm64; do
  offered=(dosivane-archive-keyring=)
  for deb in "${debs[@]}"; do
    [ "$(dpkg-deb --field "$deb" Architecture)" != "$index_arch" ] ||
      offered+=("dosivane=$(sha256sum "$deb" | cut -d ' ' -f 1)")
  done
  check "the $index_arch index offers ${offered[*]%%=*}" offers "$index_arch" "${offered[@]}"
done
check "the same packages, keys and SOURCE_DATE_EPOCH give the same bytes but for the signatures" \
  diff -r --exclude=InRelease --exclude=Release.gpg "$www/good" "$work/again"
# The fingerprints of the primary keys of a keyring file, one a line.
keyring_keys() { # keyring
  gpg --batch --with-colons --show-keys "$1" 2>/dev/null |
    awk -F: '$1 == "pub" { primary = 1; next } primary && $1 == "fpr" { print $10; primary = 0 }'
}
check "the published keyring holds the current key and the new one, in the order of their fingerprints" \
  [ "$(keyring_keys "$www/good/dosivane-archive-keyring.gpg")" = "$(printf '%s\n' "$fingerprint" "$new_fingerprint" | LC_ALL=C sort)" ]

# Points the root's apt at one of the served repositories, as a user would
# with the published sources file, and forgets what apt knew of the others.
use_repository() { # name
  sed "s|^URIs: .*|URIs: http://127.0.0.1:$port/$1/|" "$www/good/dosivane.sources" \
    >"$root/etc/apt/sources.list.d/dosivane.sources"
  rm -f "$root"/var/lib/apt/lists/127.0.0.1[:_]*
  "${in_root[@]}" apt-get clean
}
# apt-get update fails, and says why in words matching the pattern.
update_refused() { # pattern
  local output status=0
  output=$(bounded 300 "${in_root[@]}" apt-get update 2>&1) || status=$?
  printf '%s\n' "$output" | grep -E "127\.0\.0\.1|^[EW]:" | sed 's/^/    /'
  [ "$status" -ne 0 ] && grep -Eq "$1" <<<"$output"
}
not_installed() { # package
  ! "${in_root[@]}" dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null | grep -q 'ok installed'
}
install_refused() { # package
  ! bounded 300 "${in_root[@]}" apt-get install -y -q --no-install-recommends "$1" >/dev/null 2>&1 && not_installed "$1"
}
# The program, on Qt's offscreen platform, still runs after 2 s: it found its
# libraries and its platform plugin, and stays up with its windows (it reads
# no arguments). Then it is killed outright, so that the wait for it cannot
# hang on a program that ignores a gentler signal.
program_stays_up() {
  chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen \
    /usr/bin/dosivane >"$work/program.log" 2>&1 &
  program_pid=$!
  sleep 2
  local up=false
  [ "$(readlink "/proc/$program_pid/exe" 2>/dev/null)" = "$root/usr/bin/dosivane" ] && up=true
  kill -KILL "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
  program_pid=
  $up || sed 's/^/    /' "$work/program.log"
  $up
}
# apt-get update succeeds without an error or a warning, and keeps the
# repository's InRelease, which it keeps only once its signature verified.
update_verified() { # repository name
  local output status=0
  output=$(bounded 300 "${in_root[@]}" apt-get update 2>&1) || status=$?
  grep -E "^[EW]:" <<<"$output" | sed 's/^/    /'
  [ "$status" -eq 0 ] && [ -f "$root/var/lib/apt/lists/127.0.0.1:${port}_$1_dists_${repository_suite}_InRelease" ] &&
    ! grep -qE "^[EW]:" <<<"$output"
}
installed_version_is() { # package, version
  [ "$("${in_root[@]}" dpkg-query -W -f='${Status} ${Version}' "$1" 2>/dev/null)" = "install ok installed $2" ]
}
# The commands the installation guide gives for installing from the
# repository, as written there, run by root in the folder the two published
# files were downloaded to, the sources file's address replaced by the test
# server's, as the guide says to. apt install asks before installing the
# dependencies: the answer is typed in. It says how many packages it
# installed and what it fetched.
guide_commands_install() {
  local download=/root/Téléchargements log=$work/guide-commands.log status=0 start=$SECONDS
  mkdir -p "$root$download"
  cp "$www/good/dosivane-archive-keyring.gpg" "$root$download/"
  sed "s|^URIs: .*|URIs: http://127.0.0.1:$port/good/|" "$www/good/dosivane.sources" >"$root$download/dosivane.sources"
  local commands
  commands=$(doc_block docs/guide-installation.md guide-apt-install) || return 1
  printf 'Y\n' | bounded 900 "${in_root[@]}" sh -c "cd $download && $commands" >"$log" 2>&1 || status=$?
  local fetched
  # apt 2.6 (Debian 12) says "Need to get A/B of archives.", apt 3.0 (13) "Download size: B".
  fetched=$(sed -n -e 's|^Need to get \(.*\) of archives\.$|\1|p' -e 's|^ *Download size: \(.*\)$|\1|p' "$log" |
            sed 's|/| of |')
  echo "    ($(grep -c '^Unpacking ' "$log" || true) packages installed in $((SECONDS - start)) s, fetched ${fetched:-nothing})"
  grep -E "^[EW]:" "$log" | sed 's/^/    /'
  [ "$status" -eq 0 ] && ! grep -qE "^[EW]:" "$log" || { tail -n 20 "$log" | sed 's/^/    /'; false; }
}
# The README gives maintainers the same commands.
same_commands_in_readme() {
  [ "$(doc_block README.md readme-apt-install)" = "$(doc_block docs/guide-installation.md guide-apt-install)" ]
}
# A block of the guide's commands, as written, run by root in the root's
# download folder; apt asks before it installs or removes anything, and each
# apt asking is answered yes (each reads its answers whole from the pipe).
# Succeeds when the commands do, and apt says nothing that is an error or a
# warning.
guide_block_runs() { # name of the block, log
  local commands status=0
  commands=$(doc_block docs/guide-installation.md "$1") || return 1
  { yes Y 2>/dev/null || true; } |
    bounded 600 "${in_root[@]}" sh -c "cd /root/Téléchargements && $commands" >"$2" 2>&1 || status=$?
  grep -E "^[EW]:" "$2" | sed 's/^/    /'
  [ "$status" -eq 0 ] && ! grep -qE "^[EW]:" "$2" || { tail -n 20 "$2" | sed 's/^/    /'; false; }
}
# The packages installed in the root, one a line.
installed_packages() {
  "${in_root[@]}" dpkg-query -W -f='${db:Status-Abbrev} ${Package}:${Architecture}\n' |
    awk '$1 ~ /^.i/ { print $2 }' | LC_ALL=C sort
}
# The keyring file is the published keyring, and now belongs to the package.
keyring_from_package() {
  local keyring=/usr/share/keyrings/dosivane-archive-keyring.gpg
  cmp "$root$keyring" "$www/good/dosivane-archive-keyring.gpg" &&
    [ "$("${in_root[@]}" dpkg-query -S "$keyring")" = "dosivane-archive-keyring: $keyring" ]
}

echo "== a Debian PC with sudo"
rm -f "$root/etc/apt/sources.list.d/dosivane.sources"
# The Debian packages a former run downloaded, which apt checks against
# the index as it would fresh ones.
if [ -d "$archives" ]; then cp "$archives"/*.deb "$root/var/cache/apt/archives/" 2>/dev/null || true; fi
{ bounded 300 "${in_root[@]}" apt-get update -q &&
    bounded 300 "${in_root[@]}" apt-get install -y -q --no-install-recommends sudo; } >"$work/sudo.log" 2>&1 ||
  { tail -n 20 "$work/sudo.log" >&2; echo "installing sudo in the Debian root failed" >&2; exit 1; }

# What a user has before following the guide, which the guide's whole
# uninstall must give back.
installed_packages >"$work/packages-before"

echo "== the signed repository, as the installation guide installs it"
check "the README gives the installation guide's commands" same_commands_in_readme
check "the guide's commands install dosivane and dosivane-archive-keyring without an error or a warning" \
  guide_commands_install
check "apt verified the repository's InRelease" \
  [ -f "$root/var/lib/apt/lists/127.0.0.1:${port}_good_dists_${repository_suite}_InRelease" ]
check "dosivane $version is installed, with its dependencies from Debian" installed_version_is dosivane "$version"
check "dosivane-archive-keyring $version is installed" installed_version_is dosivane-archive-keyring "$version"
check "the installed program starts and stays up on the offscreen platform" program_stays_up
check "the keyring file is the published keyring, owned by dosivane-archive-keyring" keyring_from_package
# The Debian packages of this run, for the next.
rm -rf "$archives.new"
mkdir -p "$archives.new"
find "$root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' ! -name 'dosivane*' -exec cp {} "$archives.new/" \;
rm -rf "$archives"
mv "$archives.new" "$archives"
# The program goes, the keyring package stays for the repositories below.
"${in_root[@]}" apt-get purge -y -q dosivane >/dev/null 2>&1 || echo "purging dosivane failed" >&2

echo "== a change of key"
use_repository new-key
check "apt-get update accepts the next release, signed by the new key, which the installed keyring carries" \
  update_verified new-key
keyring=$root/usr/share/keyrings/dosivane-archive-keyring.gpg
cp "$work/current-key.gpg" "$keyring"
use_repository new-key
# gpgv (Debian 12) says NO_PUBKEY, sqv (Debian 13) "Missing key".
check "with the current key alone, apt-get update refuses the release signed by the new key" \
  update_refused 'NO_PUBKEY|Missing key'
cp "$www/good/dosivane-archive-keyring.gpg" "$keyring"

echo "== the tampered index"
use_repository tampered
# apt checks the size the signed Release gives before the hash: the index
# compressed again may have another size, or the same size and another hash.
check "apt-get update refuses the changed Packages index, which does not match the signed Release" \
  update_refused 'Hash Sum mismatch|File has unexpected size'
check "apt does not install dosivane from it" install_refused dosivane

echo "== the unsigned repository"
use_repository unsigned
check "apt-get update refuses the unsigned repository" update_refused 'is not signed'
check "apt does not install dosivane from it" install_refused dosivane

echo "== one PC without the repository, as the installation guide installs it"
# The repository as the guide left it, and the package file downloaded
# beside the published files.
use_repository good
bounded 300 "${in_root[@]}" apt-get update -q >/dev/null 2>&1 || echo "apt-get update failed" >&2
cp "$host_deb" "$root/root/Téléchargements/"
check "the guide's apt install ./dosivane_${version}_$arch.deb installs it without an error or a warning" \
  guide_block_runs "guide-deb-$arch" "$work/guide-deb.log"
check "dosivane $version is installed from the file" installed_version_is dosivane "$version"
check "and starts and stays up on the offscreen platform" program_stays_up
# The other architecture's command cannot run on this machine: it is the
# same command, for the other architecture's package, which is one of those
# given when one is.
other_arch=$([ "$arch" = amd64 ] && echo arm64 || echo amd64)
other_command_is_the_same() {
  local other given
  other=$(doc_block docs/guide-installation.md "guide-deb-$other_arch") || return 1
  [ "${other//_$other_arch.deb/_$arch.deb}" = "$(doc_block docs/guide-installation.md "guide-deb-$arch")" ] || return 1
  for given in "${debs[@]}"; do
    [ "$(dpkg-deb --field "$given" Architecture)" != "$other_arch" ] ||
      [[ $other == *" ./$(basename "$given")" ]] || { echo "    $other does not name $(basename "$given")"; return 1; }
  done
}
check "the guide's $other_arch command is the same for the $other_arch package" other_command_is_the_same

echo "== the installation guide's whole uninstall"
nothing_of_dosivane_left() {
  local left=""
  for package in dosivane dosivane-archive-keyring; do
    "${in_root[@]}" dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null | grep -q '^.[^n]' &&
      left+=" the package $package;"
  done
  for file in /etc/apt/sources.list.d/dosivane.sources /usr/share/keyrings/dosivane-archive-keyring.gpg; do
    [ ! -e "$root$file" ] || left+=" $file;"
  done
  ! compgen -G "$root/var/lib/apt/lists/127.0.0.1[:_]*" >/dev/null || left+=" the repository's lists;"
  [ -z "$left" ] || { echo "    left behind:$left"; return 1; }
}
# apt installs the packages that dosivane's dependencies recommend, and
# autoremove keeps those that a package of the system recommends too (apt
# recommends ca-certificates, for one): what is left of the installation
# is only such packages, none of dosivane's own dependencies, and nothing
# that autoremove would still remove.
nothing_installed_for_dosivane_alone() {
  local own extra removable
  installed_packages >"$work/packages-after"
  extra=$(comm -13 "$work/packages-before" "$work/packages-after" | paste -sd ' ')
  [ -z "$extra" ] || echo "    kept by apt, which the system's packages recommend: $extra"
  own=$(comm -13 "$work/packages-before" "$work/packages-after" | sed 's/:.*//' |
        grep -xE 'libqt6.*|qt6-.*|fonts-liberation2' | paste -sd ' ')
  removable=$("${in_root[@]}" apt-get -s autoremove 2>&1 | sed -n 's/^Remv \([^ ]*\).*/\1/p' | paste -sd ' ')
  [ -z "$own" ] || echo "    still installed: $own"
  [ -z "$removable" ] || echo "    autoremove would still remove: $removable"
  [ -z "$own" ] && [ -z "$removable" ] && [ -z "$(comm -23 "$work/packages-before" "$work/packages-after")" ]
}
update_says_nothing_of_dosivane() {
  local output status=0
  output=$(bounded 300 "${in_root[@]}" apt-get update 2>&1) || status=$?
  grep -E "^[EW]:|127\.0\.0\.1" <<<"$output" | sed 's/^/    /'
  [ "$status" -eq 0 ] && ! grep -qE "^[EW]:|127\.0\.0\.1" <<<"$output"
}
check "the guide's uninstall commands run without an error or a warning" \
  guide_block_runs guide-apt-remove "$work/guide-uninstall.log"
check "they leave neither package, nor the sources file, nor the key, nor the repository's lists" nothing_of_dosivane_left
check "the dependencies installed for dosivane alone went too, and none of the packages from before" \
  nothing_installed_for_dosivane_alone
check "apt-get update then says nothing of the repository, and warns of nothing" update_says_nothing_of_dosivane

echo "apt repository test: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
