#!/usr/bin/env bash
# Fails when a file includes a folder its layer may not use (see tools/layers.txt).
#   tools/check_layers.sh            checks the whole tree and prints the folder graph it measured
#   tools/check_layers.sh FILE...    checks only those files
# Every include counts, quoted or in angle brackets, and a path is resolved as the compiler finds
# it: a quoted one first beside the including file (so "../x/y.h" counts as the folder it
# reaches), then from the top of the tree, and for tests and benchmarks from tests/ and bench/.
set -uo pipefail
cd "$(dirname "$0")/.."
graph=0
if [ $# -eq 0 ]; then
  graph=1
  set -- $(git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' 2>/dev/null \
           || find . -name '*.h' -o -name '*.cpp' | sed 's#^\./##')
fi
root=$(pwd)
set -- "${@#$root/}"
known=$(mktemp)
trap 'rm -f "$known"' EXIT
{ git ls-files --cached --others --exclude-standard -- '*.h' '*.hpp' '*.cpp' 2>/dev/null \
    || find . \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) | sed 's#^\./##'; } > "$known"
# Files named on the command line are known too (a file not yet added to git).
printf '%s\n' "$@" >> "$known"
awk -v graph="$graph" '
  function owner(path,   best, l, stem) {
    stem = path; sub(/\.[a-z]+$/, "", stem)
    if (stem in kit) return kit[stem]
    if (index(path, "tests/") == 1 || index(path, "bench/") == 1) sub(/^[a-z]+\//, "", path)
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
  # a/b/../c -> a/c, ./a -> a
  function normal(path,   n, parts, out, m, i) {
    n = split(path, parts, "/"); m = 0
    for (i = 1; i <= n; i++) {
      if (parts[i] == "." || parts[i] == "") continue
      if (parts[i] == ".." && m > 0 && out[m] != "..") { m--; continue }
      out[++m] = parts[i]
    }
    path = ""
    for (i = 1; i <= m; i++) path = path (i > 1 ? "/" : "") out[i]
    return path
  }
  function resolve(inc, quoted,   dir, c) {
    if (quoted) {
      dir = file; if (!sub(/\/[^\/]*$/, "", dir)) dir = ""
      c = normal((dir != "" ? dir "/" : "") inc)
      if (c in known) return c
    }
    c = normal(inc)
    if (c in known) return c
    if (index(file, "tests/") == 1 || index(file, "bench/") == 1) {
      if (index(file, "bench/") == 1 && ("bench/" c) in known) return "bench/" c
      if (("tests/" c) in known) return "tests/" c
    }
    return c
  }
  FILENAME == ARGV[1] {
    sub(/#.*/, ""); if ($0 !~ /:/) next
    if ($1 == "kit") {
      rest = $0; sub(/^[^:]*:/, "", rest); gsub(/ /, "", rest)
      names = $0; sub(/^kit[ \t]+/, "", names); sub(/:.*/, "", names)
      n = split(names, parts, " ")
      for (i = 1; i <= n; i++) kit[parts[i]] = rest
      next
    }
    name = $0; sub(/:.*/, "", name); gsub(/ /, "", name)
    rest = $0; sub(/^[^:]*:/, "", rest); gsub(/^ +| +$/, "", rest)
    deps[name] = rest
    order[++layers] = name
    next
  }
  FILENAME == ARGV[2] { known[$0] = 1; next }
  FNR == 1 {
    file = FILENAME
    layer = owner(file)
    if (layer != "") close_over(layer)
    testing = index(file, "tests/") == 1 || index(file, "bench/") == 1
  }
  /^[ \t]*#[ \t]*include[ \t]*["<]/ {
    inc = $0; sub(/^[^"<]*["<]/, "", inc); quoted = $0 ~ /include[ \t]*"/
    sub(/[">].*/, "", inc)
    path = resolve(inc, quoted)
    if (!testing && (index(path, "tests/") == 1 || index(path, "bench/") == 1)) {
      printf "%s:%d: game code includes the test code %s\n", file, FNR, path; bad = 1; next
    }
    target = owner(path)
    if (target == "") next
    if (path ~ /\/detail\// && index(layer, "engine/") != 1) { printf "%s:%d: includes the internal %s\n", file, FNR, inc; bad = 1; next }
    if (layer == "") next
    if (layer != target) edges[layer, target]++
    if (!((layer, target) in allowed)) { printf "%s:%d: %s may not include %s (%s)\n", file, FNR, layer, inc, target; bad = 1 }
  }
  END {
    if (graph) {
      print "Folder graph (folder: the folders it includes, with the number of includes):"
      for (i = 1; i <= layers; i++) {
        line = ""
        for (j = 1; j <= layers; j++)
          if ((order[i], order[j]) in edges) line = line " " order[j] "(" edges[order[i], order[j]] ")"
        printf "  %s:%s\n", order[i], line == "" ? " -" : line
      }
      print bad ? "Some folder includes a folder above it (listed above)." : "No folder includes a folder above it."
    }
    exit bad
  }
' tools/layers.txt "$known" "$@"
