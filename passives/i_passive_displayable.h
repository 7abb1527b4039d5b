#pragma once
// A passive effect that shows in the HUD's passive row.
namespace Duskreach::Passives {

class IPassiveDisplayable {
public:
    virtual ~IPassiveDisplayable() = default;
};

}  // namespace Duskreach::Passives
