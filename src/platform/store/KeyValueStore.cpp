#include "platform/store/KeyValueStore.h"

#include <bit>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <unistd.h>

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
constexpr const char* kSelectAll = "SELECT kind, key, value FROM prefs";
// From the far end of the table: past a damaged page that stopped the forward scan.
constexpr const char* kSelectBackward = "SELECT kind, key, value FROM prefs ORDER BY kind DESC, key DESC";

// `path` as the path of a file: URI, every byte outside the unreserved set escaped.
std::string FileUri(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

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
        notSaved_ = "the profile file cannot be used";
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
    // A profile that may be read but not written, or whose folder cannot take the WAL
    // files, is played on as a copy: read-write, its first write would fail.
    const std::string folder = parent.empty() ? "." : parent.string();
    if (fs::is_regular_file(path_, ec) && (access(path_.c_str(), W_OK) != 0 || access(folder.c_str(), W_OK) != 0))
        return OpenReadOnly();
    Values salvaged;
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
        if (v.found == Verdict::Store) {
            CarryOver(salvaged);
            spdlog::info("profile: {} ({} keys)", path_, values_.size());
            return true;
        }
        if (v.found == Verdict::Unusable) {
            spdlog::error("profile: cannot use '{}': {}", path_, v.why);
            return false;
        }
        salvaged = Salvage();
        if (!MoveAside(v.why))
            return false;
    }
    return false;
}

bool KeyValueStore::OpenReadOnly() {
    // Immutable: the file as it stands, without the WAL files a read-only folder cannot
    // hold (a game that did not close may have left changes in one; they stay unread).
    std::string uri = FileUri(path_) + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        spdlog::error("profile: cannot open '{}': {}", path_, db_ ? sqlite3_errmsg(db_) : "out of memory");
        return false;
    }
    Verdict v = Inspect();
    if (v.found == Verdict::Store)
        v = Load();
    Close();
    if (v.found != Verdict::Store) {
        spdlog::error("profile: cannot read '{}': {}", path_, v.why);
        return false;
    }
    notSaved_ = "the profile is read-only";
    spdlog::warn("profile: '{}' cannot be written (a read-only file or folder); playing on a copy "
                 "of its {} keys in memory: progress will not be saved", path_, values_.size());
    return true;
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

KeyValueStore::Verdict KeyValueStore::Read(const char* select, Values& into) {
    sqlite3_stmt* rows = nullptr;
    int rc = sqlite3_prepare_v2(db_, select, -1, &rows, nullptr);
    if (rc != SQLITE_OK)
        return Failed(rc);
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        int kind = sqlite3_column_int(rows, 0);
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)),
                        sqlite3_column_bytes(rows, 1));
        if (kind == IntKind)
            into.ints[key] = sqlite3_column_int(rows, 2);
        else if (kind == FloatKind)
            into.floats[key] = sqlite3_column_type(rows, 2) == SQLITE_TEXT
                                   ? std::numeric_limits<float>::quiet_NaN() // see Write
                                   : static_cast<float>(sqlite3_column_double(rows, 2));
        else if (kind == StringKind)
            into.strings[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, 2)),
                                            sqlite3_column_bytes(rows, 2));
    }
    sqlite3_finalize(rows);
    return rc == SQLITE_DONE ? Verdict{Verdict::Store, {}} : Failed(rc);
}

KeyValueStore::Verdict KeyValueStore::Load() {
    Values loaded;
    Verdict v = Read(kSelectAll, loaded);
    if (v.found == Verdict::Store) {
        values_ = std::move(loaded);
        dataVersion_ = DataVersion();
    }
    return v;
}

KeyValueStore::Values KeyValueStore::Salvage() {
    // Each scan stops at the first page that does not read; from both ends, only the
    // damaged pages' own rows are lost.
    Values rows;
    Read(kSelectAll, rows);
    Read(kSelectBackward, rows);
    return rows;
}

void KeyValueStore::CarryOver(const Values& rows) {
    if (rows.size() == 0)
        return;
    values_ = rows;
    sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    for (const auto& [key, value] : rows.ints)
        Write(IntKind, key, &value);
    for (const auto& [key, value] : rows.floats)
        Write(FloatKind, key, &value);
    for (const auto& [key, value] : rows.strings) {
        std::string_view view = value;
        Write(StringKind, key, &view);
    }
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    spdlog::warn("profile: carried the {} keys that still read over into the fresh profile", rows.size());
}

int64_t KeyValueStore::DataVersion() {
    if (!version_ && sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &version_, nullptr) != SQLITE_OK)
        return dataVersion_;
    int64_t version = sqlite3_step(version_) == SQLITE_ROW ? sqlite3_column_int64(version_, 0) : dataVersion_;
    sqlite3_reset(version_);
    return version;
}

void KeyValueStore::Refresh() {
    if (!db_ || DataVersion() == dataVersion_)
        return;
    // Another connection committed: read the whole table again (it holds a few hundred
    // rows, and this happens only when the other game wrote).
    if (Verdict v = Load(); v.found != Verdict::Store) {
        spdlog::error("profile: reading what another game wrote to '{}' failed: {}", path_, v.why);
        dataVersion_ = DataVersion();
        return;
    }
    spdlog::debug("profile: read in what another game wrote to '{}'", path_);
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
    for (sqlite3_stmt** statement : {&upsert_, &version_}) {
        if (*statement)
            sqlite3_finalize(*statement);
        *statement = nullptr;
    }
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

int KeyValueStore::GetInt(std::string_view key) const { return Lookup(values_.ints, key); }
float KeyValueStore::GetFloat(std::string_view key) const { return Lookup(values_.floats, key); }
std::string KeyValueStore::GetString(std::string_view key) const { return Lookup(values_.strings, key); }
bool KeyValueStore::HasInt(std::string_view key) const { return values_.ints.count(std::string(key)) > 0; }
bool KeyValueStore::HasFloat(std::string_view key) const { return values_.floats.count(std::string(key)) > 0; }
bool KeyValueStore::HasString(std::string_view key) const { return values_.strings.count(std::string(key)) > 0; }

// Each write first reads in what another game wrote, so that an unchanged value is
// judged against the file. An unchanged value is not written again: the menu rewrites
// its whole catalogue at every start.
void KeyValueStore::SetInt(std::string_view key, int value) {
    Refresh();
    auto [it, inserted] = values_.ints.try_emplace(std::string(key), value);
    if (!inserted && it->second == value)
        return;
    it->second = value;
    Write(IntKind, key, &value);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    Refresh();
    auto [it, inserted] = values_.floats.try_emplace(std::string(key), value);
    // Bit for bit, so that -0.0 replaces 0.0 and a NaN is not written again.
    if (!inserted && std::bit_cast<uint32_t>(it->second) == std::bit_cast<uint32_t>(value))
        return;
    it->second = value;
    Write(FloatKind, key, &value);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Refresh();
    auto [it, inserted] = values_.strings.try_emplace(std::string(key), value);
    if (!inserted && it->second == value)
        return;
    it->second = std::string(value);
    Write(StringKind, key, &value);
}

} // namespace bf
