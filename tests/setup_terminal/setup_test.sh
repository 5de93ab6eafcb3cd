#!/usr/bin/env bash
# setup in a real terminal under tmux, driven by keys as a user drives it:
# the screen (banner, shading, Polish texts, colours, highlight bar), the
# keys of the menu and its two dialogs, the files written on each way out, a
# terminal too small at first, and the terminal restored after every end
# (both exits, a run-time error, Ctrl-C, SIGTERM, SIGHUP), and a FIFO as
# vesk.cfg.
# Usage: setup_test.sh PATH-TO-setup
set -u
setup=$1
source "$(dirname "$0")/terminal_lib.sh"
if ! command -v python3 >/dev/null 2>&1; then
  echo "SKIP: python3 is not installed (scripts/test.sh installs it)"
  exit 77
fi

shading=$(printf '▓%.0s' $(seq 80))
frequency_text="Częstotliwość dźwięku (w hz):"
interval_text="Odstępy między dźwiękami:"

# colours fg|bg NAME ROW: one PC colour digit per cell of the row.
colours() { screen_with_colours "$2" | python3 "$here/cell_colours.py" "$1" | sed -n "${3}p"; }
repeat() { printf "%${2}s" "" | tr ' ' "$1"; }
# The background of a menu row: the highlight bar (light grey) on columns 23
# to 59 of the cyan window, or the window alone.
bar_row=$(repeat 0 20)33$(repeat 7 37)33$(repeat 0 19)
plain_row=$(repeat 0 20)$(repeat 3 41)$(repeat 0 19)

# The menu rows (9 to 14) that hold the highlight bar, or "none".
highlighted_row() {
  local rows
  rows=$(screen_with_colours "$1" | python3 "$here/cell_colours.py" bg | sed -n '9,14p' |
    grep -nxF "$bar_row" | awk -F: '{ printf "%d ", $1 + 8 }')
  echo "${rows:-none}"
}
is_highlighted() { [ "$(highlighted_row "$1")" = "$2 " ]; }
wait_for_highlight() {
  wait_until "the highlight on row $2 of $1" is_highlighted "$1" "$2" ||
    { screen "$1"; echo "highlighted: $(highlighted_row "$1")"; return 1; }
}

# The text of a row from a column on (counted from 1), for a length.
cells() {
  local line
  line=$(row "$1" "$2")
  echo "${line:$(($3 - 1)):$4}"
}

bytes_of() { od -An -tx1 -v "$1" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }

start_menu() {
  start "$@"
  wait_for_row "$1" 9 "${frequency_text}" && wait_for_highlight "$1" 9
}

# --- the first start, without a configuration file -------------------------
start_menu first 80 25 "$setup"
expect_equal "row 1 is the banner, black on light grey" "Echo Maze - ustawienia" "$(row first 1)"
expect_equal "banner colours" "$(repeat 7 22)" "$(colours bg first 1)"
expect_equal "row 2 is shading" "$shading" "$(row first 2)"
expect_equal "row 25 is shading to the last cell: no scroll" "$shading" "$(row first 25)"
expect_equal "item 0 at column 27 with the frequency" "${frequency_text}2000" "$(cells first 9 27 33)"
expect_equal "item 1 at column 29 with the interval" "${interval_text}1" "$(cells first 10 29 26)"
expect_equal "item 2" "Generuj nowe mapy" "$(cells first 11 33 17)"
expect_equal "item 3" "Wybierz rozdzielczość" "$(cells first 12 31 21)"
expect_equal "item 4" "Zakończ i nie zapisuj" "$(cells first 13 31 21)"
expect_equal "item 5" "Zakończ i zapisz" "$(cells first 14 33 16)"
expect_equal "the bar on columns 23 to 59 of row 9" "$bar_row" "$(colours bg first 9)"
expect_equal "row 10 without the bar" "$plain_row" "$(colours bg first 10)"
expect_equal "the shadow below the window, dark grey" \
  "$(repeat 7 21)$(repeat 8 41)$(repeat 7 18)" "$(colours fg first 16)"
expect_equal "the shadow right of the window" "▓" "$(cells first 12 62 1)"

