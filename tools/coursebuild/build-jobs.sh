#!/bin/sh
# Runs coursebuild with the job count of the build that runs it:
#
#   build-jobs.sh CONFIGURED PROGRAM ARGS...
#
# The count is the -jN that make was started with (it passes it on in
# MAKEFLAGS), else $CMAKE_BUILD_PARALLEL_LEVEL, else CONFIGURED (the level
# known when the build was configured; 0 when none was). With none of them,
# coursebuild uses every CPU it may run on.
set -eu

configured=$1
shift

whole() {
  case $1 in
    '' | *[!0-9]* | 0*) return 1 ;;
  esac
}

jobs=
for word in ${MAKEFLAGS-}; do
  case $word in
    -j*) n=${word#-j} && whole "$n" && jobs=$n ;;
    --jobs=*) n=${word#--jobs=} && whole "$n" && jobs=$n ;;
  esac
done
if [ -z "$jobs" ] && whole "${CMAKE_BUILD_PARALLEL_LEVEL-}"; then
  jobs=$CMAKE_BUILD_PARALLEL_LEVEL
fi
if [ -z "$jobs" ] && whole "$configured"; then
  jobs=$configured
fi

if [ -n "$jobs" ]; then
  exec "$@" --jobs "$jobs"
fi
exec "$@"
