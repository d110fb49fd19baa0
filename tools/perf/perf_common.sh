# Sourced by the scripts beside it (POSIX sh), after their options are read.
#
#   find_redoubt BUILD_DIR      sets here (the checkout) and redoubt (BUILD_DIR/redoubt, BUILD_DIR
#                               relative to the checkout unless absolute); stops when not built
#   on_a_display WxH ARGS...    without a DISPLAY, runs the calling script again under xvfb-run
#                               with a screen of WxH (ARGS: the script's own arguments)
#   make_work NAME              sets work (a scratch folder removed at exit) and threads (the
#                               number of CPUs in $cpus, for LP_NUM_THREADS)

find_redoubt() {
  here=$(cd "$(dirname "$0")/../.." && pwd)
  case $1 in /*) redoubt=$1/redoubt ;; *) redoubt=$here/$1/redoubt ;; esac
  [ -x "$redoubt" ] || { echo "no $redoubt: build first" >&2; exit 2; }
}

on_a_display() {
  [ -z "${DISPLAY:-}" ] || return 0
  size=$1
  shift
  command -v xvfb-run >/dev/null || { echo "no DISPLAY and no xvfb-run" >&2; exit 2; }
  exec xvfb-run -a -s "-screen 0 ${size}x24" "$0" "$@"
}

make_work() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  threads=$(echo "$cpus" | tr ',' '\n' | wc -l)
}
