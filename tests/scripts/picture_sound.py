"""Each page change on screen against its speech at a PulseAudio sink.

While the windowed player plays under Xvfb through a private PulseAudio
server (tests/scripts/xvfb.sh, pulse_server.sh), two watchers run beside it,
both dated with CLOCK_MONOTONIC:

- the screen: a small region of the root window (the page counter, which
  changes exactly when a page's sentence starts) read with XGetImage about
  every millisecond; each change is dated between the read that first shows
  it and the one before;
- the sink: its monitor recorded through libpulse. The null sink renders a
  block (up to the latency asked of it: 80 ms at PULSE_LATENCY_MSEC=200)
  ahead of the moment it counts a sample as played, and the monitor gets
  the block as it is rendered, so a chunk's arrival says little. Every
  couple of milliseconds the server is asked for a snapshot of the record
  stream's timing: at its moment the sink plays the sample at the record
  queue's end plus what the source holds less what the sink holds rendered
  ahead (libpulse's own reckoning for a monitor, without its smoothing,
  which glides over a rewind of the sink for seconds and took the sink's
  latency once for a whole run).

A page's speech onset is where its sentence starts in the recording: the
sentence is found by its envelope against the headless player's mix of the
same script, and its first sample is the first one above -60 dBFS less the
headless mix's own lead from the sentence's first sample to that level.

usage:
  picture_sound.py run PLAYER SCRIPT WORK LATENCY NAME
      plays SCRIPT headless (the reference mix), then in the window with
      PULSE_LATENCY_MSEC=LATENCY ('' for the server's default), its files
      WORK/NAME.*; prints one JSON line: each stretch of speech's match in
      the recording, the timeline's waits, and the offset of each page
      change (each `until txtcon` line of SCRIPT; sound minus picture, ms)
  picture_sound.py check PLAYER SCRIPT WORK LATENCY NAME
      the same, with the window test's verdicts: one summary line, a FAIL
      line on standard error for each fault, status 1 if any
  picture_sound.py screen OUT X Y W H     (the screen watcher; ends on SIGTERM)
  picture_sound.py monitor RAW DATES      (the sink watcher; ends on SIGTERM)
"""
import array
import bisect
import ctypes
import json
import os
import signal
import statistics
import subprocess
import sys
import time

RATE = 44100
# How far a page's sound may come before its change on screen (ms): the
# player draws a page while its sound is still on its way and presents it
# when the clock reaches it (-1 ms measured); a player that drew it only
# then came its drawing time late (14-46 ms in the sanitized build on a
# busy machine) ...
LATE_PICTURE = 12
# ... and after it: the engine's card now reads a fresh timing snapshot of
# the server before each write, and the sound comes -1 to +1 ms after the
# picture at the default latency; at PULSE_LATENCY_MSEC=200 it still comes
# +66 to +68 ms after it, as steady idle as with two busy loops on the
# test's two cores (it varied +57 to +107 ms while the card read libpulse's
# interpolated latency). That part is still to be found; the bound leaves
# about 20 ms over it, so a clock that misses more of the server's latency
# than now, or varies with the snapshot's phase again, shows.
LATE_SOUND = 90
# The page counter ("Lesson 1 · 2 of 24") of the 1920x1080 window.
COUNTER = (400, 655, 240, 50)

stopping = False


def _stop(*_):
    global stopping
    stopping = True


