#!/usr/bin/env bash
# Set-up, build and run in one step on a fresh Debian machine (as root).
#   bash dev.sh run    installs what it needs, builds, and starts the program
#   bash dev.sh test   installs what it needs, builds, and runs every test
# BUNTO_SANITIZE=ON builds with AddressSanitizer and UndefinedBehaviorSanitizer
# (CI runs the tests so); BUNTO_BUILD_DIR names the build folder.
set -euo pipefail
cd "$(dirname "$0")"

what=${1:-run}
build=${BUNTO_BUILD_DIR:-build}
sanitize=${BUNTO_SANITIZE:-OFF}

packages=(build-essential cmake pkg-config lld libgtest-dev libgmock-dev
          libwxgtk3.2-dev libwxgtk-media3.2-dev libsqlite3-dev libpugixml-dev libzip-dev
          zlib1g-dev libstb-dev libturbojpeg0-dev libtiff-dev libsodium-dev
          libemf2svg-dev libuemf-dev libwmf-dev librsvg2-dev libpango1.0-dev libcairo2-dev xvfb xauth sqlite3
          fonts-liberation2 fonts-crosextra-carlito fonts-crosextra-caladea fonts-dejavu-core
          fonts-opensymbol fonts-urw-base35)
# The fonts above stand in for the usual office typefaces with the same
# metrics, so a slide's lines break where an office suite breaks them; the
# last two hold the shapes of the picture and symbol faces bullets use.
# Every program a test starts: readers of what the program writes (openpyxl,
# LibreOffice), key presses and screenshots on the test display (xdotool,
# ImageMagick's import), and the window managers the run windows are tried under.
test_packages=(python3 python3-openpyxl libreoffice-calc libreoffice-impress
               xdotool imagemagick openbox metacity)

test_packages+=(poppler-utils) # printed reports are checked page by page
test_packages+=(x11-utils) # xmessage: another program's window for the desktop to close

install_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
    done
    if ((${#missing[@]})); then
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo=sudo
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

build() {
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE="${BUNTO_BUILD_TYPE:-Debug}" \
        -DBUNTO_SANITIZE="$sanitize" >/dev/null
    cmake --build "$build" -j"$(nproc)"
}

# Starts an X server for each window test that may run at once and writes
# ctest's resource spec naming them (the "displays" the tests ask for). The
# servers stop when this script ends. Each window test starts its own window
# manager, so two on one server would fight over it.
start_test_displays() {
    local count=$1 spec=$2 dir i
    dir=$(mktemp -d)
    display_pids=()
    trap 'kill "${display_pids[@]}" 2>/dev/null; rm -rf "'"$dir"'"' EXIT
    for ((i = 0; i < count; i++)); do
        # The server takes a free number and writes it out once it listens. It
        # never resets: a test connecting while the last client leaves would
        # be dropped.
        Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp \
            3>"$dir/$i" 2>"$dir/$i.log" &
        display_pids+=($!)
    done
    local entries=()
    for ((i = 0; i < count; i++)); do
        for _ in $(seq 300); do
            [ -s "$dir/$i" ] && break
            sleep 0.1
        done
        if [ ! -s "$dir/$i" ]; then
            echo "an X server for the window tests did not start:" >&2
            cat "$dir/$i.log" >&2
            exit 1
        fi
        entries+=("{\"id\": \"$(head -1 "$dir/$i")\", \"slots\": 1}")
    done
    local IFS=,
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"displays": [%s]}]}\n' \
        "${entries[*]}" >"$spec"
    # Tests that want no display of their own still find one.
    export DISPLAY=":$(head -1 "$dir/0")"
}

case "$what" in
run)
    install_packages "${packages[@]}"
    build
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        exec xvfb-run -a "$build/bin/bunto"
    fi
    # The main window stays on top and drives its own windows, which needs X11.
    GDK_BACKEND=x11 exec "$build/bin/bunto"
    ;;
test)
    install_packages "${packages[@]}" "${test_packages[@]}"
    build
    export NO_AT_BRIDGE=1
    # Leaks are not reported (the toolkit keeps what it allocates until exit);
    # undefined behaviour fails the test that met it.
    export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    cd "$build"
    # Window tests mostly wait on windows, so several run at once, each on a
    # display of its own: two to four, as the cores allow.
    cores=$(nproc)
    displays=$((cores < 2 ? 2 : cores > 4 ? 4 : cores))
    start_test_displays "$displays" "$PWD/test-displays.json"
    # ctest starts the slowest tests first (tests/test_costs.txt), so that
    # every core stays busy until the end.
    ctest --output-on-failure -j"$cores" --resource-spec-file "$PWD/test-displays.json"
    ;;
*)
    echo "usage: bash dev.sh run|test" >&2
    exit 2
    ;;
esac
