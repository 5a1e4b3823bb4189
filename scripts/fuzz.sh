#!/usr/bin/env bash
# Fuzzes the readers of files that come from outside: builds every tests/fuzz/fuzz_<name>.cpp
# with clang as a libFuzzer program (AddressSanitizer, UndefinedBehaviorSanitizer) into
# build-fuzz/ and runs each for FUZZ_SECONDS (60) on a scratch copy of its seed corpus.
# An input that crashes or fails a target's check is left in build-fuzz/findings/<name>/;
# the script names it with the command that keeps it as a regression case of the suite.
#
#   bash scripts/fuzz.sh            every target
#   bash scripts/fuzz.sh ini csv    the targets named
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${FUZZ_SECONDS:-60}

bash scripts/setup.sh
bash scripts/apt-install.sh clang libfuzzer-14-dev

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for source in tests/fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    names+=("${name#fuzz_}")
  done
fi

# The program's own code is instrumented too, so the fuzzer follows its branches.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DBELVIRA_FUZZ=ON -DBELVIRA_TESTS=ON -DBELVIRA_TEST_ONLY=fuzz -DBELVIRA_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$flags" >/dev/null
targets=()
for name in "${names[@]}"; do targets+=("fuzz_$name"); done
cmake --build build-fuzz --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp"
found=()
for name in "${names[@]}"; do
  corpus=tests/fuzz/corpus/$name
  regressions=tests/fuzz/regressions/$name
  scratch=build-fuzz/scratch/$name
  findings=build-fuzz/findings/$name
  rm -rf "$scratch"
  mkdir -p "$scratch" "$findings"
  cp -r "$corpus"/. "$scratch"/
  seeds=("$scratch")
  [ -d "$regressions" ] && seeds+=("$regressions")
  options=()
  [ -f "tests/fuzz/$name.dict" ] && options+=(-dict="tests/fuzz/$name.dict")
  echo "== fuzz_$name: $seconds s"
  if ! build-fuzz/tests/fuzz/fuzz_"$name" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="$findings/" "${options[@]}" "${seeds[@]}" 2>"$findings/log.txt"; then
    tail -n 40 "$findings/log.txt"
    found+=("$name")
  else
    grep -E '^(Done|#[0-9]+ +DONE)' "$findings/log.txt" | tail -n 1 || true
  fi
done

if [ ${#found[@]} -gt 0 ]; then
  echo
  echo "Inputs that failed (keep each as a regression case once its fault is fixed):"
  for name in "${found[@]}"; do
    for file in build-fuzz/findings/"$name"/{crash,leak,timeout,oom}-*; do
      [ -e "$file" ] || continue
      echo "  mkdir -p tests/fuzz/regressions/$name && cp $root/$file tests/fuzz/regressions/$name/"
    done
  done
  exit 1
fi
echo "No failing input found."
