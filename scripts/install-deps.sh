#!/usr/bin/env bash
# Installs every Debian package the game, its tests, its benchmarks and its package need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends \
  build-essential cmake pkg-config \
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev \
  libfontconfig1-dev fontconfig fonts-noto-cjk fonts-dejavu-core \
  libssl-dev openssl libcurl4-openssl-dev ca-certificates \
  libgtest-dev libgmock-dev googletest libbenchmark-dev \
  nlohmann-json3-dev \
  xvfb xauth \
  dpkg-dev file desktop-file-utils appstream
