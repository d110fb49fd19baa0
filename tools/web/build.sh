#!/usr/bin/env bash
# Builds the game for the browser into build-web/ (or the folder given): redoubt.html,
# redoubt.js, redoubt.wasm and redoubt.data (the content). The libraries are built once by
# deps.sh and kept in its cache. Serve the folder with tools/web/serve.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/build-web}
jobs=${REDOUBT_WEB_JOBS:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
cache=${REDOUBT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/redoubt-web}
export REDOUBT_WEB_CACHE=$cache
"$root/tools/web/deps.sh" "-j$jobs"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DREDOUBT_TESTS=OFF -DREDOUBT_BENCH=OFF \
  -DREDOUBT_WEB_PREFIX="$cache/prefix" "${launcher[@]}" >/dev/null
cmake --build "$out" -j"$jobs"
