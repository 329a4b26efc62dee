#pragma once
namespace bf {

// Exports the fields of the match components for tools (the driver's `objects`).
void RegisterMatchFields();

} // namespace bf
