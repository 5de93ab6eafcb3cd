#!/usr/bin/env bash
# The real setup in a real terminal (tmux) ended by SIGINT, SIGTERM and SIGHUP
# at random moments: in the menu, right after "Zakończ i zapisz", and while
# it writes new maps. Afterwards the terminal is usable (echo and line mode
# on, the cursor shown, the shell's screen back, no colour left behind),
# VESK.CFG is the old file or the new one, every map is whole, and no
# temporary file is left (setup acts on these signals at its next wait, so a
# write in progress is finished first).
#   setup_signals_test.sh [ROUNDS]   (default 2 of each signal at each moment)
if [ -z "${SETUP:-}" ] || [ ! -x "${SETUP:-}" ]; then
  echo "SKIP: the setup program is not built (needs ncursesw: platform/term)"
  exit 77
fi
terminal_lib=$(cd "$(dirname "$0")/../setup_terminal" && pwd)/terminal_lib.sh
if [ ! -f "$terminal_lib" ]; then
  echo "SKIP: tests/setup_terminal/terminal_lib.sh is missing"
  exit 77
fi
source "$terminal_lib"
rounds=${1:-2}

old_cfg='\x88\x13\x05\x00\x01\x01'    # 5000 Hz, interval 5, 640 x 480
new_cfg='ba 13 05 00 01 01'           # two steps up: 5050 Hz
bytes_of() { od -An -tx1 "$1" | xargs; }
random_ms() { sleep "$(awk -v r=$RANDOM -v m="$1" 'BEGIN { printf "%.3f", r / 32768 * m / 1000 }')"; }

# valid_map FILE: 4096 bytes of the values a generated map holds.
valid_map() {
  [ "$(stat -c %s "$1")" -eq 4096 ] && [ -z "$(LC_ALL=C tr -d '\000-\003' <"$1" | head -c 1)" ]
}

# The moments: keys sent, then the signal after a random delay.
moment_keys() {
  case $1 in
    menu) echo "Right Right" ;;
    save) echo "Right Right Down Down Down Down Down Enter" ;;
    maps) echo "Down Down Enter Enter Enter Enter Enter Enter" ;;
  esac
}

round=0
for ((r = 0; r < rounds; r++)); do
  for moment in menu save maps; do
    for signal in INT:130 TERM:143 HUP:129; do
      round=$((round + 1))
      name=s${round}_${signal%%:*}_$moment
      dir=$(dir_of "$name")
      mkdir -p "$dir"
      printf "$old_cfg" >"$dir/VESK.CFG"
      cp "$DATA_DIR"/map?.map "$dir/" 2>/dev/null
      start "$name" 80 25 "$SETUP"
      wait_for_text "$name" "Zakończ i zapisz" || continue
      # shellcheck disable=SC2046
      keys "$name" $(moment_keys "$moment")
      random_ms 300
      kill -s "${signal%%:*}" "$(program_pid "$name")" 2>/dev/null
      wait_until "the end of $name" has_ended "$name" || continue
      status=$(cat "$dir/exit.code")
      # A save that was quicker than the signal ends setup with 0.
      if [ "$status" != "${signal##*:}" ] && [ "$status" != 0 ]; then
        fail "$name ended with status $status"
      fi
      wait_for_end "$name" "$status"  # echo, line mode, cursor, shell's screen
      line=$(tm capture-pane -p -e -t "$name" | grep 'PANE: the program ended')
      case $line in
        *$'\e'*) fail "$name left colour behind: $(printf '%q' "$line")" ;;
      esac
      cfg=$(bytes_of "$dir/VESK.CFG")
      [ "$cfg" = "$(printf "$old_cfg" | od -An -tx1 | xargs)" ] || [ "$cfg" = "$new_cfg" ] ||
        fail "$name: VESK.CFG is neither the old nor the new file: $cfg"
      for n in 1 2 3; do
        valid_map "$dir/map$n.map" || fail "$name: map$n.map is not whole"
      done
      left=$(cd "$dir" && ls -A | grep '^\.' || true)
      [ -z "$left" ] || fail "$name: temporary files left: $left"
      echo "ok: $name: status $status, VESK.CFG $cfg"
    done
  done
done
report
