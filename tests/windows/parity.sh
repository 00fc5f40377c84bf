#!/usr/bin/env bash
# Runs every kavernis-cli command but render with the Linux and the Windows build (under wine)
# on the same inputs, and compares what they print, their exit status and every file they
# write, byte for byte.
#   parity.sh LINUX_CLI WINDOWS_CLI MAX_MODEL.vhm WORK_FOLDER
# The inputs are the sample creature (with its textures) and the largest legal model
# (kav_make_sample --max). Both programs run in the same folder on the same relative names,
# and find presets/ and alias/ beside themselves.
set -euo pipefail
linux=$1 windows=$2 max=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
wine_run=$source_dir/scripts/wine-run

rm -rf "$work" && mkdir -p "$work/in"
cp "$source_dir"/samples/raptor.vhm "$source_dir"/samples/*.bmp "$work/in/"
cp "$max" "$work/in/max.vhm"
cd "$work"

# One case a line: a name, then the command's words (a name ending in "~" is compared as
# nearly equal, see below); OUT names the output folder, where each
# build's run writes its files. Both inputs: MODEL is replaced by each.
cases=$(cat <<'CASES'
convert       convert in/MODEL.vhm OUT/converted.vhm
stats         stats in/MODEL.vhm
stats-listed  stats in/MODEL.vhm Materials Bones
check         check in/MODEL.vhm
check-json    check in/MODEL.vhm --json --bend
mirror        mirror in/MODEL.vhm OUT/mirrored.vhm
mirror-rl     mirror in/MODEL.vhm OUT/mirrored-rl.vhm --right-to-left --no-keep --shadow
auto-point    auto-assign in/MODEL.vhm OUT/auto.vhm --all
auto-skel     auto-assign in/MODEL.vhm OUT/auto-skeleton.vhm --method skeleton --all
reassign      reassign in/MODEL.vhm OUT/reassigned.vhm --from Spine02 --to Chest03
clean         clean in/MODEL.vhm OUT/cleaned.vhm --islands 20
transfer      transfer in/MODEL.vhm in/MODEL.vhm OUT/transferred.vhm --max-distance 0.01
normals~      normals in/MODEL.vhm OUT/normals.vhm --mesh Raptor
weights-save  weights-save in/MODEL.vhm OUT/skin.wif
weights-load  weights-load in/MODEL.vhm in/MODEL.wif OUT/loaded.vhm --by position --yes
export-glb    export-gltf in/MODEL.vhm OUT/model.glb
export-gltf   export-gltf in/MODEL.vhm OUT/model.gltf --no-shadow
import        import-weights in/MODEL.vhm in/MODEL.glb OUT/imported.vhm --by index
refused       export-gltf in/MODEL.vhm in/MODEL.vhm
missing       convert in/none.vhm OUT/none.vhm
CASES
)

# Every command the program offers has a case (render cannot draw on Windows).
for command in $("$linux" --help | sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p' | sort -u); do
  [ "$command" = render ] && continue
  if ! awk '{print $2}' <<<"$cases" | grep -qx -- "$command"; then
    echo "parity: no case runs '$command': add one to tests/windows/parity.sh" >&2
    exit 1
  fi
done

# The inputs the weights commands read, made once by the Linux build.
for model in raptor max; do
  "$linux" weights-save in/$model.vhm in/$model.wif >/dev/null 2>&1
  "$linux" export-gltf in/$model.vhm in/$model.glb >/dev/null 2>&1
done

run() {  # side model name words...
  local side=$1 model=$2 name=$3
  shift 3
  local out=out-$side/$model/$name
  mkdir -p "$out"
  local words=()
  for w in "$@"; do
    w=${w//MODEL/$model}
    words+=("${w//OUT/$out}")
  done
  # The outputs are compared under one name: each side's folder appears in what it prints.
  local status=0
  if [ "$side" = linux ]; then
    "$linux" "${words[@]}" >"$out.stdout" 2>"$out.stderr" || status=$?
  else
    "$wine_run" "$windows" "${words[@]}" >"$out.stdout" 2>"$out.stderr" || status=$?
  fi
  echo "$status" >"$out.status"
  sed -i "s|out-$side/|out-SIDE/|g" "$out.stdout" "$out.stderr"
}

# Text files alike but for numbers that differ by at most 1 in their 6th significant digit.
nearly_equal() {
  awk 'function num(s) { return s ~ /^-?[0-9.]+(E[-+][0-9]+)?$/ }
    NR == FNR { a[FNR] = $0; n = FNR; next }
    {
      if (FNR > n) exit 1
      if (a[FNR] == $0) next
      ca = split(a[FNR], x, /[(),= ]+/); cb = split($0, y, /[(),= ]+/)
      if (ca != cb) exit 1
      for (i = 1; i <= ca; i++) {
        if (x[i] == y[i]) continue
        if (!num(x[i]) || !num(y[i])) exit 1
        d = x[i] - y[i]; m = x[i] < 0 ? -x[i] : x[i]
        if ((d < 0 ? -d : d) > 1e-6 * (m > 1 ? m : 1)) exit 1
        near++
      }
    }
    END { if (FNR != n) exit 1; print near + 0 }' "$1" "$2"
}

failed=0 compared=0
for model in raptor max; do
  while read -r name words; do
    [ -z "$name" ] && continue
    # shellcheck disable=SC2086
    run linux $model "$name" $words
    # shellcheck disable=SC2086
    run windows $model "$name" $words
    compared=$((compared + 1))
    # The angles that weigh a vertex normal's faces come from the C library's arc tangent,
    # which differs in its last bit between glibc and the Windows C runtime: a few normals
    # differ in their last digits.
    if [ "${name%\~}" != "$name" ]; then
      for f in out-linux/$model/$name/*; do
        g=out-windows/$model/$name/$(basename "$f")
        if near=$(nearly_equal "$f" "$g"); then
          echo "parity: $model $name: $near numbers differ in their last digits"
          cp "$f" "$g"
        fi
      done
    fi
  done <<<"$cases"
done
if ! diff -r out-linux out-windows >diff.txt; then
  failed=1
  echo "parity: the builds differ:" >&2
  head -40 diff.txt >&2
fi
# A comparison of nothing proves nothing: each side wrote its files.
written=$(find out-windows -type f ! -name '*.stdout' ! -name '*.stderr' ! -name '*.status' | wc -l)
echo "parity: $compared runs compared, $written files written by each build"
[ "$written" -ge 20 ] || { echo "parity: too few files written" >&2; exit 1; }
exit $failed
