#!/usr/bin/env bash
# Names that are not regular files, and the permissions of written files,
# under game-sim and setup-sim run as real processes. A FIFO, socket, device,
# a symbolic link to one, or a directory in place of any file the programs
# read counts as missing (the run is the same as without the file), and in
# place of a file they write stops the write with error 5, leaving it as it
# was. Every run has a time limit, so an open that blocks fails the test.
# New files get 0666 less the umask; a replaced file keeps its permission
# bits without setuid, setgid or sticky; a file of root's in a user's folder
# is read-only for that user.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

time_limit=30
save_keys=("$title_key" "play+5 tap F6" "play+20 tap Esc")
load_keys=("$title_key" "play+5 hold 3 F9" "play+20 tap Esc")
old_save='\x01\x0a\x05'
trace=$scratch/trace

# A run of game-sim with its trace; $result holds what the run showed.
run_game_traced() {
  local dir=$1
  shift
  rm -f "$trace"
  run_limited "$dir" "$GAME_SIM" --trace "$trace" --keys "$(printf '%s;' "$@")"
  result="exit $code
out: $out
err: $err
trace: $(cat "$trace" 2>/dev/null)"
}
run_setup_shown() {
  run_setup "$1" "$2"
  result="exit $code
out: $out
err: $err"
}

# make_odd KIND PATH: puts a thing that is not a regular file at PATH.
kinds="fifo socket device link-to-device link-to-fifo directory"
make_odd() {
  local kind=$1 path=$2
  case $kind in
    fifo) mkfifo "$path" ;;
    socket) python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$path" ;;
    device) mknod "$path" c 1 5 2>/dev/null ;;  # like /dev/zero
    link-to-device) ln -s /dev/zero "$path" ;;
    link-to-fifo) mkfifo "$(dirname "$path")/odd.fifo" && ln -s odd.fifo "$path" ;;
    directory) mkdir "$path" ;;
  esac
}
remove_odd() { rm -rf "$1" "$(dirname "$1")/odd.fifo"; }
kind_of() { stat -c %F "$1" 2>/dev/null; }

# expect_as_missing WHAT REFERENCE: the run showed what the run without the
# file showed.
expect_as_missing() {
  if [ "$code" -eq 124 ] || [ "$code" -eq 137 ]; then
    fail "$1: the run did not end within $time_limit s"
  elif [ "$result" != "$2" ]; then
    fail "$1: the run differs from one without the file:"
    diff <(echo "$2") <(echo "$result") | head -n 10 | sed 's/^/    /'
  else
    pass "$1: as if missing ($code)"
  fi
}

# with_each_odd PATH CHECK: puts each kind in turn at PATH, runs CHECK KIND,
# and checks that what is at PATH was left as it was, with no temporary file.
with_each_odd() {
  local path=$1 check=$2 kind before
  for kind in $kinds; do
    [ "$kind" = device ] && [ -z "$devices" ] && continue
    make_odd "$kind" "$path"
    before=$(kind_of "$path")
    "$check" "$kind"
    [ "$(kind_of "$path")" = "$before" ] || fail "a $kind as $path was changed"
    no_temp_files "a $kind as $path" "$(dirname "$path")"
    remove_odd "$path"
  done
}

# The checks, for the directory $d, the name $name and the run without the
# file $missing.
game_reads() {
  run_game_traced "$d" "${load_keys[@]}"
  expect_as_missing "game with a $1 as $name" "$missing"
}
game_saves() {
  run_game "$d" "${save_keys[@]}"
  expect_stop "F6 with a $1 as SAVEGAME.SAV" 5 SAVEGAME.SAV
}
setup_reads_and_saves() {
  run_setup_shown "$d" "Esc"
  expect_as_missing "setup with a $1 as $name" "$missing"
  run_setup "$d" "$setup_save_keys"
  expect_stop "Zakończ i zapisz with a $1 as $name" 5 "$name"
}
setup_writes_maps() {
  run_setup "$d" "$setup_maps_keys"
  expect_stop "new maps with a $1 as map1.map" 5 map1.map
}

