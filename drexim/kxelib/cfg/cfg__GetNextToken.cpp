#include "kxelib/cfg/cfg_int.h"

namespace {

bool cfg__IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
// The zero byte that ends the text is never a line break, even when a file made it the
// terminator: passing it would not move on.
bool cfg__IsEol(char c) {
    return cfg__EolLength > 0 && c == cfg__Eol && c != '\0';
}
bool cfg__IsEnd(char c) {
    return c == '\0' || static_cast<unsigned char>(c) == 0xFF;
}
KXX_CODE cfg__CommentError(const char* at) {
    cfg__TokenStart = at;
    cfg__Position = at;
    return cfg__OutputError(CFG_SHOW_LINE, CFG_NESTED_COMMENT);
}

}  // namespace

// Blanks, "#" line comments and "/* */" block comments; comments do not nest.
KXX_CODE cfg__GetNextToken() {
    const char* p = cfg__Position;
    for (;;) {
        if (cfg__IsEol(*p)) {
            p = cfg__PassEol(p);
        } else if (cfg__IsBlank(*p)) {
            ++p;
        } else if (*p == '#') {
            for (++p;;) {
                if (cfg__IsEnd(*p)) {
                    cfg__Position = p;
                    return cfg__OutputError(0, CFG_UNEXPECTED_EOF, static_cast<long>(cfg__Line));
                }
                if (cfg__IsEol(*p)) {
                    p = cfg__PassEol(p);
                    break;
                }
                if (p[0] == '/' && p[1] == '*') return cfg__CommentError(p);
                ++p;
            }
        } else if (p[0] == '/' && p[1] == '*') {
            for (p += 2;;) {
                if (cfg__IsEnd(*p)) {
                    cfg__Position = p;
                    return cfg__OutputError(0, CFG_UNEXPECTED_EOF, static_cast<long>(cfg__Line));
                }
                if (p[0] == '*' && p[1] == '/') {
                    p += 2;
                    break;
                }
                if ((p[0] == '/' && p[1] == '*') || p[0] == '#') return cfg__CommentError(p);
                p = cfg__IsEol(*p) ? cfg__PassEol(p) : p + 1;
            }
        } else {
            cfg__Position = p;
            return 0;
        }
    }
}
