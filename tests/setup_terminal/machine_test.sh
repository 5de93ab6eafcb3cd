#!/usr/bin/env bash
# The terminal machine on its own, through the probe program: the text screen
# (code page 852 as Unicode, colours, blink), key decoding, the cursor, the
# size check with resizes, and the terminal restored on every way out.
# Usage: machine_test.sh PATH-TO-term_probe
set -u
probe=$1
source "$(dirname "$0")/terminal_lib.sh"

shading=$(printf '▓%.0s' $(seq 80))

# --- the text screen -------------------------------------------------------
start screen 80 25 "$probe"
if wait_for_row screen 10 "ready"; then
  expect_equal "row 1" "Echo Maze terminal probe" "$(row screen 1)"
  expect_equal "row 2 is shading" "$shading" "$(row screen 2)"
  expect_equal "row 25 is shading up to the last cell" "$shading" "$(row screen 25)"
  row_has screen 3 "▓Częstotliwość dźwięku (w hz):2000 ŁÓŹŻĆŃŚĘĄ▓" || fail "Polish letters: $(row screen 3)"
  coloured=$(screen_with_colours screen)
  esc=$'\e'
  # Black on light grey, black on cyan, the 16 foreground colours in the
  # PC's order (dark grey and the bright ones as 90-97), blink.
  grep -qF "${esc}[30m${esc}[47mEcho Maze" <<< "$coloured" || fail "banner colours"
  grep -qF "${esc}[30m${esc}[46mCzęstotliwość" <<< "$coloured" || fail "black on cyan"
  grep -qF "${esc}[30m0${esc}[34m1${esc}[32m2${esc}[36m3${esc}[31m4${esc}[35m5${esc}[33m6${esc}[37m7${esc}[90m8${esc}[94m9${esc}[92mA${esc}[96mB${esc}[91mC${esc}[95mD${esc}[93mE${esc}[97mF" <<< "$coloured" ||
    fail "foreground colours: $(sed -n 5p <<< "$coloured" | cat -v)"
  grep -qF "${esc}[44m1${esc}[42m2${esc}[46m3${esc}[41m4${esc}[45m5${esc}[43m6${esc}[47m7" <<< "$coloured" ||
    fail "background colours: $(sed -n 6p <<< "$coloured" | cat -v)"
  sed -n 7p <<< "$coloured" | grep -qF "${esc}[5m" || fail "blink: $(sed -n 7p <<< "$coloured" | cat -v)"
fi

# A locale left at "C" still shows the characters, terminals being UTF-8.
start plain_locale 80 25 env LC_ALL=C "$probe"
if wait_for_row plain_locale 10 "ready"; then
  row_has plain_locale 3 "▓Częstotliwość dźwięku (w hz):2000 ŁÓŹŻĆŃŚĘĄ▓" ||
    fail "Polish letters in the C locale: $(row plain_locale 3)"
  keys plain_locale q
  wait_for_end plain_locale 0
fi

# --- keys --------------------------------------------------------------------
# Each key read shows as "key N: WORD", WORD being (scan << 8) | character.
count=0
expect_key() {
  local word=$1
  shift
  keys screen "$@"
  count=$((count + 1))
  wait_for_row screen 10 "key $count: $word" || true
}
expect_key 4800 Up
expect_key 5000 Down
expect_key 4B00 Left
expect_key 4D00 Right
expect_key 1C0D Enter
expect_key 011B Escape
expect_key 1E61 a
expect_key 2C5A Z
expect_key 0231 1
expect_key 3D00 F3
expect_key 4700 Home
expect_key 0E08 BSpace
expect_key 00A5 -l 'ą'
# Esc at once followed by an arrow: two keys, not one garbled sequence.
keys screen Escape Up
count=$((count + 2))
wait_for_row screen 10 "key $count: 4800" || true

# --- the cursor and the ordinary end ---------------------------------------
keys screen h
count=$((count + 1))
wait_for_row screen 10 "key $count: 2368" &&
  wait_until "the cursor to be hidden" test "$(pane_format screen '#{cursor_flag}')" = 0
keys screen q
wait_for_end screen 0

# --- a run-time error: its line readable on the restored terminal -------------
start error 80 25 "$probe"
wait_for_row error 10 "ready" && keys error e
wait_for_end error 5
screen error | grep -qxF "Runtime error 5: access denied (VESK.CFG)" || fail "error line: $(screen error)"

# --- a crash: the terminal restored, then the default action -----------------
start crash 80 25 "$probe"
wait_for_row crash 10 "ready" && keys crash k
wait_for_end crash 134
screen crash | grep -qxF "probe: giving up" || fail "the line before the crash: $(screen crash)"

# --- signals ------------------------------------------------------------------
start interrupt 80 25 "$probe"
wait_for_row interrupt 10 "ready" && keys interrupt C-c
wait_for_end interrupt 130

for signal in TERM:143 HUP:129 QUIT:131; do
  name=signal_${signal%%:*}
  start "$name" 80 25 "$probe"
  wait_for_row "$name" 10 "ready" && kill -s "${signal%%:*}" "$(program_pid "$name")"
  wait_for_end "$name" "${signal##*:}"
done

# The terminal going away (its window closed): the program ends as on SIGHUP,
# whether the hangup signal reaches it or it only finds its input gone.
start hangup 80 25 "$probe"
if wait_for_row hangup 10 "ready"; then
  tm kill-session -t hangup
  wait_until "the end of the program without its terminal" has_ended hangup &&
    expect_equal "status after the hangup" 129 "$(cat "$(dir_of hangup)/exit.code")"
fi

# A program that does not reach a wait: the first Ctrl-C waits for it, the
# second restores the terminal and ends it at once.
start stuck 80 25 "$probe"
if wait_for_row stuck 10 "ready"; then
  keys stuck b
  wait_for_row stuck 11 "busy"
  kill -s INT "$(program_pid stuck)"
  sleep 0.1
  kill -s INT "$(program_pid stuck)"
  started=$SECONDS
  wait_for_end stuck 130
  [ $((SECONDS - started)) -lt 4 ] || fail "the second Ctrl-C did not end the busy program at once"
fi

# --- a terminal too small, then resized ----------------------------------------
start small 70 20 "$probe"
if wait_for_wrapped small "Echo Maze setup needs a terminal of 80 x 25; this one is 70 x 20. Please enlarge it."; then
  # A key typed blind is dropped.
  keys small a
  sleep 0.3
  tm resize-window -t small -x 80 -y 25
  wait_for_row small 1 "Echo Maze terminal probe" && wait_for_row small 10 "ready"
  expect_equal "row 2 after the resize" "$shading" "$(row small 2)"
  tm resize-window -t small -x 60 -y 30
  wait_for_wrapped small "this one is 60 x 30."
  tm resize-window -t small -x 100 -y 30
  wait_for_row small 1 "Echo Maze terminal probe"
  line=$(row small 25)
  expect_equal "the screen in the top-left corner" "$shading" "${line:0:80}"
  line=$(row small 2)
  expect_equal "nothing right of it" "" "${line:80}"
  keys small q
  wait_for_end small 0
fi

# --- no terminal at all ----------------------------------------------------------
message=$("$probe" < /dev/null 2>&1 > /dev/null)
status=$?
expect_equal "status without a terminal" 1 "$status"
grep -q "needs a terminal" <<< "$message" || fail "message without a terminal: $message"

report
