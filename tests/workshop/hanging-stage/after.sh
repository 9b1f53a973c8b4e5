# A stage that takes the outputs of one that fails: it is skipped.
STAGE_NEEDS=(fails)
stage_test() {
  echo "must not run"
}
