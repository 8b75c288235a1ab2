#!/usr/bin/env bash
# Soak run, not in CI: the recorder records a JACK dummy server's metronome for 10 minutes
# (or the seconds given) and reports the frames each file dropped.
# Usage: jack_soak.sh <build dir> [seconds]
set -euo pipefail
build="${1:-build}"
seconds="${2:-600}"
# Bounded: a server that stops keeping time must not hold the run for ever.
PANEL_JACK_SECONDS="$seconds" timeout $((seconds + 120)) "$(dirname "$0")/with_jack_server.sh" "$build/bin/recorder_jack_tests" 2>&1 \
  | grep -E "dropped|OK|FAILED|SKIPPED|Skipped"
