#!/usr/bin/env python3
"""Writes the enumeration fields of the designer data by name ("combatEvent": "OnPerformSkill")
instead of by number. The names come from the EnumNames tables beside the enumerations in the
code; which member holds which enumeration is the table FIELDS below, by asset type, since one
member name can mean different enumerations in different records. Only the numbers change: the
rest of each file stays as it was written, byte for byte.

    tools/enum_names_in_data.py            rewrites data/ in place
    tools/enum_names_in_data.py --check    lists the enumeration fields still written as numbers
                                           and fails when there is one
    tools/enum_names_in_data.py FILE...    only those files

The generators (tools/gen_*.py) pass their assets through name_enums() before writing them."""
import glob, json, os, re, sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

# (asset type, member) -> enumeration; "*" as the type stands for every type. The member is the
# last key on the way to the number, whatever records it sits in (a list of values counts as
# the member that holds it).
FIELDS = {
    ('ComboDataSO', 'actionType'): 'SkillAction',
    ('BiomeMusic', 'biome'): 'Biome',
    ('EnemyDetailsSO', 'biomeAffinities'): 'Biome',
    ('Ability', 'castPositionType'): 'SkillSpawnType',
    ('CharacterDetailsSO', 'characterClass'): 'CharacterClass',
    ('Ability', 'characterEvent'): 'CharacterEventsEnum',
    ('Ability', 'combatEvent'): 'CombatEventEnum',
    ('EnemyDetailsSO', 'conditionImmunities'): 'ConditionType',
    ('GameResources', 'conditionStat'): 'Stats',
    ('SkillModificationSO', 'conditionToRemove'): 'ConditionType',
    ('Ability', 'conditionType'): 'ConditionType',
    ('GameResources', 'conditionType'): 'ConditionType',
    ('Ability', 'damageType'): 'DamageType',
    ('ComboDataSO', 'damageType'): 'DamageType',
    ('DamageSkillData', 'damageType'): 'DamageType',
    ('EnemyPrefabConfig', 'damageType'): 'DamageType',
    ('GameResources', 'damageType'): 'DamageType',
    ('ProjectileData', 'damageType'): 'DamageType',
    ('SkillModificationSO', 'damageType'): 'DamageType',
    ('Ability', 'damageZoneSpawn'): 'SkillSpawnType',
    ('Ability', 'ease'): 'Ease',
    ('Ability', 'effectType'): 'FeedbackEffectType',
    ('GameResources', 'element'): 'ElementType',
    ('EnemyDetailsSO', 'elementImmunities'): 'ElementType',
    ('ElementInfuse', 'elementToInfuse'): 'ElementType',
    ('Ability', 'elementType'): 'ElementType',
    ('DamageSkillData', 'elementType'): 'ElementType',
    ('GameResources', 'elementType'): 'ElementType',
    ('Ability', 'enemyAction'): 'EnemyAction',
    ('EnemyDetailsSO', 'enemyTier'): 'EnemyTier',
    ('BiomeShiftBooster', 'itemClass'): 'ItemClasses',
    ('ElementInfuse', 'itemClass'): 'ItemClasses',
    ('EquipableGear', 'itemClass'): 'ItemClasses',
    ('GearCatalyst', 'itemClass'): 'ItemClasses',
    ('InventoryUnit', 'itemClass'): 'ItemClasses',
    ('PassiveLimitBreak', 'itemClass'): 'ItemClasses',
    ('Potion', 'itemClass'): 'ItemClasses',
    ('RoomFastTravelItem', 'itemClass'): 'ItemClasses',
    ('SoulBinder', 'itemClass'): 'ItemClasses',
    ('BiomeShiftBooster', 'itemRarity'): 'Rarity',
    ('ElementInfuse', 'itemRarity'): 'Rarity',
    ('EquipableGear', 'itemRarity'): 'Rarity',
    ('GearCatalyst', 'itemRarity'): 'Rarity',
    ('InventoryUnit', 'itemRarity'): 'Rarity',
    ('PassiveLimitBreak', 'itemRarity'): 'Rarity',
    ('Potion', 'itemRarity'): 'Rarity',
    ('RoomFastTravelItem', 'itemRarity'): 'Rarity',
    ('SoulBinder', 'itemRarity'): 'Rarity',
    ('SkillUpgradeMalusSO', 'malusType'): 'SkillUpgradeType',
    ('Ability', 'motionEase'): 'Ease',
    ('Ability', 'motionEvent'): 'MotionEventEnum',
    ('EnemyPhase', 'moveUtilityType'): 'MoveUtilityType',
    ('RoomTemplateSO', 'orientation'): 'Orientation',
    ('Ability', 'passiveCategory'): 'PassiveCategory',
    ('CooldownReductionPassive', 'passiveCategory'): 'PassiveCategory',
    ('SkillModificationSO', 'passiveCategory'): 'PassiveCategory',
    ('StatBonusPassive', 'passiveCategory'): 'PassiveCategory',
    ('CooldownReductionPassive', 'passiveType'): 'PassiveType',
    ('StatBonusPassive', 'passiveType'): 'PassiveType',
    ('SkillModificationSO', 'phase'): 'ModificationPhase',
    ('Potion', 'potionType'): 'PotionType',
    ('GameResources', 'rarity'): 'Rarity',
    ('SkillUpgradeMalusSO', 'rarity'): 'Rarity',
    ('SkillUpgradeSO', 'rarity'): 'Rarity',
    ('GameResources', 'reactantType'): 'ElementType',
    ('GameResources', 'reactionType'): 'ReactionType',
    ('GameResources', 'reagentType'): 'ElementType',
    ('Ability', 'skill'): 'SkillAction',
    ('Ability', 'skillAction'): 'SkillAction',
    ('CharacterSkillSO', 'skillAction'): 'SkillAction',
    ('DamageSkillData', 'skillAction'): 'SkillAction',
    ('SkillModificationSO', 'skillAction'): 'SkillAction',
    ('Ability', 'skillSpawnPoint'): 'SkillSpawnType',
    ('SkillModificationSO', 'skillSpawnPoint'): 'SkillSpawnType',
    ('Ability', 'skillSpawnType'): 'SkillSpawnType',
    ('BiomeSettings', 'startingBiome'): 'Biome',
    ('EntityStatsProgressionSO', 'stat'): 'Stats',
    ('EquipableGear', 'stat'): 'Stats',
    ('StatBonusPassive', 'stat'): 'Stats',
    ('GameResources', 'statType'): 'Stats',
    ('Ability', 'targetingType'): 'TargetingType',
    ('SkillModificationSO', 'targetingType'): 'TargetingType',
    ('GameResources', 'type'): 'ReactionType',
    ('SkillModificationSO', 'type'): 'SkillModificationType',
    ('SkillUpgradeSO', 'type'): 'SkillUpgradeType',
    ('SpriteAtlasRequestsManager', 'type'): 'SpriteAtlasType',
}


