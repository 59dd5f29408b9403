#include "engine/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <mutex>
#include <thread>

#include "engine/FileKind.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace hv {

namespace {

// For statements whose rows do not matter. On false the caller fetches the error from the
// connection, before running anything else on it.
bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The log and its index stay beside the store when it closes: deleting two
// files on the way out waits on the file system's journal. The log is kept
// empty instead (the checkpoint worker truncates it, and closing truncates
// whatever is left), so a store file put back by hand never has a stale log
// replayed onto it. An index left behind is rebuilt by the next open.
void keepSideFiles(sqlite3* db) {
#ifndef __EMSCRIPTEN__
    int persist = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    // Any limit makes closing truncate the log; this one only keeps a commit
    // from truncating a log that a busy checkpoint let grow.
    exec(db, "PRAGMA journal_size_limit=1048576");
#else
    (void)db;
#endif
}

// A free name beside the damaged file; nothing existing is overwritten.
std::string asideName(const std::string& path) {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    std::string base = path + ".damaged-" + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
    std::string name = base;
    // If the name ending in the seconds count is taken, the same name with -1 is tried, then -2,
    // until one is free.
    for (int i = 1; fs::exists(name); ++i) name = base + "-" + std::to_string(i);
    return name;
}

// Keeps messages short: a 61-byte key is shown as its first 60 bytes and three dots.
std::string shownKey(const std::string& s) {
    constexpr size_t kMax = 60;
    return "\"" + (s.size() > kMax ? s.substr(0, kMax) + "..." : s) + "\"";
}

// The path as a file: URI, so that it can carry ?immutable=1.
std::string fileUri(const std::string& path) {
    std::string abs = fs::absolute(path).string();
    std::string out = "file:";
    // Unsigned bytes keep isalnum defined and give two hex digits for values above 127. A space
    // becomes %20 and a question mark %3F, so a path cannot start the query part by itself.
    for (unsigned char c : abs) {
        if (std::isalnum(c) || std::strchr("/-_.~", c)) {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

// Extended codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
// 0xff is 5, SQLITE_BUSY.
bool isLock(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }
// These codes lead to the file being renamed aside, so they are limited to ones about its content.
// An I/O error, for example, counts as trouble and leaves the file in place.
bool isDamage(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_FORMAT; }

// What a player is told about a store that cannot be written.
std::string writeTrouble(int rc, const std::string& detail) {
    int base = rc & 0xff;
    if (isLock(rc)) return "it is locked (" + detail + "): another copy of the game seems to be running; progress is saved once it is free";
    // Locks were handled above and access errors are handled here; whatever remains falls through
    // to the message about a possibly full disk.
    if (base == SQLITE_READONLY || base == SQLITE_PERM || base == SQLITE_CANTOPEN || base == SQLITE_AUTH)
        return "it cannot be written (" + detail +
               "): the data folder or the file is read-only, so progress will not be saved while it stays so";
    return "it cannot be written (" + detail +
           "): the disk may be full; progress cannot be saved right now and is saved once there is room";
}

// Reads every row of prefs, skipping the ones this game could not have written.
int readRows(sqlite3* db, std::map<std::string, SqliteStore::Value>& rows, std::vector<std::string>& notes) {
    // Returns SQLITE_OK or an extended error code. On an error rows may already hold part of the
    // table, so callers must discard it.
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, ival, sval FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) return sqlite3_extended_errcode(db);
    int n = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ++n;
        // The text is fetched before its length, so the byte count matches the converted text. A
        // NULL column gives a null pointer and length 0, hence an empty string.
        auto text = [&](int col) {
            auto* t = sqlite3_column_text(st, col);
            return std::string(t ? reinterpret_cast<const char*>(t) : "", static_cast<size_t>(sqlite3_column_bytes(st, col)));
        };
        std::string why;
        std::string key;
        if (sqlite3_column_type(st, 0) != SQLITE_TEXT) {
            why = sqlite3_column_type(st, 0) == SQLITE_NULL ? "its key is NULL" : "its key is not a text";
        } else {
            key = text(0);
            // The type is taken before the value, because reading a value may convert the column.
            int kindType = sqlite3_column_type(st, 1);
            sqlite3_int64 kind = sqlite3_column_int64(st, 1);
            if (kindType != SQLITE_INTEGER || (kind != 0 && kind != 1)) {
                why = "its kind is neither 0 (number) nor 1 (text)";
            } else if (kind == 0) {
                // A number outside the 32-bit range, such as 3000000000, is noted and skipped
                // rather than truncated.
                sqlite3_int64 v = sqlite3_column_int64(st, 2);
                if (sqlite3_column_type(st, 2) != SQLITE_INTEGER)
                    why = "its number is not an integer";
                else if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                    why = "its number " + std::to_string(v) + " does not fit in 32 bits";
                else
                    rows[key] = static_cast<int32_t>(v);
            } else {
                // NULL is accepted here and becomes an empty string through text().
                int t = sqlite3_column_type(st, 3);
                if (t != SQLITE_TEXT && t != SQLITE_NULL)
                    why = "its text is not a text";
                else
                    rows[key] = text(3);
            }
        }
        // A bad row costs only itself: it is noted with its position, counted from 1, and reading
        // goes on.
        if (!why.empty())
            notes.push_back("row " + std::to_string(n) + (key.empty() ? "" : " (key " + shownKey(key) + ")") + " skipped: " + why);
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
}

// What stands where the store or one of its side files should be, when it is
// not a file: said with what the player can do about it. Empty when nothing
// is in the way.
std::string obstacle(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::string p = path + suffix;
        std::string what = notAFile(p);
        if (what.empty()) continue;
        std::string remedy = what == "a folder"                     ? "move or rename that folder (the game leaves it alone)"
                             : what == "a symbolic link that loops" ? "remove the link or point it at a file"
                                                                    : "remove it (or the link that leads to it)";
        return p + " is " + what + ", not a file, so progress is not saved while it is there; " + remedy + " and progress is saved again";
    }
    return "";
}

}  // namespace

// Looks at a store file without writing to it: the moved-aside copy of a
// foreign file must be the file as found.
SqliteStore::Inspection SqliteStore::inspect(const std::string& uri, int flags, int waitMs) {
    Inspection in;
    sqlite3* db = nullptr;
    // The message is copied before the close that would invalidate it. A failed open usually still
    // yields a handle that must be closed; without one the text comes from the code alone, and
    // closing null does nothing. Rows are cleared so that a partial read cannot pass for a whole
    // store.
    auto fail = [&](int rc) {
        in.reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        in.found = isLock(rc) ? Found::Locked : isDamage(rc) ? Found::Damaged : Found::Trouble;
        in.rows.clear();
        sqlite3_close(db);
        return in;
    };
    // With the URI flag both forms work: a plain path is taken as a file name, and one starting
    // with file: has its parameters honoured.
    int rc = sqlite3_open_v2(uri.c_str(), &db, flags | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) return fail(sqlite3_extended_errcode(db));
    sqlite3_busy_timeout(db, waitMs);
    sqlite3_stmt* st = nullptr;
    std::string check;
    // The check answers with the single row ok, or with rows describing problems. The first row is
    // enough for both the verdict and the reason.
    if ((rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr)) != SQLITE_OK) return fail(sqlite3_extended_errcode(db));
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) check = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return fail(sqlite3_extended_errcode(db));
    if (check != "ok") {
        sqlite3_close(db);
        in.found = Found::Damaged;
        in.reason = check;
        return in;
    }
    // Ours: a prefs table with our four columns, or no table at all.
    int tables = 0, columns = 0;
    // A missing prefs table yields no column rows, so a database with three other tables gives
    // tables 3 and columns 0 and counts as foreign. Additional columns in prefs are not counted
    // and do no harm.
    if (sqlite3_prepare_v2(db,
                           "SELECT (SELECT count(*) FROM sqlite_schema WHERE type = 'table'), "
                           "(SELECT count(*) FROM pragma_table_info('prefs') WHERE name IN ('key', 'kind', 'ival', 'sval'))",
                           -1, &st, nullptr) != SQLITE_OK)
        return fail(sqlite3_extended_errcode(db));
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) tables = sqlite3_column_int(st, 0), columns = sqlite3_column_int(st, 1);
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return fail(sqlite3_extended_errcode(db));
    // Tested before the columns, since a database without tables also has 0 matching columns and
    // would otherwise be taken for foreign.
    if (tables == 0) {
        sqlite3_close(db);
        in.found = Found::Empty;
        return in;
    }
    if (columns != 4) {
        sqlite3_close(db);
        in.found = Found::Foreign;
        in.reason = "it is a database, but not a progress store";
        return in;
    }
    if ((rc = readRows(db, in.rows, in.notes)) != SQLITE_OK) return fail(rc);
    sqlite3_close(db);
    in.found = Found::Ours;
    return in;
}

