/*
 * Converts a stage between its text form and a StageSource. Parsing takes two passes: the first
 * walks the lines, collecting legend changes and signs and setting grid rows aside; the second
 * turns those rows into tile codes through the finished legend. Writing goes the other way with
 * default tokens only, so a source that used its own legend comes back with the same codes but
 * different cell text. Both directions share DefaultToken and the sign order of four lines per
 * sign.
 */
#include "stage/stage_source.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "core/tile_catalogue.h"

namespace {

// Room size matters only to the writer, which draws separators at these steps; the parser accepts
// '|' between any two cells and skips '+' lines.
constexpr int RoomColumns = 20;
constexpr int RoomRows = 15;

std::string Located(const std::string& name, int line, const std::string& message) {
    return name + ":" + std::to_string(line) + ": " + message;
}

// '|' is barred because the row parser takes it for a separator wherever a cell could start. Bytes
// above 126 fail whether char is signed or not.
bool ValidTokenChar(char c) { return c > ' ' && c < 127 && c != '|'; }

// The legend: the code of every cell of two printable ASCII characters (a
// space included), or -1. Tokens are never anything else.
constexpr int LegendFirstChar = ' ';
constexpr int LegendChars = 127 - LegendFirstChar;
using Legend = std::array<int16_t, LegendChars * LegendChars>;

// Treats the two characters as digits in base 95: "S " gives (83 - 32) * 95 + 0 = 4845.
int LegendIndex(char a, char b) {
    const int first = static_cast<unsigned char>(a) - LegendFirstChar;
    const int second = static_cast<unsigned char>(b) - LegendFirstChar;
    if (first < 0 || first >= LegendChars || second < 0 || second >= LegendChars) return -1;
    return first * LegendChars + second;
}

} // namespace

std::string DefaultToken(TileCode code) { return std::string(TileInfo(code).token.view()); }

