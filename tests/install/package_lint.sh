#!/usr/bin/env bash
# The Debian package as a user of the distribution gets it: lintian finds nothing to report
# (errors, warnings, info and pedantic tags alike), the AppStream metadata validates, and the
# programs unpacked from the package open the sample creature it ships.
# Usage: package_lint.sh BUILD_DIR WORK_DIR
# Exits 77 (skipped) where lintian or appstreamcli is not installed.
set -euo pipefail
build=$1 work=$2
for tool in lintian appstreamcli dpkg-deb; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed: skipped" >&2
    exit 77
  fi
done
rm -rf "$work"
mkdir -p "$work"
cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  exit 1
}
deb=$(find "$work" -maxdepth 1 -name 'kavernis_*.deb' | head -n 1)
[ -n "$deb" ] || { echo "cpack made no package" >&2; exit 1; }

# lintian says it is run as root on CI machines; that line is no finding about the package.
report=$(lintian --info --pedantic --display-experimental "$deb" 2>&1 |
  grep -v 'running with root privileges is not recommended' || true)
if [ -n "$report" ]; then
  echo "lintian reports:" >&2
  echo "$report" >&2
  exit 1
fi

root=$work/root
dpkg-deb -x "$deb" "$root"
appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/*.metainfo.xml

# Unpacked where the package puts it, the batch tool finds its data in share/kavernis and
# reads the installed sample whole, textures and all.
"$root/usr/bin/kavernis-cli" check "$root/usr/share/kavernis/samples/raptor.vhm" \
  >"$work/check.out" 2>"$work/check.err" || { cat "$work/check.out" "$work/check.err" >&2; exit 1; }
if [ -s "$work/check.err" ]; then
  echo "checking the installed sample logged:" >&2
  cat "$work/check.err" >&2
  exit 1
fi
# Both manual pages name the sample, so a new user finds something to open.
for page in kavernis kavernis-cli; do
  zcat "$root/usr/share/man/man1/$page.1.gz" | grep -q 'share/kavernis/samples/raptor.vhm' || {
    echo "the manual page of $page does not name the sample" >&2
    exit 1
  }
done