// Commits are not synced as they are made (synchronous=NORMAL keeps the
// frame off the disk's pace), so closing the store had to sync them and copy
// them into the file: two syncs on the way out of the game. A worker with a
// connection of its own does that shortly after each burst of commits
// instead, and closing mostly finds nothing left to sync. Whatever it has
// not done when the store closes, closing does, as before.
struct SqliteStore::Syncer {
    static constexpr auto kSettle = std::chrono::milliseconds(50);  // a burst of writes is one checkpoint
    std::string path;
    std::mutex mutex;
    std::condition_variable wake;
    bool dirty = false, stop = false;
    std::thread thread;

    explicit Syncer(std::string p) : path(std::move(p)), thread([this] { run(); }) {}
    ~Syncer() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_all();
        thread.join();
    }
    void poke() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            dirty = true;
        }
        wake.notify_all();
    }
    void run() {
        sqlite3* db = nullptr;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return dirty || stop; });
            if (wake.wait_for(lock, kSettle, [&] { return stop; })) break;
            dirty = false;
            lock.unlock();
            // Never waits for a lock: a busy or troubled file is left to the next burst, or to closing.
            if (!db && sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
                sqlite3_close(db);
                db = nullptr;
            }
            if (db) keepSideFiles(db);
            // Copying needs no lock and leaves commits free to go on; emptying the log then only
            // briefly holds the writer's lock, and gives up at once when anyone reads or writes.
            if (db && !(exec(db, "PRAGMA synchronous=FULL") && exec(db, "PRAGMA wal_checkpoint(PASSIVE)") &&
                        exec(db, "PRAGMA wal_checkpoint(TRUNCATE)"))) {
                sqlite3_close(db);
                db = nullptr;
            }
            lock.lock();
        }
        lock.unlock();
        if (db) sqlite3_close(db);
    }
};

