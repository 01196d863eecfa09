#!/usr/bin/env bash
# Builds the Debian package from this build folder with cpack, unpacks it with dpkg-deb into
# a temporary folder and runs the programs from there: zelk-cli --version, a design run that
# must print the golden JSON, zelk --version without a display, the Python package. Checks
# that every file the package promises is in it and that its dependencies are declared.
# Usage: deb_package_test.sh CPACK BUILD_DIR SOURCE_DIR VERSION WITH_GUI WITH_PYTHON
set -euo pipefail
cpack="$1" build="$2" source="$3" version="$4" with_gui="$5" with_python="$6"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
  echo "deb package: $*" >&2
  exit 1
}

if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack -G DEB failed"
fi
deb="$work/out/zelk_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $deb; cpack made: $(ls "$work/out")"
dpkg-deb -x "$deb" "$work/root"
root="$work/root/usr"

expected=(bin/zelk-cli share/man/man1/zelk-cli.1.gz share/doc/zelk/inventory-table.md
          share/doc/zelk/copyright)
if [ "$with_gui" = ON ]; then
  expected+=(bin/zelk share/man/man1/zelk.1.gz share/zelk/About.txt
             share/applications/zelk.desktop share/mime/packages/zelk.xml
             share/icons/hicolor/scalable/apps/zelk.svg)
fi
if [ "$with_python" = ON ]; then
  expected+=(lib/python3/dist-packages/zelk/__init__.py)
fi
for file in "${expected[@]}"; do
  [ -e "$root/$file" ] || fail "/usr/$file is missing"
done

maintainer="$(dpkg-deb -f "$deb" Maintainer)"
[[ "$maintainer" =~ ^[^\<\>]+\ \<[^@\ ]+@[^@\ ]+\>$ && "$maintainer" != *example.org* ]] ||
  fail "the maintainer is not a name and an address: $maintainer"
grep -q '^Files: \*$' "$root/share/doc/zelk/copyright" || fail "the copyright file has no Files: *"

depends="$(dpkg-deb -f "$deb" Depends)"
for library in libc6 libstdc++6; do
  [[ "$depends" == *"$library"* ]] || fail "Depends does not name $library: $depends"
done
if [ "$with_gui" = ON ]; then
  for package in libqt6widgets6 qt6-qpa-plugins fonts-liberation2; do
    [[ "$depends" == *"$package"* ]] || fail "Depends does not name $package: $depends"
  done
  grep -qx "Icon=zelk" "$root/share/applications/zelk.desktop" || fail "the desktop entry has no icon"
  grep -qx "Version $version" "$root/share/zelk/About.txt" || fail "About.txt has not version $version"
fi

# The programs of the package, run without a display.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
[ "$("$root/bin/zelk-cli" --version)" = "zelk-cli $version" ] || fail "zelk-cli --version"
if [ "$with_gui" = ON ]; then
  [ "$("$root/bin/zelk" --version)" = "zelk $version" ] || fail "zelk --version"
fi
# The design run prints the golden JSON but for the date field, which shows today's date.
golden="$source/tests/golden/sample1-box-jump"
without_date() { sed -E 's/"lblDate": "[^"]*"/"lblDate": ""/'; }
"$root/bin/zelk-cli" design "$golden/project.zlk" | without_date >"$work/design.json"
without_date <"$golden/design.json" | cmp -s - "$work/design.json" ||
  fail "the packaged zelk-cli design differs from $golden/design.json"
"$root/bin/zelk-cli" design "$golden/project.zlk" --text | grep -q "Head Water Depth" ||
  fail "zelk-cli design --text"
# zelk-cli itself loads no Qt; its plots and reports run in the module it loads for them.
# (Each list is read whole before it is searched: grep -q would stop ldd half-way.)
libraries="$(ldd "$root/bin/zelk-cli")"
! grep -q "libQt" <<<"$libraries" || fail "zelk-cli links Qt: $libraries"
if [ "$with_gui" = ON ]; then
  module="$(find "$root/lib" -name zelk-cli-graphics.so)"
  [ -n "$module" ] || fail "the module of zelk-cli's plots and reports is missing"
  libraries="$(ldd "$module")"
  grep -q "libQt6Gui" <<<"$libraries" || fail "the module of plots and reports links no QtGui"
  "$root/bin/zelk-cli" plot profile "$golden/project.zlk" --svg "$work/profile.svg" >/dev/null ||
    fail "the packaged zelk-cli plot"
  grep -q "<svg" "$work/profile.svg" || fail "the packaged zelk-cli plot wrote no SVG"
fi

if [ "$with_python" = ON ]; then
  imported="$(cd "$work" && PYTHONPATH="$root/lib/python3/dist-packages" /usr/bin/python3 -c \
    'import zelk; print(zelk.__version__, zelk.__file__)')"
  [[ "$imported" == "$version $root/lib/python3/dist-packages/zelk/"* ]] ||
    fail "the packaged Python module: $imported"
fi
echo "deb package: $(basename "$deb") holds ${#expected[@]} checked files and runs"
