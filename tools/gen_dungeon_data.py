#!/usr/bin/env python3
"""Writes the dungeon's designer data: the room node kinds, the room node graphs, the tower
floors, the room templates of every biome (tile maps, doorways, spawn and path cells), the enemy
kinds the templates draw from, the spawner tuning and the biome settings. Run from the repository
root; it rewrites data/dungeon/, data/enemies/ (but the hand-made kinds), the enemy abilities and stat
sheets it makes, and (through gen_tower_data.py) data/tower/ in place."""
import json, os, re, uuid

from enum_names_in_data import name_enums
import gen_tower_data

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
NS = uuid.UUID("6f1c2a9e-3b7d-4c55-9a0e-2d8f4b1c7e31")
BIOMES = ["Castle", "Grassland", "Desert", "Snowland", "Caves", "Wetland", "Temple", "Zenith"]


def write(path, type_, address, data, labels):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    asset = {"type": type_, "address": address, "labels": labels, "guid": str(uuid.uuid5(NS, address)),
             "data": name_enums(type_, data)}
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

# The scenery of each biome: a plant-like piece along the walls and a light in the corners
# (name, shape, colour, size).
SCENERY = {
    "Castle": (("Urn", "capsule", "#8C7A9A", [0.35, 0.55]), ("Sconce", "circle", "#F2B85A", [0.4, 0.4])),
    "Grassland": (("Bush", "circle", "#4E8A3A", [0.7, 0.6]), ("Lantern", "circle", "#F5D27A", [0.38, 0.38])),
    "Desert": (("Cactus", "capsule", "#6F9A44", [0.3, 0.75]), ("Brazier", "circle", "#F29A4A", [0.42, 0.42])),
    "Snowland": (("Pine", "triangle", "#3F6E5E", [0.6, 0.85]), ("Icelamp", "diamond", "#BFE6FF", [0.4, 0.5])),
    "Caves": (("Mushroom", "circle", "#9A6AA8", [0.45, 0.4]), ("Crystal", "diamond", "#7FE0D2", [0.35, 0.6])),
    "Wetland": (("Reeds", "capsule", "#6E8A3E", [0.25, 0.7]), ("Glowcap", "circle", "#C8F07A", [0.4, 0.35])),
    "Temple": (("Statue", "capsule", "#B8A888", [0.4, 0.7]), ("Brazier", "circle", "#FFC45A", [0.42, 0.42])),
    "Zenith": (("Shard", "diamond", "#B49CF0", [0.3, 0.6]), ("Star", "circle", "#F4E8FF", [0.36, 0.36])),
}


def scenery(biome, w, h, sides, blocked):
    """Lights in the inner corners, plants every few cells along the walls, clear of the doorways
    and of the cells a feature takes."""
    (plant, plant_shape, plant_c, plant_size), (light, light_shape, light_c, light_size) = SCENERY[biome]
    cx, cy = w // 2, h // 2
    near_door = lambda x, y: ((("N" in sides and y >= h - 3) or ("S" in sides and y <= 2)) and abs(x - cx) <= 2) or \
                             ((("E" in sides and x >= w - 3) or ("W" in sides and x <= 2)) and abs(y - cy) <= 2)
    pieces = []

    def piece(name, shape, colour, size, x, y, lit):
        if (x, y) in blocked or near_door(x, y) or not (0 < x < w - 1 and 0 < y < h - 1):
            return
        p = {"name": name, "shape": shape, "color": colour, "size": size, "x": x, "y": y}
        if lit:
            p.update({"outline": "#2A1E10", "outlineWidth": 0.04, "hasLighting": True})
        pieces.append(p)

    for (x, y) in [(1, 1), (w - 2, 1), (1, h - 2), (w - 2, h - 2)]:
        piece(light, light_shape, light_c, light_size, x, y, True)
    if w >= 12 and h >= 12:
        for x in range(4, w - 4, 5):
            piece(plant, plant_shape, plant_c, plant_size, x, 1, False)
            piece(plant, plant_shape, plant_c, plant_size, x, h - 2, False)
        for y in range(4, h - 4, 5):
            piece(plant, plant_shape, plant_c, plant_size, 1, y, False)
            piece(plant, plant_shape, plant_c, plant_size, w - 2, y, False)
    return pieces


