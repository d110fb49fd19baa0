#!/bin/sh
# What the UI's pixels cost a frame: one windowed run with REDOUBT_HIDE_UI=alternate (the UI
# hidden in every other block of 64 frames), timed from outside by Mesa's frame-time dump and
# split by frame number, so the frames with and without the UI share the machine's load. Prints
# each half's median and 95th percentile and the median's difference, per round and over all.
#
#   tools/perf/ui_cost.sh [-r ROUNDS] [-s SECONDS] [-b BUILD_DIR] [-c CPUS] [-w WxH] [-m]
#
# The battle 1:8 with the bot playing, or with -m the main menu. CPUS defaults to
# $MEASURE_CPUS (set by the timing wrapper), else 0,1. Without a DISPLAY it runs under xvfb-run.
set -eu

rounds=3
seconds=12
build=build
cpus=${MEASURE_CPUS:-0,1}
size=1280x720
menu=0
warmup_ms=3000
while getopts r:s:b:c:w:m opt; do
  case $opt in
    r) rounds=$OPTARG ;;
    s) seconds=$OPTARG ;;
    b) build=$OPTARG ;;
    c) cpus=$OPTARG ;;
    w) size=$OPTARG ;;
    m) menu=1 ;;
    *) echo "usage: $0 [-r ROUNDS] [-s SECONDS] [-b BUILD_DIR] [-c CPUS] [-w WxH] [-m]" >&2; exit 2 ;;
  esac
done

. "$(dirname "$0")/perf_common.sh"
find_redoubt "$build"
on_a_display "$size" "$@"
make_work ui_cost
if [ "$menu" = 1 ]; then scene=""; else scene="--level 1:8 --bot"; fi

# stats FILE: "median p95 frames"
stats() {
  sort -n "$1" | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "- - 0"; exit }
    m = v[int(NR / 2) + 1]; p = v[int(NR * 0.95) + 1 > NR ? NR : int(NR * 0.95) + 1]
    printf "%.2f %.2f %d\n", m, p, NR }'
}

printf "%-6s %-22s %-22s %s\n" "round" "UI shown (ms)" "UI hidden (ms)" "median difference"
printf "%-6s %-22s %-22s\n" "" "median  p95  frames" "median  p95  frames"
round=1
while [ "$round" -le "$rounds" ]; do
  dump=$work/dump
  rm -rf "$dump"
  mkdir -p "$dump"
  # shellcheck disable=SC2086
  REDOUBT_HIDE_UI=alternate GALLIUM_HUD=frametime GALLIUM_HUD_VISIBLE=false GALLIUM_HUD_DUMP_DIR=$dump \
    LP_NUM_THREADS=$threads SDL_AUDIODRIVER=dummy taskset -c "$cpus" "$redoubt" $scene --window "$size" \
    --seconds "$seconds" --content "$here/content" --data-dir "$work/data" --fresh >"$work/log" 2>&1 || true
  file=$(ls "$dump"/* 2>/dev/null | head -1)
  [ -n "$file" ] || { echo "no frame times were dumped (see $work/log)" >&2; exit 1; }
  # Frames near a block's edge are left out: the dump may lag the frame count by a frame or two.
  awk -v skip="$warmup_ms" -v shown="$work/shown.$round" -v hidden="$work/hidden.$round" '
    { t += $1; n = NR - 1; k = n % 64 }
    t > skip && k >= 4 && k < 60 { print $1 > (int(n / 64) % 2 ? hidden : shown) }' "$file"
  cat "$work/shown.$round" >>"$work/shown.all"
  cat "$work/hidden.$round" >>"$work/hidden.all"
  set -- $(stats "$work/shown.$round") $(stats "$work/hidden.$round")
  printf "%-6s %-22s %-22s %.2f\n" "$round" "$1  $2  $3" "$4  $5  $6" "$(echo "$1 $4" | awk '{ print $1 - $2 }')"
  round=$((round + 1))
done
set -- $(stats "$work/shown.all") $(stats "$work/hidden.all")
printf "%-6s %-22s %-22s %.2f\n" "all" "$1  $2  $3" "$4  $5  $6" "$(echo "$1 $4" | awk '{ print $1 - $2 }')"
