#!/usr/bin/env python3
"""Writes the tower's floors (data/tower/floor_001.json .. floor_100.json) and carries every enemy
level table in data/stats/enemies/ up to the highest level a floor rolls. Run from anywhere; it
rewrites those files in place and leaves the rest of data/ alone. gen_dungeon_data.py calls it
after writing the enemy kinds, so the stat sheets it scales come out at full length too.

Floors: the first four climb from the small graphs to the large one; every fifth floor (a boss
floor) is a shorter one, so the boss is met with what the floor gave; the last floor is the
Zenith's single hall before its boss.

Levels: a designer writes the first DESIGNED_LEVELS levels of a sheet; the rest keep growing at
half the rate of the sheet's last designed step, so late floors stay climbable with late gear
instead of outrunning it. Only the numbers of each "levels" list change; the file's layout stays.
"""
import json, os, re, uuid

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
NS = uuid.UUID("6f1c2a9e-3b7d-4c55-9a0e-2d8f4b1c7e31")

FLOORS = 100
# Enemy levels go up to 99 (the level roll caps there); one entry more keeps a level-100 read honest.
LEVELS = 100
DESIGNED_LEVELS = 60


def floor_graphs(number):
    """The room node graphs floor `number` (from 1) may be built from."""
    if number == FLOORS:
        return ["Zenith_A"]
    early = {1: ["Small_A", "Small_B"], 2: ["Small_B", "Medium_A"], 3: ["Medium_A", "Medium_B"],
             4: ["Medium_B", "Large_A"]}
    if number in early:
        return early[number]
    if number % 5 == 0:
        return ["Small_A", "Medium_A"] if number <= 45 else ["Medium_A", "Medium_B"]
    if number <= 10:
        return ["Medium_A", "Medium_B"]
    if number <= 40:
        return ["Medium_B", "Large_A"]
    return ["Medium_A", "Medium_B", "Large_A"]


def write_floors():
    folder = os.path.join(DATA, "tower")
    os.makedirs(folder, exist_ok=True)
    wanted = set()
    for number in range(1, FLOORS + 1):
        # Three digits, so the floors sort in climbing order wherever files are listed.
        name = "floor_%03d.json" % number
        wanted.add(name)
        address = "Tower/Floor%03d" % number
        path = os.path.join(folder, name)
        guid = json.load(open(path))["guid"] if os.path.exists(path) else str(uuid.uuid5(NS, address))
        asset = {"type": "DungeonLevelSO", "address": address, "labels": ["TowerFloor"], "guid": guid,
                 "data": {"levelName": "Floor %d" % number, "roomNodeGraphList": ["Graphs/" + g for g in floor_graphs(number)]}}
        with open(path, "w") as f:
            json.dump(asset, f, indent=2)
            f.write("\n")
    for name in os.listdir(folder):
        if name.startswith("floor_") and name.endswith(".json") and name not in wanted:
            os.remove(os.path.join(folder, name))


def extended(levels):
    designed = levels[:DESIGNED_LEVELS]
    if len(designed) < 2:
        return levels
    previous = designed[-2]
    rate = ((designed[-1] / previous - 1.0) / 2.0) if previous else 0.0
    out = list(designed)
    value = designed[-1]
    while len(out) < LEVELS:
        value *= 1.0 + rate
        out.append(round(value, 1))
    return out


LEVELS_LIST = re.compile(r'("levels":\s*\[)([^\]]*)(\])')


def number_text(value, keep_point):
    if float(value).is_integer():
        return "%d.0" % value if keep_point else "%d" % value
    return repr(round(float(value), 1))


def extend_sheet(path):
    text = open(path).read()

    def replace(match):
        body = match.group(2)
        values = json.loads("[" + body + "]")
        longer = extended(values)
        if longer == values:
            return match.group(0)
        keep_point = re.search(r"\b\d+\.0\b", body) is not None
        numbers = [number_text(v, keep_point) for v in longer]
        if "\n" in body:
            indent = re.match(r"\s*", body).group(0)
            closing = body[len(body.rstrip()):]
            return match.group(1) + indent + ("," + indent).join(numbers) + closing + match.group(3)
        return match.group(1) + ", ".join(numbers) + match.group(3)

    new_text = LEVELS_LIST.sub(replace, text)
    if new_text != text:
        with open(path, "w") as f:
            f.write(new_text)


def extend_enemy_levels():
    folder = os.path.join(DATA, "stats", "enemies")
    for name in sorted(os.listdir(folder)):
        if name.endswith(".json"):
            extend_sheet(os.path.join(folder, name))


def main():
    write_floors()
    extend_enemy_levels()


if __name__ == "__main__":
    main()
