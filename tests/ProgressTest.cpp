// Workshop progress in the store: defaults, loading, saving, cycle ends, and
// the store file itself.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <filesystem>
#include <functional>
#include <thread>

#include "TestGame.h"
#include "app/PlayerPrefsManager.h"
#include "engine/SqliteStore.h"
#include "platform/Store.h"

using namespace hv;

namespace {
using P = PlayerPrefsManager;

// Bytes are read unconverted, so two results can be compared for exact file equality. A file that
// cannot be opened gives an empty string, the same as an empty file.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Runs SQL on a file with its own connection, as another program would.
void sql(const std::string& path, const std::string& text) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper; the test that called it runs on. Opening creates a
    // missing file, which is how tests build a database from nothing.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, text.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// Lists the databases that were set aside in a folder. A database in write-ahead mode can have
// -wal and -shm companions carrying the same ".damaged-" mark; they are left out so that one
// set-aside store counts once.
std::vector<std::string> asideFiles(const std::string& dir) {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.find(".damaged-") != std::string::npos && name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos)
            out.push_back(e.path().string());
    }
    return out;
}

// Runs f in a child process (permissions and file size limits stay there);
// returns what it reported, empty for no faults.
std::string inChild(const std::function<std::string()>& f) {
    // The child's only way back is this pipe: it has its own copy of memory, so a variable it
    // changes or a test failure it records would not be seen in the parent.
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string faults = f();
        if (write(fds[1], faults.data(), faults.size()) < 0) _exit(3);
        // _exit skips the static destructors and exit handlers inherited from the test program,
        // which belong to the parent. Code 3 above marks a report that could not be sent.
        _exit(0);
    }
    // The parent must give up its own write end first. While any copy of that end is open, read
    // waits for more instead of returning 0, and the loop below would not finish.
    close(fds[1]);
    std::string out;
    char buf[4096];
    // The pipe is drained before waitpid. In the other order a report larger than the pipe's
    // buffer would block the child in write while the parent waits for it to exit.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A crash or a non-zero exit becomes text as well, so a child that died before reporting
    // cannot pass as one that found no faults.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "child ended badly (status " + std::to_string(status) + ")";
    return out;
}

// Makes a store file unwritable in some way; the returned function ends the trouble.
using Trouble = std::function<std::function<void()>(const std::string& dir, const std::string& path)>;

// Opens a second connection and leaves it in whatever state the SQL puts it, typically inside an
// open transaction. Results are not checked here. The caller owns the connection and has to end
// the transaction and close it.
sqlite3* holdOpen(const std::string& path, const char* text) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, text, nullptr, nullptr, nullptr);
    return db;
}
}  // namespace

TEST(Progress, FreshInstallDefaults) {
    test::TestGame g;
    g.start();
    auto& s = P::S();
    EXPECT_EQ(s.packedGiftsCount + s.wrappedGiftsCount + s.sackCount + s.sledgeCount, 0);
    EXPECT_FALSE(s.wrappingGiftsSceneIsUnlocked || s.santaSantaSackSceneIsUnlocked || s.craneSceneIsUnlocked || s.reindeerSceneIsUnlocked);
    // The default equals the expected value, so this holds both for a missing key and for a stored
    // 1.
    EXPECT_EQ(Store::getInt("time", 1), 1);
    EXPECT_EQ(Store::getInt("TotalGifts", 0), 0);
    EXPECT_EQ(P::currentChainGame(), "packingGiftsScene");
    EXPECT_FLOAT_EQ(s.intervalBWads, 90);
}