SqliteStore::SqliteStore(const std::string& path) : path_(path) {
    std::error_code ec;
    fs::create_directories(fs::path(path_).parent_path(), ec);
    Inspection in;
    // Nothing opens a path that is not a file: a pipe would block the game.
    std::string blocked = obstacle(path_);
    bool mainBlocked = !notAFile(path_).empty();
    rowsMissing_ = mainBlocked;  // read once the way is clear (a link set right, say)
    if (!blocked.empty() && !mainBlocked && fs::exists(path_, ec)) {
        // A side file is in the way: the store itself is read as last committed.
        in = inspect(fileUri(path_) + "?immutable=1", SQLITE_OPEN_READONLY, 0);
        if (in.found != Found::Ours && in.found != Found::Empty) {
            in = Inspection{};
            rowsMissing_ = true;
        }
    } else if (blocked.empty() && fs::exists(path_, ec)) {
        char head[16] = {};
        std::ifstream f(path_, std::ios::binary);
        f.read(head, sizeof head);
        auto got = f.gcount();
        if (!f && got == 0 && !f.eof()) {
            in.found = Found::Trouble;
            in.reason = "it cannot be read";
        } else if (got == 0) {
            in.found = Found::Empty;
        } else if (got < 16 || std::memcmp(head, "SQLite format 3", 16) != 0) {
            in.found = Found::Damaged;
            in.reason = "it is not a database";
        } else {
            in = inspect(path_, SQLITE_OPEN_READONLY, 250);
        }
        if (in.found == Found::Locked || in.found == Found::Trouble) {
            // Read what was last committed to the file itself, ignoring locks.
            Inspection snap = inspect(fileUri(path_) + "?immutable=1", SQLITE_OPEN_READONLY, 0);
            if (snap.found == Found::Ours || snap.found == Found::Empty) {
                in.rows = std::move(snap.rows);
                in.notes = std::move(snap.notes);
            } else {
                rowsMissing_ = true;
            }
        }
    }
    for (auto& n : in.notes) notes_.push_back("progress store " + path_ + ": " + n);
    for (auto& n : notes_) Log::warn(n);
    if (in.found == Found::Damaged || in.found == Found::Foreign) {
        moveAside(in.reason);
        return;
    }
    cache_ = std::move(in.rows);
    std::string readReason = in.found == Found::Locked || in.found == Found::Trouble ? in.reason : "";
    if (!blocked.empty()) {
        openWriter();  // refused: it says what is in the way
        problem_ = "progress store " + saveProblem_ +
                   (mainBlocked    ? "; the game starts without saved progress"
                    : rowsMissing_ ? "; the store could not be read either"
                                   : "; what the store holds was read");
    } else if (!openWriter()) {
        problem_ =
            "progress store " + path_ + ": " + saveProblem_ +
            (rowsMissing_ ? "; it could not be read either (" + readReason + "), so the game starts without it and reads it once it can"
                          : "; what it holds was read, and nothing was renamed");
    } else if (!readReason.empty()) {
        problem_ = "progress store " + path_ + " could not be read at first (" + readReason + "); it works now";
    }
    if (!problem_.empty()) std::cerr << "hollyvane: " << problem_ << "\n";
}

