#!/bin/sh
# Runs a program in a tmux pane as a shell would, and records how it ended:
# its exit status (128 + the signal's number when a signal ended it) and the
# terminal's modes afterwards.
# Usage: run_in_pane.sh DIR PROGRAM [ARGUMENT...]
dir=$1
shift
cd "$dir" || exit 1
echo $$ > wrapper.pid
export TERM=xterm-256color LC_ALL=C.UTF-8 LANG=C.UTF-8
ulimit -c 0
# Ctrl-C reaches the whole foreground process group; the wrapper outlives it
# and records the result. A caught signal is reset in the child, so the
# program gets every signal with its standard action, as from a shell.
trap : INT QUIT TERM HUP
sh -c 'echo $$ > program.pid; exec "$@"' program "$@"
status=$?
stty -a > stty.txt 2>&1
echo "$status" > exit.code
echo "PANE: the program ended"
exec sleep 3600