command -v python3 >/dev/null || { echo "SKIP: python3 is not installed"; exit 77; }
devices=yes
make_odd device "$scratch/device-probe" || { devices=; note "SKIPPED device nodes: mknod is not allowed here"; }

# --- what the game reads -------------------------------------------------------
game_names="SAVEGAME.SAV map1.map VESK.CFG vesk.cfg"
for n in $(seq 1 10); do game_names="$game_names tex$n.bmp"; done
for name in $game_names; do
  d=$(game_dir "read-$name")
  [ "$name" = SAVEGAME.SAV ] && printf "$old_save" >"$d/$name"
  rm -f "$d/VESK.CFG"
  [ "$name" = VESK.CFG ] || [ "$name" = vesk.cfg ] || printf '\xd0\x07\x01\x00\x00\x01' >"$d/VESK.CFG"
  rm -f "$d/$name"
  run_game_traced "$d" "${load_keys[@]}"
  missing=$result
  with_each_odd "$d/$name" game_reads
done

# --- what the game writes: F6 -------------------------------------------------
d=$(game_dir write-save)
with_each_odd "$d/SAVEGAME.SAV" game_saves

# --- setup: what it reads and writes --------------------------------------------
for name in VESK.CFG vesk.cfg; do
  d=$(game_dir "setup-$name")
  rm -f "$d/VESK.CFG"
  run_setup_shown "$d" "Esc"
  missing=$result
  with_each_odd "$d/$name" setup_reads_and_saves
done
d=$(game_dir setup-maps)
rm -f "$d/map1.map"
with_each_odd "$d/map1.map" setup_writes_maps

# --- permissions of new and replaced files ------------------------------------
mode_of() { stat -c %a "$1"; }
for mask in 022 002 077 000; do
  d=$(game_dir "umask-$mask")
  rm -f "$d/VESK.CFG"
  want=$(printf '%o' $((0666 & ~0$mask)))
  (umask "$mask" && run_game "$d" "${save_keys[@]}" && [ "$code" -eq 0 ]) || fail "umask $mask: F6 failed"
  (umask "$mask" && run_setup "$d" "$setup_save_keys" && [ "$code" -eq 0 ]) || fail "umask $mask: save failed"
  rm -f "$d"/map?.map
  (umask "$mask" && run_setup "$d" "$setup_maps_keys" && [ "$code" -eq 0 ]) || fail "umask $mask: maps failed"
  for file in SAVEGAME.SAV VESK.CFG map1.map map2.map map3.map; do
    got=$(mode_of "$d/$file" 2>/dev/null)
    if [ "$got" = "$want" ]; then pass "umask $mask: new $file is $got"; else fail "umask $mask: new $file is $got, expected $want"; fi
  done
done
# A replace keeps the bits, never setuid, setgid or sticky, whatever the umask.
d=$(game_dir replaced)
printf "$old_save" >"$d/SAVEGAME.SAV"
chmod 6664 "$d/SAVEGAME.SAV"
chmod 1640 "$d/VESK.CFG"
(umask 077 && run_game "$d" "${save_keys[@]}" && [ "$code" -eq 0 ]) || fail "F6 over a 6664 file failed"
(umask 077 && run_setup "$d" "$setup_save_keys" && [ "$code" -eq 0 ]) || fail "save over a 1640 file failed"
[ "$(mode_of "$d/SAVEGAME.SAV")" = 664 ] || fail "a replaced 6664 SAVEGAME.SAV is $(mode_of "$d/SAVEGAME.SAV"), expected 664"
[ "$(mode_of "$d/VESK.CFG")" = 640 ] || fail "a replaced 1640 VESK.CFG is $(mode_of "$d/VESK.CFG"), expected 640"

# --- files of root's in an ordinary user's folder --------------------------------
if [ "$(id -u)" -ne 0 ] || ! id nobody >/dev/null 2>&1 || ! command -v setpriv >/dev/null; then
  note "SKIPPED an ordinary user's folder: needs root, the user nobody and setpriv"
