#!/usr/bin/env python3
"""Writes the designer data of the rooms' props: the hazard kinds (data/dungeon/hazards/), the
stat sheets of props and hazards, the props' drop tables, the step sounds of the floor areas,
and the "props" list of every room template (hazards, breakables, chests, groups, wildlife,
lights, step areas, see-through scenery, parallax mist). Run from the repository root; it
rewrites only those files and the "props" key of the room templates."""
import glob, json, os, uuid

from enum_names_in_data import name_enums

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
NS = uuid.UUID("3c5e9a71-8d2b-4f0e-b6a4-71e2c9d05f18")
BIOMES = ["Castle", "Grassland", "Desert", "Snowland", "Caves", "Wetland", "Temple", "Zenith"]


def write(path, type_, address, data, labels):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    asset = {"type": type_, "address": address, "labels": labels, "guid": str(uuid.uuid5(NS, address)),
             "data": name_enums(type_, data)}
    with open(full, "w") as f:
        json.dump(asset, f, indent=2)
        f.write("\n")


def sound(clip, volume=0.5):
    return {"soundEffectClip": clip, "soundEffectPitchRandomVariationMin": 0.9, "soundEffectPitchRandomVariationMax": 1.1,
            "soundEffectVolume": volume, "soundEffectLoop": False}


def look(name, shape, colour, size, outline=None, width=0.06):
    l = {"name": name, "shape": shape, "color": colour, "size": size}
    if outline:
        l.update({"outline": outline, "outlineWidth": width})
    return l


def burst(colour):
    return look("Burst", "circle", colour, [1.0, 1.0])


# Harmful kinds wear dark red rims, helpful ones pale green.
HARM, HELP = "#3A0A06", "#D8FFE8"
ELEMENTS = {"Ignis": ("#FF6A30", "#FF6A3060"), "Aqua": ("#40A0FF", "#40A0FF60"), "Terra": ("#C89A48", "#C89A4860"),
            "Venti": ("#70F0B0", "#70F0B060")}


