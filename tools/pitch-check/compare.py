#!/usr/bin/env python3
"""Compares two pitch listings (time Hz per line) frame by frame: the frames
both call voiced, matched on the nearest time within 5 ms. Prints one line a
file and the totals: the median difference in semitones and the octave
errors (frames more than 9 semitones apart) among the frames both voice."""
import math
import statistics
import sys


def read(path):
    out = []
    for line in open(path):
        parts = line.split()
        if len(parts) == 2:
            out.append((float(parts[0]), float(parts[1])))
    return out


def pairs(ours, theirs):
    theirs_at = {round(t * 1000): f for t, f in theirs}
    for t, f in ours:
        ms = round(t * 1000)
        for d in (0, -1, 1, -2, 2, -3, 3, -4, 4, -5, 5):
            if ms + d in theirs_at:
                yield f, theirs_at[ms + d]
                break


def main(listings):
    diffs, octave, both, ours_only, theirs_only = [], 0, 0, 0, 0
    for ours_path, theirs_path in zip(listings[::2], listings[1::2]):
        file_diffs = []
        for a, b in pairs(read(ours_path), read(theirs_path)):
            if a > 0 and b > 0:
                d = 12 * math.log2(a / b)
                both += 1
                if abs(d) > 9:
                    octave += 1
                else:
                    file_diffs.append(abs(d))
            elif a > 0:
                ours_only += 1
            elif b > 0:
                theirs_only += 1
        diffs += file_diffs
        med = statistics.median(file_diffs) if file_diffs else float("nan")
        print(f"{ours_path}: {len(file_diffs)} frames, median {med:.3f} st")
    print(f"files {len(listings) // 2}, frames both voiced {both}, "
          f"voiced only here {ours_only}, only in Praat {theirs_only}")
    print(f"median difference {statistics.median(diffs):.3f} st, "
          f"90th percentile {statistics.quantiles(diffs, n=10)[-1]:.3f} st, "
          f"octave errors {octave} ({100 * octave / max(both, 1):.2f} %)")


if __name__ == "__main__":
    main(sys.argv[1:])
