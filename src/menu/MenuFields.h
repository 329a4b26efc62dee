#pragma once
namespace bf {

// Registers the exported fields of the menu's components (each through its Expose) for
// the driver's `objects`. Called once by the content registration.
void RegisterMenuFields();

} // namespace bf
