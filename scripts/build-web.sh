#!/bin/bash
# Builds the demo and the framework for the browser (Emscripten, WebGL 2)
# and runs their tests:
#   bash scripts/build-web.sh
# Installs what is missing (emscripten, chromium, node and npm;
# scripts/web-deps.sh), builds zlib, libpng and GoogleTest with emcc into
# build-web/deps, the build machine's asset generator in build-web/host, then
# the tree into build-web/: bin/candles.html with candles.js, candles.wasm
# and candles.data (serve bin/ with any static server, e.g.
# `python3 -m http.server` in build-web/bin). The libraries' unit tests run
# under node through ctest, then the pages' tests (tests/web/, node's test
# runner with puppeteer-core) in headless Chromium, also through ctest; one
# of them holds the page's weight (html, js, wasm and data, gzipped) to 2 MiB.
# Ends with the line
#   build-web: TOTAL tests, FAILED failed
# and exits 0 when everything built and no test failed. JOBS sets the build's
# and the tests' parallelism (default: the processors, at most 8).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-web
deps=$build/deps
jobs=${JOBS:-$(nproc)}
[ "$jobs" -gt 8 ] && jobs=8
start=$SECONDS
# The most the page may weigh, gzipped.
page_budget=$((2 * 1024 * 1024))

say() { echo "build-web: $* ($((SECONDS - start)) s)"; }
finish() {
    echo "build-web: $1 tests, $2 failed"
    exit "$3"
}
# A step's output goes to a log in the build folder; shown when it fails.
step() {
    local name=$1
    shift
    local log=$build/logs/$name.log
    if ! "$@" >"$log" 2>&1; then
        say "$name failed:"
        tail -40 "$log"
        finish 0 0 1
    fi
}

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
else
    sudo=(sudo)
fi
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# The build machine's asset generator needs FreeType and the font; the tests
# python for the PSNR and gzip for the page's weight.
missing=()
for p in cmake make g++ libpng-dev zlib1g-dev libfreetype-dev fonts-dejavu-core python3 gzip; do
    installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    say "installing ${missing[*]}"
    "${sudo[@]}" apt-get update -qq -o DPkg::Lock::Timeout=600 || exit 1
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
        -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}" >/dev/null ||
        { say "could not install ${missing[*]}"; exit 1; }
fi

mkdir -p "$build/logs"
# emscripten, chromium, node, npm; zlib, libpng and GoogleTest built with emcc.
JOBS=$jobs bash "$root/scripts/web-deps.sh" "$deps" || finish 0 0 1
# emcc's JS optimizer (-O1 and above, at link time) needs Debian's acorn.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The host's assetgen, which makes the assets: no platform, no tests.
build_host_tools() {
    cmake -S "$root" -B "$build/host" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCANDLES_PLATFORM=none \
        -DCANDLES_TESTS=OFF -DCANDLES_BENCH=OFF -DCANDLES_EXAMPLES=OFF -DCANDLES_INSTALL=OFF &&
        cmake --build "$build/host" -j"$jobs" --target assetgen
}

# The emulator runs the test programs under node (ctest, and the test
# discovery); emcmake's own passes node 20 an option it refuses. node 20's
# fetch cannot load the .wasm by its path, so it is off.
configure() {
    emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_PREFIX_PATH="$deps" -DCMAKE_FIND_ROOT_PATH="$deps" \
        "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" \
        -DCANDLES_HOST_ASSETGEN="$build/host/bin/assetgen" -DCANDLES_EXAMPLES=ON
}

# The page tests' packages (puppeteer-core, without a browser of its own:
# they drive the system's chromium), installed beside the tests' copies in
# the build folder.
install_page_packages() {
    cd "$build/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
}

step host-tools build_host_tools
say "host tools built"
step configure configure
say "building in ${build#"$root"/}"
step build cmake --build "$build" -j"$jobs"
say "built"
step page-packages install_page_packages

weight=0
for f in "$build"/bin/candles.{html,js,wasm,data}; do
    weight=$((weight + $(gzip -9 -c "$f" | wc -c)))
done
say "the page (candles.html, .js, .wasm, .data): $weight bytes gzipped"

total=0
bad=0
# ctest over the tests of one label; adds its counts to the totals.
run_ctest() {
    local what=$1 log=$build/logs/ctest-$2.log
    shift 2
    ctest --test-dir "$build" -j"$jobs" --output-on-failure "$@" 2>&1 | tee "$log"
    local summary
    summary=$(grep -a -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
    if [ -z "$summary" ]; then
        say "ctest ($what) gave no summary"
        bad=$((bad + 1))
        return
    fi
    total=$((total + $(echo "$summary" | sed -E 's/.* out of ([0-9]+).*/\1/')))
    bad=$((bad + $(echo "$summary" | sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/')))
}

say "unit tests under node"
run_ctest "node" node -LE page
say "page tests in headless chromium"
run_ctest "pages" pages -L page

[ "$bad" -eq 0 ] && status=0 || status=1
say "done"
finish "$total" "$bad" $status
