#include <unistd.h>

#include "kxelib/kxx/kxx_int.h"
#include "kxelib/mpm/mpm.h"

namespace {

// The next character, refilling the chunk; -1 at the end of the data or after a read error.
int kxx__NextChar(KXX_TOKENIZER* t) {
    if (t->position >= t->end) {
        if (t->fd < 0 || t->error != 0) return -1;
        const ssize_t n = ::read(t->fd, t->chunk, sizeof t->chunk);
        if (n < 0) {
            t->error = mpm__SetError(0, KXX_READ_ERROR, MPM_ERROR, t->name);
            return -1;
        }
        if (n == 0) return -1;
        t->position = 0;
        t->end = static_cast<int>(n);
    }
    return static_cast<unsigned char>(t->chunk[t->position++]);
}

bool kxx__Stored(int c, bool quoted) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ';' ||
           c == '-' || c == '_' || c == '{' || c == '}' || (quoted && c == ' ');
}

bool kxx__White(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

bool kxx__GetToken(KXX_TOKENIZER* t, char* token) {
    int n = 0;
    bool quoted = false;
    for (;;) {
        int c = 0;
        if (t->pushed != 0) {
            c = static_cast<unsigned char>(t->pushed);
            t->pushed = 0;
        } else {
            c = kxx__NextChar(t);
        }
        if (c < 0) return false;
        if (c == '\'') {
            if (quoted) break;
            quoted = true;
        } else if (kxx__White(c) && !quoted) {
            if (n > 0) break;
        } else if (c == '/') {
            const int d = kxx__NextChar(t);
            if (d == '*') {
                // A comment, skipped through its end; the token goes on after it.
                for (int prev = 0;;) {
                    const int e = kxx__NextChar(t);
                    if (e < 0) return false;
                    if (prev == '*' && e == '/') break;
                    prev = e;
                }
                continue;
            }
            if (d < 0) return false;
            t->pushed = static_cast<char>(d);
            if (n > 0) break;
        } else if (kxx__Stored(c, quoted)) {
            if (n == kKxxToken - 1) break;  // the 120th character ends the token, dropped
            token[n++] = static_cast<char>(c);
        } else if (n > 0) {
            break;
        }
    }
    token[n] = '\0';
    return true;
}
