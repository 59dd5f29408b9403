// What a hostile machine puts in the game's way: something else where the
// store or the log should be, scripts and options made to break the runner,
// bytes that are not text. Each is refused at once with a message naming
// it, and the game plays on; nothing hangs or crashes, even on a 2 MB stack.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "TestGame.h"
#include "engine/Dump.h"
#include "engine/SqliteStore.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {

// Puts obstacles, oversized values and broken bytes before the game and checks what it reports and
// what it leaves on disk. Most cases go through runGame(), which starts the real binary as a child
// process, so a crash or hang ends that child and not the tests. The child's output goes to files,
// from which lastDump() takes the final state. Where retrying or stored bytes matter, a test opens
// SqliteStore directly, and closes each store before the next one opens the same file.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A normal exit sets the code and leaves the signal at 0, a crash does the reverse. A run killed
// at the deadline has hung set and normally shows SIGKILL as its signal.
struct GameRun {
    int code = -1;      // the exit code; -1 when a signal ended it
    int signal = 0;     // the signal that ended it
    bool hung = false;  // still running at the deadline, then killed
    std::string out, err;
};

// Runs the game binary headless on a script in dir, on a 2 MB stack (a
// small machine's limit); a run still going after a minute is a hang.
GameRun runGame(const std::string& dir, const std::vector<std::string>& args, const std::string& script) {
    std::ofstream(dir + "/script.txt") << script;
    std::vector<std::string> all = {HV_BINARY, "--headless"};
    // Defaults are added just for options the case does not pass itself, so a case can test an
    // option such as an empty --seed without a second value beside it.
    auto given = [&](const char* option) { return std::find(args.begin(), args.end(), option) != args.end(); };
    if (!given("--seed")) all.insert(all.end(), {"--seed", "3"});
    if (!given("--clock")) all.insert(all.end(), {"--clock", "2026-12-23T10:00:00"});
    all.insert(all.end(), args.begin(), args.end());
    bool ownScript = given("--script");
    if (!ownScript) all.insert(all.end(), {"--script", dir + "/script.txt"});
    std::vector<char*> argv;
    // These pointers lead into the strings of all, so the list must not change from here until
    // execv.
    for (auto& a : all) argv.push_back(a.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    std::string outFile = dir + "/out.txt", errFile = dir + "/err.txt";
    pid_t pid = fork();
    if (pid == 0) {
        // 2 << 20 is 2097152 bytes, set as both the soft and the hard limit. It is set in the
        // child, so the test process keeps its own stack, and it stays in force across execv.
        rlimit small{2 << 20, 2 << 20};
        setrlimit(RLIMIT_STACK, &small);
        int o = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), e = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(o, 1), dup2(e, 2);
        int null = open("/dev/null", O_RDONLY);
        // Standard input gives end of file at once, so the game cannot wait for typing or read the
        // input of the test run.
        dup2(null, 0);
        execv(argv[0], argv.data());
        // Reached if execv fails, and seen by the caller as exit code 127. _exit leaves out the
        // exit handlers and buffered output that the child copied from the test process.
        _exit(127);
    }
    GameRun r;
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // With WNOHANG the call returns 0 while the child still runs, so the loop can watch the clock.
    // A blocking wait would hang along with the game.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            r.hung = true;
            kill(pid, SIGKILL);
            // Collects the killed child, so that no zombie process remains and status is filled in
            // for the checks below.
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status)) r.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    // Read after the child has ended, so both files are complete.
    r.out = readAll(outFile);
    r.err = readAll(errFile);
    return r;
}

// The last line of the run's output as JSON (the dump).
nlohmann::json lastDump(const GameRun& r) {
    // Trailing line breaks are skipped first. For "a\n{}\n" the end is 3 and the line break before
    // it is at 1, so parsing starts at 2.
    auto end = r.out.find_last_not_of('\n');
    // No output gives JSON null, and text that does not parse gives a discarded value. Neither is
    // an object, so callers check is_object() before reading fields.
    if (end == std::string::npos) return nullptr;
    auto start = r.out.rfind('\n', end);
    return nlohmann::json::parse(r.out.substr(start == std::string::npos ? 0 : start + 1, end + 1), nullptr, false);
}

