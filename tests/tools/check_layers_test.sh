#!/usr/bin/env bash
# The layer check on a small tree of its own: each way of writing a back edge (quotes, angle
# brackets, ../, a test kit above the test, game code reaching into the tests) fails the check,
# and so the build step that runs it; allowed includes pass. Then the real tree: it passes and
# prints the folder graph.
set -uo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/tools" "$tree/foundation" "$tree/combat" "$tree/abilities" "$tree/tests/combat" "$tree/tests/support"
cp "$source_dir/tools/check_layers.sh" "$source_dir/tools/layers.txt" "$tree/tools/"
echo '#pragma once' > "$tree/foundation/settings.h"
echo '#pragma once' > "$tree/abilities/ability.h"
echo '#pragma once' > "$tree/combat/health.h"
echo '#pragma once' > "$tree/tests/support/fighting_entity.h"
echo '#pragma once' > "$tree/tests/support/projectile_kit.h"
failures=0

# expect PASS|FAIL FILE LINE: writes the line into FILE (under the tree) and checks it alone.
expect() {
  local want=$1 file=$2 line=$3
  printf '%s\n' "$line" > "$tree/$file"
  local out
  out=$(bash "$tree/tools/check_layers.sh" "$file" 2>&1)
  local rc=$?
  if { [ "$want" = PASS ] && [ $rc -ne 0 ]; } || { [ "$want" = FAIL ] && [ $rc -eq 0 ]; }; then
    echo "expected $want for $file: $line (exit $rc)"; echo "$out"; failures=$((failures + 1))
  fi
}

expect PASS combat/health.cpp '#include "foundation/settings.h"'
expect PASS combat/health.cpp '#include <foundation/settings.h>'
expect PASS combat/health.cpp '#include "health.h"'
expect PASS combat/health.cpp '#include "../foundation/settings.h"'
expect PASS combat/health.cpp '#include <vector>'
expect FAIL combat/health.cpp '#include "abilities/ability.h"'
expect FAIL combat/health.cpp '#include <abilities/ability.h>'
expect FAIL combat/health.cpp '#include "../abilities/ability.h"'
expect FAIL combat/health.cpp '  #  include   <abilities/ability.h>'
expect PASS tests/combat/health_test.cpp '#include "support/fighting_entity.h"'
expect FAIL tests/combat/health_test.cpp '#include "support/projectile_kit.h"'
expect FAIL tests/combat/health_test.cpp '#include "../../abilities/ability.h"'
expect FAIL combat/health.cpp '#include "tests/support/fighting_entity.h"'

# The whole real tree: clean, with the graph it measured.
graph=$(bash "$source_dir/tools/check_layers.sh" 2>&1)
rc=$?
if [ $rc -ne 0 ] || ! grep -q '^  combat: .*foundation/shared(' <<<"$graph" || ! grep -q 'No folder includes a folder above it' <<<"$graph"; then
  echo "the real tree should pass and print its folder graph (exit $rc):"; echo "$graph"; failures=$((failures + 1))
fi

[ $failures -eq 0 ] && echo "layer check: all cases as expected"
exit $((failures > 0))