def read_tables():
    """Every EnumNames table in the code: the enumeration's own name -> its names by value."""
    tables = {}
    pattern = re.compile(r"struct EnumNames<([\w:]+)>\s*\{\s*static constexpr std::string_view names\[\]\s*=\s*\{(.*?)\};", re.S)
    for folder, dirs, files in os.walk(ROOT):
        dirs[:] = [d for d in dirs if d not in ("build", "data", ".git", "tests", "bench")]
        for name in files:
            if not name.endswith(".h"):
                continue
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                text = f.read()
            for m in pattern.finditer(text):
                tables[m.group(1).split("::")[-1]] = re.findall(r'"([^"]*)"', m.group(2))
    return tables


class Scanner:
    """A JSON reader that keeps where each number sits in the text."""

    NUMBER = re.compile(r"-?\d+(\.\d+)?([eE][-+]?\d+)?")
    STRING = re.compile(r'"(?:[^"\\]|\\.)*"', re.S)

    def __init__(self, text):
        self.text, self.i, self.numbers = text, 0, []  # (start, end, value, keys on the way)

    def space(self):
        while self.i < len(self.text) and self.text[self.i] in " \t\r\n":
            self.i += 1

    def value(self, keys):
        self.space()
        c = self.text[self.i]
        if c == "{":
            self.i += 1
            self.space()
            if self.text[self.i] == "}":
                self.i += 1
                return
            while True:
                self.space()
                m = self.STRING.match(self.text, self.i)
                key = json.loads(m.group(0))
                self.i = m.end()
                self.space()
                assert self.text[self.i] == ":"
                self.i += 1
                self.value(keys + [key])
                self.space()
                c = self.text[self.i]
                self.i += 1
                if c == "}":
                    return
        elif c == "[":
            self.i += 1
            self.space()
            if self.text[self.i] == "]":
                self.i += 1
                return
            while True:
                self.value(keys)
                self.space()
                c = self.text[self.i]
                self.i += 1
                if c == "]":
                    return
        elif c == '"':
            self.i = self.STRING.match(self.text, self.i).end()
        elif c in "-0123456789":
            m = self.NUMBER.match(self.text, self.i)
            self.numbers.append((m.start(), m.end(), json.loads(m.group(0)), keys))
            self.i = m.end()
        else:
            for word in ("true", "false", "null"):
                if self.text.startswith(word, self.i):
                    self.i += len(word)
                    return
            raise ValueError("unexpected text at %d" % self.i)