else
  chmod 755 "$scratch"
  as_nobody=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
  if ! "${as_nobody[@]}" test -x "$GAME_SIM" || ! "${as_nobody[@]}" test -x "$SETUP_SIM"; then
    note "SKIPPED an ordinary user's folder: nobody cannot run the build's programs"
  else
    d=$(game_dir nobody)
    printf '\x28\x23\x05\x00\x00\x01' >"$d/VESK.CFG"
    chown -R nobody: "$d"
    trace=$(mktemp -d "$scratch/trace.XXXXXX")/trace
    chown nobody: "$(dirname "$trace")"
    GAME_SIM_AS_ROOT=$GAME_SIM
    SETUP_SIM_AS_ROOT=$SETUP_SIM
    # The programs as nobody, through the same runs.
    nobody_game=$(mktemp "$scratch/game.XXXXXX")
    printf '#!/bin/sh\nexec %s %s "$@"\n' "${as_nobody[*]}" "$GAME_SIM_AS_ROOT" >"$nobody_game"
    nobody_setup=$(mktemp "$scratch/setup.XXXXXX")
    printf '#!/bin/sh\nexec %s %s "$@"\n' "${as_nobody[*]}" "$SETUP_SIM_AS_ROOT" >"$nobody_setup"
    chmod 755 "$nobody_game" "$nobody_setup"
    GAME_SIM=$nobody_game
    SETUP_SIM=$nobody_setup

    run_game_traced "$d" "${load_keys[@]}"
    no_save=$result
    # nobody's own saved game: F9 loads it, F6 replaces it.
    printf "$old_save" >"$d/SAVEGAME.SAV"
    chown nobody: "$d/SAVEGAME.SAV"
    chmod 644 "$d/SAVEGAME.SAV"
    run_game_traced "$d" "${load_keys[@]}"
    [ "$code" -eq 0 ] && [ "$result" != "$no_save" ] && pass "nobody's own SAVEGAME.SAV loads" ||
      fail "nobody's own SAVEGAME.SAV did not load ($code)"
    # root's 0644 saved game: read-only for nobody.
    chown root: "$d/SAVEGAME.SAV"
    before=$(snapshot "$d")
    run_game_traced "$d" "${load_keys[@]}"
    expect_as_missing "F9 as nobody with root's 0644 SAVEGAME.SAV" "$no_save"
    run_game "$d" "${save_keys[@]}"
    expect_stop "F6 as nobody over root's 0644 SAVEGAME.SAV" 5 SAVEGAME.SAV
    expect_same "F6 as nobody over root's 0644 SAVEGAME.SAV" "$before" "$(snapshot "$d")"
    [ "$(stat -c %U "$d/SAVEGAME.SAV")" = root ] || fail "root's SAVEGAME.SAV changed owner"
    # Back to nobody's: F6 replaces it, and the new file is nobody's.
    chown nobody: "$d/SAVEGAME.SAV"
    run_game "$d" "${save_keys[@]}"
    expect_code "F6 as nobody over nobody's SAVEGAME.SAV" 0
    [ "$(stat -c %U "$d/SAVEGAME.SAV")" = nobody ] || fail "the replaced SAVEGAME.SAV is not nobody's"

    # root's 0644 VESK.CFG: setup reads it as missing and cannot save it.
    chown root: "$d/VESK.CFG"
    run_setup "$d" "$setup_save_keys"
    expect_stop "Zakończ i zapisz as nobody over root's 0644 VESK.CFG" 5 VESK.CFG
    [ "$(od -An -tx1 "$d/VESK.CFG" | tr -d ' ')" = 282305000001 ] || fail "root's VESK.CFG changed"
    chown nobody: "$d/VESK.CFG"

    # root's 0644 map: read-only for nobody, so the game stops as for any
    # read-only map (its inputs are opened for reading and writing).
    chown root: "$d/map1.map"
    run_game "$d" "$title_key" "play+5 tap Esc"
    expect_code "game as nobody with root's 0644 map1.map" 1
    printf '%s\n' "$out" | grep -q 'ERROR 1: FILE NOT FOUND' ||
      fail "no 'ERROR 1: FILE NOT FOUND' for root's map1.map as nobody"
    chown nobody: "$d/map1.map"
    run_game "$d" "$title_key" "play+5 tap Esc"
    expect_code "game as nobody with its own files" 0
  fi
fi

finish_tests
