#include "kxelib/cfg/cfg_int.h"

namespace {

bool cfg__Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool cfg__Digit(char c) {
    return c >= '0' && c <= '9';
}

// A number from p: integer until a point, real after it; an exponent only after the point.
// Returns the kind and leaves p after what was taken.
int cfg__ScanNumber(const char*& p) {
    if (*p == '+' || *p == '-') {
        ++p;
        if (!cfg__Digit(*p) && *p != '.') return CFG_TK_INVALID;
    }
    bool real = false;
    bool exponent = false;
    for (;;) {
        const char c = *p;
        if (cfg__Digit(c)) {
            ++p;
        } else if (c == '.') {
            ++p;
            if (real) return CFG_TK_INVALID;
            real = true;
        } else if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
            ++p;
            if (!real || exponent) return CFG_TK_INVALID;
            exponent = true;
            if (*p == '+' || *p == '-') {
                ++p;
            } else if (!cfg__Digit(*p)) {
                return CFG_TK_INVALID;
            }
        } else {
            return real ? CFG_TK_REAL : CFG_TK_INTEGER;
        }
    }
}

}  // namespace

KXX_CODE cfg__MatchToken(int /*options*/, int* kind) {
    if (KXX_CODE rc = cfg__GetNextToken(); rc != 0) return rc;
    const char* p = cfg__Position;
    cfg__TokenStart = p;
    const char c = *p;
    switch (c) {
        case '=':
            *kind = CFG_TK_EQUAL;
            break;
        case ';':
            *kind = CFG_TK_SEMICOLON;
            break;
        case ':':
            *kind = CFG_TK_COLON;
            break;
        case '{':
            *kind = CFG_TK_OPEN;
            break;
        case '}':
            *kind = CFG_TK_CLOSE;
            break;
        case ',':
            *kind = CFG_TK_COMMA;
            break;
        case '\0':
            *kind = CFG_TK_END;
            return 0;
        case '"':
            // Up to the first quote not preceded by a backslash; a line break may not come first.
            for (++p;; ++p) {
                if (*p == '\0') {
                    cfg__Position = p;
                    return cfg__OutputError(CFG_SHOW_LINE, CFG_UNEXPECTED_EOF,
                                            static_cast<long>(cfg__Line));
                }
                if (cfg__EolLength > 0 && *p == cfg__Eol) {
                    cfg__Position = p;
                    return cfg__OutputError(CFG_SHOW_LINE, CFG_NEWLINE_STRING);
                }
                if (*p == '"' && p[-1] != '\\') break;
            }
            *kind = CFG_TK_STRING;
            break;
        default:
            if (cfg__Letter(c)) {
                while (cfg__Letter(*p) || cfg__Digit(*p) || *p == '_') ++p;
                *kind = CFG_TK_IDENT;
                cfg__Position = p;
                return 0;
            }
            if (cfg__Digit(c) || c == '.' || c == '+' || c == '-') {
                *kind = cfg__ScanNumber(p);
                cfg__Position = p;
                return 0;
            }
            *kind = CFG_TK_INVALID;
            break;
    }
    cfg__Position = p + 1;
    return 0;
}