# The enemy roster of each biome: three ordinary kinds its rooms draw, one elite the boss rooms of
# the elite floors may draw (elites are one list for the tower; a biome's own elite is drawn twice
# as often there), and the boss of its throne room.
ROSTER = {
    "Castle": (["Goblin", "EmberCaster", "Skeleton"], "CastleKnight", "CastleWarden"),
    "Grassland": (["Boar", "Thornling", "Bramble"], "Treant", "BriarKing"),
    "Desert": (["Scarab", "SandMage", "Scorpion"], "Mummy", "Golem"),
    "Snowland": (["FrostWisp", "Snowpup", "IceArcher"], "FrostKnight", "FrostTitan"),
    "Caves": (["CaveBat", "Slime", "Crystalling"], "CaveTroll", "Broodmother"),
    "Wetland": (["Toad", "BogWitch", "Leech"], "SwampHulk", "Hydra"),
    "Temple": (["Sentry", "Acolyte", "Idol"], "Champion", "TempleWarden"),
    "Zenith": (["StarWisp", "VoidBlade", "Herald"], "Archon", "Seraph"),
}
# Goblin, EmberCaster, FrostWisp and CastleWarden are written by hand; the rest is made here.

# name: (shown name, role, tier, lowest floor, stat sheet, hp x, atk x, shape, size, colour, speed)
# Roles: runner (quick bites), brawler (blows and a lunge), brute (slow heavy smash), caster
# (bolts from afar, a burst up close), turret (stands and casts), boss (two phases with bursts).
KINDS_DEF = {
    "Skeleton": ("Skeleton", "brawler", 1, 2, "Skeleton", 1.0, 1.0, "Capsule", (0.55, 0.85), "#D8D2C0", 2.8),
    "CastleKnight": ("Castle Knight", "brute", 3, 1, "Skeleton", 2.6, 1.0, "Box", (0.85, 1.0), "#5E6E9E", 2.4),
    "Boar": ("Boar", "runner", 1, 1, "Goblin", 0.9, 0.9, "Box", (0.8, 0.55), "#8A5A3A", 3.8),
    "Thornling": ("Thornling", "caster", 1, 1, "SkeletonArcher", 0.9, 0.9, "Diamond", (0.6, 0.8), "#7FB04A", 2.4),
    "Bramble": ("Bramble", "turret", 1, 2, "FrostWisp", 1.2, 1.2, "Circle", (0.75, 0.75), "#4E7A2E", 0.0),
    "Treant": ("Treant", "brute", 3, 1, "Slime", 2.6, 1.0, "Box", (1.0, 1.2), "#5A7A34", 2.0),
    "Scarab": ("Scarab", "runner", 1, 1, "CaveBat", 1.0, 1.0, "Circle", (0.55, 0.55), "#3A6E8E", 4.2),
    "SandMage": ("Sand Mage", "caster", 1, 1, "SkeletonArcher", 1.0, 1.0, "Diamond", (0.6, 0.85), "#D6B46A", 2.4),
    "Scorpion": ("Scorpion", "brawler", 1, 2, "Goblin", 1.1, 1.0, "Diamond", (0.85, 0.6), "#A8502E", 3.2),
    "Mummy": ("Mummy", "brute", 3, 1, "Skeleton", 2.6, 1.0, "Capsule", (0.8, 1.1), "#E6DCC0", 2.2),
    "Snowpup": ("Snowpup", "runner", 1, 1, "Goblin", 0.9, 0.9, "Circle", (0.6, 0.6), "#F2F6FA", 3.8),
    "IceArcher": ("Ice Archer", "caster", 1, 2, "SkeletonArcher", 1.0, 1.0, "Capsule", (0.55, 0.85), "#6FB4E8", 2.6),
    "FrostKnight": ("Frost Knight", "brute", 3, 1, "Skeleton", 2.6, 1.0, "Box", (0.85, 1.05), "#4F86C6", 2.4),
    "CaveBat": ("Cave Bat", "runner", 1, 1, "CaveBat", 1.0, 1.0, "Diamond", (0.7, 0.45), "#6A4E7A", 4.4),
    "Slime": ("Slime", "brawler", 1, 1, "Slime", 1.0, 1.0, "Circle", (0.75, 0.6), "#5CC878", 2.2),
    "Crystalling": ("Crystalling", "turret", 1, 2, "FrostWisp", 1.2, 1.2, "Diamond", (0.6, 0.9), "#6FE0D8", 0.0),
    "CaveTroll": ("Cave Troll", "brute", 3, 1, "Slime", 2.6, 1.0, "Capsule", (1.0, 1.2), "#7A6A5A", 2.2),
    "Toad": ("Toad", "brawler", 1, 1, "Slime", 0.9, 1.0, "Circle", (0.7, 0.55), "#6E8E3A", 3.0),
    "BogWitch": ("Bog Witch", "caster", 1, 1, "SkeletonArcher", 1.0, 1.0, "Capsule", (0.55, 0.9), "#4A7A6A", 2.4),
    "Leech": ("Leech", "runner", 1, 2, "CaveBat", 1.0, 1.0, "Capsule", (0.4, 0.7), "#7A2E3A", 4.0),
    "SwampHulk": ("Swamp Hulk", "brute", 3, 1, "Slime", 2.6, 1.0, "Box", (1.0, 1.1), "#3E5E4A", 2.0),
    "Sentry": ("Sentry", "brawler", 1, 1, "Skeleton", 1.0, 1.0, "Box", (0.6, 0.9), "#B8A070", 2.8),
    "Acolyte": ("Acolyte", "caster", 1, 1, "SkeletonArcher", 1.0, 1.0, "Capsule", (0.55, 0.85), "#C86A4A", 2.4),
    "Idol": ("Idol", "turret", 1, 2, "FrostWisp", 1.3, 1.2, "Box", (0.6, 0.6), "#E0C060", 0.0),
    "Champion": ("Temple Champion", "brute", 3, 1, "Skeleton", 2.6, 1.0, "Capsule", (0.9, 1.15), "#D89A3A", 2.4),
    "StarWisp": ("Star Wisp", "turret", 1, 1, "FrostWisp", 1.2, 1.3, "Circle", (0.6, 0.6), "#FFF0A0", 0.0),
    "VoidBlade": ("Void Blade", "runner", 1, 1, "Goblin", 1.0, 1.1, "Diamond", (0.55, 0.9), "#8A4AE8", 4.2),
    "Herald": ("Herald", "caster", 1, 2, "SkeletonArcher", 1.1, 1.1, "Capsule", (0.6, 0.9), "#C8B8FF", 2.6),
    "Archon": ("Archon", "brute", 3, 1, "Skeleton", 2.6, 1.0, "Diamond", (1.0, 1.25), "#A088E8", 2.6),
    # Bosses: the Castle Warden's sheet, scaled; they stand twice a body's size.
    "BriarKing": ("Briar King", "boss", 5, 1, "CastleWarden", 1.0, 1.0, "Box", (1.2, 1.5), "#3E6E2A", 2.6),
    "Golem": ("Sand Golem", "boss", 5, 1, "CastleWarden", 1.2, 0.9, "Box", (1.4, 1.5), "#B08A52", 2.2),
    "FrostTitan": ("Frost Titan", "boss", 5, 1, "CastleWarden", 1.1, 1.0, "Capsule", (1.2, 1.6), "#A8D8F8", 2.4),
    "Broodmother": ("Broodmother", "boss", 5, 1, "CastleWarden", 1.0, 1.1, "Diamond", (1.5, 1.2), "#5A3A6A", 2.8),
    "Hydra": ("Hydra", "boss", 5, 1, "CastleWarden", 1.1, 1.0, "Circle", (1.5, 1.5), "#2E8E7A", 2.2),
    "TempleWarden": ("Temple Warden", "boss", 5, 1, "CastleWarden", 1.2, 1.1, "Capsule", (1.2, 1.5), "#D0A040", 2.6),
    "Seraph": ("Seraph", "boss", 5, 1, "CastleWarden", 1.3, 1.2, "Diamond", (1.2, 1.6), "#F0E0FF", 3.0),
}
# Bosses that fight from afar burst with a barrage of spells; the others with slams.
CASTER_BOSSES = {"Hydra", "Seraph", "Broodmother"}
# Bosses that raise totems in their second half, and elites that call kin of their biome to them.
TOTEM_BOSSES = {"Golem", "FrostTitan"}
SUMMONERS = {"CaveTroll": "Enemies/Slime", "Treant": "Enemies/Boar"}
TOTEM_STATS = "Stats/Enemies/BossTotem"
STAT_FILES = {"Skeleton": "skeleton", "Goblin": "goblin", "SkeletonArcher": "skeleton_archer", "FrostWisp": "frost_wisp",
              "Slime": "slime", "CaveBat": "cave_bat", "CastleWarden": "castle_warden"}
