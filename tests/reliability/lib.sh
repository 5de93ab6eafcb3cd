# Shared by the fault-injection scripts: a scratch directory, game and setup
# directories made from the build's data, snapshots of a directory, and the
# checks every fault ends with. Sourced; expects GAME_SIM, SETUP_SIM and
# DATA_DIR in the environment (CTest sets them).

set -u
scratch=$(mktemp -d "${TMPDIR:-/tmp}/echo-reliability.XXXXXX")
failures=0

finish() {
  local m
  # Every mount made under the scratch directory, innermost first.
  for m in $(awk -v s="$scratch" 'index($2, s) == 1 { print $2 }' /proc/mounts | sort -r); do
    umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null
  done
  chmod -R u+w "$scratch" 2>/dev/null
  rm -rf "$scratch"
}
trap finish EXIT

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }
note() { echo "note: $*"; }

# The title waits from refresh 111; play begins some 65 refreshes after the
# key. Everything the scripts do in play is timed from "play".
title_key='@112 tap Space'

# game_dir NAME: a directory (made, or a mount point already there) with the
# art, the default maps and VESK.CFG for the 640 x 400 mode.
game_dir() {
  local dir=$scratch/$1
  mkdir -p "$dir"
  cp "$DATA_DIR"/tex*.bmp "$DATA_DIR"/map?.map "$dir"/
  printf '\xd0\x07\x01\x00\x00\x01' >"$dir/VESK.CFG"
  echo "$dir"
}

# The file-size limit (bash's ulimit -f, in 1024-byte blocks) the next runs get;
# empty for none. The programs ignore SIGXFSZ, so a write beyond it fails
# with EFBIG, part-way when it straddles the limit.
file_limit=

# The seconds each next run may take (timeout's exit code 124 when it does
# not end by then); empty for no limit.
time_limit=

# run_limited DIR COMMAND...: COMMAND in DIR under the file-size and time limits; sets
# $code, $out and $err. Both streams go through pipes, which the limit does
# not touch.
run_limited() {
  local dir=$1
  shift
  local fifo_out=$scratch/.out.fifo fifo_err=$scratch/.err.fifo
  rm -f "$fifo_out" "$fifo_err"
  mkfifo "$fifo_out" "$fifo_err"
  cat <"$fifo_out" >"$scratch/.out" &
  local p1=$!
  cat <"$fifo_err" >"$scratch/.err" &
  local p2=$!
  local limit=()
  [ -z "$time_limit" ] || limit=(timeout -k 5 "$time_limit")
  (cd "$dir" && { [ -z "$file_limit" ] || ulimit -f "$file_limit"; } && exec "${limit[@]}" "$@") \
    >"$fifo_out" 2>"$fifo_err"
  code=$?
  wait "$p1" "$p2"
  out=$(cat "$scratch/.out")
  err=$(cat "$scratch/.err")
  rm -f "$fifo_out" "$fifo_err" "$scratch/.out" "$scratch/.err"
}

# run_game DIR KEYS...: game-sim in DIR, one key-script line per argument.
run_game() {
  local dir=$1
  shift
  run_limited "$dir" "$GAME_SIM" --keys "$(printf '%s;' "$@")"
}

# run_setup DIR KEYS: setup-sim in DIR with a fixed seed.
run_setup() { run_limited "$1" "$SETUP_SIM" --seed 5 --keys "$2"; }

# Setup's keys: the menu items are, from the top, frequency, interval,
# "Generuj nowe mapy", resolution, "Zakończ i nie zapisuj", "Zakończ i zapisz".
setup_save_keys='Right Down Down Down Down Down Enter'          # changed frequency, then save
setup_maps_keys='Down Down Enter Enter Down Down Enter'       # generate, then leave unsaved

# snapshot DIR: every entry with its size and checksum, one a line.
snapshot() {
  (cd "$1" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort | while read -r name; do
    if [ -f "$name" ]; then
      echo "$name $(stat -c %s "$name") $(md5sum <"$name" | cut -d' ' -f1)"
    else
      echo "$name dir"
    fi
  done)
}

# expect_stop WHAT CODE FILE: the run stopped with CODE and the one-line
# report for FILE, and said nothing else on standard error.
expect_stop() {
  local what=$1 want=$2 file=$3
  local line
  line=$(printf '%s\n' "$err" | grep -v '^sim: ' | grep -v '^$')
  if [ "$code" -ne "$want" ]; then
    fail "$what: exit code $code, expected $want (stderr: $err)"
    return
  fi
  if ! printf '%s\n' "$line" | grep -Eq "^Runtime error $want: [a-z /]+ \\($file\\)\$" ||
     [ "$(printf '%s\n' "$line" | wc -l)" -ne 1 ]; then
    fail "$what: report was '$line', expected 'Runtime error $want: ... ($file)'"
    return
  fi
  pass "$what: exit $code, '$line'"
}

expect_code() {
  local what=$1 want=$2
  if [ "$code" -ne "$want" ]; then
    fail "$what: exit code $code, expected $want (stderr: $err)"
  else
    pass "$what: exit $code"
  fi
}

# expect_same WHAT BEFORE AFTER: two snapshots are equal.
expect_same() {
  if [ "$2" != "$3" ]; then
    fail "$1: the directory changed:"
    diff <(echo "$2") <(echo "$3") | sed 's/^/    /'
  else
    pass "$1: nothing on disk changed"
  fi
}

# no_temp_files WHAT DIR
no_temp_files() {
  local left
  left=$(cd "$2" && ls -A | grep '^\.' || true)
  if [ -n "$left" ]; then fail "$1: temporary files left: $left"; fi
}

# can_mount: true when this process may mount a tmpfs (root, not in a
# container that forbids it).
can_mount() {
  local probe=$scratch/.mount-probe
  mkdir -p "$probe"
  if mount -t tmpfs -o size=16k tmpfs "$probe" 2>/dev/null; then
    umount "$probe"
    rmdir "$probe"
    return 0
  fi
  rmdir "$probe"
  return 1
}

# small_disk NAME KILOBYTES [ro]: a tmpfs of that size at $scratch/NAME.
small_disk() {
  local dir=$scratch/$1
  mkdir -p "$dir"
  mount -t tmpfs -o "size=${2}k${3:+,$3}" tmpfs "$dir" || return 1
  echo "$dir"
}

# fill_disk DIR: writes a filler file until the file system is full.
fill_disk() {
  dd if=/dev/zero of="$1/FILLER" bs=1k 2>/dev/null || true
  sync
}

# valid_map WHAT FILE: 4096 bytes of the values a generated map holds.
valid_map() {
  if [ "$(stat -c %s "$2")" -ne 4096 ] || [ -n "$(LC_ALL=C tr -d '\000-\003' <"$2" | head -c 1)" ]; then
    fail "$1: $2 is not a whole generated map"
  fi
}

finish_tests() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all checks passed"
}
