#!/usr/bin/env bash
# Runs the worker's tests (node --test) on LUMAVEIL_NODE, else node, against the models installed in
# LUMAVEIL_RECOGNITION_DATA. Exit 77, skipped, when they are not installed.
set -u
data=${LUMAVEIL_RECOGNITION_DATA:-}
if [[ -z "$data" || ! -f "$data/models.json" ]]; then
  echo "skipped: the line models are not installed in '$data' (scripts/install-recognition-models installs them)"
  exit 77
fi
exec "${LUMAVEIL_NODE:-node}" --test "$(dirname "$0")"/*.test.cjs