keys first Right
wait_for_row first 9 "${frequency_text}2025"
keys first Left Left
wait_for_row first 9 "${frequency_text}1975"
keys first Down
wait_for_highlight first 10
keys first Right
wait_for_row first 10 "${interval_text}2"
keys first Up Up
wait_for_highlight first 14
keys first Down
wait_for_highlight first 9
# Esc does nothing in the menu.
keys first Escape Down
wait_for_highlight first 10
keys first Up Up
wait_for_highlight first 14
keys first Enter
wait_for_end first 0
expect_equal "VESK.CFG after changes: 1975, 2, mode 101h" "b7 07 02 00 01 01" "$(bytes_of "$(dir_of first)/VESK.CFG")"

# --- save without changes -----------------------------------------------------
start_menu unchanged 80 25 "$setup"
keys unchanged Up
wait_for_highlight unchanged 14
keys unchanged Enter
wait_for_end unchanged 0
expect_equal "VESK.CFG with the defaults" "d0 07 01 00 01 01" "$(bytes_of "$(dir_of unchanged)/VESK.CFG")"

# --- quit without saving: the file stays as it was ------------------------------
mkdir -p "$(dir_of nosave)"
printf '\xd0\x07\x03\x00\x03\x01' > "$(dir_of nosave)/VESK.CFG"
start_menu nosave 80 25 "$setup"
expect_equal "the interval read from the file" "${interval_text}3" "$(cells nosave 10 29 26)"
keys nosave Right
wait_for_row nosave 9 "${frequency_text}2025"
keys nosave Up Up
wait_for_highlight nosave 13
keys nosave Enter
wait_for_end nosave 0
expect_equal "VESK.CFG untouched" "d0 07 03 00 03 01" "$(bytes_of "$(dir_of nosave)/VESK.CFG")"

start_menu nofile 80 25 "$setup"
keys nofile Right Up Up
wait_for_highlight nofile 13
keys nofile Enter
wait_for_end nofile 0
[ -e "$(dir_of nofile)/VESK.CFG" ] && fail "quitting without saving wrote VESK.CFG"

