"""Speaks for the course build through Piper voices, one request a line.

Run by coursebuild as a child process (one per worker thread), with the
Python of the build's virtual environment:

    piper_voice.py --cache DIR [--voices DIR]

Each line on standard input is a JSON object:

    {"fetch": "en_GB-cori-high"}
        makes sure the model is at hand (read from --voices DIR, else
        downloaded by name from the rhasspy/piper-voices model repository
        into --cache DIR) and answers "ok PATH";
    {"model": NAME, "text": ..., "out": WAV, "length_scale": 1.1,
     "speaker": 0, "noise_scale": 0.45, "espeak": "en"}
        speaks the text (one sentence; [[ ... ]] holds phonemes of the
        engine's own) into a file of raw 32-bit little-endian floats and
        answers "ok RATE".

Any failure answers one line "error: ..." and the process goes on.

Piper's models draw random noise inside the network (the durations' and
the sound's), from a generator that runs on from sentence to sentence, so
a sentence would sound a little different each time and depend on what
was spoken before it. The build must give the same clip for the same
sentence, so each model is loaded with those draws replaced by a fixed
table of normal noise, sliced to the shape asked for: the noise becomes a
function of position alone, and the voice keeps the variety it was trained
with. One thread per process, so that no sum depends on how work is split.
"""

import argparse
import hashlib
import json
import os
import sys
from pathlib import Path

REPOSITORY = "rhasspy/piper-voices"
# Wide and long enough for any sentence: channels x frames of noise.
NOISE_CHANNELS = 256
NOISE_FRAMES = 8192
NOISE_SEED = 20270102


def model_file(name):
    """The repository's path of a model: en/en_GB/cori/high/en_GB-cori-high.onnx."""
    parts = name.split("-")
    if len(parts) != 3 or "_" not in parts[0]:
        raise ValueError(f"'{name}' is not a Piper voice name (like en_GB-cori-high)")
    lang = parts[0]
    return f"{lang.split('_')[0]}/{lang}/{parts[1]}/{parts[2]}/{name}.onnx"


def fetch(name, voices, cache):
    """The local path of a model and its .json, from the folder or the hub."""
    where = ""
    if voices:
        local = Path(voices) / f"{name}.onnx"
        if local.exists() and Path(f"{local}.json").exists():
            return local
        where = f"not in {voices}, and "
    from huggingface_hub import hf_hub_download

    path = model_file(name)
    try:
        onnx_path = hf_hub_download(REPOSITORY, path, cache_dir=cache)
        hf_hub_download(REPOSITORY, path + ".json", cache_dir=cache)
    except Exception as e:  # the hub's errors are many; one line names the model
        kind = type(e).__name__
        if "NotFound" in kind:
            first = "not found there"
        else:
            text = str(e).strip()
            first = text.splitlines()[0][:160] if text else kind
        raise FileNotFoundError(f"voice model {name}: {where}not to be had from huggingface.co/{REPOSITORY} ({first})")
    return Path(onnx_path)


def fixed_noise_model(path):
    """The model's bytes with its random draws replaced by a fixed table."""
    import numpy as np
    import onnx
    from onnx import helper, numpy_helper

    model = onnx.load(str(path))
    graph = model.graph
    rng = np.random.default_rng(NOISE_SEED)
    table = rng.standard_normal((1, NOISE_CHANNELS, NOISE_FRAMES)).astype(np.float32)
    graph.initializer.append(numpy_helper.from_array(table, "coursebuild_noise"))
    graph.initializer.append(numpy_helper.from_array(np.zeros(3, dtype=np.int64), "coursebuild_noise_start"))
    nodes = []
    replaced = 0
    for node in graph.node:
        if node.op_type != "RandomNormalLike":
            nodes.append(node)
            continue
        attrs = {a.name: helper.get_attribute_value(a) for a in node.attribute}
        if attrs.get("mean", 0.0) != 0.0 or attrs.get("scale", 1.0) != 1.0:
            raise ValueError(f"{path.name}: unexpected noise settings {attrs}")
        shape = f"{node.output[0]}_coursebuild_shape"
        nodes.append(helper.make_node("Shape", [node.input[0]], [shape]))
        nodes.append(
            helper.make_node("Slice", ["coursebuild_noise", "coursebuild_noise_start", shape], [node.output[0]])
        )
        replaced += 1
    del graph.node[:]
    graph.node.extend(nodes)
    return model.SerializeToString()


def noise_fixed_file(path, cache):
    """A file of the model with its noise fixed, made once and kept in the
    cache folder under a hash of the model's bytes and of the table: the
    change takes a second or two of a "high" model's loading."""
    digest = hashlib.sha256(f"{NOISE_SEED} {NOISE_CHANNELS} {NOISE_FRAMES}\n".encode())
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    kept = Path(cache) / "noise-fixed" / f"{path.name[:-5]}-{digest.hexdigest()[:32]}.onnx-fixed"
    if not kept.exists():
        kept.parent.mkdir(parents=True, exist_ok=True)
        tmp = kept.with_name(f"{kept.name}.{os.getpid()}.part")
        tmp.write_bytes(fixed_noise_model(path))
        os.replace(tmp, kept)
    return kept


class Speaker:
    def __init__(self, voices, cache):
        self.voices = voices
        self.cache = cache
        self.loaded = {}

    def voice(self, name):
        if name not in self.loaded:
            import onnxruntime
            from piper import PiperVoice
            from piper.config import PiperConfig

            path = fetch(name, self.voices, self.cache)
            with open(f"{path}.json", encoding="utf-8") as f:
                config = PiperConfig.from_dict(json.load(f))
            options = onnxruntime.SessionOptions()
            options.intra_op_num_threads = 1
            options.inter_op_num_threads = 1
            session = onnxruntime.InferenceSession(
                str(noise_fixed_file(path, self.cache)), sess_options=options, providers=["CPUExecutionProvider"]
            )
            self.loaded[name] = PiperVoice(session=session, config=config)
        return self.loaded[name]

    def speak(self, r):
        import numpy as np
        from piper import SynthesisConfig

        v = self.voice(r["model"])
        # The accent the words are turned into phonemes in: espeak-ng's en
        # (British) or en-us, whatever the model was trained on.
        if "espeak" in r:
            v.config.espeak_voice = r["espeak"]
        config = SynthesisConfig(
            speaker_id=r.get("speaker"),
            length_scale=r.get("length_scale"),
            noise_scale=r.get("noise_scale"),  # absent: the model's own
            normalize_audio=False,
        )
        chunks = [c.audio_float_array for c in v.synthesize(r["text"], config)]
        if not chunks:
            raise ValueError("no speech")
        # The engine splits at its own sentence ends; the build sends one
        # sentence, so the pieces are joined as they come.
        audio = np.concatenate(chunks).astype(np.float32)
        tmp = r["out"] + ".part"
        with open(tmp, "wb") as f:
            f.write(audio.astype("<f4").tobytes())
        os.replace(tmp, r["out"])
        return v.config.sample_rate


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--cache", required=True)
    p.add_argument("--voices", default="")
    a = p.parse_args()
    speaker = Speaker(a.voices, a.cache)
    for line in sys.stdin:
        if not line.strip():
            continue
        try:
            r = json.loads(line)
            if "fetch" in r:
                path = fetch(r["fetch"], a.voices, a.cache)
                noise_fixed_file(path, a.cache)  # once, before the workers load it
                answer = f"ok {path}"
            else:
                answer = f"ok {speaker.speak(r)}"
        except Exception as e:  # every failure is one line for the build to report
            answer = "error: " + " ".join(str(e).split())
        sys.stdout.write(answer + "\n")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
