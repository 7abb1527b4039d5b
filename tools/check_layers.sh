#!/usr/bin/env bash
# Fails when a file includes a folder its layer may not use (see tools/layers.txt).
#   tools/check_layers.sh            checks the whole tree
#   tools/check_layers.sh FILE...    checks only those files
set -uo pipefail
cd "$(dirname "$0")/.."
if [ $# -eq 0 ]; then
  set -- $(git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' 2>/dev/null \
           || find . -name '*.h' -o -name '*.cpp' | sed 's#^\./##')
fi
root=$(pwd)
set -- "${@#$root/}"
awk '
  function owner(path,   best, l) {
    best = ""
    for (l in deps) if ((path == l || index(path, l "/") == 1) && length(l) > length(best)) best = l
    return best
  }
  function close_over(l,   n, parts, i, d, e) {
    if (l in closed) return
    closed[l] = 1
    allowed[l, l] = 1
    n = split(deps[l], parts, " ")
    for (i = 1; i <= n; i++) {
      d = parts[i]
      if (d == "engine") { for (e in deps) if (index(e, "engine/") == 1) { close_over(e); merge(l, e) } continue }
      close_over(d); merge(l, d)
    }
  }
  function merge(l, d,   k, p) {
    for (k in allowed) { split(k, p, SUBSEP); if (p[1] == d) allowed[l, p[2]] = 1 }
  }
  FNR == NR {
    sub(/#.*/, ""); if ($0 !~ /:/) next
    name = $0; sub(/:.*/, "", name); gsub(/ /, "", name)
    rest = $0; sub(/^[^:]*:/, "", rest); gsub(/^ +| +$/, "", rest)
    deps[name] = rest
    next
  }
  FNR == 1 {
    file = FILENAME; mirror = file
    if (index(file, "tests/") == 1 || index(file, "bench/") == 1) sub(/^[a-z]+\//, "", mirror)
    layer = owner(mirror)
    if (layer != "") close_over(layer)
  }
  /^[ \t]*#[ \t]*include[ \t]*"/ {
    inc = $0; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
    target = owner(inc)
    if (target == "") next
    if (inc ~ /\/detail\// && index(layer, "engine/") != 1) { printf "%s:%d: includes the internal %s\n", file, FNR, inc; bad = 1; next }
    if (layer == "") next
    if (!((layer, target) in allowed)) { printf "%s:%d: %s may not include %s (%s)\n", file, FNR, layer, inc, target; bad = 1 }
  }
  END { exit bad }
' tools/layers.txt "$@"
