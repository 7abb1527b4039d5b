#!/usr/bin/env python3
"""Writes the dungeon's designer data: the room node kinds, the room node graphs, the tower
floors, the room templates of every biome (tile maps, doorways, spawn and path cells), the enemy
kinds the templates draw from, the spawner tuning and the biome settings. Run from the repository
root; it rewrites data/dungeon/, data/enemies/kinds/ and data/tower/ in place."""
import json, os, uuid

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
NS = uuid.UUID("6f1c2a9e-3b7d-4c55-9a0e-2d8f4b1c7e31")
BIOMES = ["Castle", "Grassland", "Desert", "Snowland", "Caves", "Wetland", "Temple", "Zenith"]


def write(path, type_, address, data, labels):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    asset = {"type": type_, "address": address, "labels": labels, "guid": str(uuid.uuid5(NS, address)), "data": data}
    with open(full, "w") as f:
        json.dump(asset, f, indent=2)
        f.write("\n")


KINDS = [
    {"roomNodeTypeName": "Entrance", "isEntrance": True},
    {"roomNodeTypeName": "Corridor", "isCorridor": True},
    {"roomNodeTypeName": "CorridorNS", "isCorridorNS": True, "displayInNodeGraphEditor": False},
    {"roomNodeTypeName": "CorridorEW", "isCorridorEW": True, "displayInNodeGraphEditor": False},
    {"roomNodeTypeName": "Room", "roomTypeFactor": 3},
    {"roomNodeTypeName": "LargeRoom", "roomTypeFactor": 5},
    {"roomNodeTypeName": "ChestRoom", "isChestRoom": True, "roomTypeFactor": 0},
    {"roomNodeTypeName": "BossRoom", "isBossRoom": True, "roomTypeFactor": 1},
    {"roomNodeTypeName": "None", "isNone": True, "displayInNodeGraphEditor": False},
]

# Per biome: floor, alternate floor, wall, wall top, decoration, water colours.
PALETTES = {
    "Castle": ("#3B3A4A", "#35343F", "#6D5E94", "#8A7BB4", "#9A8F7A", "#2E4A7A"),
    "Grassland": ("#3D5A32", "#36512C", "#6B5236", "#86683F", "#C9B048", "#2F6C8F"),
    "Desert": ("#B08A52", "#A37F4A", "#7A5A34", "#93703F", "#5E7A3A", "#3C7C8E"),
    "Snowland": ("#B9C7D6", "#AEBDCD", "#5E6F88", "#7A8CA6", "#E8F0F8", "#4B7FAE"),
    "Caves": ("#3A3230", "#332C2A", "#5A4A42", "#6E5C52", "#6FA8A0", "#24505A"),
    "Wetland": ("#3E4F3A", "#374634", "#4F5B3C", "#65724C", "#7C9A4A", "#2C5A56"),
    "Temple": ("#6A5E48", "#625641", "#8C7A52", "#A8946A", "#D0B060", "#3A6A88"),
    "Zenith": ("#2A2440", "#241F38", "#7C5CC8", "#A088E8", "#E0C8FF", "#3A2A70"),
}

# The bosses, on the looks and phases of the enemies' own kinds; rooms and elites draw those kinds.
ENEMIES = {
    # name: (tier, scalingFactor, lowest, highest, affinities, look)
    "Warden": (5, 0.0, 1, 99, ["Castle", "Temple"], "Goblin"),
    "Golem": (5, 0.0, 1, 99, ["Caves", "Desert", "Snowland"], "EmberCaster"),
    "Hydra": (5, 0.0, 1, 99, ["Wetland", "Grassland"], "FrostWisp"),
    "Seraph": (5, 0.0, 1, 99, ["Zenith"], "EmberCaster"),
}
ROOM_POOL = ["Goblin", "EmberCaster", "FrostWisp"]
# The one boss kind with phases and bursts so far; the others join the pools when they have theirs.
BOSS_POOL = {biome: ["CastleWarden"] for biome in ("Castle", "Grassland", "Desert", "Snowland", "Caves", "Wetland",
                                                 "Temple", "Zenith")}


def enemy_address(name):
    return ("Enemies/Kinds/" if name in ENEMIES else "Enemies/") + name


