# Sourced by the package checks. Not run on its own.

# built_package FOLDER: prints the path of the one pokercalcs package in FOLDER, or names what
# is there instead on standard error and fails.
built_package() {
  local packages
  packages=$(compgen -G "$1/pokercalcs_*.deb" || true)
  if [[ -z $packages || $packages == *$'\n'* ]]; then
    echo "${0##*/}: expected one package in $1, found ${packages:-none}" >&2
    return 1
  fi
  echo "$packages"
}