SqliteStore::~SqliteStore() {
    if (!pending_.empty()) commitPending();
    syncer_.reset();  // its checkpoint under way is finished; one not begun is closing's
    if (!pending_.empty()) {
        std::string keys;
        for (auto& k : unsaved()) keys += (keys.empty() ? "" : ", ") + shownKey(k);
        std::string line = "progress store " + path_ + ": " + std::to_string(pending_.size()) + " writes were never saved (" + keys + ")";
        Log::error(line);
        std::cerr << "hollyvane: " << line << "\n";
    }
    if (db_) {
        flush();
        closeWriter();
    }
}

// Frees the path for a new store. If the rename fails, memoryOnly_ makes openWriter refuse from
// then on, so the file left in place is not written to.
void SqliteStore::moveAside(const std::string& reason) {
    std::error_code ec;
    std::string aside = asideName(path_);
    fs::rename(path_, aside, ec);
    if (ec) {
        problem_ = "progress store " + path_ + " is damaged (" + reason + "); it could not be moved aside (" + ec.message() +
                   "), so this run keeps progress in memory only";
        saveProblem_ = "the store is damaged and could not be moved aside";
        memoryOnly_ = true;
        std::cerr << "hollyvane: " << problem_ << "\n";
        return;
    }
    // SQLite finds these companions by name, so left behind they would sit beside the new store at
    // the old path. They take the copy's name to stay with it.
    for (const char* suffix : {"-wal", "-shm"})
        if (fs::exists(path_ + suffix, ec)) fs::rename(path_ + suffix, aside + suffix, ec);
    problem_ = "progress store " + path_ + " cannot be used (" + reason + "); it was kept as " + aside +
               " and the game starts with an empty store";
    if (!openWriter()) problem_ += "; " + saveProblem_;
    std::cerr << "hollyvane: " << problem_ << "\n";
}

