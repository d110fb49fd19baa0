#!/usr/bin/env bash
# Soak run (not part of CI): the bot plays every level of the three battlefields in one process,
# SECONDS of game time each (default 30), and a line per level gives resident memory and the
# world's object count. Memory that keeps climbing from level to level is a leak.
#   tools/soak.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
seconds=${2:-30}
work=$(mktemp -d /tmp/redoubt-soak.XXXXXX)
trap 'rm -rf "$work"' EXIT
script="$work/soak.txt"
echo "wait-frames 1" > "$script"
for env in 0 1 2; do
  for level in $(seq 0 34); do
    cat >> "$script" <<LEVEL
set-global g_SelectedEnvironment $env
set-global g_SelectedLevel $level
load GamePlay
wait-frames 2
bot on
wait $seconds
stats $((env + 1)):$((level + 1))
LEVEL
  done
done
start=$(date +%s)
"$build/redoubt" --headless --script "$script" --content content --data-dir "$work/data" --fresh \
  > "$work/log.txt" 2>&1 || { tail -20 "$work/log.txt"; exit 1; }
echo "level  rss_kb  objects"
grep -o 'stats [0-9]*:[0-9]*: rss [0-9]* KB, objects [0-9]*' "$work/log.txt" |
  awk '{ sub(":$", "", $2); print $2, $4, $7 }' | column -t
echo "$(grep -c 'stats ' "$work/log.txt") levels in $(( $(date +%s) - start )) s"
