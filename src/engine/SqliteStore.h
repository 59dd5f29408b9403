#pragma once
// The progress store on SQLite: one row per key. Every write is visible to the
// next read at once; it is committed at once when the file allows, otherwise
// kept in order and retried, never reported as saved before it is.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;

namespace hv {

class SqliteStore {
public:
    using Value = std::variant<int32_t, std::string>;
    // Opens (or creates) the store file. Only a file that is not a database of
    // ours, or is damaged, is renamed aside (untouched) and an empty store is
    // started. A locked, read-only or full store is read and kept: the game runs
    // on and writes are retried.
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
    // Called once a frame with the seconds since start: retries what failed.
    void tick(double now);
    std::map<std::string, Value> all() const;
    const std::string& path() const { return path_; }
    // What went wrong at opening; empty when the file opened cleanly.
    const std::string& problem() const { return problem_; }
    // Why writes are not being saved right now; empty when they are.
    const std::string& saveProblem() const { return saveProblem_; }
    // Keys written but not yet committed, in write order, each once.
    std::vector<std::string> unsaved() const;
    // Transactions committed so far (the browser copies the file to its
    // persistent storage after each).
    long commits() const { return commits_; }
    // One line for each row of the file that was skipped.
    const std::vector<std::string>& notes() const { return notes_; }

    // How long a write or a retry may wait for another program's lock.
    static constexpr int kWriteWaitMs = 4;
    static constexpr double kRetrySeconds = 1.0;

private:
    enum class Found { Ours, Empty, Foreign, Damaged, Locked, Trouble };
    struct Inspection {
        Found found = Found::Empty;
        std::string reason;
        std::map<std::string, Value> rows;
        std::vector<std::string> notes;
    };
    static Inspection inspect(const std::string& uri, int flags, int waitMs);
    bool openWriter();
    bool commitPending();
    void write(const std::string& key, Value v);
    void queue(const std::string& key, std::optional<Value> v);
    void closeWriter();
    void moveAside(const std::string& reason);

    std::string path_;
    std::string problem_;
    std::string saveProblem_;
    std::vector<std::string> notes_;
    sqlite3* db_ = nullptr;
    long commits_ = 0;
    bool memoryOnly_ = false;   // a damaged file stayed in place: never write to it
    bool rowsMissing_ = false;  // nothing could be read at start: fill in once it can
    std::map<std::string, Value> cache_;
    std::vector<std::pair<std::string, std::optional<Value>>> pending_;  // nullopt: a deletion
    double now_ = 0;
    double nextRetry_ = 0;
    struct Syncer;
    // Hands the file to the background checkpoint shortly after commits.
    void checkpointSoon();
    std::unique_ptr<Syncer> syncer_;  // started by the first commit
};

}  // namespace hv