def hazards():
    kinds = {}
    kinds["HealVase"] = dict(hazardLook=look("HealVase", "capsule", "#F08AB8", [0.45, 0.65], HELP), effectLook=burst("#80FFB060"),
                             hazardStats="Stats/Hazards/Breakable", requiresDestruction=True, grantsHeal=True,
                             effectType="AreaEffect", modifyScale=True, areaEffectRange=2.0, baseHeal=18, healVariance=10.0,
                             healSoundEffect=sound("Sfx/HallowedChime", 0.4))
    kinds["HealingElixir"] = dict(hazardLook=look("HealingElixir", "diamond", "#60E890", [0.4, 0.5], HELP),
                                  effectLook=burst("#80FFB060"), grantsHeal=True, baseHeal=25, healVariance=10.0,
                                  healSoundEffect=sound("Sfx/HallowedChime", 0.4))
    kinds["SpikePit"] = dict(hazardLook=look("SpikePit", "box", "#5A5A66", [0.9, 0.9], "#E03020", 0.08), effectLook=burst("#E0302050"),
                             dealsDamage=True, isTrueDamage=True, minTrueDamage=8, maxTrueDamage=14, disableDelay=0.3)
    kinds["AquaBarrel"] = dict(hazardLook=look("AquaBarrel", "capsule", "#3A78C8", [0.55, 0.7], "#0A1A40"),
                               effectLook=burst("#40A0FF60"), hazardStats="Stats/Hazards/Breakable", requiresDestruction=True,
                               appliesElement=True, elementToApply="Aqua", chanceToApplyElement=100.0, appliesCondition=True,
                               conditionType="Slow", conditionDuration=3.0, conditionAdditionalValue=30.0,
                               effectType="AreaEffect", modifyScale=True, areaEffectRange=2.0)
    kinds["ExplosiveKeg"] = dict(hazardLook=look("ExplosiveKeg", "box", "#8A4A22", [0.6, 0.6], "#FF3010", 0.08),
                                 effectLook=burst("#FF703070"), hazardStats="Stats/Hazards/Breakable", requiresDestruction=True,
                                 dealsDamage=True, isTrueDamage=True, minTrueDamage=18, maxTrueDamage=30, appliesElement=True,
                                 elementToApply="Ignis", chanceToApplyElement=100.0, effectType="AreaEffect", modifyScale=True,
                                 areaEffectRange=2.5, activationSoundEffect=sound("Sfx/EmberHiss", 0.7))
    kinds["FlamePit"] = dict(hazardLook=look("FlamePit", "circle", "#FF8A2A", [0.9, 0.9], "#5A1000", 0.08),
                             effectLook=burst("#FF6A3050"), dealsDamage=True, isTrueDamage=True, minTrueDamage=3,
                             maxTrueDamage=6, instanceType="Overtime", overtimeEffectDuration=3.0, overtimeTick=1.0,
                             appliesElement=True, elementToApply="Ignis", chanceToApplyElement=50.0, disableDelay=0.5,
                             activationSoundEffect=sound("Sfx/EmberHiss", 0.5))
    kinds["PoisonCloudTrap"] = dict(hazardLook=look("PoisonCloudTrap", "circle", "#7A4A9A", [0.8, 0.8], "#1A0A2A", 0.08),
                                    effectLook=burst("#90E04050"), hazardStats="Stats/Hazards/Trap", dealsDamage=True,
                                    triggeringType="OnContactDelay", triggerDelay=0.4, effectType="ContactEffect",
                                    modifyScale=True, areaEffectRange=1.8, hazardEffectDuration=5.0,
                                    damageParameters={"damageType": "Magical", "baseDamage": 4.0, "multiplier": 0.6,
                                                      "damageVariance": 0.1, "contactDamage": True})
    tiers = ["01", "02", "03", "04"]
    for i, t in enumerate(tiers):
        kinds["ManaCrystal" + t] = dict(hazardLook=look("ManaCrystal" + t, "diamond", "#6A80FF", [0.4 + 0.05 * i, 0.6 + 0.08 * i], HELP),
                                        effectLook=burst("#6A80FF50"), appliesStatChanges=True, targetStats=["MP_REGEN"],
                                        statsChangeAmount=5.0 * (i + 1), statsChangeDuration=12.0)
        for element, (colour, glow) in ELEMENTS.items():
            kinds[element + "Crystal" + t] = dict(
                hazardLook=look(element + "Crystal" + t, "diamond", colour, [0.4 + 0.05 * i, 0.6 + 0.08 * i], HELP),
                effectLook=burst(glow), appliesStatChanges=True, targetStats=["DMG_BONUS"], statsChangeAmount=4.0 * (i + 1),
                statsChangeDuration=15.0, appliesElement=True, elementToApply=element, chanceToApplyElement=100.0)
    order = ["HealVase", "HealingElixir", "SpikePit", "AquaBarrel", "ExplosiveKeg", "FlamePit", "PoisonCloudTrap"] + \
            ["ManaCrystal" + t for t in tiers] + [e + "Crystal" + t for e in ELEMENTS for t in tiers]
    assert len(order) == 27 and set(order) == set(kinds)
    for name in order:
        # Bursts and boosts stay in sight a moment before the hazard goes.
        data = {"hazardType": name, "hazardDuration": 900.0, "disableDelay": 0.35}
        data.update(kinds[name])
        write("dungeon/hazards/%s.json" % name, "EnvironmentHazardSO", "Hazards/" + name, data, ["Hazards"])


def sheet(path, address, hp, atk):
    write(path, "EntityStatsProgressionSO", address,
          {"progressionStats": [{"stat": "HP", "levels": [hp]}, {"stat": "ATK", "levels": [atk + 2.0 * l for l in range(99)]},
                                {"stat": "DEF", "levels": [0.0]}]}, ["Stats"])


def drops(name, rows):
    write("drops/tables/Props%s.json" % name, "DropConfigSO", "Drops/Props/" + name,
          {"drops": [{"pickup": "Pickups/" + p, "minDroppableLevel": 1, "maxDroppableLevel": 99, "baseChance": c,
                      "levelScaler": 0.0} for (p, c) in rows]}, ["Drops"])


def step_sounds():
    # Generated footsteps: a short filtered noise per ground.
    for name, freq, end in [("Carpet", 180, 120), ("Grass", 900, 500), ("Sand", 1400, 900), ("Snow", 700, 300),
                            ("Gravel", 1800, 1200), ("Mud", 240, 140), ("Tiles", 2400, 2000), ("Void", 500, 1500)]:
        write("audio/Step%s.json" % name, "AudioClip", "Sfx/Step" + name,
              {"tones": [{"waveform": "noise", "frequency": freq, "endFrequency": end, "seconds": 0.07, "volume": 0.12}]}, ["Sfx"])


