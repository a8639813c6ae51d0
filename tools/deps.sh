#!/usr/bin/env bash
# Installs what lessonplayer needs to build, run and test on Debian 12.
# Idempotent and quiet: installs only the packages that are missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  libsdl2-dev libx11-dev libcairo2-dev libpango1.0-dev librsvg2-dev libfreetype-dev libfontconfig-dev
  libsndfile1-dev libflac-dev libpulse-dev libsamplerate0-dev libebur128-dev librubberband-dev libsoundtouch-dev
  festival festvox-us-slt-hts flite flite1-dev
  pocketsphinx pocketsphinx-en-us libpocketsphinx-dev libsphinxbase-dev
  fonts-sil-andika hunspell hunspell-en-gb pulseaudio pulseaudio-utils
  xvfb xdotool x11-apps imagemagick python3 python3-venv sox libxxhash-dev
  librsvg2-bin desktop-file-utils appstream man-db dpkg-dev file lintian
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