bool makeSocket(const std::string& path) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The address has a small fixed buffer that must also hold the closing zero, so a path of that
    // size or longer is turned down. The case then fails at its ASSERT_TRUE and does not run
    // without its obstacle.
    if (fd < 0 || path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    bool ok = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);  // the socket file stays
    return ok;
}

// What a case puts in the way, at dir/name.
using Obstacle = std::function<bool(const std::string& path)>;
// Opening a pipe for reading normally blocks until something opens it for writing, so a game that
// simply opened this path could wait forever.
const Obstacle kPipe = [](const std::string& p) { return mkfifo(p.c_str(), 0644) == 0; };
const Obstacle kSocket = [](const std::string& p) { return makeSocket(p); };
// Linking to an existing device puts one at this path without creating a device node, which needs
// special rights.
const Obstacle kDevice = [](const std::string& p) { return symlink("/dev/null", p.c_str()) == 0; };
const Obstacle kFolder = [](const std::string& p) {
    fs::create_directories(p);
    // kindAt() reads this text back, so a folder that was emptied or replaced no longer matches.
    std::ofstream(p + "/keep.txt") << "the player's";
    return true;
};
// The target is the link's own file name, resolved in the link's own folder. A link
// progress.sqlite pointing to progress.sqlite leads back to itself, and opening it fails.
const Obstacle kLoop = [](const std::string& p) { return symlink(fs::path(p).filename().c_str(), p.c_str()) == 0; };

// The kind of thing at a path, as it was put there (links not followed).
std::string kindAt(const std::string& p) {
    // lstat describes the link itself, where stat would fail on one that loops. A regular file
    // that took the obstacle's place would show as "file", and a deleted obstacle as "nothing".
    struct stat st {};
    if (lstat(p.c_str(), &st) != 0) return "nothing";
    if (S_ISLNK(st.st_mode)) return "link to " + fs::read_symlink(p).string();
    if (S_ISDIR(st.st_mode)) return "folder holding " + readAll(p + "/keep.txt");
    if (S_ISFIFO(st.st_mode)) return "pipe";
    if (S_ISSOCK(st.st_mode)) return "socket";
    return "file";
}

}  // namespace

