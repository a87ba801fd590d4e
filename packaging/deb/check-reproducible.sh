#!/usr/bin/env bash
# Builds the Debian package twice, in two folders of different names, and fails unless the two
# packages are byte-identical; on a difference it names the files that differ and shows
# diffoscope's report of them. From a git checkout each build is of a clone of the last commit;
# from a tree that is no checkout (a release tarball), of a copy of the tree as it is.
#   packaging/deb/check-reproducible.sh [source tree]
set -euo pipefail
source "$(dirname "$0")/built-package.sh"

source_dir=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
commit=
if [[ -e $source_dir/.git ]]; then
  if ! command -v git >/dev/null; then
    echo "check-reproducible: $source_dir is a git checkout, but git is not installed" >&2
    exit 1
  fi
  if ! commit=$(git -C "$source_dir" rev-parse HEAD 2>/dev/null); then
    echo "check-reproducible: $source_dir is a git checkout without a commit" >&2
    exit 1
  fi
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The package's times must come from the commit or the changelog, not from the caller.
unset SOURCE_DATE_EPOCH

build_package() {
  local tree=$1
  if [[ -n $commit ]]; then
    git clone -q --no-checkout "$source_dir" "$tree"
    git -C "$tree" -c advice.detachedHead=false checkout -q "$commit"
  else
    # Everything but the builds already made in the tree.
    mkdir "$tree"
    tar -C "$source_dir" --exclude=./build -cf - . | tar -C "$tree" -xf -
  fi
  # Only what the package holds: no tests, no benchmarks.
  (cd "$tree" && cmake --preset ci -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF >/dev/null)
  cmake --build "$tree/build/ci" >/dev/null
  (cd "$tree/build/ci" && cpack -G DEB >/dev/null)
  built_package "$tree/build/ci/package"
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
