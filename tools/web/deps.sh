#!/usr/bin/env bash
# Builds SDL2, Bullet and SQLite for WebAssembly from Debian's source packages, at the versions the
# native build links, with Debian's emscripten. Everything lands in a cache folder outside the
# repository (REDOUBT_WEB_CACHE, default ~/.cache/redoubt-web); a library already built there for
# the same version is kept. Prints nothing on a warm cache. Usage: tools/web/deps.sh [-jN]
set -euo pipefail
jobs=${1:--j$(( $(nproc) < 6 ? $(nproc) : 6 ))}
cache=${REDOUBT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/redoubt-web}
prefix=$cache/prefix
mkdir -p "$cache/src" "$prefix/include" "$prefix/lib"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# apt-get or apt-cache (the first argument) with a deb-src copy of the machine's own mirror list
# and a list folder of its own, so the system's apt state is not touched.
apt_src() {
  local tool=$1 etc=$cache/apt list=$cache/apt-sources.list
  shift
  if [[ ! -f $list ]]; then
    mkdir -p "$etc/lists/partial"
    local found=0
    for f in /etc/apt/sources.list.d/*.sources; do
      [[ -f $f ]] || continue
      sed 's/^Types:.*/Types: deb-src/' "$f" > "$etc/src-$(basename "$f")"
      found=1
    done
    if [[ -f /etc/apt/sources.list ]]; then
      grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > "$list.new" || true
    else
      : > "$list.new"
    fi
    (( found )) || [[ -s $list.new ]] || { echo "deps: no apt sources found" >&2; exit 1; }
    apt-get -o Dir::Etc::SourceList="$list.new" -o Dir::Etc::SourceParts="$etc" \
      -o Dir::State::Lists="$etc/lists" -qq update
    mv "$list.new" "$list"
  fi
  "$tool" -o Dir::Etc::SourceList="$list" -o Dir::Etc::SourceParts="$etc" \
    -o Dir::State::Lists="$etc/lists" -qq "$@"
}

# The version of a source package: the one the installed -dev package came from, else the
# mirror's candidate.
source_version() {  # source-package binary-package
  local v
  v=$(dpkg-query -W -f='${source:Version}' "$2" 2>/dev/null || true)
  if [[ -z "$v" ]]; then v=$(apt_src apt-cache showsrc "$1" | sed -n 's/^Version: //p' | head -1); fi
  echo "$v"
}

# Unpacks a source package once; echoes its folder.
fetch() {  # source-package version
  local dir=$cache/src/$1-$2
  if [[ ! -d $dir/unpacked ]]; then
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt_src apt-get source --download-only "$1=$2" >&2 &&
      dpkg-source --no-check -x ./*.dsc unpacked >&2)
  fi
  echo "$dir/unpacked"
}

stamp_ok() { [[ -f $prefix/.$1 && $(cat "$prefix/.$1") == "$2" ]]; }

sdl_v=$(source_version libsdl2 libsdl2-dev)
if ! stamp_ok sdl2 "$sdl_v"; then
  echo "deps: SDL2 $sdl_v" >&2
  src=$(fetch libsdl2 "$sdl_v")
  rm -rf "$cache/build-sdl2"
  emcmake cmake -S "$src" -B "$cache/build-sdl2" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF \
    -DSDL_RENDER=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_SENSOR=OFF \
    -DSDL_LOCALE=OFF -DSDL_MISC=OFF >/dev/null
  cmake --build "$cache/build-sdl2" "$jobs" >/dev/null
  cmake --install "$cache/build-sdl2" >/dev/null
  echo "$sdl_v" > "$prefix/.sdl2"
fi

bullet_v=$(source_version bullet libbullet-dev)
if ! stamp_ok bullet "$bullet_v"; then
  echo "deps: Bullet $bullet_v" >&2
  src=$(fetch bullet "$bullet_v")
  rm -rf "$cache/build-bullet"
  emcmake cmake -S "$src" -B "$cache/build-bullet" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_BULLET3=OFF >/dev/null
  # Only the three libraries the game links, and their headers where Debian puts them.
  cmake --build "$cache/build-bullet" "$jobs" --target BulletDynamics BulletCollision LinearMath >/dev/null
  find "$cache/build-bullet" -name 'libBulletDynamics.a' -o -name 'libBulletCollision.a' -o -name 'libLinearMath.a' |
    xargs -I{} cp {} "$prefix/lib/"
  mkdir -p "$prefix/include/bullet"
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  echo "$bullet_v" > "$prefix/.bullet"
fi

sqlite_v=$(source_version sqlite3 libsqlite3-dev)
if ! stamp_ok sqlite "$sqlite_v"; then
  echo "deps: SQLite $sqlite_v" >&2
  src=$(fetch sqlite3 "$sqlite_v")
  # The source tree makes its single-file form with its own native tools (and tclsh).
  rm -rf "$cache/build-sqlite" && mkdir -p "$cache/build-sqlite"
  (cd "$cache/build-sqlite" && "$src/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
  emcc -O2 -c "$cache/build-sqlite/sqlite3.c" -o "$cache/build-sqlite/sqlite3.o" \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 -DSQLITE_DEFAULT_MEMSTATUS=0
  emar rcs "$prefix/lib/libsqlite3.a" "$cache/build-sqlite/sqlite3.o"
  cp "$cache/build-sqlite/sqlite3.h" "$prefix/include/"
  echo "$sqlite_v" > "$prefix/.sqlite"
fi

# Header-only libraries come from the machine's own packages; stb's implementations, which
# Debian ships compiled, are compiled here.
for dir in nlohmann glm; do
  [[ -e $prefix/include/$dir ]] || ln -s "/usr/include/$dir" "$prefix/include/$dir"
done
[[ -e $prefix/include/stb ]] || ln -s /usr/include/stb "$prefix/include/stb"
if [[ ! -f $prefix/lib/libstb.a ]]; then
  printf '#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n' \
    > "$cache/stb.c"
  emcc -O2 -c "$cache/stb.c" -I/usr/include/stb -o "$cache/stb.o"
  emar rcs "$prefix/lib/libstb.a" "$cache/stb.o"
fi
