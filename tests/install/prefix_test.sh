#!/usr/bin/env bash
# cmake --install into a scratch prefix: every file where the freedesktop
# conventions put it, the menu entry and the AppStream metadata valid, and
# the installed game, copied elsewhere, plays every room while the build and
# source folders are out of its reach.
#
# usage: prefix_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
. "$(dirname "$0")/common.sh"

root=$scratch/staged
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr
for f in bin/roomclean libexec/roomclean/roomclean-window share/roomclean/resources/main_bg.png \
    "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" "share/icons/hicolor/scalable/apps/$id.svg" \
    share/man/man6/roomclean.6.gz; do
    [ -f "$usr/$f" ] || fail "not installed: /usr/$f"
done
for n in 16 22 24 32 48 64 128 192 256 512; do
    png=$usr/share/icons/hicolor/${n}x${n}/apps/$id.png
    [ -f "$png" ] || fail "no ${n}px icon"
    file -b "$png" | grep -q "PNG image data, $n x $n," || fail "$png: $(file -b "$png")"
done
diff <(cd "$source/resources" && find . -type f | sort) <(cd "$usr/share/roomclean/resources" && find . -type f | sort) ||
    fail "the installed resources are not those of resources/"

desktop-file-validate "$usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"

# Somewhere else entirely, the staging folder gone.
elsewhere=$scratch/elsewhere
cp -a "$usr" "$elsewhere"
rm -rf "$root"
game=$elsewhere/bin/roomclean

# The resources' folder is found at run time, never compiled in.
objcopy -O binary --only-section=.rodata "$game" "$scratch/rodata"
for folder in "$source/resources" "$build/resources"; do
    if grep -qF "$folder" "$scratch/rodata"; then fail "the program names $folder"; fi
done

[ "$("$game" --version)" = "roomclean $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" ] ||
    fail "--version: $("$game" --version)"

# Where a mount namespace is allowed (as root, or as a user mapped to root
# in a user namespace), empty folders cover the build and the source tree
# while the game plays (the build folder first: it may lie inside the source
# tree).
mkdir "$scratch/probe"
namespace=()
case "$scratch" in "$build"/* | "$source"/*) ;; *)
    for try in "unshare -m" "unshare -rm"; do
        if $try --propagation private mount -t tmpfs none "$scratch/probe" 2>/dev/null; then
            read -ra namespace <<<"$try --propagation private"
            break
        fi
    done
    ;;
esac
hidden() {
    "${namespace[@]}" bash -c '
        for folder in "$1" "$2"; do mount -t tmpfs none "$folder" || exit 97; done
        [ -z "$(ls -A "$2")" ] || exit 98
        shift 2
        exec "$@"' hide "$build" "$source" "$@"
}
if [ ${#namespace[@]} -gt 0 ]; then
    plays_every_room "$game" hidden
    opens_its_window "$game" hidden
else
    echo "note: the build and source folders stay visible here (no mount namespace); the program's text names neither"
    plays_every_room "$game"
    opens_its_window "$game"
fi
echo "installed into a scratch prefix, valid, and plays every room from a copy"
