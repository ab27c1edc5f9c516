/*
 * Converts a stage between a line-based text form and a flat array of tile codes, with helpers for
 * UTF-8, UTF-16 and whole files. Parsing takes two passes: the first handles legend and sign lines
 * and sets grid rows aside, the second turns those rows into cells through a lookup table. That
 * table starts from the same default tokens the writer prints, so a written grid can be read back
 * without legend lines. A failed parse returns false with a message that names the source.
 */
#include "stage_source.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Only the writer uses these sizes, to place bars and frame lines. The parser accepts a bar
// between any two cells.
constexpr int RoomColumns = 20;
constexpr int RoomRows = 15;
const char* const Hex = "0123456789abcdef";
const char* const HexUpper = "0123456789ABCDEF";

std::string Two(char a, char b) { return std::string{a, b}; }

std::string Located(const std::string& name, int line, const std::string& message) {
    return name + ":" + std::to_string(line) + ": " + message;
}

// Bytes above 126 fail whether char is signed (negative) or unsigned (too large). The bar is
// excluded because it separates cells in grid rows.
bool ValidTokenChar(char c) { return c > ' ' && c < 127 && c != '|'; }

// The legend: the code of every cell of two printable ASCII characters (a
// space included), or -1. Tokens are never anything else.
constexpr int LegendFirstChar = ' ';
constexpr int LegendChars = 127 - LegendFirstChar;
using Legend = std::array<int16_t, LegendChars * LegendChars>;

// Packs a pair into one index, counting both characters from the space: "S " gives 51 * 95 + 0 =
// 4845. Control and non-ASCII bytes give -1, so unchecked text must be tested before the result is
// used as an index.
int LegendIndex(char a, char b) {
    const int first = static_cast<unsigned char>(a) - LegendFirstChar;
    const int second = static_cast<unsigned char>(b) - LegendFirstChar;
    if (first < 0 || first >= LegendChars || second < 0 || second >= LegendChars) return -1;
    return first * LegendChars + second;
}

} // namespace

// The 256 tokens must stay distinct and be two printable characters without a bar. The parser
// fills its table from them, and with a duplicate the later code would silently win.
std::string DefaultToken(TileCode code) {
    const int v = code;
    const char* arrows = "<>^v";
    if (v == 0) return "..";
    if (v == 1) return "S ";
    if (v == 2) return "G ";
    if (v == 3) return "##";
    // Codes run in pairs that share a digit, even ones with '?' and odd ones with '!': 6 gives
    // "?1" and 7 gives "!1".
    if (v >= 4 && v <= 15) return Two(v % 2 == 0 ? '?' : '!', static_cast<char>('0' + (v - 4) / 2));
    if (v >= 16 && v <= 19) return Two(arrows[v - 16], arrows[v - 16]);
    // The remainder picks the arrow and the quotient the hex digit: 41 - 20 = 21 gives ">5".
    // Lower-case digits keep these tokens apart from the upper-case hex fallback below.
    if (v >= 20 && v <= 83) return Two(arrows[(v - 20) % 4], Hex[(v - 20) / 4]);
    if (v >= 84 && v <= 89) return Two('R', static_cast<char>('0' + v - 84));
    if (v >= 90 && v <= 92) return Two('L', static_cast<char>('1' + v - 90));
    if (v >= 93 && v <= 95) return Two('K', static_cast<char>('1' + v - 93));
    if (v >= 96 && v <= 159) return Two("lrud"[(v - 96) % 4], Hex[(v - 96) / 4]);
    if (v >= 160 && v <= 163) return Two('m', arrows[v - 160]);
    if (v >= 164 && v <= 167) return Two('M', arrows[v - 164]);
    if (v >= 168 && v <= 171) return Two('t', arrows[v - 168]);
    if (v >= 172 && v <= 175) return Two('T', arrows[v - 172]);
    if (v >= 176 && v <= 179) return Two('s', static_cast<char>('1' + v - 176));
    if (v >= 180 && v <= 183) return Two('B', static_cast<char>('1' + v - 180));
    if (v >= 184 && v <= 187) return Two('b', static_cast<char>('1' + v - 184));
    if (v == 188) return "%%";
    if (v == 189) return "@@";
    if (v == 191) return "==";
    // Plain hex of the code, so even these survive a write and a read: 190 gives "BE".
    return Two(HexUpper[v / 16], HexUpper[v % 16]); // 190, 192..255: codes without a tile
}

