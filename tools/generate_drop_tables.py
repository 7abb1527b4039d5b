import json, glob, uuid, os
# Writes the pickup definitions and one drop table per enemy kind, and names each kind's table.
root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'data')
def uid(name): return str(uuid.uuid5(uuid.NAMESPACE_URL, 'duskreach/' + name))
def asset(path, type_, address, labels, data):
    with open(path, 'w') as f:
        json.dump({"type": type_, "address": address, "labels": labels, "guid": uid(address), "data": data}, f, indent=2)
        f.write('\n')
def sprite(shape, size, color, outline=None, width=0.0, ring=None):
    s = {"name": "Pickup", "shape": shape, "size": size, "color": color}
    if outline: s["outlineColor"] = outline; s["outlineWidth"] = width
    if ring: s["ringThickness"] = ring
    return s
pick = {}
def pickup(name, data):
    address = "Pickups/" + name
    pick[name] = address
    asset(f"{root}/drops/pickups/{name}.json", "DropData", address, ["Pickups"], data)
arc = [[0, 0], [0.5, 1], [1, 0]]
base = {"animCurve": arc, "popupDuration": 0.6, "heightY": 1.2, "hasShadow": True}
pickup("Rozuvov", {**base, "dropId": "", "pickupIcon": sprite("circle", [0.3, 0.3], "#FFD21F", "#8A5A00", 0.04),
                   "pickupEffect": {"kind": "RozuvovPickup"}, "speed": 3, "pickupDistance": 6})
pickup("Experience", {**base, "dropId": "", "pickupIcon": sprite("diamond", [0.26, 0.34], "#5CF08A", "#0E5A2A", 0.03),
                      "pickupEffect": {"kind": "ExperiencePickup", "expMultiplier": 1}, "speed": 3, "pickupDistance": 6})
pickup("HealthOrb", {**base, "dropId": "", "pickupIcon": sprite("circle", [0.36, 0.36], "#E8344A", "#FFD0D6", 0.05),
                     "pickupEffect": {"kind": "HealthPickup", "healthRestore": 5, "healthPercentRestore": 8}})
pickup("ManaOrb", {**base, "dropId": "", "pickupIcon": sprite("circle", [0.34, 0.34], "#3A6CF4", "#CFDBFF", 0.05),
                   "pickupEffect": {"kind": "ManaPickup", "mpRestore": 4, "mpPercentRestore": 10}})
pickup("StaminaOrb", {**base, "dropId": "", "pickupIcon": sprite("triangle", [0.32, 0.32], "#F2C230", "#5A4200", 0.03),
                      "pickupEffect": {"kind": "StaminaPickup", "baseAmount": 50, "percentageOfMaxStamina": 10, "variance": 10}})
pickup("HealthPotion", {**base, "dropId": "HealthPotion", "pickupIcon": sprite("capsule", [0.26, 0.4], "#D21E3C", "#FFFFFF", 0.04),
                        "hasGlowVfx": True, "pickupEffect": {"kind": "PotionPickup", "potionType": 0}})
pickup("ManaPotion", {**base, "dropId": "ManaPotion", "pickupIcon": sprite("capsule", [0.26, 0.4], "#2748D8", "#FFFFFF", 0.04),
                      "hasGlowVfx": True, "pickupEffect": {"kind": "PotionPickup", "potionType": 1}})
pickup("SwiftnessBuff", {**base, "dropId": "", "pickupIcon": sprite("ring", [0.4, 0.4], "#C060F0", ring=0.35),
                         "hasGlowVfx": True,
                         "pickupEffect": {"kind": "BuffsPickup", "buffParameters": {
                             "hasMovementSpeedEffect": True, "movementSpeedBoost": 20, "movementSpeedDuration": 8,
                             "hasAttackSpeedEffect": True, "attackSpeedBoost": 15, "attackSpeedDuration": 8}}})
materials = ["Ore", "Wood", "Bone", "Leather", "Alloy", "MagicDust", "Essence", "GemStone"]
for m in materials:
    pickup(m, {**base, "dropId": m, "pickupIcon": sprite("box", [0.28, 0.28], "#FFFFFF", "#202020", 0.03),
               "rarityColor": True, "pickedInInventory": True})
