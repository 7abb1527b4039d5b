#!/usr/bin/env python3
"""Writes the class skills that are made from a table rather than by hand: for each listed skill
its ability (and recast abilities), its skill asset with the shared upgrade cards, its ten
modifications, and the class's four-slot skill list; for the listed hand-made skills only their
ten modifications. Other hand-made skills are left alone. Run from the repository root."""
import json, os, uuid

from enum_names_in_data import name_enums

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
NS = uuid.UUID("2b7e4f10-8c3a-4d6e-9f21-5a0c3e7d1b44")
CLASSES = ["Warrior", "Ranger", "Mage", "Paladin", "Juggernaut", "Berserker"]
SLOTS = "ABCD"
IMPACTS = {"aquaImpactEffect": "ImpactEffects/AquaHit", "ignisImpactEffect": "ImpactEffects/IgnisHit",
           "terraImpactEffect": "ImpactEffects/TerraHit", "ventiImpactEffect": "ImpactEffects/VentiHit"}


def write(path, type_, address, data, labels):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump({"type": type_, "address": address, "labels": labels, "guid": str(uuid.uuid5(NS, address)),
                   "data": name_enums(type_, data)}, f, indent=2)
        f.write("\n")


def cone(reach, angle):
    return {"type": "ConeTargeted", "targetingType": 4, "targetingRange": reach, "targetingWidth": 1,
            "rangeRequired": False, "angle": angle, "autoTargetRangeIncrease": 1}


def line(reach, width=1.0):
    return {"type": "DirectionTargeted", "targetingType": 3, "targetingRange": reach, "targetingWidth": width,
            "rangeRequired": False, "alignWithCamera": True, "autoTargetRangeIncrease": 1}


def around(radius):
    return {"type": "SelfAoeTargeted", "targetingType": 1, "targetingRange": radius, "targetingWidth": radius,
            "rangeRequired": False}


def spot(reach, radius):
    return {"type": "LocationAoeTargeted", "targetingType": 5, "targetingRange": reach, "targetingWidth": radius,
            "rangeRequired": True, "autoTargetRangeIncrease": 1}


def spread(reach, shots, step):
    return {"type": "DirectionSpreadTargeted", "targetingType": 8, "targetingRange": reach, "targetingWidth": 0.5,
            "rangeRequired": True, "numberOfInstances": shots, "stepAngleSpread": step, "alignWithCamera": True}


def blink(reach):
    return {"type": "BlinkTargeted", "targetingType": 7, "targetingRange": reach, "targetingWidth": 1, "rangeRequired": True,
            "obstacleLayer": ["Obstacle"], "roomLayer": ["Room"], "castRadius": 0.3, "closeTargetDefault": False}


def shots(kind, slot, upgradable, number=None, seek=False, delay=0.0, between=0.0):
    e = {"type": "FireProjectilesEffect", "projectile": "ProjectileKinds/" + kind, "initialDelay": delay,
         "delayBetweenShots": between, "randomizeDirection": False, "fromFirePoint": not seek, "skillAction": slot,
         "passiveCategory": 22, "aquireTargets": seek, "upgradable": upgradable}
    if number:
        e["projectileNumber"] = number
    if seek:
        e.update({"randomizeTargets": True, "autoLayer": ["Enemy"]})
    else:
        e.update(IMPACTS)
    return e


def strike(slot, multiplier, area="Sweep", width=False, delay=0.05, upgradable=""):
    """A short-lived damaging area around the caster, sized by the skill's reach (or width): how a
    melee skill lands its blow without an animation to time it."""
    return {"type": "AddSkillDamageableEffect", "skillData": {
        "damageSkillKey": "SkillAreas/" + area,
        "damageParameters": {"damageType": 1, "multiplier": multiplier, "damageVariance": 0.1},
        "isAoe": True, "initialDelay": delay, "collisionDuration": 0.15, "afterCollisionTimer": 0.15,
        "skillAction": slot, "passiveCategory": 22}, "isWidth": width, "skillSpawnPoint": 0,
        "swappable": upgradable, **IMPACTS}


def buff(slot, upgradable, seconds, shield=0.0, attack_speed=0.0, lifesteal=0.0, move_speed=0.0):
    """A timed buff bundle on the caster: a shield of a share of the hit points, faster attacks,
    lifesteal, a quicker step."""
    p = {"skill": slot, "buffDuration": seconds}
    if shield:
        p.update({"hasShieldEffect": True, "percentOfHealthShield": shield, "shieldDuration": seconds})
    if attack_speed:
        p.update({"hasAttackSpeedEffect": True, "attackSpeedBoost": attack_speed, "attackSpeedDuration": seconds})
    if lifesteal:
        p.update({"hasLifestealEffect": True, "lifestealValue": lifesteal, "lifestealDuration": seconds})
    if move_speed:
        p.update({"hasMovementSpeedEffect": True, "movementSpeedBoost": move_speed, "movementSpeedDuration": seconds})
    return {"type": "ApplyBuffsEffect", "parameters": p, "skill": slot, "upgradeable": upgradable}


