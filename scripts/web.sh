#!/usr/bin/env bash
# The game for the browser (WebAssembly, Debian's emscripten).
#   scripts/web.sh          fetches the Debian sources of SDL2, SDL_ttf, SDL_mixer, freetype and
#                           OpenSSL, builds them once into build-web/deps, subsets the fonts and
#                           builds the page: build-web/mekanova.html
#   scripts/web.sh serve    the same, then serves build-web on http://127.0.0.1:8080/mekanova.html
#   scripts/web.sh deps     only the libraries
# Needs what scripts/install-deps.sh installs (emscripten, the deb-src entry, fonttools).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${MEKANOVA_WEB_BUILD:-$ROOT/build-web}
# The libraries take long to build (their configure checks each compile a program): they are
# kept outside the build tree, under a key of this script and the compiler, so that a fresh
# clone on the same machine (CI) builds them only when the recipe or the compiler changed.
KEY=$( (cat "$ROOT/scripts/web.sh"; emcc --version 2>/dev/null | head -n 1) | sha256sum | cut -c1-16)
CACHE=${MEKANOVA_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/mekanova/web-deps-$KEY}
PREFIX=$CACHE/prefix
JOBS=$(nproc 2>/dev/null || echo 2)
[ "$JOBS" -gt 4 ] && JOBS=4
MODE=${1:-build}

# Debian's emscripten: its optimizer imports acorn from Debian's node modules.
export NODE_PATH=/usr/share/nodejs
# Lean libraries: small and fast, no debug information.
export CFLAGS="-O2" CXXFLAGS="-O2"
for tool in emcc emcmake emconfigure emmake pyftsubset apt-get dpkg-source; do
  command -v "$tool" >/dev/null || { echo "web.sh: $tool is missing; run scripts/install-deps.sh" >&2; exit 1; }
done

mkdir -p "$CACHE/src" "$CACHE/stamps" "$PREFIX"
log() { echo "== web: $*" >&2; }

