#!/usr/bin/env bash
# Builds every package of this commit of Dosivane into dist/VERSION/:
#   dosivane_VERSION_amd64.deb, dosivane_VERSION_arm64.deb    Debian 12 packages
#   dosivane.exe, Dosivane-VERSION-x64.msi,
#   Dosivane-VERSION-portable-x64.zip                         Windows
#   Dosivane-VERSION-web.zip                                  the web site
#   dosivane-VERSION-source.tar.xz                            the source
#   SHA256SUMS (and, when signed, SHA256SUMS.asc and
#   dosivane-archive-keyring.gpg, the public key that checks it)
#   apt/                                                      a Debian repository of both .deb
#
#   tools/release/release.sh [--test-release] [PACKAGE...]
#     PACKAGE: amd64 arm64 windows web source (default: all)
#
# It installs nothing and changes nothing on the machine outside the
# checkout: when a Debian package it needs is missing (or dpkg lacks the
# arm64 architecture), it names what is missing, says how to install it and
# stops (tools/test.sh installs all of it).
#
# The project's address and contact (HOMEPAGE_URL and DOSIVANE_CONTACT in
# CMakeLists.txt) are placeholders in the .invalid domain until the project
# has an address: the release refuses to make packages that carry them,
# unless --test-release says that it will not be published.
#
# From a clean checkout: the packages are reproducible, the same commit giving
# the same bytes whoever builds it, wherever and whenever (SOURCE_DATE_EPOCH
# is the commit's time). It reuses the scripts of each package: CPack for the
# .deb, tools/packaging/package-windows.sh, tools/web/site.sh, tools/release/source-archive.sh
# and tools/release/apt-repository.sh.
#
# Signing, with the keys the release is given in the environment:
#   DOSIVANE_GPG_HOME, DOSIVANE_GPG_KEY       an OpenPGP key (a GNUPGHOME folder
#                                             and the key's id): SHA256SUMS.asc
#                                             and the repository's InRelease;
#                                             the release prints its fingerprint
#   DOSIVANE_CODESIGN_P12,                    a code-signing certificate as a
#   DOSIVANE_CODESIGN_PASSWORD                PKCS#12 file and its password,
#   or DOSIVANE_CODESIGN_PKCS11_MODULE,       or as a key on a hardware token
#   DOSIVANE_CODESIGN_PKCS11_KEY,             (PKCS#11 library, key URI,
#   DOSIVANE_CODESIGN_CERTS,                  certificate chain, PIN; see
#   DOSIVANE_CODESIGN_PIN                     tools/release/codesign.sh): Authenticode
#                                             signatures of dosivane.exe (the one
#                                             in the MSI and the zip too) and the MSI
#   DOSIVANE_CODESIGN_TIMESTAMP_URL           a time-stamping server (RFC 3161),
#                                             which a published release needs:
#                                             without a time stamp, Windows stops
#                                             trusting the signatures when the
#                                             certificate expires
# Without them the packages are unsigned, and the command says so.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/lib/workshop.sh

fail() { echo "release: $*" >&2; exit 1; }
# Packages are readable by all, whatever the umask of whoever builds them.
umask 022

test_release=false
if [ "${1:-}" = --test-release ]; then
  test_release=true
  shift