def watch_screen(out, x, y, w, h):
    """Writes one line per change of the region: the monotonic times of the
    read before it and of the read that shows it (the middle of each
    XGetImage), and a digest of the new pixels."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XGetImage.restype = ctypes.c_void_p
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                               ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XDestroyImage.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("picture_sound: no X display")
    root = xlib.XDefaultRootWindow(display)
    ZPIXMAP, ALL_PLANES = 2, 0xFFFFFFFF

    class XImage(ctypes.Structure):  # the fields up to bytes_per_line
        _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                    ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                    ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                    ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]

    last, before = None, None
    with open(out, "w") as f:
        while not stopping:
            t0 = time.monotonic()
            image = xlib.XGetImage(display, root, x, y, w, h, ALL_PLANES, ZPIXMAP)
            t = (t0 + time.monotonic()) / 2
            if image:
                im = XImage.from_address(image)
                pixels = ctypes.string_at(im.data, im.bytes_per_line * im.height)
                xlib.XDestroyImage(image)
                if pixels != last:
                    f.write(f"{before or t:.6f} {t:.6f} {hash(pixels) & 0xFFFFFFFF:08x}\n")
                    f.flush()
                    last = pixels
                before = t
            time.sleep(max(0.0, 0.001 - (time.monotonic() - t0)))


def record_monitor(raw, dates):
    """Records the default source (the null sink's monitor) as 32-bit float,
    mono, 44,100 Hz into RAW; writes to DATES, for each timing snapshot, the
    recording's sample that the sink played at a moment and that moment on
    the monotonic clock."""
    # PULSE_LATENCY_MSEC is meant for the player's stream, not this one.
    os.environ.pop("PULSE_LATENCY_MSEC", None)
    pa = ctypes.CDLL("libpulse.so.0")
    vp, u32 = ctypes.c_void_p, ctypes.c_uint32

    class SampleSpec(ctypes.Structure):
        _fields_ = [("format", ctypes.c_int), ("rate", u32), ("channels", ctypes.c_uint8)]

    class BufferAttr(ctypes.Structure):
        _fields_ = [("maxlength", u32), ("tlength", u32), ("prebuf", u32), ("minreq", u32), ("fragsize", u32)]

    class TimingInfo(ctypes.Structure):
        _fields_ = [("sec", ctypes.c_long), ("usec", ctypes.c_long), ("sync", ctypes.c_int),
                    ("sink_usec", ctypes.c_uint64), ("source_usec", ctypes.c_uint64), ("transport_usec", ctypes.c_uint64),
                    ("playing", ctypes.c_int), ("wic", ctypes.c_int), ("write_index", ctypes.c_int64),
                    ("ric", ctypes.c_int), ("read_index", ctypes.c_int64)]  # the fields up to read_index

    for name, res, args in (
        ("pa_mainloop_new", vp, []), ("pa_mainloop_get_api", vp, [vp]),
        ("pa_mainloop_iterate", ctypes.c_int, [vp, ctypes.c_int, vp]),
        ("pa_context_new", vp, [vp, ctypes.c_char_p]),
        ("pa_context_connect", ctypes.c_int, [vp, ctypes.c_char_p, ctypes.c_int, vp]),
        ("pa_context_get_state", ctypes.c_int, [vp]),
        ("pa_stream_new", vp, [vp, ctypes.c_char_p, vp, vp]),
        ("pa_stream_connect_record", ctypes.c_int, [vp, ctypes.c_char_p, vp, ctypes.c_int]),
        ("pa_stream_get_state", ctypes.c_int, [vp]),
        ("pa_stream_readable_size", ctypes.c_size_t, [vp]),
        ("pa_stream_peek", ctypes.c_int, [vp, ctypes.POINTER(vp), ctypes.POINTER(ctypes.c_size_t)]),
        ("pa_stream_drop", ctypes.c_int, [vp]),
        ("pa_stream_get_timing_info", vp, [vp]),
        ("pa_stream_update_timing_info", vp, [vp, vp, vp]),
        ("pa_operation_get_state", ctypes.c_int, [vp]), ("pa_operation_unref", None, [vp]),
    ):
        getattr(pa, name).restype, getattr(pa, name).argtypes = res, args
    loop = pa.pa_mainloop_new()
    context = pa.pa_context_new(pa.pa_mainloop_get_api(loop), b"picture_sound")
    pa.pa_context_connect(context, None, 0, None)
    CONTEXT_READY, STREAM_READY = 4, 2
    while pa.pa_context_get_state(context) != CONTEXT_READY:
        if pa.pa_context_get_state(context) > CONTEXT_READY or stopping:
            sys.exit("picture_sound: no sound server")
        pa.pa_mainloop_iterate(loop, 1, None)
    FLOAT32LE = 5
    spec = SampleSpec(FLOAT32LE, RATE, 1)
    # Chunks of about 5 ms, and no latency asked of the source (no
    # PA_STREAM_ADJUST_LATENCY): the sink runs at the player's request.
    attr = BufferAttr(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 256 * 4)
    stream = pa.pa_stream_new(context, b"monitor", ctypes.byref(spec), None)
    pa.pa_stream_connect_record(stream, None, ctypes.byref(attr), 0)
    while pa.pa_stream_get_state(stream) != STREAM_READY:
        if pa.pa_stream_get_state(stream) > STREAM_READY or stopping:
            sys.exit("picture_sound: the monitor did not open")
        pa.pa_mainloop_iterate(loop, 1, None)
    data, size = vp(), ctypes.c_size_t()
    asked, last_stamp = None, None
    with open(raw, "wb") as samples, open(dates, "w") as dated:
        while not stopping:
            pa.pa_mainloop_iterate(loop, 0, None)
            while pa.pa_stream_readable_size(stream) > 0:
                if pa.pa_stream_peek(stream, ctypes.byref(data), ctypes.byref(size)) < 0 or not size.value:
                    break
                # A hole (no data where the server lost some) keeps its place as silence.
                samples.write(ctypes.string_at(data, size.value) if data else bytes(size.value))
                pa.pa_stream_drop(stream)
            if asked is None or pa.pa_operation_get_state(asked) != 0:  # not running: done or cancelled
                if asked is not None:
                    pa.pa_operation_unref(asked)
                    ti = TimingInfo.from_address(pa.pa_stream_get_timing_info(stream))
                    stamp = ti.sec + ti.usec / 1e6
                    if stamp != last_stamp and ti.playing:
                        last_stamp = stamp
                        at = stamp - (time.time() - time.monotonic())
                        # The sample at the sink at that moment: the record queue's
                        # end, plus what the source still holds, less what the sink
                        # holds rendered ahead of playing it.
                        heard = ti.write_index / 4 + (ti.source_usec - ti.sink_usec) * RATE / 1e6
                        dated.write(f"{heard:.1f} {at:.6f}\n")
                asked = pa.pa_stream_update_timing_info(stream, None, None)
            time.sleep(0.001)


# --- What the recording and the screen say --------------------------------

BIN = 44  # samples in an envelope bin: about 1 ms
HEARD = 1e-3  # -60 dBFS: a sentence's sound has begun


def read_mix(path):
    """The first channel of the headless player's float WAV."""
    data = open(path, "rb").read()
    at = data.index(b"data") + 8
    mix = array.array("f")
    mix.frombytes(data[at:at + (len(data) - at) // 8 * 8])
    return mix[0::2]


def read_recording(path):
    rec = array.array("f")
    data = open(path, "rb").read()
    rec.frombytes(data[:len(data) // 4 * 4])
    return rec


class Dating:
    """When the sink plays each sample of the recording: from the
    snapshots nearest it, each the sample the sink played at a moment, at the
    nominal rate between (the median of five, against a snapshot taken a
    moment before or after a rewind of the sink)."""

    def __init__(self, path):
        self.snaps = sorted(tuple(map(float, line.split())) for line in open(path))
        self.keys = [h for h, _ in self.snaps]

    def time_of(self, i):
        k = bisect.bisect_left(self.keys, i)
        near = self.snaps[max(0, k - 2):k + 3]
        return statistics.median(t + (i - h) / RATE for h, t in near)


def envelope(x):
    return [sum(abs(v) for v in x[i:i + BIN]) / BIN for i in range(0, len(x) - BIN, BIN)]


def corr(a, b):
    n = len(a)
    ma, mb = sum(a) / n, sum(b) / n
    num = sum((x - ma) * (y - mb) for x, y in zip(a, b))
    da = sum((x - ma) ** 2 for x in a) ** 0.5
    db = sum((y - mb) ** 2 for y in b) ** 0.5
    return num / (da * db) if da and db else 0


def stretches(er, ec):
    """The stretches of speech of the mix (sound after at least
    0.3 s of silence; a sentence may pause that long within itself) and where
    each is in the recording: (onset in the mix, place in the recording,
    envelope correlation), in envelope bins. Each is looked for after the one
    before, its wait included: one second of it from 0.3 s in, at 10 ms
    first (on envelopes summed over 10 ms), then to the bin."""
    onsets, quiet = [], 300
    for i, v in enumerate(er):
        if v > 0.005:
            if quiet >= 300:
                onsets.append(i)
            quiet = 0
        else:
            quiet += 1
    c10 = [sum(ec[j:j + 10]) for j in range(0, len(ec), 10)]
    found = []
    onsets = [o for o in onsets if o + 1300 <= len(er)]
    for k, o in enumerate(onsets):
        probe = er[o + 300:o + 1300]
        guess = None if not found else found[-1][1] + 300 + o - onsets[k - 1]
        lags = range(0, len(ec) - len(probe)) if guess is None else range(
            max(0, guess - 50), min(len(ec) - len(probe), guess + 600))
        p10 = [sum(probe[j:j + 10]) for j in range(0, len(probe), 10)]
        best = 10 * max(range(lags.start // 10, (lags.stop - 1) // 10), key=lambda l: corr(p10, c10[l:l + len(p10)]))
        fine = range(max(0, best - 15), min(len(ec) - len(probe), best + 16))
        best = max(fine, key=lambda l: corr(probe, ec[l:l + len(probe)]))
        found.append((o, best - 300, corr(probe, ec[best:best + len(probe)])))
    return found


def first_heard(x, start, end):
    return next((i for i in range(max(0, start), min(end, len(x))) if abs(x[i]) > HEARD), None)


def page_offsets(mix, rec, found, dating, changes, page_ticks, fps):
    """For each page start (a tick of the headless run at which a page's
    sentence starts: its first sample is the mix's first non-zero one from
    that tick on): its sound onset at the sink on the monotonic clock, the
    page change on screen nearest it, and the offset, sound minus picture,
    in ms (with the half width of the screen change's bracket)."""
    out = []
    for tick in page_ticks:
        start = int(tick * RATE / fps)
        first = next((i for i in range(start, min(len(mix), start + RATE // 2)) if mix[i] != 0), None)
        if first is None:
            out.append({"tick": tick, "error": "no sound in the headless mix within 0.5 s of the page"})
            continue
        lead = first_heard(mix, first, first + RATE) - first
        # The stretch of speech it begins (its onset a few bins on), and so
        # its place in the recording; there, the first sample heard.
        near = [f for f in found if 0 <= f[0] - first // BIN <= 200]
        if not near:
            out.append({"tick": tick, "error": "the page's sentence was not among the stretches found"})
            continue
        o, place, _ = near[0]
        guess = (place - o) * BIN + first
        heard = first_heard(rec, guess - RATE // 10, guess + RATE // 5)
        if heard is None:
            out.append({"tick": tick, "error": "the page's sentence is not heard in the recording"})
            continue
        onset = dating.time_of(heard - lead)
        if not changes:
            out.append({"tick": tick, "error": "the screen never changed"})
            continue
        seen, half = min(changes, key=lambda c: abs(c[0] - onset))
        if abs(seen - onset) > 0.5:
            out.append({"tick": tick, "error": f"no page change on screen within 0.5 s of its sound"})
            continue
        out.append({"tick": tick, "offset": round((onset - seen) * 1000, 2), "bracket": round(half * 1000, 2)})
    return out


def screen_changes(path):
    """(moment, half width of its bracket) of each change after the first read."""
    lines = [line.split() for line in open(path)][1:]
    return [((float(a) + float(b)) / 2, (float(b) - float(a)) / 2) for a, b, _ in lines]


# --- One run of the window on the server ------------------------------------


def run(player, script, work, latency, name):
    """The headless reference, then the window on the server with both
    watchers; returns what was measured as a dict."""
    fps = 24
    ref = os.path.join(work, f"{name}.ref.wav")
    out = subprocess.run([player, "--headless", "--script", script, "--audio-out", ref, "--audio-float"],
                         capture_output=True, text=True)
    if out.returncode != 0:
        return {"error": f"the headless reference run ended with status {out.returncode}"}
    # The pages' ticks: where each `until txtcon frame K` line ended.
    done, page_ticks, untils = 0, [], iter(json.loads(l) for l in out.stdout.splitlines() if '"until"' in l)
    for line in open(script):
        words = line.split()
        if words[:1] == ["tick"]:
            done += int(words[1]) if len(words) > 1 else 1
        elif words[:1] == ["until"]:
            done += next(untils)["ticks"]
            if words[1] == "txtcon":
                page_ticks.append(done)
    here = os.path.abspath(__file__)
    files = {k: os.path.join(work, f"{name}.{k}") for k in ("raw", "dates", "screen", "out", "err")}
    watchers = [
        subprocess.Popen([sys.executable, here, "monitor", files["raw"], files["dates"]]),
        subprocess.Popen([sys.executable, here, "screen", files["screen"], *map(str, COUNTER)]),
    ]
    for _ in range(100):
        if os.path.exists(files["dates"]) and os.path.getsize(files["dates"]) and os.path.exists(files["screen"]):
            break
        time.sleep(0.05)
    env = dict(os.environ, SDL_AUDIODRIVER="pulseaudio", SDL_RENDER_DRIVER="software", SDL_FRAMEBUFFER_ACCELERATION="0")
    env.pop("PULSE_LATENCY_MSEC", None)
    if latency:
        env["PULSE_LATENCY_MSEC"] = latency
    with open(files["out"], "w") as o, open(files["err"], "w") as e:
        status = subprocess.run(["timeout", "120", player, "--script", script], env=env, stdout=o, stderr=e).returncode
    time.sleep(0.5)
    for w in watchers:
        w.terminate()
    for w in watchers:
        w.wait()
    result = {"latency": latency or "default", "status": status, "err": files["err"]}
    if status != 0:
        return result
    mix, rec = read_mix(ref), read_recording(files["raw"])
    er, ec = envelope(mix), envelope(rec)
    found = stretches(er, ec)
    result["stretches"] = [{"correlation": round(c, 3),
                            "head": round(sum(ec[p:p + 30]) / max(1e-9, sum(er[o:o + 30])), 2)} for o, p, c in found]
    result["waits"] = [(found[k][1] - found[k][0]) - (found[k - 1][1] - found[k - 1][0]) for k in range(1, len(found))]
    result["pages"] = page_offsets(mix, rec, found, Dating(files["dates"]), screen_changes(files["screen"]),
                                   page_ticks, fps)
    return result


def check(result, latency):
    """The test's verdicts on one run: (summary line, failures)."""
    name = f"PULSE_LATENCY_MSEC={latency or 'unset'}"
    if result.get("error") or result["status"] != 0:
        return "", [f"{name}: {result.get('error') or 'the player ended with status %d' % result['status']}"]
    failures = []
    for k, st in enumerate(result["stretches"]):
        # The recording slips by a few ms within a stretch at times (a rewind
        # of the sink records a stretch twice), and a busy machine's matches
        # as little as 0.76; a missing sentence matches near 0.
        if st["correlation"] <= 0.7:
            failures.append(f"{name}: speech {k + 1} is not in the recording (correlation {st['correlation']:.2f})")
        # Whole from its start: a start the mixer had passed is silence here.
        if st["head"] <= 0.5:
            failures.append(f"{name}: speech {k + 1} lost its start (its first 30 ms at {st['head']:.2f} of the mix)")
    # Each start waits for what the server holds: its latency, the buffer
    # being filled and the first decode; 17 ms for the recording's own slips
    # (a rewind of the sink records a stretch twice).
    most = int(latency or 30) + 60 + 17
    for k, w in enumerate(result["waits"]):
        if not -17 <= w <= most:
            failures.append(f"{name}: speech {k + 2} came {w} ms later after speech {k + 1} than in the mix")
    for page in result["pages"]:
        if "error" in page:
            failures.append(f"{name}: the page of tick {page['tick']}: {page['error']}")
        elif not -LATE_PICTURE <= page["offset"] <= LATE_SOUND:
            failures.append(f"{name}: the page of tick {page['tick']}: its sound {page['offset']:+.1f} ms after it on screen")
    line = (f"{name}: {len(result['stretches'])} stretches of speech whole in the recording (correlation "
            + ", ".join(f"{st['correlation']:.3f}" for st in result["stretches"]) + "); the timeline waited "
            + ", ".join(f"{w} ms" for w in result["waits"]) + "; sound after picture at each page change: "
            + ", ".join(f"{p['offset']:+.1f} ms" for p in result["pages"] if "offset" in p))
    return line, failures


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, _stop)
    signal.signal(signal.SIGINT, _stop)
    cmd = sys.argv[1] if len(sys.argv) > 1 else ""
    if cmd == "screen":
        watch_screen(sys.argv[2], *(int(v) for v in sys.argv[3:7]))
    elif cmd == "monitor":
        record_monitor(sys.argv[2], sys.argv[3])
    elif cmd in ("run", "check") and len(sys.argv) == 7:
        result = run(*sys.argv[2:7])
        if cmd == "run":
            print(json.dumps(result))
            sys.exit(0)
        line, failures = check(result, sys.argv[5])
        print(line)
        for f in failures:
            print("FAIL:", f, file=sys.stderr)
        sys.exit(1 if failures else 0)
    else:
        sys.exit(__doc__)
