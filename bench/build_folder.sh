# Sourced by the run scripts: installs the benchmarks' peers (bench/deps) and sets `build` to the
# folder the benchmarks run from, with the targets given built in it. A folder given (relative or absolute) is used as it is configured; without
# one, the benchmarks' own folder build/bench, configured for Release. BENCH_JOBS (default 4)
# bounds the build's jobs, the machine being shared.
# Usage: bench_build_folder ROOT GIVEN-FOLDER-OR-EMPTY TARGET...
bench_build_folder() {
  local root=$1 given=$2
  shift 2
  "$root/bench/deps"
  if [ -n "$given" ]; then
    if [ ! -f "$given/CMakeCache.txt" ]; then
      echo "$given: not a configured build folder" >&2
      exit 2
    fi
    build=$(cd "$given" && pwd)
    if ! grep -q '^VLK_BENCH:BOOL=ON$' "$build/CMakeCache.txt"; then
      echo "$build: configured without the benchmarks (VLK_BENCH=ON)" >&2
      exit 2
    fi
  else
    build=$root/build/bench
    local launcher=()
    if command -v ccache >/dev/null; then
      export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
      launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVLK_BENCH=ON "${launcher[@]}" >/dev/null
  fi
  cmake --build "$build" --target "$@" -j "${BENCH_JOBS:-4}" >/dev/null
}
