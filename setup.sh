#!/usr/bin/env bash
# Installs what the suite needs (Debian 12 packages), configures and builds it.
#   ./setup.sh          build
#   ./setup.sh run      build, write the sample LP data and start the suite on it
#   ./setup.sh test     check the formatting, build and run every test, then a short run of each fuzz target
#   ./setup.sh format   reformat every C++ file of the tree with clang-format
#   ./setup.sh package  build, then the Debian package in build/ (checked with lintian); prints its path
set -euo pipefail

usage() {
  sed -n '2,8s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"
}
case "${1:-build}" in
  build|run|test|format|package) ;;
  -h|--help|help) usage; exit 0 ;;
  *) usage >&2; exit 2 ;;
esac

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BUILD="$ROOT/build"
FUZZ_BUILD="$ROOT/build-fuzz"
TSAN_BUILD="$ROOT/build-tsan"
SAMPLE="$ROOT/build/sample"
# The whole fuzz phase of ./setup.sh test, shared among the targets (each gets at least 5 s).
FUZZ_SECONDS=${LP_FUZZ_SECONDS:-120}

PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  python3 python3-xlrd python3-openpyxl locales
  clang-format-14 git
  xvfb xauth
  help2man desktop-file-utils
  iproute2 libgcc-12-dev
  libhpdf-dev qpdf poppler-utils
  libgif-dev imagemagick
  libcurl4-openssl-dev ca-certificates libssl-dev
  libmuparser-dev
  libxlsxwriter-dev
)
# What ./setup.sh run starts on the sample data, and the command lines it lists
# where there is no display (paths below the build folder).
WINDOWS=(
  apps/lpbulk/lpbulk
  apps/lpsheet/lpsheet
  apps/lpforge/lpforge
  apps/lpcharts/lpcharts
  apps/assetreport/assetreport
)
HEADLESS_WAYS=(
  "tools/lptool/lptool info|dump|check FILE.LP"
  "tools/lptool/lptool quote-server &   (simulated quote servers on local sockets)"
  "tools/lptool/lptool quotes --data-dir $SAMPLE --seconds 5 --follow ABCD4.ULT WXYZ3.VAR"
  "tools/lptool/lptool export|import ...    (the editor's text and workbook export, and the import)"
  "apps/lpbulk/lpbulk --help       (bulk text export without a window)"
  "apps/lpsheet/lpsheet --help     (workbook and Metastock export without a window)"
  "tools/lptool/lptool fetch NOME...  (downloads missing LP files from the server)"
  "apps/install/bin/install --help  (stores the terminal's login without a window)"
  "apps/lpcharts/lpcharts --help   (the multichart as a PNG image or as values, without a window)"
  "apps/assetreport/assetreport --help  (a report's PDF and new items without a window)"
  "apps/screengrab/screengrab --help    (a rectangle of the screen to BMP, GIF or JPEG)"
  "apps/setupkeeper/setupkeeper --help  (the dated backup of the terminal's installation)"
)
# The only tests ./setup.sh test lets skip: the datagram tests need a network
# namespace, which some containers cannot make. Any other skip fails the run.
ALLOWED_SKIPS=(vornet32_threads vornet32_exchange)
# Only ./setup.sh package needs these.
PACKAGE_TOOLS=(dpkg-dev file lintian)

log() { printf '\033[1m==> %s\033[0m\n' "$*"; }

install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The tree's C++ files: the ones git tracks, or every one below the root outside a checkout.
cpp_sources() {
  if git -C "$ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$ROOT" ls-files -z '*.cpp' '*.h'
  else
    (cd "$ROOT" && find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0)
  fi
}

format_sources() {
  log "Formatting the C++ sources"
  (cd "$ROOT" && cpp_sources | xargs -0 clang-format-14 -i)
}

check_format() {
  log "Checking the formatting (./setup.sh format fixes it)"
  (cd "$ROOT" && cpp_sources | xargs -0 clang-format-14 --dry-run -Werror) || {
    echo "Some files are not formatted: run ./setup.sh format"; return 1; }
}

build() {
  log "Configuring and building in $BUILD"
  local launcher=()
  # ccache, where a developer has it, lets several checkouts share compiled objects.
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Optimised without debug information: the suite builds a good deal faster, and
  # a developer who wants a debugger configures a tree of their own.
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    "${launcher[@]}" >/dev/null
  cmake --build "$BUILD"
}

