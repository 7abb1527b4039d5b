#pragma once
// The run scene's way of raising totems: each raise makes a totem body at the point and ties it
// to the boss, with the stats, impact and charge sound the raising step names.

namespace Duskreach::Enemies::Totems {

void InstallAsTotemRaiser();

}  // namespace Duskreach::Enemies::Totems
