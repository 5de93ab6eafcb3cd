# Driving a program in a real terminal under tmux, for the end-to-end tests.
# Sourced by the test scripts. Each run gets its own session on a server of
# its own (a socket unique to this script), its own directory, and a wrapper
# that records how the program ended.

if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed (scripts/test.sh installs it)"
  exit 77
fi

export LC_ALL=C.UTF-8 LANG=C.UTF-8
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/echo-terminal.XXXXXX")
# Setup's start looks beside the desktop's settings (for temporary files a
# killed program left): inside the test, not in the user's home.
export XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data
socket="echo-terminal-$$-$RANDOM"
failures=0

tm() { tmux -u -L "$socket" -f /dev/null "$@"; }
finish() {
  tm kill-server >/dev/null 2>&1
  # What a closed session does not end by itself (a wrapper whose terminal
  # was already gone, a program a failed check left running).
  # Each runs in its own directory, which tells it from a stranger that
  # took its number.
  local file pid
  for file in "$scratch"/*/program.pid "$scratch"/*/wrapper.pid; do
    [ -s "$file" ] || continue
    pid=$(cat "$file")
    [ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" = "$(dirname "$file")" ] && kill -s KILL "$pid" 2>/dev/null
  done
  rm -rf "$scratch"
}
trap finish EXIT

# start NAME WIDTH HEIGHT PROGRAM [ARGUMENT...]: a new session NAME running
# PROGRAM in the directory $scratch/NAME (made here, or prepared before).
start() {
  local name=$1 width=$2 height=$3
  shift 3
  mkdir -p "$scratch/$name"
  tm new-session -d -s "$name" -x "$width" -y "$height" \
    sh "$here/run_in_pane.sh" "$scratch/$name" "$@"
}

dir_of() { echo "$scratch/$1"; }

screen() { tm capture-pane -p -t "$1"; }
screen_with_colours() { tm capture-pane -p -e -t "$1"; }
row() { screen "$1" | sed -n "${2}p"; }
keys() {
  local name=$1
  shift
  tm send-keys -t "$name" "$@"
}
pane_format() { tm display-message -p -t "$1" "$2"; }

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# wait_until DESCRIPTION COMMAND...: polls COMMAND for up to 10 seconds.
wait_until() {
  local description=$1
  shift
  local deadline=$((SECONDS + 10))
  while ! "$@" >/dev/null 2>&1; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      fail "timed out waiting for $description"
      return 1
    fi
    sleep 0.05
  done
}

# The screen's rows joined by spaces, for texts that wrap.
screen_text() { screen "$1" | sed 's/ *$//' | tr '\n' ' '; }
screen_has() { screen "$1" | grep -qF -- "$2"; }
text_has() { screen_text "$1" | grep -qF -- "$2"; }
row_has() { row "$1" "$2" | grep -qF -- "$3"; }

# wait_for_text NAME TEXT / wait_for_wrapped NAME TEXT / wait_for_row NAME ROW TEXT
wait_for_text() {
  wait_until "\"$2\" on the screen of $1" screen_has "$1" "$2" || { screen "$1"; return 1; }
}
wait_for_wrapped() {
  wait_until "\"$2\" in the text of $1" text_has "$1" "$2" || { screen "$1"; return 1; }
}
wait_for_row() {
  wait_until "\"$3\" on row $2 of $1" row_has "$1" "$2" "$3" || { screen "$1"; return 1; }
}

has_ended() { [ -s "$scratch/$1/exit.code" ]; }

# wait_for_end NAME EXPECTED-STATUS: the program ended with that status and
# left the terminal as it found it: echo and line mode on, the cursor shown,
# the shell's screen back.
wait_for_end() {
  local name=$1 expected=$2
  wait_until "the end of $name" has_ended "$name" || return 1
  local status
  status=$(cat "$scratch/$name/exit.code")
  [ "$status" = "$expected" ] || fail "$name ended with status $status, expected $expected"
  local modes
  modes=$(tr -s ' ;\n' '\n\n\n' < "$scratch/$name/stty.txt")
  for mode in echo icanon isig; do
    grep -qx -- "$mode" <<< "$modes" || fail "$name left the terminal without $mode: $(cat "$scratch/$name/stty.txt")"
  done
  wait_for_text "$name" "PANE: the program ended" || return 1
  [ "$(pane_format "$name" '#{cursor_flag}')" = 1 ] || fail "$name left the cursor hidden"
  [ "$(pane_format "$name" '#{alternate_on}')" = 0 ] || fail "$name left the terminal on its own screen"
}

program_pid() { cat "$scratch/$1/program.pid"; }

# expect_equal DESCRIPTION EXPECTED ACTUAL
expect_equal() {
  [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}

report() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all checks passed"
}
