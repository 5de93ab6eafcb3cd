#!/usr/bin/env bash
# The process killed (SIGKILL) at random moments while it writes: game-sim
# saving the game in every frame (F6 held, repeated by the keyboard),
# setup-sim leaving with "Zakończ i zapisz", setup-sim generating maps over
# and over. After every kill each file is the old one or a whole new one,
# nothing else on disk changed, and all that may be left over is the
# temporary file of the write that was cut short (".NAME.echo-maze-XXXXXX"),
# which the next start of either program sweeps. The same for the installed
# game killed during its first start's copies and while it writes its
# settings. A player's look-alike hidden files stay through it all.
#   kill_test.sh [ROUNDS]   (default 12 kills of each kind)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
rounds=${1:-12}

# random_delay MAX_MS: sleeps 0 to MAX_MS milliseconds.
random_delay() { sleep "$(awk -v r=$RANDOM -v m="$1" 'BEGIN { printf "%.3f", r / 32768 * m / 1000 }')"; }

# kill_after MAX_MS COMMAND...: runs COMMAND in the background and kills it
# with SIGKILL after a random delay; sets $code.
kill_after() {
  local max=$1
  shift
  # In a subshell of its own, whose standard error takes the shell's
  # "Killed" notice.
  (
    "$@" >/dev/null 2>&1 &
    pid=$!
    random_delay "$max"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid"
  ) 2>/dev/null
  code=$?
}

# leftovers DIR NAME: the temporary files of NAME in DIR.
leftovers() { (cd "$1" && ls -A | grep -E "^\\.$2\\.echo-maze-[A-Za-z0-9]{6}\$" || true); }

# others_unchanged WHAT DIR BEFORE PATTERN: the snapshot, apart from the
# files the run may write (PATTERN, an extended regular expression on the
# name) and their temporary files, is unchanged.
others_unchanged() {
  local now
  now=$(snapshot "$2" | grep -Ev "^\\.?($4)[ .]")
  local then
  then=$(grep -Ev "^\\.?($4)[ .]" <<<"$3")
  [ "$now" = "$then" ] || { fail "$1: other files changed"; diff <(echo "$then") <(echo "$now") | sed 's/^/    /'; }
}

# The player's own hidden files, named like temporary files of other
# programs; every check ends with them still there.
plant_lookalikes() { echo backup >"$1/.SAVEGAME.SAV.backup"; echo before >"$1/.savegame.sav.before"; }
# only_lookalikes_hidden WHAT DIR: the folder's hidden names are the player's two.
only_lookalikes_hidden() {
  local hidden
  hidden=$(cd "$2" && ls -A | grep '^\.' | sort | xargs)
  [ "$hidden" = ".SAVEGAME.SAV.backup .savegame.sav.before" ] || fail "$1: hidden files: $hidden"
  [ "$(cat "$2/.SAVEGAME.SAV.backup" 2>/dev/null)" = backup ] || fail "$1: .SAVEGAME.SAV.backup changed"
}

