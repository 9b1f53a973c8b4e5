# The release test's checks of the signatures (tests/release/release.sh):
# OpenPGP and Authenticode, their signing time, the PKCS#11 token, a time
# stamp. The signatures made here are made by the first clone's codesign.sh,
# which signs at the time of the commit the releases were made from, wherever
# the checkout's HEAD has gone since.

gpg_verifies() { # signature, file
  gpgv --keyring "$work/release-key.gpg" "$1" "$2" >/dev/null 2>&1
}
code_verifies() { # file
  osslsigncode verify -CAfile "$work/codesign.pem" -in "$1" >/dev/null 2>&1
}
# A copy of FILE with one byte changed, in its middle.
changed_copy() { # file, copy
  cp "$1" "$2"
  local offset=$(($(stat -c %s "$1") / 2))
  printf "\\x$(printf '%02x' $(( ($(od -An -tu1 -j"$offset" -N1 "$1") + 1) % 256 )))" |
    dd of="$2" bs=1 seek="$offset" conv=notrunc status=none
}

check "SHA256SUMS lists every package and each checks" \
  sh -c "cd '$dist' && [ \$(wc -l <SHA256SUMS) -eq 7 ] && sha256sum --quiet -c SHA256SUMS"
check "SHA256SUMS.asc is a good signature of SHA256SUMS by the release key" gpg_verifies "$dist/SHA256SUMS.asc" "$dist/SHA256SUMS"
changed_copy "$dist/SHA256SUMS" "$work/SHA256SUMS"
check "a changed byte in SHA256SUMS fails its signature" sh -c "! gpgv --keyring '$work/release-key.gpg' '$dist/SHA256SUMS.asc' '$work/SHA256SUMS' 2>/dev/null"
check "the repository's InRelease is signed by the release key" \
  sh -c "gpgv --keyring '$work/release-key.gpg' '$dist/apt/dists/bookworm/InRelease' >/dev/null 2>&1"
for file in dosivane.exe "Dosivane-$version-x64.msi"; do
  check "$file carries a valid Authenticode signature" code_verifies "$dist/$file"
  changed_copy "$dist/$file" "$work/changed-$file"
  check "a changed byte in $file fails its Authenticode signature" sh -c "! osslsigncode verify -CAfile '$work/codesign.pem' -in '$work/changed-$file' >/dev/null 2>&1"
done
# The signed file is the unsigned one with its signature attached: what
# anyone can check with a reproduced unsigned build.
signed_is_unsigned_with_signature() { # signed, unsigned
  local name
  name=$(basename "$1")
  osslsigncode extract-signature -in "$1" -out "$work/$name.signature" >/dev/null &&
    osslsigncode attach-signature -sigin "$work/$name.signature" -CAfile "$work/codesign.pem" \
      -in "$2" -out "$work/$name.attached" >/dev/null &&
    cmp "$work/$name.attached" "$1"
}
unsigned_program=$first/build/release-work/windows/app/dosivane.exe
check "dosivane.exe is the unsigned program with the signature attached" \
  signed_is_unsigned_with_signature "$dist/dosivane.exe" "$unsigned_program"
check "the MSI is the unsigned MSI with the signature attached" \
  signed_is_unsigned_with_signature "$dist/Dosivane-$version-x64.msi" "$first/build/release-work/windows/Dosivane-$version-x64.msi"
check "the MSI installs the signed program" cmp "$(find "$work/msi" -name dosivane.exe)" "$dist/dosivane.exe"

# The signing time a signature claims, in seconds.
signing_time() { # file, its certificate
  date -u -d "$(osslsigncode verify -CAfile "$2" -in "$1" 2>/dev/null | sed -n 's/^[[:space:]]*Signing time: //p' | head -n 1)" +%s
}
certificate_start() { date -u -d "$(openssl x509 -noout -startdate -in "$1" | sed 's/^notBefore=//')" +%s; }
# A certificate older than the commit: made a day before it.
older=$(date -u -d "@$((commit_time - 86400))" '+%Y-%m-%d %H:%M:%S')
code_signing_certificate older-codesign env TZ=UTC faketime -f "@$older"
cp "$unsigned_program" "$work/older-signed.exe"
DOSIVANE_CODESIGN_P12=$work/older-codesign.p12 "$first/tools/release/codesign.sh" "$work/older-signed.exe"
check "the signing time is the certificate's start when the certificate is newer than the commit" \
  test "$(signing_time "$dist/dosivane.exe" "$work/codesign.pem")" = "$(certificate_start "$work/codesign.pem")" \
       -a "$(certificate_start "$work/codesign.pem")" -gt "$commit_time"
check "the signing time is the commit's when the certificate is older" \
  test "$(signing_time "$work/older-signed.exe" "$work/older-codesign.pem")" = "$commit_time"

# Signing through the PKCS#11 token gives the bytes the PKCS#12 file gives,
# the same key signing the same way; the PIN is in no output of the release.
cp "$unsigned_program" "$work/token-signed.exe"
env "${token_signing[@]}" "$first/tools/release/codesign.sh" "$work/token-signed.exe"
check "a program signed through the PKCS#11 token (SoftHSM2) verifies" code_verifies "$work/token-signed.exe"
check "it is the same bytes as the program signed from the PKCS#12 file" cmp "$work/token-signed.exe" "$dist/dosivane.exe"
check "neither the token's PIN nor the PKCS#12 password is in the releases' output" \
  sh -c "! grep -qF -e '$pin' -e '$DOSIVANE_CODESIGN_PASSWORD' '$first.log' '$second.log'"

# A time stamp from a time-stamping authority when one is given, over
# RFC 3161: a throw-away one on 127.0.0.1.
authority_log=$(new_log timestamp-authority)
python3 tests/release/timestamp-authority.py "$work/authority" >"$authority_log" 2>&1 &
authority_pid=$!
within --log "$authority_log" 20 test -s "$work/authority/url"
for file in "$unsigned_program" "$first/build/release-work/windows/Dosivane-$version-x64.msi"; do
  cp "$file" "$work/stamped-$(basename "$file")"
  DOSIVANE_CODESIGN_TIMESTAMP_URL=$(cat "$work/authority/url") "$first/tools/release/codesign.sh" "$work/stamped-$(basename "$file")"
  check "$(basename "$file") signed with a time-stamping server carries its time stamp, which verifies" sh -c "
    osslsigncode verify -CAfile '$work/codesign.pem' -TSA-CAfile '$work/authority/tsa.pem' \
      -in '$work/stamped-$(basename "$file")' >'$work/stamped.log' 2>&1 &&
    grep -q '^Timestamp Server Signature verification: ok' '$work/stamped.log'"
done
kill "$authority_pid"
authority_pid=""
