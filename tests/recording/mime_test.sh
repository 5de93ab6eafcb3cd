#!/usr/bin/env bash
# The recordings' MIME type as a desktop sees it: the shared-mime-info
# package built into a database of its own (in a temporary folder), a
# recording known by its extension and, renamed, by its magic number alone,
# and the game's menu entry the application that opens it.
#   mime_test.sh SOURCE_ROOT
set -euo pipefail
root=$1
for tool in update-mime-database xdg-mime desktop-file-validate; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
share=$work/share
mkdir -p "$share/mime/packages" "$share/applications" "$work/home" "$work/config"
cp "$root/packaging/echo-maze-recording.xml" "$share/mime/packages/echo-maze.xml"
cp "$root/packaging/echo-maze.desktop" "$share/applications/"
update-mime-database "$share/mime"
desktop-file-validate "$share/applications/echo-maze.desktop"
grep -qx 'Exec=echo-maze %f' "$share/applications/echo-maze.desktop"
recording=$(ls "$root"/tests/recording/recordings/*.emrec | head -n 1)
cp "$recording" "$work/game.emrec"
cp "$recording" "$work/no-extension"
export XDG_DATA_DIRS=$share XDG_DATA_HOME=$work/home XDG_CONFIG_HOME=$work/config HOME=$work/home
failed=0
for file in game.emrec no-extension; do
  type=$(xdg-mime query filetype "$work/$file" 2>/dev/null || true)
  if [ "$type" != application/x-echo-maze-recording ]; then
    echo "FAIL: $file is '$type', not application/x-echo-maze-recording"
    failed=1
  fi
done
default=$(xdg-mime query default application/x-echo-maze-recording 2>/dev/null || true)
if [ "$default" != echo-maze.desktop ]; then
  echo "FAIL: a recording opens with '$default', not echo-maze.desktop"
  failed=1
fi
[ "$failed" -eq 0 ] && echo ok
exit "$failed"
