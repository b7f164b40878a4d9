#!/usr/bin/env bash
# Sets up the machine, builds the project and plays the bundled demo scene with the scene player.
# The frames the scene writes land in build/demo-out/, the sound scene's mix in build/demo-out/sound.wav.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/normal" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/normal" -j "$(nproc)" --target vesper-play make-demo-assets
# The demo's pictures are drawn by the project's own generator.
"$root/build/normal/bin/make-demo-assets" "$root/build/demo-assets"
"$root/build/normal/bin/vesper-play" "$root/examples/demo/demo.scene" \
  --assets "$root/build/demo-assets" --out "$root/build/demo-out"
"$root/build/normal/bin/vesper-play" "$root/examples/demo/transitions.scene" \
  --assets "$root/build/demo-assets" --out "$root/build/demo-out"
# Text: its strings are GBK, the code page of the fonts.
"$root/build/normal/bin/vesper-play" "$root/examples/demo/text.scene" --codepage 936 \
  --assets "$root/build/demo-assets" --out "$root/build/demo-out"
# The adventure layer's message window from multi-sprites, saved and loaded again; GBK like the text.
"$root/build/normal/bin/vesper-play" "$root/examples/demo/adv.scene" --codepage 936 \
  --assets "$root/build/demo-assets" --out "$root/build/demo-out"
# The sound scene: a sound effect and music made by the same generator, mixed into a WAV file.
"$root/build/normal/bin/vesper-play" "$root/examples/demo/sound.scene" \
  --assets "$root/build/demo-assets" --out "$root/build/demo-out" --audio-out "$root/build/demo-out/sound.wav"
# The movie scene plays movie/demo.mkv, a path relative to the current folder as a game's is.
(cd "$root/build/demo-assets" && "$root/build/normal/bin/vesper-play" "$root/examples/demo/movie.scene" \
  --assets . --out "$root/build/demo-out" --audio-out "$root/build/demo-out/movie.wav")
echo "demo finished; frames are in $root/build/demo-out/, the sound scene's mix in $root/build/demo-out/sound.wav"
