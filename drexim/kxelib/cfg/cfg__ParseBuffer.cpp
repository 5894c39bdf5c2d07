#include <cstdlib>

#include "kxelib/cfg/cfg_int.h"

namespace {

// A syntax error: the line with a caret under the token, then recovery after the next ";" or
// ":". Returns 0 when the parse goes on.
KXX_CODE cfg__Syntax(KXX_CODE code) {
    cfg__OutputError(CFG_SHOW_LINE, code);
    return cfg__RecoverError() == 0 ? 0 : CFG_REPORTED;
}

// The values of a parameter statement, up to its ";". Returns 0 when the parse goes on (after a
// recovered error too), else CFG_REPORTED.
KXX_CODE cfg__ParseValues(const char* name) {
    int counted = 0;       // values and the empty items commas make
    bool may_come = true;  // an item may come next
    int opened = 0;        // "{" seen
    int depth = 0;         // 0 or 1
    bool first_empty = false;
    auto add = [name](const CFG_VALUE* value, int kind) {
        return cfg__AddNode(0, name, value, kind) == 0 ? 0 : CFG_REPORTED;
    };
    for (;;) {
        int kind = 0;
        if (cfg__MatchToken(0, &kind) != 0) return CFG_REPORTED;
        switch (kind) {
            case CFG_TK_SEMICOLON:
                if (counted == 0) return add(nullptr, -1);
                if (depth == 1) return cfg__Syntax(CFG_CB_EXP);
                return may_come ? add(nullptr, -1) : 0;
            case CFG_TK_END:
                cfg__OutputError(0, CFG_UNEXPECTED_EOF, static_cast<long>(cfg__Line));
                return CFG_REPORTED;
            case CFG_TK_OPEN:
                if (counted > 0 && opened == 0 && !first_empty) return cfg__Syntax(CFG_OB_INVAL);
                if (!may_come) return cfg__Syntax(CFG_COP_EXP);
                if (depth == 1) return cfg__Syntax(CFG_CB_EXP);
                depth = 1;
                ++opened;
                if (add(nullptr, CFG_TK_OPEN) != 0) return CFG_REPORTED;
                break;
            case CFG_TK_CLOSE:
                if (depth == 0) return cfg__Syntax(CFG_CB_INVAL);
                depth = 0;
                if (may_come && add(nullptr, -1) != 0) return CFG_REPORTED;
                if (add(nullptr, CFG_TK_CLOSE) != 0) return CFG_REPORTED;
                may_come = false;
                break;
            case CFG_TK_COMMA:
                if (!may_come) {
                    may_come = true;
                    break;
                }
                if (add(nullptr, -1) != 0) return CFG_REPORTED;
                if (counted == 0) first_empty = true;
                ++counted;
                break;
            default: {
                const bool value =
                    kind == CFG_TK_INTEGER || kind == CFG_TK_REAL || kind == CFG_TK_STRING;
                if (!may_come) return cfg__Syntax(CFG_COP_EXP);
                if (opened > 0 && depth == 0) return cfg__Syntax(CFG_OB_EXP);
                if (!value) return cfg__Syntax(CFG_PVAL_EXP);
                CFG_TOKEN token{};
                if (cfg__ExtractToken(kind, &token) != 0) {
                    return cfg__RecoverError() == 0 ? 0 : CFG_REPORTED;
                }
                if (add(&token.item, kind) != 0) return CFG_REPORTED;
                ++counted;
                may_come = false;
                break;
            }
        }
    }
}

}  // namespace

// Statement by statement: empty statements, section headers "name:" and parameter statements
// "name = values;". Syntax errors are reported and recovered; others end the parse.
KXX_CODE cfg__ParseBuffer(int /*options*/) {
    if (cfg__Source == 1 && cfg__InitSection(0, nullptr) != 0) return CFG_REPORTED;
    for (;;) {
        cfg__Param = nullptr;
        int kind = 0;
        if (cfg__MatchToken(0, &kind) != 0) return CFG_REPORTED;
        if (kind == CFG_TK_SEMICOLON) continue;
        if (kind == CFG_TK_END) return 0;
        if (kind != CFG_TK_IDENT) {
            if (cfg__Syntax(CFG_IDEN_EXP) != 0) return CFG_REPORTED;
            continue;
        }
        CFG_TOKEN name{};
        cfg__ExtractToken(kind, &name);
        cfg__StatementLine = cfg__Line;
        if (cfg__MatchToken(0, &kind) != 0) return CFG_REPORTED;
        KXX_CODE rc = 0;
        if (kind == CFG_TK_COLON) {
            rc = cfg__InitSection(0, name.name);
        } else if (kind == CFG_TK_EQUAL) {
            rc = cfg__ParseValues(name.name);
        } else {
            rc = cfg__Syntax(CFG_CEQ_EXP);
        }
        if (rc != 0) return CFG_REPORTED;
    }
}