// Clears out first, but a failure can leave it partly filled, so use it only after true. Problems
// in legend and sign lines are reported before any problem inside a grid row.
bool ParseStageSource(const std::string& text, const std::string& name, StageSource& out, std::string& error) {
    out = StageSource{};
    Legend legend;
    legend.fill(-1);
    for (int v = 0; v < 256; ++v) {
        const std::string token = DefaultToken(static_cast<TileCode>(v));
        legend[LegendIndex(token[0], token[1])] = static_cast<int16_t>(v);
    }

    struct GridLine {
        int number;
        std::string text;
    };
    // Rows wait here until the whole text is read, so a legend line also applies to grid rows
    // above it. The stored number keeps later errors pointing at the right line.
    std::vector<GridLine> grid;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        // A comment may be indented, but the '+' of a frame and the '|' of a row must stand in the
        // first column. A row of "##" cells is no comment, since its bar comes first.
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
            // The end pointer rejects trailing text such as "12x", and a number too large for long
            // is clamped by strtol and fails the 255 limit.
            if (token.empty() || token.size() > 2 || !ValidTokenChar(token[0]) ||
                (token.size() == 2 && !ValidTokenChar(token[1])) || code_text.empty() || *end != '\0' || code < 0 ||
                code > 255 || !rest.empty()) {
                error = Located(name, number,
                                "a legend line is 'legend TOKEN CODE': one or two characters (no space, no '|') and a "
                                "code 0..255");
                return false;
            }
            // A one-character token is padded with a space, as it appears in the grid. This
            // replaces the token's earlier meaning, while other tokens for the same code keep
            // working.
            legend[LegendIndex(token[0], token.size() == 1 ? ' ' : token[1])] = static_cast<int16_t>(code);
        } else if (keyword == "sign") {
            std::string where;
            words >> where;
            int sign = 0, row = 0;
            char dot = 0, extra = 0;
            // Exactly three conversions must succeed: "2.3" gives 3, while "2.3x" also fills
            // extra, gives 4 and is refused.
            if (std::sscanf(where.c_str(), "%d%c%d%c", &sign, &dot, &row, &extra) != 3 || dot != '.' || sign < 1 ||
                sign > 4 || row < 1 || row > 4) {
                error = Located(name, number, "a sign line is 'sign N.L TEXT' with sign N 1..4 and line L 1..4");
                return false;
            }
            // The text is cut from the raw line, since reading it as words would lose its exact
            // spacing. The position holds a digit, so it can't match inside the keyword.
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
                if (static_cast<unsigned char>(c) < 32 || c == 127) {
                    error = Located(name, number, "sign " + where + " holds a control character");
                    return false;
                }
            }
            std::u16string units;
            // The converted units are dropped; the call only checks validity, and the sign is
            // stored as UTF-8.
            if (!Utf8ToUtf16(body, units)) {
                error = Located(name, number, "sign " + where + " is not valid UTF-8");
                return false;
            }
            // Four lines per sign, stored in sequence: "2.3" gives 1 * 4 + 2 = 6.
            const int index = (sign - 1) * 4 + (row - 1);
            // Line numbers start at 1, so 0 means this sign line has not been given yet.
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
        // The size test refuses a lone "|", which would otherwise serve as both opening and
        // closing bar.
        if (s.size() < 2 || s.back() != '|') {
            error = Located(name, row.number, "a grid row ends with '|'");
            return false;
        }
        std::vector<TileCode> cells;
        size_t p = 1;
        while (p < s.size() - 1) {
            if (s[p] == '|') {
                ++p;
                continue;
            }
            // The last character is the closing bar and can't be half of a cell: in "|##.|" the
            // single '.' at position 3 is refused.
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
        // The first row sets the width for the rest. An empty row such as "||" is refused below,
        // so 0 keeps meaning that no width is set.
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

// Uses default tokens only, so custom legend tokens from a parsed source are not kept.
std::string WriteStageSource(const StageSource& stage) {
    std::string frame = "+";
    for (int i = 0; i < stage.columns; ++i) {
        frame += "--";
        // Closes each full room and a narrower last one: 50 columns get a '+' after 20, 40 and 50.
        // The rows below put their bars at the same places.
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
        text += "sign " + std::to_string(k / 4 + 1) + "." + std::to_string(k % 4 + 1) + " " + stage.signs[k] + "\n";
    }
    return text;
}

// Strict decoding: returns false at the first malformed sequence, when out may already hold the
// units before it.
bool Utf8ToUtf16(const std::string& text, std::u16string& out) {
    out.clear();
    size_t p = 0;
    while (p < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[p]);
        uint32_t code = 0;
        int extra = 0;
        if (c < 0x80) {
            code = c;
        } else if ((c & 0xE0) == 0xC0) {
            code = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            code = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            code = c & 0x07;
            extra = 3;
        } else {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            if (p + k >= text.size()) return false;
            const unsigned char d = static_cast<unsigned char>(text[p + k]);
            if ((d & 0xC0) != 0x80) return false;
            code = (code << 6) | (d & 0x3F);
        }
        // Smallest code allowed for each count of extra bytes, which refuses overlong forms: C0 80
        // decodes to 0, below 0x80. Surrogate codes are refused as well.
        const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (code < least[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        // Codes beyond 16 bits become a surrogate pair: 0x1F600 leaves 0xF600, split into D83D and
        // DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        p += extra + 1;
    }
    return true;
}

// Never fails: a surrogate without its partner becomes U+FFFD, so the output stays valid UTF-8.
std::string Utf16ToUtf8(const std::u16string& text) {
    std::string out;
    for (size_t k = 0; k < text.size(); ++k) {
        uint32_t code = text[k];
        if (code >= 0xD800 && code <= 0xDBFF && k + 1 < text.size() && text[k + 1] >= 0xDC00 && text[k + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[k + 1] - 0xDC00);
            // Skips the low half, which has just been merged into code.
            ++k;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

// Binary mode keeps line endings as they are, which is why the parser strips '\r' itself.
bool ReadBinaryFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// Opening truncates, so the old content is gone even if the write then fails.
bool WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

bool WriteTextFile(const std::string& path, const std::string& text) {
    return WriteBinaryFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}