# Per class and slot: (name, shown, text, targeting, extra effects, cooldown, cost, self-first, recasts).
# A recast is (name, shown, text, targeting, extra effects, cooldown, cost).
SKILLS = {
    ("Paladin", "D"): ("Judgement", "Judgement", "Holy bolts rain on the spot the paladin points at.",
                       spot(6, 2.0), lambda s: [shots("HolyBolt", s, "Judgement", number=6, seek=True, delay=0.3, between=0.1)],
                       16, 30, False, []),
    ("Juggernaut", "C"): ("StoneSkin", "Stone Skin", "The juggernaut hardens and shrugs blows off for a while.",
                          around(1.5), lambda s: [buff(s, "StoneSkin", 6, shield=35)], 16, 25, True, []),
    ("Juggernaut", "D"): ("Avalanche", "Avalanche", "Boulders roll out ahead and crush what they meet.",
                          spread(6, 3, 20), lambda s: [shots("Boulder", s, "Avalanche", delay=0.15)], 14, 28, False, []),
    ("Berserker", "C"): ("Bloodlust", "Bloodlust", "A roar that shakes the foes around the berserker.",
                         around(2.5), lambda s: [strike(s, 0.8, upgradable="Bloodlust"),
                                                 buff(s, "Bloodlust", 6, attack_speed=25, lifesteal=10)], 12, 18, True, []),
    ("Berserker", "D"): ("Rampage", "Rampage", "A wild sweep; sweep again within the window for the finisher.",
                         cone(2.2, 160), lambda s: [strike(s, 1.4, upgradable="Rampage")], 12, 22, False,
                         [("RampageFinisher", "Rampage Finisher", "The closing blow of the rampage.", cone(2.6, 200),
                           lambda s: [strike(s, 2.0, upgradable="Rampage")], 2, 8)]),
}
# Skills whose ability is made by hand: only their modifications are made here.
MODIFIED_ONLY = [("Ranger", "B"), ("Ranger", "C"), ("Ranger", "D"), ("Mage", "B"), ("Mage", "C"), ("Mage", "D"),
                 ("Paladin", "B"), ("Paladin", "C")]
UPGRADES = ["BaseDamage", "Cooldown", "MpCost", "CriticalChance", "CriticalDamage", "DamageBonus"]
RARITIES = ["Common", "Rare", "Epic", "Legendary"]


def ability(cls, name, shown, text, targeting, extra, cooldown, cost, self_first, slot, index):
    address = "Abilities/%s/%s" % (cls, name)
    data = {"abilitySprite": "", "abilityName": shown, "abilityDescription": text, "localized": False,
            "invokeActionPerformed": False, "executionBeforeEffects": self_first, "targetingStrategy": targeting,
            "abilityEffects": [{"type": "AddCombatEvent", "combatEvent": 4, "skillAction": slot, "skillIndex": index}]
            + extra(slot), "toggleable": False, "toggleableAbility": "", "cooldownTime": cooldown, "cost": cost}
    write("abilities/%s/%s.json" % (cls, name), "Ability", address, data, ["Ability", "Skill", cls])
    return address


def modifications(cls, letter):
    out = []
    for phase in range(5):
        for kind, shown, key, text, reach, width in (
                ("Reach", "Extended Reach", "Mod_Reach", "The skill reaches further.", 0.5, 0.0),
                ("Breadth", "Wide Sweep", "Mod_Breadth", "The skill covers a wider area.", 0.0, 0.4)):
            address = "Skills/%s/%s/Mod%d_%s" % (cls, letter, phase, kind)
            write("player/skills/modifications/%s_%s/Mod%d_%s.json" % (cls, letter, phase, kind), "SkillModificationSO",
                  address, {"modificationID": str(uuid.uuid5(NS, "mod/" + address)), "icon": "UI/Upgrades/Mod_" + kind,
                            "modificationName": shown, "modificationNameKey": key, "description": text,
                            "descriptionKey": key + "_Desc", "showOnDetails": True, "type": 6, "phase": phase,
                            "rangeIncrease": reach, "widthIncrease": width}, ["SkillModification"])
            out.append(address)
    return out


def main():
    for (cls, letter), (name, shown, text, targeting, extra, cd, cost, self_first, recasts) in SKILLS.items():
        slot = SLOTS.index(letter)
        base = ability(cls, name, shown, text, targeting, extra, cd, cost, self_first, slot, 0)
        phases = [{"ability": ability(cls, *r[:5], r[5], r[6], False, slot, i + 1)} for i, r in enumerate(recasts)]
        write("player/skills/%s_%s.json" % (cls, letter), "CharacterSkillSO", "Skills/%s/%s" % (cls, letter), {
            "skillAction": slot, "baseAbility": base, "skillPhases": phases, "modificationChoices": [2] * 5,
            "skillUpgrades": ["Skills/Upgrades/%s_%s" % (u, r) for u in UPGRADES for r in RARITIES],
            "skillModifications": modifications(cls, letter)}, ["Skill", cls])
    for cls, letter in MODIFIED_ONLY:
        path = os.path.join(ROOT, "player/skills/%s_%s.json" % (cls, letter))
        asset = json.load(open(path))
        asset["data"]["skillModifications"] = modifications(cls, letter)
        with open(path, "w") as f:
            json.dump(asset, f, indent=2)
            f.write("\n")
    for cls in CLASSES:
        path = os.path.join(ROOT, "player/classes/%s.json" % cls.lower())
        asset = json.load(open(path))
        asset["data"]["skillSet"] = ["Skills/%s/%s" % (cls, s) for s in SLOTS]
        with open(path, "w") as f:
            json.dump(asset, f, indent=2)
            f.write("\n")


if __name__ == "__main__":
    main()
