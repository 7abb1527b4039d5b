/*
 * Fills the gear panel's texts from one piece, or with the default text when there is none. While
 * enabled it listens for a selection and for level-ups, and both lead to
 * DisplayGearInstanceDetails. That method remembers the piece's id in shown_, which decides
 * whether a later level-up concerns this panel. FillSet adds the set part, using the tables and
 * counts held by the GearingManager.
 */
#include "gear/gear_tooltip.h"

#include "engine/canvas/text.h"
#include "foundation/resources/resource_lookups.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "gear/gear_bonus_selectable_ui.h"
#include "gear/gearing_manager.h"

#include <algorithm>

namespace Duskreach::Gear {

using Foundation::GameStaticEvents;

namespace {

// Indexed by the rarity's number, so the order must follow the Rarity enumeration. The names
// double as keys into the localization table.
constexpr const char* kRarityNames[] = {"Common", "Uncommon", "Rare", "Epic", "Mythic", "Legendary", "Supreme", "None"};

// A panel may leave a text unassigned, or the text may be gone; the handle then gives null and
// that field is skipped.
void Set(const Engine::Handle<Engine::Text>& text, const std::string& value) {
    if (Engine::Text* t = text.get()) t->SetText(value);
}

void Tint(const Engine::Handle<Engine::Text>& text, Engine::Color colour) {
    if (Engine::Text* t = text.get()) t->SetColor(colour);
}

}  // namespace

void GearTooltip::OnEnable() {
    listening_ += GameStaticEvents::OnGearInstanceSelected.Subscribe(
        [this](GearInstance* piece, int) { DisplayGearInstanceDetails(piece); });
    listening_ += GameStaticEvents::OnGearLevelUp.Subscribe([this](const std::string& id, int) {
        // Level-ups of other pieces are ignored. For the shown one the piece is fetched afresh by
        // id, and if it is no longer found the panel falls back to its defaults.
        if (id != shown_) return;
        if (GearingManager* manager = GearingManager::TryInstance()) DisplayGearInstanceDetails(manager->Find(id));
    });
}

// The subscribed lambdas hold `this`, so they are dropped here; a later OnEnable subscribes anew
// without doubling them.
void GearTooltip::OnDisable() { listening_.Clear(); }

void GearTooltip::DisplayGearInstanceDetails(const GearInstance* piece) {
    if (!piece) {
        FillDefaults();
        return;
    }
    shown_ = piece->gearInstanceGuid;
    const Engine::Color rarity = Foundation::GetRarityColor(piece->rarity());
    // Keeps the index inside the eight names above, whatever number the rarity holds.
    const int r = std::clamp(static_cast<int>(piece->rarity()), 0, 7);
    Set(gearName, piece->gear ? piece->gear->itemName : defaultText);
    Tint(gearName, rarity);
    Set(gearRarity, Foundation::Utils::LocalizeString(kRarityNames[r], "Table_Rarity"));
    Tint(gearRarity, rarity);
    // Levels are stored from zero, so a fresh piece at 0 reads "LV 1".
    Set(gearLevel, "LV " + std::to_string(piece->GearLevel + 1));
    Set(primaryStat, Foundation::GetStatText(piece->Primary.stat, piece->Primary.isPercentageOnUI));
    Set(primaryValue, Foundation::Utils::FormatStatValue(piece->PrimaryStatValue, piece->Primary.isPercentageOnUI));
    const bool secondary = piece->Secondary.stat != Combat::Stats::NONE;
    Set(secondaryStat, secondary ? Foundation::GetStatText(piece->Secondary.stat, piece->Secondary.isPercentageOnUI) : defaultText);
    Set(secondaryValue,
        secondary ? Foundation::Utils::FormatStatValue(piece->SecondaryStatValue, piece->Secondary.isPercentageOnUI) : defaultText);
    // Goes through the panel's rows, not the piece's bonuses. With two bonuses and four rows, the
    // last two get null, so lines of the piece shown before do not linger.
    for (std::size_t i = 0; i < gearBonuses.size(); ++i)
        if (GearBonusSelectableUI* row = gearBonuses[i].get())
            row->SetGearBonus(static_cast<int>(i), i < piece->gearBonuses.size() ? &piece->gearBonuses[i] : nullptr, false);
    if (displayGearSet) FillSet(*piece);
}

void GearTooltip::FillSet(const GearInstance& piece) {
    const GearingManager* manager = GearingManager::TryInstance();
    Set(gearSetName, manager && piece.gear ? manager->GetGearSetName(*piece.gear) : defaultText);
    // Both rows are cleared first, because the return below or a set with fewer than two tiers
    // would otherwise leave the previous piece's text and colours.
    for (std::size_t i = 0; i < 2; ++i) {
        Set(piecesRequirement[i], defaultText);
        Set(piecesBonusDescription[i], defaultText);
        Tint(piecesRequirement[i], Engine::Color::White());
        Tint(piecesBonusDescription[i], Engine::Color::White());
    }
    if (!manager || piece.gearSetType == GearSetType::None) return;
    const std::vector<int> required = manager->GetSetRequiredPieces(piece);
    const std::string label = Foundation::Utils::LocalizeString("RequiredPcs", "UI_Strings");
    const bool counted = manager->sets.gearSetCounts.contains(piece.gearSetType);
    for (std::size_t i = 0; i < required.size() && i < 2; ++i) {
        const int pieces = required[i];
        // An equipped piece is judged at the rarity its set is active at for this piece count,
        // which may differ from its own; a piece not worn is judged at its own rarity.
        const Rarity rarity = manager->Equipped(piece) ? manager->GetActiveGearSetRarity(piece, pieces) : piece.rarity();
        const int count = counted ? manager->sets.Count(piece.gearSetType, rarity) : 0;
        const bool on = counted && count >= pieces;
        // The count is capped at the requirement: three pieces towards a two-piece tier read
        // "2/2", and one reads "1/2".
        Set(piecesRequirement[i], label + ": " + std::to_string(std::min(count, pieces)) + "/" + std::to_string(pieces));
        Tint(piecesRequirement[i], on ? activeColor : inactiveColor);
        Tint(piecesBonusDescription[i], counted && on ? activeColor : inactiveColor);
        // The description belongs to the tier of exactly this rarity and piece count. Where none
        // is filed, the default text stays.
        const GearSetTables::PiecesMap* tiers = manager->sets.Tiers(piece.gearSetType, rarity);
        const GearSetSO* const* tier = tiers ? tiers->Find(pieces) : nullptr;
        Set(piecesBonusDescription[i], tier && *tier ? (*tier)->GetDescription() : defaultText);
    }
}

// Forgetting the id matters as much as clearing the texts: otherwise a level-up of the last piece
// would bring it back into the emptied panel.
void GearTooltip::FillDefaults() {
    shown_.clear();
    for (const auto* text : {&gearName, &gearRarity, &gearLevel, &primaryStat, &primaryValue, &secondaryStat, &secondaryValue,
                             &gearSetName})
        Set(*text, defaultText);
    for (auto& row : gearBonuses)
        if (GearBonusSelectableUI* r = row.get()) r->SetDefault();
    for (std::size_t i = 0; i < 2; ++i) {
        Set(piecesRequirement[i], defaultText);
        Set(piecesBonusDescription[i], defaultText);
    }
}

}  // namespace Duskreach::Gear