def template(biome, name, kind, w, h, sides, features=(), spawns=(), enemies=()):
    floor_c, alt_c, wall_c, top_c, deco_c, water_c = PALETTES[biome]
    grid = lambda c=" ": [[c] * w for _ in range(h)]
    ground, wall, collision, deco, water, front = grid("."), grid(), grid(), grid(), grid(), grid()

    def put(layer, x, y, c):
        layer[h - 1 - y][x] = c

    for x in range(w):
        for y in range(h):
            if (x + y) % 7 == 0 or (x * 3 + y) % 11 == 0:
                put(ground, x, y, ",")
            if x in (0, w - 1) or y in (0, h - 1):
                put(wall, x, y, "#")
                put(collision, x, y, "X")
                if y == h - 1:
                    put(front, x, y, "^")
            elif 2 <= x <= w - 3 and 2 <= y <= h - 3:
                put(collision, x, y, "p")
    cx, cy = w // 2, h // 2
    doorways = []
    door = "" if kind.startswith("Corridor") else "Door"
    for side in sides:
        if side in "NS":
            y = h - 1 if side == "N" else 0
            for x in range(cx - 1, cx + 2):
                put(wall, x, y, " "); put(collision, x, y, " "); put(front, x, y, " ")
            doorways.append({"position": {"x": cx, "y": y}, "orientation": 0 if side == "N" else 2, "doorPrefab": door,
                             "doorwayStartCopyPosition": {"x": cx - 2, "y": y}, "doorwayCopyTileWidth": 3,
                             "doorwayCopyTileHeight": 1})
        else:
            x = w - 1 if side == "E" else 0
            for y in range(cy - 1, cy + 2):
                put(wall, x, y, " "); put(collision, x, y, " ")
            doorways.append({"position": {"x": x, "y": cy}, "orientation": 1 if side == "E" else 3, "doorPrefab": door,
                             "doorwayStartCopyPosition": {"x": x, "y": cy + 2}, "doorwayCopyTileWidth": 1,
                             "doorwayCopyTileHeight": 3})
    for f in features:
        kind_, x0, y0, fw, fh = f
        for x in range(x0, x0 + fw):
            for y in range(y0, y0 + fh):
                if kind_ == "pillar":
                    put(wall, x, y, "#"); put(collision, x, y, "X")
                elif kind_ == "pond":
                    put(ground, x, y, "w"); put(water, x, y, "W"); put(collision, x, y, " ")
                elif kind_ == "rug":
                    put(deco, x, y, "*")
    # A few scattered stones, away from doorways and the path.
    for (x, y) in [(2, 2), (w - 3, 2), (2, h - 3), (w - 3, h - 3)]:
        if 0 < x < w - 1 and 0 < y < h - 1 and wall[h - 1 - y][x] == " ":
            put(deco, x, y, "o")
    rows = lambda layer: ["".join(r) for r in layer]
    address = "Rooms/%s/%s" % (biome, name)
    data = {
        "guid": str(uuid.uuid5(NS, address + "/template")),
        "roomAddress": address,
        "roomNodeType": kind,
        "lowerBounds": {"x": 0, "y": 0},
        "upperBounds": {"x": w - 1, "y": h - 1},
        "doorwayList": doorways,
        "spawnPositionArray": [{"x": x, "y": y} for (x, y) in spawns],
        "enemySelection": [enemy_address(e) for e in enemies],
        "roomStepSoundEffect": {"soundEffectClip": "", "soundEffectPitchRandomVariationMin": 0.9,
                                "soundEffectPitchRandomVariationMax": 1.1, "soundEffectVolume": 0.6, "soundEffectLoop": False},
        "tileKinds": [
            {"name": "Floor", "shape": "box", "color": floor_c},
            {"name": "FloorAlt", "shape": "box", "color": alt_c},
            {"name": "Wall", "shape": "box", "color": wall_c, "outline": "#1A1624", "outlineWidth": 0.05},
            {"name": "WallTop", "shape": "box", "color": top_c, "size": [1.0, 0.35], "pivot": [0.5, 0.0]},
            {"name": "Stone", "shape": "circle", "color": deco_c, "size": [0.45, 0.45]},
            {"name": "Rug", "shape": "diamond", "color": deco_c, "size": [0.8, 0.8]},
            {"name": "Water", "shape": "box", "color": water_c},
            {"name": "DeepWater", "shape": "box", "color": water_c},
            {"name": "EnemyPath", "shape": "box", "color": "#000000"},
        ],
        "legend": {".": "Floor", ",": "FloorAlt", "#": "Wall", "^": "WallTop", "o": "Stone", "*": "Rug", "w": "Water",
                   "W": "DeepWater", "X": "Wall", "p": "EnemyPath"},
        "tilemaps": {"groundTilemap": rows(ground), "waterTilemap": rows(water), "decoration1Tilemap": rows(deco),
                     "wallTilemap": rows(wall), "frontTilemap": rows(front), "collisionTilemap": rows(collision)},
    }
    write("dungeon/rooms/%s/%s.json" % (biome.lower(), name), "RoomTemplateSO", address, data, [biome, "RoomTemplate"])


