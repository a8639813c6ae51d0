# The job count the course build is given by the build that runs it.
#   bash build_jobs.sh BUILD_JOBS_SCRIPT
set -euo pipefail
script=$1
failures=0

# case MAKEFLAGS CMAKE_BUILD_PARALLEL_LEVEL CONFIGURED EXPECTED_ARGS
case_() {
  local got
  got=$(env -u MAKEFLAGS -u CMAKE_BUILD_PARALLEL_LEVEL ${1:+MAKEFLAGS="$1"} ${2:+CMAKE_BUILD_PARALLEL_LEVEL="$2"} \
    sh "$script" "$3" echo build)
  if [ "$got" != "$4" ]; then
    echo "FAIL: MAKEFLAGS='$1' CMAKE_BUILD_PARALLEL_LEVEL='$2' configured '$3': got '$got', expected '$4'" >&2
    failures=$((failures + 1))
  fi
}

case_ " -j8 --jobserver-auth=3,4" "" 0 "build --jobs 8"
case_ "ks -j12" 3 2 "build --jobs 12"          # make's own -j wins
case_ " -j --jobserver-auth=3,4" 3 0 "build --jobs 3" # make -j without a limit
case_ "" 6 2 "build --jobs 6"
case_ "" "" 5 "build --jobs 5"
case_ "" "" 0 "build"                            # coursebuild's default: its CPUs
case_ "-jx" "many" 0 "build"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all checks passed"
