# A stage that never ends (its deadline is scaled down by the test), whose
# helper leaves its process group: the test
# command must stop it at its deadline and leave nothing behind.
STAGE_DEADLINE=60

stage_test() {
  setsid sleep 1000 &
  echo "waiting for a server that never answers"
  sleep 1000
}