def templates(biome):
    wet = biome in ("Wetland", "Snowland", "Caves")
    pools = ROOM_POOL
    bosses = BOSS_POOL[biome]
    template(biome, "Entrance", "Entrance", 14, 12, "NESW", [("rug", 6, 5, 2, 2)], spawns=[(7, 6), (4, 4), (9, 7)])
    template(biome, "CorridorNS", "CorridorNS", 5, 8, "NS")
    template(biome, "CorridorNSLong", "CorridorNS", 5, 12, "NS")
    template(biome, "CorridorEW", "CorridorEW", 8, 5, "EW")
    template(biome, "CorridorEWLong", "CorridorEW", 12, 5, "EW")
    template(biome, "Hall", "Room", 20, 16, "NESW", [("pillar", 5, 5, 2, 2), ("pillar", 13, 9, 2, 2)],
             spawns=[(10, 8)], enemies=pools)
    template(biome, "Court", "Room", 18, 18, "NESW", [("pond", 8, 8, 3, 3)] if wet else [("rug", 8, 8, 3, 3)],
             spawns=[(9, 4)], enemies=pools)
    template(biome, "Arena", "LargeRoom", 26, 20, "NESW",
             [("pillar", 6, 6, 2, 2), ("pillar", 18, 6, 2, 2), ("pillar", 6, 12, 2, 2), ("pillar", 18, 12, 2, 2)]
             + ([("pond", 11, 8, 4, 3)] if wet else []), spawns=[(13, 10)], enemies=pools)
    template(biome, "Vault", "ChestRoom", 18, 14, "NESW", [("rug", 8, 6, 2, 2)], spawns=[(9, 7)], enemies=pools)
    template(biome, "Throne", "BossRoom", 28, 22, "NESW", [("pillar", 6, 5, 2, 2), ("pillar", 20, 5, 2, 2),
                                                           ("pillar", 6, 15, 2, 2), ("pillar", 20, 15, 2, 2)],
             spawns=[(14, 14), (10, 10), (18, 10)], enemies=bosses)


def graph(name, nodes):
    parents = {}
    for node_id, _, children in nodes:
        for c in children:
            parents.setdefault(c, node_id)
    data = {"name": name, "roomNodeList": [
        {"id": node_id, "roomNodeType": kind, "parentRoomNodeIDList": [parents[node_id]] if node_id in parents else [],
         "childRoomNodeIDList": children} for node_id, kind, children in nodes]}
    write("dungeon/graphs/%s.json" % name, "RoomNodeGraphSO", "Graphs/" + name, data, ["RoomNodeGraph"])


