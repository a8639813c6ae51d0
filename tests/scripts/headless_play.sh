# Play plays the page shown, on a page of each track, heard through
# --audio-out: after Pause it resumes the page's sentence where it stopped;
# during a pause it moves on at once and the next page speaks its sentence;
# after Stop the page's sentence plays from its beginning, and no other track
# sounds. The mix after each Play is matched, sample for sample, with the
# track's own recording at the page's sentence.
source "$(dirname "$0")/lib.sh" "$@"

# A page of each track and the lesson button that shows it.
cases="53:3:mysound 117:5:mysound2 189:8:mysound3"

for c in $cases; do
  IFS=: read -r page lesson track <<<"$c"
  next=$((page + 1))
  # Page 1's sentence is silenced first, so that the page's track speaks alone.
  common="tick 210
click puseb
click lessonmenu/lesson$lesson
timeline $track"
  # Pause then Play: the track halts inside the sentence and resumes there.
  printf '%s\n' "$common" "tick 40" "click puseb" "print $track" "tick 30" "click playb" "sound" "tick 48" >"$work/pause-$page.txt"
  # Play in a pause: the next page speaks at once.
  printf '%s\n' "$common" "until timerr/delaytime playing true 2000" "tick 6" "click playb" "tick 1" "print txtcon" \
    "tick 48" >"$work/inpause-$page.txt"
  # Stop then Play: the page's sentence from its label, and only its track.
  printf '%s\n' "$common" "tick 40" "click stopb" "tick 30" "click playb" "sound" "tick 48" >"$work/stop-$page.txt"
  for kind in pause inpause stop; do
    name=$kind-$page
    set +e
    "$player" --headless --course "$course" --audio-out "$work/$name.wav" --audio-float \
      --script "$work/$name.txt" >"$work/$name.out" 2>"$work/$name.err"
    echo $? >"$work/$name.status"
    set -e
    expect_status "$name" 0
    sox "$work/$name.wav" -t f32 -c 1 "$work/$name.raw" remix 1 2>/dev/null || fail "$name: no mix"
  done
  sox "$course/sounds/$track.flac" -t f32 -c 1 "$work/$track.raw" remix 1 2>/dev/null || fail "no $track recording"
  python3 - "$work" "$page" "$track" <<'PY' || fail "page $page: what Play sounds is not the page's sentence"
import array, json, sys

work, page, track = sys.argv[1], int(sys.argv[2]), sys.argv[3]


def floats(path):
    a = array.array("f")
    with open(path, "rb") as f:
        a.frombytes(f.read())
    return a


def lines(name):
    return [json.loads(l) for l in open(f"{work}/{name}.out") if l.startswith("{")]


def frames_at(tick):
    return tick * 44100 // 24


def ticks_before_play(name):
    """The ticks run before the script's click on playb."""
    n = 0
    for l in open(f"{work}/{name}.txt"):
        w = l.split()
        if w[0] == "click" and w[1] == "playb":
            return n
        if w[0] == "tick":
            n += int(w[1]) if len(w) > 1 else 1
    return n


recording = floats(f"{work}/{track}.raw")
timeline = next(l for l in lines(f"stop-{page}") if "labels" in l)
labels, cues = timeline["labels"], sorted(timeline["actions"])


def sentence(p):
    """The page's sentence on its track: its label frame and its cue frame."""
    start = labels[f"s{p}"]
    return start, next(f for f in cues if f > start)


def heard_from(name, extra_ticks, file_frame, until_frame):
    """Whether the mix after the Play (extra_ticks later) is the recording
    from file_frame on, up to the cue, sample for sample."""
    mix = floats(f"{work}/{name}.raw")
    ticks = ticks_before_play(name) + extra_ticks
    for l in lines(name):
        if "until" in l:
            ticks += l["ticks"]
    at, src = frames_at(ticks), frames_at(file_frame - 1)
    n = min(44100, frames_at(until_frame - 1) - src)
    want = recording[src : src + n]
    assert max(abs(v) for v in want) > 0.05, f"{name}: the sentence there is silent"
    got = mix[at : at + n]
    bad = sum(1 for a, b in zip(got, want) if abs(a - b) > 1e-4)
    assert len(got) == n and bad == 0, f"{name}: {bad} of {n} samples differ from the recording at frame {file_frame}"


label, cue = sentence(page)
# Pause then Play: from the frame where the track halted, inside the sentence.
halted = next(l for l in lines(f"pause-{page}") if l.get("path") == track)["frame"]
assert label < halted < cue, (label, halted, cue)
heard_from(f"pause-{page}", 0, halted, cue)
# Play in a pause: the next page's sentence from its label, a tick later.
shown = next(l for l in lines(f"inpause-{page}") if l.get("path") == "txtcon")["frame"]
assert shown == page + 1, shown
heard_from(f"inpause-{page}", 1, *sentence(page + 1))
# Stop then Play: the page's sentence from its label; only its track sounds.
heard_from(f"stop-{page}", 0, label, cue)
for name in (f"pause-{page}", f"stop-{page}"):
    sounding = [s["path"] for s in next(l for l in lines(name) if "sound" in l)["sound"]["sounding"]]
    assert sounding == [track], (name, sounding)
print(f"page {page}: ok")
PY
done
finish
