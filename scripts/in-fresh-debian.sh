#!/usr/bin/env bash
# Runs one of the README's commands as a new user meets it: in a fresh Debian minbase root
# (debootstrap) of either release, from a `git archive HEAD` tarball (no .git, no git
# program), and says how many packages it added and how many minutes it took. As root (or it
# asks sudo), from a checkout, on Debian 12 or 13:
#   scripts/in-fresh-debian.sh 13|12 stealcalc   printf '10 3 7\n' | ./run stealcalc
#   scripts/in-fresh-debian.sh 13|12 drawcalc    ./run drawcalc (ends where it needs a display)
#   scripts/in-fresh-debian.sh 13|12 web         ./run web (ends once drawcalc's page is served)
#   scripts/in-fresh-debian.sh 13|12 test        ./test (the whole suite; must pass)
#   scripts/in-fresh-debian.sh 13|12 package OUT builds the Debian package into folder OUT
#   scripts/in-fresh-debian.sh 13|12 install DEB the README's apt-get install of DEB, then
#                                                runs both installed programs
# The root comes from the mirror that this machine's apt uses, with the release's -updates and
# -security suites, as an installed system has them (MIRROR and SECURITY_MIRROR choose others).
# It trusts the certificate authorities this machine added. Every process started in it is
# ended and every mount undone when the script ends, on failure too; then the root is deleted,
# unless KEEP_ROOT names a new folder to keep it in for a look inside.
set -euo pipefail

name=${0##*/}
usage() {
  echo "usage: scripts/$name 13|12 stealcalc|drawcalc|web|test|package OUT|install DEB" >&2
  exit 2
}
fail() {
  echo "$name: $*" >&2
  exit 1
}
(($# >= 2)) || usage
case "$1" in
  13 | trixie) release=trixie ;;
  12 | bookworm) release=bookworm ;;
  *) usage ;;
esac
purpose=$2
repo=$(cd "$(dirname "$0")/.." && pwd)
if [[ $(id -u) -ne 0 ]]; then
  exec sudo --preserve-env=MIRROR,SECURITY_MIRROR,KEEP_ROOT,NODE_EXTRA_CA_CERTS "$0" "$@"
fi

