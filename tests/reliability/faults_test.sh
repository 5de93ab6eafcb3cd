#!/usr/bin/env bash
# Faults of the disk and the directory, injected under game-sim and
# setup-sim run as real processes: a disk that fills up (a file-size limit,
# a small tmpfs, a tmpfs out of inodes), a directory that cannot be written,
# files that are read-only, vanish, shrink or turn into directories between
# runs. In every case the old file is whole or the new one is, the exit code
# and the one-line report are the documented ones, and nothing else on disk
# changes.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

save_keys=("$title_key" "play+5 tap F6" "play+20 tap Esc")
load_keys=("$title_key" "play+5 hold 3 F9" "play+20 tap Esc")
old_save='\x01\x0a\x05'

# --- the disk fills up: a file-size limit (any user) ----------------------
d=$(game_dir limit-save)
printf "$old_save" >"$d/SAVEGAME.SAV"
before=$(snapshot "$d")
file_limit=0
run_game "$d" "${save_keys[@]}"
expect_stop "F6 with no room for a byte" 101 SAVEGAME.SAV
expect_same "F6 with no room for a byte" "$before" "$(snapshot "$d")"

d=$(game_dir limit-config)
run_setup "$d" "$setup_save_keys"
before=$(snapshot "$d")
run_setup "$d" "$setup_save_keys"
expect_stop "Zakończ i zapisz with no room for a byte" 101 VESK.CFG
expect_same "Zakończ i zapisz with no room for a byte" "$before" "$(snapshot "$d")"

# 2048 bytes may be written: each 4096-byte map write stops half-way.
d=$(game_dir limit-maps)
before=$(snapshot "$d")
file_limit=2
run_setup "$d" "$setup_maps_keys"
expect_stop "maps cut off half-way" 101 map1.map
expect_same "maps cut off half-way" "$before" "$(snapshot "$d")"
file_limit=

# --- the disk fills up: a small tmpfs, full of data or out of inodes ---------
if can_mount; then
  d=$(small_disk full 1024)
  game_dir full >/dev/null
  printf "$old_save" >"$d/SAVEGAME.SAV"
  fill_disk "$d"
  before=$(snapshot "$d")
  run_game "$d" "${save_keys[@]}"
  expect_stop "F6 on a full disk" 101 SAVEGAME.SAV
  run_setup "$d" "$setup_save_keys"
  expect_stop "Zakończ i zapisz on a full disk" 101 VESK.CFG
  run_setup "$d" "$setup_maps_keys"
  expect_stop "new maps on a full disk" 101 map1.map
  expect_same "full disk" "$before" "$(snapshot "$d")"
  # With room again, the same runs write whole files.
  rm "$d/FILLER"
  run_game "$d" "${save_keys[@]}"
  expect_code "F6 with room again" 0
  run_setup "$d" "$setup_maps_keys"
  expect_code "new maps with room again" 0
  for n in 1 2 3; do
    [ "$(stat -c %s "$d/map$n.map")" -eq 4096 ] || fail "map$n.map is not 4096 bytes"
  done
  no_temp_files "disk with room again" "$d"

  # A directory that can take no new entry: the creation fails, and its
  # failure is reported by the first write.
  d=$scratch/inodes
  mkdir -p "$d"
  files=$(($(ls "$DATA_DIR"/tex*.bmp "$DATA_DIR"/map?.map | wc -l) + 2))  # + VESK.CFG, SAVEGAME.SAV
  mount -t tmpfs -o size=1m,nr_inodes=$((files + 1)) tmpfs "$d"
  game_dir inodes >/dev/null
  printf "$old_save" >"$d/SAVEGAME.SAV"
  before=$(snapshot "$d")
  run_game "$d" "${save_keys[@]}"
  expect_stop "F6 in a directory with no free entry" 101 SAVEGAME.SAV
  run_setup "$d" "$setup_save_keys"
  expect_stop "Zakończ i zapisz in a directory with no free entry" 101 VESK.CFG
  expect_same "directory with no free entry" "$before" "$(snapshot "$d")"
