#pragma once

namespace bf {

// Registers the inspectable fields of this folder's components.
void RegisterNetworkFields();

} // namespace bf
