#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Subsystem.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bf {

// The persistent key-value profile: string keys mapping to an int, a float or a string,
// the three kinds kept apart (the same key may hold one value of each kind). Absent
// keys read as 0, 0.0 and "". Reads are served from memory; every write is committed
// to SQLite (WAL) before it returns, so a killed process loses nothing it wrote.
//
// Two games may share one file: what the other committed is read in at the start of
// every frame and before every write here (SQLite's data version tells), so neither
// writes from a value the other has already changed.
class KeyValueStore : public Subsystem {
public:
    // In memory only: for tests, and the fallback when no file can be opened.
    KeyValueStore();
    // Opens or creates the SQLite file at `path` (its folder is created). A file that is
    // not a valid store is renamed aside, untouched and never over another, and a fresh
    // one started with the rows that still read (a damaged page loses only its own);
    // the log says where. A file that cannot be written (read-only, or in a read-only
    // folder) is read and played on as a copy in memory. A file that cannot be used now
    // (locked, a folder, unreadable) is left alone and the profile kept in memory.
    explicit KeyValueStore(const std::string& path);
    ~KeyValueStore() override;

    int GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    std::string GetString(std::string_view key) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasInt(std::string_view key) const;
    bool HasFloat(std::string_view key) const;
    bool HasString(std::string_view key) const;

    bool persistent() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }
    // Why a store opened from a file will not save what this run changes; empty when it
    // does, and for a store that was in memory from the start.
    const std::string& notSavedReason() const { return notSaved_; }
    // Where the profile lives by default: $BOXFIRE_PROFILE, else
    // $XDG_DATA_HOME/boxfire/profile.db, else ~/.local/share/boxfire/profile.db.
    static std::string DefaultPath();

    // Reads in what another game wrote to the same file since this one last looked.
    void Refresh();
    void OnFrameBegin() override { Refresh(); }
    void OnShutdown() override { Close(); }
    void Close();

private:
    enum Kind : int { IntKind = 0, FloatKind = 1, StringKind = 2 };
    // What opening found: our store (or an empty file), a file that is something else,
    // or one that cannot be used now (locked, unreadable, disk full) and is left alone.
    struct Verdict {
        enum { Store, NotAStore, Unusable } found;
        std::string why;
    };
    struct Values {
        std::unordered_map<std::string, int> ints;
        std::unordered_map<std::string, float> floats;
        std::unordered_map<std::string, std::string> strings;
        size_t size() const { return ints.size() + floats.size() + strings.size(); }
    };
    bool Open();
    bool OpenReadOnly();
    Verdict Inspect();
    Verdict Prepare();
    Verdict Read(const char* select, Values& into);
    Verdict Load();
    Values Salvage();
    void CarryOver(const Values& rows);
    Verdict Failed(int rc) const;
    bool MoveAside(const std::string& why);
    int64_t DataVersion();
    void Write(Kind kind, std::string_view key, const void* value);

    std::string path_;
    std::string notSaved_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* version_ = nullptr;
    int64_t dataVersion_ = 0;
    Values values_;
};

} // namespace bf
