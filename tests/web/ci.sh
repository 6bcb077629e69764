#!/usr/bin/env bash
# The web build played in headless Chromium: builds build-web (the libraries once, from the
# Debian sources) and runs tests/web/run.py against it on 127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")/../.."
./scripts/web.sh build
python3 tests/web/run.py build-web build-web/test-shots
