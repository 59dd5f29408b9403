/*
 * Gives server tests a live HTTPS server and a view of what it recorded. SetUp makes or reuses the
 * certificates, starts the server on a new database file and keeps the port it was given; base()
 * and rows() depend on that port and file, so they are of use only after SetUp. Certificates are
 * shared by the whole test process, while each test has its own server and database. Rows are read
 * straight from the database file, not through the server.
 */
#pragma once
// The reference web server over TLS for tests: a throwaway certificate
// authority (and a second one that signed nothing), a 127.0.0.1 server
// certificate, the server on a free port, and reading what it stored.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MakerWebServer.h"
#include "TestGame.h"

namespace hv::test {

struct TestPki {
    // The paths are set even when openssl fails, so `ok` must be checked before any of them is
    // used.
    std::string dir, ca, otherCa, cert, key;
    bool ok = false;
    TestPki() {
        dir = freshDir();
        ca = dir + "/ca.pem";
        otherCa = dir + "/other-ca.pem";
        cert = dir + "/server.pem";
        key = dir + "/server.key";
        // -nodes leaves the private keys without a passphrase, so no step stops to ask for one.
        std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        std::string caExt = " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign";
        std::string cmd =
            "cd '" + dir + "' && openssl req -x509" + ec + " -keyout ca.key -out ca.pem -days 2 -subj /CN=HollyvaneTestCA" + caExt +
            " && openssl req -x509" + ec + " -keyout other.key -out other-ca.pem -days 2 -subj /CN=OtherCA" + caExt + " && openssl req" +
            ec + " -keyout server.key -out server.csr -subj /CN=127.0.0.1" +
            " && printf 'subjectAltName=IP:127.0.0.1\\nbasicConstraints=CA:FALSE\\n' > ext.cnf" +
            " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2 -extfile ext.cnf" +
            " > /dev/null 2>&1";
        // The commands are joined with &&, so one failure skips the rest. server.pem is made last,
        // so its presence shows that the chain reached its end.
        ok = std::system(cmd.c_str()) == 0 && std::filesystem::exists(cert);
    }
};

inline const TestPki& testPki() {
    // Built on the first call and kept until the process ends, so openssl runs once however many
    // tests ask.
    static TestPki p;
    return p;
}

inline std::vector<std::vector<std::string>> sqlRows(const std::string& db, const std::string& sql) {
    std::vector<std::vector<std::string>> out;
    sqlite3* h = nullptr;
    sqlite3_open(db.c_str(), &h);
    sqlite3_stmt* st = nullptr;
    // A query that does not compile, for example because its table does not exist yet, gives no
    // rows instead of an error. A polling caller simply tries again.
    if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                auto* t = sqlite3_column_text(st, i);
                // A NULL column becomes an empty string, so the two look alike to callers.
                row.push_back(t ? reinterpret_cast<const char*>(t) : "");
            }
            out.push_back(row);
        }
    // The statement goes before the connection, which sqlite3_close would otherwise refuse to
    // close. Finalizing a null statement does nothing.
    sqlite3_finalize(st);
    sqlite3_close(h);
    return out;
}

// A fixture with the reference server listening on a free loopback port.
struct ServerTest : ::testing::Test {
    std::string db;
    std::unique_ptr<hvserver::MakerWebServer> server;
    int port = -1;
    void SetUp() override {
        // A failed assertion here ends SetUp, and the test body is then not run.
        ASSERT_TRUE(testPki().ok) << "openssl could not make the test certificates";
        db = freshDir() + "/server.sqlite";
        server = std::make_unique<hvserver::MakerWebServer>(hvserver::ServerOptions{"127.0.0.1", 0, testPki().cert, testPki().key, db});
        port = server->start();
        ASSERT_GT(port, 0) << server->error();
    }
    std::string base() const { return "https://127.0.0.1:" + std::to_string(port) + "/webapps/games/hollyvane/"; }
    std::vector<std::vector<std::string>> rows(const std::string& sql) const { return sqlRows(db, sql); }
};

}  // namespace hv::test
