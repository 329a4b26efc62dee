#pragma once
#include <cstddef>
#include <cstdint>

namespace bf {

// Bounds of everything a peer may send. Both ends check them: the sender refuses to
// build a message past a bound (with a log line saying which), the decoder refuses to
// read one, so a hostile length can never make the server allocate or loop.
struct WireLimits {
    static constexpr uint16_t kProtocolVersion = 1;
    static constexpr size_t kMaxPacketBytes = 16 * 1024;  // larger packets are dropped unread
    static constexpr size_t kMaxStringLength = 1024;      // string values
    static constexpr size_t kMaxNameLength = 64;          // method, template, room and player names, keys
    static constexpr size_t kMaxVersionLength = 32;
    static constexpr uint32_t kMaxArrayLength = 256;      // int[] and float[] values
    static constexpr uint32_t kMaxArguments = 32;         // RPC arguments, instantiation data
    static constexpr uint32_t kMaxProperties = 32;        // entries of a property table
    static constexpr uint32_t kMaxViewsPerObject = 16;    // network views in one instantiated tree
    static constexpr uint32_t kMaxStreamEntries = 256;    // views in one stream packet
    static constexpr size_t kMaxStreamBytes = 1024;       // one view's serialized state
    static constexpr uint32_t kMaxPlayers = 255;          // per room (a byte, as the game asks)
    static constexpr uint32_t kMaxListedObjects = 65535;  // objects replayed to a late joiner
    // View ids below this belong to scene views, placed by a scene builder with a fixed id;
    // the server hands out every id from here up.
    static constexpr int32_t kFirstDynamicViewId = 1000;
    static constexpr uint32_t kViewIdBlock = 256;         // ids granted to a client at a time
};

} // namespace bf