TEST(Progress, OnlyAStoredOneRaisesAFlagAndLoadingNeverClearsOne) {
    test::TestGame g;
    g.start();
    auto& s = P::S();
    // Any stored number other than 1 counts as not unlocked, so 2 must leave the flag down.
    Store::setInt("wrappingGiftsSceneIsUnlocked", 2);
    Store::setInt("santaSantaSackSceneIsUnlocked", 1);
    // Memory and store disagree on purpose here: the flag is up while the store says 0. Loading
    // may raise a flag but has to leave this one standing, unlike sackCount below, where the
    // stored 7 replaces the 3 in memory.
    Store::setInt("craneSceneIsUnlocked", 0);
    s.craneSceneIsUnlocked = true;
    Store::setInt("sackCount", 7);
    s.sackCount = 3;
    P::loadPlayerPrefs();
    EXPECT_FALSE(s.wrappingGiftsSceneIsUnlocked);
    EXPECT_TRUE(s.santaSantaSackSceneIsUnlocked);
    EXPECT_TRUE(s.craneSceneIsUnlocked);
    EXPECT_EQ(s.sackCount, 7);  // counters are always overwritten
}

TEST(Progress, CurrentChainGameFollowsTheFlags) {
    test::TestGame g;
    g.start();
    auto& s = P::S();
    const char* expected[] = {"wrappingGiftsScene", "santaSackScene", "craneScene", "runningReindeerScene"};
    bool* flags[] = {&s.wrappingGiftsSceneIsUnlocked, &s.santaSantaSackSceneIsUnlocked, &s.craneSceneIsUnlocked,
                     &s.reindeerSceneIsUnlocked};
    // Flags add up and are not lowered again, so each round checks that the furthest one decides.
    // At i = 2 the first three are up and the answer is craneScene, not wrappingGiftsScene.
    for (int i = 0; i < 4; ++i) {
        *flags[i] = true;
        EXPECT_EQ(P::currentChainGame(), expected[i]);
    }
}

TEST(Progress, CycleEndResetsTheChainAndKeepsTheGiftTotal) {
    test::TestGame g;
    g.start();
    auto& s = P::S();
    Store::setInt("time", 3);
    Store::setInt("TotalGifts", 120);
    s.packedGiftsCount = 20, s.wrappedGiftsCount = 20, s.sackCount = 5, s.sledgeCount = 10;
    s.wrappingGiftsSceneIsUnlocked = s.santaSantaSackSceneIsUnlocked = s.craneSceneIsUnlocked = s.reindeerSceneIsUnlocked = true;
    P::endCycle();
    EXPECT_EQ(Store::getInt("time", 1), 4);
    EXPECT_EQ(Store::getInt("TotalGifts", 0), 120);
    for (const char* k : {"packedGiftsCount", "wrappedGiftsCount", "sackCount", "sledgeCount", "wrappingGiftsSceneIsUnlocked",
                          "santaSantaSackSceneIsUnlocked", "craneSceneIsUnlocked", "reindeerSceneIsUnlocked"}) {
        EXPECT_TRUE(Store::hasKey(k)) << k;
        // The default of -1 separates a stored 0 from a missing key: the cycle end has to write
        // the zeros, not just drop the keys or reset the fields in memory.
        EXPECT_EQ(Store::getInt(k, -1), 0) << k;
    }
    EXPECT_EQ(P::currentChainGame(), "packingGiftsScene");
}

TEST(Progress, ClassWideFieldsLiveAcrossSceneLoads) {
    test::TestGame g;
    g.start();
    // Only the field changes and nothing is stored. The 4 turning into 0 therefore shows that the
    // value was read again from the store when main started.
    P::S().sledgeCount = 4;
    ASSERT_EQ(g.run("load tree\nload main"), "");
    EXPECT_EQ(P::S().sledgeCount, 0);  // main's PlayerPrefsManager loads the stored value at its start
    P::S().reindeerSceneIsUnlocked = true;
    ASSERT_EQ(g.run("load tree"), "");
    EXPECT_TRUE(P::S().reindeerSceneIsUnlocked);
}

