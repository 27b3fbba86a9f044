#!/usr/bin/env bash
# The programs as they are shipped, run as a user runs them:
#   links     quorvel links no Qt library (the window program does);
#   window    anything but /MX hands quorvel's arguments to the window program beside it;
#   headless  "quorvel /MX" builds the sample site with no display and loads no Qt library;
#   install   "cmake --install" to a prefix, and the installed quorvel builds the sample site
#             with the installed program data, and the installed vantorix finds them both.
#   desktop   "cmake --install" puts a valid menu entry and an icon for quorvel and for vantorix
#             where the desktop looks for them.
# Usage: program_test.sh <check> <build folder> <source folder> <work folder>
set -euo pipefail
check=$1
build=$2
source=$3
work=$4/$check

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# The sample site file beside a copy of the sample TMG project, as tools/build.sh sets it up.
sample_site() {
  local folder=$1
  mkdir -p "$folder/sample-i"
  cp -r "$build/examples/sample" "$folder/"
  cp "$source/examples/sample.sdf" "$folder/"
}

# quorvel /MX on the sample site in folder, as on a machine without a display, with settings
# of its own; the dynamic loader's log of each process goes to folder/ld.<pid>.
build_sample() {
  local quorvel=$1 folder=$2
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    XDG_CONFIG_HOME="$folder/config" XDG_DATA_HOME="$folder/data" \
    LD_DEBUG=libs LD_DEBUG_OUTPUT="$folder/ld" \
    "$quorvel" /MX "$folder/sample.sdf" > "$folder/out.txt" 2>&1 ||
    { cat "$folder/out.txt"; fail "$quorvel /MX exited with $?"; }
  [ -s "$folder/sample-o/index.htm" ] || fail "no site in $folder/sample-o"
  if grep -h "libQt" "$folder"/ld.* | grep -q "calling init\|find library"; then
    grep -h "libQt" "$folder"/ld.* | head -5
    fail "quorvel /MX loaded a Qt library"
  fi
}

rm -rf "$work"
mkdir -p "$work"
case $check in
links)
  readelf -d "$build/bin/quorvel" > "$work/quorvel.txt"
  if grep -i "Shared library: \[libQt" "$work/quorvel.txt"; then
    fail "quorvel links a Qt library"
  fi
  # The same look at the window program finds Qt, so the check above reads the right thing.
  readelf -d "$build/bin/quorvel-window" | grep -q "Shared library: \[libQt6Widgets" ||
    fail "quorvel-window does not link Qt Widgets"
  ;;
window)
  # quorvel in a folder of its own, first without a window program, then with a stand-in that
  # prints what it was given.
  mkdir -p "$work/bin"
  cp "$build/bin/quorvel" "$work/bin/"
  status=0
  "$work/bin/quorvel" site.sdf > "$work/out.txt" 2>&1 || status=$?
  [ "$status" -eq 2 ] || fail "quorvel without its window program exited with $status"
  grep -q "the window cannot open: $work/bin/quorvel-window" "$work/out.txt" ||
    { cat "$work/out.txt"; fail "quorvel does not say that the window program is missing"; }
  printf '#!/bin/sh\nprintf "%%s|" "$0" "$@"\nexit 7\n' > "$work/bin/quorvel-window"
  chmod +x "$work/bin/quorvel-window"
  status=0
  "$work/bin/quorvel" /M "$work/my site.sdf" > "$work/out.txt" 2>&1 || status=$?
  [ "$status" -eq 7 ] || fail "the window program's exit status was not passed on ($status)"
  [ "$(cat "$work/out.txt")" = "$work/bin/quorvel-window|/M|$work/my site.sdf|" ] ||
    fail "the window program was given: $(cat "$work/out.txt")"
  ;;
headless)
  sample_site "$work"
  build_sample "$build/bin/quorvel" "$work"
  ;;
install)
  prefix=$work/prefix
  cmake --install "$build" --prefix "$prefix" > "$work/install.txt"
  for program in quorvel quorvel-window vantorix; do
    [ -x "$prefix/bin/$program" ] || fail "$program is not installed in $prefix/bin"
  done
  [ -f "$prefix/share/quorvel/pd.xml" ] || fail "the program data is not in $prefix/share/quorvel"
  sample_site "$work/site"
  build_sample "$prefix/bin/quorvel" "$work/site"
  grep -qF "Program Path=$prefix/share/quorvel/" "$work/site/sample-log.htm" ||
    fail "the installed quorvel did not use the installed program data"
  # vantorix exits 1 when any check fails (this machine may lack a settings file); the lines
  # that matter here are those of the installed programs.
  XDG_CONFIG_HOME="$work/site/config" "$prefix/bin/vantorix" --report > "$work/report.txt" || true
  for line in "Quorvel EXE\.*$prefix/bin/quorvel\$" \
    "Quorvel Window EXE\.*$prefix/bin/quorvel-window\$" \
    "Program Data Folder\.*$prefix/share/quorvel\$"; do
    grep -q "^$line" "$work/report.txt" || { cat "$work/report.txt"; fail "no line $line"; }
  done
  ;;
desktop)
  prefix=$work/prefix
  cmake --install "$build" --prefix "$prefix" > "$work/install.txt"
  for program in quorvel vantorix; do
    entry=$prefix/share/applications/$program.desktop
    [ -f "$entry" ] || fail "no menu entry $entry"
    desktop-file-validate "$entry" || fail "$entry is not a valid desktop entry"
    grep -qx "Exec=$program\( %f\)\?" "$entry" || fail "$entry does not start $program"
    [ -x "$prefix/bin/$program" ] || fail "$entry names $program, which is not installed"
    grep -qx "Icon=$program" "$entry" || fail "$entry does not name the icon $program"
    [ -s "$prefix/share/icons/hicolor/scalable/apps/$program.svg" ] ||
      fail "no icon $program.svg in $prefix/share/icons/hicolor/scalable/apps"
  done
  ;;
*)
  fail "unknown check $check"
  ;;
esac
echo "passed: $check"
