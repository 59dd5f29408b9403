#include "engine/SqliteStore.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;

namespace hv {

namespace {

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// A free name beside the damaged file; nothing existing is overwritten.
std::string asideName(const std::string& path) {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    std::string base = path + ".damaged-" + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
    std::string name = base;
    for (int i = 1; fs::exists(name); ++i) name = base + "-" + std::to_string(i);
    return name;
}

}  // namespace

SqliteStore::SqliteStore(const std::string& path) : path_(path) {
    if (openFile()) return;
    std::string reason = problem_;
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    std::error_code ec;
    if (fs::exists(path_, ec)) {
        std::string aside = asideName(path_);
        fs::rename(path_, aside, ec);
        if (ec) {
            problem_ = "progress store " + path_ + " " + reason + "; it could not be moved aside (" + ec.message() +
                       "), so this run keeps progress in memory only";
            std::cerr << "hollyvane: " << problem_ << "\n";
            cache_.clear();
            return;
        }
        for (const char* suffix : {"-wal", "-shm"})
            if (fs::exists(path_ + suffix, ec)) fs::rename(path_ + suffix, aside + suffix, ec);
        problem_ = "progress store " + path_ + " " + reason + "; it was kept as " + aside + " and the game starts with an empty store";
    } else {
        problem_ = "progress store " + path_ + " " + reason + "; this run keeps progress in memory only";
    }
    std::cerr << "hollyvane: " << problem_ << "\n";
    cache_.clear();
    std::string keep = problem_;
    if (!openFile()) {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        cache_.clear();
    }
    problem_ = keep;
}

SqliteStore::~SqliteStore() {
    if (db_) {
        flush();
        sqlite3_close(db_);
    }
}

bool SqliteStore::openFile() {
    std::error_code ec;
    fs::create_directories(fs::path(path_).parent_path(), ec);
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        problem_ = std::string("cannot be opened (") + (db_ ? sqlite3_errmsg(db_) : "out of memory") + ")";
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    // A damaged file fails here: the header, the schema or the pages.
    sqlite3_stmt* st = nullptr;
    std::string check;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK) {
        if (sqlite3_step(st) == SQLITE_ROW) check = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    } else {
        check = sqlite3_errmsg(db_);
    }
    if (check != "ok") {
        problem_ = "is damaged (" + check + ")";
        return false;
    }
    if (!exec(db_, "PRAGMA journal_mode=WAL") || !exec(db_, "PRAGMA synchronous=NORMAL") ||
        !exec(db_,
              "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
              "ival INTEGER, sval TEXT) WITHOUT ROWID")) {
        problem_ = std::string("cannot be used (") + sqlite3_errmsg(db_) + ")";
        return false;
    }
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, ival, sval FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
        problem_ = std::string("is damaged (") + sqlite3_errmsg(db_) + ")";
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (sqlite3_column_int(st, 1) == 0)
            cache_[key] = static_cast<int32_t>(sqlite3_column_int64(st, 2));
        else {
            auto* t = sqlite3_column_text(st, 3);
            cache_[key] = std::string(t ? reinterpret_cast<const char*>(t) : "");
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        problem_ = std::string("is damaged (") + sqlite3_errmsg(db_) + ")";
        return false;
    }
    return true;
}

bool SqliteStore::hasKey(const std::string& key) const { return cache_.count(key) > 0; }

std::optional<SqliteStore::Value> SqliteStore::get(const std::string& key) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return std::nullopt;
    return it->second;
}

void SqliteStore::write(const std::string& key, const Value& v) {
    cache_[key] = v;
    if (!db_) return;
    sqlite3_stmt* st = nullptr;
    const char* sql =
        "INSERT INTO prefs (key, kind, ival, sval) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, sval = excluded.sval";
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::cerr << "hollyvane: progress store write failed: " << sqlite3_errmsg(db_) << "\n";
        return;
    }
    sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (std::holds_alternative<int32_t>(v)) {
        sqlite3_bind_int(st, 2, 0);
        sqlite3_bind_int64(st, 3, std::get<int32_t>(v));
        sqlite3_bind_null(st, 4);
    } else {
        const auto& s = std::get<std::string>(v);
        sqlite3_bind_int(st, 2, 1);
        sqlite3_bind_null(st, 3);
        sqlite3_bind_text(st, 4, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(st) != SQLITE_DONE) std::cerr << "hollyvane: progress store write failed: " << sqlite3_errmsg(db_) << "\n";
    sqlite3_finalize(st);
}

void SqliteStore::setInt(const std::string& key, int32_t v) { write(key, v); }
void SqliteStore::setString(const std::string& key, const std::string& v) { write(key, v); }

bool SqliteStore::remove(const std::string& key) {
    if (!cache_.erase(key)) return false;
    if (!db_) return true;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &st, nullptr) != SQLITE_OK) {
        std::cerr << "hollyvane: progress store delete failed: " << sqlite3_errmsg(db_) << "\n";
        return true;
    }
    sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_DONE) std::cerr << "hollyvane: progress store delete failed: " << sqlite3_errmsg(db_) << "\n";
    sqlite3_finalize(st);
    return true;
}

void SqliteStore::flush() {
    if (!db_) return;
    exec(db_, "PRAGMA synchronous=FULL");
    exec(db_, "PRAGMA wal_checkpoint(FULL)");
    exec(db_, "PRAGMA synchronous=NORMAL");
}

std::map<std::string, SqliteStore::Value> SqliteStore::all() const { return cache_; }

}  // namespace hv
