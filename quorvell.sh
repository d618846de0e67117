#!/usr/bin/env bash
# Sets up, builds and then either starts the viewer on the bundled example family
# ("start") or runs the whole test suite ("test").
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
top=$(pwd)

command=${1:-start}
case "$command" in
  start|test) ;;
  *) echo "usage: $0 start|test" >&2; exit 2 ;;
esac

# poppler-utils rasterises the printed PDF page in the window tests; dpkg-dev lets the
# tests make the Debian package (dpkg-shlibdeps); clang and its
# runtime build the fuzz targets.
packages=(g++ cmake make qt6-base-dev libgtest-dev libgmock-dev nlohmann-json3-dev poppler-utils dpkg-dev clang
          libclang-rt-14-dev libbenchmark-dev)

install_missing_packages() {
  if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "Not a Debian system: make sure these are installed: ${packages[*]}" >&2
    return 0
  fi
  local missing=()
  for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Quorvell needs these Debian packages. Install them with:" >&2
    echo "  sudo apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
}

jobs=$(nproc 2>/dev/null || echo 2)
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

build() {  # build DIR [cmake options...]
  local dir=$1; shift
  cmake -S "$top" -B "$dir" -DQUORVELL_WERROR=$werror "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

install_missing_packages

if [ "$command" = start ]; then
  build "$top/build" -DQUORVELL_BUILD_TESTS=OFF
  cd "$top/examples"
  exec "$top/build/app/quorvell" MyFamily.txt
fi

# Tests and the program are asked for by name: "start" leaves build/ configured without
# tests, and a folder that builds no tests must not pass for one whose tests all pass.
build "$top/build" -DQUORVELL_BUILD_TESTS=ON -DQUORVELL_BUILD_APP=ON -DQUORVELL_BUILD_BENCHMARKS=ON
ctest --test-dir "$top/build" --output-on-failure --no-tests=error -j "$jobs"
# Every benchmark of the viewer and the start-up once, on a small family, so that none
# stops working.
QUORVELL_BENCHMARK_SMOKE=1 "$top/build/benchmarks/viewer"
QUORVELL_BENCHMARK_SMOKE=1 "$top/build/benchmarks/startup"
# The core once more under the address and undefined-behaviour sanitizers.
build "$top/build-sanitize" -DQUORVELL_BUILD_TESTS=ON -DQUORVELL_SANITIZE=ON -DQUORVELL_BUILD_APP=OFF -DCMAKE_BUILD_TYPE=Debug
ctest --test-dir "$top/build-sanitize" --output-on-failure --no-tests=error -j "$jobs"
# The family reader's threads under the thread sanitizer: the family library and its
# tests alone, which read a family large enough to be read in parts.
cmake -S "$top" -B "$top/build-tsan" -DQUORVELL_WERROR=$werror -DQUORVELL_SANITIZE_THREAD=ON \
  -DQUORVELL_BUILD_TESTS=ON -DQUORVELL_BUILD_APP=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build-tsan" -j "$jobs" --target family_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "$top/build-tsan/tests/family_tests"
# The fuzz targets, built by clang: each over its seeds, then fuzzing for a few seconds.
QUORVELL_WERROR=$werror "$top/fuzz/run.sh" 5