BIOME_OF = {k: b for b, (kinds, elite, boss) in ROSTER.items() for k in kinds + [elite, boss]}
ROOM_POOL = {b: kinds for b, (kinds, _, _) in ROSTER.items()}
ELITES = [elite for (_, elite, _) in ROSTER.values()]
BOSS_POOL = {b: [boss] for b, (_, _, boss) in ROSTER.items()}


def enemy_address(name):
    return "Enemies/" + name


def snake(name):
    return re.sub(r"(?<!^)([A-Z])", r"_\1", name).lower()


def enemy_ability(name, shown, text, action, reach, cooldown, ranged=False, sight=False, effects=None):
    """effects: the move's own steps; without them the move only plays its action."""
    data = {"abilitySprite": "", "abilityName": shown, "abilityDescription": text, "localized": False,
            "invokeActionPerformed": True, "executionBeforeEffects": False,
            "targetingStrategy": {"type": "PlayerTargeting", "targetingType": 0, "targetingRange": reach,
                                  "targetingWidth": 1, "rangeRequired": False, "rangedTarget": ranged},
            "abilityEffects": effects or [{"type": "AddCombatEvent", "combatEvent": 6, "enemyAction": action,
                                           "allineateWithTarget": True}],
            "toggleable": False, "toggleableAbility": "", "cooldownTime": cooldown, "cost": 0,
            "modifiedCombatRange": reach, "spacingBahaviour": False, "requireLineOfSight": sight}
    write("abilities/Enemies/%s.json" % name, "Ability", "Abilities/Enemies/" + name, data, ["Ability", "Enemies"])
    return "Abilities/Enemies/" + name


