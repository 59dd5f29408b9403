#pragma once
// The progress store on SQLite: one row per key, every write committed.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;

namespace hv {

class SqliteStore {
public:
    using Value = std::variant<int32_t, std::string>;
    // Opens (or creates) the store file. A file that cannot be opened or is
    // damaged is renamed aside and an empty store is started; the message says
    // which file and where it went.
    explicit SqliteStore(const std::string& path);
    ~SqliteStore();
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool hasKey(const std::string& key) const;
    std::optional<Value> get(const std::string& key) const;
    void setInt(const std::string& key, int32_t v);
    void setString(const std::string& key, const std::string& v);
    // Deletes the key, committed like a write; false when it was not there.
    bool remove(const std::string& key);
    void flush();
    std::map<std::string, Value> all() const;
    const std::string& path() const { return path_; }
    const std::string& problem() const { return problem_; }  // empty when the file opened cleanly

private:
    bool openFile();
    void write(const std::string& key, const Value& v);
    std::string path_;
    std::string problem_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value> cache_;
};

}  // namespace hv
