#!/usr/bin/env python3
"""Makes the four rare pieces of a gear set a player can own: items, pickups and two drop-table
entries each, cloned from the Azure pieces. Run from the repository root:
    tools/gen_set_pieces.py SetType "Display name" [SetType "Display name" ...]"""
import copy, hashlib, json, os, re, sys, uuid

CLASSES = {"Blade": "blade", "Circlet": "circlet", "Mail": "mail", "Ring": "ring"}
TEMPLATE = "AzureSet"


def set_number(name):
    text = open("gear/gear_set_type.h").read()
    body = text[text.index("{", text.index("enum class GearSetType")) + 1:text.index("}", text.index("enum class GearSetType"))]
    names = [n.strip() for n in re.sub(r"//.*", "", body).split(",") if n.strip()]
    return names.index(name)


def write(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=2, ensure_ascii=False)
        f.write("\n")


def guid(key):
    return str(uuid.UUID(hashlib.md5(key.encode()).hexdigest()))


def main(args):
    tables = sorted(t for t in os.listdir("data/drops/tables") if not t.startswith("Props"))
    strings_path = "data/strings/en/Table_Items.json"
    strings = json.load(open(strings_path))
    for set_type, display in zip(args[::2], args[1::2]):
        number = set_number(set_type)
        for piece, word in CLASSES.items():
            item_id = set_type + piece
            item = json.load(open(f"data/items/gear/sets/{TEMPLATE}{piece}.json"))
            item["address"] = "Items/" + item_id
            item["guid"] = guid("item" + item_id)
            d = item["data"]
            d["ItemID"] = item_id
            d["itemName"] = f"{display} {word}"
            d["gearSet"] = number
            d["nameKey"]["entry"] = item_id
            d["descriptionKey"]["entry"] = item_id + "_Desc"
            write(f"data/items/gear/sets/{item_id}.json", item)
            pickup = json.load(open(f"data/drops/pickups/sets/Gear{TEMPLATE}{piece}.json"))
            pickup["address"] = "Pickups/Gear" + item_id
            pickup["guid"] = guid("pickup" + item_id)
            pickup["data"]["dropId"] = item_id
            pickup["data"]["pickupEffect"]["gearId"] = item_id
            write(f"data/drops/pickups/sets/Gear{item_id}.json", pickup)
            strings[item_id] = f"{display} {word}"
            strings[item_id + "_Desc"] = f"A piece of the {display} set: wear four to wake its power."
            seed = int(hashlib.md5(item_id.encode()).hexdigest(), 16)
            for k in range(2):
                path = "data/drops/tables/" + tables[(seed + k * 7) % len(tables)]
                table = json.load(open(path))
                drops = table["data"]["drops"]
                address = "Pickups/Gear" + item_id
                if not any(x.get("pickup") == address for x in drops):
                    drops.append({"pickup": address, "minDroppableLevel": 3, "maxDroppableLevel": 99, "baseChance": 2,
                                  "levelScaler": 0.05})
                write(path, table)
    write(strings_path, strings)


if __name__ == "__main__":
    main(sys.argv[1:])
