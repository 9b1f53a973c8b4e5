# The bare Debian root of the apt repository's test (tests/apt/repository.sh):
# made once with debootstrap and cached, unpacked anew each run, with sudo.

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
