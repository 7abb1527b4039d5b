#!/usr/bin/env bash
# Plays the real game in a virtual display as a person would, with synthetic keys and clicks:
# the title with its advertisement consent question, the town, the tower, a fight in the boss room, the fall, the revive window, giving
# up, the end screens and the town again. A screenshot is taken at
# each step; each must be neither one flat colour nor the same as the step before, and the
# game's log must hold no error line.
#   tools/window_smoke.sh PROGRAM OUTDIR
# The screenshots, the game's log and this script's own log stay in OUTDIR.
set -uo pipefail
program=${1:?usage: window_smoke.sh PROGRAM OUTDIR}
out=${2:?usage: window_smoke.sh PROGRAM OUTDIR}

rm -rf "$out"
mkdir -p "$out/save"
out=$(cd "$out" && pwd)  # the save folder must be an absolute path
log=$out/game.log
step_no=0
previous=
xvfb_pid=
game_pid=

say() { echo "window smoke: $*"; }
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT
fail() {
  say "FAILED: $*"
  if [ -f "$log" ]; then
    echo "---- last lines of the game's log ($log) ----"
    grep -av '^ALSA' "$log" | tail -n 25
  fi
  if [ -s "$out/xvfb.log" ]; then
    echo "---- the virtual display's log ----"
    tail -n 10 "$out/xvfb.log"
  fi
  say "screenshots so far are in $out"
  exit 1
}

for tool in Xvfb xdotool import compare identify; do
  command -v "$tool" >/dev/null 2>&1 || fail "'$tool' is missing (tools/install-deps.sh installs it)"
done
[ -x "$program" ] || fail "no program at $program"

# A display of our own: Xvfb picks a free number and writes it to the descriptor.
exec 3> "$out/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp > "$out/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$out/display" ] && break; sleep 0.1; done
[ -s "$out/display" ] || fail "the virtual display did not start (see $out/xvfb.log)"
DISPLAY=:$(head -n1 "$out/display")
export DISPLAY
# A loaded machine can take a while to open the display: wait for it to answer.
for _ in $(seq 300); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null 2>&1 || fail "the virtual display $DISPLAY did not answer within 30s (see $out/xvfb.log)"

alive() { kill -0 "$game_pid" 2>/dev/null; }

check_log() {
  if grep -aq '^\[error\]' "$log"; then
    grep -a '^\[error\]' "$log" | head -n 5
    fail "the game logged an error ($1)"
  fi
}

# The centre of the shown button with that label, "X Y", from the last button report.
button_at() {
  awk -v want="$1" '/^\[info\] Buttons shown:/ { last = $0 }
    END {
      sub(/^\[info\] Buttons shown: ?/, "", last)
      n = split(last, parts, / \| /)
      for (i = 1; i <= n; i++) {
        at = index(parts[i], " @ ")
        if (at > 0 && substr(parts[i], 1, at - 1) == want) { split(substr(parts[i], at + 3), xy, ","); print xy[1], xy[2]; exit }
      }
    }' "$log"
}

# Waits up to SECS for the button to be shown; fails naming the screen that did not come.
wait_for_button() {
  local label=$1 secs=$2 screen=$3 t=0
  while [ -z "$(button_at "$label")" ]; do
    alive || fail "the game ended while waiting for $screen"
    [ "$t" -ge $((secs * 10)) ] && fail "no $screen after ${secs}s: no button \"$label\" was shown"
    sleep 0.1
    t=$((t + 1))
  done
}

# Waits up to SECS for a log line matching the pattern.
wait_for_log() {
  local pattern=$1 secs=$2 what=$3 t=0
  until grep -aqE "$pattern" "$log"; do
    alive || fail "the game ended while waiting for $what"
    [ "$t" -ge $((secs * 10)) ] && fail "no $what after ${secs}s"
    sleep 0.1
    t=$((t + 1))
  done
}

click_button() {
  local xy
  xy=$(button_at "$1")
  [ -n "$xy" ] || fail "no button \"$1\" to click"
  # shellcheck disable=SC2086
  xdotool mousemove $xy sleep 0.2 click 1
}

press() { xdotool key "$1"; }

# A screenshot of the step, neither flat nor the same as the one before.
shot() {
  local name=$1 file
  step_no=$((step_no + 1))
  file=$out/$(printf '%02d' "$step_no")-$name.png
  alive || fail "the game ended before the '$name' screenshot"
  import -window root "$file" 2>/dev/null || fail "no screenshot could be taken at '$name'"
  local spread
  spread=$(identify -format '%[fx:standard_deviation]' "$file")
  awk -v s="$spread" 'BEGIN { exit !(s > 0.01) }' || fail "the '$name' screen is one flat colour ($file)"
  if [ -n "$previous" ]; then
    local changed
    changed=$(compare -metric AE -fuzz 2% "$previous" "$file" null: 2>&1 >/dev/null | awk '{ print int($1) }')
    [ "${changed:-0}" -ge 500 ] || fail "the '$name' screen is unchanged from the step before ($changed pixels differ)"
  fi
  previous=$file
  check_log "by the '$name' step"
  say "step $step_no: $name ($file)"
}

