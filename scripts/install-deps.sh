#!/usr/bin/env bash
# Installs every Debian package the game, its tests, its benchmarks, its package and its web
# build (emscripten, chromium, fonttools, the library sources) need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# The web build compiles SDL2, SDL_ttf, SDL_mixer, freetype and OpenSSL from their Debian
# sources: add a deb-src twin of every Debian "deb" stanza once (same mirror, same suites).
SRC_LIST=/etc/apt/sources.list.d/mekanova-deb-src.sources
if [ ! -f "$SRC_LIST" ] && [ -f /etc/apt/sources.list.d/debian.sources ]; then
  awk 'BEGIN{RS="";ORS="\n\n"} /(^|\n)Types: deb(\n|$)/ && /URIs: [^\n]*debian/ {sub(/Types: deb/,"Types: deb-src"); print}' \
    /etc/apt/sources.list.d/debian.sources | $SUDO tee "$SRC_LIST" >/dev/null
elif [ ! -f "$SRC_LIST" ] && [ -f /etc/apt/sources.list ] && ! grep -q '^deb-src' /etc/apt/sources.list; then
  grep '^deb .*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $SUDO tee "${SRC_LIST%.sources}.list" >/dev/null
fi
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends \
  build-essential cmake pkg-config \
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev \
  libfontconfig1-dev fontconfig fonts-noto-cjk fonts-dejavu-core \
  libssl-dev openssl libcurl4-openssl-dev ca-certificates \
  libgtest-dev libgmock-dev googletest libbenchmark-dev \
  nlohmann-json3-dev \
  xvfb xauth \
  dpkg-dev file desktop-file-utils appstream \
  emscripten nodejs chromium fonttools python3-fonttools python3