# Fails when the ctest log $1 lists a skipped test that is not in ALLOWED_SKIPS.
check_skips() {
  local name refused=()
  while read -r name; do
    [[ " ${ALLOWED_SKIPS[*]} " == *" $name "* ]] || refused+=("$name")
  done < <(sed -n 's/^[[:space:]]*[0-9][0-9]* - \(.*\) (Skipped)$/\1/p' "$1")
  [ ${#refused[@]} -eq 0 ] && return 0
  echo "Skipped, but expected to run (a missing package? \`ctest -R NAME -V\` tells why):"
  printf '  %s\n' "${refused[@]}"
  return 1
}

run_tests() {
  log "Running the tests"
  local ctest_log="$BUILD/ctest-summary.log"
  ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" | tee "$ctest_log"
  check_skips "$ctest_log"
  local total
  total=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9][0-9]*\).*/\1/p' "$ctest_log" | tail -n 1)
  log "Building and running the threaded tests under ThreadSanitizer in $TSAN_BUILD"
  cmake -S "$ROOT" -B "$TSAN_BUILD" -G Ninja -DLP_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$TSAN_BUILD"
  ctest --test-dir "$TSAN_BUILD" --output-on-failure
  log "Building the fuzz targets (clang, ASan+UBSan) in $FUZZ_BUILD"
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$FUZZ_BUILD" -G Ninja -DLP_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$FUZZ_BUILD"
  local fuzzers=("$FUZZ_BUILD"/fuzz/*_fuzzer) corpus seeds name
  local each=$(( FUZZ_SECONDS / ${#fuzzers[@]} ))
  [ "$each" -ge 5 ] || each=5
  for fuzzer in "${fuzzers[@]}"; do
    name=$(basename "$fuzzer")
    # New inputs go to the build tree's corpus; the seeds in fuzz/corpus are only read.
    corpus="$FUZZ_BUILD/corpus/$name"
    seeds=()
    [ -d "$ROOT/fuzz/corpus/$name" ] && seeds=("$ROOT/fuzz/corpus/$name")
    mkdir -p "$corpus"
    log "Fuzzing $name for ${each}s"
    "$fuzzer" -max_total_time="$each" -print_final_stats=0 "$corpus" "${seeds[@]}" 2>"$corpus.log" || {
      tail -n 40 "$corpus.log"; echo "fuzz target $name failed"; return 1; }
  done
  log "All tests and fuzz runs passed"
  echo "tests: ${total:-0} passed, 0 failed"
}

run_suite() {
  log "Writing the sample LP data to $SAMPLE"
  "$BUILD/tools/lptool/lptool" sample --force "$SAMPLE"
  "$BUILD/tools/lptool/lptool" use-directory "$SAMPLE"
  "$BUILD/tools/lptool/lptool" summary "$SAMPLE"
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo
    echo "No display here, so no window can open. Headless ways to use the suite:"
    local way
    for way in "${HEADLESS_WAYS[@]}"; do echo "  $BUILD/$way"; done
    echo "  xvfb-run -a $BUILD/apps/lpsheet/lpsheet  (the windows on a virtual display)"
    return 0
  fi
  log "Starting ${WINDOWS[*]##*/} (close their windows to finish)"
  local window
  for window in "${WINDOWS[@]}"; do
    case "$window" in
      */lpforge) "$BUILD/$window" "$SAMPLE/ABCD4.LP" & ;;  # the editor opens a sample file
      *) "$BUILD/$window" & ;;
    esac
  done
  wait
}

build_package() {
  install_packages "${PACKAGE_TOOLS[@]}"
  log "Building the Debian package in $BUILD"
  rm -f "$BUILD"/*.deb
  (cd "$BUILD" && cpack -G DEB >/dev/null)
  local deb
  deb=$(ls "$BUILD"/*.deb)
  log "Checking it with lintian"
  lintian --fail-on error "$deb"
  echo "$deb"
}

install_packages "${PACKAGES[@]}"
case "${1:-build}" in
  build) build ;;
  run) build; run_suite ;;
  test) check_format; build; run_tests ;;
  format) format_sources ;;
  package) build; build_package ;;
esac