# --- the game, saving in every frame -------------------------------------------
d=$(game_dir kill-save)
printf '\x01\x0a\x05' >"$d/SAVEGAME.SAV"
plant_lookalikes "$d"
before=$(snapshot "$d")
killed=0
for ((i = 0; i < rounds; i++)); do
  # Right and Down held so that the saved cell keeps changing.
  kill_after 1500 bash -c "cd '$d' && exec '$GAME_SIM' --keys '$title_key; repeat 1; play+1 press F6 Right Down; play+20000 release F6; +2 tap Esc'"
  [ "$code" -eq 137 ] && killed=$((killed + 1))
  s=$(od -An -tu1 "$d/SAVEGAME.SAV" | xargs)
  set -- $s
  if [ $# -ne 3 ] || [ "$1" -gt 2 ] || [ "$2" -gt 63 ] || [ "$3" -gt 63 ]; then
    fail "SAVEGAME.SAV after a kill is not a whole saved game: '$s'"
  fi
done
left=$(leftovers "$d" SAVEGAME.SAV | wc -l)
others_unchanged "game killed while saving" "$d" "$before" 'SAVEGAME\.SAV'
pass "game killed $killed times while saving: SAVEGAME.SAV always whole ($left temporary files left)"
# The other program's start sweeps them: setup leaving at once.
run_setup "$d" "Down Down Down Down Enter"
expect_code "setup started after the kills" 0
only_lookalikes_hidden "setup started after the game's kills" "$d"

# --- setup leaving with "Zakończ i zapisz" ----------------------------------
d=$(game_dir kill-config)
plant_lookalikes "$d"
old=$(od -An -tx1 "$d/VESK.CFG" | tr -d ' \n')
before=$(snapshot "$d")
new=
killed=0
for ((i = 0; i < rounds * 4; i++)); do
  kill_after 15 bash -c "cd '$d' && exec '$SETUP_SIM' --keys 'Right Right $setup_save_keys'"
  [ "$code" -eq 137 ] && killed=$((killed + 1))
  now=$(od -An -tx1 "$d/VESK.CFG" | tr -d ' \n')
  if [ "$now" != "$old" ]; then
    [ -n "$new" ] && [ "$now" != "$new" ] && fail "VESK.CFG after a kill is neither the old nor the new file: $now"
    new=$now
    printf '\xd0\x07\x01\x00\x00\x01' >"$d/VESK.CFG"  # the old file again
  fi
done
# Three steps up from 2000 Hz: 2075 Hz, interval 1, mode 100h.
[ -z "$new" ] || [ "$new" = 1b0801000001 ] || fail "the saved VESK.CFG is not the expected one: $new"
left=$(leftovers "$d" VESK.CFG | wc -l)
others_unchanged "setup killed while saving" "$d" "$before" 'VESK\.CFG'
pass "setup killed $killed times around Zakończ i zapisz: VESK.CFG always old or new ($left temporary files left)"
run_game "$d" "$title_key" "play+5 tap Esc"
expect_code "the game started after setup's kills" 0
only_lookalikes_hidden "the game started after setup's kills" "$d"

# --- setup generating maps over and over -------------------------------------
d=$(game_dir kill-maps)
plant_lookalikes "$d"
before=$(snapshot "$d")
generate=$(for ((g = 0; g < 40; g++)); do printf 'Enter Enter '; done)
killed=0
for ((i = 0; i < rounds; i++)); do
  kill_after 300 bash -c "cd '$d' && exec '$SETUP_SIM' --keys 'Down Down $generate Down Down Enter'"
  [ "$code" -eq 137 ] && killed=$((killed + 1))
  for n in 1 2 3; do valid_map "maps after a kill" "$d/map$n.map"; done
done
left=$( (leftovers "$d" 'map[123]\.map') | wc -l)
others_unchanged "setup killed while writing maps" "$d" "$before" 'map[123]\.map'
pass "setup killed $killed times while writing maps: every map whole ($left temporary files left)"
run_setup "$d" "$setup_maps_keys"
expect_code "maps written after the kills" 0
only_lookalikes_hidden "setup started after its kills" "$d"

# --- the installed game: its first start's copies, its settings ------------------
# The desktop game (ECHO_MAZE) in a prefix of its own, with its shipped data,
# on SDL's dummy video and audio drivers: no display is needed.
if [ -z "${ECHO_MAZE:-}" ]; then
  note "no desktop game built: its first start and settings are not killed"
  finish_tests
  exit 0
fi
prefix=$scratch/prefix
mkdir -p "$prefix/bin" "$prefix/share/echo-maze" "$scratch/home"
cp "$ECHO_MAZE" "$prefix/bin/echo-maze"
cp "$DATA_DIR"/tex*.bmp "$DATA_DIR"/map?.map "$prefix/share/echo-maze/"
installed=(env -u DISPLAY -u WAYLAND_DISPLAY HOME="$scratch/home" XDG_DATA_HOME= XDG_CONFIG_HOME=
           SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$prefix/bin/echo-maze")
# start_and_stop WAIT_S ARGS...: the installed game, stopped by SIGTERM (it
# writes its settings then) after WAIT_S seconds; sets $code.
start_and_stop() {
  local wait=$1
  shift
  "${installed[@]}" "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep "$wait"
  kill -TERM "$pid" 2>/dev/null
  wait "$pid"
  code=$?
}
# shipped_whole WHAT DIR: each shipped file in DIR is missing or whole.
shipped_whole() {
  local f
  for f in "$prefix"/share/echo-maze/*; do
    [ ! -e "$2/${f##*/}" ] || cmp -s "$f" "$2/${f##*/}" || fail "$1: ${f##*/} is not a whole copy"
  done
}

d=$scratch/first-start
killed=0
for ((i = 0; i < rounds * 2; i++)); do
  rm -rf "$d"
  mkdir -p "$d"
  plant_lookalikes "$d"
  kill_after 40 "${installed[@]}" --dir "$d"
  [ "$code" -eq 137 ] && killed=$((killed + 1))
  shipped_whole "first start killed" "$d"
done
left=$(cd "$d" && ls -A | grep -c 'echo-maze-' || true)
pass "first start killed $killed times: every copy whole ($left temporary files left in the last)"
# One leftover for certain, whatever the kills hit.
echo partial >"$d/.tex1.bmp.echo-maze-Ab12Cd"
start_and_stop 1 --dir "$d"
expect_code "the start after a killed first start" 143
shipped_whole "the start after a killed first start" "$d"
# The shipped files, and the recordings' folder a started game makes.
[ "$(ls "$d" | grep -vx recordings | wc -l)" -eq "$(ls "$prefix/share/echo-maze" | wc -l)" ] ||
  fail "the first start is not complete"
only_lookalikes_hidden "the start after a killed first start" "$d"

config=$scratch/home/.config/echo-maze
mkdir -p "$config"
echo mine >"$config/.settings.backup"
killed=0
for ((i = 0; i < rounds; i++)); do
  # Fullscreen one round, a window the next: the settings change each time
  # and are written after the SIGTERM, while the KILL may come.
  option=--fullscreen
  [ $((i % 2)) -eq 1 ] && option=--window
  (
    "${installed[@]}" --dir "$d" "$option" >/dev/null 2>&1 &
    pid=$!
    sleep 0.5
    kill -TERM "$pid" 2>/dev/null
    random_delay 30
    kill -KILL "$pid" 2>/dev/null
    wait "$pid"
  ) 2>/dev/null
  [ $? -eq 137 ] && killed=$((killed + 1))
  if [ -e "$config/settings" ]; then
    tail -n 1 "$config/settings" | grep -qx 'visual-clicks=no' || fail "the settings after a kill are not whole"
  fi
done
pass "game killed $killed times around writing its settings: the file always whole"
echo partial >"$config/.settings.echo-maze-Ab12Cd"
start_and_stop 1 --dir "$d"
expect_code "the start after the settings' kills" 143
# The settings themselves are there only if some round got as far as
# changing them (on a loaded machine every round may be stopped before its
# window opens); the temporary file is gone and the look-alike stays either way.
hidden=$(cd "$config" && ls -A | grep -vx settings | sort | xargs)
[ "$hidden" = ".settings.backup" ] || fail "beside the settings after a start: $hidden"
only_lookalikes_hidden "the folder after the settings' kills" "$d"

finish_tests
