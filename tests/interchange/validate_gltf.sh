#!/usr/bin/env bash
# Exports the sample creature (binary and text) and the largest legal model and runs the glTF
# validator on them: any error or warning fails. A missing validator fails too, as the check
# would otherwise pass unseen.
# Usage: validate_gltf.sh CLI MAKE_SAMPLE SAMPLE.vhm VALIDATOR_DIR OUT_DIR
set -euo pipefail
cli=$1 make_sample=$2 sample=$3 validator=$4 out=$5
if ! command -v node >/dev/null || [ ! -f "$validator/package.json" ]; then
  echo "the glTF validator is not installed in $validator: run scripts/setup" >&2
  exit 1
fi
rm -rf "$out"
mkdir -p "$out"
"$cli" export-gltf "$sample" "$out/sample.glb"
"$cli" export-gltf "$sample" "$out/sample.gltf"
"$make_sample" --max "$out/max.vhm"
"$cli" export-gltf "$out/max.vhm" "$out/max.glb"
node "$(dirname "$0")/validate_gltf.js" "$validator" "$out/sample.glb" "$out/sample.gltf" "$out/max.glb"
