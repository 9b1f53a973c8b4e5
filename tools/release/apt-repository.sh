#!/usr/bin/env bash
# Builds Dosivane's apt repository for Debian 12 (suite bookworm, component
# main, architectures amd64 and arm64) from the given builds of the dosivane
# package, with the dosivane-archive-keyring package (architecture all, of the
# same version, with the same changelog) that installs the repository's
# public keys:
#   tools/release/apt-repository.sh OUT-DIR DEB...
# OUT-DIR then holds
#   dists/bookworm/Release, InRelease (clear-signed), Release.gpg (detached)
#   dists/bookworm/main/binary-{amd64,arm64}/Packages, Packages.gz, Packages.xz
#   pool/main/d/dosivane/dosivane_VERSION_ARCH.deb
#   pool/main/d/dosivane-archive-keyring/dosivane-archive-keyring_VERSION_all.deb
#   dosivane-archive-keyring.gpg  the public keys, for a first install
#   dosivane.sources              the apt sources entry, address to fill in
# and is replaced whole: it must be absent, empty, or a repository this
# script made.
#
# The signing key: DOSIVANE_GPG_HOME (a GNUPGHOME folder) and DOSIVANE_GPG_KEY
# (its key id or fingerprint). Without both, the repository is unsigned, which
# apt refuses; it has then neither the key nor the keyring package.
#
# Further public keys: DOSIVANE_GPG_EXTRA_KEYS, files of OpenPGP public keys
# (binary or armored, as gpg --export writes them) separated by colons. The
# keyring, file and package, carries them beside the signing key, so that apt
# accepts a repository signed by any of them. A change of key takes two
# releases: one still signed by the old key whose keyring carries the new
# one too (DOSIVANE_GPG_EXTRA_KEYS=new-key.gpg), which every machine that
# updates installs; then releases signed by the new key, carrying the old one
# for as long as the old key's releases may still be in use. The keys are in
# the order of their fingerprints, each with its user IDs and only their
# latest self-signatures (gpg's export-minimal), whatever order and form
# they are given in.
#
# Everything but the two signatures is reproducible: the same packages, the
# same keys and the same SOURCE_DATE_EPOCH (by default the time of the
# checkout's last commit) give the same bytes. Release's Date is
# SOURCE_DATE_EPOCH and it has no Valid-Until; the indexes list the packages
# sorted by name; the compressed indexes carry no name or time; the keyring
# package's files have that time and fixed modes and owners.
#
# The tool is apt-ftparchive (apt-utils): it writes an index or a Release from
# the files it is shown and keeps nothing between runs, while reprepro keeps
# a database and a configuration folder of its own between runs, made for an
# archive that is updated in place. This repository is made anew from its
# packages at each release, and the script decides itself the order of the
# indexes, their compression and the Release's Date.
set -euo pipefail
umask 022
source "$(dirname "$0")/../lib/workshop.sh"
source "$(dirname "$0")/apt-keyring.sh"

suite=bookworm
component=main
architectures=(amd64 arm64)
keyring_name=dosivane-archive-keyring
# The address in the sources file, which the user replaces with the one the
# repository is published at: the project's own (HOMEPAGE_URL of project() in
# CMakeLists.txt), apt/ under it.
homepage=$(dosivane_homepage)
[ -n "$homepage" ] || { echo "apt-repository: no HOMEPAGE_URL in project() of CMakeLists.txt" >&2; exit 1; }
placeholder_uri=${homepage%/}/apt/

fail() { echo "apt-repository: $*" >&2; exit 1; }

