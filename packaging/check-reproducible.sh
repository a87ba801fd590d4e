#!/usr/bin/env bash
# Builds a release twice, in two folders of different names, and fails unless the two give the
# same bytes; on a difference it names the files that differ and shows diffoscope's report of
# them. From a git checkout each build is of a clone of the last commit; from a tree that is no
# checkout (a release tarball), of a copy of the tree as it is.
#   packaging/check-reproducible.sh deb|windows|web [source tree]
# deb: the Debian package. windows: the Windows programs, the installer and the zip. web: the
# browser edition's zip (the site, WebAssembly modules included).
set -euo pipefail
# shellcheck source=SCRIPTDIR/deb/built-package.sh
source "$(dirname "$0")/deb/built-package.sh"

kind=${1:-}
case $kind in
  deb) preset=ci ;;
  windows) preset=windows ;;
  web) preset=web ;;
  *)
    echo "usage: packaging/check-reproducible.sh deb|windows|web [source tree]" >&2
    exit 2
    ;;
esac
source_dir=$(cd "${2:-$(dirname "$0")/..}" && pwd)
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
# The release's times must come from the commit or the changelog, not from the caller.
unset SOURCE_DATE_EPOCH

# build_release TREE: builds the release in TREE and prints what it made, one file a line,
# relative to its build folder.
build_release() {
  local tree=$1 build=$1/build/$preset
  if [[ -n $commit ]]; then
    git clone -q --no-checkout "$source_dir" "$tree"
    git -C "$tree" -c advice.detachedHead=false checkout -q "$commit"
  else
    # Everything but the builds already made in the tree.
    mkdir "$tree"
    tar -C "$source_dir" --exclude=./build -cf - . | tar -C "$tree" -xf -
  fi
  # Only what the release holds: no tests, no benchmarks.
  (cd "$tree" && cmake --preset "$preset" -DBUILD_TESTING=OFF -DBUILD_BENCHMARKS=OFF >/dev/null)
  cmake --build "$build" >/dev/null
  case $kind in
    deb)
      (cd "$build" && cpack -G DEB >/dev/null)
      built_package "$build/package" | sed "s|^$build/||"
      ;;
    windows)
      (cd "$tree" && cpack --preset windows >/dev/null)
      (cd "$build" && compgen -G "package/pokercalcs-*-win64.*" &&
        find console window -name '*.exe' -not -path '*/tests/*' -not -path '*/CMakeFiles/*') |
        sort
      ;;
    web)
      (cd "$tree" && cpack --preset web >/dev/null)
      (cd "$build" && compgen -G "package/pokercalcs-*-web.zip")
      ;;
  esac
}

first=$work/a
second=$work/second-clone-in-a-longer-folder
files=$(build_release "$first")
build_release "$second" >/dev/null
differing=()
while read -r file; do
  a=$first/build/$preset/$file
  b=$second/build/$preset/$file
  sha256sum "$a" "$b" | sed "s|$work/||"
  cmp -s "$a" "$b" || differing+=("$file")
done <<<"$files"
if ((${#differing[@]} == 0)); then
  echo "the two builds are identical: ${files//$'\n'/, }"
  exit 0
fi

echo "check-reproducible: the two builds differ in ${differing[*]}" >&2
for file in "${differing[@]}"; do
  a=$first/build/$preset/$file
  b=$second/build/$preset/$file
  if [[ $file == *.deb ]]; then
    # Names, owners, modes and times of the files, then their contents.
    diff <(dpkg-deb -c "$a") <(dpkg-deb -c "$b") >&2 || true
    dpkg-deb -R "$a" "$a.unpacked"
    dpkg-deb -R "$b" "$b.unpacked"
    diff -rq "$a.unpacked" "$b.unpacked" | sed "s|$work/||g" >&2 || true
  fi
  if command -v diffoscope >/dev/null; then
    diffoscope --text - --max-report-size 200000 "$a" "$b" | sed "s|$work/||g" >&2 || true
  fi
done
exit 1
