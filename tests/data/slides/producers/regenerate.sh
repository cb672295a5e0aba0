#!/usr/bin/env bash
# Writes the decks of this folder and of ../faults anew with the pptxgenjs
# version that package-lock.json pins, installed into a scratch folder
# outside the repository. Only for changing the decks: the tests read the
# decks as they are stored and never reach a package registry.
#   bash regenerate.sh [SCRATCH_FOLDER]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scratch=${1:-$(mktemp -d)}
cp "$here/package.json" "$here/package-lock.json" "$scratch/"
(cd "$scratch" && npm ci --no-audit --no-fund >/dev/null)
export NODE_PATH="$scratch/node_modules"
node "$here/make_pptxgenjs_decks.js" "$here"
node "$here/../faults/make_fault_decks.js" "$here/../faults"