def acting(action, seconds):
    """The move's action, ended after seconds (the brain waits for that end)."""
    return {"type": "AddEnemyActionEffect", "enemyAction": action, "allineateWithTarget": True, "invokeActionEnd": True,
            "actionDuration": seconds}


def telegraphed(instances, radius, charge, multiplier, between=0.2, spread=0.0):
    """Marked circles on the player's spot that strike when their charge runs out."""
    return {"type": "ApplyMultiAoeEffect", "waitForAbilityEnd": True, "outerRange": spread, "ellipseCast": True,
            "showOuterRangeIndicator": spread > 0, "numberOfInstances": instances, "instanceChargeTime": charge,
            "delayBetweenInstances": between, "castRadius": radius, "layerMask": ["PlayerHitbox"],
            "showInstanceIndicator": True, "dealDamage": True,
            "damageParameters": {"damageType": 0, "baseDamage": 0, "multiplier": multiplier, "damageVariance": 0.1}}


def barrage(instances, radius, multiplier):
    """Strikes falling one after another around the player."""
    return {"type": "ApplyBarrageEffect", "randomizeSpawnPosition": True, "spawnAreaRadius": 1.2, "centerOnTarget": True,
            "effectRange": radius, "numberOfInstances": instances, "initialDelay": 0.3, "instanceCooldown": 0.4,
            "impactDelay": 0.9, "dealsDamage": True,
            "damageParameters": {"damageType": 0, "baseDamage": 0, "multiplier": multiplier, "damageVariance": 0.1},
            "layerMask": ["PlayerHitbox"], "ellipseCast": True}


