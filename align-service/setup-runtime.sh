#!/bin/sh
# Builds runtime/ beside this script from this machine's Python: runtime/python
# (the interpreter the program starts the service with) and runtime/venv (the
# service's packages, from requirements.txt beside the service when there is one).
# runtime/models, bundled models, is left as it is.
#
#   align-service/setup-runtime.sh        PYTHON=/path/to/python3 to choose the interpreter
#
# Exit status: 0 built; 2 the service script is missing; 3 this machine cannot build it.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
runtime="$here/runtime"
python=${PYTHON:-python3}

say() { printf 'setup-runtime.sh: %s\n' "$*" >&2; }

if [ ! -f "$here/align_server.py" ]; then
    cat >&2 <<EOF
setup-runtime.sh: the alignment service is missing: there is no $here/align_server.py.
The service is not part of this repository, so auto-time cannot run until you add it. Either
  - put the service script at $here/align_server.py (its package list, if it has one,
    at $here/requirements.txt) and run this script again; or
  - point the program at a service kept elsewhere, with these variables:
      BRUMEL_ALIGN_PYTHON  an interpreter that has the service's packages
      BRUMEL_ALIGN_SCRIPT  the service script (align_server.py)
      BRUMEL_ALIGN_MODELS  a model folder (optional; models are otherwise downloaded on first use)
Nothing was built.
EOF
    exit 2
fi

if ! command -v "$python" >/dev/null 2>&1; then
    say "no Python interpreter \"$python\" on this machine: install python3 and python3-venv, or set PYTHON to one. Nothing was built."
    exit 3
fi
if ! "$python" -c 'import sys, venv; sys.exit(sys.version_info < (3, 8))' >/dev/null 2>&1; then
    say "\"$python\" cannot make a virtual environment (it needs Python 3.8 or later with its venv module; on Debian install python3-venv). Nothing was built."
    exit 3
fi

# A venv made again in place; one moved afterwards would keep its old paths.
rm -rf "$runtime/python" "$runtime/venv"
mkdir -p "$runtime"
if ! "$python" -m venv --without-pip "$runtime/python"; then
    say "could not make $runtime/python with \"$python\"."
    exit 3
fi

requirements="$here/requirements.txt"
if [ -f "$requirements" ]; then
    if ! "$python" -m venv "$runtime/venv" || ! "$runtime/venv/bin/python3" -m pip install -r "$requirements"; then
        say "could not install the service's packages from $requirements into $runtime/venv."
        exit 3
    fi
else
    "$python" -m venv --without-pip "$runtime/venv"
    say "no requirements.txt beside the service: runtime/venv holds no packages of its own."
fi

version=$("$runtime/python/bin/python3" -c 'import sys; print("%d.%d" % sys.version_info[:2])')
say "built $runtime with Python $version ($(command -v "$python"))."
