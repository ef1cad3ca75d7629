#!/usr/bin/env bash
# Builds Kestrum in every configuration the project supports and runs its
# tests. Each step is a script in tools/test.d, run in name order; the run
# fails when any step fails, after all of them have run.
# Usage: tools/test.sh [step-name-pattern]
set -uo pipefail
export KESTRUM_ROOT=$(cd "$(dirname "$0")/.." && pwd)
export KESTRUM_JOBS=${KESTRUM_JOBS:-$(nproc)}
"$KESTRUM_ROOT/tools/deps.sh" || exit 1
pattern=${1:-}
failed=()
for step in "$KESTRUM_ROOT"/tools/test.d/*.sh; do
  name=$(basename "$step" .sh)
  [ -n "$pattern" ] && [[ "$name" != *$pattern* ]] && continue
  echo "=== $name"
  start=$SECONDS
  if bash "$step"; then
    echo "=== $name: passed ($((SECONDS - start)) s)"
  else
    echo "=== $name: FAILED ($((SECONDS - start)) s)"
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed steps: ${failed[*]}"
  exit 1
fi
echo "all steps passed"