fi
packages=("$@")
[ ${#packages[@]} -gt 0 ] || packages=(amd64 arm64 windows web source)
wants() { [[ " ${packages[*]} " == *" $1 "* ]]; }
for package in "${packages[@]}"; do
  [[ $package =~ ^(amd64|arm64|windows|web|source)$ ]] || fail "unknown package '$package' (amd64 arm64 windows web source)"
done

[ -z "$(git status --porcelain --untracked-files=normal)" ] ||
  fail "the working tree differs from the commit: a release is made from a clean checkout"

homepage=$(dosivane_homepage)
contact=$(dosivane_contact)
[ -n "$homepage" ] && [ -n "$contact" ] || fail "no HOMEPAGE_URL in project() of CMakeLists.txt, or no DOSIVANE_CONTACT there"
if grep -qE '\.invalid([/:>]|$)' <<<"$homepage"$'\n'"$contact"; then
  $test_release ||
    fail "the project's address ($homepage) or contact ($contact) is a placeholder: set HOMEPAGE_URL and DOSIVANE_CONTACT in CMakeLists.txt before publishing a release, or pass --test-release for one that is not published"
  echo "release: a test release, with the placeholder address $homepage and contact $contact: not to be published"
fi

# The Debian packages each part of the release needs, all checked before
# anything is built; none is installed here.
signing_gpg() { [ -n "${DOSIVANE_GPG_HOME:-}" ] && [ -n "${DOSIVANE_GPG_KEY:-}" ]; }
signing_code() { [ -n "${DOSIVANE_CODESIGN_P12:-}" ] || [ -n "${DOSIVANE_CODESIGN_PKCS11_KEY:-}" ]; }
needed=(git coreutils)
if wants amd64; then needed+=("${DOSIVANE_BUILD_PACKAGES[@]}" file); fi
if wants arm64; then needed+=("${DOSIVANE_ARM64_PACKAGES[@]}"); fi
if wants windows; then needed+=("${DOSIVANE_WINDOWS_PACKAGES[@]}"); fi
if wants web; then needed+=("${DOSIVANE_WEB_PACKAGES[@]}"); fi
if wants source; then needed+=(xz-utils); fi
if wants amd64 || wants arm64; then needed+=(apt-utils dpkg-dev gnupg xz-utils gzip); fi
if signing_gpg; then needed+=(gnupg); fi
if signing_code && wants windows; then needed+=(osslsigncode); fi
if signing_code && wants windows && [ -n "${DOSIVANE_CODESIGN_PKCS11_KEY:-}" ] &&
   [ -z "${DOSIVANE_CODESIGN_PKCS11_ENGINE:-}" ]; then
  needed+=(libengine-pkcs11-openssl)
fi
mapfile -t missing < <(missing_packages "${needed[@]}" | awk '!seen[$0]++')
no_arm64=false
if wants arm64 && ! dpkg --print-foreign-architectures | grep -qx arm64; then no_arm64=true; fi
if [ ${#missing[@]} -gt 0 ] || $no_arm64; then
  {
    [ ${#missing[@]} -eq 0 ] || echo "release: missing Debian packages: ${missing[*]}"
    ! $no_arm64 || echo "release: dpkg lacks the arm64 architecture, which the arm64 package's libraries come from"
    echo "release: it installs nothing itself; install them as root, then run it again:"
    ! $no_arm64 || echo "  dpkg --add-architecture arm64"
    echo "  apt-get update"
    [ ${#missing[@]} -eq 0 ] || echo "  apt-get install --no-install-recommends ${missing[*]}"
  } >&2
  exit 1
fi
# The scripts it runs find nothing missing; should one still, it fails
# rather than install it.
export DOSIVANE_INSTALL_NOTHING=1
version=$(dosivane_version)
SOURCE_DATE_EPOCH=$(source_date_epoch)
export SOURCE_DATE_EPOCH
dist=$PWD/dist/$version
work=$PWD/build/release-work
rm -rf "$dist" "$work"
mkdir -p "$dist" "$work"

if ! signing_gpg && ! signing_code; then
  echo "release: no signing keys given (DOSIVANE_GPG_KEY, DOSIVANE_CODESIGN_P12 or DOSIVANE_CODESIGN_PKCS11_KEY): the packages are unsigned"
elif ! signing_gpg; then
  echo "release: no OpenPGP key given (DOSIVANE_GPG_HOME, DOSIVANE_GPG_KEY): SHA256SUMS and the repository are unsigned"
elif ! signing_code; then
  echo "release: no code-signing certificate given (DOSIVANE_CODESIGN_P12 or DOSIVANE_CODESIGN_PKCS11_KEY): the Windows packages are unsigned"
fi
if signing_code && [ -z "${DOSIVANE_CODESIGN_TIMESTAMP_URL:-}" ]; then
  echo "release: no time-stamping server given (DOSIVANE_CODESIGN_TIMESTAMP_URL): the Authenticode signatures carry no time stamp, and Windows stops trusting them when the certificate expires"
fi
if signing_gpg; then
  # The primary key's fingerprint, which gpgv names when it checks a signature.
  fingerprint=$(secret_key_fingerprint "$DOSIVANE_GPG_HOME" "$DOSIVANE_GPG_KEY") || fail "no key to sign with"
fi

# A Debian package made by CPack from a program-only build in FOLDER, with
# Debian's hardening flags (dpkg-buildflags) for the preset's architecture.
debian_package() { # preset, folder, then cmake options
  local preset=$1 folder=$2
  shift 2
  cmake --preset "$preset" -B "$folder" -DCMAKE_BUILD_TYPE=Release -DDOSIVANE_BUILD_TESTS=OFF \
    -DDOSIVANE_DEBIAN_BUILD_FLAGS=ON "$@" >/dev/null
  cmake --build "$folder" --target dosivane
  cpack --config "$folder/CPackConfig.cmake" -B "$folder/package" >/dev/null
  cp "$folder"/package/dosivane_*.deb "$dist/"
}

if wants amd64; then
  debian_package release "$work/amd64"
fi
if wants arm64; then
  debian_package arm64 "$work/arm64" -DDOSIVANE_BUILD_FUZZ=OFF
fi
if wants windows; then
  DOSIVANE_WINDOWS_QT=$(tools/qt-windows/build.sh | tail -n 1)
  export DOSIVANE_WINDOWS_QT
  cmake --preset windows -B "$work/windows" -DDOSIVANE_BUILD_TESTS=OFF -DDOSIVANE_BUILD_FUZZ=OFF >/dev/null
  cmake --build "$work/windows" --target dosivane
  # The unsigned program stays in the build folder: the signed one is it
  # with the signature attached.
  cp "$work/windows/app/dosivane.exe" "$dist/dosivane.exe"
  if signing_code; then tools/release/codesign.sh "$dist/dosivane.exe"; fi
  tools/packaging/package-windows.sh "$dist/dosivane.exe" "$DOSIVANE_WINDOWS_QT" "$dist" >/dev/null
  # The MSI as made, before its signature, stays beside the program.
  cp "$dist/Dosivane-$version-x64.msi" "$work/windows/"
  if signing_code; then tools/release/codesign.sh "$dist/Dosivane-$version-x64.msi"; fi
  # The codes by which Windows Installer knows this version, and every
  # version, of Dosivane: the installation guide lists each version's
  # product code.
  msi_property() { msiinfo export "$work/windows/Dosivane-$version-x64.msi" Property | tr -d '\r' |
                   awk -F '\t' -v name="$1" '$1 == name { print $2 }'; }
  product_code=$(msi_property ProductCode)
  upgrade_code=$(msi_property UpgradeCode)
  [ -n "$product_code" ] && [ -n "$upgrade_code" ] || fail "the MSI's ProductCode or UpgradeCode could not be read"
fi
if wants web; then
  bash tools/web/site.sh
  cp "build/wasm/Dosivane-$version-web.zip" "$dist/"
fi
if wants source; then
  tools/release/source-archive.sh "$dist/dosivane-$version-source.tar.xz"
fi

(cd "$dist" && find . -maxdepth 1 -type f ! -name 'SHA256SUMS*' -printf '%P\n' | LC_ALL=C sort |
   xargs -r sha256sum >SHA256SUMS)
if signing_gpg; then
  gpg --homedir "$DOSIVANE_GPG_HOME" --batch --yes --local-user "$DOSIVANE_GPG_KEY" \
    --armor --detach-sign --output "$dist/SHA256SUMS.asc" "$dist/SHA256SUMS" ||
    fail "SHA256SUMS could not be signed with $DOSIVANE_GPG_KEY"
fi

debs=("$dist"/dosivane_*.deb)
if [ -e "${debs[0]}" ]; then
  bash tools/release/apt-repository.sh "$dist/apt" "${debs[@]}" >/dev/null
fi
# The public key beside SHA256SUMS, so that whoever downloads a package can
# check it: the repository's own keyring when there is a repository, the one
# its apt sources name, otherwise the signing key alone.
keyring=dosivane-archive-keyring.gpg
if signing_gpg; then
  if [ -f "$dist/apt/$keyring" ]; then
    cp "$dist/apt/$keyring" "$dist/$keyring"
  else
    gpg --homedir "$DOSIVANE_GPG_HOME" --batch --export --export-options export-minimal "$fingerprint" >"$dist/$keyring"
  fi
fi

echo "release: Dosivane $version, commit $(git rev-parse --short HEAD), in $dist:"
(cd "$dist" && find . -type f ! -path './apt/*' -printf '%s\t%P\n' | LC_ALL=C sort -k2 |
   awk -F'\t' '{ printf "  %-40s %12d bytes\n", $2, $1 }')
[ ! -d "$dist/apt" ] || echo "  apt/  (a Debian repository: $(find "$dist/apt" -name '*.deb' | wc -l) packages)"
if signing_gpg; then
  echo "release: SHA256SUMS and the repository are signed by the OpenPGP key $fingerprint ($keyring)"
fi
if wants windows; then
  echo "release: the MSI's ProductCode is $product_code (Dosivane $version), its UpgradeCode $upgrade_code"
fi
