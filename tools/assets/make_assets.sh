#!/usr/bin/env bash
# Regenerates every image, sound and particle description of the game into
# resources/ from the text sources in tools/assets/. Rerunnable on a fresh
# Debian machine: missing tools are installed with apt-get (as root).
#
# usage: tools/assets/make_assets.sh [NAME.png ...]   (names: rebuild only those)
# JOBS=N sets how many run at once.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
OUT=$ROOT/resources
BUILD=${ASSET_BUILD_DIR:-${TMPDIR:-/tmp}/room_clean_assets}

need=()
command -v rsvg-convert >/dev/null || need+=(librsvg2-bin)
command -v sox >/dev/null || need+=(sox)
sox -h 2>/dev/null | grep -q 'mp3' || need+=(libsox-fmt-mp3)
command -v espeak-ng >/dev/null || need+=(espeak-ng)
command -v lame >/dev/null || need+=(lame)
command -v python3 >/dev/null || need+=(python3)
command -v optipng >/dev/null || need+=(optipng)
if [ ${#need[@]} -gt 0 ]; then
    echo "installing: ${need[*]}"
    SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${need[@]}"
fi

mkdir -p "$OUT" "$BUILD"
# How many pictures are drawn and squeezed at once (all cores when unset).
export JOBS=${JOBS:-$(nproc)}

if [ $# -gt 0 ]; then
    python3 "$HERE/gen_images.py" "$OUT" "$BUILD" "$@"
    exit 0
fi

python3 "$HERE/gen_images.py" "$OUT" "$BUILD"
find "$OUT" -name '*.png' -print0 | xargs -0 -P "$JOBS" -n 8 optipng -quiet -o2 -strip all
python3 "$HERE/gen_particles.py" "$OUT"
# The application icon, for the desktop menu (installed from packaging/).
python3 "$HERE/gen_icon.py" "$ROOT/packaging/icons" "$BUILD/icon"
find "$ROOT/packaging/icons" -name '*.png' -print0 | xargs -0 -P "$JOBS" -n 8 optipng -quiet -o2 -strip all
bash "$HERE/gen_sounds.sh" "$OUT" "$BUILD"

# resources/ must hold exactly the manifest, and resources/2x/ every picture of it
python3 - "$OUT" "$HERE/manifest.txt" <<'PY'
import os, sys
out, man = sys.argv[1], sys.argv[2]
want = {l.strip() for l in open(man) if l.strip()}
for folder, names in (("", want), ("2x", {n for n in want if n.endswith(".png")})):
    where = os.path.join(out, folder)
    have = {n for n in os.listdir(where) if os.path.isfile(os.path.join(where, n))}
    missing, extra = sorted(names - have), sorted(have - names)
    if missing:
        sys.exit(f"missing from resources/{folder}: " + ", ".join(missing))
    if extra:
        print(f"not in manifest (left alone) in resources/{folder}: " + ", ".join(extra))
    print(f"resources/{folder}: {len(names)} files, all present")
PY
du -sh "$OUT"