# ---- Sources: Debian's own, fetched once ----
fetch() {
  local pkg=$1
  if ! ls "$CACHE/src/${pkg}_"*.dsc >/dev/null 2>&1; then
    log "fetching the Debian source of $pkg"
    # The newest version first; a mirror that lacks it (a security update not mirrored) gets
    # the next one.
    local v ok=""
    for v in $(apt-cache showsrc "$pkg" 2>/dev/null | sed -n 's/^Version: //p' | sort -rV | uniq); do
      if (cd "$CACHE/src" && apt-get source --download-only -q "$pkg=$v" >/dev/null 2>&1); then ok=1; break; fi
    done
    [ -n "$ok" ] || {
      echo "web.sh: apt-get source $pkg failed (is the deb-src entry there? run scripts/install-deps.sh)" >&2
      exit 1
    }
  fi
  local dsc
  dsc=$(ls "$CACHE/src/${pkg}_"*.dsc | sort -V | tail -n 1)
  local dir=$CACHE/src/$pkg
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir"
    dpkg-source --no-check -x "$dsc" "$dir" >/dev/null
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

stamp() { echo "$CACHE/stamps/$1"; }

cmake_lib() {
  local name=$1 src=$2
  shift 2
  if [ -f "$(stamp "$name")" ]; then return; fi
  log "building $name"
  rm -rf "$CACHE/build/$name"
  emcmake cmake -S "$src" -B "$CACHE/build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$CACHE/build-$name.log" 2>&1 || { tail -n 40 "$CACHE/build-$name.log"; exit 1; }
  emmake make -C "$CACHE/build/$name" -j "$JOBS" install >>"$CACHE/build-$name.log" 2>&1 ||
    { tail -n 40 "$CACHE/build-$name.log"; exit 1; }
  touch "$(stamp "$name")"
}

build_deps() {
  local sdl ttf mixer ft ssl
  sdl=$(fetch libsdl2)
  ft=$(fetch freetype)
  ttf=$(fetch libsdl2-ttf)
  mixer=$(fetch libsdl2-mixer)
  ssl=$(fetch openssl)

  cmake_lib sdl2 "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
  cmake_lib freetype "$ft" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake_lib sdl2_ttf "$ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"
  # The game makes its own clips: no decoder at all.
  cmake_lib sdl2_mixer "$mixer" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=OFF -DSDL2MIXER_WAVPACK=OFF \
    -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"

  if [ ! -f "$(stamp openssl)" ]; then
    log "building libcrypto"
    rm -rf "$CACHE/build/openssl"
    mkdir -p "$CACHE/build"
    cp -a "$ssl" "$CACHE/build/openssl"
    (
      cd "$CACHE/build/openssl"
      # Only the parts of libcrypto the save cipher and its random source need.
      emconfigure ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine no-sock no-tests \
        no-ui-console no-afalgeng no-comp no-ct no-ocsp no-ts no-cms no-srp no-aria no-bf no-camellia \
        no-cast no-idea no-md4 no-mdc2 no-rc2 no-rc4 no-rc5 no-seed no-sm2 no-sm3 no-sm4 no-whirlpool \
        -O2 --prefix="$PREFIX" >"$CACHE/build-openssl.log" 2>&1
      # emconfigure leaves CROSS_COMPILE=em, which would name ememcc.
      emmake make CROSS_COMPILE= -j "$JOBS" build_generated libcrypto.a >>"$CACHE/build-openssl.log" 2>&1
      mkdir -p "$PREFIX/lib" "$PREFIX/include"
      cp libcrypto.a "$PREFIX/lib/"
      rm -rf "$PREFIX/include/openssl"
      cp -r include/openssl "$PREFIX/include/openssl"
    ) || { tail -n 40 "$CACHE/build-openssl.log"; exit 1; }
    touch "$(stamp openssl)"
  fi
  # nlohmann/json is header-only: the Debian headers serve as they are.
  mkdir -p "$PREFIX/include"
  [ -e "$PREFIX/include/nlohmann" ] || ln -s /usr/include/nlohmann "$PREFIX/include/nlohmann"
}

# ---- Fonts: the game's faces, cut down to the characters its texts use ----
build_fonts() {
  local out=$BUILD/fonts
  mkdir -p "$out"
  python3 "$ROOT/web/game_chars.py" "$ROOT/src/game" >"$BUILD/chars.txt.new"
  if [ -f "$BUILD/chars.txt" ] && cmp -s "$BUILD/chars.txt" "$BUILD/chars.txt.new" && [ -f "$out/.done" ]; then
    rm "$BUILD/chars.txt.new"
    return
  fi
  mv "$BUILD/chars.txt.new" "$BUILD/chars.txt"
  log "subsetting the fonts ($(python3 -c 'import sys;print(len(open(sys.argv[1],encoding="utf-8").read()))' "$BUILD/chars.txt") characters)"
  rm -f "$out"/*
  local noto=/usr/share/fonts/opentype/noto dejavu=/usr/share/fonts/truetype/dejavu
  # Face numbers inside the Noto CJK collections: 0 JP, 1 KR, 2 SC.
  local face
  for face in "0 JP" "1 KR" "2 SC"; do
    set -- $face
    for weight in Regular Bold; do
      pyftsubset "$noto/NotoSansCJK-$weight.ttc" --font-number="$1" --text-file="$BUILD/chars.txt" \
        --layout-features='' --no-hinting --desubroutinize --output-file="$out/NotoSansCJK$2-$weight.otf"
    done
  done
  pyftsubset "$dejavu/DejaVuSans.ttf" --text-file="$BUILD/chars.txt" --layout-features='' --no-hinting \
    --output-file="$out/DejaVuSans.ttf"
  pyftsubset "$dejavu/DejaVuSans-Bold.ttf" --text-file="$BUILD/chars.txt" --layout-features='' --no-hinting \
    --output-file="$out/DejaVuSans-Bold.ttf"
  touch "$out/.done"
}

build_game() {
  log "building the game"
  emcmake cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DMEKANOVA_WEB_DEPS="$PREFIX" \
    -DMEKANOVA_WEB_FONTS="$BUILD/fonts" -DMEKANOVA_TESTS=OFF -DMEKANOVA_BENCH=OFF >"$BUILD/configure.log" 2>&1 ||
    { tail -n 40 "$BUILD/configure.log"; exit 1; }
  cmake --build "$BUILD" -j "$JOBS" --target mekanova_web
  log "page: $BUILD/mekanova.html"
}

case "$MODE" in
  deps) build_deps ;;
  build) build_deps; build_fonts; build_game ;;
  serve)
    build_deps; build_fonts; build_game
    log "serving http://127.0.0.1:8080/mekanova.html (Ctrl-C ends)"
    exec python3 -m http.server 8080 --bind 127.0.0.1 --directory "$BUILD"
    ;;
  *) echo "usage: scripts/web.sh [build|serve|deps]" >&2; exit 2 ;;
esac