# --- new maps: Esc writes nothing, Enter writes three ----------------------------
start_menu maps 80 25 "$setup"
keys maps Down Down
wait_for_highlight maps 11
keys maps Enter
wait_for_row maps 9 "Wybierz poziom trudności:Średni"
keys maps Escape
wait_for_highlight maps 11
ls "$(dir_of maps)"/*.map >/dev/null 2>&1 && fail "Esc in the difficulty chooser wrote maps"
keys maps Enter
wait_for_row maps 9 "Wybierz poziom trudności:Średni"
keys maps Left
wait_for_row maps 9 "Wybierz poziom trudności:Łatwy"
keys maps Enter
wait_for_highlight maps 11
for n in 1 2 3; do
  file="$(dir_of maps)/map$n.map"
  if [ -f "$file" ]; then
    expect_equal "size of map$n.map" 4096 "$(stat -c %s "$file")"
  else
    fail "map$n.map was not written"
  fi
done
keys maps Down Down
wait_for_highlight maps 13
keys maps Enter
wait_for_end maps 0
[ -e "$(dir_of maps)/VESK.CFG" ] && fail "writing maps and quitting without saving wrote VESK.CFG"

# --- the resolution chooser ------------------------------------------------------
start_menu resolution 80 25 "$setup"
keys resolution Down Down Down
wait_for_highlight resolution 12
keys resolution Enter
wait_for_row resolution 9 "Wybierz rozdzielczość ekranu:"
expect_equal "640X400 under the cursor" "640X400" "$(cells resolution 10 38 7)"
expect_equal "the cursor black on light grey" "0000000" "$(colours fg resolution 10 | cut -c38-44)"
expect_equal "the cursor's background" "7777777" "$(colours bg resolution 10 | cut -c38-44)"
expect_equal "the configured 640X480 in blue" "1111111" "$(colours fg resolution 11 | cut -c38-44)"
keys resolution Escape Down Down Down
wait_for_text resolution "1024X768"
wait_until "the cursor on 1024X768" \
  test "$(colours bg resolution 13 | cut -c37-44)" = "77777777"
keys resolution Enter
wait_for_highlight resolution 12
keys resolution Down Down
wait_for_highlight resolution 14
keys resolution Enter
wait_for_end resolution 0
expect_equal "VESK.CFG with 1024X768" "d0 07 01 00 05 01" "$(bytes_of "$(dir_of resolution)/VESK.CFG")"

# --- a terminal without a screen of its own for programs -------------------------
# What setup leaves is what stays on show: the exit's cleared screen, not the menu.
tm set-option -g alternate-screen off
start_menu plain 80 25 "$setup"
keys plain Up Up
wait_for_highlight plain 13
keys plain Enter
wait_for_end plain 0
tm set-option -gu alternate-screen
screen plain | grep -qF -- "▓" && fail "the menu stayed on the terminal after the exit: $(screen plain)"
screen plain | grep -qF -- "Echo Maze" && fail "the banner stayed on the terminal after the exit"

# --- a terminal that cannot place the cursor: a clear refusal, not a blank screen --
start dumb 80 25 env TERM=dumb "$setup"
wait_for_end dumb 1
wait_for_wrapped dumb "Echo Maze setup cannot use this terminal: it cannot place the cursor"

# --- a terminal too small at first ------------------------------------------------
start small 70 20 "$setup"
if wait_for_wrapped small "needs a terminal of 80 x 25; this one is 70 x 20. Please enlarge it."; then
  tm resize-window -t small -x 80 -y 25
  wait_for_row small 9 "${frequency_text}2000" && wait_for_highlight small 9
  expect_equal "row 1 after the resize" "Echo Maze - ustawienia" "$(row small 1)"
  expect_equal "row 25 after the resize" "$shading" "$(row small 25)"
  keys small Right
  wait_for_row small 9 "${frequency_text}2025"
fi
keys small C-c
wait_for_end small 130

# --- a run-time error: saving over a read-only VESK.CFG -----------------------------
mkdir -p "$(dir_of readonly)"
printf '\xd0\x07\x01\x00\x01\x01' > "$(dir_of readonly)/VESK.CFG"
chmod 444 "$(dir_of readonly)/VESK.CFG"
start_menu readonly 80 25 "$setup"
keys readonly Right Up
wait_for_highlight readonly 14
keys readonly Enter
wait_for_end readonly 5
screen readonly | grep -qE '^Runtime error 5: access denied \(VESK\.CFG\)$' ||
  fail "the error line on the restored terminal: $(screen readonly)"
expect_equal "the read-only file kept" "d0 07 01 00 01 01" "$(bytes_of "$(dir_of readonly)/VESK.CFG")"
chmod 644 "$(dir_of readonly)/VESK.CFG"

# --- a FIFO as vesk.cfg: read as missing, never waited on; saving over it is refused --
# (the menu must appear within wait_until's limit, so an open that blocks fails)
mkdir -p "$(dir_of fifo)"
mkfifo "$(dir_of fifo)/vesk.cfg"
start_menu fifo 80 25 "$setup"
expect_equal "the defaults with a FIFO as vesk.cfg" "${frequency_text}2000" "$(cells fifo 9 27 33)"
keys fifo Up
wait_for_highlight fifo 14
keys fifo Enter
wait_for_end fifo 5
screen fifo | grep -qE '^Runtime error 5: access denied \(vesk\.cfg\)$' ||
  fail "the error line for a FIFO as vesk.cfg: $(screen fifo)"
[ -p "$(dir_of fifo)/vesk.cfg" ] || fail "the FIFO vesk.cfg was replaced"

# --- signals -------------------------------------------------------------------------
for signal in TERM:143 HUP:129; do
  name=signal_${signal%%:*}
  start_menu "$name" 80 25 "$setup"
  kill -s "${signal%%:*}" "$(program_pid "$name")"
  wait_for_end "$name" "${signal##*:}"
  [ -e "$(dir_of "$name")/VESK.CFG" ] && fail "$name wrote VESK.CFG"
done

report
