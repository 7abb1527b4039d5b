/*
 * Reads reactions and element pairs from designer JSON and turns the list into a table looked up
 * by reactant and reagent. The rows share ownership of their reactions while the table holds plain
 * pointers, so the ElementCombinations has to stay alive and unchanged for as long as a table
 * built from it is used.
 */
#include "combat/reaction.h"

#include "combat/element.h"
#include "engine/core/log.h"

namespace Duskreach::Combat {

using Engine::JsonDetail::ReadMember;

void from_json(const Engine::Json& json, Reaction& reaction) {
    Engine::JsonDetail::ExpectObject(json);
    ReadMember(json, "reactionName", reaction.reactionName);
    ReadMember(json, "reactionType", reaction.reactionType);
    ReadMember(json, "reactionDamage", reaction.reactionDamage);
    if (auto c = json.find("reactionColor"); c != json.end()) ReadColor(*c, reaction.reactionColor);
    // An explicit null clears the effect, as FromJson returns none for it; a missing member leaves
    // the effect as it was.
    if (auto e = json.find("reactionEffect"); e != json.end()) reaction.reactionEffect = ReactionEffect::FromJson(*e);
}

namespace {
int Index(ElementType t) { return static_cast<int>(t); }
// The bound equals ReactionTable::kTypes, so the two must change together.
bool Valid(ElementType t) { return Index(t) >= 0 && Index(t) < 5; }
}  // namespace

const Reaction* ReactionTable::Get(ElementType reactant, ElementType reagent) const {
    if (!Valid(reactant) || !Valid(reagent)) return nullptr;
    // One row per reactant: reactant 2 with reagent 3 is cell 2 * 5 + 3 = 13, the swapped pair is
    // cell 17.
    return table_[static_cast<std::size_t>(Index(reactant) * kTypes + Index(reagent))];
}

void ReactionTable::Set(ElementType reactant, ElementType reagent, const Reaction* reaction) {
    if (!Valid(reactant) || !Valid(reagent)) return;
    table_[static_cast<std::size_t>(Index(reactant) * kTypes + Index(reagent))] = reaction;
}

// Counts filled cells, so a pair set twice counts once.
int ReactionTable::size() const {
    int n = 0;
    for (const Reaction* r : table_) n += r ? 1 : 0;
    return n;
}

ReactionTable ElementCombinations::BuildReactionTable() const {
    ReactionTable table;
    for (const ElementCombination& row : combinations) {
        if (row.reactantType == row.reagentType || row.reactantType == ElementType::None ||
            row.reagentType == ElementType::None || !row.reaction) {
            Engine::Log::Error("Element combination ({}, {}) names no reaction of two elements; skipped",
                               Index(row.reactantType), Index(row.reagentType));
            continue;
        }
        table.Set(row.reactantType, row.reagentType, row.reaction.get());
    }
    return table;
}

void from_json(const Engine::Json& json, ElementCombinations& combinations) {
    Engine::JsonDetail::ExpectObject(json);
    combinations.combinations.clear();
    auto rows = json.find("combinations");
    if (rows == json.end() || !rows->is_array()) return;
    for (const auto& row : *rows) {
        ElementCombination c;
        ReadMember(row, "reactantType", c.reactantType);
        ReadMember(row, "reagentType", c.reagentType);
        // A row without a reaction object is still added, with a null reaction, and
        // BuildReactionTable reports it.
        if (auto r = row.find("reaction"); r != row.end() && r->is_object()) {
            auto reaction = std::make_shared<Reaction>();
            from_json(*r, *reaction);
            c.reaction = std::move(reaction);
        }
        combinations.combinations.push_back(std::move(c));
    }
}

}  // namespace Duskreach::Combat