def spittle():
    """The spitters' glob: on the enemy shots' layer, which meets the player's hitbox and not the
    enemies'."""
    write("combat/projectiles/templates/Spittle.json", "ProjectileTemplate", "Projectiles/Spittle",
          {"layer": "EnemyProjectile", "poolSize": 24}, ["Projectile"])
    write("combat/projectiles/Spittle.json", "ProjectileData", "ProjectileKinds/Spittle", {
        "destroyOnImpact": True, "projectileScale": 1,
        "projectileSprite": {"name": "Spittle", "shape": "circle", "size": [0.3, 0.3], "color": "#8FD14F",
                             "outlineWidth": 0.03, "outline": "#3E6E2A"},
        "projectileColliderSize": [0.3, 0.3], "prefabKeys": ["Projectiles/Spittle"], "speed": 6, "acceleration": 0,
        "range": 8, "isAoe": False,
        "damageParameters": {"damageType": 0, "baseDamage": 0, "multiplier": 0.8, "damageVariance": 0.1, "ranged": True}},
        ["ProjectileData", "Enemies"])


def spit_shot():
    """One glob across the player's spot, its line marked while it gathers; enemy shots pass
    through the other enemies."""
    return {"type": "ApplyDirectionProjectileEffect", "projectile": "ProjectileKinds/Spittle", "numberOfInstances": 1,
            "projectileChargeDuration": 0.6, "waitForAbilityEnd": True, "showIndicator": True,
            "indicatorPoolKey": "Telegraphs/EnemyRay", "indicatorSize": [0.35, 7, 1]}


def move(ability, weight, **extra):
    return dict({"ability": ability, "baseWeight": weight, "levelScaler": 0}, **extra)


def phase(address, moves, **extra):
    write("enemies/phases/%s.json" % address.split("/")[-1], "EnemyPhase", address, dict({"moveSet": moves}, **extra),
          ["EnemyPhase"])
    return address


def scaled_stats(name, base, hp_x, atk_x):
    if hp_x == 1.0 and atk_x == 1.0:
        return "Stats/Enemies/" + base
    src = json.load(open(os.path.join(ROOT, "stats/enemies/%s.json" % STAT_FILES[base])))["data"]
    for row in src["progressionStats"]:
        factor = hp_x if row["stat"] in (0, "HP") else atk_x if row["stat"] in (1, "ATK") else 1.0
        row["levels"] = [round(v * factor, 1) for v in row["levels"]]
    address = "Stats/Enemies/" + name
    write("stats/enemies/%s.json" % snake(name), "EntityStatsProgressionSO", address, src, ["Stats", "EnemyStats"])
    return address


def shared_enemy_abilities():
    return {
        "bite": enemy_ability("Bite", "Bite", "A quick snap at the player.", 1, 1.2, 1.0),
        "smash": enemy_ability("Smash", "Smash", "A slow, heavy blow that lands wide.", 3, 1.8, 3.0,
                               effects=[acting(3, 1.1), telegraphed(1, 1.1, 0.8, 1.2)]),
        "spit": enemy_ability("Spit", "Spit", "A glob cast at where the player stands.", 5, 7, 0, ranged=True, sight=True,
                              effects=[acting(5, 1.0), spit_shot()]),
    }