// Clears out first and fills it as it goes, so after a false return it may hold signs or rows read
// before the error.
bool ParseStageSource(const std::string& text, const std::string& name, StageSource& out, std::string& error) {
    out = StageSource{};
    Legend legend;
    legend.fill(-1);
    // Defaults go in before any line is read, so a legend line can override them. The index is
    // used unchecked: each default token must be two printable ASCII characters.
    for (int v = 0; v < 256; ++v) {
        const std::string token = DefaultToken(static_cast<TileCode>(v));
        legend[LegendIndex(token[0], token[1])] = static_cast<int16_t>(v);
    }

    struct GridLine {
        int number;
        std::string text;
    };
    // Rows wait here until the whole text is read, so a legend line also applies to rows above it.
    std::vector<GridLine> grid;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // getline leaves the '\r' of a CRLF ending, which would otherwise end up in sign text or
        // hide a row's closing '|'.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        // '#' may be indented, but '+' and '|' count only in the first column.
        if (first == std::string::npos || line[first] == '#' || line[0] == '+') continue;
        if (line[0] == '|') {
            grid.push_back({number, line});
            continue;
        }
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "legend") {
            std::string token, code_text, rest;
            words >> token >> code_text >> rest;
            char* end = nullptr;
            const long code = std::strtol(code_text.c_str(), &end, 10);
            // The empty check on code_text is needed because strtol leaves end at the terminator
            // for "" too; *end catches trailing characters as in "12x".
            if (token.empty() || token.size() > 2 || !ValidTokenChar(token[0]) ||
                (token.size() == 2 && !ValidTokenChar(token[1])) || code_text.empty() || *end != '\0' || code < 0 ||
                code > 255 || !rest.empty()) {
                error = Located(name, number,
                                "a legend line is 'legend TOKEN CODE': one or two characters (no space, no '|') and a "
                                "code 0..255");
                return false;
            }
            // A one-character token is stored with a space after it, so its cell in a row still
            // takes two characters.
            legend[LegendIndex(token[0], token.size() == 1 ? ' ' : token[1])] = static_cast<int16_t>(code);
        } else if (keyword == "sign") {
            std::string where;
            words >> where;
            int sign = 0, row = 0;
            char dot = 0, extra = 0;
            // The fourth conversion exists to fail: "2.3x" fills extra and returns 4 instead of 3.
            if (std::sscanf(where.c_str(), "%d%c%d%c", &sign, &dot, &row, &extra) != 3 || dot != '.' || sign < 1 ||
                sign > 4 || row < 1 || row > 4) {
                error = Located(name, number, "a sign line is 'sign N.L TEXT' with sign N 1..4 and line L 1..4");
                return false;
            }
            const size_t at = line.find(where) + where.size();
            if (at >= line.size() || line[at] != ' ' || at + 1 >= line.size()) {
                error = Located(name, number, "sign " + where + " has no text after one space");
                return false;
            }
            const std::string body = line.substr(at + 1);
            if (body.find(' ') != std::string::npos) {
                error = Located(name, number,
                                "sign " + where +
                                    " holds an ASCII space, which separates the lines of the text file: use a "
                                    "full-width space (U+3000)");
                return false;
            }
            for (char c : body) {
                // Without the unsigned cast, UTF-8 bytes from 0x80 up would be negative where char
                // is signed and count as control characters.
                if (static_cast<unsigned char>(c) < 32 || c == 127) {
                    error = Located(name, number, "sign " + where + " holds a control character");
                    return false;
                }
            }
            std::u16string units;
            // Only the success of the conversion matters; the sign is stored as UTF-8.
            if (!Utf8ToUtf16(body, units)) {
                error = Located(name, number, "sign " + where + " is not valid UTF-8");
                return false;
            }
            // Sign 2.3 lands at 1 * 4 + 2 = 6.
            const int index = (sign - 1) * 4 + (row - 1);
            // Line numbers start at 1, so 0 can mean "not given yet".
            if (out.sign_lines[index] != 0) {
                error = Located(name, number,
                                "sign " + where + " is given twice (first on line " +
                                    std::to_string(out.sign_lines[index]) + ")");
                return false;
            }
            out.signs[index] = body;
            out.sign_lines[index] = number;
        } else {
            error =
                Located(name, number, "unknown line '" + keyword + "' (expected a grid row '|...|', legend or sign)");
            return false;
        }
    }

    if (grid.empty()) {
        error = name + ": no grid rows ('|' lines)";
        return false;
    }
    for (const GridLine& row : grid) {
        std::string s = row.text;
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
        // The size check stops a lone '|' from serving as both the opening and closing bar.
        if (s.size() < 2 || s.back() != '|') {
            error = Located(name, row.number, "a grid row ends with '|'");
            return false;
        }
        std::vector<TileCode> cells;
        size_t p = 1;
        // Stops at the closing bar. In "|AB|CD|" p goes 1, 3 (bar skipped), 4, 6 and yields two
        // cells.
        while (p < s.size() - 1) {
            if (s[p] == '|') {
                ++p;
                continue;
            }
            if (p + 2 > s.size() - 1) {
                error = Located(name, row.number,
                                "cell " + std::to_string(cells.size() + 1) +
                                    " is cut short (every cell is two characters)");
                return false;
            }
            const int index = LegendIndex(s[p], s[p + 1]);
            if (index < 0 || legend[index] < 0) {
                error = Located(name, row.number,
                                "unknown cell '" + s.substr(p, 2) + "' at column " + std::to_string(cells.size()));
                return false;
            }
            cells.push_back(static_cast<TileCode>(legend[index]));
            p += 2;
        }
        // The first row sets the width. If it has no cells, columns stays 0 and the empty check
        // below rejects it.
        if (out.columns == 0) out.columns = static_cast<int>(cells.size());
        if (static_cast<int>(cells.size()) != out.columns || cells.empty()) {
            error = Located(name, row.number,
                            "this row has " + std::to_string(cells.size()) + " cells, the first row " +
                                std::to_string(out.columns));
            return false;
        }
        out.cells.insert(out.cells.end(), cells.begin(), cells.end());
        ++out.rows;
    }
    return true;
}

// Expects cells to hold columns * rows codes, since At does no bounds check.
std::string WriteStageSource(const StageSource& stage) {
    std::string frame = "+";
    for (int i = 0; i < stage.columns; ++i) {
        frame += "--";
        // The second condition closes a partial room: 25 columns get a '+' after 20 and after 25.
        if ((i + 1) % RoomColumns == 0 || i + 1 == stage.columns) frame += "+";
    }
    frame += "\n";
    std::string text;
    for (int j = 0; j < stage.rows; ++j) {
        if (j % RoomRows == 0) text += frame;
        text += "|";
        for (int i = 0; i < stage.columns; ++i) {
            text += DefaultToken(stage.At(i, j));
            if ((i + 1) % RoomColumns == 0 || i + 1 == stage.columns) text += "|";
        }
        text += "\n";
    }
    text += frame;
    bool any_sign = false;
    for (int k = 0; k < StageTextCount; ++k) {
        if (stage.signs[k].empty()) continue;
        if (!any_sign) text += "\n";
        any_sign = true;
        // Reverses the parser's index: k = 6 gives 6 / 4 + 1 = 2 and 6 % 4 + 1 = 3, so "sign 2.3".
        text += "sign " + std::to_string(k / 4 + 1) + "." + std::to_string(k % 4 + 1) + " " + stage.signs[k] + "\n";
    }
    return text;
}
