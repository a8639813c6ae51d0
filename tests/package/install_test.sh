#!/usr/bin/env bash
# The Debian package, end to end: builds it with CPack from this build, checks
# its control data and files, validates the desktop entry, AppStream data and
# man page, unpacks it into a scratch root and starts the headless player
# there, beside a copy of the system's Andika (the package depends on
# fonts-sil-andika and links its pack's fonts to it). That run hides the
# source and build trees and the system's fonts, so the installed player must
# find its pack and fonts from its own place; its picture must match the build tree's player's, pixel for pixel.
# lintian finds no error and no warning in the package.
#   bash install_test.sh CPACK BUILD_DIR SOURCE_DIR
set -euo pipefail
cpack=$1
build=$(cd "$2" && pwd)
src=$(cd "$3" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
for tool in dpkg-deb desktop-file-validate appstreamcli man lintian; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/deps.sh installs it)" >&2; exit 1; }
done

version=$("$build/lessonplayer" --version)
version=${version#lessonplayer }

# The package.
"$cpack" --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
  { sed 's/^/  | /' "$work/cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
debs=("$work"/pkg/lessonplayer_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: no single lessonplayer_*.deb in ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}
[ "$(dpkg-deb -f "$deb" Package)" = lessonplayer ] || fail "package name $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version), player $version"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libcairo2 libpango-1.0-0 librsvg2-2 libsndfile1 fonts-sil-andika; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

# Debian's own checks: no error and no warning (the informational tags of a
# sanitizer build, such as its unfortified functions, are not either).
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
echo "lintian $(lintian --version | awk '{print $2}'): $(grep -cE '^[EW]: ' "$work/lintian.log") errors and warnings"
sed 's/^/  | /' "$work/lintian.log"
if grep -E "^[EW]: " "$work/lintian.log" >"$work/lintian.bad"; then
  fail "lintian:"
  sed 's/^/  ! /' "$work/lintian.bad" >&2
fi

root=$work/root
dpkg-deb -x "$deb" "$root"
share=$root/usr/share
for f in usr/bin/lessonplayer usr/share/lessonplayer/course-pack/pack.json \
  usr/share/applications/org.lessonplayer.LessonPlayer.desktop \
  usr/share/metainfo/org.lessonplayer.LessonPlayer.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/lessonplayer.svg usr/share/man/man1/lessonplayer.1.gz \
  usr/share/doc/lessonplayer/copyright usr/share/doc/lessonplayer/changelog.gz; do
  [ -f "$root/$f" ] || fail "the package has no $f"
done
for face in Andika-Regular.ttf Andika-Bold.ttf; do
  link=$(readlink "$root/usr/share/lessonplayer/course-pack/fonts/$face" || true)
  [ "$link" = "../../../fonts/truetype/andika/$face" ] || fail "the pack's $face is no link to the system's: ${link:-a file}"
done
# The scratch root holds what the dependency installs: Andika.
mkdir -p "$root/usr/share/fonts/truetype/andika"
cp /usr/share/fonts/truetype/andika/Andika-*.ttf "$root/usr/share/fonts/truetype/andika/"
for size in 16 22 24 32 48 64 128 256 512; do
  png=$share/icons/hicolor/${size}x${size}/apps/lessonplayer.png
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  got=$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$got" = "${size}x${size}" ] || fail "icon $png is ${got:-missing}"
done
# Nothing installed points back into the trees it was built from. A
# sanitizer build's player names its sources in its reports, so the player
# itself is searched only when it is built without them.
searched=("$share")
grep -qa -e __asan_init -e __ubsan_handle "$root/usr/bin/lessonplayer" || searched+=("$root/usr/bin")
if grep -rlF -e "$build" -e "$src" "${searched[@]}" >"$work/paths"; then
  fail "installed files name the build or source folder:"
  sed 's/^/  ! /' "$work/paths" >&2
fi

# The desktop entry, AppStream data and man page pass their validators.
desktop-file-validate "$share/applications/org.lessonplayer.LessonPlayer.desktop" >"$work/v.log" 2>&1 ||
  { fail "desktop-file-validate"; sed 's/^/  | /' "$work/v.log" >&2; }
appstreamcli validate --no-net --strict "$share/metainfo/org.lessonplayer.LessonPlayer.metainfo.xml" \
  >"$work/v.log" 2>&1 || { fail "appstreamcli validate"; sed 's/^/  | /' "$work/v.log" >&2; }
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$share/man/man1/lessonplayer.1.gz" >"$work/man.txt" 2>"$work/man.err" ||
  fail "man -l"
[ ! -s "$work/man.err" ] || { fail "man page warnings"; sed 's/^/  | /' "$work/man.err" >&2; }
grep -q "lessonplayer $version" "$work/man.txt" || fail "the man page does not give version $version"
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$share/metainfo/org.lessonplayer.LessonPlayer.metainfo.xml" | head -1)
[ "$release" = "$version" ] || fail "the newest AppStream release is $release, the player $version"

# The headless player from the scratch root, on a short script.
cat >"$work/script.txt" <<SCRIPT
until / frame 203 1000
print txtcon
screenshot $work/SHOT.png
SCRIPT
sed "s/SHOT/built/" "$work/script.txt" >"$work/built.txt"
sed "s/SHOT/installed/" "$work/script.txt" >"$work/installed.txt"
# The sanitizers' leak suppressions must stay readable with the source hidden.
if [ -n "${LSAN_OPTIONS:-}" ] && [ -f "$src/tools/lsan.supp" ]; then
  cp "$src/tools/lsan.supp" "$work/lsan.supp"
  export LSAN_OPTIONS="suppressions=$work/lsan.supp"
fi
"$build/lessonplayer" --headless --script "$work/built.txt" >"$work/built.out" 2>"$work/built.err" ||
  { fail "the build tree's player"; cat "$work/built.err" >&2; }

hide=()
for dir in "$build" "$src" /usr/share/fonts /usr/local/share/fonts; do
  [ -d "$dir" ] && hide+=("$dir")
done
run_installed() {
  "$root/usr/bin/lessonplayer" --headless --script "$work/installed.txt" >"$work/installed.out" 2>"$work/installed.err"
}
hidden=0
for ns in "unshare -m" "unshare -rm"; do
  if $ns true 2>/dev/null; then
    export -f run_installed
    export root work
    set +e
    # shellcheck disable=SC2016
    $ns bash -c 'for d; do mount -t tmpfs none "$d" || { echo "cannot hide $d" >&2; exit 97; }; done
                 run_installed' _ "${hide[@]}"
    status=$?
    set -e
    hidden=1
    break
  fi
done
if ((!hidden)); then
  echo "note: no mount namespace here; the installed player runs with the build tree in sight" >&2
  set +e
  run_installed
  status=$?
  set -e
fi
[ "$status" -eq 0 ] || { fail "the installed player ended with status $status"; sed 's/^/  ! /' "$work/installed.err" >&2; }
grep -q '"frames":282,' "$work/installed.out" || { fail "the installed player did not load its pack"; cat "$work/installed.out" >&2; }
! grep -q "^lessonplayer: warning:" "$work/installed.err" || { fail "content warnings"; cat "$work/installed.err" >&2; }
cmp -s "$work/built.png" "$work/installed.png" || fail "the installed player's picture differs from the build tree's"
cmp -s <(sed "s/built/X/g" "$work/built.out") <(sed "s/installed/X/g" "$work/installed.out") ||
  fail "the installed player's output differs from the build tree's"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all checks passed ($(basename "$deb"), $(du -h "$deb" | cut -f1))"
