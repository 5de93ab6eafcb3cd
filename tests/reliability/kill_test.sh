#!/usr/bin/env bash
# The process killed (SIGKILL) at random moments while it writes: game-sim
# saving the game in every frame (F6 held, repeated by the keyboard),
# setup-sim leaving with "Zakończ i zapisz", setup-sim generating maps over
# and over. After every kill each file is the old one or a whole new one,
# nothing else on disk changed, and all that may be left over is the
# temporary file of the write that was cut short (".NAME.XXXXXX"), which
# the next write of the same file clears once it is a minute old.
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
leftovers() { (cd "$1" && ls -A | grep -E "^\\.$2\\.[A-Za-z0-9]{6}\$" || true); }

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

age_leftovers() { (cd "$1" && for f in $(ls -A | grep '^\.'); do touch -d '2 minutes ago' "$f"; done); }

# --- the game, saving in every frame -------------------------------------------
d=$(game_dir kill-save)
printf '\x01\x0a\x05' >"$d/SAVEGAME.SAV"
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
age_leftovers "$d"
run_game "$d" "$title_key" "play+5 tap F6" "play+10 tap Esc"
expect_code "a save after the kills" 0
[ -z "$(leftovers "$d" SAVEGAME.SAV)" ] || fail "stale temporary files of SAVEGAME.SAV not cleared by the next save"

# --- setup leaving with "Zakończ i zapisz" ----------------------------------
d=$(game_dir kill-config)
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

# --- setup generating maps over and over -------------------------------------
d=$(game_dir kill-maps)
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
age_leftovers "$d"
run_setup "$d" "$setup_maps_keys"
expect_code "maps written after the kills" 0
[ -z "$(leftovers "$d" 'map[123]\.map')" ] || fail "stale temporary map files not cleared by the next generation"
no_temp_files "after the clean-up" "$d"

finish_tests