TEST(Store, ValuesSurviveARestartWithTheSameFolder) {
    std::string dir = test::freshDir();
    {
        // The inner scope destroys the first game, and with it its hold on the store, before the
        // second one opens the same folder.
        test::TestGame g("", 1, dir);
        g.start();
        Store::setInt("TotalGifts", 140);
        Store::setString("PlayedBefore", "ZZZZZZZZZZ");
        Store::setInt("unlockedCharacters1", 1);
        Store::setInt("TotalGifts", 150);  // the later write wins
    }
    test::TestGame g("", 1, dir);
    g.start();
    EXPECT_EQ(Store::getInt("TotalGifts", 0), 150);
    EXPECT_EQ(Store::getString("PlayedBefore", ""), "ZZZZZZZZZZ");
    EXPECT_EQ(Store::getInt("PlayedBefore", -5), -5);  // a text read as a number gives the default
    EXPECT_TRUE(Store::hasKey("unlockedCharacters1"));
    EXPECT_FALSE(Store::hasKey("unlockedCharacters01"));
}

// Commits reach the file itself (not only its write-ahead log) soon after
// they are made, while the store stays open: closing, on the game's way
// out, then has nothing left to sync. The file alone, copied without its
// log, holds them.
TEST(Store, CommitsReachTheFileItselfWhileItStaysOpen) {
    std::string dir = test::freshDir();
    std::string path = dir + "/progress.sqlite";
    SqliteStore store(path);
    store.setInt("TotalGifts", 150);
    store.setString("PlayedBefore", "yes");
    // Copies the main file without its -wal, so a commit that exists only in the log is missing
    // from the copy. The old copy is removed first because copy_file refuses an existing target.
    auto inFileAlone = [&] {
        std::string copy = dir + "/alone.sqlite";
        std::filesystem::remove(copy);
        std::filesystem::copy_file(path, copy);
        SqliteStore alone(copy);
        bool both = alone.get("TotalGifts") == SqliteStore::Value(int32_t{150}) && alone.get("PlayedBefore") == SqliteStore::Value("yes");
        return both;
    };
    // Nothing calls the store during this wait, so the commits have to move into the file without
    // a further write or tick. The 10 s are only an upper bound; the loop ends as soon as both
    // values are there.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!inFileAlone() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(inFileAlone());
}

