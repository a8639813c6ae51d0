#!/usr/bin/env bash
# Runs tools/speech-report/listen.py in a virtual environment of its own
# (made on first use in build/venv-listen, or $LISTEN_VENV); its models come
# from huggingface.co by name on first use.
#   tools/speech-report/listen.sh new=build/coursebuild-cache [old=OTHER-CACHE] [--details FILE]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
venv=${LISTEN_VENV:-$here/../../build/venv-listen}
bash "$here/../python-env.sh" "$venv" "$here/requirements.txt" >&2
exec "$venv/bin/python" "$here/listen.py" "$@"
