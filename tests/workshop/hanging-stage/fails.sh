# A stage that fails at once: the stages after it still run.
stage_test() {
  return 3
}