// Each case sets up one obstacle, plays a short script and then compares three things: the message
// on standard error, the state in the dump, and the obstacle itself before and after.
TEST(HostilePaths, StoreOrLogThatIsNoFileIsRefusedAtOnceAndTheGamePlaysOn) {
    struct Case {
        const char* name;
        const char* file;  // in the data folder
        Obstacle put;
        // For the store cases the same words must also appear in the dump's storeProblem, so they
        // begin after the path.
        const char* says;  // on standard error, after the path
        bool log;          // the log's path (the log then goes to standard error)
    };
    const Case cases[] = {
        {"pipe at the store", "progress.sqlite", kPipe, "is a named pipe (FIFO), not a file", false},
        {"socket at the store", "progress.sqlite", kSocket, "is a socket, not a file", false},
        {"link to a device at the store", "progress.sqlite", kDevice, "is a character device, not a file", false},
        {"folder at the store", "progress.sqlite", kFolder,
         "is a folder, not a file, so progress is not saved while it is there; move or rename that folder", false},
        {"link that loops at the store", "progress.sqlite", kLoop,
         "is a symbolic link that loops, not a file, so progress is not saved while it is there; remove the link", false},
        {"folder at the store's journal", "progress.sqlite-wal", kFolder, "is a folder, not a file", false},
        {"pipe at the store's journal", "progress.sqlite-wal", kPipe, "is a named pipe (FIFO), not a file", false},
        {"pipe at the log", "hollyvane.log", kPipe, "is a named pipe (FIFO), not a file; the log goes to standard error instead", true},
        {"folder at the log", "hollyvane.log", kFolder, "is a folder, not a file; the log goes to standard error instead", true},
        {"link that loops at the log", "hollyvane.log", kLoop, "is a symbolic link that loops, not a file; the log goes to standard error",
         true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = hv::test::freshDir(), data = dir + "/data", path = data + "/" + c.file;
        fs::create_directories(data);
        // If the obstacle could not be made, the run would prove nothing, so the test stops here.
        ASSERT_TRUE(c.put(path));
        std::string before = kindAt(path);
        GameRun r = runGame(dir, {"--data-dir", data}, "store set Gifts 7\ndump\n");
        // Stops before the dump is read, since a killed run may have written none.
        ASSERT_FALSE(r.hung) << "the game never started";
        EXPECT_EQ(r.code, 0) << "signal " << r.signal << "\n" << r.err.substr(0, 600);
        EXPECT_NE(r.err.find(path + " " + c.says), std::string::npos) << r.err.substr(0, 600);
        auto d = lastDump(r);
        ASSERT_TRUE(d.is_object()) << r.out.substr(0, 300);
        EXPECT_EQ(d["store"]["Gifts"], 7);  // the game plays, with every write visible
        if (c.log) {
            EXPECT_NE(r.err.find("scene loaded: main"), std::string::npos) << "the log is not on standard error";
            // A blocked log must not count as a store problem: the store's own path is free in
            // these cases.
            EXPECT_EQ(d["storeProblem"], "");
        } else {
            EXPECT_NE(d["storeProblem"].get<std::string>().find(c.says), std::string::npos) << d["storeProblem"];
            // Compares the whole list, so the one value the script wrote must be in it and nothing
            // else may be.
            EXPECT_EQ(d["storeUnsaved"], nlohmann::json::array({"Gifts"}));
        }
        EXPECT_EQ(kindAt(path), before) << "what was in the way was changed";
    }
}

// Follows one store object through the obstacle being there and being moved away. A value saved
// earlier and one set while blocked must both end up on disk.
TEST(HostilePaths, ProgressIsSavedOnceWhatWasInTheWayIsMoved) {
    struct Case {
        const char* name;
        const char* file;
        Obstacle put;
    };
    const Case cases[] = {
        {"folder at the store", "progress.sqlite", kFolder},
        {"link that loops at the store", "progress.sqlite", kLoop},
        {"folder at the store's journal", "progress.sqlite-wal", kFolder},
        {"pipe at the store's journal", "progress.sqlite-wal", kPipe},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = hv::test::freshDir(), path = dir + "/progress.sqlite";
        {
            // Writes a value to disk before there is an obstacle. The block closes this store, so
            // the file can be moved.
            hv::SqliteStore first(path);
            first.setInt("TotalGifts", 20);
        }
        // When the obstacle goes at the store's own path, the database is set aside first. For the
        // journal cases it stays where it is.
        if (std::string(c.file) == "progress.sqlite") fs::rename(path, dir + "/saved.sqlite");
        // Left-over journal files would occupy the path the obstacle needs. Removing one that does
        // not exist is not an error.
        fs::remove(path + "-wal"), fs::remove(path + "-shm");
        ASSERT_TRUE(c.put(dir + "/" + c.file));
        {
            hv::SqliteStore s(path);
            // Set while the file cannot be opened, so the value has to wait in memory and be
            // listed as unsaved.
            s.setInt("time", 2);
            EXPECT_EQ(s.unsaved(), std::vector<std::string>{"time"});
            EXPECT_NE(s.saveProblem().find("not a file"), std::string::npos) << s.saveProblem();
            // The player does what the message says: the folder or link goes elsewhere.
            fs::rename(dir + "/" + c.file, dir + "/moved-away");
            if (std::string(c.file) == "progress.sqlite") fs::rename(dir + "/saved.sqlite", path);
            // Passes half a second more than the retry interval in one step, so the store tries
            // again without the test having to wait.
            s.tick(hv::SqliteStore::kRetrySeconds + 0.5);
            EXPECT_TRUE(s.unsaved().empty()) << s.saveProblem();
            EXPECT_EQ(s.saveProblem(), "");
            // The saved value could not be read when this store was created, so finding it shows
            // that the retry loads as well as saves. The check also guards the dereference on the
            // next line.
            ASSERT_TRUE(s.get("TotalGifts").has_value()) << "the store was not read once it could be";
            EXPECT_EQ(std::get<int32_t>(*s.get("TotalGifts")), 20);
        }
        // A new store has just the disk to go by. It must find both 2 and 20, so saving the
        // waiting value did not replace what was there.
        hv::SqliteStore again(path);
        EXPECT_EQ(again.problem(), "");
        EXPECT_EQ(std::get<int32_t>(*again.get("time")), 2);
        EXPECT_EQ(std::get<int32_t>(*again.get("TotalGifts")), 20);
    }
}

// Script errors must end the run with code 1 and option errors with code 2, each with its message
// and nothing on standard output. The last run takes values right at the limits, which must be
// accepted.
TEST(HostileScripts, ValuesAndOptionsMadeToBreakTheRunnerAreErrorsOnASmallStack) {
    auto nest = [](const std::string& open, const std::string& inner, const std::string& close, int n) {
        std::string s;
        // Repeats the opening text, then the inner text, then the closing text: two levels of
        // {"a": around 1 give {"a":{"a":1}}.
        for (int i = 0; i < n; ++i) s += open;
        s += inner;
        for (int i = 0; i < n; ++i) s += close;
        return s;
    };
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string script;
        int code;
        std::string says;
    };
    const Case cases[] = {
        {"store set nested lists",
         {},
         "store set K " + nest("[", "", "]", 30000) + "\n",
         1,
         "script.txt:1: store set: the value nests lists or objects more than 64 deep"},
        {"store set nested objects",
         {},
         "store set K " + nest("{\"a\":", "1", "}", 10000) + "\n",
         1,
         "store set: the value nests lists or objects more than 64 deep"},
        {"set nested lists",
         {},
         "set PackingGiftsSceneManager isPaused " + nest("[", "", "]", 30000) + "\n",
         1,
         "set: PackingGiftsSceneManager.isPaused: the value nests lists or objects more than 64 deep"},
        {"set nested objects",
         {},
         "set PackingGiftsSceneManager isPaused " + nest("{\"a\":", "1", "}", 10000) + "\n",
         1,
         "more than 64 deep"},
        {"store set beyond 64 bits",
         {},
         "store set K 99999999999999999999\n",
         1,
         "store set: 99999999999999999999 does not fit a 32-bit integer"},
        {"store set beyond 64 bits, negative", {}, "store set K -99999999999999999999\n", 1, "does not fit a 32-bit integer"},
        {"store set beyond 32 bits", {}, "store set K 2147483648\n", 1, "store set: 2147483648 does not fit a 32-bit integer"},
        {"empty seed", {"--seed", ""}, "dump\n", 2, "hollyvane: --seed needs a value"},
        {"empty clock", {"--clock", ""}, "dump\n", 2, "hollyvane: --clock needs a value"},
        {"empty assets", {"--assets", ""}, "dump\n", 2, "hollyvane: --assets needs a value"},
        {"empty data folder", {"--data-dir", ""}, "dump\n", 2, "hollyvane: --data-dir needs a value"},
        {"empty script", {"--script", ""}, "dump\n", 2, "hollyvane: --script needs a value"},
        {"empty screen", {"--screen", ""}, "dump\n", 2, "hollyvane: --screen"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = hv::test::freshDir();
        std::vector<std::string> args = c.args;
        // Placed at the front, so these two entries can be taken off again on the next line.
        args.insert(args.begin(), {"--data-dir", dir + "/data"});
        // This case passes its own empty --data-dir, so the usual one is removed and the empty one
        // stands alone.
        if (c.name == std::string("empty data folder")) args.erase(args.begin(), args.begin() + 2);
        GameRun r = runGame(dir, args, c.script);
        ASSERT_FALSE(r.hung);
        // Checked apart from the exit code, because running out of the small stack would end the
        // game by a signal.
        EXPECT_EQ(r.signal, 0) << "crashed";
        EXPECT_EQ(r.code, c.code) << r.err.substr(0, 300);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err.substr(0, 300);
        EXPECT_EQ(r.out, "");  // nothing ran past the error
    }
    // As deep as the scene files may nest is still a value.
    std::string dir = hv::test::freshDir();
    // 64 levels is the deepest that the message "more than 64 deep" allows, and 2147483647 is the
    // largest 32-bit integer, one below the value refused above.
    GameRun ok = runGame(dir, {"--data-dir", dir + "/data"}, "store set K " + nest("[", "", "]", 64) + "\nstore set L 2147483647\ndump\n");
    EXPECT_EQ(ok.code, 0) << ok.err.substr(0, 300);
    auto d = lastDump(ok);
    ASSERT_TRUE(d.is_object());
    // The list comes back as the text that was written, so the comparison is with a string and not
    // with a JSON list.
    EXPECT_EQ(d["store"]["K"], nest("[", "", "]", 64));
    EXPECT_EQ(d["store"]["L"], 2147483647);
}

// Broken bytes come in by three ways: a row written straight into the database, a value set by the
// script and a line in the log. The dump must stay valid JSON, and the stored bytes must not
// change.
TEST(HostileBytes, TheDumpStaysJsonWhateverTheStoreAndTheLogHold) {
    std::string dir = hv::test::freshDir();
    std::string path = dir + "/data/progress.sqlite";
    fs::create_directories(dir + "/data");
    {
        hv::SqliteStore s(path);
        // Opening the store and saving a value creates the file and the prefs table that the
        // INSERT below needs.
        s.setInt("TotalGifts", 3);
    }
    // Another program writes bytes that are not UTF-8 into a text row.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The cast turns the bytes into text without checking them, so SQLite keeps the row as it is.
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('PlayedBefore', 1, NULL, CAST(x'41ff42c3' AS TEXT))", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // The first dump shows the row read from disk. The second comes after the script has set a
    // broken value of its own and a frame has run.
    std::string script = "dump\nstore set Name \xfe\xff\nframes 1\ndump\n";
    GameRun r = runGame(dir, {"--data-dir", dir + "/data"}, script);
    EXPECT_EQ(r.code, 0) << r.err.substr(0, 300);
    std::istringstream lines(r.out);
    int dumps = 0;
    for (std::string line; std::getline(lines, line);) {
        // Every line of the output must parse, so one stray line of other text fails the test too.
        auto d = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(d.is_discarded()) << line.substr(0, 200);
        // Each broken byte becomes one U+FFFD, and the A and B around them stay. The literal is
        // split because a hex escape takes in every hex digit that follows, and B is one.
        EXPECT_EQ(d["store"]["PlayedBefore"],
                  "A\xef\xbf\xbd"
                  "B\xef\xbf\xbd");  // shown with U+FFFD
        EXPECT_EQ(d["store"]["TotalGifts"], 3);
        ++dumps;
    }
    // Without this count, a run that printed nothing would pass the loop above.
    EXPECT_EQ(dumps, 2);
    // The rows themselves are kept as they are.
    hv::SqliteStore again(path);
    // The replacement is made for the dump alone: the store still returns the original bytes.
    EXPECT_EQ(std::get<std::string>(*again.get("PlayedBefore")),
              "A\xff"
              "B\xc3");
    EXPECT_EQ(std::get<std::string>(*again.get("Name")), "\xfe\xff");

    // A log line with such bytes (a damaged asset's name, say) too.
    hv::test::TestGame g;
    g.start();
    // 0xc3 announces a two-byte character, but 0x28 is a plain opening bracket. Just the first
    // byte is broken, so the check below expects one U+FFFD with the bracket kept after it.
    hv::Log::warn("picture \"\xc3\x28\" could not be decoded");
    auto line = hv::dumpLine(*g.game);
    auto d = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(d.is_discarded());
    EXPECT_NE(d["log"].dump().find("picture \\\"\xef\xbf\xbd("), std::string::npos) << d["log"];
}
