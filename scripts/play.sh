#!/usr/bin/env bash
# Plays a scene live: in a window, with sound, on the real clock. Sets up and builds what it needs
# first, like demo.sh. Without a display it says so and stops; --window=auto in the options plays
# headless instead.
#   bash scripts/play.sh [SCENE] [vesper-play options...]     (default: the demo scene)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
scene=${1:-$root/examples/demo/demo.scene}
[ $# -gt 0 ] && shift
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  case " $* " in
    *" --window=auto "*) ;;
    *) echo "play.sh: no display (DISPLAY is not set); try: xvfb-run bash scripts/play.sh $scene, or add --window=auto" >&2
       exit 2 ;;
  esac
fi
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/normal" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/normal" -j "$(nproc)" --target vesper-play make-demo-assets
"$root/build/normal/bin/make-demo-assets" "$root/build/demo-assets" >/dev/null
window=--window
case " $* " in *" --window=auto "*) window= ;; esac
# The demo's text and adventure scenes are written in the code page of their fonts.
codepage=()
case "$(basename "$scene")" in text.scene|adv.scene) codepage=(--codepage 936) ;; esac
# The movie scene runs from the assets folder: a movie's path is relative to the current folder,
# as a game's is.
if [ "$(basename "$scene")" = movie.scene ]; then
  scene=$(realpath "$scene")
  cd "$root/build/demo-assets"
fi
exec "$root/build/normal/bin/vesper-play" "$scene" $window "${codepage[@]}" \
  --assets "$root/build/demo-assets" --out "$root/build/play-out" "$@"
