#pragma once
namespace bf {

// Registers the menu's components with the FieldRegistry, for the driver's `objects`.
void RegisterMenuFields();

} // namespace bf