case "$purpose" in
  stealcalc) command="printf '10 3 7\n' | ./run stealcalc" ;;
  drawcalc) command='./run drawcalc' ;;
  # The server runs until it is stopped: once it has served a page, it is stopped by its id.
  web)
    command='./run web >/root/run-web.log 2>&1 & server=$!
      until grep -q "^http://" /root/run-web.log || ! kill -0 $server 2>/dev/null; do sleep 1; done
      cat /root/run-web.log
      address=$(grep -m 1 "^http://" /root/run-web.log) &&
        node -e "fetch(process.argv[1]).then((r) => process.exit(r.ok ? 0 : 1))" "${address}drawcalc/"
      served=$?; kill $server; exit $served'
    ;;
  test) command='./test </dev/null' ;;
  package)
    (($# == 3)) || usage
    out=$(realpath -m "$3")
    command='scripts/setup.sh test && cmake --preset ci >/dev/null &&
      cmake --build --preset ci >/dev/null && (cd build/ci && cpack -G DEB >/dev/null) &&
      cp build/ci/package/pokercalcs_*.deb /root/out/'
    ;;
  install)
    (($# == 3)) || usage
    deb=$(realpath "$3") || fail "no package $3"
    [[ -f $deb && $deb == *.deb ]] || fail "$3 is not a .deb file"
    # As the README says: apt-get with its defaults (recommended packages too). drawcalc runs
    # on Qt's offscreen platform until it is ended, and without one it names the display.
    command='apt-get -qq update && apt-get install -y -qq ./pokercalcs.deb >/dev/null &&
      printf "10 3 7\n" | stealcalc | grep -x "Plus EV after 8 of 10 attempts" &&
      { QT_QPA_PLATFORM=offscreen drawcalc & drawcalc=$!; sleep 3;
        kill -0 $drawcalc && kill $drawcalc && echo "drawcalc ran on the offscreen platform"; } &&
      { status=0; drawcalc 2>/root/no-display.txt || status=$?; cat /root/no-display.txt;
        ((status == 1)) && grep -q "^drawcalc: cannot open a display" /root/no-display.txt; }'
    ;;
  *) usage ;;
esac
command -v debootstrap >/dev/null || "$repo/scripts/setup.sh" fresh-root

# The mirror and the security mirror of this machine's own Debian sources, one-line or deb822.
apt_uri() {
  local pattern=$1
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources \
    2>/dev/null | awk -v pattern="$pattern" '
      /^deb / { uri = ($2 ~ /^\[/) ? $3 : $2; if (uri ~ pattern) { print uri; exit } }
      /^URIs:/ && $2 ~ pattern { print $2; exit }' || true
}
mirror=${MIRROR:-$(apt_uri '/debian/?$')}
mirror=${mirror:-http://deb.debian.org/debian}
security=${SECURITY_MIRROR:-$(apt_uri '/debian-security/?$')}
security=${security:-http://deb.debian.org/debian-security}

if [[ -n ${KEEP_ROOT:-} ]]; then
  [[ ! -e $KEEP_ROOT ]] || fail "$KEEP_ROOT exists; give a new folder"
  mkdir -p "$KEEP_ROOT"
  root=$(realpath "$KEEP_ROOT")
else
  root=$(mktemp -d "${TMPDIR:-/var/tmp}/fresh-$release.XXXXXX")
fi
# A root's / as an installed system has it: apt's own user reads its package lists there.
chmod 755 "$root"

mounted=()
# Ends what still runs in the root (a server in the background, Xvfb, Wine's server), undoes
# the mounts in reverse order, and deletes the root only when nothing is mounted under it: an
# rm -rf through a bind mount of /dev would reach this machine's own.
clean_up() {
  local status=$? process signal index
  set +e
  for signal in TERM KILL; do
    for process in /proc/[0-9]*; do
      if [[ $(readlink "$process/root" 2>/dev/null) == "$root" ]]; then
        kill -s "$signal" "${process#/proc/}" 2>/dev/null
      fi
    done
    [[ $signal == KILL ]] || sleep 2
  done
  for ((index = ${#mounted[@]} - 1; index >= 0; index--)); do
    umount "${mounted[index]}" 2>/dev/null || umount -l "${mounted[index]}" ||
      echo "$name: could not unmount ${mounted[index]}" >&2
  done
  if grep -q " $root/" /proc/self/mounts; then
    echo "$name: something is still mounted under $root: it is kept" >&2
    status=1
  elif [[ -z ${KEEP_ROOT:-} ]]; then
    rm -rf --one-file-system "$root"
  fi
  exit "$status"
}
trap clean_up EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

echo "=== debootstrap --variant=minbase $release $root $mirror"
debootstrap --variant=minbase "$release" "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
  { tail -n 20 "$root.debootstrap.log" >&2; rm -f "$root.debootstrap.log"; exit 1; }
rm -f "$root.debootstrap.log"
cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror $release main
deb $mirror $release-updates main
deb $security $release-security main
SOURCES
# The root reaches what this machine reaches: its name service and host names, and the
# certificate authorities this machine added (a proxy that inspects TLS has one), which Debian's
# ca-certificates takes into the root's store once the set-up installs it; node is told of them.
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp /etc/hosts "$root/etc/hosts"
if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
fi
extra_ca=()
if [[ -r ${NODE_EXTRA_CA_CERTS:-} ]]; then
  cp "$NODE_EXTRA_CA_CERTS" "$root/root/extra-ca-certificates.crt"
  extra_ca=(NODE_EXTRA_CA_CERTS=/root/extra-ca-certificates.crt)
fi
mkdir "$root/root/pokercalcs"
git -C "$repo" archive HEAD | tar -C "$root/root/pokercalcs" -xf -
case "$purpose" in
  install) cp "$deb" "$root/root/pokercalcs/pokercalcs.deb" ;;
  package) mkdir "$root/root/out" ;;
esac

mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount -t sysfs sysfs "$root/sys" && mounted+=("$root/sys")
mount --bind /dev "$root/dev" && mounted+=("$root/dev")
mount --bind /dev/pts "$root/dev/pts" && mounted+=("$root/dev/pts")
mount -t tmpfs -o mode=1777 shm "$root/dev/shm" && mounted+=("$root/dev/shm")

in_root() {
  env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    TERM="${TERM:-dumb}" DEBIAN_FRONTEND=noninteractive "${extra_ca[@]}" \
    chroot "$root" /bin/bash -c "$1"
}
count_packages() {
  in_root "dpkg-query -W -f='\${db:Status-Abbrev}\n' | grep -c '^ii'"
}

before=$(count_packages)
echo "=== Debian $(cat "$root/etc/debian_version"), $before packages: cd pokercalcs && $command"
start=$(date +%s)
status=0
# In the background, so that a signal reaches the traps at once, not when the command ends.
in_root "cd /root/pokercalcs && $command" 2>&1 | tee "$root/root/fresh-debian.log" &
wait $! || status=$?
end=$(date +%s)
after=$(count_packages)

# drawcalc has no display in the root: its one line saying so is where the run ends.
if [[ $purpose == drawcalc ]]; then
  if [[ $status -eq 1 ]] && grep -q '^drawcalc: cannot open a display' "$root/root/fresh-debian.log"
  then
    status=0
  else
    status=1
  fi
fi
if [[ $purpose == package && $status -eq 0 ]]; then
  mkdir -p "$out"
  cp "$root"/root/out/*.deb "$out/"
fi
echo "=== Debian $release, $purpose: $((after - before)) packages added ($before before," \
  "$after after), $(awk -v s=$((end - start)) 'BEGIN { printf "%.1f", s / 60 }') minutes," \
  "$( ((status == 0)) && echo 'ended as expected' || echo FAILED)"
exit $status
