# What the benchmarks of the real game under Xvfb share; sourced by them.

# need_tools NAME TOOL...: stops with a message when a tool is missing.
need_tools() {
  local name=$1; shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$name: $tool is missing" >&2; exit 1; }
  done
}

# start_desktop WORK: an X server of its own (its pid in xvfb_pid), DISPLAY
# set to it, and the game's remembered settings kept inside WORK, so that no
# run changes the next one or the player's own.
start_desktop() {
  exec 3> "$1/display"
  Xvfb -displayfd 3 -noreset -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 50); do [ -s "$1/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$1/display")"
  export XDG_CONFIG_HOME="$1/config"
}
