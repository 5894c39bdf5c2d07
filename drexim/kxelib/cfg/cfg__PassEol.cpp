#include "kxelib/cfg/cfg_int.h"

// A two-character terminator cut short by the end of the text stops at the end.
const char* cfg__PassEol(const char* p) {
    ++cfg__Line;
    for (int i = 0; i < cfg__EolLength && *p != '\0'; ++i) ++p;
    cfg__RecordStart = p;
    return p;
}
