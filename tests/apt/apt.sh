# What the apt repository's test (tests/apt/repository.sh) asks apt in the
# root, and runs there as the installation guide says.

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
