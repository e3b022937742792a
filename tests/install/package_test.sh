#!/usr/bin/env bash
# The Debian package that scripts/package.sh makes (CPack, from this build):
# its dependencies come from the libraries the program links; lintian finds
# no error and no warning in it; its changelog names its version; unpacked
# into a scratch folder, the program where Debian puts games plays every
# room; and, as root, dpkg installs it into a scratch root (the machine's
# package database copied, so its dependencies are checked against what is
# installed here), it plays, and dpkg removes it without a trace.
#
# usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
. "$(dirname "$0")/common.sh"

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 || {
    cat "$scratch/cpack.log" >&2
    fail "cpack"
}
debs=("$scratch"/out/roomclean_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single package in $scratch/out"
deb=${debs[0]}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$(dpkg-deb -f "$deb" Package)" = roomclean ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version), not $version"
depends=$(dpkg-deb -f "$deb" Depends)
names=$(sed 's/ ([^)]*)//g; s/, */\n/g' <<<"$depends")
for lib in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libpugixml1v5 libspng0; do
    grep -qxF "$lib" <<<"$names" || fail "Depends lacks $lib: $depends"
done
# The game decodes its pictures (and the window's icon) itself.
! grep -qxF libsdl2-image-2.0-0 <<<"$names" || fail "Depends has SDL's image library: $depends"
if dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '^\./usr/' | grep -v '^\./$'; then
    fail "files outside /usr"
fi

command -v lintian >/dev/null || fail "lintian is missing (bash scripts/install-deps.sh installs it)"
lintian --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 || {
    cat "$scratch/lintian.log" >&2
    fail "lintian"
}

unpacked=$scratch/unpacked
dpkg-deb -x "$deb" "$unpacked"
[ ! -e "$unpacked/usr/bin/roomclean" ] || fail "the program is in /usr/bin, not /usr/games"
logged=$(gzip -dc "$unpacked/usr/share/doc/roomclean/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[ "$logged" = "$version" ] || fail "the changelog's latest entry is $logged, the package $version (packaging/changelog)"
plays_every_room "$unpacked/usr/games/roomclean"
opens_its_window "$unpacked/usr/games/roomclean"

if [ "$(id -u)" -ne 0 ]; then
    echo "note: not root, so dpkg does not install it here; unpacked, it plays every room"
    exit 0
fi
r=$scratch/root
mkdir -p "$r/var/lib/dpkg/info" "$r/var/lib/dpkg/updates"
cp /var/lib/dpkg/status "$r/var/lib/dpkg/status"
: >"$r/var/lib/dpkg/available"
dpkg --root="$r" --log=/dev/null -i "$deb" >"$scratch/dpkg.log" 2>&1 || {
    cat "$scratch/dpkg.log" >&2
    fail "dpkg -i"
}
dpkg-query --root="$r" -W -f='${Status}' roomclean | grep -q "install ok installed" || fail "not installed"
plays_every_room "$r/usr/games/roomclean"
dpkg --root="$r" --log=/dev/null -r roomclean >"$scratch/dpkg.log" 2>&1 || {
    cat "$scratch/dpkg.log" >&2
    fail "dpkg -r"
}
left=$(find "$r" -mindepth 1 ! -type d ! -path "$r/var/lib/dpkg/*" | head -5)
[ -z "$left" ] || fail "left behind after dpkg -r: $left"
echo "packaged: $(basename "$deb"); depends on $depends; no lintian error or warning; unpacked and installed, it plays every room; removed cleanly"
