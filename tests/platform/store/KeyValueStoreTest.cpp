/*
 * Runs KeyValueStore against real SQLite files in a temporary folder. The usual pattern is to
 * write through one store, let its scope end, and read through a second store on the same path, so
 * that values must come from disk and not from memory. Other tests first put an obstacle at the
 * path, such as a foreign file, a directory, a lock or a damaged page, then check persistent(),
 * the captured log and which files lie beside the profile. Raw SQLite connections inspect or lock
 * the file independently of the store, and forked children cover sudden death and lost write
 * permission.
 */
#include <climits>
#include <cmath>
#include <csignal>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/PlayerPrefs.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace bf;
namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture object for each test, so every test starts with its own folder
// and no profile in it.
class KeyValueStoreTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Initialised from dir, so it must stay declared after it.
    std::string path = dir / "profile.db";
};

// Reads in binary mode so that comparisons are byte for byte. A file that cannot be opened gives
// an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces whatever the file held. The temporary stream is destroyed at the end of the statement,
// which flushes and closes the file before the caller opens a store on it.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Files in the folder whose name starts with `prefix`, other than `except`.
std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> out;
    // The order of directory entries is unspecified, so callers that expect several files must
    // sort or count them.
    for (auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix))
            out.push_back(entry.path());
    return out;
}

// Opening creates the file if it is absent, so this can build a database from nothing. The
// assertions return from this helper alone; the calling test carries on.
void ExecSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

} // namespace

TEST_F(KeyValueStoreTest, KindsAreKeptApartAndAbsentKeysReadDefaults) {
    {
        KeyValueStore store(path);
        ASSERT_TRUE(store.persistent());
        EXPECT_EQ(store.GetInt("Money"), 0);
        EXPECT_EQ(store.GetFloat("Money"), 0.0f);
        EXPECT_EQ(store.GetString("Money"), "");

        // One key holds three independent values, one per kind; a later Set of another kind must
        // not replace an earlier one.
        store.SetInt("Both", 7);
        store.SetFloat("Both", 2.5f);
        store.SetString("Both", "seven");
        store.SetInt("OnlyInt", 3);
        store.SetString("money", "lower case is another key");
    }
    // The first store is destroyed by now, so these reads show what reached the file.
    KeyValueStore store(path);
    EXPECT_EQ(store.GetInt("Both"), 7);
    EXPECT_EQ(store.GetFloat("Both"), 2.5f);
    EXPECT_EQ(store.GetString("Both"), "seven");
    EXPECT_EQ(store.GetInt("OnlyInt"), 3);
    // An int of 3 is not converted when read as a float or a string: the other kinds count as
    // absent and give their defaults.
    EXPECT_EQ(store.GetFloat("OnlyInt"), 0.0f);
    EXPECT_EQ(store.GetString("OnlyInt"), "");
    EXPECT_EQ(store.GetString("Money"), "");
    EXPECT_EQ(store.GetString("money"), "lower case is another key");
}

