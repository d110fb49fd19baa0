#!/bin/sh
# Start-up and level load of a windowed Redoubt, timed from outside, so no clock of ours is
# trusted. The start is watched through the X server's DAMAGE extension (first_frame_watch.c,
# built here when a C compiler and libXdamage are at hand): nothing traces the game, which
# under strace starts 10-30 ms later. Without them, and for the tap, strace records when the
# process starts and when each frame reaches the X server (an MIT-SHM PutImage request, as
# Mesa's software rasteriser shows a frame). Prints, over N runs, the median and range of
#   start: exec to the first menu frame on the screen;
#   tap:   a tap on level 1:1 to its first battle frame put on the screen, from the last put
#          before the frame that reads the tap; split at the log line of the scene's load into
#          the time to the load's end (the menu frame drawn after that put, the poll that reads
#          the tap, the step that loads the level) and from there to the battle frame on the
#          screen (the menu frame's rasterising, the battle frame's drawing and its put); and
#          the battle's median frame interval after it for scale.
#
# The tap is read at the poll of the next frame after that put, once the menu frame after it
# has been handed to the driver and, on a software rasteriser, shortly before the driver has
# drawn it (engine/app/input_pacing.h). A person's tap arrives at any time of a menu frame, so
# it may wait up to one frame interval before it is read: the figure is the time from a tap
# arriving at that put, not an average over arrival times.
#
#   tools/perf/startup_time.sh [-n RUNS] [-b BUILD_DIR] [-c CPUS] [-w]
#
# -w skips the tap runs; STARTUP_TIME_STRACE=1 times the start with strace too. The data folder is made once and kept, so every run after the first
# finds the font atlas it cached (a warm start, as on a phone after the first launch). Run it
# under the shared measuring lock; without a DISPLAY it runs itself under xvfb-run.
set -eu

runs=7
build=build
cpus=13,14
tap=1
while getopts n:b:c:w opt; do
  case $opt in
    n) runs=$OPTARG ;;
    b) build=$OPTARG ;;
    c) cpus=$OPTARG ;;
    w) tap=0 ;;
    *) echo "usage: $0 [-n RUNS] [-b BUILD_DIR] [-c CPUS] [-w]" >&2; exit 2 ;;
  esac
done

. "$(dirname "$0")/perf_common.sh"
find_redoubt "$build"
command -v strace >/dev/null || { echo "strace is needed" >&2; exit 2; }
on_a_display 1280x720 "$@"

# MIT-SHM's request number on this server; PutImage is its request 3.
shm=$(xdpyinfo -queryExtensions | awk '/MIT-SHM/ { gsub(/[(),]/, " "); for (i = 1; i <= NF; i++) if ($i == "opcode:") print $(i + 1) }')
[ -n "$shm" ] || { echo "the X server has no MIT-SHM" >&2; exit 2; }
put=$(printf '\\x%02x\\x03' "$shm")  # as strace -xx writes the bytes

make_work startup_time

# trace NAME ARGS...: one run under strace. NAME gets the put times (ms after exec), one a line;
# NAME.mark the time the log says the battle scene was loaded (the tap's frame), if it was;
# NAME.shown the put of the battle's first frame, the last put before the log line that says
# it was shown (builds older than that line leave it out).
trace() {
  name=$1
  shift
  rm -f "$work/$name.mark" "$work/$name.shown"
  LP_NUM_THREADS=$threads SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
    taskset -c "$cpus" strace -f -ttt -x -s 48 --seccomp-bpf -e trace=execve,writev,write -o "$work/trace" \
    "$redoubt" --content "$here/content" --data-dir "$work/data" "$@" >"$work/log" 2>&1 ||
    { echo "redoubt failed:" >&2; tail -5 "$work/log" >&2; exit 1; }
  PUT="iov_base=\"$put" awk -v out="$work/$name" '
    /execve\(/ && !t0 { t0 = $2 }
    / writev\(/ && index($0, ENVIRON["PUT"]) { put = ($2 - t0) * 1000; printf "%.2f\n", put > out }
    / write\(/ && /OnSceneLoaded: GamePlay/ && !mark { mark = 1; printf "%.2f\n", ($2 - t0) * 1000 > (out ".mark") }
    / write\(/ && /first frame shown: GamePlay/ && mark && !shown { shown = 1; printf "%.2f\n", put > (out ".shown") }
  ' "$work/trace"
}

# summary FILE LABEL: median and range of the numbers in FILE
summary() {
  sort -n "$1" | awk -v label="$2" '{ v[NR] = $1 } END {
    if (NR == 0) { print label ": no samples"; exit }
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%-34s median %7.1f ms  range %.1f-%.1f  (%d runs)\n", label, m, v[1], v[NR], NR }'
}

# watch: one start watched from outside; appends its time to start.all.
watcher=
if [ -z "${STARTUP_TIME_STRACE:-}" ] && command -v cc >/dev/null &&
  cc -O2 -o "$work/first_frame_watch" "$here/tools/perf/first_frame_watch.c" -lX11 -l:libXdamage.so.1 2>/dev/null; then
  watcher=$work/first_frame_watch
fi
watch() {
  LP_NUM_THREADS=$threads SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$watcher" taskset -c "$cpus" \
    "$redoubt" --content "$here/content" --data-dir "$work/data" "$@" >"$work/watch" 2>"$work/log" ||
    { echo "redoubt failed:" >&2; tail -5 "$work/log" >&2; exit 1; }
  awk '/^first frame after/ { print $4 }' "$work/watch" >>"$work/start.all"
}

trace warmup --frames 3 # writes the font atlas cache, fills the OS's file cache
: >"$work/start.all"
: >"$work/tap.all"
: >"$work/battle.all"
: >"$work/load.all"
: >"$work/rest.all"
i=0
while [ "$i" -lt "$runs" ]; do
  i=$((i + 1))
  if [ -n "$watcher" ]; then
    watch --frames 2
  else
    trace start --frames 2
    head -1 "$work/start" >>"$work/start.all"
  fi
  if [ "$tap" = 1 ]; then
    trace tap --fresh --script "$here/tools/perf/tap_to_level.txt"
    # The battle's first frame is the put before the line that says it was shown. A build
    # without that line put the menu frame still waiting to be shown first, then the battle's:
    # there it is the second put after the mark.
    [ -s "$work/tap.mark" ] || { echo "the battle scene never loaded" >&2; exit 1; }
    shown=$(cat "$work/tap.shown" 2>/dev/null || true)
    awk -v mark="$(cat "$work/tap.mark")" -v shown="$shown" -v tap="$work/tap.all" -v load="$work/load.all" \
      -v rest="$work/rest.all" -v battle="$work/battle.all" '
      $1 < mark { before = $1; next }
      { after[++n] = $1; if (shown != "" && $1 == shown + 0) first = n }
      END {
        if (!first) first = 2
        print after[first] - before >> tap
        print mark - before >> load
        print after[first] - mark >> rest
        for (i = first + 4; i < n; i++) print after[i + 1] - after[i] >> battle
      }' "$work/tap"
    [ -z "${STARTUP_TIME_INTERVALS:-}" ] || cp "$work/tap" "$STARTUP_TIME_INTERVALS.$i"
  fi
done
summary "$work/start.all" "start to first menu frame${watcher:+ (watched)}"
if [ "$tap" = 1 ]; then
  summary "$work/tap.all" "tap to first battle frame shown"
  summary "$work/load.all" "  of which to the level loaded"
  summary "$work/rest.all" "  of which loaded to shown"
  summary "$work/battle.all" "battle frame after it (median)"
fi
