#!/usr/bin/env bash
# Configures the source in $1 with -DBUILD_TESTING=OFF into a temporary folder, with the C++ compiler $2,
# builds everything that configure offers, and checks that this is the viewer alone: no test, benchmark or
# fuzz target, no test-only package looked up, and a program that answers --version.
set -euo pipefail
source=$1
compiler=$2
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Debug: unoptimised, so the second build of the viewer's sources costs little.
cmake -S "$source" -B "$build" -G Ninja -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER="$compiler" >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log" >&2; echo "FAIL: the configure with BUILD_TESTING=OFF fails" >&2; exit 1; }
grep -i warning "$build/configure.log" >&2 && fail "the configure warns"

# Nothing that only the tests need was searched for.
for entry in Qt6Test_DIR X11_X11_LIB benchmark_DIR; do
  grep -q "^$entry:" "$build/CMakeCache.txt" && fail "the configure looked up $entry"
done

cmake --build "$build" --parallel 3 >"$build/build.log" 2>&1 ||
  { tail -n 30 "$build/build.log" >&2; echo "FAIL: the viewer-only build fails" >&2; exit 1; }

# What the build made: the program, the headless and the viewer program it becomes, and their libraries.
made=$(cd "$build" && find . -path ./CMakeFiles -prune -o -type f \( -name '*.a' -o -executable \) -print |
  sed 's|^\./||' | sort | tr '\n' ' ')
[ "$made" = "chargaze chargaze-headless chargaze-viewer libchargaze_engine.a libchargaze_viewer.a " ] || fail "the build made: $made"
tests=$(cd "$build" && ctest -N | sed -n 's/^Total Tests: //p')
[ "$tests" = 0 ] || fail "ctest lists $tests tests"
version=$("$build/chargaze" --version) || fail "chargaze --version fails"
[ "$version" = "Chargaze V1.82" ] || fail "chargaze --version printed '$version'"

[ "$failures" -eq 0 ] && echo "the viewer alone builds with BUILD_TESTING=OFF"
exit "$failures"
