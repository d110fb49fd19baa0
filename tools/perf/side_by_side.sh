#!/bin/sh
# Redoubt's battle and OpenArena's timedemo, in turn, at 1280x720 on two software-rendering
# threads, both timed from outside by Mesa's frame-time dump; prints each one's median and 95th
# percentile frame time per round and over all rounds, and the ratio.
#
#   tools/perf/side_by_side.sh [-r ROUNDS] [-s SECONDS] [-b BUILD_DIR] [-c CPUS]
#
# Needs Mesa (llvmpipe), taskset, and OpenArena from Debian's packages (`apt-get install
# openarena`; this script never installs it). Without a DISPLAY it runs itself under xvfb-run.
# The first seconds of each run are left out: llvmpipe compiles shaders on first use.
set -eu

rounds=3
seconds=20
build=build
cpus=0,1
warmup_ms=3000
while getopts r:s:b:c: opt; do
  case $opt in
    r) rounds=$OPTARG ;;
    s) seconds=$OPTARG ;;
    b) build=$OPTARG ;;
    c) cpus=$OPTARG ;;
    *) echo "usage: $0 [-r ROUNDS] [-s SECONDS] [-b BUILD_DIR] [-c CPUS]" >&2; exit 2 ;;
  esac
done

. "$(dirname "$0")/perf_common.sh"
find_redoubt "$build"
openarena=/usr/games/openarena
[ -x "$openarena" ] || { echo "OpenArena is not installed (Debian: apt-get install openarena)" >&2; exit 2; }
on_a_display 1280x720 "$@"
make_work side_by_side

# run NAME COMMAND...: one timed run; its frame times (ms) after the warm-up go to NAME.N
run() {
  name=$1
  shift
  dump=$work/dump
  rm -rf "$dump"
  mkdir -p "$dump"
  GALLIUM_HUD=frametime GALLIUM_HUD_VISIBLE=false GALLIUM_HUD_DUMP_DIR=$dump LP_NUM_THREADS=$threads \
    SDL_AUDIODRIVER=dummy taskset -c "$cpus" "$@" >"$work/$name.log" 2>&1 || true
  file=$(ls "$dump"/* 2>/dev/null | head -1)
  [ -n "$file" ] || { echo "$name: no frame times were dumped (see $work/$name.log)" >&2; return 1; }
  awk -v skip="$warmup_ms" '{ t += $1; if (t > skip) print $1 }' "$file" >"$work/$name.$round"
  cat "$work/$name.$round" >>"$work/$name.all"
}

# stats FILE: "median p95 frames"
stats() {
  sort -n "$1" | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "- - 0"; exit }
    m = v[int(NR / 2) + 1]; p = v[int(NR * 0.95) + 1 > NR ? NR : int(NR * 0.95) + 1]
    printf "%.2f %.2f %d\n", m, p, NR }'
}


printf "%-8s %-28s %-28s %s\n" "round" "Redoubt battle 1:8 (ms)" "OpenArena timedemo (ms)" "median ratio"
printf "%-8s %-28s %-28s %s\n" "" "median  p95  frames" "median  p95  frames" "OpenArena/Redoubt"
round=1
while [ "$round" -le "$rounds" ]; do
  run redoubt "$redoubt" --level 1:8 --bot --window 1280x720 --seconds "$seconds" \
    --data-dir "$work/redoubt-data" --fresh
  run openarena timeout -s TERM "$seconds" "$openarena" +set fs_homepath "$work/oa-home" \
    +set cl_renderer opengl1 +set r_mode -1 +set r_customwidth 1280 +set r_customheight 720 \
    +set r_fullscreen 0 +set s_initsound 0 +set in_nograb 1 +set com_introplayed 1 \
    +set timedemo 1 +set nextdemo quit +demo demo088-test1
  set -- $(stats "$work/redoubt.$round") $(stats "$work/openarena.$round")
  printf "%-8s %-28s %-28s %.1fx\n" "$round" "$1  $2  $3" "$4  $5  $6" "$(echo "$4 $1" | awk '{ print $1 / $2 }')"
  round=$((round + 1))
done
set -- $(stats "$work/redoubt.all") $(stats "$work/openarena.all")
printf "%-8s %-28s %-28s %.1fx\n" "all" "$1  $2  $3" "$4  $5  $6" "$(echo "$4 $1" | awk '{ print $1 / $2 }')"
