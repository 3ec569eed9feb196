# Shared by scripts/run and scripts/test: install what is missing, configure and build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VENDRIX_BUILD:-$ROOT/build}"

PACKAGES=(cmake ninja-build g++ pkg-config libsqlite3-dev libgtest-dev libgmock-dev googletest
          libbenchmark-dev qt6-base-dev qt6-multimedia-dev libcurl4-openssl-dev
          qt6-translations-l10n python3 python3-ezdxf python3-pyftpdlib xvfb xauth fonts-dejavu-core
          poppler-utils locales strace)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

build() {
  if [ ! -f "$BUILD/build.ninja" ]; then
    local launcher=()
    # ccache, when the machine has it, keeps rebuilds of several checkouts short.
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
  fi
  cmake --build "$BUILD" -j "$(nproc)"
}

# The suite runs under the C locale and under the one the program's users have (decimal comma); both
# must be on the machine. The second is made from Debian's locale sources when missing: into the
# system's locale archive, or, without the right to write there, into the build folder, which the
# run then names in LOCPATH (only for that run: with LOCPATH set the C library may no longer find
# C.UTF-8).
LOCALE_USUARIO=pt_BR.UTF-8
LOCPATH_USUARIO=""

locale_carrega() { # name [LOCPATH]: true when the C library loads it with its own decimal point
  local ponto
  ponto="$(LOCPATH="${2:-}" LC_ALL="$1" locale -k decimal_point 2>&1)" || return 1
  case "$1" in
    C.*) [ "$ponto" = 'decimal_point="."' ] ;;
    *) [ "$ponto" = 'decimal_point=","' ] ;;
  esac
}

prepare_locales() {
  if ! locale_carrega C.UTF-8; then
    echo "The locale C.UTF-8 is missing from this machine; the suite cannot run under it." >&2
    return 1
  fi
  locale_carrega "$LOCALE_USUARIO" && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null && sudo="sudo -n"
  if $sudo localedef -i pt_BR -f UTF-8 "$LOCALE_USUARIO" 2>/dev/null && locale_carrega "$LOCALE_USUARIO"; then
    return 0
  fi
  local pasta="$BUILD/locale"
  mkdir -p "$pasta"
  if localedef -i pt_BR -f UTF-8 "$pasta/$LOCALE_USUARIO" 2>/dev/null && locale_carrega "$LOCALE_USUARIO" "$pasta"; then
    LOCPATH_USUARIO="$pasta"
    return 0
  fi
  echo "Cannot provide the locale $LOCALE_USUARIO (Debian package 'locales', then" >&2
  echo "'localedef -i pt_BR -f UTF-8 $LOCALE_USUARIO'); the suite must also pass under it." >&2
  return 1
}

# ctest, with the given arguments, once under each locale; fails when either run fails.
ctest_both_locales() {
  local falhas=()
  echo "== ctest under LC_ALL=C.UTF-8"
  env LC_ALL=C.UTF-8 LANG=C.UTF-8 ctest "$@" || falhas+=(C.UTF-8)
  echo "== ctest under LC_ALL=$LOCALE_USUARIO"
  local locpath=()
  [ -n "$LOCPATH_USUARIO" ] && locpath=(LOCPATH="$LOCPATH_USUARIO")
  env "${locpath[@]}" LC_ALL="$LOCALE_USUARIO" LANG="$LOCALE_USUARIO" ctest "$@" || falhas+=("$LOCALE_USUARIO")
  if ((${#falhas[@]})); then
    echo "Tests failed under: ${falhas[*]}" >&2
    return 1
  fi
}
