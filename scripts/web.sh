#!/usr/bin/env bash
# The game in a web browser: installs what the web build needs (Debian's
# emscripten and chromium, playwright-core from npm into tools/web), builds
# SDL2, Bullet and Recast/Detour for the web once from Debian's source
# packages into build/web-deps/, then the game into build/web/.
#
#   scripts/web.sh                 install, build the libraries if missing, build the game
#   scripts/web.sh --serve [--port N]
#                                  the same, then serve build/web on 127.0.0.1 (default port 8080)
#   scripts/web.sh --deps-only     stop after the libraries
#
# No step downloads anything but Debian and npm packages: emscripten's own
# ports would fetch from the internet, so the libraries come from apt-get source.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

serve=0
port=8080
deps_only=0
while (($#)); do
  case "$1" in
    --serve) serve=1 ;;
    --port)
      [[ "${2:-}" =~ ^[0-9]+$ ]] && ((${2} > 0 && ${2} < 65536)) ||
        { echo "web.sh: --port needs a port number (1-65535)" >&2; exit 2; }
      port=$2
      shift ;;
    --deps-only) deps_only=1 ;;
    -h | --help) sed -n '2,13p' "$0"; exit 0 ;;
    *) echo "web.sh: unknown option '$1' (see --help)" >&2; exit 2 ;;
  esac
  shift
done

jobs=${WEB_JOBS:-4}
deps="$root/build/web-deps"
src="$deps/src"
prefix="$deps/prefix"
out="$root/build/web"

# --- what must be installed ------------------------------------------------
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
packages=(emscripten node-acorn chromium dpkg-dev cmake ninja-build python3)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
# node and npm come with the machine (their own packages, or Debian's nodejs/npm).
command -v node >/dev/null && command -v npm >/dev/null ||
  { echo "web.sh: node and npm are needed (apt-get install nodejs npm)" >&2; exit 1; }

# emcc's JS optimiser loads acorn from Debian's node module folder.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# Debian's emscripten ships its system libraries prebuilt in a frozen cache:
# the build uses them as they are.

if [ ! -d tools/web/node_modules/playwright-core ]; then
  (cd tools/web && npm ci --no-audit --no-fund)
fi

# --- the libraries, once ---------------------------------------------------
# apt-get source with a source list of its own: the machine's apt setup is
# left as it is. The entry names the archive and suite of the machine's own
# binary entries, so the sources match the installed desktop libraries.
fetch_sources() {
  local apt="$deps/apt"
  mkdir -p "$apt/lists/partial" "$apt/sources.list.d" "$src"
  local list="$apt/sources.list.d/web-deps.sources"
  : >"$list"
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    # Each stanza of deb entries becomes the same stanza for deb-src.
    awk '/^Types:/ { if ($0 ~ /(^| )deb( |$)/) print "Types: deb-src"; else print; next } { print }' \
      "$file" >>"$list"
    echo >>"$list"
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$apt/sources.list.d/web-deps.list" || true
  fi
  local opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt/sources.list.d"
    -o Dir::State::Lists="$apt/lists")
  apt-get "${opts[@]}" update -q
  (cd "$src" && apt-get "${opts[@]}" source -q --download-only libsdl2 bullet recastnavigation)
  (cd "$src" && for dsc in *.dsc; do dpkg-source -x "$dsc" >/dev/null; done)
}

build_library() {  # name source-folder cmake-options...
  local name=$1 dir=$2
  shift 2
  echo "== web library: $name"
  emcmake cmake -S "$dir" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/build-$name.log"
  cmake --build "$deps/build/$name" -j "$jobs" >>"$deps/build-$name.log"
  cmake --install "$deps/build/$name" >>"$deps/build-$name.log"
}

if [ ! -f "$deps/done" ]; then
  started=$(date +%s)
  mkdir -p "$deps/build"
  ls -d "$src"/libsdl2-*/ "$src"/bullet-*/ "$src"/recastnavigation-*/ >/dev/null 2>&1 || fetch_sources
  sdl=$(ls -d "$src"/libsdl2-*/ | head -1)
  bullet=$(ls -d "$src"/bullet-*/ | head -1)
  recast=$(ls -d "$src"/recastnavigation-*/ | head -1)
  build_library sdl2 "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  build_library bullet "$bullet" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
    -DBUILD_CLSOCKET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DUSE_DOUBLE_PRECISION=OFF
  build_library recast "$recast" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
    -DRECASTNAVIGATION_EXAMPLES=OFF
  echo "web libraries built in $(($(date +%s) - started)) s"
  touch "$deps/done"
fi
((deps_only)) && exit 0

# --- the game ----------------------------------------------------------------
# Header-only libraries are the desktop's own Debian packages, seen from the
# prefix so the web build never searches /usr/include (the host's C library).
for dir in glm nlohmann stb; do
  [ -d "/usr/include/$dir" ] || { echo "web.sh: /usr/include/$dir is missing (scripts/install-deps.sh)" >&2; exit 1; }
  ln -sfn "/usr/include/$dir" "$prefix/include/$dir"
done

# The navigation meshes are baked by the desktop build's tool; the page loads them.
echo "== desktop build: baked navigation meshes"
bash scripts/install-deps.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake --preset release "${launcher[@]}" >/dev/null
cmake --build --preset release --target navmeshes -j "$jobs"

echo "== web build: the game"
started=$(date +%s)
emcmake cmake -S . -B build/web-build -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSTEELSTRIDE_TESTS=OFF -DSTEELSTRIDE_BENCH=OFF -DSTEELSTRIDE_PCH=OFF "${launcher[@]}" \
  -DSTEELSTRIDE_WEB_DEPS="$prefix" -DSTEELSTRIDE_WEB_BAKED="$root/build/release/baked" \
  -DSTEELSTRIDE_WEB_OUT="$out" >/dev/null
cmake --build build/web-build --target steelstride -j "$jobs"
echo "web game built in $(($(date +%s) - started)) s: $out"
ls -l "$out"

if ((serve)); then
  echo "serving $out on http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 -m http.server --bind 127.0.0.1 --directory "$out" "$port"
fi
