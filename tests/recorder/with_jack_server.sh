#!/usr/bin/env bash
# Runs a program against a JACK dummy server of its own (48 kHz, 512-frame periods) with a
# metronome client "metro QD4" as the signal, then stops both by their process ids, even
# when the program fails or hangs. Exits 77 (skipped) when jackd cannot run here.
# Usage: with_jack_server.sh <program> [args...]
set -uo pipefail
command -v jackd >/dev/null || { echo "SKIPPED: jackd is not installed (package jackd2)"; exit 77; }

server="panel-test-$$-$RANDOM"
export JACK_DEFAULT_SERVER="$server" JACK_NO_AUDIO_RESERVATION=1
log="$(mktemp)"
server_pid="" metro_pid="" program_pid=""

stop() { # pid: SIGTERM lets it remove its shared memory; a wedged one is killed
  [ -n "$1" ] || return 0
  kill -TERM "$1" 2>/dev/null
  for _ in $(seq 30); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}

cleanup() {
  stop "$program_pid"
  stop "$metro_pid"
  stop "$server_pid"
  # What a killed server leaves behind carries its name.
  rm -f /dev/shm/jack_"$server"_* /dev/shm/jack_sem.*_"$server"_* 2>/dev/null
  rm -f "$log"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

jackd --no-realtime -t 5000 -n "$server" -d dummy -r 48000 -p 512 -C 2 -P 2 >"$log" 2>&1 &
server_pid=$!
if ! jack_wait -w -t 10 >/dev/null 2>&1 || ! kill -0 "$server_pid" 2>/dev/null; then
  echo "SKIPPED: jackd cannot run here: $(tr '\n' ' ' <"$log")"
  exit 77
fi

jack_metro -n "metro QD4" -b 120 -D 100 -A 0.5 >/dev/null 2>&1 &
metro_pid=$!

"$@" &
program_pid=$!
wait "$program_pid"
