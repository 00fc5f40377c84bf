#!/usr/bin/env bash
# cmake --install into a fresh prefix: the programs in bin/, the data in share/kavernis, the
# desktop entry, icon and MIME type, and nothing else; then both programs, started from the
# prefix, must find their data there.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR PREFIX   (needs an X display for the window)
set -euo pipefail
build=$1 source=$2 prefix=$3
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

expected=$(
  {
    echo bin/kavernis
    echo bin/kavernis-cli
    echo share/kavernis/readme.html
    (cd "$source/resources" && find presets alias -type f ! -name '.git*' -printf 'share/kavernis/%p\n')
    echo share/applications/kavernis.desktop
    echo share/icons/hicolor/scalable/apps/kavernis.svg
    echo share/mime/packages/kavernis-vhm.xml
    echo share/mime/packages/kavernis-wif.xml
    echo share/metainfo/org.example.kavernis.metainfo.xml
    echo share/doc/kavernis/copyright
    echo share/doc/kavernis/changelog.gz
    echo share/man/man1/kavernis.1.gz
    echo share/man/man1/kavernis-cli.1.gz
    (cd "$source/samples" && find . -maxdepth 1 \( -name raptor.vhm -o -name '*.bmp' \) -printf 'share/kavernis/samples/%P\n')
  } | sort
)
actual=$(cd "$prefix" && find . -type f -printf '%P\n' | sort)
if [ "$expected" != "$actual" ]; then
  echo "installed files differ from the expected ones:" >&2
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  exit 1
fi

# The desktop entry is well formed, and the MIME type gives *.vhm to the window's entry.
desktop-file-validate "$prefix/share/applications/kavernis.desktop"
mime=$(mktemp -d)
cp -r "$prefix/share/mime/packages" "$mime/"
update-mime-database "$mime" 2>/dev/null
grep -qx 'model/x-varnholt-vhm:\*\.vhm' <(cut -d: -f2- "$mime/globs2")
grep -qx 'application/x-varnholt-wif:\*\.wif' <(cut -d: -f2- "$mime/globs2")
grep -q '^MimeType=model/x-varnholt-vhm;$' "$prefix/share/applications/kavernis.desktop"
rm -rf "$mime"

# The command-line tool reads the alias files from share/kavernis/alias by default: mirroring
# with the default folder gives the same model as naming that folder.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The installed sample is whole, finds its textures and passes the asset check.
installed_sample=$prefix/share/kavernis/samples/raptor.vhm
"$prefix/bin/kavernis-cli" check "$installed_sample" >"$work/check.out" 2>"$work/check.err" || {
  cat "$work/check.out" "$work/check.err" >&2
  exit 1
}
if grep -qi 'not found' "$work/check.err"; then
  cat "$work/check.err" >&2
  exit 1
fi
sample=$source/samples/raptor.vhm
"$prefix/bin/kavernis-cli" mirror "$sample" "$work/default.vhm" 2>"$work/default.err"
"$prefix/bin/kavernis-cli" mirror "$sample" "$work/named.vhm" \
  --alias-dir "$source/resources/alias" 2>"$work/named.err"
cmp "$work/default.vhm" "$work/named.vhm"
if grep -q 'does not exist' "$work/default.err"; then
  cat "$work/default.err" >&2
  exit 1
fi

# The window, on an X display of its own so that no other test's windows are seen: without its
# alias folder it stops at start-up in a box titled "Kavernis" saying the folder does not
# exist; with it, the main window shows the model.
export KAV_PREFIX=$prefix KAV_SAMPLE=$installed_sample
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  "$KAV_PREFIX/bin/kavernis" "$KAV_SAMPLE" &
  pid=$!
  status=0
  if ! timeout 30 xdotool search --sync --onlyvisible --name "^KVRN .*raptor\.vhm\]\$" >/dev/null; then
    echo "the installed window did not open the sample" >&2
    status=1
  elif xdotool search --onlyvisible --name "^Kavernis\$" >/dev/null; then
    echo "the installed window showed a message box at start" >&2
    status=1
  fi
  kill $pid
  wait $pid 2>/dev/null
  exit $status
'
