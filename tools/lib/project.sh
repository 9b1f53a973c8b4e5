# The project's facts, each written once: every script asks these functions.

# The checkout's root folder, absolute.
DOSIVANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export DOSIVANE_ROOT

# The version of project() in CMakeLists.txt.
dosivane_version() {
  sed -n 's/^project(Dosivane VERSION \([0-9.]*\).*/\1/p' "$DOSIVANE_ROOT/CMakeLists.txt"
}

# The project's home page, HOMEPAGE_URL of project() in CMakeLists.txt.
dosivane_homepage() {
  sed -n 's/.*HOMEPAGE_URL "\([^"]*\)".*/\1/p' "$DOSIVANE_ROOT/CMakeLists.txt"
}

# The maintainers' contact, DOSIVANE_CONTACT in CMakeLists.txt.
dosivane_contact() {
  sed -n 's/^set(DOSIVANE_CONTACT "\([^"]*\)")$/\1/p' "$DOSIVANE_ROOT/CMakeLists.txt"
}

# The time every package's files carry: SOURCE_DATE_EPOCH when it is set,
# otherwise the time of the checked-out commit, so that two builds of one
# commit give the same bytes. Outside a git checkout it must be set.
source_date_epoch() {
  if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    [[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]] ||
      { echo "SOURCE_DATE_EPOCH is not a number of seconds: $SOURCE_DATE_EPOCH" >&2; return 1; }
    echo "$SOURCE_DATE_EPOCH"
  elif git -C "$DOSIVANE_ROOT" log -1 --format=%ct 2>/dev/null; then
    :
  else
    echo "not a git checkout: set SOURCE_DATE_EPOCH to the time the packages' files carry" >&2
    return 1
  fi
}

# The folder outside the checkout where long builds and downloads are kept
# (Qt for Windows, the Debian roots, nginx), keyed by their inputs.
dosivane_cache_dir() {
  echo "${DOSIVANE_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/dosivane}"
}

# The first archive this machine's apt sources name for SUITE (bookworm,
# bookworm-security…), from one-line .list files and deb822 .sources files
# alike; nothing when none does.
host_source_uri() { # suite
  {
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
      awk -v suite="$1" '$1 == "deb" { i = 2
        if ($i ~ /^\[/) { while (i < NF && $i !~ /\]$/) i++; i++ }
        if ($(i + 1) == suite) print $i }'
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
      [ -f "$file" ] || continue
      awk -v suite="$1" 'BEGIN { RS = ""; FS = "\n" }
        { types = uris = suites = ""; enabled = 1
          for (i = 1; i <= NF; i++) {
            if ($i ~ /^#/) continue
            split($i, kv, /:[ \t]*/); key = tolower(kv[1]); value = substr($i, index($i, ":") + 1)
            if (key == "types") types = " " value " "
            else if (key == "uris") uris = value
            else if (key == "suites") suites = " " value " "
            else if (key == "enabled" && value ~ /no/) enabled = 0 }
          gsub(/[ \t]+/, " ", types); gsub(/[ \t]+/, " ", suites)
          if (enabled && types ~ / deb / && suites ~ (" " suite " ")) { split(uris, u, " "); print u[1] } }' "$file"
    done
  } | head -n 1
}

# The Debian mirror this machine takes SUITE (by default its own release)
# from, without a trailing slash; Debian's own when its sources name none.
debian_mirror() { # [suite]
  local suite=${1:-$(. /etc/os-release && echo "$VERSION_CODENAME")} mirror
  mirror=$(host_source_uri "$suite")
  mirror=${mirror:-http://deb.debian.org/debian}
  echo "${mirror%/}"
}
