// The quick JSON reader against nlohmann's parser: the same value of the same
// types where it reads a text, and nothing read where that parser would fail.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/JsonText.h"

using namespace hv;

namespace {

// Equal values of equal types all the way down (Json's == calls 1 and 1.0 equal).
::testing::AssertionResult same(const Json& a, const Json& b, const std::string& at = "$") {
    // Comes first because nlohmann keeps unsigned, signed and floating numbers as separate types:
    // 5 is unsigned, -5 signed, 5.0 a float. The branches below can then rely on b having a's
    // type.
    if (a.type() != b.type()) return ::testing::AssertionFailure() << at << ": " << a.type_name() << " against " << b.type_name();
    if (a.is_object()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": " << a.size() << " keys against " << b.size();
        // Walks both objects in step; the equal sizes checked above keep jt from running past its
        // end.
        for (auto it = a.begin(), jt = b.begin(); it != a.end(); ++it, ++jt) {
            if (it.key() != jt.key()) return ::testing::AssertionFailure() << at << ": key " << it.key() << " against " << jt.key();
            // The path grows with each level, so a difference in the second item of {"a": [1, 2]}
            // is reported at $.a[1]. The first difference ends the comparison.
            if (auto r = same(*it, *jt, at + "." + it.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": " << a.size() << " items against " << b.size();
        for (size_t i = 0; i < a.size(); ++i)
            if (auto r = same(a[i], b[i], at + "[" + std::to_string(i) + "]"); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (a.is_number_float()) {
        double x = a.get<double>(), y = b.get<double>();
        // 0.0 == -0.0 is true, so the sign bit is compared as well; otherwise a lost minus in
        // "-0.0" would go unnoticed.
        if (x == y && std::signbit(x) == std::signbit(y)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << at << ": " << x << " against " << y;
    }
    // What remains are strings, booleans, null and integers, where == is exact once the types
    // agree.
    if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " against " << b.dump();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult readsLikeNlohmann(const std::string& text) {
    Json quick;
    // A refusal is a failure here, so this helper suits only texts the quick reader has to take.
    // Json::parse throws on a faulty text, but is reached only after the quick reader accepted it.
    if (!readJsonText(text, quick)) return ::testing::AssertionFailure() << "not read";
    return same(quick, Json::parse(text));
}

}  // namespace

TEST(JsonText, ReadsWhatNlohmannReadsWithTheSameTypes) {
    const char* cases[] = {
        "0",
        "-0",
        "5",
        "-5",
        "18446744073709551615",
        "-9223372036854775808",
        "1.5",
        "-0.0",
        "1e3",
        "1E-3",
        "2.5e+2",
        "0.1",
        "123456789.123456789e-5",
        "4.9406564584124654e-324",
        "true",
        "false",
        "null",
        "\"\"",
        R"("a\"b\\\/\b\f\n\r\tc")",
        R"("\u00e9\u20AC\uD83C\uDF84 \u0000")",
        "\"é 雪 🎄\"",
        "[]",
        "{}",
        " [1, [2, [3]], {\"a\": {}}] ",
        R"({"k": 1, "k": [2]})",
        R"({"b": 1, "a": [true, null, -2, 2.0]})",
        "\t\r\n 7 \n",
    };
    for (const char* text : cases) EXPECT_TRUE(readsLikeNlohmann(text)) << text;
}

TEST(JsonText, LeavesEveryErrorAndTheUnusualToNlohmann) {
    // Faults: nlohmann refuses each, so its message is the one a player's file gets.
    const std::string faults[] = {
        "",
        " ",
        "01",
        "1.",
        ".5",
        "+1",
        "-",
        "1e",
        "[1,]",
        "{\"a\":1,}",
        "{a:1}",
        "'x'",
        "[1 2]",
        "tru",
        "nul",
        "\"open",
        R"("\x")",
        R"("\uD800")",
        R"("\uDC00")",
        R"("\uD800\u0041")",
        R"("\u12G4")",
        "\"a\x01b\"",
        "\"\xC0\xAF\"",
        "\"\xED\xA0\x80\"",
        "\"\xF4\x90\x80\x80\"",
        "\"\xE2\x82\"",
        "\"\xFF\"",
        "1 2",
        "[1]x",
        "{\"a\" 1}",
        "[",
        "1e400",
    };
    for (const auto& text : faults) {
        // Proves first that nlohmann refuses the text too. One it accepts would belong in the
        // unusual list below.
        ASSERT_FALSE(Json::accept(text)) << text;
        Json out;
        EXPECT_FALSE(readJsonText(text, out)) << text;
    }
    // Sound but unusual: left to nlohmann too, which reads them its own way.
    // (nlohmann also takes a NUL for the end of the text.)
    const std::string unusual[] = {"\xEF\xBB\xBF[1]", std::string("[1]\0x", 5), "18446744073709551616", "-9223372036854775809",
                                   std::string(300, '[') + std::string(300, ']')};
    // The two long numbers lie just one step outside the 64-bit ranges of the first test. The text
    // with a NUL needs its explicit length of 5, since a string built from the bare literal would
    // end at "[1]" and be quite ordinary.
    for (const auto& text : unusual) {
        ASSERT_TRUE(Json::accept(text)) << text;
        Json out;
        EXPECT_FALSE(readJsonText(text, out)) << text;
    }
}

TEST(JsonText, ReadsEveryAssetFileAsNlohmannDoes) {
    // Counts the files compared, because a folder without any JSON would otherwise pass with
    // nothing checked.
    int files = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(HV_ASSETS_DIR)) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        // EXPECT lets the loop go on, so one run names every file that differs.
        EXPECT_TRUE(readsLikeNlohmann(ss.str())) << e.path();
        ++files;
    }
    EXPECT_GT(files, 50);
}
