#!/usr/bin/env bash
# Installs the Debian packages Quorvel needs to build and test. Does nothing when all are present.
set -euo pipefail

packages=(
  cmake g++ ninja-build ccache pkg-config
  libxml2-dev libxslt1-dev libpcre2-dev libcurl4-openssl-dev libssl-dev libzip-dev
  libsecret-1-dev
  libvips-dev libexiv2-dev qt6-base-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-pyftpdlib python3-openssl python3-websocket chromium
  iputils-ping traceroute desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The accessibility test runs the Nu HTML Checker with Java and installs its checkers with
# npm; a machine that has them already (from another package source) keeps its own.
command -v java >/dev/null || missing+=(default-jre-headless)
command -v npm >/dev/null || missing+=(nodejs npm)
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
