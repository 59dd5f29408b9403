/*
 * Reads JSON text in two independent ways: one builds a Json value by recursive descent, the other
 * only measures how deeply brackets nest. For the first, readJsonText makes a Reader whose cursor
 * moves forward through the text; value() picks a method by the next character, and objects and
 * lists call value() again for their contents. The first failure travels straight up as false,
 * which covers malformed text but also valid text beyond this reader's limits, so false alone does
 * not prove bad JSON. The output may then be partly filled and should be ignored. The nesting
 * count builds nothing and does not check the syntax.
 */
#include "engine/JsonText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>
#ifdef __EMSCRIPTEN__
#include <fast_float/fast_float.h>
#endif

namespace hv {

namespace {

// Deeper documents are left to Json::parse, which does not recurse.
constexpr int kMaxDepth = 256;

// Serves one document: the cursor and depth are not reset. It holds pointers into the caller's
// text, which must stay alive while it reads.
class Reader {
public:
    explicit Reader(std::string_view t) : p_(t.data()), end_(t.data() + t.size()) {}

    bool document(Json& out) {
        if (!value(out)) return false;
        // Trailing white space is fine, anything else fails: "1 2" reads the 1 and is then
        // refused.
        space();
        return p_ == end_;
    }

private:
    const char* p_;
    const char* end_;
    int depth_ = 0;

    void space() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    // On a mismatch only white space has been passed, so the caller can try another character at
    // the same place.
    bool take(char c) {
        space();
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    bool word(std::string_view w) {
        // The length is compared first so that the view never reaches past the end. What follows
        // the word is not looked at: "truex" leaves the x for the caller's next check to refuse.
        if (static_cast<size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w) return false;
        p_ += w.size();
        return true;
    }

    bool value(Json& out) {
        space();
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': return object(out);
            case '[': return array(out);
            case '"': {
                std::string s;
                if (!string(s)) return false;
                out = std::move(s);
                return true;
            }
            // The comma expression assigns only after the word has matched, and then yields true.
            case 't': return word("true") && (out = true, true);
            case 'f': return word("false") && (out = false, true);
            case 'n': return word("null") && (out = nullptr, true);
            default: return number(out);
        }
    }

    bool object(Json& out) {
        // 256 open brackets pass and the 257th fails. Failing paths leave depth_ raised, which
        // does no harm because a failure ends the whole read.
        if (++depth_ > kMaxDepth) return false;
        ++p_;
        out = Json::object();
        if (take('}')) return --depth_, true;
        std::string key;
        do {
            space();
            // Also what refuses a trailing comma: after "," the loop wants another key, so
            // {"a":1,} stops here.
            if (p_ == end_ || *p_ != '"') return false;
            key.clear();
            if (!string(key) || !take(':')) return false;
            if (!value(out[key])) return false;  // a repeated key: the last wins
        } while (take(','));
        if (!take('}')) return false;
        --depth_;
        return true;
    }

    bool array(Json& out) {
        if (++depth_ > kMaxDepth) return false;
        ++p_;
        out = Json::array();
        if (take(']')) return --depth_, true;
        // Fetched once for the whole list. Reading an element changes only that element, so
        // neither this reference nor items.back() goes stale during the recursion.
        auto& items = out.get_ref<Json::array_t&>();
        items.reserve(4);  // most lists here are short: keys, vectors
        do {
            // A null is added first and then filled in place, which saves moving the finished
            // value. In [1,] value() meets the bracket and fails.
            items.emplace_back();
            if (!value(items.back())) return false;
        } while (take(','));
        if (!take(']')) return false;
        --depth_;
        return true;
    }

    static int hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    bool unit(unsigned& u) {  // the four digits after "\u"
        if (end_ - p_ < 4) return false;
        // Gathers four bits per digit, so 00e9 gives 0xE9. On failure the cursor may stand among
        // the digits.
        u = 0;
        for (int i = 0; i < 4; ++i) {
            int h = hex(*p_++);
            if (h < 0) return false;
            u = u << 4 | static_cast<unsigned>(h);
        }
        return true;
    }
    // The lead byte carries the top bits and each further byte six more: 0xE9 becomes C3 A9. The
    // caller has already joined or refused surrogates.
    static void utf8(unsigned cp, std::string& s) {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | cp >> 6);
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | cp >> 12);
            s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | cp >> 18);
            s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
            s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    // One well-formed UTF-8 sequence (no overlong forms, surrogates or
    // points past U+10FFFF), copied as it is.
    bool multibyte(std::string& s) {
        // Through unsigned char, since plain char may be signed and bytes from 0x80 would then
        // compare as negative.
        auto b = [&](int i) { return static_cast<unsigned char>(p_[i]); };
        unsigned char c = b(0);
        int n;
        // Narrowed for four lead bytes: after E0 or F0 a lower second byte would be an overlong
        // form, after ED a higher one a surrogate, and after F4 a higher one a point past
        // U+10FFFF.
        unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
        if (c >= 0xC2 && c <= 0xDF)
            n = 2;
        else if (c >= 0xE0 && c <= 0xEF)
            n = 3, lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        else if (c >= 0xF0 && c <= 0xF4)
            n = 4, lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        else
            return false;
        // The length test must come first, as b(1) and the loop below read ahead of the cursor.
        if (end_ - p_ < n || b(1) < lo || b(1) > hi) return false;
        for (int i = 2; i < n; ++i)
            if (b(i) < 0x80 || b(i) > 0xBF) return false;
        s.append(p_, static_cast<size_t>(n));
        p_ += n;
        return true;
    }

