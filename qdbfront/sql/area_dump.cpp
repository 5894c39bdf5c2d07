// The area dump: an area in 12-byte cells as characters, integers and hexadecimal digits, with
// runs of equal cells collapsed, on the trace unit.
#include <algorithm>
#include <cstring>
#include <string>

#include "qdbfront/runtime/runtime.h"
#include "qdbfront/runtime/trace.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

namespace {

// Seven blanks and then 125 characters fill the 132-column line, so the rule starts under the
// first bar, in column 7 counted from 0.
std::string rule(char c) { return std::string(7, ' ') + std::string(125, c); }

// Every field has a fixed place in a line of 132 blanks, and each replacement must be as long as
// the range it replaces, or the later bars shift. The cell must have 12 readable bytes.
void cell_line(int u, int offset, const unsigned char* cell) {
    char copy[12];
    std::memcpy(copy, cell, 12);
    char digits[24];
    const int count = 12, width = 12;
    shexfs(copy, &count, digits, &width, 12, 24);
    std::string line(132, ' ');
    line.replace(1, 5, qdb::fmt_i(offset, 5));
    line[7] = '|';
    line.replace(9, 12, std::string(copy, 12));
    line[22] = '|';
    std::string ints;
    for (int k = 0; k < 3; ++k) {
        std::int32_t v;
        // The copy avoids an unaligned read, as the area can start at any address. On a
        // little-endian machine the bytes 01 00 00 00 show as 1 here, while the hexadecimal column
        // keeps them in storage order as 01000000.
        std::memcpy(&v, cell + 4 * k, 4);  // the machine's own byte order
        ints += qdb::fmt_i(v, 11) + " ";
    }
    line.replace(24, 36, ints);
    line[60] = '|';
    std::string shorts;
    for (int k = 0; k < 6; ++k) {
        std::int16_t v;
        std::memcpy(&v, cell + 2 * k, 2);
        shorts += qdb::fmt_i(v, 6) + " ";
    }
    line.replace(62, 42, shorts);
    line[104] = '|';
    static const char hexd[] = "0123456789ABCDEF";
    for (int k = 0; k < 12; ++k) {
        line[std::size_t(106 + 2 * k)] = hexd[cell[k] >> 4];
        line[std::size_t(107 + 2 * k)] = hexd[cell[k] & 15];
    }
    line[131] = '|';
    qdb::write_unit(u, line);
}

void repeat_line(int u, int n) {
    std::string line(132, ' ');
    line[7] = '|';
    line.replace(10, 4, qdb::fmt_i(n, 4));
    line.replace(14, 20, " LINES SAME AS ABOVE");
    line[131] = '|';
    qdb::write_unit(u, line);
}

}  // namespace

extern "C" {

int dbsako(const void* reel12, const int* nombre, const char* texte, std::size_t texte_len) {
    qdb::trace('B', "DBSAKO", 3, {{reel12, "REEL12", 'C'}, {nombre, "NOMBRE", 'I'}, {texte, "TEXTE", 'C', texte_len}});
    const int u = qdb::areas().dbtrac.unit;
    std::string_view title(texte, std::min<std::size_t>(texte_len, 30));
    if (auto p = title.find(';'); p != std::string_view::npos) title = title.substr(0, p);
    qdb::write_unit(u, rule('='));
    std::string t(132, ' ');
    t.replace(6, 17, " | DBSAKO V1    |");
    t.replace(24, 30, qdb::fixed(title, 30));
    t[60] = '|';
    t.replace(62, 11, qdb::fmt_i(*nombre, 11));
    t[131] = '|';
    qdb::write_unit(u, t);
    qdb::write_unit(u, rule('-'));
    if (*nombre > 0) {
        std::string h(132, ' ');
        h.replace(7, 10, "| CHAR*12 ");
        h.replace(22, 12, "| INTEGER*4 ");
        h.replace(60, 12, "| INTEGER*2 ");
        h.replace(104, 14, "| HEXADECIMAL ");
        h[131] = '|';
        qdb::write_unit(u, h);
        qdb::write_unit(u, rule('-'));
        // The cap keeps offsets within their five columns: 9999 bytes make 833 full cells and 3
        // bytes over, and that last cell starts at 9997.
        const int b = std::min(*nombre, 9999), cells = b / 12, r = b - 12 * cells;
        const auto* p = static_cast<const unsigned char*>(reel12);
        int repeats = 0;
        for (int i = 1; i <= cells; ++i) {
            const unsigned char* c = p + 12 * (i - 1);
            // The first cell has no predecessor to compare with, so it is printed without a test.
            if (i > 1 && std::memcmp(c, c - 12, 12) == 0) {
                ++repeats;
                continue;
            }
            // The count is written before the differing cell, so that it stands directly under the
            // cell it refers to.
            if (repeats > 0) repeat_line(u, repeats), repeats = 0;
            cell_line(u, 12 * (i - 1) + 1, c);
        }
        // A run that reaches the last full cell has no differing cell after it to write its count.
        if (repeats > 0) repeat_line(u, repeats);
        if (r > 0) {
            unsigned char last[12];
            // Only the r bytes that belong to the area are read. The blanks behind them also
            // appear in the number and hexadecimal columns, and this cell is printed even when it
            // equals the one before.
            std::memset(last, ' ', 12);
            std::memcpy(last, p + 12 * cells, std::size_t(r));
            cell_line(u, 12 * cells + 1, last);
        }
        qdb::write_unit(u, rule('='));
    }
    qdb::trace('A', "DBSAKO", 0, {});
    return 0;
}

}  // extern "C"