bool SqliteStore::openWriter() {
    if (db_) return true;
    if (memoryOnly_) return false;
    if (std::string b = obstacle(path_); !b.empty()) {
        saveProblem_ = b;
        nextRetry_ = now_ + kRetrySeconds;
        return false;
    }
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_, kWriteWaitMs);
        sqlite3_stmt* st = nullptr;
        // journal_mode answers with the mode it got; anything but wal means it could not switch.
        rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW)
                rc = sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal") == 0 ? SQLITE_OK : SQLITE_READONLY;
            sqlite3_finalize(st);
        }
        if (rc == SQLITE_OK) keepSideFiles(db_);
        if (rc == SQLITE_OK && exec(db_, "PRAGMA synchronous=NORMAL") &&
            exec(db_,
                 "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                 "ival INTEGER, sval TEXT) WITHOUT ROWID")) {
            rc = SQLITE_OK;
        } else if (rc == SQLITE_OK) {
            rc = sqlite3_extended_errcode(db_);
        }
    }
    if (rc == SQLITE_OK && rowsMissing_) {
        std::map<std::string, Value> rows;
        std::vector<std::string> notes;
        rc = readRows(db_, rows, notes);
        if (rc == SQLITE_OK) {
            rowsMissing_ = false;
            for (auto& [k, v] : rows) cache_.emplace(k, v);  // what this run wrote meanwhile wins
            for (auto& n : notes) {
                notes_.push_back("progress store " + path_ + ": " + n);
                Log::warn(notes_.back());
            }
            Log::info("progress store " + path_ + ": read " + std::to_string(rows.size()) + " keys now that it is free");
        }
    }
    if (rc == SQLITE_OK) {
        // A new file's table is a commit of its own.
        checkpointSoon();
    }
    if (rc != SQLITE_OK) {
        std::string detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        if ((rc & 0xff) == SQLITE_BUSY && detail == "not an error") detail = "database is locked";
        saveProblem_ = writeTrouble(rc, detail);
        closeWriter();
        nextRetry_ = now_ + kRetrySeconds;
        return false;
    }
    return true;
}

// Statements must be finalized first, as sqlite3_close refuses a connection that still has some.
// The null pointer tells openWriter to connect again.
void SqliteStore::closeWriter() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void SqliteStore::checkpointSoon() {
#ifndef __EMSCRIPTEN__
    if (!syncer_) syncer_ = std::make_unique<Syncer>(path_);
    syncer_->poke();
#endif
    // The page has no threads: the browser's file system is saved as a whole after commits instead.
}

