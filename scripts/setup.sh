#!/bin/sh
# Installs the Debian packages the project builds, tests and runs with.
# Packages already present are skipped, so a second run takes seconds.
set -eu

packages="
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-qpa-plugins
  libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libgl1-mesa-dev libegl1-mesa-dev
  libfontconfig-dev libfreetype-dev fontconfig
  fonts-liberation fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra
  libgtest-dev libgmock-dev libbenchmark-dev
  libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev
  libocct-ocaf-dev libocct-data-exchange-dev nlohmann-json3-dev
  clang libclang-rt-14-dev
  xvfb xauth
  linuxcnc-uspace
"

missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -n "$missing" ]; then
  echo "installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  # shellcheck disable=SC2086
  apt-get install -y -qq --no-install-recommends $missing
fi