for c in ["CatalystMinor", "CatalystLesser", "CatalystGreater", "CatalystGrand"]:
    pickup(c, {**base, "dropId": c, "pickupIcon": sprite("diamond", [0.24, 0.3], "#FFFFFF", "#202020", 0.03),
               "rarityColor": True, "hasGlowVfx": True, "pickedInInventory": True})
for b in ["SoulBinderCommon", "SoulBinderRare", "SoulBinderEpic"]:
    pickup(b, {**base, "dropId": b, "pickupIcon": sprite("ring", [0.34, 0.34], "#FFFFFF", ring=0.45),
               "rarityColor": True, "hasGlowVfx": True, "pickedInInventory": True})
gear = ["IronSword", "LeatherArmor", "BronzeCirclet", "HideBelt", "CopperNecklace", "SteelBracer", "GarnetRing"]
for g in gear:
    pickup("Gear" + g, {**base, "dropId": g, "pickupIcon": sprite("diamond", [0.4, 0.5], "#FFFFFF", "#FFFFFF", 0.05),
                        "rarityColor": True, "hasGlowVfx": True, "hasTrail": True, "popupDuration": 0.9, "heightY": 1.8,
                        "pickupEffect": {"kind": "GearPickup", "gearId": g, "minGearLv": 1, "maxGearLv": 20}})
blueprints = ["BlueprintIronSword", "BlueprintLeatherArmor", "BlueprintHealthPotion"]
for b in blueprints:
    pickup(b, {**base, "dropId": b, "pickupIcon": sprite("box", [0.4, 0.3], "#8FD3FF", "#1C4A6E", 0.04),
               "hasGlowVfx": True, "pickedInInventory": True,
               "pickupEffect": {"kind": "BlueprintPickup", "blueprintId": b}})

biome_materials = {0: ["Ore", "Bone"], 1: ["Wood", "Leather"], 2: ["Bone", "Essence"], 3: ["Ore", "MagicDust"],
                   4: ["Ore", "GemStone"], 5: ["Leather", "Essence"], 6: ["Alloy", "MagicDust"], 7: ["GemStone", "Essence"]}
def row(name, base_, scaler=0.0, lo=1, hi=99):
    return {"pickup": pick[name], "minDroppableLevel": lo, "maxDroppableLevel": hi, "baseChance": base_, "levelScaler": scaler}
for f in sorted(glob.glob(f"{root}/enemies/kinds/*.json")):
    kind = json.load(open(f))
    d = kind["data"]
    name = d["enemyName"]
    tier = d.get("enemyTier", 0)
    boss = tier == 5
    biomes = d.get("biomeAffinities") or [0]
    mats = []
    for b in biomes:
        for m in biome_materials.get(b, ["Ore"]):
            if m not in mats: mats.append(m)
    rows = [row("Rozuvov", 100), row("Experience", 100)]
    if boss:
        rows += [row("HealthPotion", 60), row("ManaPotion", 40), row("SwiftnessBuff", 50)]
        rows += [row(m, 70) for m in mats]
        rows += [row("CatalystLesser", 40), row("CatalystGreater", 15, 0.5, 10), row("SoulBinderRare", 20)]
        rows += [row("Gear" + g, 45, 0.5) for g in gear]
        rows += [row(b, 50) for b in blueprints]
    else:
        strong = tier >= 3
        rows += [row("HealthOrb", 14), row("ManaOrb", 10), row("StaminaOrb", 6),
                 row("HealthPotion", 3 + (3 if strong else 0)), row("ManaPotion", 2 + (2 if strong else 0))]
        rows += [row(m, 22 if strong else 15, 0.2) for m in mats]
        rows += [row("CatalystMinor", 3, 0.05), row("SoulBinderCommon", 1.5, 0.02)]
        rows += [row("Gear" + g, (4 if strong else 1.5), 0.05) for g in gear]
        rows += [row(b, 1 if strong else 0.5, 0, 5) for b in blueprints[:2]]
    address = "Drops/" + name
    asset(f"{root}/drops/tables/{name}.json", "DropConfigSO", address, ["Drops"], {"drops": rows})
    d["enemyDropConfig"] = address
    with open(f, "w") as out:
        json.dump(kind, out, indent=2)
        out.write("\n")
print(len(pick), "pickups")
