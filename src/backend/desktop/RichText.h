#pragma once
// Rich-text runs ("<size=30>", "<b>", "<i>", "<color=#rrggbb[aa]>" or a
// colour name) and word-wrapped lines, measured by the caller's font.
#include <functional>
#include <string>
#include <vector>

namespace hv::rich {

struct Style {
    float size = 20;
    float r = 1, g = 1, b = 1, a = 1;
    bool bold = false;
};

struct Run {
    std::string text;
    Style style;
};

// tagScale multiplies the sizes given in size tags (1 in the GUI pass, the
// canvas scale in the retained UI); every size is clamped to at least minSize.
std::vector<Run> parse(const std::string& text, const Style& base, float tagScale, float minSize);

struct Piece {
    std::string text;
    Style style;
    float x = 0, width = 0;
};
struct Line {
    std::vector<Piece> pieces;
    float width = 0, height = 0, ascent = 0;
};
using Measure = std::function<float(const std::string& text, const Style& style)>;

// Greedy word wrap at wrapWidth (<= 0: no wrapping); explicit newlines break.
std::vector<Line> layout(const std::vector<Run>& runs, float wrapWidth, const Measure& measure);

}  // namespace hv::rich
