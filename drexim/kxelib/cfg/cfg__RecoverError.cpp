#include "kxelib/cfg/cfg_int.h"

// Skips from the token to just after the next ";" or ":"; strings and comments are not known.
KXX_CODE cfg__RecoverError() {
    const char* p = cfg__TokenStart;
    for (;;) {
        if (*p == '\0') {
            cfg__Position = p;
            return cfg__OutputError(0, CFG_UNEXPECTED_EOF, static_cast<long>(cfg__Line));
        }
        if (cfg__EolLength > 0 && *p == cfg__Eol) {
            p = cfg__PassEol(p);
            continue;
        }
        if (*p == ';' || *p == ':') {
            cfg__Position = p + 1;
            return 0;
        }
        ++p;
    }
}
