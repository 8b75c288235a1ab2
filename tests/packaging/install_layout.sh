#!/usr/bin/env bash
# `cmake --install` into a temporary prefix (not the one the build was configured with)
# puts every file where a desktop and udev look for it, the installed desktop entry is
# valid and names the installed icon, and the installed panel, started as the entry
# starts it, finds its pictures and templates under that prefix. Runs under Xvfb.
# Usage: install_layout.sh <build folder> <source folder> <picture_probe> <artefact folder>
set -uo pipefail
build="$1"; source="$2"; PICTURE_PROBE="$3"; ARTEFACTS="$4"
. "$source/tests/gui/gui_lib.sh"
gui_setup
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1
check "cmake --install succeeds" test $? -eq 0

check "panel in bin" test -x "$prefix/bin/olvanq-panel"
check "pictures and templates in share/olvanq-panel" \
  test -f "$prefix/share/olvanq-panel/ui/qden/PANEL/bk.jpg" -a -d "$prefix/share/olvanq-panel/wav"
check "udev rule in lib/udev/rules.d, unchanged" \
  cmp -s "$source/packaging/69-olvanq-microphone.rules" "$prefix/lib/udev/rules.d/69-olvanq-microphone.rules"

# The panel names it when it may not open the microphone.
check "README in share/doc/olvanq-panel, unchanged" cmp -s "$source/README.md" "$prefix/share/doc/olvanq-panel/README.md"

desktop="$prefix/share/applications/olvanq-panel.desktop"
check "desktop entry in share/applications" test -f "$desktop"
validation="$(desktop-file-validate "$desktop" 2>&1)"
check "desktop entry passes desktop-file-validate without a remark" test $? -eq 0 -a -z "$validation"
[ -z "$validation" ] || echo "$validation"
check "desktop entry starts the installed program" grep -qx 'Exec=olvanq-panel' "$desktop"
# Docks group the window with its launcher by this class (the window sets it, see the
# start/quit GUI test).
check "desktop entry names the window's class" grep -qx 'StartupWMClass=olvanq-panel' "$desktop"

icon="$(sed -n 's/^Icon=//p' "$desktop")"
check "desktop entry names an icon by theme name" test -n "$icon" -a "${icon#*/}" = "$icon"
for size in 48 256; do
  file="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  check "${size}x${size} icon in the hicolor theme" test -f "$file"
  check "${size}x${size} icon is a ${size}x${size} PNG" \
    test "$(identify -format '%m %wx%h' "$file" 2>/dev/null)" = "PNG ${size}x${size}"
done

# The installed panel, started as the desktop starts the entry: its Exec line through
# PATH, from an unrelated folder. Nothing of the build tree is in reach.
configured="$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")"
check "the temporary prefix is not the configured one" test "$prefix" != "$configured"
exec_line="$(sed -n 's/^Exec=//p' "$desktop")"
log="$work/installed.log"
cd "$work" || exit 1
PATH="$prefix/bin:$PATH" launch /dev/null en_US.UTF-8 "$log" $exec_line
cd - >/dev/null || exit 1
win="$(window_named olvanqPanel)"
check "installed panel shows its window" test -n "$win"
if [ -n "$win" ]; then
  wait_window_in_place "$win" || fail "installed panel's window not at $WINDOW_X,$WINDOW_Y"
  shot installed-first-page
  check "first page shows the not-connected status picture" test "$(picture_at installed-first-page 20 226)" = "PANEL/noconnect.png"
  check "first page shows the device picture" test "$(picture_at installed-first-page 36 35)" = "PANEL/qd4off.png"
  check "first page shows its navigation button lit" test "$(picture_at installed-first-page 13 269)" = "Navigation/fast/4.png"
  check "window carries the installed icon" bash -c "xprop -id '$win' -notype 32c _NET_WM_ICON | grep -q '^_NET_WM_ICON = 48, 48, '"
fi
check "first-run copy reads the installed templates" \
  grep -qF "Bundle Resources路径 = $prefix/share/olvanq-panel" "$log"
check "first-run copy made the settings" test -f "$XDG_DATA_HOME/com.olvanq.panel/setting/set.ini"

gui_finish "install layout"
