"""What a listener hears of the spoken course, voice by voice and speaker by
speaker, for one or more course builds side by side:

  - the word error rate of a current recogniser (Whisper, openai/whisper-base
    unless --whisper names another, through transformers), the text and what
    was heard both put through Whisper's own English normaliser (numbers,
    British and American spellings, contractions);
  - a predicted naturalness score: DNSMOS (the speechmos package), its
    overall score (1-5) per line, the median per voice;
  - how far apart the voices sound: a speaker-embedding encoder (the one
    resemblyzer ships) embeds every line; each voice's and each speaker's
    mean embedding is compared with every other's by cosine similarity.

    tools/speech-report/listen.sh LABEL=CACHE [LABEL=CACHE ...] [--details FILE] [--jobs N]

CACHE is a course build's cache (build/coursebuild-cache): its speech.tsv
lists the spoken pages and each clip keeps its sentence spans beside it.
Prints Markdown tables.
"""

import argparse
import itertools
import os
import statistics
import sys
from collections import defaultdict
from pathlib import Path

import numpy as np

# resemblyzer's encoder weights, which the package itself ships, are an old
# pickle that torch now loads only when asked to.
os.environ.setdefault("TORCH_FORCE_NO_WEIGHTS_ONLY_LOAD", "1")


def read_pages(label, cache):
    pages = []
    tsv = Path(cache) / "speech.tsv"
    if not tsv.exists():
        sys.exit(f"listen: {tsv}: missing (build the course first)")
    for line in tsv.read_text(encoding="utf-8").splitlines():
        f = line.split("\t")
        if len(f) < 6 or f[4] == "recording":
            continue
        spans = Path(f[5]).with_suffix(".spans")
        text = " ".join(s.split("\t", 3)[3] for s in spans.read_text(encoding="utf-8").splitlines() if s.count("\t") >= 3)
        pages.append(
            {"set": label, "page": f[0], "lesson": f[1], "code": f[2], "speaker": f[3], "voice": f[4], "file": f[5],
             "text": text}
        )
    return pages


def load16k(file):
    import librosa
    import soundfile

    audio, rate = soundfile.read(file, dtype="float32", always_2d=True)
    audio = audio[:, 0]
    return librosa.resample(audio, orig_sr=rate, target_sr=16000, res_type="soxr_vhq") if rate != 16000 else audio


class Listener:
    def __init__(self, whisper):
        import torch
        from resemblyzer import VoiceEncoder
        from transformers import WhisperForConditionalGeneration, WhisperProcessor

        torch.manual_seed(0)
        self.torch = torch
        self.processor = WhisperProcessor.from_pretrained(whisper)
        self.model = WhisperForConditionalGeneration.from_pretrained(whisper).eval()
        self.encoder = VoiceEncoder(device="cpu", verbose=False)

    def hear(self, audio):
        inputs = self.processor(audio, sampling_rate=16000, return_tensors="pt")
        with self.torch.no_grad():
            ids = self.model.generate(inputs.input_features, language="en", task="transcribe", num_beams=1)
        return self.processor.batch_decode(ids, skip_special_tokens=True)[0].strip()

    def normalise(self, text):
        return self.processor.tokenizer.normalize(text)

    def embed(self, audio):
        from resemblyzer import preprocess_wav

        return self.encoder.embed_utterance(preprocess_wav(audio, source_sr=16000))


LISTENER = None


def start_worker(whisper):
    global LISTENER
    import torch

    torch.set_num_threads(1)
    LISTENER = Listener(whisper)


# A clip starts 30 ms before its voice, but a listener hears it after a
# pause; Whisper given speech from its first frame mishears the first word
# ("Our customers" as "are customers", "That sounds" as "Back sounds").
# It hears each clip with the 0.3 s between two sentences on either side.
HEARD_PAUSE = np.zeros(int(0.3 * 16000), dtype=np.float32)


def listen_to(p):
    audio = load16k(p["file"])
    heard = LISTENER.hear(np.concatenate([HEARD_PAUSE, audio, HEARD_PAUSE]))
    errors, words = word_errors(LISTENER.normalise(p["text"]), LISTENER.normalise(heard))
    return {"heard": heard, "errors": errors, "words": words, "mos": naturalness(audio),
            "embedding": LISTENER.embed(audio)}


def naturalness(audio):
    from speechmos import dnsmos

    return float(dnsmos.run(audio, sr=16000)["ovrl_mos"])


def word_errors(reference, heard):
    import jiwer

    if not reference.strip():
        return 0, 0
    out = jiwer.process_words(reference, heard if heard.strip() else "<nothing>")
    return out.substitutions + out.deletions + out.insertions, len(reference.split())


def cosine(a, b):
    return float(np.dot(a, b) / (np.linalg.norm(a) * np.linalg.norm(b)))


def mean_embedding(rows):
    return np.mean([r["embedding"] for r in rows], axis=0)


def fmt(x, f="{:.1f}"):
    return "–" if x is None or (isinstance(x, float) and not np.isfinite(x)) else f.format(x)


def group_rows(pages, key):
    groups = defaultdict(list)
    for p in pages:
        groups[key(p)].append(p)
    return groups


def nearest(groups, name, sex_of):
    """The most similar other group of the same sex, and its cosine."""
    me = mean_embedding(groups[name])
    best = (None, -2.0)
    for other, rows in groups.items():
        if other == name or sex_of(other) != sex_of(name):
            continue
        c = cosine(me, mean_embedding(rows))
        if c > best[1]:
            best = (other, c)
    return best


