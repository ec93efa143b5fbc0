# shellcheck shell=bash disable=SC2034  # the names are for the cases that source this
# Sourced by the wizard's cases of tests/faults/cases, after ../common.sh, from the clone the runner builds
# ($KESTROVA_RES/..): the set-up they share.
#
# lookfail_so: builds tools/lookfail.c into $W/lookfail.so and sets LF to it (the case is "not run" if it does
# not build).
# wizard_installation [converted]: an old installation (version 3, year 08) made in $W/c (R), OLD and NEW set;
# with "converted", the first conversion into NEW as well, KESTROVA_HOME set to NEW, and Y (the year's folder),
# year and yy set (and two postings made with "posted").
lookfail_so() {
  LF=$W/lookfail.so
  gcc -O2 -shared -fPIC -o "$LF" "$(dirname "$KESTROVA_RES")/tests/faults/tools/lookfail.c" -ldl 2>"$W/lf.log" ||
    die "lookfail.c does not build: $(head -3 "$W/lf.log")"
}
wizard_installation() {
  R=$W/c; mkdir -p "$R"
  eval "$(run "$WIZ" make "$R" 2>/dev/null | awk '$1 == "OLD" || $1 == "NEW" {print $1"="$2}')"
  [ -n "${OLD:-}" ] && [ -n "${NEW:-}" ] || die "wizdrv made no old installation"
  [ "${1:-}" ] || return 0
  run "$WIZ" convert "$OLD" "$NEW" >"$W/conv1.out" 2>&1
  grep -aq '^CONVERT result=1' "$W/conv1.out" || die "the first conversion failed"
  export KESTROVA_HOME=$NEW
  Y=$(ls -d "$NEW"/fy*/ | head -1); Y=${Y%/}; year=$(basename "$Y" | tr -dc 0-9); yy=${year:2}
  if [ "$1" = posted ]; then for _ in 1 2; do run "$DRV" post >/dev/null 2>&1; done; fi
  return 0
}