else
  note "SKIPPED small-disk faults: cannot mount a tmpfs here (needs root)"
fi

# --- a directory that cannot be written -------------------------------------
unwritable=
if [ "$(id -u)" -ne 0 ]; then
  d=$(game_dir unwritable)
  printf "$old_save" >"$d/SAVEGAME.SAV"
  chmod 555 "$d"
  unwritable=$d
elif can_mount; then
  # Root passes every permission check: make the file system read-only.
  d=$(small_disk unwritable 1024)
  game_dir unwritable >/dev/null
  printf "$old_save" >"$d/SAVEGAME.SAV"
  mount -o remount,ro "$d"
  unwritable=$d
else
  note "SKIPPED unwritable directory: root ignores permission bits and no read-only mount can be made"
fi
if [ -n "$unwritable" ]; then
  d=$unwritable
  before=$(snapshot "$d")
  run_game "$d" "${load_keys[@]}"
  expect_code "F9 in an unwritable directory" 0
  run_game "$d" "${save_keys[@]}"
  expect_stop "F6 in an unwritable directory" 5 SAVEGAME.SAV
  run_setup "$d" "$setup_save_keys"
  expect_stop "Zakończ i zapisz in an unwritable directory" 5 VESK.CFG
  run_setup "$d" "$setup_maps_keys"
  expect_stop "new maps in an unwritable directory" 5 map1.map
  expect_same "unwritable directory" "$before" "$(snapshot "$d")"
fi

# --- files that are read-only -------------------------------------------------
d=$(game_dir readonly)
printf "$old_save" >"$d/SAVEGAME.SAV"
printf '\x28\x23\x05\x00\x00\x01' >"$d/VESK.CFG"
chmod 444 "$d/SAVEGAME.SAV" "$d/VESK.CFG" "$d/map2.map"
before=$(snapshot "$d")
run_setup "$d" "$setup_save_keys"
expect_stop "Zakończ i zapisz over a read-only VESK.CFG" 5 VESK.CFG
run_setup "$d" "$setup_maps_keys"
expect_stop "new maps over a read-only map2.map" 5 map2.map
# The map written before the read-only one stays as written, whole.
valid_map "new maps over a read-only map2.map" "$d/map1.map"
expect_same "read-only files" "$(grep -v '^map1.map ' <<<"$before")" \
  "$(snapshot "$d" | grep -v '^map1.map ')"
chmod 644 "$d/map2.map"
run_game "$d" "${load_keys[@]}"
expect_code "F9 with a read-only SAVEGAME.SAV (ignored)" 0
run_game "$d" "${save_keys[@]}"
expect_stop "F6 over a read-only SAVEGAME.SAV" 5 SAVEGAME.SAV
[ "$(od -An -tx1 "$d/SAVEGAME.SAV" | tr -d ' ')" = 010a05 ] || fail "read-only SAVEGAME.SAV changed"
no_temp_files "read-only files" "$d"

# --- files that vanish, shrink or change between runs ------------------------
d=$(game_dir vanish)
run_game "$d" "${save_keys[@]}"
expect_code "a save to lose" 0
rm "$d/SAVEGAME.SAV"
before=$(snapshot "$d")
run_game "$d" "${load_keys[@]}"
expect_code "F9 after SAVEGAME.SAV vanished" 0
expect_same "F9 after SAVEGAME.SAV vanished" "$before" "$(snapshot "$d")"

