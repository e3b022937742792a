#!/usr/bin/env bash
# The game in the browser.
#
#   bash scripts/web.sh build   install what is missing, build the site into build-web/site/
#   bash scripts/web.sh         build, then serve it on http://127.0.0.1:8080/ (PORT, HOST change it)
#   bash scripts/web.sh test    build, then run the browser tests in Chromium, WebKitGTK
#                               and Firefox ESR (WEB_ENGINES=chromium,... chooses)
#
# Everything comes from Debian's archive (emscripten, the browsers, the
# source package of pugixml, built here for the browser) and the npm
# registry (the browser tests' pinned packages, tests/web/package-lock.json);
# the browsers are installed only for the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
command="${1:-serve}"
build="${WEB_BUILD_DIR:-build-web}"
case "$command" in
  build | serve | test) ;;
  *)
    echo "usage: bash scripts/web.sh [build|serve|test]" >&2
    exit 2
    ;;
esac

# pugixml's Debian binary package ships no .cpp; its source package does.
# It is fetched through a private list of Debian's source archive under the
# build folder, leaving the system's apt configuration alone.
fetch_pugixml() {
  local dir="$root/$build/src"
  local version
  version="$(dpkg-query -W -f='${Version}' libpugixml-dev 2>/dev/null || true)"
  local wanted="pugixml${version:+=$version}"
  local stamp="$dir/pugixml.version"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ] && ls "$dir"/pugixml-*/src/pugixml.cpp >/dev/null 2>&1; then
    return 0
  fi
  rm -rf "$dir" && mkdir -p "$dir/apt/sources.list.d" "$dir/apt/lists/partial" "$dir/apt/cache/archives/partial"
  cat >"$dir/apt/sources.list.d/debian-source.sources" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  local apt=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$dir/apt/sources.list.d"
    -o "Dir::State::Lists=$dir/apt/lists" -o "Dir::Cache=$dir/apt/cache")
  apt-get "${apt[@]}" -q update >/dev/null
  (cd "$dir" && apt-get "${apt[@]}" -q source "$wanted" >/dev/null 2>&1 ||
    apt-get "${apt[@]}" -q source pugixml >/dev/null)
  echo "$wanted" >"$stamp"
}

if [ "$command" = test ]; then bash scripts/install-deps.sh web-test; else bash scripts/install-deps.sh web; fi
fetch_pugixml
# Debian's emscripten needs Debian's node modules (acorn) on node's path.
export NODE_PATH=/usr/share/nodejs
pugixml_src="$(ls -d "$root/$build"/src/pugixml-*/src | head -n 1)"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
# Small over fast: the engine does little per frame, and every byte is a wait on a slow network.
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=MinSizeRel -DROOMCLEAN_WERROR="$werror" \
  -DROOMCLEAN_PUGIXML_SOURCE="$pugixml_src" "${@:2}" >/dev/null
cmake --build "$build" -j"${WEB_JOBS:-${JOBS:-$(nproc)}}"
# The browser tests' packages, exactly as locked.
if [ ! -d tests/web/node_modules ] || [ tests/web/package-lock.json -nt tests/web/node_modules ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi

case "$command" in
  build)
    echo "The site is in $root/$build/site/"
    ;;
  serve)
    exec node engine/web/tools/serve.mjs "$build/site" "${PORT:-8080}" "${HOST:-127.0.0.1}"
    ;;
  test)
    # The tests compare the browser's traces and pictures with the native harness's.
    [ -x build/roomclean ] || bash scripts/build-game.sh
    exec node tests/web/run.mjs --site "$build/site" --harness "$build/roomclean-node.js" --native build/roomclean \
      --out "$build/browser-tests"
    ;;
esac
