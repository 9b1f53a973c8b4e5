# The test command's stages: each is one file of tests/stages/ that declares
#   STAGE_PACKAGES, STAGE_ARM64_PACKAGES  the Debian packages it needs
#   STAGE_NEEDS     the stages whose outputs it takes (their builds run first)
#   STAGE_OUTPUTS   what its build leaves for other stages
#   STAGE_DEADLINE  seconds, times DOSIVANE_WAIT_SCALE
#   STAGE_QT_WINDOWS=yes  when it takes Qt for Windows
# and defines stage_test, and stage_build when it makes outputs. Its first
# comment says what it does.

# Every stage, in the order the whole command runs them.
DOSIVANE_STAGES=(core fuzz asan desktop speech arm64 debian web apt windows release)
# DOSIVANE_STAGE_DIR: another folder of stages, for the workshop's own tests.
DOSIVANE_STAGE_DIR=${DOSIVANE_STAGE_DIR:-$DOSIVANE_ROOT/tests/stages}

# Prints the value of a stage's declaration (an array, one item a line).
stage_declared() { # stage, variable
  (
    STAGE_PACKAGES=() STAGE_ARM64_PACKAGES=() STAGE_NEEDS=() STAGE_OUTPUTS=() STAGE_DEADLINE=1800 STAGE_QT_WINDOWS=
    source "$DOSIVANE_STAGE_DIR/$1.sh"
    local values="$2[@]" item
    for item in "${!values}"; do echo "$item"; done
  )
}

# The first comment of a stage's file, as one line.
stage_summary() { # stage
  sed -n '/^#/!q; s/^# *//p' "$DOSIVANE_STAGE_DIR/$1.sh" | paste -sd ' '
}

list_stages() {
  local stage
  for stage in "${DOSIVANE_STAGES[@]}" $(extra_stages); do
    printf '%-9s %s\n' "$stage" "$(stage_summary "$stage")"
    local needs
    needs=$(stage_declared "$stage" STAGE_NEEDS | paste -sd ' ')
    [ -z "$needs" ] || printf '%-9s (takes the outputs of: %s)\n' '' "$needs"
  done
}

# The named stages in the order they run: the whole command's order, those
# that run only by name after it, and each after the stages it takes.
stages_in_order() { # stage...
  local stage ordered=()
  for stage in "${DOSIVANE_STAGES[@]}" $(extra_stages); do
    [[ " $* " == *" $stage "* ]] && ordered+=("$stage")
  done
  for stage in $(stages_with_needs "${ordered[@]}"); do
    [[ " $* " == *" $stage "* ]] && echo "$stage"
  done
}

# Stages that have a file but run only by name.
extra_stages() {
  local file name
  for file in "$DOSIVANE_STAGE_DIR"/*.sh; do
    name=$(basename "$file" .sh)
    [[ " ${DOSIVANE_STAGES[*]} " == *" $name "* ]] || echo "$name"
  done
}

is_stage() { [ -f "$DOSIVANE_STAGE_DIR/$1.sh" ]; }

# The stages named and every stage whose outputs they take, once each.
stages_with_needs() { # stage...
  local stage
  for stage in "$@"; do
    stages_with_needs $(stage_declared "$stage" STAGE_NEEDS)
    echo "$stage"
  done | awk '!seen[$0]++'
}

# Installs what the stages (and those whose builds they take) need.
install_stage_packages() { # stage...
  local stage packages=() arm64=()
  for stage in $(stages_with_needs "$@"); do
    mapfile -t -O ${#packages[@]} packages < <(stage_declared "$stage" STAGE_PACKAGES)
    mapfile -t -O ${#arm64[@]} arm64 < <(stage_declared "$stage" STAGE_ARM64_PACKAGES)
  done
  install_missing locales "${packages[@]}"
  [ ${#arm64[@]} -eq 0 ] || install_arm64_packages "${arm64[@]}"
  ensure_french_locale
}

# Runs one stage in this process: the builds of the stages whose outputs it
# takes (each once a run: a mark in DOSIVANE_LOGS/built), its own build,
# its test.
run_stage_here() { # stage
  local stage=$1 need
  for need in $(stages_with_needs "$stage"); do
    [ "$need" != "$stage" ] || continue
    build_stage_once "$need"
  done
  build_stage_once "$stage"
  (
    source "$DOSIVANE_STAGE_DIR/$stage.sh"
    echo "== the $stage stage's tests"
    stage_test
  )
}
# The mark that a stage's build was made in this run.
stage_build_mark() { # stage
  echo "$DOSIVANE_LOGS/built/$1"
}
build_stage_once() { # stage
  local marker
  marker=$(stage_build_mark "$1")
  [ ! -f "$marker" ] || return 0
  (
    source "$DOSIVANE_STAGE_DIR/$1.sh"
    if declare -F stage_build >/dev/null; then
      echo "== the $1 stage's build"
      stage_build
    fi
  )
  mkdir -p "$(dirname "$marker")"
  touch "$marker"
}
