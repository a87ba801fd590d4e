#!/usr/bin/env bash
# Builds the Debian package twice from two clones of the committed sources in two folders of
# different names, and fails unless the two packages are byte-identical; on a difference it
# names the files that differ and shows diffoscope's report of them.
#   packaging/deb/check-reproducible.sh [source checkout]
set -euo pipefail
source "$(dirname "$0")/built-package.sh"

source_dir=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
if ! commit=$(git -C "$source_dir" rev-parse HEAD 2>/dev/null); then
  echo "check-reproducible: $source_dir is not a git checkout with a commit" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The package's times must come from the commit, not from the caller.
unset SOURCE_DATE_EPOCH

build_package() {
  local checkout=$1
  git clone -q --no-checkout "$source_dir" "$checkout"
  git -C "$checkout" -c advice.detachedHead=false checkout -q "$commit"
  # Only what the package holds: no tests, no benchmarks.
  (cd "$checkout" && cmake --preset ci -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF >/dev/null)
  cmake --build "$checkout/build/ci" >/dev/null
  (cd "$checkout/build/ci" && cpack -G DEB >/dev/null)
  built_package "$checkout/build/ci/package"
}

first=$(build_package "$work/a")
second=$(build_package "$work/second-clone-in-a-longer-folder")
sha256sum "$first" "$second" | sed "s|$work/||"
if cmp -s "$first" "$second"; then
  echo "the two packages are identical"
  exit 0
fi

echo "check-reproducible: the two packages differ" >&2
# Names, owners, modes and times of the files, then their contents.
diff <(dpkg-deb -c "$first") <(dpkg-deb -c "$second") >&2 || true
for deb in "$first" "$second"; do
  mkdir "$deb.unpacked"
  dpkg-deb -R "$deb" "$deb.unpacked"
done
diff -rq "$first.unpacked" "$second.unpacked" | sed "s|$work/||g" >&2 || true
if command -v diffoscope >/dev/null; then
  diffoscope --text - --max-report-size 200000 "$first" "$second" | sed "s|$work/||g" >&2 || true
fi
exit 1