def main():
    write("dungeon/RoomNodeTypes.json", "RoomNodeTypeListSO", "Dungeon/RoomNodeTypes", {"list": KINDS}, ["Dungeon"])
    for biome in BIOMES:
        templates(biome)
    for name, (tier, scaling, low, high, affinities, look) in ENEMIES.items():
        base = json.load(open(os.path.join(ROOT, "enemies/kinds/%s.json" % look)))["data"]
        base.update({"enemyID": str(uuid.uuid5(NS, "boss/" + name)), "enemyName": name, "scalingFactor": scaling,
                     "enemyTier": tier, "lowestFloorToSpawn": low, "highestFloorToSpawn": high,
                     "biomeAffinities": [BIOMES.index(b) for b in affinities]})
        write("enemies/kinds/%s.json" % name, "EnemyDetailsSO", enemy_address(name), base, ["EnemyKind"])
    C = "Corridor"
    graph("Small_A", [("Entrance", "Entrance", ["C1"]), ("C1", C, ["Room1"]), ("Room1", "Room", ["C2"]),
                      ("C2", C, ["Room2"]), ("Room2", "Room", ["C3"]), ("C3", C, ["Boss"]), ("Boss", "BossRoom", [])])
    graph("Small_B", [("Entrance", "Entrance", ["C1", "C2"]), ("C1", C, ["Room1"]), ("C2", C, ["Chest"]),
                      ("Room1", "Room", ["C3"]), ("Chest", "ChestRoom", []), ("C3", C, ["Boss"]), ("Boss", "BossRoom", [])])
    graph("Medium_A", [("Entrance", "Entrance", ["C1", "C2"]), ("C1", C, ["Room1"]), ("C2", C, ["Room2"]),
                       ("Room1", "Room", ["C3", "C4"]), ("Room2", "LargeRoom", []), ("C3", C, ["Chest"]),
                       ("C4", C, ["Room3"]), ("Chest", "ChestRoom", []), ("Room3", "Room", ["C5"]), ("C5", C, ["Boss"]),
                       ("Boss", "BossRoom", [])])
    graph("Medium_B", [("Entrance", "Entrance", ["C1"]), ("C1", C, ["Room1"]), ("Room1", "LargeRoom", ["C2", "C3", "C4"]),
                       ("C2", C, ["Room2"]), ("C3", C, ["Chest"]), ("C4", C, ["Room3"]), ("Room2", "Room", []),
                       ("Chest", "ChestRoom", []), ("Room3", "Room", ["C5"]), ("C5", C, ["Boss"]), ("Boss", "BossRoom", [])])
    graph("Large_A", [("Entrance", "Entrance", ["C1", "C2", "C3"]), ("C1", C, ["Room1"]), ("C2", C, ["Room2"]),
                      ("C3", C, ["Chest1"]), ("Room1", "Room", ["C4"]), ("Room2", "LargeRoom", ["C5", "C6"]),
                      ("Chest1", "ChestRoom", []), ("C4", C, ["Room3"]), ("C5", C, ["Room4"]), ("C6", C, ["Chest2"]),
                      ("Room3", "Room", []), ("Room4", "Room", ["C7"]), ("Chest2", "ChestRoom", []), ("C7", C, ["Boss"]),
                      ("Boss", "BossRoom", [])])
    graph("Zenith_A", [("Entrance", "Entrance", ["C1"]), ("C1", C, ["Room1"]), ("Room1", "LargeRoom", ["C2"]),
                       ("C2", C, ["Boss"]), ("Boss", "BossRoom", [])])
    floors = [["Small_A", "Small_B"], ["Small_B", "Medium_A"], ["Medium_A", "Medium_B"], ["Medium_B", "Large_A"],
              ["Zenith_A"]]
    for i, graphs in enumerate(floors):
        address = "Tower/Floor%02d" % (i + 1)
        path = os.path.join(ROOT, "tower/floor_%02d.json" % (i + 1))
        guid = json.load(open(path))["guid"] if os.path.exists(path) else str(uuid.uuid5(NS, address))
        asset = {"type": "DungeonLevelSO", "address": address, "labels": ["TowerFloor"], "guid": guid,
                 "data": {"levelName": "Floor %d" % (i + 1), "roomNodeGraphList": ["Graphs/" + g for g in graphs]}}
        with open(path, "w") as f:
            json.dump(asset, f, indent=2)
            f.write("\n")
    write("dungeon/EnemySpawner.json", "EnemySpawnerSettings", "Dungeon/EnemySpawner", {
        "numberOfBossesByFloor": [1 if f < 25 else 2 for f in range(100)],
        "bossSpawnMultiple": 5,
        "eliteEnemies": [enemy_address(e) for e in ROOM_POOL],
        "numberOfElitesByFloor": [2 if f < 10 else 3 for f in range(100)],
        "lastFloorToSpawnElites": 25, "spawnDummies": False, "dummyEnemy": "", "dummyNumber": 1}, ["Dungeon"])
    write("dungeon/BiomeSettings.json", "BiomeSettings", "Dungeon/BiomeSettings", {
        "startingBiome": 0, "initialBiomeShiftChance": 0.05, "biomeShiftChanceIncrease": 0.05, "biomeInitialWeight": 10,
        "reactionBiomeAffinities": {
            "Quench": {"Wetland": 3, "Snowland": 1}, "Ignite": {"Desert": 2, "Castle": 1},
            "Eruption": {"Caves": 3, "Desert": 1}, "Vaporize": {"Wetland": 2, "Desert": 1},
            "Freeze": {"Snowland": 3}, "Landslide": {"Caves": 2, "Grassland": 1}, "Blaze": {"Grassland": 2, "Castle": 1},
            "Gale": {"Grassland": 2, "Temple": 1}, "Sandstorm": {"Desert": 3}, "Melt": {"Snowland": 2, "Caves": 1},
            "Quicksand": {"Wetland": 2, "Desert": 1}, "Erode": {"Temple": 3, "Castle": 1}}}, ["Dungeon"])


if __name__ == "__main__":
    main()
