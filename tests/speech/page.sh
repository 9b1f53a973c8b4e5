#!/usr/bin/env bash
# The web page as a blind pupil hears it: Debian's Orca reads it in French,
# in Debian's firefox-esr and then in Debian's chromium, each a real window
# on the speech session's display (session.sh) with its accessibility
# bridge on, the page driven by keyboard alone (xdotool). page-steps.txt
# says, step by step, what must be spoken in both browsers, and what in one
# only: each field's caption once, the worked example with its result
# announced right after validating, every box's caption, kind and text, the
# molar-mass window and its result, the page's calculator.
#   bash tests/speech/page.sh [SITE]   (default build/wasm/site, which
#                                       tools/web/site.sh makes)
# Prints "ok - " or "FAILED - " for each expectation, the speech of a step
# that failed, and "page speech: N passed, M failed"; exits non-zero on a
# failure. Each browser's transcript is kept in
# build/logs/speech-page-BROWSER-transcript.txt, beside
# speech-page-orca-debug.log, speech-page-said.txt and
# speech-page-phonemes.txt (see session.sh).
set -euo pipefail
site=$(realpath "${1:-build/wasm/site}")
cd "$(dirname "$0")/../.."
source tools/lib/workshop.sh
source tests/speech/session.sh

speech_require chromium firefox-esr
[ -f "$site/index.html" ] || { echo "no site in $site: bash tools/web/site.sh makes it" >&2; exit 1; }
# Orca's messages and role names in French.
ensure_french_locale

server_pid= browser_pid= browser_log=
# Stops everything the test started; after a failure, shows what the
# browser printed.
finish() {
  [ -z "$browser_pid" ] || speech_stop "$browser_pid"
  [ -z "$server_pid" ] || speech_stop "$server_pid"
  stop_speech_session
  speech_show_failure_log "$1" browser "$browser_log"
}
trap 'finish $?' EXIT

started=$SECONDS
start_speech_session speech-page

# The site served as the installation guide has a teacher try it, by
# Python's own server, on a port it picks and tells.
server_log=$(new_log speech-page-server)
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$site" >"$server_log" 2>&1 &
server_pid=$!
speech_wait_for "python's web server to tell its port" "$server_pid" "$server_log" 60 \
  grep -q "port [0-9]" "$server_log" || exit 1
url=http://127.0.0.1:$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$server_log" | head -n 1)/

# Each browser in French with a profile of its own, which asks nothing on
# its first start: chromium with its renderers' accessibility on (it turns
# it on for a screen reader only when the desktop's settings say one runs),
# firefox-esr with GNOME's accessibility switch.
start_browser() { # browser
  local profile=$SPEECH_WORK/$1-profile
  mkdir -p "$profile"
  browser_log=$(new_log "speech-page-$1")
  if [ "$1" = chromium ]; then
    # The page's language (navigator.languages) from the profile: chromium
    # takes --lang for its own texts only, and has no French ones here.
    mkdir -p "$profile/Default"
    echo '{"intl": {"accept_languages": "fr-FR,fr", "selected_languages": "fr-FR,fr"}}' >"$profile/Default/Preferences"
    LANGUAGE=fr LANG=fr_FR.UTF-8 chromium --no-sandbox --force-renderer-accessibility --user-data-dir="$profile" \
      --lang=fr --no-first-run --no-default-browser-check --disable-features=Translate \
      --disable-background-networking --disable-component-update --disable-sync --disable-extensions \
      --password-store=basic --window-position=0,0 --window-size=1280,1024 "$url" >"$browser_log" 2>&1 &
  else
    cat >"$profile/user.js" <<'PREFS'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("browser.newtabpage.enabled", false);
user_pref("browser.newtab.preload", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.auto", false);
user_pref("intl.accept_languages", "fr");
PREFS
    GNOME_ACCESSIBILITY=1 LANGUAGE=fr LANG=fr_FR.UTF-8 firefox-esr --no-remote --new-instance --profile "$profile" \
      --width 1280 --height 1024 "$url" >"$browser_log" 2>&1 &
  fi
  browser_pid=$!
  speech_wait_for "$1's window" "$browser_pid" "$browser_log" 90 \
    sh -c "xdotool search --onlyvisible --class '$1' >/dev/null 2>&1"
}

passed=0 failed=0
for browser in firefox chromium; do
  before_browser=$(stat -c %s "$SPEECH_ORCA_LOG")
  if ! start_browser "$browser"; then
    check "$browser shows its window" false
    speech_stop "$browser_pid"
    browser_pid=
    continue
  fi
  check "$browser shows its window" true
  speech_drive "speech-page-$browser" tests/speech/page-steps.txt "$before_browser" "$browser"
  speech_stop "$browser_pid"
  browser_pid=
done
echo "page speech test took $((SECONDS - started)) s"
check_summary "page speech"
