# Writes the crafter's and the blacksmith's recipe books.
import json, os, uuid
root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'data', 'recipes')
def m(id_, q=1): return {"materialId": id_, "requiredQuantity": q}
def write(book, label, name, data):
    os.makedirs(os.path.join(root, book), exist_ok=True)
    address = f"Recipes/{book}/{name}"
    data = {"name": name, **data}
    with open(os.path.join(root, book, name + ".json"), "w") as f:
        json.dump({"type": "CraftingRecipeSO", "address": address, "labels": [label],
                   "guid": str(uuid.uuid5(uuid.NAMESPACE_URL, "duskreach/" + address)), "data": data}, f, indent=2)
        f.write("\n")
# recipeCategory: Material 8, Ore 9, Alloy 10, Leather 11, Essence 12, MagicDust 15, GemStone 16, Utility 17
crafter = {
    "Alloy": dict(resultId="Alloy", recipeRarity=1, recipeCategory=10, recipeCost=20, craftingMaterials=[m("Ore", 3)],
                  alternativeRecipes=[{"cost": 35, "craftingMaterials": [m("Ore", 2), m("MagicDust", 1)]}]),
    "MagicDust": dict(resultId="MagicDust", recipeRarity=1, recipeCategory=15, recipeCost=25,
                      craftingMaterials=[m("Bone", 2), m("Essence", 1)],
                      alternativeRecipes=[{"cost": 40, "craftingMaterials": [m("GemStone", 1)]}]),
    "GemStone": dict(resultId="GemStone", recipeRarity=3, recipeCategory=16, recipeCost=150,
                     craftingMaterials=[m("Ore", 5), m("Essence", 2)]),
    "Essence": dict(resultId="Essence", recipeRarity=2, recipeCategory=12, recipeCost=60,
                    craftingMaterials=[m("Wood", 3), m("Bone", 2)]),
    "HealthPotion": dict(resultId="HealthPotion", quantity=2, recipeCategory=17, recipeCost=40,
                         craftingMaterials=[m("Wood", 2), m("Essence", 1)], requiresBlueprint=True,
                         blueprintId="BlueprintHealthPotion"),
    "ManaPotion": dict(resultId="ManaPotion", quantity=2, recipeCategory=17, recipeCost=40,
                       craftingMaterials=[m("MagicDust", 2), m("Wood", 1)]),
    "CatalystMinor": dict(resultId="CatalystMinor", recipeCategory=8, recipeCost=80,
                          craftingMaterials=[m("Ore", 4), m("GemStone", 1)]),
    "SoulBinderCommon": dict(resultId="SoulBinderCommon", recipeCategory=17, recipeCost=120,
                             craftingMaterials=[m("Essence", 3), m("Bone", 2)]),
}
# recipeCategory: Weapon 1, Armor 2, Circlet 3, Belt 4, Necklace 5, Bracer 6, Ring 7; trees: SwordTree 1, ArtifactsTree 5
blacksmith = {
    "IronSword": dict(resultId="IronSword", recipeCategory=1, recipeSubCategory=1, craftTreeType=1, recipeCost=150,
                      craftingMaterials=[m("Ore", 6), m("Wood", 2)], requiresBlueprint=True, blueprintId="BlueprintIronSword"),
    "LeatherArmor": dict(resultId="LeatherArmor", recipeCategory=2, recipeSubCategory=5, craftTreeType=4, recipeCost=150,
                         craftingMaterials=[m("Leather", 6), m("Bone", 2)], requiresBlueprint=True,
                         blueprintId="BlueprintLeatherArmor"),
    "BronzeCirclet": dict(resultId="BronzeCirclet", recipeCategory=3, craftTreeType=5, recipeCost=220,
                          craftingMaterials=[m("Alloy", 3), m("GemStone", 1)]),
    "HideBelt": dict(resultId="HideBelt", recipeCategory=4, craftTreeType=5, recipeCost=90, craftingMaterials=[m("Leather", 4)]),
    "CopperNecklace": dict(resultId="CopperNecklace", recipeCategory=5, craftTreeType=5, recipeCost=180,
                           craftingMaterials=[m("Alloy", 2), m("MagicDust", 2)]),
    "SteelBracer": dict(resultId="SteelBracer", recipeCategory=6, craftTreeType=5, recipeCost=200,
                        craftingMaterials=[m("Alloy", 3), m("Leather", 2)]),
    # Made from a circlet the player gives up.
    "GarnetRing": dict(resultId="GarnetRing", recipeRarity=2, recipeCategory=7, craftTreeType=5, recipeCost=240,
                       craftingMaterials=[m("BronzeCirclet", 1), m("GemStone", 2), m("Alloy", 1)]),
}
for name, data in crafter.items(): write("crafter", "CrafterRecipes", name, data)
for name, data in blacksmith.items(): write("blacksmith", "BlacksmithRecipes", name, data)
