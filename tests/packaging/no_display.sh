#!/usr/bin/env bash
# The panel started with no X display (a text console, SSH without forwarding, a stale
# DISPLAY) says in one line that it needs a graphical session, exits non-zero and
# touches nothing. Its test build, which people start by hand too, does the same.
# Usage: no_display.sh <panel executable> [<more programs>...]
set -uo pipefail
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

check_no_display() { # description, then env arguments that leave no display
  local home="$work/$(basename "$panel")/$1" what="$(basename "$panel"): $1" before=$failures
  shift
  mkdir -p "$home"
  env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    "$@" timeout 60 "$panel" >"$home/out.log" 2>&1
  local status=$?
  # A Debug build's JUCE prints its version from a static initialiser, before main.
  grep -v '^JUCE v[0-9.]*$' "$home/out.log" >"$home/said.log"
  local lines
  lines="$(wc -l <"$home/said.log")"
  if [[ $status -eq 0 || $status -eq 124 || $status -ge 128 ]]; then
    echo "FAIL $what: exit status $status (expected a plain non-zero exit)"; failures=$((failures + 1))
  fi
  if [[ $lines -ne 1 ]] || ! grep -q 'needs a graphical session' "$home/said.log" || ! grep -q 'DISPLAY' "$home/said.log"; then
    echo "FAIL $what: expected one line naming the graphical session and DISPLAY, got:"; cat "$home/out.log"
    failures=$((failures + 1))
  fi
  if grep -q 'JUCE Assertion' "$home/out.log"; then
    echo "FAIL $what: JUCE asserted"; failures=$((failures + 1))
  fi
  if [[ -n "$(find "$home" -mindepth 1 ! -name '*.log')" ]]; then
    echo "FAIL $what: files were created:"; find "$home" -mindepth 1 ! -name '*.log'
    failures=$((failures + 1))
  fi
  if [[ $failures -eq $before ]]; then echo "ok   $what: $(cat "$home/said.log")"; fi
}

for panel in "$@"; do
  check_no_display "DISPLAY unset"
  check_no_display "DISPLAY empty" DISPLAY=
  # A Wayland socket alone is no help: JUCE draws through X11 only.
  check_no_display "Wayland without XWayland" WAYLAND_DISPLAY=wayland-0
  # A DISPLAY left over from an ended session names a server that is gone.
  check_no_display "DISPLAY names no server" DISPLAY=:4711
done

exit $((failures > 0))