TEST_F(KeyValueStoreTest, ValuesSurviveReopeningExactly) {
    const float floats[] = {-77.69995f, -77.19995f, 46.39999f, 0.15f, 1e-40f /* subnormal */,
                            std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    const int ints[] = {0, -1, INT_MIN, INT_MAX, 5000};
    // The length 8 is passed explicitly (3 letters, the nul, 4 letters), because building the
    // string from the bare literal would stop at the nul. The last entry is 1 MiB long.
    const std::string strings[] = {"OK", "", "PLAYER#99999", "héllo wörld ✓", std::string("nul\0byte", 8),
                                   std::string(1 << 20, 'x')};
    {
        KeyValueStore store(path);
        for (size_t i = 0; i < std::size(floats); ++i)
            store.SetFloat("f" + std::to_string(i), floats[i]);
        // Kept out of the array because NaN never equals itself, so the EXPECT_EQ loop below would
        // fail on it; isnan checks it instead.
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        for (size_t i = 0; i < std::size(ints); ++i)
            store.SetInt("i" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < std::size(strings); ++i)
            store.SetString("s" + std::to_string(i), strings[i]);
        store.SetInt("Rewritten", 1);
        store.SetInt("Rewritten", 2);
    }
    KeyValueStore store(path);
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(store.GetFloat("f" + std::to_string(i)), floats[i]) << "float " << i;
    EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(store.GetInt("i" + std::to_string(i)), ints[i]) << "int " << i;
    for (size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(store.GetString("s" + std::to_string(i)), strings[i]) << "string " << i;
    // s1 is the empty entry of strings. GetString gives "" for an absent key as well, so HasString
    // is needed to tell the two apart.
    EXPECT_TRUE(store.HasString("s1")) << "an empty string is a value, not an absent key";
    EXPECT_EQ(store.GetInt("Rewritten"), 2);
}

TEST_F(KeyValueStoreTest, QuotesSemicolonsAndSqlAreStoredLiterally) {
    const std::string texts[] = {
        "'; DROP TABLE prefs; --", "Robert'); DELETE FROM prefs WHERE ('1'='1", "a\"b\"c",
        "x;y;z", "?1", ":key", "@value", "$9", "%_", "' OR 1=1 --", "\\'\\\"",
    };
    {
        KeyValueStore store(path);
        for (size_t i = 0; i < std::size(texts); ++i) {
            // Each text serves once as a key and once as the value of the key before it. The
            // remainder wraps the last key round to texts[0], so both positions see all the
            // awkward characters.
            store.SetString(texts[i], texts[(i + 1) % std::size(texts)]);
            store.SetInt(texts[i], static_cast<int>(i));
        }
    }
    KeyValueStore store(path);
    for (size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(store.GetString(texts[i]), texts[(i + 1) % std::size(texts)]) << texts[i];
        EXPECT_EQ(store.GetInt(texts[i]), static_cast<int>(i)) << texts[i];
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    // One string row and one int row per text: 11 texts make 22 rows. Had any text run as SQL or
    // two keys merged, the count would differ.
    EXPECT_EQ(sqlite3_column_int(count, 0), 2 * static_cast<int>(std::size(texts)));
    sqlite3_finalize(count);
    sqlite3_close(db);
}

// One way of spoiling the profile path. The name becomes the suffix of the test's name, and make
// is a plain function pointer, so the lambdas given for it cannot capture.
struct InvalidFile {
    const char* name;
    void (*make)(const std::string& path);
};

class InvalidStoreFile : public KeyValueStoreTest, public ::testing::WithParamInterface<InvalidFile> {};

TEST_P(InvalidStoreFile, IsMovedAsideWithAMessageAndTheGameStartsWithDefaults) {
    GetParam().make(path);
    // Taken before the store opens, since the store is expected to move this file and put a new
    // one at the path.
    const std::string original = ReadFile(path);
    test::LogCapture log;
    {
        KeyValueStore store(path);
        ASSERT_TRUE(store.persistent()) << "a fresh store takes the invalid file's place";
        EXPECT_EQ(store.GetInt("Money"), 0);
        store.SetInt("Money", 5000);
    }
    auto aside = FilesStartingWith(dir.path(), "profile.db.invalid-");
    ASSERT_EQ(aside.size(), 1u) << log.Text();
    // Compared inside EXPECT_TRUE so that a failure prints the message and not the raw bytes of
    // two database files.
    EXPECT_TRUE(ReadFile(aside[0]) == original) << "the invalid file is kept byte for byte";
    EXPECT_NE(log.Text().find("not a valid profile"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find(aside[0].string()), std::string::npos) << "the log says where it went";
    // Another open shows that the replacement is itself a valid profile and kept the value written
    // to it.
    EXPECT_EQ(KeyValueStore(path).GetInt("Money"), 5000);
}

// The truncated header is 18 bytes: 15 characters of text, the nul, the \x10 and the literal's own
// terminator, far short of SQLite's 100-byte header. The last two cases are well-formed SQLite
// databases, so the store has to recognise them by their tables: one has no prefs table, the other
// has prefs with different columns.
INSTANTIATE_TEST_SUITE_P(
    Files, InvalidStoreFile,
    ::testing::Values(
        InvalidFile{"Text", [](const std::string& p) { WriteFile(p, "Money=5000\nGem=25\n"); }},
        InvalidFile{"TruncatedHeader", [](const std::string& p) { WriteFile(p, std::string("SQLite format 3\0\x10", 18)); }},
        InvalidFile{"ForeignDatabase",
                    [](const std::string& p) { ExecSql(p, "CREATE TABLE users (name TEXT); INSERT INTO users VALUES ('ann')"); }},
        InvalidFile{"PrefsTableOfAnotherShape",
                    [](const std::string& p) { ExecSql(p, "CREATE TABLE prefs (name TEXT, data BLOB)"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyValueStoreTest, AnInvalidFileNeverOverwritesOneMovedAsideBefore) {
    WriteFile(path, "first invalid file");
    { KeyValueStore store(path); }
    // By now the path holds the fresh store that replaced the first invalid file; it makes way for
    // the second one.
    fs::remove(path);
    WriteFile(path, "second invalid file");
    { KeyValueStore store(path); }
    auto aside = FilesStartingWith(dir.path(), "profile.db.invalid-");
    std::vector<std::string> contents;
    for (auto& p : aside)
        contents.push_back(ReadFile(p));
    // Sorted because neither the directory order nor the names chosen for the moved files are
    // fixed.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first invalid file", "second invalid file"}));
}

TEST_F(KeyValueStoreTest, AnEmptyFileIsAFreshStoreNotAnInvalidOne) {
    // SQLite treats a file of zero bytes as an empty database, so there is nothing to reject or
    // move aside.
    WriteFile(path, "");
    KeyValueStore store(path);
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(FilesStartingWith(dir.path(), "profile.db.invalid-").empty());
}

TEST_F(KeyValueStoreTest, APathThatCannotHoldAFileKeepsTheProfileInMemoryAndTouchesNothing) {
    // A directory at the profile's path cannot be opened as a database. The file put inside it
    // would reveal any attempt to clear the directory away.
    fs::create_directories(path);
    WriteFile(fs::path(path) / "inside", "keep me");
    test::LogCapture log;
    KeyValueStore store(path);
    EXPECT_FALSE(store.persistent());
    EXPECT_NE(log.Text().find("in-memory profile"), std::string::npos) << log.Text();
    store.SetInt("Money", 10);
    EXPECT_EQ(store.GetInt("Money"), 10);
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(ReadFile(fs::path(path) / "inside"), "keep me");
    EXPECT_TRUE(FilesStartingWith(dir.path(), "profile.db.invalid-").empty());
}

TEST_F(KeyValueStoreTest, AStoreLockedByAnotherProgramIsLeftAloneNotMovedAside) {
    { KeyValueStore(path).SetInt("Money", 777); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // In exclusive locking mode SQLite keeps its file lock after COMMIT, so this connection goes
    // on blocking others without an open transaction.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr,
                           nullptr, nullptr), SQLITE_OK);
    {
        test::LogCapture log;
        KeyValueStore store(path); // waits out the busy timeout, then gives up
        EXPECT_FALSE(store.persistent());
        EXPECT_NE(log.Text().find("in-memory profile"), std::string::npos) << log.Text();
        store.SetInt("Money", 1);
    }
    // Releases the lock, which the final open below needs in order to read the file.
    sqlite3_close(other);
    EXPECT_TRUE(FilesStartingWith(dir.path(), "profile.db.invalid-").empty());
    // The 1 written while locked out went to the in-memory profile, so the file still has 777.
    EXPECT_EQ(KeyValueStore(path).GetInt("Money"), 777);
}

TEST_F(KeyValueStoreTest, KillingTheProcessRightAfterAWriteLosesNothing) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        KeyValueStore store(path);
        for (int i = 0; i < 100; ++i) {
            store.SetInt("i" + std::to_string(i), i);
            // Adding 0.25 to a small integer is exact in binary floating point, so the parent can
            // compare with EXPECT_EQ.
            store.SetFloat("f" + std::to_string(i), i + 0.25f);
            store.SetString("s" + std::to_string(i), std::to_string(i));
        }
        store.SetInt("Money", 4321); // the very last write before the kill
        // SIGKILL cannot be caught, so no destructor runs: the store is never closed, and the
        // child never returns into the test runner.
        kill(getpid(), SIGKILL);
        _exit(0); // not reached
    }
    int status = 0;
    // Waiting first ensures the child is gone, and its file locks with it, before the parent opens
    // the same profile.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer must die uncleanly";
    // SQLite deletes the WAL when the last connection closes cleanly, so finding it proves that
    // the reads below depend on recovery from it.
    EXPECT_TRUE(fs::exists(path + "-wal")) << "no clean close ran";

    KeyValueStore store(path);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(store.GetInt("i" + std::to_string(i)), i);
        EXPECT_EQ(store.GetFloat("f" + std::to_string(i)), i + 0.25f);
        EXPECT_EQ(store.GetString("s" + std::to_string(i)), std::to_string(i));
    }
    EXPECT_EQ(store.GetInt("Money"), 4321);
}

TEST(PlayerPrefs, EachEngineReadsAndWritesItsOwnStore) {
    Engine a;
    a.AddSubsystem<KeyValueStore>();
    Engine b;
    b.AddSubsystem<KeyValueStore>();
    {
        // PlayerPrefs calls are static and name no engine; the scope decides whose store they
        // reach.
        EngineScope scope(a);
        PlayerPrefs::SetInt("Money", 1);
        PlayerPrefs::SetString("TypeGame", "Deathmatch");
    }
    EngineScope scope(b);
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("TypeGame"), "");
    // Asks a's store directly, as the current scope is b's, to show that a's value was there all
    // along.
    EXPECT_EQ(a.Get<KeyValueStore>()->GetInt("Money"), 1);
}

// Two games on one profile: each reads in the other's writes at its next frame and
// before any write of its own.
TEST_F(KeyValueStoreTest, TwoEnginesOnOneFileNeverLoseAWrite) {
    Engine a;
    auto& storeA = a.AddSubsystem<KeyValueStore>(path);
    storeA.SetInt("Money", 5000);
    Engine b;
    auto& storeB = b.AddSubsystem<KeyValueStore>(path);
    ASSERT_EQ(storeB.GetInt("Money"), 5000);

    storeA.SetInt("Money", 9000); // a match paid out in game A
    b.Frame(1.0f / 120);
    // A wrote after B had read 5000, so this fails if B goes on serving its old copy.
    EXPECT_EQ(storeB.GetInt("Money"), 9000) << "B sees A's write at its next frame";
    // 9000 - 100 gives 8900. Working from the stale 5000 would store 4900 and wipe out A's payout.
    storeB.SetInt("Money", storeB.GetInt("Money") - 100); // a purchase in game B
    a.Frame(1.0f / 120);
    EXPECT_EQ(storeA.GetInt("Money"), 8900);

    // Between frames, a write reads in first: B's value equal to its stale copy still
    // lands, and B's copy learns A's other writes.
    storeA.SetInt("Money", 1);
    storeA.SetString("TypeGame", "Deathmatch");
    // The file holds 1 at this point while B last knew 8900. Skipping the write as unchanged would
    // leave the 1 in place.
    storeB.SetInt("Money", 8900);
    EXPECT_EQ(storeB.GetString("TypeGame"), "Deathmatch");
    a.Frame(1.0f / 120);
    EXPECT_EQ(storeA.GetInt("Money"), 8900);
    EXPECT_EQ(KeyValueStore(path).GetInt("Money"), 8900);
}

namespace {
// Every row of the profile table at `path`, as "kind/key=value".
std::set<std::string> Rows(const std::string& path) {
    std::set<std::string> rows;
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* select = nullptr;
    // The cast gives values of different kinds one textual form, so whole rows can be compared as
    // strings.
    sqlite3_prepare_v2(db, "SELECT kind, key, CAST(value AS TEXT) FROM prefs", -1, &select, nullptr);
    // Ends at the first result that is not a row, whether that is the end of the table or an
    // error, so callers check the number of rows they get.
    while (sqlite3_step(select) == SQLITE_ROW)
        rows.insert(std::to_string(sqlite3_column_int(select, 0)) + "/" +
                    reinterpret_cast<const char*>(sqlite3_column_text(select, 1)) + "=" +
                    reinterpret_cast<const char*>(sqlite3_column_text(select, 2)));
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rows;
}
} // namespace

TEST_F(KeyValueStoreTest, ADamagedPageIsMovedAsideAfterTheRowsThatStillReadAreCarriedOver) {
    {
        KeyValueStore store(path);
        // Keys run from Key1000 to Key1499, all of one width, so their text order matches their
        // numeric order. For i = 42 the value is "v42" eight times, 24 characters.
        for (int i = 0; i < 500; ++i) { // some 70 rows to a page
            std::string value;
            for (int n = 0; n < 8; ++n)
                value += "v" + std::to_string(i);
            store.SetString("Key" + std::to_string(1000 + i), value);
        }
    } // closing folds the WAL into the file
    const std::set<std::string> before = Rows(path);
    // Confirms a complete baseline, against which both the loss and the survivors are measured.
    ASSERT_EQ(before.size(), 500u);
    // Scribble over the cells of one leaf page of the table in the middle of the file.
    std::string bytes = ReadFile(path);
    // The offsets below rely on the file using 4096-byte pages.
    const size_t pageSize = 4096, pages = bytes.size() / pageSize;
    size_t damaged = 0;
    // Pages count from 0 here, and damaged doubles as the stop flag: the loop ends once it is
    // nonzero, and 0 means no leaf was found.
    for (size_t page = pages / 2; page < pages && !damaged; ++page) // page 1 is at offset 0
        if (bytes[page * pageSize] == 0x0A) // a leaf page of an index b-tree
            damaged = page;
    ASSERT_NE(damaged, 0u) << "no leaf page in the second half of " << pages;
    // Starting at byte 100 leaves the page's type byte and header intact, so it still looks like a
    // leaf while the cells its pointers lead to are garbage.
    for (size_t i = 100; i < pageSize; ++i)
        bytes[damaged * pageSize + i] = static_cast<char>(0xA5);
    WriteFile(path, bytes);

    test::LogCapture log;
    {
        KeyValueStore store(path);
        ASSERT_TRUE(store.persistent());
        // The damaged original is kept aside even though a usable profile was rebuilt from it.
        EXPECT_EQ(FilesStartingWith(dir.path(), "profile.db.invalid-").size(), 1u) << log.Text();
        EXPECT_NE(log.Text().find("still read"), std::string::npos) << log.Text();
    }
    const std::set<std::string> after = Rows(path);
    // Losing one page of about 70 rows leaves around 430, which lies between the two bounds. The
    // upper bound makes sure the damage really cost something.
    EXPECT_GT(after.size(), 400u) << "only the damaged page's rows are lost";
    EXPECT_LT(after.size(), 500u);
    // Rows compare as kind, key and value together, so a salvaged row with a garbled value would
    // fail here too.
    for (const std::string& row : after)
        EXPECT_TRUE(before.count(row)) << row << " was not in the profile before";
}

// As a user who cannot write the folder (root writes anyway, so the check runs as
// nobody in a child process).
TEST_F(KeyValueStoreTest, AProfileInAReadOnlyFolderIsPlayedOnAsACopyThatIsNotSaved) {
    {
        KeyValueStore store(path);
        store.SetInt("Money", 777);
        store.SetString("TypeGame", "Deathmatch");
    }
    // Read before the permissions change and compared at the end to show that the file was left as
    // it was.
    const std::string original = ReadFile(path);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Without write permission on the folder, no file can be created, renamed or removed in it,
    // which rules out both WAL files and moving the profile. Execute permission stays so that the
    // profile can still be reached.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group must change first: once the user id is no longer root, the process may not
        // change its group. A test run by an ordinary user skips this step, as the permissions
        // already bind it.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        test::LogCapture log;
        KeyValueStore store(path);
        // Failures recorded by GoogleTest in the child would not reach the parent, so the checks
        // are gathered in one flag and reported through the exit status.
        bool ok = !store.persistent() && store.GetInt("Money") == 777 &&
                  store.GetString("TypeGame") == "Deathmatch" && !store.notSavedReason().empty() &&
                  log.Text().find("will not be saved") != std::string::npos;
        store.SetInt("Money", 1);
        // Writes still work within the session, although they go to the copy and not to the file.
        ok = ok && store.GetInt("Money") == 1;
        if (!ok)
            fprintf(stderr, "%s\n", log.Text().c_str());
        // Leaves without running destructors or returning to the test runner, which would
        // otherwise go on with the remaining tests in a second process.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Deleting files needs write permission on their folder, so it is restored before the checks
    // that could end the test early.
    fs::permissions(dir.path(), fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(ReadFile(path) == original) << "nothing was written";
    // The prefix matches the profile, its -wal and -shm companions and any file moved aside, so a
    // count of 1 leaves room for the profile alone.
    EXPECT_EQ(FilesStartingWith(dir.path(), "profile.db").size(), 1u) << "no WAL files, nothing moved";
}
