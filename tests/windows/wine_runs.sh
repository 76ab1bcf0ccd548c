# Sourced by the whole-run tests under Wine. The sourcing script sets `wine_run` (wine-run.sh),
# `state` (its state folder) and `exe`; this sets `work` (removed at exit) and `failures`.
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# run NAME [VAR=VALUE...] [-- ARG...]: runs the program with the environment given; leaves its
# standard output in $work/NAME.out, its own messages (not those of Wine's sound library) in
# $work/NAME.err, the exit status in $status. Both streams are in text mode, so their lines end
# in CR LF.
run() {
  local name=$1
  shift
  local -a variables=() arguments=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do variables+=("$1"); shift; done
  [ "${1:-}" = "--" ] && { shift; arguments=("$@"); }
  env "${variables[@]}" "$wine_run" "$state" "$exe" "${arguments[@]}" \
    >"$work/$name.out" 2>"$work/$name.all"
  status=$?
  grep -av "^ALSA lib " "$work/$name.all" >"$work/$name.err"
}

expect() {  # expect NAME EXPECTED_OUT EXPECTED_ERR EXPECTED_STATUS (texts with LF line ends)
  local name=$1
  cmp -s "$work/$name.out" <(printf '%s' "$2" | sed 's/$/\r/') ||
    { fail "$name: standard output"; od -c "$work/$name.out" | head -20; }
  cmp -s "$work/$name.err" <(printf '%s' "$3" | sed 's/$/\r/') ||
    { fail "$name: messages"; cat "$work/$name.err"; }
  [ "$status" -eq "$4" ] || fail "$name: exit status $status, not $4"
}
