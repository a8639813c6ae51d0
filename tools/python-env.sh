#!/usr/bin/env bash
# Makes (or brings up to date) the Python virtual environment of a build:
#   tools/python-env.sh VENV_DIR REQUIREMENTS...
# Installs from the package index only when the requirements changed since
# the last run; never touches the system's Python.
set -euo pipefail
venv=$1
shift
stamp="$venv/requirements.sha256"
want=$(cat "$@" | sha256sum | cut -d' ' -f1)
if [ -x "$venv/bin/python" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
  exit 0
fi
python3 -m venv "$venv"
args=()
for r in "$@"; do args+=(-r "$r"); done
echo "python-env: installing ${*##*/} into $venv"
"$venv/bin/python" -m pip install --quiet --disable-pip-version-check "${args[@]}"
echo "$want" >"$stamp"