printf '\x01\x0a' >"$d/SAVEGAME.SAV"
run_game "$d" "${load_keys[@]}"
expect_stop "F9 with a 2-byte SAVEGAME.SAV" 100 SAVEGAME.SAV
rm "$d/SAVEGAME.SAV"
mkdir "$d/SAVEGAME.SAV"
run_game "$d" "${load_keys[@]}"
expect_code "F9 with a directory named SAVEGAME.SAV (ignored)" 0
run_game "$d" "${save_keys[@]}"
expect_stop "F6 over a directory named SAVEGAME.SAV" 5 SAVEGAME.SAV
rmdir "$d/SAVEGAME.SAV"

rm "$d/VESK.CFG"
run_game "$d" "$title_key" "play+5 tap Esc"
expect_code "game after VESK.CFG vanished (defaults)" 0
printf '\xd0\x07\x01\x00' >"$d/VESK.CFG"
run_game "$d" "$title_key" "play+5 tap Esc"
expect_stop "game with a 4-byte VESK.CFG" 100 VESK.CFG
run_setup "$d" "Esc"
expect_stop "setup with a 4-byte VESK.CFG" 100 vesk.cfg
printf '\xd0\x07\x01\x00\x00\x01' >"$d/VESK.CFG"

head -c 1500 "$DATA_DIR/tex4.bmp" >"$d/tex4.bmp"
run_game "$d" "$title_key" "play+5 tap Esc"
expect_stop "game with a cut-off tex4.bmp" 100 tex4.bmp
cp "$DATA_DIR/tex4.bmp" "$d/"

mv "$d/map3.map" "$d/MAP3.MAP"  # from a DOS disk
run_game "$d" "$title_key" "play+5 tap Esc"
expect_code "game with MAP3.MAP in capitals" 0
rm "$d/MAP3.MAP"
run_game "$d" "$title_key" "play+5 tap Esc"
expect_code "game after map3.map vanished" 1
printf '%s\n' "$out" | grep -q 'ERROR 1: FILE NOT FOUND' || fail "no 'ERROR 1: FILE NOT FOUND' for a missing map"
no_temp_files "vanishing files" "$d"

# --- leftovers of a write cut short by a kill -------------------------------
# The start sweeps the programs' own temporary names that no running program
# holds; a player's hidden files of any name stay.
d=$(game_dir leftovers)
: >"$d/.SAVEGAME.SAV.echo-maze-aB3dE9"
: >"$d/.map2.map.echo-maze-Zz9Zz9"
for f in .SAVEGAME.SAV.backup .savegame.sav.before .SAVEGAME.SAV.aB3dE9 .notes.txt.aB3dE9; do
  echo "the player's" >"$d/$f"
  touch -d '2 minutes ago' "$d/$f"
done
# A write in progress in another program, however old its file looks.
: >"$d/.VESK.CFG.echo-maze-held01"
touch -d '2 minutes ago' "$d/.VESK.CFG.echo-maze-held01"
(exec 9<"$d/.VESK.CFG.echo-maze-held01" && flock -x 9 && exec sleep 60) &
holder=$!
sleep 0.2
run_game "$d" "${save_keys[@]}"
expect_code "F6 beside leftovers" 0
[ -e "$d/.SAVEGAME.SAV.echo-maze-aB3dE9" ] && fail "a temporary file of SAVEGAME.SAV was kept"
[ -e "$d/.map2.map.echo-maze-Zz9Zz9" ] && fail "a temporary file of map2.map was kept"
[ -e "$d/.VESK.CFG.echo-maze-held01" ] || fail "a temporary file a running program holds was removed"
for f in .SAVEGAME.SAV.backup .savegame.sav.before .SAVEGAME.SAV.aB3dE9 .notes.txt.aB3dE9; do
  [ "$(cat "$d/$f" 2>/dev/null)" = "the player's" ] || fail "the player's $f was removed or changed"
done
kill "$holder"
wait "$holder" 2>/dev/null
run_setup "$d" "Down Down Down Down Enter"
expect_code "setup after the holder ended" 0
[ -e "$d/.VESK.CFG.echo-maze-held01" ] && fail "a leftover no one holds any more was kept by setup's start"

finish_tests