# Per biome: the ground of its step area (sound, colour), its wildlife, its canopy, its crystal
# element and tier.
BIOME_PROPS = {
    "Castle": ("Carpet", "#7A2A3A40", look("Rat", "circle", "#8A8490", [0.35, 0.28]), look("Banner", "box", "#6A2A4A", [1.6, 1.4], "#1A0A10"), "Terra"),
    "Grassland": ("Grass", "#5AA04A40", look("Rabbit", "circle", "#D8C8A8", [0.36, 0.32]), look("Treetop", "circle", "#3E7A32", [2.2, 1.8], "#1A3010"), "Venti"),
    "Desert": ("Sand", "#E0C08040", look("Lizard", "capsule", "#9AA040", [0.42, 0.2]), look("Awning", "box", "#C86A3A", [1.8, 1.2], "#3A1A0A"), "Ignis"),
    "Snowland": ("Snow", "#F0F8FF50", look("Fox", "capsule", "#F4F4F8", [0.45, 0.26]), look("Snowpine", "triangle", "#5A8A7A", [1.8, 2.0], "#1A3028"), "Aqua"),
    "Caves": ("Gravel", "#8A7A6A40", look("Beetle", "circle", "#4A6A5A", [0.3, 0.26]), look("Stalactite", "triangle", "#5A4A42", [1.4, 1.6], "#1A1410"), "Terra"),
    "Wetland": ("Mud", "#4A3A2A50", look("Frog", "circle", "#5AB04A", [0.32, 0.28]), look("Willow", "circle", "#4A6A3A", [2.2, 1.8], "#14200E"), "Aqua"),
    "Temple": ("Tiles", "#D0B06040", look("Scarab", "circle", "#D8B040", [0.3, 0.26]), look("Arch", "box", "#A8946A", [1.8, 1.2], "#3A2A10"), "Ignis"),
    "Zenith": ("Void", "#8060E040", look("Wisp", "circle", "#E0D0FF", [0.3, 0.3]), look("Veil", "diamond", "#7C5CC8", [2.0, 1.6], "#20104A"), "Venti"),
}

BREAKABLES = {
    "Crate": (look("Crate", "box", "#9A6A3A", [0.6, 0.6]), "Stats/Props/Crate", "Drops/Props/Crate"),
    "Pot": (look("Pot", "circle", "#B07A4A", [0.5, 0.5]), "Stats/Props/Pot", "Drops/Props/Pot"),
    "Barrel": (look("Barrel", "capsule", "#7A5230", [0.5, 0.65]), "Stats/Props/Crate", "Drops/Props/Crate"),
}


def breakable(kind, x, y, crystal=None):
    l, stats, table = BREAKABLES[kind]
    p = {"kind": "breakable", "look": l, "stats": stats, "drops": table, "x": x, "y": y}
    if crystal:
        p.update({"crystal": crystal, "look": look(crystal + "Geode", "diamond", ELEMENTS[crystal][0], [0.45, 0.65]),
                  "stats": "Stats/Props/Geode"})
    return p


def hazard(name, x, y):
    return {"kind": "hazard", "asset": "Hazards/" + name, "x": x, "y": y}


