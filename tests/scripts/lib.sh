# Helpers for the scripted tests. Each test is run as:
#   bash TEST.sh PATH_OF_LESSONPLAYER TESTS_DIR BUILD_DIR
set -euo pipefail
player=$1
tests=$2
build=$3
fixture=$tests/fixtures/mini
course=$build/course-pack
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# The mini fixture is a pack for the script language, not a course: it has
# none of the sections' clips, so the commands to them warn. Only a missing
# child of the root scene is expected there; any other warning is a fault.
fixture_warnings='^no clip at [A-Za-z0-9_]+$'

# run_headless OUT_NAME PACK [OPTION...] <<SCRIPT : runs a script, keeps stdout, status
run_headless() {
  local name=$1 pack=$2
  shift 2
  set +e
  "$player" --headless --course "$pack" "$@" >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.status"
  set -e
}

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect_line NAME TEXT : the output has a line containing TEXT exactly
expect_line() {
  grep -qF -- "$2" "$work/$1.out" || { fail "$1: no line with $2"; sed 's/^/  | /' "$work/$1.out" >&2; }
}

# expect_no_line NAME TEXT
expect_no_line() {
  ! grep -qF -- "$2" "$work/$1.out" || fail "$1: unexpected line with $2"
}

# expect_status NAME N
expect_status() {
  local got
  got=$(cat "$work/$1.status")
  [ "$got" = "$2" ] || { fail "$1: status $got, expected $2"; sed 's/^/  ! /' "$work/$1.err" >&2; }
}

# expect_warnings NAME PATTERN : content warnings of run NAME that match the
# extended regular expression PATTERN are expected; finish fails on any other
# "lessonplayer: warning:" line on that run's standard error ($work/NAME.err)
expect_warnings() {
  printf '%s\n' "$2" >>"$work/$1.expected-warnings"
}

check_warnings() {
  local err name warnings
  for err in "$work"/*.err; do
    [ -e "$err" ] || continue
    name=$(basename "$err" .err)
    warnings=$(sed -n 's/^lessonplayer: warning: //p' "$err" | sort -u)
    if [ -n "$warnings" ] && [ -s "$work/$name.expected-warnings" ]; then
      warnings=$(grep -Ev -f "$work/$name.expected-warnings" <<<"$warnings" || true)
    fi
    [ -z "$warnings" ] || { fail "$name: content warnings on standard error"; sed 's/^/  ! /' <<<"$warnings" >&2; }
  done
}

finish() {
  check_warnings
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}