def enemy_kind(name, shared):
    shown, role, tier, low, base, hp_x, atk_x, shape, size, colour, speed = KINDS_DEF[name]
    biome = BIOME_OF[name]
    boss = role == "boss"
    elite = ROSTER[biome][1] == name
    scale = 1.0
    reach = 1.1 if boss else 0.9 if role == "brute" else 0.8
    look = {"shape": shape, "figureSize": [size[0] * scale, size[1] * scale], "figureColor": colour,
            "rigidbodyMass": 200 if boss else 120 if elite else 64,
            "capsuleColliderSize": [size[0] * 0.75, size[1] * 0.75], "circleColliderRadius": min(size) * 0.45,
            "enemyColliders": {"meleeReach": reach, "meleeRadius": 1.0 if boss or role == "brute" else 0.7,
                               "firePoint": [0, size[1] * 0.45],
                               "damage": {"damageType": 0, "multiplier": 1.3 if boss else 1.0, "damageVariance": 0.1,
                                          "ranged": role in ("caster", "turret")}}}
    if boss:
        look.update({"bossBody": True, "prefabScale": [1, 1, 1], "statusOffset": [0, size[1] + 0.3, 0]})
    write("enemies/looks/%s.json" % name, "EnemyPrefabConfig", "Enemies/Looks/" + name, look, ["EnemyLook"])
    kind = {"scalingFactor": 0.0, "lowestFloorToSpawn": low, "highestFloorToSpawn": 25 if elite else gen_tower_data.FLOORS,
            "isHealthBarDisplayed": True, "canFlee": False, "canRecover": not boss, "canStagger": role in ("runner", "brawler"),
            "enemyMaterializeTime": 1.0 if boss else 0.6, "enemyDematerializeTime": 1.0 if boss else 0.5,
            "enemyID": str(uuid.uuid5(NS, "enemy/" + name)), "enemyName": shown, "enemyTier": tier,
            "prefabConfigAddress": "Enemies/Looks/" + name, "statsProgression": scaled_stats(name, base, hp_x, atk_x),
            "movementDetails": {"minMoveSpeed": speed, "maxMoveSpeed": speed * (1.0 if boss else 1.15)},
            "biomeAffinities": [BIOMES.index(biome)]}
    p = "Enemies/Phases/" + name
    if role == "runner":
        kind.update({"actionCooldown": 1.0, "aggroRange": 9, "chaseRange": 16, "combatRange": 1.2, "maxChaseTime": 0})
        phases = [phase(p, [move(shared["bite"], 3), move("Abilities/Enemies/Lunge", 1, unlockMoveLevel=2)])]
    elif role == "brawler":
        kind.update({"actionCooldown": 1.4, "aggroRange": 8, "chaseRange": 14, "combatRange": 1.5, "maxChaseTime": 0})
        phases = [phase(p, [move("Abilities/Enemies/Strike", 3), move("Abilities/Enemies/Lunge", 1)])]
    elif role == "brute":
        kind.update({"actionCooldown": 1.8, "aggroRange": 10, "chaseRange": 16, "combatRange": 1.8, "maxChaseTime": 0,
                     "conditionImmunities": [12]})
        moves = [move(shared["smash"], 2), move("Abilities/Enemies/Strike", 2), move("Abilities/Enemies/Lunge", 1)]
        if name in SUMMONERS:
            call = enemy_ability(name + "Call", shown + " Call", "Calls kin to its side.", 9, 8, 14, effects=[
                acting(9, 1.0), {"type": "ApplySummoningEffect", "enemyCount": 2, "summonableEntities": [SUMMONERS[name]],
                                 "spawnDelay": 0.5, "spawnRange": 3}])
            moves.append(move(call, 1))
        phases = [phase(p, moves)]
    elif role == "caster":
        kind.update({"actionCooldown": 2.2, "aggroRange": 10, "chaseRange": 14, "combatRange": 6, "maxChaseTime": 6})
        phases = [phase(p, [move("Abilities/Enemies/EmberBolt", 3), move("Abilities/Enemies/ScorchBurst", 1)])]
    elif role == "turret":
        kind.update({"stationaryBehaviour": True, "actionCooldown": 2.5, "aggroRange": 9, "combatRange": 7,
                     "movementDetails": {"minMoveSpeed": 0, "maxMoveSpeed": 0}})
        phases = [phase(p, [move(shared["spit"], 1), move("Abilities/Enemies/DeathBurst", 0, moveUtilityType=10)])]
    else:
        caster = name in CASTER_BOSSES
        kind.update({"actionCooldown": 1.8, "aggroRange": 14, "chaseRange": 20, "combatRange": 5 if caster else 2.2,
                     "maxChaseTime": 5, "conditionImmunities": [12]})
        burst = enemy_ability(name + ("Barrage" if caster else "Slam"), shown + (" Barrage" if caster else " Slam"),
                              "The boss's burst, again and again.", 11 if caster else 1, 6 if caster else 2.2, 0,
                              ranged=caster,
                              effects=[acting(11, 1.8), barrage(4, 0.9, 0.9)] if caster
                              else [acting(1, 1.0), telegraphed(1, 1.4, 0.7, 1.1)])
        roar = enemy_ability(name + "Roar", shown + " Roar", "The boss gathers itself for the second half of the fight.",
                             2, 2.2, 0, effects=[
                                 {"type": "AddCombatEvent", "combatEvent": 6, "enemyAction": 2, "allineateWithTarget": True},
                                 {"type": "ApplySelfBuffEffect", "hasShieldEffect": True, "percentOfHealthShield": 12,
                                  "callShieldFall": True, "duration": 1.2, "enemyAction": 2}])
        opener = "Abilities/Enemies/EmberBolt" if caster else "Abilities/Enemies/Strike"
        late = []
        if name in TOTEM_BOSSES:
            totems = enemy_ability(name + "Totems", shown + " Totems", "Raises totems that stand until broken.", 9, 8, 0,
                                   effects=[acting(9, 1.0), {"type": "SpawnTotemEffect", "totemStats": TOTEM_STATS,
                                                             "totemNumber": 2, "spawnDistance": 2.5, "totemLifetime": 15}])
            late = [move(totems, 1)]
        phases = [
            phase(p + "1", [move(opener, 3), move("Abilities/Enemies/Lunge", 1),
                            move(burst, 1, phaseBurst=True, burstTimes=3)],
                  unlockPhaseLevel=1, hasPhaseBurst=True, phaseBurstCooldown=12, afterBurstCooldownTime=2.5,
                  hasSwitchPhase=True, phaseSwitchAction=roar, hpToTransitionToNextPhase=50),
            phase(p + "2", [move(opener, 2), move("Abilities/Enemies/ScorchBurst" if caster else "Abilities/Enemies/Lunge", 2),
                            move(burst, 1, phaseBurst=True, burstTimes=5, needPreparation=True, preparationAbility=roar)] + late,
                  unlockPhaseLevel=1, hasPhaseBurst=True, phaseBurstCooldown=9, afterBurstCooldownTime=2,
                  hasSwitchPhase=False, hpToTransitionToNextPhase=0)]
    kind["phaseAddresses"] = phases
    write("enemies/kinds/%s.json" % name, "EnemyDetailsSO", enemy_address(name), kind, ["EnemyDetails"])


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
    blocked = set()
    for f in features:
        kind_, x0, y0, fw, fh = f
        for x in range(x0, x0 + fw):
            for y in range(y0, y0 + fh):
                blocked.add((x, y))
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
        "scenery": scenery(biome, w, h, sides, blocked),
    }
    write("dungeon/rooms/%s/%s.json" % (biome.lower(), name), "RoomTemplateSO", address, data, [biome, "RoomTemplate"])


