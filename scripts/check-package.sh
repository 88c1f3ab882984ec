#!/usr/bin/env bash
# Usage: bash scripts/check-package.sh [BUILD_DIR]   (a built tree, default build)
# Makes the Debian package with `cpack -G DEB` and checks it: the desktop entry and
# the AppStream metainfo validate, lintian finds no error (its warnings are
# printed), and the programs run from the unpacked package without the build tree.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)

rm -f "$build"/tallybrook_*.deb
(cd "$build" && cpack -G DEB >"$build/cpack.log" 2>&1) || { cat "$build/cpack.log"; exit 1; }
debs=("$build"/tallybrook_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "package: expected one tallybrook_*.deb in $build" >&2; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"
dpkg-deb -f "$deb" Depends Recommends

root="$build/package-root"
rm -rf "$root"
dpkg-deb -x "$deb" "$root"

# The changelog, the metainfo and the man pages speak of this version.
version=$(dpkg-deb -f "$deb" Version)
logged=$(gzip -dc "$root/usr/share/doc/tallybrook/changelog.Debian.gz" | sed -n '1s/^tallybrook (\([^)]*\)).*/\1/p')
[ "$logged" = "$version" ] || { echo "package: version $version, but the changelog's newest entry is '$logged'" >&2; exit 1; }
grep -q "<release version=\"${version%-*}\"" "$root"/usr/share/metainfo/*.metainfo.xml ||
  { echo "package: the metainfo has no release ${version%-*}" >&2; exit 1; }
for page in "$root"/usr/share/man/man1/*.1.gz; do
  gzip -dc "$page" | grep -q "^\.TH .*\"Tallybrook ${version%-*}\"" ||
    { echo "package: $(basename "$page") is not headed Tallybrook ${version%-*}" >&2; exit 1; }
done

shopt -s nullglob
entries=("$root"/usr/share/applications/*.desktop)
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
[ ${#entries[@]} -gt 0 ] && [ ${#metainfo[@]} -gt 0 ] || { echo "package: no desktop entry or no metainfo" >&2; exit 1; }
desktop-file-validate "${entries[@]}"
appstreamcli validate --no-net --no-color "${metainfo[@]}"

# Errors fail the check; warnings are listed for whoever reads the log.
lintian_log="$build/lintian.log"
status=0
lintian --fail-on error "$deb" >"$lintian_log" 2>&1 || status=$?
grep -v 'running with root privileges' "$lintian_log" || true
[ "$status" -eq 0 ] || { echo "package: lintian reports errors (status $status)" >&2; exit 1; }
echo "package: lintian: $(grep -c '^E:' "$lintian_log" || true) errors, $(grep -c '^W:' "$lintian_log" || true) warnings"

# The unpacked programs run on the system's libraries alone.
sum=$(env -u LD_LIBRARY_PATH "$root/usr/bin/tallybrook-keys" 2 + 2 =)
[ "$sum" = 4 ] || { echo "package: tallybrook-keys 2 + 2 = printed '$sum'" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/run"
env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/run" \
  "$root/usr/bin/tallybrook" --skin dark --screenshot "$scratch/screen.png"
[ -s "$scratch/screen.png" ] || { echo "package: the unpacked tallybrook drew nothing" >&2; exit 1; }
echo "package: the unpacked tallybrook-keys and tallybrook run (2 + 2 = $sum; the dark skin found beside bin/)"
