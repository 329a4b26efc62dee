#include "platform/store/KeyValueStore.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include <spdlog/spdlog.h>
#include <sqlite3.h>

namespace bf {

namespace fs = std::filesystem;

namespace {
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " kind INTEGER NOT NULL, key TEXT NOT NULL, value NOT NULL,"
    " PRIMARY KEY (kind, key)) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs (kind, key, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (kind, key) DO UPDATE SET value = excluded.value";

template <class Map>
auto Lookup(const Map& map, std::string_view key) -> typename Map::mapped_type {
    auto it = map.find(std::string(key));
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}
} // namespace

KeyValueStore::KeyValueStore() = default;

KeyValueStore::KeyValueStore(const std::string& path) : path_(path) {
    if (!Open()) {
        spdlog::error("profile: cannot use '{}'; playing with an in-memory profile that will "
                      "not be saved", path_);
        Close();
    }
}

KeyValueStore::~KeyValueStore() { Close(); }

std::string KeyValueStore::DefaultPath() {
    if (const char* p = std::getenv("BOXFIRE_PROFILE"); p && *p)
        return p;
    fs::path base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        base = fs::path(h) / ".local" / "share";
    else
        base = ".";
    return (base / "boxfire" / "profile.db").string();
}

bool KeyValueStore::Open() {
    std::error_code ec;
    fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty())
        fs::create_directories(parent, ec);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            spdlog::error("profile: cannot open '{}': {}", path_, db_ ? sqlite3_errmsg(db_) : "out of memory");
            return false;
        }
        sqlite3_busy_timeout(db_, 2000);
        // Inspect before anything writes: switching to WAL rewrites the file's header,
        // and a file that is not ours must be moved aside exactly as it was.
        Verdict v = Inspect();
        if (v.found == Verdict::Store)
            v = Prepare();
        if (v.found == Verdict::Store)
            v = Load();
        if (v.found == Verdict::Store)
            return true;
        if (v.found == Verdict::Unusable) {
            spdlog::error("profile: cannot use '{}': {}", path_, v.why);
            return false;
        }
        if (!MoveAside(v.why))
            return false;
    }
    return false;
}

KeyValueStore::Verdict KeyValueStore::Failed(int rc) const {
    int primary = rc & 0xff;
    bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    return {damaged ? Verdict::NotAStore : Verdict::Unusable, sqlite3_errmsg(db_)};
}

KeyValueStore::Verdict KeyValueStore::Inspect() {
    // An empty database is a new store; one whose tables are not ours belongs to
    // something else.
    sqlite3_stmt* tables = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master WHERE type = 'table'", -1,
                                &tables, nullptr);
    if (rc != SQLITE_OK)
        return Failed(rc);
    bool any = false, prefs = false;
    while ((rc = sqlite3_step(tables)) == SQLITE_ROW) {
        any = true;
        prefs = prefs || std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0))) == "prefs";
    }
    sqlite3_finalize(tables);
    if (rc != SQLITE_DONE)
        return Failed(rc);
    if (any && !prefs)
        return {Verdict::NotAStore, "a database without a profile table"};
    if (prefs) {
        // Our upsert compiles only against our table's columns and key.
        sqlite3_stmt* probe = nullptr;
        rc = sqlite3_prepare_v2(db_, kUpsert, -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if ((rc & 0xff) == SQLITE_ERROR)
            return {Verdict::NotAStore, std::string("a profile table of another shape: ") + sqlite3_errmsg(db_)};
        if (rc != SQLITE_OK)
            return Failed(rc);
    }
    return {Verdict::Store, {}};
}

KeyValueStore::Verdict KeyValueStore::Prepare() {
    // synchronous=NORMAL in WAL mode: a committed write survives the process being
    // killed; only a power cut may lose the last transactions.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", kSchema})
        if (int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
            return Failed(rc);
    if (int rc = sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr); rc != SQLITE_OK)
        return Failed(rc);
    return {Verdict::Store, {}};
}