[ $# -ge 2 ] || fail "usage: tools/release/apt-repository.sh OUT-DIR DEB..."
out=${1%/}
shift
packaging=$DOSIVANE_ROOT/packaging/keyring

install_missing apt-utils dpkg-dev gnupg xz-utils gzip

SOURCE_DATE_EPOCH=$(source_date_epoch) || fail "no time for the repository's files"
export SOURCE_DATE_EPOCH

if [ -n "${DOSIVANE_GPG_HOME:-}" ] && [ -n "${DOSIVANE_GPG_KEY:-}" ]; then
  signed=true
elif [ -z "${DOSIVANE_GPG_HOME:-}" ] && [ -z "${DOSIVANE_GPG_KEY:-}" ]; then
  signed=false
else
  fail "DOSIVANE_GPG_HOME and DOSIVANE_GPG_KEY go together: set both to sign, neither for an unsigned repository"
fi

# The packages: builds of dosivane, one per architecture, all of one version.
# The first one's changelog is also the keyring package's.
version='' maintainer=''
declare -A deb_of_arch=()
for deb in "$@"; do
  [ -f "$deb" ] || fail "no such package: $deb"
  fields=$(dpkg-deb --field "$deb" Package Version Architecture) || fail "not a Debian package: $deb"
  package=$(sed -n 's/^Package: //p' <<<"$fields")
  deb_version=$(sed -n 's/^Version: //p' <<<"$fields")
  arch=$(sed -n 's/^Architecture: //p' <<<"$fields")
  [ "$package" = dosivane ] || fail "$deb is the package '$package', not dosivane"
  [[ " ${architectures[*]} " == *" $arch "* ]] || fail "$deb is of architecture $arch, not one of ${architectures[*]}"
  [ -z "${deb_of_arch[$arch]:-}" ] || fail "two packages of $arch: ${deb_of_arch[$arch]} and $deb"
  [ -z "$version" ] || [ "$version" = "$deb_version" ] || fail "$deb is version $deb_version, the others $version"
  version=$deb_version
  maintainer=$(dpkg-deb --field "$deb" Maintainer)
  deb_of_arch[$arch]=$deb
done
changelog_deb=$1

# The repository is made beside OUT-DIR and moved into its place whole.
mkdir -p "$(dirname "$out")"
if [ -e "$out" ] && [ -n "$(ls -A "$out")" ] &&
   ! { [ -f "$out/dists/$suite/Release" ] && [ -f "$out/dosivane.sources" ]; }; then
  fail "$out is not empty and is not a repository made by this script: not replacing it"
fi
work=$(mktemp -d "$out.tmp.XXXXXX")
trap 'remove_keys_home; rm -rf "$work"' EXIT
work=$(cd "$work" && pwd)
chmod 0755 "$work"

# A package's file in the pool, by the name apt-ftparchive --arch selects on:
# NAME_VERSION_ARCH.deb, the version without its epoch.
pool_file() { # package, version, architecture
  echo "pool/$component/${1:0:1}/$1/$1_${2#*:}_$3.deb"
}
for arch in "${!deb_of_arch[@]}"; do
  file=$(pool_file dosivane "$version" "$arch")
  install -D -m 0644 "${deb_of_arch[$arch]}" "$work/$file"
done

if $signed; then
  gpg=(gpg --homedir "$DOSIVANE_GPG_HOME" --batch --quiet)
  # The key must name one key with its secret part, whose fingerprint signs
  # and is exported: an id that matches two keys would export both.
  fingerprint=$(secret_key_fingerprint "$DOSIVANE_GPG_HOME" "$DOSIVANE_GPG_KEY") || fail "no key to sign with"
  make_keyring "$fingerprint"
  make_keyring_package
else
  echo "apt-repository: DOSIVANE_GPG_HOME and DOSIVANE_GPG_KEY are not set: the repository is unsigned (no InRelease, Release.gpg, key or keyring package), and apt refuses it"
fi

# The indexes: apt-ftparchive lists the files of a folder in the order the
# file system gives, so each package's folder of the pool is indexed on its
# own, in the order of the names. With --arch, a folder gives its package of
# that architecture and of all.
cd "$work"
for arch in "${architectures[@]}"; do
  index=dists/$suite/$component/binary-$arch
  mkdir -p "$index"
  : >"$index/Packages"
  while IFS= read -r folder; do
    apt-ftparchive --arch "$arch" packages "$folder" >>"$index/Packages"
  done < <(find "pool/$component" -mindepth 2 -maxdepth 2 -type d | LC_ALL=C sort)
  gzip -9 --no-name --stdout "$index/Packages" >"$index/Packages.gz"
  xz -6 --threads=1 --stdout "$index/Packages" >"$index/Packages.xz"
done

date=$(LC_ALL=C date --utc --date="@$SOURCE_DATE_EPOCH" '+%a, %d %b %Y %H:%M:%S UTC')
release=(-o "APT::FTPArchive::Release::Origin=Dosivane"
         -o "APT::FTPArchive::Release::Label=Dosivane"
         -o "APT::FTPArchive::Release::Suite=$suite"
         -o "APT::FTPArchive::Release::Codename=$suite"
         -o "APT::FTPArchive::Release::Date=$date"
         -o "APT::FTPArchive::Release::Architectures=${architectures[*]}"
         -o "APT::FTPArchive::Release::Components=$component"
         -o "APT::FTPArchive::Release::Description=Dosivane for Debian 12")
apt-ftparchive "${release[@]}" release "dists/$suite" >Release.new
mv Release.new "dists/$suite/Release"

if $signed; then
  sign=("${gpg[@]}" --yes --local-user "$fingerprint" --digest-algo SHA512)
  "${sign[@]}" --clearsign --output "dists/$suite/InRelease" "dists/$suite/Release"
  "${sign[@]}" --armor --detach-sign --output "dists/$suite/Release.gpg" "dists/$suite/Release"
  # Both signatures verify against the keyring alone, as apt will check.
  gpgv --keyring "$work/$keyring_name.gpg" "dists/$suite/InRelease" 2>/dev/null ||
    fail "InRelease does not verify against the keyring made with $fingerprint"
  gpgv --keyring "$work/$keyring_name.gpg" "dists/$suite/Release.gpg" "dists/$suite/Release" 2>/dev/null ||
    fail "Release.gpg does not verify against the keyring made with $fingerprint"
fi

cat >dosivane.sources <<EOF
# Dosivane's apt repository: copy this file into /etc/apt/sources.list.d/ and
# replace $placeholder_uri on the URIs line with the address the repository
# is published at. The keys that Signed-By names come first from the file
# $keyring_name.gpg published beside the repository, copied to that path, then
# from the package $keyring_name.
Types: deb
URIs: $placeholder_uri
Suites: $suite
Components: $component
Signed-By: /usr/share/keyrings/$keyring_name.gpg
EOF

cd - >/dev/null
rm -rf "$out"
mv "$work" "$out"
trap - EXIT

if $signed; then
  echo "apt repository in $out, signed by $fingerprint, Date $date:"
else
  echo "unsigned apt repository in $out, Date $date:"
fi
(cd "$out" && find . -type f -printf '%P\t%s bytes\n' | LC_ALL=C sort | sed 's/^/  /')
