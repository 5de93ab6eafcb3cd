#!/usr/bin/env bash
# The installed game's first start on a real file system without hard links:
# a vfat image, mounted by the kernel (mount -o loop) where it may, through
# FUSE (fusefat) otherwise; skipped (77) where neither can mount it. Every
# shipped file is put in place whole, a player's file is never replaced, and
# no temporary file stays.
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

if [ -z "${ECHO_MAZE:-}" ] || ! command -v mkfs.vfat >/dev/null; then
  echo "skipped: needs the desktop game and mkfs.vfat (dosfstools)"
  exit 77
fi
image=$scratch/vfat.img
mnt=$scratch/vfat
mkdir -p "$mnt"
truncate -s 16M "$image"
mkfs.vfat "$image" >/dev/null || { echo "skipped: mkfs.vfat failed"; exit 77; }
how=
if mount -o loop "$image" "$mnt" 2>/dev/null; then
  how="mount -o loop"
elif command -v fusefat >/dev/null && [ -e /dev/fuse ] && fusefat -o rw+ "$image" "$mnt" >/dev/null 2>&1 &&
     grep -q " $mnt " /proc/mounts; then
  how=fusefat
else
  echo "skipped: this machine cannot mount a vfat image (neither a loop mount nor FUSE)"
  exit 77
fi
note "vfat mounted by $how"
: >"$mnt/probe"
if ln "$mnt/probe" "$mnt/probe2" 2>/dev/null; then
  fail "this vfat mount makes hard links"
fi
rm -f "$mnt/probe" "$mnt/probe2"

prefix=$scratch/prefix
mkdir -p "$prefix/bin" "$prefix/share/echo-maze" "$scratch/home"
cp "$ECHO_MAZE" "$prefix/bin/echo-maze"
cp "$DATA_DIR"/tex*.bmp "$DATA_DIR"/map?.map "$prefix/share/echo-maze/"
# start_and_stop DIR: the installed game with --dir DIR on SDL's dummy drivers,
# stopped by SIGTERM once it is up; sets $code and $err.
start_and_stop() {
  env -u DISPLAY -u WAYLAND_DISPLAY HOME="$scratch/home" XDG_DATA_HOME= XDG_CONFIG_HOME= \
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$prefix/bin/echo-maze" --dir "$1" \
    >/dev/null 2>"$scratch/.err" &
  local pid=$!
  sleep 1
  kill -TERM "$pid" 2>/dev/null
  wait "$pid"
  code=$?
  err=$(cat "$scratch/.err")
}

d=$mnt/echo-maze
start_and_stop "$d"
expect_code "first start on vfat" 143
for f in "$prefix"/share/echo-maze/*; do
  cmp -s "$f" "$d/${f##*/}" || fail "first start on vfat: ${f##*/} is not a whole copy"
done
no_temp_files "first start on vfat" "$d"

# A player's own files stay; only the missing ones come back.
rm "$d/map1.map" "$d/tex9.bmp"
printf 'mine' >"$d/MAP1.MAP"
start_and_stop "$d"
expect_code "a start on vfat that mends the folder" 143
[ "$(cat "$d/MAP1.MAP")" = mine ] || fail "the player's MAP1.MAP was replaced"
[ "$(ls "$d" | grep -ic '^map1\.map$')" -eq 1 ] || fail "map1.map was copied beside the player's MAP1.MAP"
cmp -s "$prefix/share/echo-maze/tex9.bmp" "$d/tex9.bmp" || fail "tex9.bmp did not come back whole"
no_temp_files "a start on vfat that mends the folder" "$d"

finish_tests