def templates(biome):
    wet = biome in ("Wetland", "Snowland", "Caves")
    pools = ROOM_POOL[biome]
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
    scaled_stats("BossTotem", "Skeleton", 0.8, 0.5)
    spittle()
    shared = shared_enemy_abilities()
    for name in KINDS_DEF:
        enemy_kind(name, shared)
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
    write("dungeon/EnemySpawner.json", "EnemySpawnerSettings", "Dungeon/EnemySpawner", {
        "numberOfBossesByFloor": [1 if f < 25 else 2 for f in range(gen_tower_data.FLOORS)],
        "bossSpawnMultiple": 5,
        "eliteEnemies": [enemy_address(e) for e in ELITES],
        "numberOfElitesByFloor": [2 if f < 10 else 3 for f in range(gen_tower_data.FLOORS)],
        "lastFloorToSpawnElites": 25, "spawnDummies": False, "dummyEnemy": "", "dummyNumber": 1}, ["Dungeon"])
    write("dungeon/BiomeSettings.json", "BiomeSettings", "Dungeon/BiomeSettings", {
        "startingBiome": 0, "initialBiomeShiftChance": 0.05, "biomeShiftChanceIncrease": 0.05, "biomeInitialWeight": 10,
        "reactionBiomeAffinities": {
            "Quench": {"Wetland": 3, "Snowland": 1}, "Ignite": {"Desert": 2, "Castle": 1},
            "Eruption": {"Caves": 3, "Desert": 1}, "Vaporize": {"Wetland": 2, "Desert": 1},
            "Freeze": {"Snowland": 3}, "Landslide": {"Caves": 2, "Grassland": 1}, "Blaze": {"Grassland": 2, "Castle": 1},
            "Gale": {"Grassland": 2, "Temple": 1}, "Sandstorm": {"Desert": 3}, "Melt": {"Snowland": 2, "Caves": 1},
            "Quicksand": {"Wetland": 2, "Desert": 1}, "Erode": {"Temple": 3, "Castle": 1}}}, ["Dungeon"])
    gen_tower_data.main()


if __name__ == "__main__":
    main()
