# The upgrades' checks (tests/windows/packages.sh): later builds and versions
# installed over this one and under it.

# Packages of other versions, 1.0.0.1 and 1.0.1.0 after 1.0.0.0: the same
# package with a new product code, a new package code and that version in the
# properties and the upgrade rules, as tools/packaging/package-windows.sh makes it.
# Its product code goes to $work/code-VERSION.
next=${version%.*}.$((${version##*.} + 1))
later=$(echo "$version" | awk -F. '{ print $1 "." $2 "." $3 + 1 "." $4 }')
make_package() { # version
  local code package file=$work/Dosivane-$1-x64.msi
  code="{$(tr a-f A-F </proc/sys/kernel/random/uuid)}"
  package="{$(tr a-f A-F </proc/sys/kernel/random/uuid)}"
  cp "$msi" "$file"
  msiinfo export "$file" Property |
    awk -v code="$code" -v other_version="$1" 'BEGIN { FS = OFS = "\t" }
      $1 == "ProductCode" { $2 = code "\r" } $1 == "ProductVersion" { $2 = other_version "\r" } { print }' \
    >"$work/Property.idt"
  msiinfo export "$file" Upgrade | sed "s/\t${version//./\\.}\t/\t$1\t/" >"$work/Upgrade.idt"
  (cd "$work" && msibuild "$file" -i Property.idt -i Upgrade.idt -s "Dosivane $1" Dosivane "x64;1036" "$package") &&
    [ "$(property "$file" ProductVersion)" = "$1" ] && echo "$code" >"$work/code-$1"
}
make_packages() { make_package "$next" && make_package "$later"; }
check "packages of $next and $later can be made from this one" make_packages
next_code=$(cat "$work/code-$next" 2>/dev/null || true)
later_code=$(cat "$work/code-$later" 2>/dev/null || true)
install_over() { # installed package, then the package installed over it
  msiexec /i "$(windows_path "$1")" /qn /norestart && msiexec /i "$(windows_path "$2")" /qn /norestart
}
only_listed() { # product code, version: the one entry, and the program installed
  listed_as "$1" "$2" && [ -f "$install_dir/dosivane.exe" ] && one_shortcut_to_the_program
}
check "installing $next over $version exits with 0" install_over "$msi" "$work/Dosivane-$next-x64.msi"
check "$next replaces $version: one entry in the list of programs, $next's, and the program installed" \
  only_listed "$next_code" "$next"
# Windows Installer compares the first three fields of versions only: the
# guide says that a package differing in the fourth field alone replaces the
# installed one both ways.
check "installing $version over $next exits with 0" msiexec /i "$(windows_path "$msi")" /qn /norestart
check "$version replaces $next, the fourth field being ignored: one entry, $version's" \
  only_listed "$product_code" "$version"
check "the installation guide's start /wait msiexec /x {product code} /qn /norestart prints the exit status 0" \
  guide_commands guide-msi-remove-product-code 0
check "and leaves nothing of $version or $next behind" nothing_left

# An older version than the installed one, in the first three fields, is
# refused with 1603: the installed version is found as a newer one and the
# launch condition stops the install. Windows shows and logs the condition's
# message, which the guide quotes; wine does neither, so the package's own
# condition is read.
refused_as_older() {
  batch_ends_with_status refused "start /wait msiexec /i $(windows_path "$msi") /qn /norestart /l*v $(windows_path "$work/refused.log")
echo %ERRORLEVEL%" 1603 &&
    grep -qaF "WIX_DOWNGRADE_DETECTED = $later_code" "$work/refused.log" &&
    msiinfo export "$msi" LaunchCondition | tr -d '\r' |
      grep -qxF "NOT WIX_DOWNGRADE_DETECTED"$'\t'"Une version plus récente de Dosivane est déjà installée." &&
    grep -qF "« Une version plus récente de Dosivane est déjà installée »" docs/guide-installation.md
}
check "installing $later over $version exits with 0" install_over "$msi" "$work/Dosivane-$later-x64.msi"
check "installing $version over $later exits with 1603, stopped by the launch condition whose message the guide quotes" \
  refused_as_older
check "$later stays installed" only_listed "$later_code" "$later"
uninstall_leaves_nothing() { msiexec /x "$(windows_path "$work/Dosivane-$later-x64.msi")" /qn /norestart && nothing_left; }
check "uninstalling $later leaves nothing behind" uninstall_leaves_nothing