def room_props(biome, name):
    ground, patch, critter, canopy, element = BIOME_PROPS[biome]
    tier = "%02d" % (BIOMES.index(biome) // 2 + 1)
    light = lambda x, y: {"kind": "light", "x": x, "y": y, "color": "#FFC870", "radius": 3.5, "intensityMin": 0.55,
                          "intensityMax": 0.9}
    step = lambda x, y, w, h: {"kind": "stepArea", "x": x, "y": y, "w": w, "h": h,
                               "look": look(ground, "box", patch, [w, h]), "sound": sound("Sfx/Step" + ground, 0.35)}
    animal = lambda x, y: {"kind": "wildlife", "look": critter, "x": x, "y": y}
    see = lambda x, y: {"kind": "seeThrough", "look": canopy, "x": x, "y": y}
    group = lambda x, y: {"kind": "group", "x": x, "y": y, "props": [breakable("Crate", 0, 0), breakable("Pot", 0, 0),
                                                                    breakable("Barrel", 0, 0)]}
    chest = lambda x, y: {"kind": "chest", "look": look("Chest", "box", "#C89030", [0.8, 0.6], "#FFE070", 0.07),
                          "drops": "Drops/Props/Chest", "x": x, "y": y}
    if name.startswith("Corridor"):
        return [light(2, 2)] if name.startswith("CorridorNS") else [light(3, 2)]
    if name == "Entrance":
        # A first taste of each: a helpful and a harmful hazard, breakables and a loot chest.
        return [hazard("HealingElixir", 3, 8), hazard("SpikePit", 11, 3), breakable("Crate", 9, 3), breakable("Pot", 3, 3),
                chest(10, 8), animal(5, 9), light(7, 9), see(11, 10), step(4, 5, 2, 2)]
    if name == "Hall":
        return [hazard("SpikePit", 4, 11), hazard("FlamePit", 15, 4), hazard("ExplosiveKeg", 8, 12), hazard("AquaBarrel", 12, 3),
                hazard("HealVase", 16, 12), hazard("ManaCrystal" + tier, 3, 3), breakable("Crate", 16, 6), group(4, 8),
                animal(10, 12), light(10, 3), step(7, 2, 3, 2), see(14, 13)]
    if name == "Court":
        return [hazard("PoisonCloudTrap", 4, 13), hazard("SpikePit", 13, 4), hazard("ExplosiveKeg", 13, 13),
                hazard("HealVase", 4, 4), hazard(element + "Crystal" + tier, 14, 9), breakable("Crate", 6, 14),
                breakable("Pot", 11, 3), breakable("Pot", 3, 9, crystal=element), group(4, 6), animal(12, 11), light(9, 14),
                step(11, 12, 3, 2), see(3, 14)]
    if name == "Arena":
        return [hazard("SpikePit", 3, 3), hazard("SpikePit", 22, 16), hazard("FlamePit", 22, 3), hazard("FlamePit", 3, 16),
                hazard("PoisonCloudTrap", 13, 15), hazard("ExplosiveKeg", 10, 4), hazard("ExplosiveKeg", 16, 15),
                hazard("AquaBarrel", 16, 4), hazard("HealVase", 9, 15), hazard("HealingElixir", 21, 10),
                hazard(element + "Crystal" + tier, 4, 10), hazard("ManaCrystal" + tier, 13, 4), breakable("Crate", 9, 11),
                breakable("Barrel", 17, 10), breakable("Pot", 21, 13, crystal=element), group(21, 7), animal(13, 12), animal(5, 8),
                light(13, 17), light(13, 3), step(20, 13, 2, 2), see(4, 17),
                {"kind": "parallax", "look": look("Mist", "circle", "#FFFFFF10", [9.0, 6.0]), "x": 13, "y": 10}]
    if name == "Vault":
        return [chest(4, 10), hazard("HealVase", 13, 3), breakable("Crate", 14, 10), breakable("Pot", 3, 3, crystal=element),
                group(12, 11), breakable("Barrel", 5, 4), light(9, 11), animal(6, 3), see(14, 5)]
    if name == "Throne":
        return [hazard("HealVase", 3, 3), hazard("HealVase", 24, 18), hazard(element + "Crystal" + tier, 24, 3),
                hazard("ManaCrystal" + tier, 3, 18), hazard("SpikePit", 10, 18), hazard("FlamePit", 17, 18),
                breakable("Crate", 24, 10), breakable("Barrel", 3, 12), light(14, 19), light(14, 2)]
    return []


def main():
    hazards()
    sheet("stats/props/Crate.json", "Stats/Props/Crate", 12.5, 0.0)
    sheet("stats/props/Pot.json", "Stats/Props/Pot", 6.0, 0.0)
    sheet("stats/props/Geode.json", "Stats/Props/Geode", 18.0, 0.0)
    sheet("stats/props/HazardBreakable.json", "Stats/Hazards/Breakable", 10.0, 8.0)
    sheet("stats/props/HazardTrap.json", "Stats/Hazards/Trap", 1.0, 10.0)
    drops("Crate", [("Rozuvov", 100), ("HealthOrb", 25), ("ManaOrb", 20), ("Wood", 35)])
    drops("Pot", [("Rozuvov", 70), ("HealthOrb", 20), ("StaminaOrb", 20), ("MagicDust", 20)])
    drops("Chest", [("Rozuvov", 100), ("HealthPotion", 60), ("ManaPotion", 40), ("GemStone", 50), ("MagicDust", 70),
                    ("CatalystMinor", 35), ("GearIronSword", 20), ("GearGarnetRing", 15)])
    step_sounds()
    for f in sorted(glob.glob(os.path.join(ROOT, "dungeon", "rooms", "*", "*.json"))):
        with open(f) as fh:
            asset = json.load(fh)
        biome = next(b for b in BIOMES if b in asset["labels"])
        asset["data"]["props"] = room_props(biome, os.path.splitext(os.path.basename(f))[0])
        with open(f, "w") as fh:
            json.dump(asset, fh, indent=2)
            fh.write("\n")


if __name__ == "__main__":
    main()