KeyValueStore::Verdict KeyValueStore::Load() {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT kind, key, value FROM prefs", -1, &select, nullptr);
    if (rc != SQLITE_OK)
        return Failed(rc);
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        int kind = sqlite3_column_int(select, 0);
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select, 1)),
                        sqlite3_column_bytes(select, 1));
        if (kind == IntKind)
            ints_[key] = sqlite3_column_int(select, 2);
        else if (kind == FloatKind)
            floats_[key] = sqlite3_column_type(select, 2) == SQLITE_TEXT
                               ? std::numeric_limits<float>::quiet_NaN() // see Write
                               : static_cast<float>(sqlite3_column_double(select, 2));
        else if (kind == StringKind)
            strings_[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, 2)),
                                        sqlite3_column_bytes(select, 2));
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        ints_.clear();
        floats_.clear();
        strings_.clear();
        return Failed(rc);
    }
    spdlog::info("profile: {} ({} keys)", path_, ints_.size() + floats_.size() + strings_.size());
    return {Verdict::Store, {}};
}

bool KeyValueStore::MoveAside(const std::string& why) {
    Close();
    // Never over an earlier one: two bad files within a second get different names.
    auto stamp = std::chrono::system_clock::now().time_since_epoch() / std::chrono::seconds(1);
    std::string aside = path_ + ".invalid-" + std::to_string(stamp);
    for (int n = 1; fs::exists(aside) || fs::exists(aside + "-wal"); ++n)
        aside = path_ + ".invalid-" + std::to_string(stamp) + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec) {
        spdlog::error("profile: '{}' is not a valid profile ({}) and cannot be moved aside: {}",
                      path_, why, ec.message());
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"})
        if (fs::exists(path_ + suffix))
            fs::rename(path_ + suffix, aside + suffix, ec);
    spdlog::error("profile: '{}' is not a valid profile ({}); moved it to '{}' and started with "
                  "defaults", path_, why, aside);
    return true;
}

void KeyValueStore::Close() {
    if (upsert_)
        sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_)
        sqlite3_close(db_);
    db_ = nullptr;
}

void KeyValueStore::Write(Kind kind, std::string_view key, const void* value) {
    if (!db_)
        return;
    sqlite3_reset(upsert_);
    sqlite3_bind_int(upsert_, 1, kind);
    sqlite3_bind_text(upsert_, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (kind == IntKind)
        sqlite3_bind_int(upsert_, 3, *static_cast<const int*>(value));
    else if (kind == FloatKind) {
        // SQLite turns a NaN into NULL; it is kept as the text "NaN" instead.
        float f = *static_cast<const float*>(value);
        if (std::isnan(f))
            sqlite3_bind_text(upsert_, 3, "NaN", 3, SQLITE_STATIC);
        else
            sqlite3_bind_double(upsert_, 3, f);
    }
    else {
        auto* s = static_cast<const std::string_view*>(value);
        sqlite3_bind_text(upsert_, 3, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(upsert_) != SQLITE_DONE)
        spdlog::error("profile: writing '{}' failed: {}; the value is kept for this run only", key,
                      sqlite3_errmsg(db_));
    sqlite3_reset(upsert_);
}

int KeyValueStore::GetInt(std::string_view key) const { return Lookup(ints_, key); }
float KeyValueStore::GetFloat(std::string_view key) const { return Lookup(floats_, key); }
std::string KeyValueStore::GetString(std::string_view key) const { return Lookup(strings_, key); }
bool KeyValueStore::HasInt(std::string_view key) const { return ints_.count(std::string(key)) > 0; }
bool KeyValueStore::HasFloat(std::string_view key) const { return floats_.count(std::string(key)) > 0; }
bool KeyValueStore::HasString(std::string_view key) const { return strings_.count(std::string(key)) > 0; }

// An unchanged value is not written again: the menu rewrites its whole catalogue at
// every start.
void KeyValueStore::SetInt(std::string_view key, int value) {
    auto [it, inserted] = ints_.try_emplace(std::string(key), value);
    if (!inserted && it->second == value)
        return;
    it->second = value;
    Write(IntKind, key, &value);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    auto [it, inserted] = floats_.try_emplace(std::string(key), value);
    // Bit for bit, so that -0.0 replaces 0.0 and a NaN is not written again.
    if (!inserted && std::bit_cast<uint32_t>(it->second) == std::bit_cast<uint32_t>(value))
        return;
    it->second = value;
    Write(FloatKind, key, &value);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    auto [it, inserted] = strings_.try_emplace(std::string(key), value);
    if (!inserted && it->second == value)
        return;
    it->second = std::string(value);
    Write(StringKind, key, &value);
}

} // namespace bf
