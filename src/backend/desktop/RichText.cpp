/*
 * Turns tagged text into positioned pieces in two steps. parse walks the tags with a stack of
 * styles and yields runs of text in one style; layout then cuts those runs into words, measures
 * them through the caller's function and packs them into lines. Sizes are final once parse
 * returns, so layout applies no scale of its own. Neither step keeps state between calls apart
 * from constant tables.
 */
#include "backend/desktop/RichText.h"

#include <algorithm>
#include <array>
#include <map>
#include <regex>

namespace hv::rich {

namespace {

bool parseColor(const std::string& v, Style& s) {
    static const std::map<std::string, std::array<float, 3>> names = {
        {"white", {1, 1, 1}},      {"black", {0, 0, 0}},         {"red", {1, 0, 0}},
        {"green", {0, 0.5f, 0}},   {"blue", {0, 0, 1}},          {"yellow", {1, 0.92f, 0.016f}},
        {"orange", {1, 0.65f, 0}}, {"grey", {0.5f, 0.5f, 0.5f}}, {"gray", {0.5f, 0.5f, 0.5f}},
        {"cyan", {0, 1, 1}},       {"magenta", {1, 0, 1}},       {"lime", {0, 1, 0}}};
    // Names match exactly, in lower case, and leave the alpha inherited from the enclosing style.
    if (auto it = names.find(v); it != names.end()) {
        s.r = it->second[0], s.g = it->second[1], s.b = it->second[2];
        return true;
    }
    if (v.size() != 7 && v.size() != 9) return false;
    if (v[0] != '#') return false;
    auto hex = [&](size_t i) { return std::stoi(v.substr(i, 2), nullptr, 16) / 255.0f; };
    try {
        s.r = hex(1), s.g = hex(3), s.b = hex(5);
        // Alpha multiplies the inherited one, so text inside a faded label stays faded: 80 over a
        // base alpha of 0.5 gives 128 / 255 * 0.5, about 0.25.
        if (v.size() == 9) s.a *= hex(7);
    } catch (...) {
        return false;
    }
    return true;
}

}  // namespace

std::vector<Run> parse(const std::string& text, const Style& base, float tagScale, float minSize) {
    // Group 1 marks a closing tag, group 2 is the name and group 4 the value without its equals
    // sign. Anything else in angle brackets doesn't match and stays in the text as written.
    static const std::regex tag(R"(<(/?)(size|b|i|color)(=([^>]*))?>)");
    std::vector<Run> runs;
    std::vector<Style> stack{base};
    stack.back().size = std::max(base.size, minSize);
    if (text.find('<') == std::string::npos) {
        if (!text.empty()) runs.push_back({text, stack.back()});
        return runs;
    }
    auto emit = [&](const std::string& s) {
        if (s.empty()) return;
        // Text whose style equals the last run's is joined to it, so a tag that changes nothing
        // doesn't split a word for layout.
        if (!runs.empty() && runs.back().style.size == stack.back().size && runs.back().style.bold == stack.back().bold &&
            runs.back().style.r == stack.back().r && runs.back().style.g == stack.back().g && runs.back().style.b == stack.back().b &&
            runs.back().style.a == stack.back().a)
            runs.back().text += s;
        else
            runs.push_back({s, stack.back()});
    };
    auto begin = std::sregex_iterator(text.begin(), text.end(), tag);
    size_t pos = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        emit(text.substr(pos, static_cast<size_t>(m.position(0)) - pos));
        pos = static_cast<size_t>(m.position(0) + m.length(0));
        bool closing = m[1].length() > 0;
        if (closing) {
            // The base style is never popped, so stack.back() stays valid after a stray closing
            // tag.
            if (stack.size() > 1) stack.pop_back();
            continue;
        }
        Style s = stack.back();
        std::string name = m[2], value = m[4];
        if (name == "size") {
            try {
                // With tagScale 1.5, a size of 30 becomes 45. A missing or unreadable number
                // throws and keeps the enclosing size, but the style is still pushed below so that
                // the closing tag has its own entry to pop.
                s.size = std::max(minSize, std::stof(value) * tagScale);
            } catch (...) {}
        } else if (name == "b") {
            s.bold = true;
        } else if (name == "color") {
            parseColor(value, s);
        }
        stack.push_back(s);
    }
    emit(text.substr(pos));
    return runs;
}

std::vector<Line> layout(const std::vector<Run>& runs, float wrapWidth, const Measure& measure) {
    // There is at least one line from the start, so lines.back() is valid; no runs give one line
    // of zero size.
    std::vector<Line> lines(1);
    auto finishPiece = [&](Line& line, const std::string& t, const Style& st) {
        if (t.empty()) return;
        float w = measure(t, st);
        if (!line.pieces.empty() && line.pieces.back().style.size == st.size && line.pieces.back().style.bold == st.bold &&
            line.pieces.back().style.r == st.r && line.pieces.back().style.g == st.g && line.pieces.back().style.b == st.b) {
            Piece& p = line.pieces.back();
            p.text += t;
            // The joined text is measured afresh, since a font's width for it need not be the sum
            // of its parts.
            p.width = measure(p.text, st);
        } else {
            line.pieces.push_back({t, st, line.width, w});
        }
        Piece& p = line.pieces.back();
        line.width = p.x + p.width;
    };
    auto lineHeight = [](Line& l, const Style& st) {
        l.height = std::max(l.height, st.size * 1.18f);
        l.ascent = std::max(l.ascent, st.size);
    };
    for (auto& run : runs) {
        size_t i = 0;
        const std::string& t = run.text;
        while (i < t.size()) {
            if (t[i] == '\n') {
                // Gives a blank line the height of its run's style, although it gets no piece.
                lineHeight(lines.back(), run.style);
                lines.emplace_back();
                ++i;
                continue;
            }
            // A word with the spaces before it.
            size_t j = i;
            while (j < t.size() && t[j] == ' ') ++j;
            while (j < t.size() && t[j] != ' ' && t[j] != '\n') ++j;
            std::string word = t.substr(i, j - i);
            Line& line = lines.back();
            lineHeight(line, run.style);
            float w = measure(word, run.style);
            // A word wider than wrapWidth stays on a line that is still empty. Half a unit of
            // slack absorbs rounding: at wrapWidth 100 and line width 60, a word of 40.4 stays and
            // one of 41 moves down.
            if (wrapWidth > 0 && line.width > 0 && line.width + w > wrapWidth + 0.5f) {
                lines.emplace_back();
                // The spaces before a wrapped word are dropped so the new line starts flush; a
                // word of spaces alone becomes empty and adds no piece.
                size_t k = word.find_first_not_of(' ');
                word = k == std::string::npos ? "" : word.substr(k);
                lineHeight(lines.back(), run.style);
            }
            finishPiece(lines.back(), word, run.style);
            i = j;
        }
        // Covers the line opened by a newline at the end of a run, which no word has given a
        // height yet.
        lineHeight(lines.back(), run.style);
    }
    // Trailing spaces take no room when aligning.
    for (auto& l : lines) {
        if (l.pieces.empty()) continue;
        Piece& p = l.pieces.back();
        size_t k = p.text.find_last_not_of(' ');
        std::string trimmed = k == std::string::npos ? "" : p.text.substr(0, k + 1);
        if (trimmed != p.text) {
            p.text = trimmed;
            p.width = measure(trimmed, p.style);
            l.width = p.x + p.width;
        }
    }
    return lines;
}

}  // namespace hv::rich
