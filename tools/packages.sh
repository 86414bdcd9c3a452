# Sourced by test.sh and run.sh: installs the Debian packages the build needs when they are missing.
# ardour is the real host the plug-in is tried in: its scanner, its Lua session tool and its window.
# lld is the faster linker the build uses where it is there.
# clang builds the fuzz targets; libclang-rt-14-dev holds its libFuzzer.
# zenity shows the file dialogs and alerts of the editor on a desktop.
# openbox is the window manager the tests run the editor under, as a desktop does.
# qtractor and muse are the other real hosts the plug-in is tried in; jackd2 is
# the JACK server (its dummy backend, no sound card) they play on.
PV_PACKAGES=(cmake ninja-build g++ lld pkg-config libgtest-dev libgmock-dev libbenchmark-dev
             libpng-dev zlib1g-dev libcairo2-dev libasound2-dev libx11-dev libxext-dev libxtst-dev xvfb
             ardour qtractor muse jackd2 zenity openbox clang libclang-rt-14-dev)

pv_install_packages() {
  local missing=()
  for p in "${PV_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}