start_game() {
  say "starting $program on display $DISPLAY"
  XDG_DATA_HOME=$out/save SDL_AUDIODRIVER=dummy \
    "$program" --seed 7 --boss-room --frail --print-buttons --print-events > "$log" 2>&1 &
  game_pid=$!
}
# A display that has just come up on a loaded machine can still refuse the game's first
# connection: the game then says it found no display and ends. Try again before failing.
wid=
for attempt in 1 2 3; do
  start_game
  for _ in $(seq 200); do
    wid=$(xdotool search --onlyvisible --name Duskreach 2>/dev/null | head -n1)
    [ -n "$wid" ] && break
    alive || break
    sleep 0.1
  done
  [ -n "$wid" ] && break
  alive && fail "no game window came up within 20s"
  grep -aq "needs a display" "$log" || fail "the game ended before its window came up"
  say "the game found no display on attempt $attempt"
  sleep 2
done
[ -n "$wid" ] || fail "the game ended before its window came up"
xdotool windowfocus "$wid" 2>/dev/null
xdotool mousemove 640 360

# The first start asks about advertisement data over the title once it has loaded: Tab from the
# toggle to Confirm, Enter declines.
wait_for_button "Confirm" 60 "advertisement consent question"
sleep 0.6
shot consent
press Tab
sleep 0.3
press Return
sleep 1
grep -q '"HasSetGDPRConsent":1' "$out/save/duskreach/preferences.json" 2>/dev/null &&
  grep -q '"GDPRConsent":0' "$out/save/duskreach/preferences.json" ||
  fail "the declined consent was not stored in the preferences"
# The title: Start is offered once the game has loaded; Enter presses it.
wait_for_button "Start" 30 "title screen"
sleep 1
shot title
press Return

# The town: the character walks north (W) to the ship captain, whose name the interact button
# shows; E opens his floors with the first floor focused. Enter asks first; Escape answers no,
# and Enter on the floor again and on the focused Yes walks into the tower.
wait_for_log '^\[info\] Game event: CharInstantiated' 60 "town (the character was never placed)"
sleep 3
shot town
# The first visit offers the town's tour; this player skips it.
wait_for_button "Skip" 30 "the town tour's offer"
click_button "Skip"
sleep 0.6
xdotool keydown w
wait_for_button "E: Ship captain" 20 "the ship captain's prompt"
xdotool keyup w
sleep 0.3
press e
wait_for_button "Floor 1" 30 "the ship captain's floors"
sleep 0.6
shot floors
press Return
wait_for_button "Yes" 30 "the question before the tower"
sleep 0.6
shot enter-question
press Escape
sleep 0.6
press Return
wait_for_button "Yes" 30 "the question asked again"
sleep 0.6
press Return

# The tower: floor 1 opens in the entrance room, then the boss room is reached.
wait_for_log '^\[info\] Game event: CharInstantiated' 60 "run (the character was never placed)"
sleep 2
shot tower
# A first run offers the tower's tour; this player skips it.
wait_for_button "Skip" 30 "the tower tour's offer"
click_button "Skip"
fight_start=$(date +%s)
sleep 6
shot fight

# Standing still with a tenth of its hit points (--frail), the character falls to the boss.
wait_for_log '^\[info\] Game event: (CharacterDeath|GameOver)' 180 "fall in the boss room"
say "the character fell $(( $(date +%s) - fight_start ))s after the run's first screen"
# Soon, before a window over the fallen character has faded in, so that the next step differs.
sleep 0.3
shot fall

# The revive window: Revive has the focus; Tab moves it to Give up and Enter presses it.
wait_for_button "Give up" 30 "revive window"
[ -n "$(button_at "Revive")" ] || fail "the revive window shows no \"Revive\" button"
sleep 1.5
shot revive
press Tab
sleep 0.3
press Return

# The end screens, each worked by Enter on its focused button.
wait_for_button "Continue" 60 "end screen"
sleep 1.5
shot end
press Return

wait_for_button "Return to town" 60 "second end screen"
sleep 1.5
shot end-town
press Return

# Back in the town the character is placed a second time (the third placing of the session).
t=0
until [ "$(grep -ac '^\[info\] Game event: CharInstantiated' "$log")" -ge 3 ]; do
  alive || fail "the game ended while waiting for the town after the run"
  [ "$t" -ge 600 ] && fail "no town after the run after 60s"
  sleep 0.1
  t=$((t + 1))
done
sleep 4
shot town-again

# A close as the window manager asks for it; the game saves and ends by itself.
kill -TERM "$game_pid"
for _ in $(seq 100); do alive || break; sleep 0.1; done
alive && fail "the game did not end within 10s of being asked to close"
wait "$game_pid"
code=$?
game_pid=
[ "$code" -eq 0 ] || fail "the game ended with exit code $code"
check_log "by the end"
say "passed; screenshots in $out"
