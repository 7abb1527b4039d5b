#pragma once
// An installed gear-set effect that can later be removed.
namespace Duskreach::Gear {

class IGearSetRemovable {
public:
    virtual ~IGearSetRemovable() = default;
};

}  // namespace Duskreach::Gear