bool SqliteStore::commitPending() {
    std::string hadProblem = saveProblem_;
    bool ok = openWriter();
    int rc = SQLITE_OK;
    if (ok && !pending_.empty()) {
        sqlite3_stmt* del = nullptr;
        sqlite3_stmt* ins = nullptr;
        ok = exec(db_, "BEGIN IMMEDIATE") && sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &del, nullptr) == SQLITE_OK &&
             sqlite3_prepare_v2(db_, "INSERT INTO prefs (key, kind, ival, sval) VALUES (?1, ?2, ?3, ?4)", -1, &ins, nullptr) == SQLITE_OK;
        for (size_t i = 0; ok && i < pending_.size(); ++i) {
            auto& [key, v] = pending_[i];
            sqlite3_reset(del);
            sqlite3_reset(ins);
            sqlite3_bind_text(del, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            ok = sqlite3_step(del) == SQLITE_DONE;
            if (!ok || !v) continue;  // a deletion is the delete alone
            sqlite3_bind_text(ins, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (std::holds_alternative<int32_t>(*v)) {
                sqlite3_bind_int(ins, 2, 0);
                sqlite3_bind_int64(ins, 3, std::get<int32_t>(*v));
                sqlite3_bind_null(ins, 4);
            } else {
                const auto& s = std::get<std::string>(*v);
                sqlite3_bind_int(ins, 2, 1);
                sqlite3_bind_null(ins, 3);
                sqlite3_bind_text(ins, 4, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
            ok = sqlite3_step(ins) == SQLITE_DONE;
        }
        sqlite3_finalize(del);
        sqlite3_finalize(ins);
        ok = ok && exec(db_, "COMMIT");
        if (!ok) {
            rc = sqlite3_extended_errcode(db_);
            std::string detail = sqlite3_errmsg(db_);
            exec(db_, "ROLLBACK");
            saveProblem_ = writeTrouble(rc, detail);
            // A lock passes; other errors may leave the connection unusable.
            if (!isLock(rc)) closeWriter();
            nextRetry_ = now_ + kRetrySeconds;
        } else {
            pending_.clear();
            ++commits_;
            checkpointSoon();
        }
    }
    if (!ok) {
        if (saveProblem_ != hadProblem)
            Log::error("progress store " + path_ + ": " + std::to_string(pending_.size()) + " writes are not saved: " + saveProblem_ +
                       "; retrying");
        return false;
    }
    if (!hadProblem.empty() && pending_.empty()) {
        saveProblem_.clear();
        Log::info("progress store " + path_ + ": saving works again; every write is saved");
    }
    return true;
}

// Sets the clock for every retry: after a failure at 12.5 the next attempt comes with the first
// tick at 13.5 or later. Before the first tick the clock reads 0.
void SqliteStore::tick(double now) {
    now_ = now;
    if ((!pending_.empty() || rowsMissing_) && now_ >= nextRetry_) commitPending();
}

bool SqliteStore::hasKey(const std::string& key) const { return cache_.count(key) > 0; }

// Answers from memory, so a value that is not yet committed is already visible.
std::optional<SqliteStore::Value> SqliteStore::get(const std::string& key) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return std::nullopt;
    return it->second;
}

void SqliteStore::write(const std::string& key, Value v) {
    // The cache changes first, so a failed commit cannot hide the new value from readers.
    cache_[key] = v;
    queue(key, std::move(v));
}

void SqliteStore::queue(const std::string& key, std::optional<Value> v) {
    // Only the latest change of a key matters, and it moves to the end: writing a, b, a leaves b,
    // a.
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [&](auto& p) { return p.first == key; }), pending_.end());
    pending_.emplace_back(key, std::move(v));
    // While saving fails, writes wait for the next retry instead of each waiting on the file.
    if (saveProblem_.empty() || now_ >= nextRetry_) commitPending();
}

void SqliteStore::setInt(const std::string& key, int32_t v) { write(key, v); }
void SqliteStore::setString(const std::string& key, const std::string& v) { write(key, v); }

// Setting a key and then removing it while saving fails leaves just the deletion pending, which is
// harmless if the row never reached the file.
bool SqliteStore::remove(const std::string& key) {
    if (!cache_.erase(key)) return false;
    queue(key, std::nullopt);
    return true;
}

void SqliteStore::flush() {
    if (!pending_.empty() && (saveProblem_.empty() || now_ >= nextRetry_)) commitPending();
    // A checkpoint makes sense only with an open connection and nothing left unsaved.
    if (!db_ || !pending_.empty()) return;
    exec(db_, "PRAGMA synchronous=FULL");
    // PASSIVE copies what it can from the log into the main file without waiting for other
    // connections. FULL applies around this step, and NORMAL is restored for ordinary writes.
    exec(db_, "PRAGMA wal_checkpoint(PASSIVE)");
    exec(db_, "PRAGMA synchronous=NORMAL");
}

std::map<std::string, SqliteStore::Value> SqliteStore::all() const { return cache_; }

// No duplicates appear, because queue() keeps one entry for each key.
std::vector<std::string> SqliteStore::unsaved() const {
    std::vector<std::string> keys;
    for (auto& p : pending_) keys.push_back(p.first);
    return keys;
}

}  // namespace hv