def report(pages):
    sets = list(dict.fromkeys(p["set"] for p in pages))
    print(f"Whisper word error rate, DNSMOS overall (median of the lines), and the nearest other voice of the same sex"
          f" by resemblyzer (cosine of the mean embeddings); {len(pages)} lines.\n")
    print("| set | voice | sex | speakers | lines | Whisper WER | DNSMOS | nearest voice (cosine) |")
    print("|---|---|---|---|---|---|---|---|")
    for s in sets:
        mine = [p for p in pages if p["set"] == s]
        voices = group_rows(mine, lambda p: p["voice"])
        sex = {v: rows[0]["code"][0] for v, rows in voices.items()}
        e = sum(p["errors"] for p in mine)
        w = sum(p["words"] for p in mine)
        print(f"| {s} | all voices | | | {len(mine)} | {fmt(100 * e / w)} % |"
              f" {fmt(statistics.median(p['mos'] for p in mine), '{:.2f}')} | |")
        for v in sorted(voices, key=lambda v: (sex[v], v)):
            rows = voices[v]
            e = sum(p["errors"] for p in rows)
            w = sum(p["words"] for p in rows)
            other, c = nearest(voices, v, lambda x: sex[x])
            speakers = ", ".join(sorted({p["speaker"] for p in rows}))
            print(f"| {s} | {v} | {sex[v]} | {speakers} | {len(rows)} | {fmt(100 * e / w)} % |"
                  f" {fmt(statistics.median(p['mos'] for p in rows), '{:.2f}')} |"
                  f" {other or '–'} ({fmt(c, '{:.2f}')}) |")

    print("\nPer speaker: Whisper word error rate and DNSMOS, each set side by side.\n")
    print("| lesson | speaker | " + " | ".join(f"{s}: voice, WER, DNSMOS" for s in sets) + " |")
    print("|---|---|" + "---|" * len(sets))
    speakers = group_rows(pages, lambda p: (int(p["lesson"]), p["speaker"]))
    for (lesson, name) in sorted({k for k in speakers}):
        cells = []
        for s in sets:
            rows = [p for p in speakers[(lesson, name)] if p["set"] == s]
            if not rows:
                cells.append("–")
                continue
            e = sum(p["errors"] for p in rows)
            w = sum(p["words"] for p in rows)
            cells.append(f"{rows[0]['voice']}, {fmt(100 * e / w)} %, {fmt(statistics.median(p['mos'] for p in rows), '{:.2f}')}")
        print(f"| {lesson} | {name} | " + " | ".join(cells) + " |")

    print("\nHow far apart the voices and the speakers sound (cosine similarity of the mean embeddings; lower is"
          " further apart).\n")
    print("| set | sex | voices | voice pairs ≥ 0.80 | most similar voice pair | speakers of one lesson ≥ 0.70 |"
          " most similar speakers of one lesson |")
    print("|---|---|---|---|---|---|---|")
    for s in sets:
        mine = [p for p in pages if p["set"] == s]
        voices = group_rows(mine, lambda p: p["voice"])
        for sex in "WM":
            names = sorted(v for v, rows in voices.items() if rows[0]["code"][0] == sex)
            pairs = [(cosine(mean_embedding(voices[a]), mean_embedding(voices[b])), a, b)
                     for a, b in itertools.combinations(names, 2)]
            high = sum(1 for c, _, _ in pairs if c >= 0.80)
            top = max(pairs) if pairs else None
            lessons = group_rows(mine, lambda p: p["lesson"])
            lesson_pairs = []
            for lesson, rows in lessons.items():
                by = group_rows(rows, lambda p: p["speaker"])
                if sex == "W":
                    pass
                for a, b in itertools.combinations(sorted(by), 2):
                    lesson_pairs.append((cosine(mean_embedding(by[a]), mean_embedding(by[b])), f"{a}/{b} ({lesson})"))
            # Lesson pairs are listed once, on the women's row.
            lp = ""
            if sex == "W" and lesson_pairs:
                worst = max(lesson_pairs)
                lp = f"{sum(1 for c, _ in lesson_pairs if c >= 0.70)} of {len(lesson_pairs)} | {worst[1]} {worst[0]:.2f}"
            else:
                lp = " | "
            print(f"| {s} | {sex} | {len(names)} | {high} of {len(pairs)} |"
                  f" {f'{top[1]}/{top[2]} {top[0]:.2f}' if top else '–'} | {lp} |")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("sets", nargs="+", help="LABEL=CACHE")
    ap.add_argument("--whisper", default="openai/whisper-base")
    ap.add_argument("--details", default="")
    ap.add_argument("--jobs", type=int, default=max(1, min(8, (os.cpu_count() or 2) // 2)))
    a = ap.parse_args()
    pages = []
    for s in a.sets:
        label, _, cache = s.partition("=")
        if not cache:
            sys.exit(f"listen: '{s}' is not LABEL=CACHE")
        pages += read_pages(label, cache)
    # Each worker process has its recogniser and encoder, on one thread:
    # the models run fastest so, several lines at a time.
    from concurrent.futures import ProcessPoolExecutor
    import multiprocessing

    with ProcessPoolExecutor(a.jobs, multiprocessing.get_context("fork"), initializer=start_worker,
                             initargs=(a.whisper,)) as pool:
        for i, (p, got) in enumerate(zip(pages, pool.map(listen_to, pages, chunksize=4))):
            p.update(got)
            if (i + 1) % 50 == 0:
                print(f"listen: {i + 1} of {len(pages)} lines", file=sys.stderr)
    if a.details:
        with open(a.details, "w", encoding="utf-8") as out:
            for p in pages:
                out.write(f"{p['set']}\t{p['voice']}\t{p['speaker']}\t{p['errors']}/{p['words']}\t{p['mos']:.2f}\t"
                          f"{p['text']}\t{p['heard']}\n")
    report(pages)


if __name__ == "__main__":
    main()
