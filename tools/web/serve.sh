#!/usr/bin/env bash
# Serves the browser build (build-web/, or the folder given) at http://127.0.0.1:8080/redoubt.html.
# PORT changes the port; --lan serves on every interface, for a phone on the same network.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bind=127.0.0.1
if [[ ${1:-} == --lan ]]; then bind=0.0.0.0; shift; fi
dir=${1:-$root/build-web}
port=${PORT:-8080}
[[ -f $dir/redoubt.html ]] || { echo "serve: no web build in $dir (run tools/web/build.sh)" >&2; exit 1; }
echo "serving $dir at http://$bind:$port/redoubt.html"
exec python3 - "$dir" "$bind" "$port" <<'PY'
import functools, http.server, sys
class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}
    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")  # a rebuilt game is picked up at once
        super().end_headers()
http.server.ThreadingHTTPServer((sys.argv[2], int(sys.argv[3])),
                                functools.partial(Handler, directory=sys.argv[1])).serve_forever()
PY
