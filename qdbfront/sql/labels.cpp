// Labels: names under which callers lend their own areas to the front end.
#include <algorithm>
#include <cstring>
#include <string>

#include "qdbfront/runtime/runtime.h"
#include "qdbfront/runtime/trace.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

namespace {

using qdb::Dbca;
using qdb::sql::kLabels;
using qdb::sql::LabelSlot;

LabelSlot* labels() { return qdb::sql::sa().labels; }

// A blank name marks a free slot, so it can never be a label.
bool blank_name(const char* name) {
    static const char blanks[18] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    return std::memcmp(name, blanks, 18) == 0;
}

// Every slot above this one is empty: a program that defines and deletes a few labels in turn
// has them searched among the few, also when the name is not there.
int top = kLabels;

// Gives the 1-based slot number, or 0 for a blank or unknown name.
int find(const char* name) {
    // The label found last is asked for again first: a program fetches through one label.
    static int last = 1;
    const LabelSlot* l = labels();
    // The remembered slot may have been emptied since. It then holds blanks and can match only a
    // blank name, which is turned away here, so deletions need not touch `last`.
    if (std::memcmp(l[last - 1].name, name, 18) == 0) return blank_name(name) ? 0 : last;
    if (blank_name(name)) return 0;
    for (int k = 1; k <= top; ++k)
        if (std::memcmp(l[k - 1].name, name, 18) == 0) return last = k;
    return 0;
}

// Keeps the caller's pointer, not a copy: the area must outlive the label. The host address is
// taken only for areas inside the arena and is 0 for others.
void bind(LabelSlot& s, void* area, int len) {
    s.area = area;
    s.len = len;
    s.addr = host::in_arena(area) ? host::a32(area) : 0;
}

// The name is blanked first because the loop lowers `top` past blank slots. With slots 1 to 3 in
// use, emptying 2 leaves top at 3; emptying 3 next brings it down to 1.
void empty(LabelSlot& s) {
    std::memset(s.name, ' ', 18);
    bind(s, nullptr, 0);
    while (top > 0 && blank_name(labels()[top - 1].name)) --top;
}

// Needs op.size() <= width <= 50: a longer op would wrap width - n, and a greater width would read
// past t. The longest op here has 25 characters, so the 18 of the name fit whole.
void reset(Dbca* dbca, std::string_view op, const char* name, std::size_t width) {
    char t[50];
    const std::size_t n = op.size();
    std::memset(t, ' ', sizeof t);
    std::memcpy(t, op.data(), n);
    std::memcpy(t + n, name, std::min<std::size_t>(18, width - n));
    dberin(dbca, t, width);
}

// DBLABR: the label's slot number, 0 after error 840.
int read(const char* labnam, host::A32* i4adr, int* i4len, Dbca* dbca) {
    qdb::trace('B', "DBLABR", 1, {{labnam, "LABNAM", 'C', 18}});
    reset(dbca, "READ DEFINITION OF LABEL ", labnam, 50);
    const int k = find(labnam);
    if (k) {
        const LabelSlot& s = labels()[k - 1];
        *i4adr = s.addr;
        *i4len = s.len;
    } else {
        // The address and length are left as the caller set them, which is why read_label starts
        // them at 0.
        qdb::sql::report(dbca, "DBLABR", 840, {std::string_view(labnam, 18)});
    }
    qdb::trace('A', "DBLABR", 3, {{i4adr, "I4ADR", 'I'}, {i4len, "I4LEN", 'I'}, {dbca, "DBCA", 'D'}});
    return k;
}

}  // namespace

namespace qdb::sql {

// The quiet lookup: no trace, no error report. Null can mean an unknown label, with len untouched,
// or a label defined on a null area.
void* label_area(const char* name, int* len) {
    const int k = find(name);
    if (!k) return nullptr;
    *len = labels()[k - 1].len;
    return labels()[k - 1].area;
}

void* read_label(const char* name, Dbca* dbca) {
    host::A32 a = 0;
    int len = 0;
    const int k = read(name, &a, &len, dbca);
    if (dbca->dbcod != 0 || !k) return nullptr;
    return labels()[k - 1].area;
}

}  // namespace qdb::sql

extern "C" {

// Defines a label or rebinds an existing one.
int dblabw(const char* labnam, void* l1base, const int* i4len, Dbca* dbca, std::size_t) {
    qdb::trace('B', "DBLABW", 3, {{labnam, "LABNAM", 'C', 18}, {l1base, "L1BASE", 'C'}, {i4len, "I4LEN", 'I'}});
    reset(dbca, "DEFINE LABEL ", labnam, 50);
    if (qdb::sql::blank(labnam, 18)) {
        qdb::sql::report(dbca, "DBLABW", 850);
    } else if (int k = find(labnam)) {
        // Error 845 does not stop the definition: the label is still moved to the new area and
        // length.
        qdb::sql::report(dbca, "DBLABW", 845, {std::string_view(labnam, 18)});
        bind(labels()[k - 1], l1base, *i4len);
    } else {
        // Starts with the slot just above `top`, or 0 when the table is full to its end; a blank
        // slot lower down is preferred. With top 5 and slot 3 blank the label goes to 3, with none
        // blank to 6.
        int free = top < kLabels ? top + 1 : 0;
        const LabelSlot* l = labels();
        for (int i = 1; i <= top; ++i)
            if (qdb::sql::blank(l[i - 1].name, 18)) {
                free = i;
                break;
            }
        if (!free) {
            qdb::sql::report(dbca, "DBLABW", 855, {qdb::fmt_i(kLabels, 10)});
        } else {
            std::memcpy(labels()[free - 1].name, labnam, 18);
            bind(labels()[free - 1], l1base, *i4len);
            // Without this, find, which stops at `top`, would miss a label placed in a new highest
            // slot.
            top = std::max(top, free);
        }
    }
    qdb::trace('A', "DBLABW", 1, {{dbca, "DBCA", 'D'}});
    return 0;
}

int dblabr(const char* labnam, host::A32* i4adr, int* i4len, Dbca* dbca, std::size_t) {
    read(labnam, i4adr, i4len, dbca);
    return 0;
}

// A blank name is accepted without an error and deletes nothing.
int dblabd(const char* labnam, Dbca* dbca, std::size_t) {
    qdb::trace('B', "DBLABD", 1, {{labnam, "LABNAM", 'C', 18}});
    reset(dbca, "DELETE LABEL ", labnam, 36);
    if (!qdb::sql::blank(labnam, 18)) {
        if (int k = find(labnam)) empty(labels()[k - 1]);
        else qdb::sql::report(dbca, "DBLABD", 840, {std::string_view(labnam, 18)});
    }
    qdb::trace('A', "DBLABD", 1, {{dbca, "DBCA", 'D'}});
    return 0;
}

// Unlike dblabr, hands out the pointer itself and neither traces nor resets the DBCA first. An
// unknown label gives status -8 and leaves area and len untouched; the return value is 0 either
// way.
int dblabo(const char* name, void** area, int* len, int* status, Dbca* dbca, std::size_t) {
    *status = 0;
    if (int k = find(name)) {
        *area = labels()[k - 1].area;
        *len = labels()[k - 1].len;
    } else {
        qdb::sql::report(dbca, "DBLABR", 840, {std::string_view(name, 18)});
        *status = -8;
    }
    return 0;
}

// Each name must be filled with blanks, since a slot of zero bytes would not count as free. Until
// this runs `top` covers the whole table.
int dblbin() {
    for (int k = 0; k < kLabels; ++k) empty(labels()[k]);
    top = 0;
    return 0;
}

}  // extern "C"
