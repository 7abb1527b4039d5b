#!/usr/bin/env python3
"""Lists string-table keys that a language lacks, or whose texts lose markup.

For every table in data/strings/en/, each other language must have the same
keys with non-empty texts, each written once, and every text must keep the English placeholders
({0}, {1:N1}...), rich-text tags (<color=...>, </color>, <b>, </b>) and line
breaks; keys English no longer has are reported too. Exit code 1 when
anything is missing, mismatched or left over.

    tools/missing_strings.py             # every language
    tools/missing_strings.py --lang de   # one language
    tools/missing_strings.py -v          # also list each key
    tools/missing_strings.py --offered engine/text/localization.cpp
                                         # the languages the game's list offers
"""

import argparse
import json
import re
import sys
from collections import Counter
from pathlib import Path

LANGS = ["fr", "de", "it", "pt", "ru", "es", "zh-Hans", "zh-Hant"]
MARKUP = re.compile(r"\{\d+(?::[^}]*)?\}|</?color(?:=[^>]*)?>|</?b>|\n")


def markup(text):
    return Counter(MARKUP.findall(text))


def load(path, problems):
    twice = []

    def pairs(items):
        seen = set()
        for k, _ in items:
            if k in seen:
                twice.append(k)
            seen.add(k)
        return dict(items)

    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f, object_pairs_hook=pairs)
    except (OSError, ValueError) as e:
        problems.append(f"{path}: cannot be read: {e}")
        return None
    # The game keeps only the last of a key written twice, so the first text is silently lost.
    for k in twice:
        problems.append(f"{path}: key written twice: {k}")
    if not isinstance(data, dict):
        problems.append(f"{path}: is not an object of key: text")
        return None
    return data


def check_lang(root, lang, english, verbose):
    missing, mismatched, stale, problems = 0, 0, 0, []
    lines = []
    for table, en in english.items():
        path = root / lang / table
        if not path.exists():
            missing += len(en)
            lines.append(f"  {table}: table missing ({len(en)} keys)")
            continue
        other = load(path, problems)
        if other is None:
            missing += len(en)
            continue
        lost = [k for k in en if not isinstance(other.get(k), str) or not other[k].strip()]
        bad = [k for k in en if k not in lost and isinstance(en[k], str)
               and markup(en[k]) != markup(other[k])]
        extra = [k for k in other if k not in en]
        missing += len(lost)
        mismatched += len(bad)
        stale += len(extra)
        if lost or bad or extra:
            lines.append(f"  {table}: {len(lost)} missing, {len(bad)} mismatched"
                         + (f", {len(extra)} not in English" if extra else ""))
            if verbose:
                lines += [f"    missing: {k}" for k in lost]
                lines += [f"    markup differs: {k}: {en[k]!r} -> {other[k]!r}" for k in bad]
                lines += [f"    not in English: {k}" for k in extra]
    total = sum(len(t) for t in english.values())
    print(f"{lang}: {total - missing}/{total} keys, {missing} missing, {mismatched} mismatched")
    for line in problems + lines:
        print(line)
    return missing + mismatched + stale + len(problems) == 0


def offered_langs(path):
    """The codes of the game's language list (AllLocales() in FILE), English left out."""
    try:
        source = path.read_text(encoding="utf-8")
    except OSError as e:
        return None, f"{path}: cannot be read: {e}"
    body = re.search(r"AllLocales\(\)\s*\{(.*?)\n\}", source, re.S)
    codes = re.findall(r'\{\s*"([A-Za-z-]+)"\s*,\s*"', body.group(1)) if body else []
    if "en" not in codes:
        return None, f"{path}: no language list with English found"
    return [c for c in codes if c != "en"], None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--lang", choices=LANGS, help="check only this language")
    parser.add_argument("--root", default=Path(__file__).resolve().parent.parent / "data" / "strings",
                        type=Path, help="the strings folder (default: data/strings)")
    parser.add_argument("-v", "--verbose", action="store_true", help="list every key")
    parser.add_argument("--offered", type=Path, metavar="FILE",
                        help="check every language the game's list in FILE offers, not the built-in list")
    args = parser.parse_args()

    langs = [args.lang] if args.lang else LANGS
    if args.offered:
        langs, error = offered_langs(args.offered)
        if error:
            print(error)
            return 1

    problems = []
    english = {}
    for path in sorted((args.root / "en").glob("*.json")):
        table = load(path, problems)
        if table is not None:
            english[path.name] = table
    if problems or not english:
        for p in problems or [f"{args.root / 'en'}: no English tables"]:
            print(p)
        return 1

    ok = True
    for lang in langs:
        ok = check_lang(args.root, lang, english, args.verbose) and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
