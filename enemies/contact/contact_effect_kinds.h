#pragma once
// The enemy steps that hurt by touch or by area, added to the ability factory's kinds.
namespace Duskreach::Enemies::Contact {

void RegisterContactEffectKinds();

}  // namespace Duskreach::Enemies::Contact