    // Appends to s, so callers pass an empty string. Plain ASCII is copied a run at a time; the
    // loop stops only for a quote, an escape, a control character or a byte from 0x80 up.
    bool string(std::string& s) {
        ++p_;  // the opening quote
        for (;;) {
            const char* run = p_;
            while (p_ < end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20 &&
                   static_cast<unsigned char>(*p_) < 0x80)
                ++p_;
            s.append(run, static_cast<size_t>(p_ - run));
            if (p_ == end_) return false;
            char c = *p_;
            if (c == '"') {
                ++p_;
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20) return false;  // control characters must be escaped
            if (c != '\\') {
                if (!multibyte(s)) return false;
                continue;
            }
            // Steps over the backslash; text that ends right there fails.
            if (++p_ == end_) return false;
            switch (*p_++) {
                case '"': s += '"'; break;
                case '\\': s += '\\'; break;
                case '/': s += '/'; break;
                case 'b': s += '\b'; break;
                case 'f': s += '\f'; break;
                case 'n': s += '\n'; break;
                case 'r': s += '\r'; break;
                case 't': s += '\t'; break;
                case 'u': {
                    unsigned u;
                    if (!unit(u)) return false;
                    if (u >= 0xDC00 && u <= 0xDFFF) return false;  // a low surrogate alone
                    // A high surrogate must be followed at once by an escaped low one. D83D and
                    // DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
                    if (u >= 0xD800 && u <= 0xDBFF) {
                        unsigned low;
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                        p_ += 2;
                        if (!unit(low) || low < 0xDC00 || low > 0xDFFF) return false;
                        u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                    }
                    utf8(u, s);
                    break;
                }
                default: return false;
            }
        }
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }
    // Walks the JSON grammar first and converts afterwards, because from_chars alone would accept
    // forms JSON forbids, such as leading zeros.
    bool number(Json& out) {
        const char* start = p_;
        bool negative = p_ < end_ && *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !digit(*p_)) return false;
        // Nothing may follow a leading zero but a fraction or exponent: "01" reads as 0 and the 1
        // left over fails in the caller.
        if (*p_ == '0')
            ++p_;
        else
            while (p_ < end_ && digit(*p_)) ++p_;
        bool fraction = false;
        if (p_ < end_ && *p_ == '.') {
            fraction = true;
            if (++p_ == end_ || !digit(*p_)) return false;
            while (p_ < end_ && digit(*p_)) ++p_;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            // An exponent alone makes it a double too: 1e2 is stored as 100.0, not as a whole
            // number.
            fraction = true;
            if (++p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !digit(*p_)) return false;
            while (p_ < end_ && digit(*p_)) ++p_;
        }
        // Whole numbers are signed when negative and unsigned otherwise, as
        // Json::parse makes them; out of range is left to it.
        if (!fraction && negative) {
            std::int64_t v;
            auto r = std::from_chars(start, p_, v);
            if (r.ec != std::errc() || r.ptr != p_) return false;
            out = v;
        } else if (!fraction) {
            std::uint64_t v;
            auto r = std::from_chars(start, p_, v);
            // 18446744073709551615 still fits; one more is out of range and returns false.
            if (r.ec != std::errc() || r.ptr != p_) return false;
            out = v;
        } else {
            double v;
#ifdef __EMSCRIPTEN__
            auto r = fast_float::from_chars(start, p_, v);  // this libc++ has no floating-point from_chars
#else
            auto r = std::from_chars(start, p_, v);
#endif
            if (r.ec != std::errc() || r.ptr != p_) return false;
            out = v;
        }
        return true;
    }
};

}  // namespace

bool readJsonText(std::string_view text, Json& out) { return Reader(text).document(out); }

// Returns the largest number of counted brackets open at once. It stops as soon as that passes
// limit, so a result of limit + 1 means "too deep", not the full depth. {"a":[1]} gives 2, or 1
// when treeKey is "a".
int jsonNesting(std::string_view text, int limit, std::string_view treeKey) {
    // Per open bracket: whether it counts (an object tree's lists and objects do not).
    std::vector<bool> open;
    int depth = 0, deepest = 0;
    // Tells whether a list directly follows a colon, and so is the value of lastKey.
    char lastSignificant = 0;
    std::string_view lastKey, lastString;
    for (size_t i = 0; i < text.size() && deepest <= limit; ++i) {
        char c = text[i];
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '"') {
            // Brackets inside strings are skipped with the string. An escape advances by two so
            // that \" does not end it, which can overshoot cut-off text; hence the min below.
            // Escapes stay undecoded, so treeKey is compared with the raw spelling.
            size_t start = ++i;
            while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
            lastString = text.substr(start, std::min(i, text.size()) - start);
        } else if (c == ':') {
            lastKey = lastString;
        } else if (c == '[' || c == '{') {
            // A list is in the tree when it is the value of treeKey, an object when the bracket
            // around it is itself uncounted. A list under another key inside the tree counts
            // again.
            bool inTree = !treeKey.empty() && (c == '[' ? lastSignificant == ':' && lastKey == treeKey : !open.empty() && !open.back());
            open.push_back(!inTree);
            if (!inTree) deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && !open.empty()) {
            if (open.back()) --depth;
            open.pop_back();
        }
        lastSignificant = c;
    }
    return deepest;
}

}  // namespace hv
