# The release test's checks of what users are told to run
# (tests/release/release.sh), as written in the README and the guide.

# The commands the README and the installation guide give users, as written,
# in the release's folder and in a folder with what a user downloads to
# install the MSI, as a user with a home of their own: the public key
# published beside SHA256SUMS, the repository's own, checks the signature,
# and its fingerprint is the one the release printed. The Authenticode check
# takes the throw-away certificate as its trust anchor, which no system's
# store holds.
check "the key beside SHA256SUMS is the repository's keyring" cmp "$dist/dosivane-archive-keyring.gpg" "$dist/apt/dosivane-archive-keyring.gpg"
check "the release printed its OpenPGP key's fingerprint" grep -qF "signed by the OpenPGP key $DOSIVANE_GPG_KEY" "$first.log"
mkdir -m 700 "$work/download" "$work/user"
cp "$dist"/{SHA256SUMS,SHA256SUMS.asc,dosivane-archive-keyring.gpg,dosivane.exe,"Dosivane-$version-x64.msi"} "$work/download/"
as_documented() { # folder, document, block: the block's commands run there
  local commands
  commands=$(doc_block "$2" "$3") || return 1
  (cd "$1" && env HOME="$work/user" bash -c "set -e
    osslsigncode() { command osslsigncode \"\$@\" -CAfile '$work/codesign.pem'; }
    $commands" >"$work/documented.log" 2>&1) || { sed 's/^/    /' "$work/documented.log"; false; }
}
# The guide's gpgv and sha256sum commands in a folder, in a locale (a French
# system's, fr_FR.UTF-8, or an English one's), succeed or fail as expected
# and print each of the phrases that the guide quotes, as code, for that
# outcome on such a system.
checked_as_the_guide_says() { # folder, locale, expected outcome (good or bad), phrases...
  local folder=$1 locale=$2 outcome=$3 commands status=0 phrase
  shift 3
  commands=$(doc_block docs/guide-installation.md guide-check-files) || return 1
  (cd "$folder" && env -u LC_ALL -u LC_MESSAGES -u LANGUAGE HOME="$work/user" LANG="$locale" bash -c "set -e
    $commands" >"$work/documented.log" 2>&1) || status=$?
  { [ "$outcome" = good ] && [ "$status" -eq 0 ]; } || { [ "$outcome" = bad ] && [ "$status" -ne 0 ]; } ||
    { echo "    exit status $status"; sed 's/^/    /' "$work/documented.log"; return 1; }
  for phrase in "$@"; do
    grep -qF -- "$phrase" "$work/documented.log" ||
      { echo "    no '$phrase' in:"; sed 's/^/    /' "$work/documented.log"; return 1; }
    grep -oE '`[^`]+`' docs/guide-installation.md | grep -qF -- "$phrase" ||
      { echo "    the guide does not quote '$phrase'"; return 1; }
  done
}
fingerprint_shown() {
  as_documented "$work/download" docs/guide-installation.md guide-fingerprint &&
    tr -d ' ' <"$work/documented.log" | grep -qF "$DOSIVANE_GPG_KEY"
}
for folder in "$dist" "$work/download"; do
  check "in ${folder#"$work"/}: the README's gpgv and sha256sum commands" \
    as_documented "$folder" README.md readme-check-files
  check "in ${folder#"$work"/}: the installation guide's gpgv and sha256sum commands" \
    as_documented "$folder" docs/guide-installation.md guide-check-files
done
# What a French system prints, and an English one, for good files, for a
# changed MSI and for a changed SHA256SUMS.
mkdir "$work/changed-msi" "$work/changed-sums"
cp "$work/download"/* "$work/changed-msi/"
cp "$work/download"/* "$work/changed-sums/"
changed_copy "$work/download/Dosivane-$version-x64.msi" "$work/changed-msi/Dosivane-$version-x64.msi"
changed_copy "$work/download/SHA256SUMS" "$work/changed-sums/SHA256SUMS"
check "in French, the guide's commands print « Bonne signature » and « Réussi », as the guide quotes them" \
  checked_as_the_guide_says "$work/download" fr_FR.UTF-8 good "gpgv: Bonne signature de «" \
    "Dosivane-$version-x64.msi: Réussi"
check "in French, a changed MSI prints « Échec »" \
  checked_as_the_guide_says "$work/changed-msi" fr_FR.UTF-8 bad "Échec"
check "in French, a changed SHA256SUMS prints « MAUVAISE signature »" \
  checked_as_the_guide_says "$work/changed-sums" fr_FR.UTF-8 bad "MAUVAISE signature"
english_outcomes() {
  checked_as_the_guide_says "$work/download" C.UTF-8 good "Good signature" "OK" &&
    checked_as_the_guide_says "$work/changed-msi" C.UTF-8 bad "FAILED" &&
    checked_as_the_guide_says "$work/changed-sums" C.UTF-8 bad "BAD signature"
}
check "in English, Good signature and OK, then FAILED and BAD signature for the changed files, as the guide quotes them" \
  english_outcomes
check "in download: the installation guide's gpg command shows the release's fingerprint" fingerprint_shown
check "in download: the installation guide's osslsigncode verify commands" \
  as_documented "$work/download" docs/guide-installation.md guide-check-signature
