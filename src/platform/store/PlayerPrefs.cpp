/*
 * Passes each call straight to the KeyValueStore of the engine that is current at that moment,
 * keeping no state here. Reads and writes share one lookup, so even a read can create the store.
 */
#include "platform/store/PlayerPrefs.h"

#include <spdlog/spdlog.h>

#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"

namespace bf {

namespace {
KeyValueStore& Store() {
    Engine& engine = Engine::Current();
    if (auto* s = engine.Get<KeyValueStore>())
        return *s;
    // Added to the engine, so later calls find this same store and values set earlier remain
    // readable.
    spdlog::debug("profile: no store configured; using an in-memory one");
    return engine.AddSubsystem<KeyValueStore>();
}
} // namespace

int PlayerPrefs::GetInt(std::string_view key) { return Store().GetInt(key); }
float PlayerPrefs::GetFloat(std::string_view key) { return Store().GetFloat(key); }
std::string PlayerPrefs::GetString(std::string_view key) { return Store().GetString(key); }
void PlayerPrefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }

} // namespace bf
