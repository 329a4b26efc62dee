#pragma once
namespace bf {

// The exported fields of the weapons folder's components.
void RegisterWeaponFields();

} // namespace bf
