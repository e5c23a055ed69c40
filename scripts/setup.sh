#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Idempotent: when everything is present it returns at once without touching apt.
set -euo pipefail

packages=(
  build-essential make cmake ninja-build ccache pkg-config
  clang-16 llvm-16 libclang-rt-16-dev  # clang 16: the first with std::source_location on this standard library
  libgtest-dev libgmock-dev libbenchmark-dev
  libutfcpp-dev
  libxml2-dev libexpat1-dev zlib1g-dev libssl-dev
  python3-dev
  qtbase5-dev  # the Qt dynamic-property comparison of the property-list benchmark
  liblua5.4-dev  # the Lua compile comparison of the query-parser benchmark
  binutils
  locales  # the sources a test compiles a comma-decimal locale from
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
