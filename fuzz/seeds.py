#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora: manifests from the small fixture
pack and the bundled course's root scene, and the scripts of the whole-player
tests. Usage: seeds.py SOURCE_DIR OUT_DIR"""
import json
import pathlib
import re
import sys

src, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
packs, scripts = out / "pack_loader", out / "script"
packs.mkdir(parents=True, exist_ok=True)
scripts.mkdir(parents=True, exist_ok=True)

mini = src / "tests" / "fixtures" / "mini"
(packs / "mini").write_bytes((mini / "pack.json").read_bytes())
# The fixture's manifest with its include given as more.json after a NUL.
manifest = json.loads((mini / "pack.json").read_text())
manifest["include"] = ["more.json"]
(packs / "mini-more").write_bytes(json.dumps(manifest).encode() + b"\0" + (mini / "lesson.json").read_bytes())

# The bundled course's root scene and controls under a manifest of their own;
# its pictures lie in art/ beside the scratch pack.
ui = json.loads((src / "course" / "ui" / "main.json").read_text())
clips = [n for n, s in ui["symbols"].items() if s.get("kind", "clip") == "clip"]
course = {
    "format": 1,
    "stage": {"width": 1920, "height": 1080, "fps": 24},
    "fonts": [{"family": "Andika", "file": "fonts/Andika-Regular.ttf"},
              {"family": "Andika", "file": "fonts/Andika-Regular.ttf", "bold": True}],
    "root": clips[0],
    "symbols": ui["symbols"],
}
(packs / "course-ui").write_text(json.dumps(course))

for sh in sorted((src / "tests" / "scripts").glob("*.sh")):
    for i, body in enumerate(re.findall(r"<<'SCRIPT'\n(.*?)\nSCRIPT\n", sh.read_text(), re.S)):
        (scripts / f"{sh.stem}-{i}").write_text(body + "\n")

# Symbols each placing ten of the next on one frame: four levels make 11,111
# clips, which the stage's target builds and ticks; a fifth passes the bound
# on clips and is refused. Mutations of either reach both sides of it.
for levels in (4, 5):
    fan = {"d0": {}}
    for level in range(1, levels + 1):
        fan[f"d{level}"] = {"items": [{"child": f"c{i}", "symbol": f"d{level - 1}"} for i in range(10)]}
    deep = dict(manifest, symbols=dict(manifest["symbols"], **fan))
    deep["symbols"]["main"] = dict(deep["symbols"]["main"])
    deep["symbols"]["main"]["items"] = deep["symbols"]["main"]["items"] + [{"child": "fan", "symbol": f"d{levels}"}]
    (packs / f"fan-out-{levels}").write_bytes(json.dumps(deep).encode() + b"\0" + (mini / "lesson.json").read_bytes())