// Closing leaves the log and its index beside the store (deleting them waits
// on the file system), but never a log with anything in it: a store file put
// back by hand while the game is closed is read as it is, whether the game
// closed right after its last commits or after they were checkpointed.
TEST(Store, AStoreFilePutBackByHandIsReadAsItIsNotThroughAnOldLog) {
    for (bool settled : {false, true}) {
        SCOPED_TRACE(settled ? "closed after the checkpoint" : "closed right after the commits");
        std::string dir = test::freshDir();
        std::string path = dir + "/progress.sqlite", backup = dir + "/backup.sqlite";
        {
            SqliteStore first(path);
            first.setInt("TotalGifts", 10);
        }
        // The backup is taken once the first store has closed, so it holds TotalGifts = 10 and no
        // PlayedBefore. The 50 writes that follow end at 149.
        std::filesystem::copy_file(path, backup);
        {
            SqliteStore later(path);
            for (int i = 0; i < 50; ++i) later.setInt("TotalGifts", 100 + i);
            later.setString("PlayedBefore", "yes");
            if (settled) {
                auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                // An empty log is the sign that the checkpoint is done. Without this wait the
                // store closes right behind its last commit, which is the other case.
                while (std::filesystem::file_size(path + "-wal") > 0 && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        ASSERT_TRUE(std::filesystem::exists(path + "-wal"));
        ASSERT_TRUE(std::filesystem::exists(path + "-shm"));
        EXPECT_EQ(std::filesystem::file_size(path + "-wal"), 0u);
        // Only the main file is replaced; the -wal and -shm of the newer store stay beside it. Had
        // the log still held commits, they could be applied to the restored file and bring back
        // 149 instead of 10.
        std::filesystem::copy_file(backup, path, std::filesystem::copy_options::overwrite_existing);
        SqliteStore again(path);
        EXPECT_TRUE(again.problem().empty()) << again.problem();
        EXPECT_EQ(again.get("TotalGifts"), SqliteStore::Value(int32_t{10}));
        EXPECT_FALSE(again.get("PlayedBefore").has_value());
    }
}

TEST(Store, ADamagedFileIsKeptAsideAndTheGameStartsEmpty) {
    std::string dir = test::freshDir();
    std::string path = dir + "/progress.sqlite";
    std::string garbage(4096, 'x');
    // The temporary stream closes at the end of this statement, so all 4096 bytes are on file
    // before the store opens it. They lack the header SQLite requires of a database.
    std::ofstream(path, std::ios::binary) << garbage;
    SqliteStore store(path);
    EXPECT_NE(store.problem().find(path), std::string::npos) << store.problem();
    EXPECT_TRUE(store.all().empty());
    int kept = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.rfind("progress.sqlite.damaged-", 0) == 0 && name.find("-wal") == std::string::npos) {
            std::ifstream in(e.path(), std::ios::binary);
            std::string content((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(content, garbage);
            ++kept;
        }
    }
    EXPECT_EQ(kept, 1);
    store.setInt("time", 2);  // the new file works
    // The first store is still open, so this second connection can see only what has been
    // committed.
    SqliteStore again(path);
    EXPECT_TRUE(again.problem().empty());
    EXPECT_EQ(std::get<int32_t>(*again.get("time")), 2);
}

TEST(Store, TroubleIsNotDamageProgressIsReadAndSavedOnceTheTroubleEnds) {
    // Each case causes its trouble after a good store was written, then checks the same promises:
    // old progress is readable, writes return quickly and are visible at once, the file is not set
    // aside, and the pending value is saved when the trouble ends.
    struct Case {
        const char* name;
        Trouble cause;
        const char* says;  // in the message at opening or at the first write
    };
    const Case cases[] = {
        {"another copy writes",
         [](const std::string&, const std::string& path) -> std::function<void()> {
             // BEGIN IMMEDIATE takes the write lock but lets others read. The row 'other' stays
             // uncommitted, so it must not turn up when the store is reopened.
             sqlite3* db = holdOpen(path, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('other', 0, 1, NULL)");
             return [db] { sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr), sqlite3_close(db); };
         },
         "another copy of the game seems to be running"},
        {"another copy holds it exclusively",
         [](const std::string&, const std::string& path) -> std::function<void()> {
             // Harder than the case above: in this locking mode the connection shuts others out
             // even from reading, yet the old progress is still expected to be found.
             sqlite3* db = holdOpen(path, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO prefs VALUES ('other', 0, 1, NULL)");
             return [db] { sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr), sqlite3_close(db); };
         },
         "another copy of the game seems to be running"},
        {"read-only folder",
         [](const std::string& dir, const std::string& path) -> std::function<void()> {
             // Permission bits do not bind root, so removing them would cause no trouble. Only the
             // effective user is changed, which lets the returned function switch back to 0.
             if (geteuid() == 0) {  // root writes anywhere: act as nobody for the while
                 if (seteuid(65534) != 0) return [] {};
                 return [] { (void)seteuid(0); };
             }
             // The folder can still be listed and entered, but no file can be created in it, so
             // SQLite cannot add a log or shared memory file next to the store.
             std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
             std::filesystem::permissions(path, std::filesystem::perms::owner_read);
             return [dir, path] {
                 std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
                 std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
             };
         },
         "progress will not be saved"},
        {"full disk",
         [](const std::string&, const std::string&) -> std::function<void()> {
             // No file may grow: the store, its journal and its shared memory file alike.
             signal(SIGXFSZ, SIG_IGN);
             // Going over the file size limit normally kills the process with SIGXFSZ. With the
             // signal ignored, the write fails with an error that the store can handle.
             rlimit lim{};
             getrlimit(RLIMIT_FSIZE, &lim);
             rlimit none = lim;
             // Only the soft limit drops to 0. The hard limit stays, and a process without
             // privileges may raise its soft limit back up to it, which the returned function
             // relies on.
             none.rlim_cur = 0;
             setrlimit(RLIMIT_FSIZE, &none);
             return [lim] { setrlimit(RLIMIT_FSIZE, &lim); };
         },
         "progress cannot be saved right now"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = test::freshDir();
        std::string path = dir + "/progress.sqlite";
        {
            // The seeding store closes before the fork below, since an SQLite connection must not
            // be carried into a child process.
            SqliteStore seed(path);
            seed.setString("PlayedBefore", "ZZZZZZZZZZ");
            seed.setInt("TotalGifts", 150);
        }
        using std::filesystem::perms;  // others may read, only the owner writes
        // The read-only case may act as another user. Without read access for others it would be
        // unable to read the store at all, rather than just unable to write it.
        std::filesystem::permissions(dir,
                                     perms::owner_all | perms::group_read | perms::group_exec | perms::others_read | perms::others_exec);
        std::filesystem::permissions(path, perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
        std::string faults = inChild([&] {
            // Faults are gathered as text and returned through the pipe; the single EXPECT_EQ in
            // the parent turns them into a test failure.
            std::string f;
            auto check = [&](bool ok, const std::string& what) {
                if (!ok) f += what + "\n";
            };
            auto end = c.cause(dir, path);
            {
                SqliteStore s(path);
                auto played = s.get("PlayedBefore");
                check(played && std::get<std::string>(*played) == "ZZZZZZZZZZ", "progress not read: " + s.problem());
                double slowest = 0;
                // Three writes go to one key. Each is timed alone, so a single one that waited for
                // the lock shows up in slowest, and unsaved() must name the key once, not three
                // times.
                for (int v : {160, 170, 180}) {
                    auto t0 = std::chrono::steady_clock::now();
                    s.setInt("TotalGifts", v);
                    slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
                }
                check(slowest < 0.1, "a write waited " + std::to_string(slowest) + " s");
                check(std::get<int32_t>(*s.get("TotalGifts")) == 180, "a write is not visible at once");
                // Some troubles show when the file is opened and others only at the first write,
                // so both messages are searched together.
                std::string said = s.problem() + " | " + s.saveProblem();
                check(said.find(c.says) != std::string::npos, "message: " + said);
                check(s.unsaved() == std::vector<std::string>{"TotalGifts"}, "an unsaved write is not reported");
                check(asideFiles(dir).empty(), "the store was renamed");
                // The trouble has to end while the store is still open, because it is this store
                // that holds the unsaved 180 and must write it.
                end();
                // The tick is handed more time than the retry interval, so the retry falls due at
                // once without the test sleeping.
                s.tick(SqliteStore::kRetrySeconds + 0.5);
                check(s.unsaved().empty() && s.saveProblem().empty(), "not saved once the trouble ended: " + s.saveProblem());
            }
            SqliteStore again(path);
            check(again.problem().empty(), "reopened: " + again.problem());
            auto total = again.get("TotalGifts");
            check(total && std::get<int32_t>(*total) == 180, "the retried write was lost");
            check(!again.hasKey("other"), "another program's rolled-back write appeared");
            return f;
        });
        EXPECT_EQ(faults, "");
    }
}

TEST(Store, RowsThisGameCouldNotHaveWrittenAreSkippedWithOneLineEach) {
    std::string dir = test::freshDir();
    std::string path = dir + "/progress.sqlite";
    // Nine rows, six of them unusable: a NULL key, 4294967296 (2^32, too big for 32 bits), text in
    // a number row, an unknown kind, a blob as text and a blob as key. The three good ones include
    // the smallest 32-bit number and a NULL text, which reads as an empty string.
    sql(path,
        "CREATE TABLE prefs (key TEXT, kind INTEGER, ival INTEGER, sval TEXT);"
        "INSERT INTO prefs VALUES (NULL, 0, 1, NULL), ('big', 0, 4294967296, NULL), ('word', 0, 'abc', NULL),"
        " ('kind', 7, 1, NULL), ('blob', 1, NULL, x'00ff'), (x'6b', 0, 1, NULL),"
        " ('good', 0, -2147483648, NULL), ('text', 1, NULL, 'hi'), ('none', 1, NULL, NULL)");
    SqliteStore s(path);
    EXPECT_EQ(s.problem(), "");
    EXPECT_EQ(s.notes().size(), 6u);
    for (const char* skipped : {"NULL", "\"big\"", "\"word\"", "\"kind\"", "\"blob\"", "not a text"}) {
        int lines = 0;
        for (auto& n : s.notes()) lines += n.find(skipped) != std::string::npos;
        EXPECT_GE(lines, 1) << skipped;
    }
    auto keys = s.all();
    EXPECT_EQ(keys.size(), 3u);
    EXPECT_EQ(std::get<int32_t>(keys["good"]), INT32_MIN);
    EXPECT_EQ(std::get<std::string>(keys["text"]), "hi");
    EXPECT_EQ(std::get<std::string>(keys["none"]), "");
    s.setInt("good", 6);  // its table has no unique key: a write still replaces the row
    // The row under this key was skipped at loading, but the key itself stays usable: after
    // reopening it must give the new 1.
    s.setInt("big", 1);
    SqliteStore again(path);
    EXPECT_EQ(std::get<int32_t>(*again.get("good")), 6);
    EXPECT_EQ(std::get<int32_t>(*again.get("big")), 1);
}

TEST(Store, AForeignDatabaseIsMovedAsideAsItWasFound) {
    // The first schema has a table of the right name with the wrong columns, the second has no
    // such table, so the name alone cannot identify a progress store.
    const char* schemas[] = {
        "CREATE TABLE prefs (name TEXT, value TEXT); INSERT INTO prefs VALUES ('a', 'b')",
        "CREATE TABLE scores (who TEXT, points INTEGER); INSERT INTO scores VALUES ('x', 3)",
    };
    for (const char* schema : schemas) {
        SCOPED_TRACE(schema);
        std::string dir = test::freshDir();
        std::string path = dir + "/progress.sqlite";
        sql(path, schema);
        // The bytes are taken before the store touches the file, to compare with the set-aside
        // file later. The write of "time" below must land in the new store and leave them
        // unchanged.
        std::string found = readAll(path);
        {
            SqliteStore s(path);
            EXPECT_NE(s.problem().find("not a progress store"), std::string::npos) << s.problem();
            EXPECT_TRUE(s.all().empty());
            s.setInt("time", 2);
        }
        auto aside = asideFiles(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readAll(aside[0]), found);  // not even switched to another journal mode
        SqliteStore again(path);
        EXPECT_EQ(again.problem(), "");
        EXPECT_EQ(std::get<int32_t>(*again.get("time")), 2);
    }
}

TEST(Store, WritesThatFailDuringARunAreReportedAndRetried) {
    std::string dir = test::freshDir();
    {
        test::TestGame g("", 1, dir);
        g.start();
        g.dump();  // empties the log so far
        // The lock is taken after the game has started, so the store opened without trouble and
        // the failure comes from the write itself.
        sqlite3* other = holdOpen(dir + "/progress.sqlite", "BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('other', 0, 1, NULL)");
        Store::setString("PlayedBefore", "ZZZZZZZZZZ");
        Store::save();
        auto d = g.dump();
        EXPECT_EQ(d["store"]["PlayedBefore"], "ZZZZZZZZZZ");
        EXPECT_EQ(d["storeUnsaved"], nlohmann::json::array({"PlayedBefore"}));
        EXPECT_NE(d["storeProblem"].get<std::string>().find("another copy"), std::string::npos) << d["storeProblem"];
        EXPECT_NE(d["log"].dump().find("1 writes are not saved"), std::string::npos) << d["log"];
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        // Nothing is stored or saved again after the lock is gone, so running frames alone must
        // bring the retry that empties the unsaved list.
        g.frames(90);
        d = g.dump();
        EXPECT_EQ(d["storeUnsaved"], nlohmann::json::array());
        EXPECT_EQ(d["storeProblem"], "");
        EXPECT_NE(d["log"].dump().find("saving works again"), std::string::npos) << d["log"];
    }
    // The first game is gone by now, so the value can only come from the file, which proves that
    // the retry really saved it.
    test::TestGame g("", 1, dir);
    g.start();
    EXPECT_EQ(Store::getString("PlayedBefore", ""), "ZZZZZZZZZZ");
}
