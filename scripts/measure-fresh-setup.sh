#!/usr/bin/env bash
# Measures one of the README's commands as a new user meets it: on a fresh Debian 12 minbase
# root (debootstrap), from a `git archive HEAD` tarball (no .git, no git program), counts the
# packages the command adds and the minutes it takes. Run by hand, as root, from a checkout:
#   scripts/measure-fresh-setup.sh stealcalc|drawcalc|web|test NEW_ROOT_FOLDER
#     stealcalc: printf '10 3 7\n' | ./run stealcalc   (ends at the end of its input)
#     drawcalc:  ./run drawcalc                          (ends where it needs a display)
#     web:       ./run web                               (ends once drawcalc's page is served)
#     test:      ./test                                  (the whole suite; must pass)
# MIRROR chooses the Debian mirror (default http://deb.debian.org/debian), SECURITY_MIRROR the
# security one (default http://deb.debian.org/debian-security). The root is kept
# for a look inside; remove it with rm -rf once the script has ended.
set -euo pipefail

usage() {
  echo "usage: scripts/measure-fresh-setup.sh stealcalc|drawcalc|web|test NEW_ROOT_FOLDER" >&2
  exit 2
}
(($# == 2)) || usage
purpose=$1
root=$2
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
  *) usage ;;
esac
mirror=${MIRROR:-http://deb.debian.org/debian}
repo=$(cd "$(dirname "$0")/.." && pwd)
[[ $(id -u) -eq 0 ]] || { echo "measure-fresh-setup: run as root (debootstrap, chroot)" >&2; exit 1; }
command -v debootstrap >/dev/null ||
  { echo "measure-fresh-setup: debootstrap is not installed (scripts/setup.sh tools)" >&2; exit 1; }
[[ ! -e $root ]] || { echo "measure-fresh-setup: $root exists; give a new folder" >&2; exit 1; }

echo "=== debootstrap --variant=minbase bookworm $root $mirror"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
  { tail -n 20 "$root.debootstrap.log" >&2; exit 1; }
rm -f "$root.debootstrap.log"
# The package sources of an installed Debian 12, not only debootstrap's one: a new machine gets
# its security and point-release updates (today's browsers among them).
cat >"$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb ${SECURITY_MIRROR:-http://deb.debian.org/debian-security} bookworm-security main
SOURCES
# The root reaches what this machine reaches: its name service and host names, and the extra
# certificate authorities that its node is told to trust (a machine behind a proxy that
# inspects TLS has one), which Debian's node in the root is told too.
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp /etc/hosts "$root/etc/hosts"
# The authorities this machine added to its system store go where Debian's ca-certificates
# takes them into the root's, once the set-up installs it (CMake fetches through it).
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

mounted=()
cleanup() {
  local index
  for ((index = ${#mounted[@]} - 1; index >= 0; index--)); do
    umount "${mounted[index]}" || umount -l "${mounted[index]}" || true
  done
}
trap cleanup EXIT
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount --bind /sys "$root/sys" && mounted+=("$root/sys")
mount --bind /dev "$root/dev" && mounted+=("$root/dev")
mount --bind /dev/pts "$root/dev/pts" && mounted+=("$root/dev/pts")
mount -t tmpfs -o mode=1777 shm "$root/dev/shm" && mounted+=("$root/dev/shm")

in_root() {
  env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    TERM="${TERM:-dumb}" "${extra_ca[@]}" chroot "$root" /bin/bash -c "$1"
}
count_packages() {
  in_root "dpkg-query -W -f='\${db:Status-Abbrev}\n' | grep -c '^ii'"
}

before=$(count_packages)
echo "=== in the fresh root ($before packages): cd pokercalcs && $command"
start=$(date +%s)
status=0
in_root "cd /root/pokercalcs && $command" 2>&1 | tee "$root/root/measure.log" || status=$?
end=$(date +%s)
after=$(count_packages)

# drawcalc has no display in the root: its one line saying so is where the run ends.
if [[ $purpose == drawcalc ]]; then
  if [[ $status -eq 1 ]] && grep -q '^drawcalc: cannot open a display' "$root/root/measure.log"; then
    status=0
  else
    status=1
  fi
fi
echo "=== $purpose: $((after - before)) packages added ($before before, $after after)," \
  "$(awk -v s=$((end - start)) 'BEGIN { printf "%.1f", s / 60 }') minutes," \
  "$( ((status == 0)) && echo 'ended as expected' || echo FAILED)"
exit $status
