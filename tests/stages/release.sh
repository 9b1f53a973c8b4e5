# The release command with throw-away keys, twice in two folders: every
# package signed, verified and compared byte for byte (tests/release/release.sh).
STAGE_PACKAGES=("${DOSIVANE_BUILD_PACKAGES[@]}" "${DOSIVANE_WINDOWS_PACKAGES[@]}" "${DOSIVANE_WEB_PACKAGES[@]}"
                git gnupg openssl osslsigncode libengine-pkcs11-openssl softhsm2 faketime locales
                diffoscope-minimal binutils msitools unzip python3 apt-utils file)
STAGE_ARM64_PACKAGES=("${DOSIVANE_ARM64_PACKAGES[@]}")
STAGE_NEEDS=()
STAGE_OUTPUTS=()
STAGE_DEADLINE=3600
STAGE_QT_WINDOWS=yes

stage_test() {
  bash tests/release/release.sh
}
