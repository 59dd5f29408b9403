// hollyvane-crash-trials [--trials N] [--seed S] [--dir DIR]
// Kills a headless game with SIGKILL at random moments while it plays and
// writes progress, then checks that the store passes SQLite's integrity check,
// opens without trouble, and holds every write the game had committed before
// the kill. Exits 0 when every trial holds.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "app/PlayerPrefsManager.h"
#include "GameComponents.h"
#include "engine/Game.h"
#include "engine/SqliteStore.h"
#include "platform/Registry.h"
#include "platform/Store.h"

namespace {

// The child: plays frames and writes, telling the parent each value once it is committed.
[[noreturn]] void play(const std::string& dir, int startAt, int fd) {
    hv::registerGameComponents(hv::registry());
    hv::GameOptions o;
    o.headless = true;
    o.dataDir = dir;
    o.seeded = true;
    o.seed = static_cast<uint32_t>(startAt);
    hv::Game game(o);
    auto& prefs = hv::PlayerPrefsManager::S();
    // The counter goes on from the last known committed value and never restarts, so the largest
    // number seen stands for every write before it. main relies on this when it compares one
    // stored number with one reported number.
    for (int i = startAt;; ++i) {
        game.frame(1.0 / 60.0);
        hv::Store::setInt("TotalGifts", i);
        hv::Store::setString("PlayedBefore", "trial " + std::to_string(i));
        // Kept within 0 to 999, so i = 1234 stores 234; the full counter is in TotalGifts, which
        // is the value main checks.
        prefs.sledgeCount = i % 1000;
        hv::PlayerPrefsManager::savePlayerPrefs();
        if (i % 50 == 0) hv::Store::save();
        // The value is reported only once the store has nothing left unsaved, so a number in the
        // pipe is a promise that it can be read back. Reporting it earlier would make a kill look
        // like a lost write. A failed report ends the child with _exit, which skips the exit
        // handlers and static destructors copied from the parent.
        if (game.store().unsaved().empty() && write(fd, &i, sizeof i) != sizeof i) _exit(3);
    }
}

// Returns SQLite's own verdict, "ok" for a sound file, or "cannot open" when opening, preparing or
// stepping fails. The read-only flag keeps the check from creating a database that is not there.
std::string integrity(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // The text had to be copied into result before this, because finalizing frees the column's
        // memory. Finalizing a null statement does nothing, so the failure paths can share this
        // line.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    int trials = 20;
    unsigned seed = std::random_device{}();
    std::string dir;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i], v = argv[i + 1];
        if (a == "--trials")
            trials = std::atoi(v.c_str());
        else if (a == "--seed")
            seed = static_cast<unsigned>(std::strtoul(v.c_str(), nullptr, 10));
        else if (a == "--dir")
            dir = v;
        else {
            std::cerr << "usage: hollyvane-crash-trials [--trials N] [--seed S] [--dir DIR]\n";
            return 2;
        }
    }
    if (dir.empty()) dir = (std::filesystem::temp_directory_path() / ("hv-crash-" + std::to_string(getpid()))).string();
    // Deletes whatever the folder held, including one named with --dir. The store must start empty
    // to match committed = 0.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::mt19937 rng(seed);
    std::cout << "crash trials: " << trials << ", seed " << seed << ", folder " << dir << std::endl;
    int committed = 0, failures = 0;
    // The trials share one folder, so each child opens the store as the killed one before it left
    // it.
    for (int t = 0; t < trials; ++t) {
        int fds[2];
        if (pipe(fds) != 0) return 1;
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            play(dir, committed + 1, fds[1]);
        }
        // The parent must give up its copy of the write end, or the read loop below would never
        // see the end of the pipe and would block after the child is dead.
        close(fds[1]);
        // The first moments (opening the store, the first scene) are the likeliest to hurt.
        int ms = std::uniform_int_distribution<int>(0, 4)(rng) == 0 ? std::uniform_int_distribution<int>(0, 30)(rng)
                                                                    : std::uniform_int_distribution<int>(30, 400)(rng);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        kill(pid, SIGKILL);
        int status = 0;
        // Waiting until the child is gone means its files and locks are released before the store
        // is examined.
        waitpid(pid, &status, 0);
        // Numbers sent before the kill stay in the pipe, so they can still be read here; the loop
        // ends when the pipe is empty and closed.
        for (int v; read(fds[0], &v, sizeof v) == sizeof v;) committed = std::max(committed, v);
        close(fds[0]);
        std::string path = dir + "/progress.sqlite";
        // A child killed very early may not have created the file, which is no fault in itself. If
        // earlier trials had committed anything, the comparison below still catches the loss.
        std::string check = std::filesystem::exists(path) ? integrity(path) : "ok";
        std::string fault;
        if (check != "ok") fault = "integrity check: " + check;
        {
            hv::SqliteStore store(path);
            auto total = store.get("TotalGifts");
            int found = total ? std::get<int32_t>(*total) : 0;
            if (!store.problem().empty()) fault += " | opening: " + store.problem();
            if (found < committed) fault += " | lost writes: committed " + std::to_string(committed) + ", found " + std::to_string(found);
            // The store may be ahead of the reports, when the kill fell between the commit and the
            // pipe write: with 120 reported and 121 found the trial holds, and the next child
            // starts at 122.
            committed = std::max(committed, found);
        }
        if (!fault.empty()) {
            ++failures;
            std::cout << "trial " << t + 1 << " (killed after " << ms << " ms): " << fault << std::endl;
        }
    }
    std::cout << (trials - failures) << " of " << trials << " trials held; " << committed << " writes committed in all" << std::endl;
    // After a failure the folder is left in place, so the damaged store can be examined.
    if (failures == 0) std::filesystem::remove_all(dir);
    return failures == 0 ? 0 : 1;
}
