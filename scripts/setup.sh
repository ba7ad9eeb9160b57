#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and play.
# Idempotent: running it again installs nothing new.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends cmake g++ pkg-config ninja-build ccache \
  libsdl2-dev libpng-dev libjpeg-dev libcairo2-dev libpango1.0-dev fonts-roboto-unhinted \
  libsigc++-3.0-dev libcurl4-openssl-dev libasio-dev nlohmann-json3-dev libpugixml-dev \
  libsodium-dev libicu-dev libfmt-dev libcpp-httplib-dev libsqlite3-dev \
  libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev \
  xvfb xauth imagemagick xdotool ca-certificates
