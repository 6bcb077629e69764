#!/usr/bin/env bash
# Builds the Debian package from a finished build folder, unpacks it into a temporary root and
# checks what a desktop and a package manager read from it; then plays a few seconds with the
# unpacked game.
#   deb_test.sh CPACK BUILD_DIR APP_ID VERSION ICON_SIZE...
# Every check runs and reports; the exit code is 1 if any failed.
set -uo pipefail

if [ $# -lt 5 ]; then
  echo "usage: $0 CPACK BUILD_DIR APP_ID VERSION ICON_SIZE..." >&2
  exit 2
fi
CPACK=$1 BUILD=$2 APP_ID=$3 VERSION=$4
shift 4
ICON_SIZES=("$@")

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

for tool in dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli file; do
  if ! command -v "$tool" >/dev/null; then
    echo "FAIL: $tool is missing; scripts/install-deps.sh installs it" >&2
    exit 1
  fi
done

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# The package goes to a folder of its own, so a package made by hand in the build stays put.
if ! "$CPACK" -G DEB --config "$BUILD/CPackConfig.cmake" -B "$TMP/out" >"$TMP/cpack.log" 2>&1; then
  cat "$TMP/cpack.log" >&2
  fail "cpack could not build the package"
  exit 1
fi
debs=("$TMP"/out/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  fail "cpack made ${#debs[@]} packages, expected one: ${debs[*]}"
  exit 1
fi
DEB=${debs[0]}

# ---- The control fields ----
field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = mekanova ] || fail "Package is '$(field Package)', not mekanova"
[ "$(field Version)" = "$VERSION" ] || fail "Version is '$(field Version)', not $VERSION"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)', not games"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"
[ -n "$(field Description)" ] || fail "the package has no description"
depends=",$(field Depends | tr -d ' '),"
# The fonts are named by hand; the SDL libraries can only come from dpkg-shlibdeps.
for dep in fontconfig fonts-dejavu-core fonts-noto-cjk libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 \
  libsdl2-mixer-2.0-0 libfontconfig1 libcurl4 libssl3; do
  [[ "$depends" =~ ,$dep(\(|,) ]] || fail "Depends lacks $dep: $(field Depends)"
done

# ---- The files ----
ROOT=$TMP/root
dpkg-deb -x "$DEB" "$ROOT" || { fail "dpkg-deb -x failed"; exit 1; }
BIN=$ROOT/usr/bin/mekanova
DESKTOP=$ROOT/usr/share/applications/$APP_ID.desktop
METAINFO=$ROOT/usr/share/metainfo/$APP_ID.metainfo.xml
[ -x "$BIN" ] || fail "usr/bin/mekanova is missing or not executable"

if [ -f "$DESKTOP" ]; then
  if ! out=$(desktop-file-validate "$DESKTOP" 2>&1) || grep -qiE "error|warning" <<<"$out"; then
    fail "desktop-file-validate: $out"
  fi
  exec_cmd=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$DESKTOP")
  [ -x "$ROOT/usr/bin/$exec_cmd" ] || fail "the desktop entry starts '$exec_cmd', which the package does not hold in usr/bin"
  icon=$(sed -n 's/^Icon=//p' "$DESKTOP")
  [ "$icon" = "$APP_ID" ] || fail "the desktop entry's icon is '$icon', not $APP_ID"
else
  fail "no desktop entry usr/share/applications/$APP_ID.desktop"
fi

if [ -f "$METAINFO" ]; then
  # --strict fails on warnings and infos too; only pedantic hints pass. validate-tree also
  # checks that the launchable desktop entry is in the tree.
  if ! out=$(appstreamcli validate-tree --no-net --strict "$ROOT" 2>&1); then
    fail "appstreamcli validate-tree: $out"
  fi
  launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$METAINFO")
  [ "$launchable" = "$APP_ID.desktop" ] || fail "the metainfo launches '$launchable', not $APP_ID.desktop"
  # Software centres show the newest release first; it must be the version being packaged.
  newest=$(sed -n 's:.*<release version="\([^"]*\)".*:\1:p' "$METAINFO" | head -n 1)
  [ "$newest" = "$VERSION" ] || fail "the metainfo's newest release is '$newest', not $VERSION: add a <release> entry"
else
  fail "no metainfo usr/share/metainfo/$APP_ID.metainfo.xml"
fi

for size in "${ICON_SIZES[@]}"; do
  png=$ROOT/usr/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png
  if [ -f "$png" ]; then
    kind=$(file -b "$png")
    [[ "$kind" == "PNG image data, $size x $size, 8-bit/color RGBA"* ]] || fail "icon $size: $kind"
  else
    fail "no ${size}x${size} icon"
  fi
done

# ---- The unpacked game plays headless and writes nothing under its prefix ----
if [ -x "$BIN" ]; then
  find "$ROOT" -printf '%P %s %T@\n' | sort >"$TMP/before.txt"
  cat >"$TMP/play.txt" <<EOF
tap ClsBtnClick.PanStartClick
wait 1
dump $TMP/dump.json
quit
EOF
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$BIN" --headless --data-dir "$TMP/data" --script "$TMP/play.txt" \
    >"$TMP/run.log" 2>&1
  rc=$?
  [ $rc -eq 0 ] || { cat "$TMP/run.log" >&2; fail "the unpacked game exited with $rc"; }
  if [ -s "$TMP/dump.json" ]; then
    grep -q '"G_GameStartFlag": true' "$TMP/dump.json" || fail "the start tap did not start the game"
  else
    fail "the unpacked game wrote no dump"
  fi
  find "$ROOT" -printf '%P %s %T@\n' | sort >"$TMP/after.txt"
  diff "$TMP/before.txt" "$TMP/after.txt" >"$TMP/changed.txt" || fail "the game changed its install tree: $(cat "$TMP/changed.txt")"
fi

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package $(basename "$DEB") checked"
