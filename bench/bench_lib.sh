# Shared by the benchmark scripts, which source it: a private Xvfb, a private home,
# starting a program, seeing its window, stopping it.

# Re-runs the calling script inside its own Xvfb (1920x1080) unless it already runs in one.
bench_in_xvfb() { # "$0" "$@"
  if [ -z "${BENCH_IN_XVFB:-}" ]; then
    BENCH_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" bash "$@"
  fi
}

# bench_require <executable>...: stops the script (status 2) unless each one is there to run.
bench_require() {
  local program
  for program in "$@"; do
    [ -x "$program" ] || { echo "no executable $program (build first, or set PANEL/BARE)" >&2; exit 2; }
  done
}

# A private home and XDG folders for the programs, so no run touches the user's settings.
bench_home() {
  bench_work="$(mktemp -d)"
  export HOME="$bench_work/home" XDG_DATA_HOME="$bench_work/data" XDG_CONFIG_HOME="$bench_work/config" XDG_RUNTIME_DIR="$bench_work/run"
  mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  bench_pids=()
  trap 'bench_stop_all; rm -rf "$bench_work"' EXIT
}

# visible_window <pid>: true once the process has a mapped window.
visible_window() { [ -n "$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1)" ]; }

# wait_visible <pid> <seconds>: asks the X server about every 5 ms until the window is mapped.
wait_visible() {
  local deadline=$((SECONDS + $2))
  until visible_window "$1"; do
    [ $SECONDS -ge $deadline ] && return 1
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.005
  done
}

# bench_stop <pid>: SIGTERM, then SIGKILL if it has not ended within 10 s.
bench_stop() {
  local deadline=$((SECONDS + 10))
  kill -TERM "$1" 2>/dev/null
  while kill -0 "$1" 2>/dev/null; do
    if [ $SECONDS -ge $deadline ]; then kill -KILL "$1" 2>/dev/null; break; fi
    sleep 0.02
  done
  wait "$1" 2>/dev/null
}
bench_stop_all() { local pid; for pid in "${bench_pids[@]}"; do bench_stop "$pid"; done; bench_pids=(); }

median() { # numbers -> the median (mean of the middle two for an even count)
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# cpu_ticks <pid>: user plus system time so far, in clock ticks (/proc/<pid>/stat fields 14
# and 15, counted after the command name, which may hold spaces).
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
