#!/usr/bin/env python3
"""The string checker finds each kind of gap on a small strings folder, and passes a complete one."""

import json
import subprocess
import sys
import tempfile
from pathlib import Path

TOOL = Path(__file__).resolve().parents[2] / "tools" / "missing_strings.py"
ENGLISH = {"Hit": "Hit for {0:N1}", "Tag": "<color=#FFB51F>{0}</color>\nnext", "Plain": "Plain", "Bold": "<b>Go</b>"}

# (language, table text or None for no file, expected exit code, words the report must hold)
CASES = [
    ("de", dict(ENGLISH), 0, ["de: 4/4 keys, 0 missing, 0 mismatched"]),
    ("de", None, 1, ["table missing (4 keys)"]),
    ("de", {**ENGLISH, "Plain": "  "}, 1, ["1 missing", "missing: Plain"]),
    ("de", {k: v for k, v in ENGLISH.items() if k != "Hit"}, 1, ["missing: Hit"]),
    ("de", {**ENGLISH, "Hit": "Treffer für {0}"}, 1, ["markup differs: Hit"]),
    ("de", {**ENGLISH, "Tag": "<color=#FFB51F>{0}</color> weiter"}, 1, ["markup differs: Tag"]),
    ("de", {**ENGLISH, "Bold": "Los"}, 1, ["markup differs: Bold"]),
    ("de", {**ENGLISH, "Old": "Alt"}, 1, ["not in English: Old"]),
    ("de", "{ not json", 1, ["cannot be read"]),
    ("de", ["a list"], 1, ["is not an object"]),
    ("de", '{"Hit": "Treffer {0:N1}", "Tag": "<color=#FFB51F>{0}</color>\\nweiter", "Plain": "Schlicht", '
           '"Bold": "<b>Los</b>", "Plain": "Einfach"}', 1, ["key written twice: Plain"]),
]


def run(root, *args):
    done = subprocess.run([sys.executable, str(TOOL), "--root", str(root), "-v", *args],
                          capture_output=True, text=True)
    return done.returncode, done.stdout


def main():
    failures = []
    for lang, table, want_code, want_words in CASES:
        with tempfile.TemporaryDirectory() as tmp:
            root = Path(tmp)
            (root / "en").mkdir()
            (root / "en" / "T.json").write_text(json.dumps(ENGLISH), encoding="utf-8")
            if table is not None:
                (root / lang).mkdir()
                text = table if isinstance(table, str) else json.dumps(table, ensure_ascii=False)
                (root / lang / "T.json").write_text(text, encoding="utf-8")
            code, out = run(root, "--lang", lang)
            if code != want_code or any(w not in out for w in want_words):
                failures.append(f"{table!r}: exit {code}, wanted {want_code} and {want_words}\n{out}")
            # Without --lang every other language is checked too, and those have no tables.
            code, out = run(root)
            if code != 1 or "zh-Hant: 0/4 keys" not in out:
                failures.append(f"all languages: exit {code}\n{out}")
    # --offered reads the game's language list: a language it offers without texts fails, and a
    # file without the list fails rather than checking nothing.
    offered = 'const std::vector<Locale>& AllLocales() {\n    static const std::vector<Locale> locales = {\n' \
              '        {"en", "English"}, {"de", "Deutsch"},\n        {"xx", "Neu"},\n    };\n}\n'
    for source, want_code, want_words in [(offered, 1, ["de: 4/4 keys", "xx: 0/4 keys"]),
                                          (offered.replace('{"xx", "Neu"},', ""), 0, ["de: 4/4 keys"]),
                                          ("int main() {}\n", 1, ["no language list"])]:
        with tempfile.TemporaryDirectory() as tmp:
            root = Path(tmp)
            for lang in ("en", "de"):
                (root / lang).mkdir()
                (root / lang / "T.json").write_text(json.dumps(ENGLISH), encoding="utf-8")
            (root / "localization.cpp").write_text(source, encoding="utf-8")
            code, out = run(root, "--offered", str(root / "localization.cpp"))
            if code != want_code or any(w not in out for w in want_words) or "fr:" in out:
                failures.append(f"offered list: exit {code}, wanted {want_code} and {want_words}\n{out}")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