def enum_of(asset_type, keys):
    if not keys:
        return None
    return FIELDS.get((asset_type, keys[-1])) or FIELDS.get(("*", keys[-1]))


def name_of(tables, enum, value):
    names = tables.get(enum)
    if names is None:
        raise SystemExit("enum_names_in_data: %s has no EnumNames table in the code" % enum)
    if isinstance(value, float):
        if not value.is_integer():
            return None
        value = int(value)
    return names[value] if 0 <= value < len(names) and names[value] else None


def rewrite_text(text, tables, where):
    """The text with its enumeration numbers named, and the numbers it could not name."""
    root = json.loads(text)
    if not isinstance(root, dict) or "data" not in root or "type" not in root:
        return text, []
    asset_type = root["type"]
    scan = Scanner(text)
    scan.value([])
    out, last, left = [], 0, []
    for start, end, value, keys in scan.numbers:
        if not keys or keys[0] != "data":
            continue
        enum = enum_of(asset_type, keys[1:])
        if enum is None:
            continue
        name = name_of(tables, enum, value)
        if name is None:
            left.append("%s: %s is %s, which no %s is named" % (where, "/".join(keys), text[start:end], enum))
            continue
        out.append(text[last:start])
        out.append(json.dumps(name))
        last = end
    out.append(text[last:])
    return "".join(out), left


_tables = None


def name_enums(asset_type, data):
    """For the generators: the asset's data with its enumeration numbers named."""
    global _tables
    if _tables is None:
        _tables = read_tables()
    tables = _tables

    def walk(value, keys):
        if isinstance(value, dict):
            return {k: walk(v, keys + [k]) for k, v in value.items()}
        if isinstance(value, list):
            return [walk(v, keys) for v in value]
        if isinstance(value, (int, float)) and not isinstance(value, bool):
            enum = enum_of(asset_type, keys)
            if enum is not None:
                return name_of(tables, enum, value) or value
        return value

    return walk(data, [])


def main(args):
    check = "--check" in args
    files = [a for a in args if a != "--check"] or sorted(glob.glob(os.path.join(ROOT, "data", "**", "*.json"), recursive=True))
    tables = read_tables()
    numbers, changed = [], 0
    for path in files:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        where = os.path.relpath(path, ROOT)
        named, left = rewrite_text(text, tables, where)
        numbers += left
        if named == text:
            continue
        if check:
            numbers.append("%s: enumeration fields written as numbers" % where)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(named)
            changed += 1
    for line in numbers:
        print(line)
    if not check:
        print("%d files rewritten" % changed)
    return 1 if check and numbers else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
