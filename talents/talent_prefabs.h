#pragma once
// The pooled objects the talents take: registers the thorn zone's template type and its component
// type, so that a pool row of a "ThornZoneTemplate" asset hands out ThornedSiphonZones.
namespace Duskreach::Glyphs::Effects {

struct TalentPrefabs {
    static constexpr const char* kThornZoneType = "ThornZoneTemplate";
    static void Register();
};

}  // namespace Duskreach::Glyphs::Effects
