// The dialogue-access block and the other module-wide blocks, and the idioms that read and write
// dialogue variables through the block.
#include <cstring>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "viewgen/viewgen.h"

namespace viewgen {

// One block serves every dialogue access of the module. Each read or write below leaves its
// identifier, value and text here, so a caller has to copy what it needs before the next access.
DialogueAccess& a1sapi() {
    static DialogueAccess block;
    return block;
}
MessageBlock& a1snls() {
    static MessageBlock block;
    return block;
}
FrameBlock& a1snlv() {
    static FrameBlock block;
    return block;
}
UserPanelTable& a1usco() {
    static UserPanelTable block;
    return block;
}
ViewHandOver& a1tdco() {
    static ViewHandOver block;
    return block;
}
const Limits& ordis() {
    static const Limits block;
    return block;
}

// Cuts the key to 8 characters and drops trailing blanks, then leaves the variable's identifier in
// the block's id. The other functions that take a key start here, so each of them replaces the id
// of the variable looked up before.
int look_up(const char* key, int* ier) {
    DialogueAccess& a = a1sapi();
    const std::string_view k = host::rtrim(std::string_view(key, std::min<std::size_t>(std::strlen(key), 8)));
    host::copy_out(k, a.key, sizeof a.key);
    a.key_len = int(k.size());
    return gmiqid(&a.key_len, a.key, &a.id, ier, sizeof a.key);
}

int read_integer(const char* key, int* ier) {
    if (look_up(key, ier)) return host::kFailed;
    return read_value(&a1sapi().id, 1, ier);
}

// Positions count from 1. The value lands in the block's integer, real or text, and kind comes
// back with it.
int read_value(const int* id, int k, int* ier) {
    DialogueAccess& a = a1sapi();
    a.position = k;
    return gmikey(id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, ier, sizeof a.text);
}

// gmokey takes all value fields at once; kind marks the integer as the one meant, and real and
// text go along with whatever an earlier access left in them.
int write_integer(const char* key, int value, int* ier) {
    if (look_up(key, ier)) return host::kFailed;
    DialogueAccess& a = a1sapi();
    a.position = 1;
    a.kind = host::dialogue::kInteger;
    a.integer = value;
    return gmokey(&a.id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, ier, sizeof a.text);
}

// The answer is in the block's integer, not in the return value, which tells only whether the
// calls worked. It overwrites any integer read before.
int has_value(const char* key, int* ier) {
    if (look_up(key, ier)) return host::kFailed;
    DialogueAccess& a = a1sapi();
    return gmiqva(&a.id, &a.integer, ier);
}

int read_reals(const char* key, int count, double* out, int* found, int* ier) {
    *found = 0;
    if (look_up(key, ier)) return host::kFailed;
    const int id = a1sapi().id;
    return read_reals_by_id(&id, count, out, found, ier);
}

// A variable without a value is no error: the result is kOk with found at 0 and out untouched, so
// callers must test found. If a later position fails, out may be partly filled while found stays
// 0.
int read_reals_by_id(const int* id, int count, double* out, int* found, int* ier) {
    *found = 0;
    DialogueAccess& a = a1sapi();
    if (gmiqva(id, &a.integer, ier)) return host::kFailed;
    if (a.integer < 1) return host::kOk;
    for (int k = 0; k < count; ++k) {
        a.position = k + 1;
        if (gmikey(id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, ier, sizeof a.text))
            return host::kFailed;
        out[k] = a.real;
    }
    *found = 1;
    return host::kOk;
}

// Gives 1 when the variable has no value, and also when a call fails. The value is read only after
// has_value has confirmed one, since both use the same integer field.
int state_of(const char* key, int* value, int* ier) {
    *value = 1;
    if (has_value(key, ier)) return host::kFailed;
    if (a1sapi().integer < 1) return host::kOk;
    if (read_integer(key, ier)) return host::kFailed;
    *value = a1sapi().integer;
    return host::kOk;
}

int read_text(const char* key, int* ier) {
    if (look_up(key, ier)) return host::kFailed;
    DialogueAccess& a = a1sapi();
    a.position = 1;
    return gmikch(&a.id, &a.position, &a.text_len, a.text, ier, sizeof a.text);
}

// Writes v[0] to position 1, v[1] to position 2 and so on. A failure part way leaves the earlier
// positions written.
int write_reals(const char* key, const double* v, int count, int* ier) {
    DialogueAccess& a = a1sapi();
    if (look_up(key, ier)) return host::kFailed;
    for (int k = 0; k < count; ++k) {
        a.position = k + 1;
        a.kind = host::dialogue::kReal;
        a.real = v[k];
        if (gmokey(&a.id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, ier, sizeof a.text))
            return host::kFailed;
    }
    return host::kOk;
}

// The pointer is moved to the row after the last, so a list of 4 rows gets row 5, and the text is
// then written at that pointer.
int append_row(int list, std::string_view row, int* ier) {
    int position = 0, count = 0;
    if (gmiptr(&list, &position, &count, ier)) return host::kFailed;
    const int next = count + 1, one = 1, len = int(row.size());
    return gmoptr(&list, &next, ier) || gmokch(&list, &one, &len, row.data(), ier, row.size());
}

int write_text(const char* key, std::string_view text, int kind, int* ier) {
    if (look_up(key, ier)) return host::kFailed;
    DialogueAccess& a = a1sapi();
    a.position = 1;
    a.kind = kind;
    // Text longer than the block's buffer is cut to its size, and the cut length is the one sent.
    a.text_len = int(std::min(text.size(), sizeof a.text));
    host::copy_out(text.substr(0, std::size_t(a.text_len)), a.text, sizeof a.text);
    return gmokey(&a.id, &a.position, &a.kind, &a.integer, &a.real, &a.text_len, a.text, ier, sizeof a.text);
}

int raise_event(const char* key, int* ier) {
    if (look_up(key, ier)) return host::kFailed;
    return gmoevt(&a1sapi().id, ier);
}

}  // namespace viewgen
