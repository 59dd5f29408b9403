#pragma once
// Recorded values a test compares against, kept in tests/assets/golden/*.json
// rather than in the test code. Run the tests with HV_RECORD_GOLDEN=1 to
// write what they see into those files instead (a deliberate redraw or a new
// recipe), then review the diff and commit it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

namespace hv::test {

inline bool recordingGolden() {
    const char* v = std::getenv("HV_RECORD_GOLDEN");
    return v && std::string(v) == "1";
}

inline std::string goldenFile(const std::string& name) { return std::string(HV_TEST_ASSETS) + "/golden/" + name + ".json"; }

// The file's object; a missing or broken file fails the test.
inline nlohmann::json readGolden(const std::string& name) {
    std::ifstream in(goldenFile(name));
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    EXPECT_TRUE(j.is_object() && !j.empty()) << goldenFile(name) << " is missing or not a JSON object of recorded values";
    return j.is_object() ? j : nlohmann::json::object();
}

// Replaces the file whole (several test processes may record the same one).
inline void writeGolden(const std::string& name, const nlohmann::json& j) {
    std::string file = goldenFile(name), tmp = file + "." + std::to_string(::getpid());
    std::ofstream(tmp) << j.dump(2) << "\n";
    std::filesystem::rename(tmp, file);
}

}  // namespace hv::test
