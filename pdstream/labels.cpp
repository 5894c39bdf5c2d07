// The toolkit's label table: every label it creates has a kind and owns storage of a host dynamic
// table, given back when the label is dropped.
#include <cstring>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "pdsqlcor/areas.h"
#include "pdstream/pdstream.h"
#include "pdstream/tables.h"
#include "pdstream/trace.h"
#include "pdstream/bindings.h"

namespace {

using qdb::Dbca;
using namespace pdstream;

const host::Bound<int(const char*, void*, const int*, Dbca*, std::size_t)> dblabw{"QDBFRONT", "DBLABW"};
const host::Bound<int(const char*, host::A32*, int*, Dbca*, std::size_t)> dblabr{"QDBFRONT", "DBLABR"};
using pdstream::dblabd;

// The one-byte area that label storage is addressed from.
unsigned char* base_labels() {
    static unsigned char* b = [] {
        const host::A32 a = host::arena_alloc(8);
        if (a == 0) host::trap("pdstream: no host storage for the label base");
        return static_cast<unsigned char*>(host::ptr(a));
    }();
    return b;
}

bool file_stream(const char* name, std::string_view kind) { return name[0] != ':' && kind.starts_with("DSTREAM"); }


using host::dmtrace::Block;

constexpr std::string_view kEntryLabels = "****** ARGUMENTS D'ENTREE ******", kEntryEnd = "** FIN DES ARGUMENTS D'ENTREE **";
constexpr std::string_view kExit = "****** ARGUMENTS DE SORTIE ******", kExitEnd = "** FIN DES ARGUMENTS DE SORTIE **";

// The label's name between the entry lines.
void entry_labels(const Traced& t, const char* name) {
    if (!t.items()) return;
    dmtwco(kEntryLabels.data(), kEntryLabels.size());
    t.text("IDT_LABEL=", name, kLabelName);
    dmtwco(kEntryEnd.data(), kEntryEnd.size());
}

}  // namespace

namespace pdstream {

LabelTable& label_table() {
    static LabelTable t = [] {
        LabelTable z;
        std::memset(static_cast<void*>(&z), ' ', sizeof z);
        for (auto& s : z.slot) s.handle = 0;
        return z;
    }();
    return t;
}

Wds& wds() {
    static Wds w = [] {
        Wds z;
        std::memset(&z, ' ', sizeof z);
        return z;
    }();
    return w;
}

int fail_named(int code, const char* name, int* ier) {
    *ier = code;
    const int none = 0, one = 1, len = kLabelName;
    guepar(ier, &none, nullptr, &none, nullptr, &one, &len, name, kLabelName);
    return 1;
}

// The error pair has the call's area as its detail.
int front_end_error(const Dbca& ca, const char* name, int* ier, std::string_view routine, std::string_view title) {
    int unit = 0, in = 0, out = 0, loc = 0, dump = 0;
    dmtrqe(&unit, &in, &out, &loc, &dump);
    if (dump > 0) {
        char heading[30];
        host::copy_out(routine, heading, 8);
        host::copy_out(title, heading + 8, 22);
        const int n = int(sizeof ca);
        dmdump(&ca, &n, heading, sizeof heading);
    }
    pdsql::ErrorPair pair{};
    pair.detail = ca;
    dmbver(&pair, ier);
    return fail_named(*ier, name, ier);
}

int label_memory(const char* name, unsigned char*& at, int& length, int* ier, std::string_view routine) {
    Dbca ca{};
    host::A32 a = 0;
    length = 0;
    dblabr(name, &a, &length, &ca, kLabelName);
    if (ca.dbcod != 0) return front_end_error(ca, name, ier, routine);
    at = static_cast<unsigned char*>(host::ptr(a));
    return 0;
}

unsigned char* storage_base() { return base_labels(); }

int find_label(const char* name, bool trace_each) {
    for (int i = 0; i < kLabelSlots; ++i) {
        const char* slot = label_table().slot[i].name;
        if (trace_each) {
            const std::string line =
                "COMPARE " + std::string(slot, kLabelName) + " ET " + std::string(name, kLabelName);
            dmtwco(line.data(), line.size());
        }
        if (std::memcmp(slot, name, kLabelName) == 0) return i + 1;
    }
    return 0;
}

}  // namespace pdstream

namespace {

int allocate(const char* name, const int* length, const char* kind, int* ier, std::size_t kind_len) {
    *ier = 0;
    const bool storage = !file_stream(name, std::string_view(kind, kind_len));
    Dbca ca{};
    host::A32 addr = 0;
    int len = 0;
    dblabr(name, &addr, &len, &ca, kLabelName);
    const bool registered = ca.dbcod == 0;
    const int k = find_label(name);
    if (k == 0 && registered) return fail_named(kUnknownLabel, name, ier);
    if (k != 0 && !registered) return fail_named(kLabelTaken, name, ier);
    // The slot is chosen before anything is taken: the front end holds no more labels than the
    // table, so a full table would otherwise show only as the front end's own refusal.
    int slot = k;
    for (int i = 0; slot == 0 && i < kLabelSlots; ++i)
        if (host::rtrim(std::string_view(label_table().slot[i].name, kLabelName)).empty()) slot = i + 1;
    if (slot == 0) return fail_named(kTableFull, name, ier);
    int handle = k ? int(label_table().slot[k - 1].handle) : 0, index = 1;
    const int bytes = 0;
    if (storage && altes(base_labels(), &bytes, length, &index, &handle, ier)) return fail_named(kNoStorage, name, ier);
    unsigned char* area = storage ? base_labels() + index - 1 : base_labels();
    ca = Dbca{};
    dblabw(name, area, length, &ca, kLabelName);
    if (ca.dbcod != 0 && ca.dbcod != 845) {
        int e = 0;
        if (storage && k == 0) detes(&handle, &e);
        return front_end_error(ca, name, ier, "DMLBAL");
    }
    // A label made again as a file stream keeps the storage it had, freed when it is dropped.
    dmecco(&slot, name, &handle, kind, kLabelName, kind_len);
    return 0;
}

int read_label(const char* name, int* length, char* kind, int* address, int* ier, std::size_t kind_len) {
    *ier = 0;
    const int k = find_label(name);
    if (k == 0) return fail_named(kNoLabel, name, ier);
    Dbca ca{};
    host::A32 a = 0;
    dblabr(name, &a, length, &ca, kLabelName);
    if (ca.dbcod != 0) return front_end_error(ca, name, ier, "DMLBRE");
    *address = int(a);
    host::copy_out(std::string_view(label_table().slot[k - 1].kind, kLabelKind), kind, kind_len);
    return 0;
}

int drop(const char* name, int* ier, bool trace_each) {
    *ier = 0;
    const int k = find_label(name, trace_each);
    if (k == 0) return fail_named(kNoLabel, name, ier);
    Dbca ca{};
    dblabd(name, &ca, kLabelName);
    if (ca.dbcod != 0) return front_end_error(ca, name, ier, "DMLBDE");
    char blank[kLabelName], kind[kLabelKind];
    int handle = 0, e = 0;
    dmlico(&k, blank, &handle, kind, kLabelName, kLabelKind);
    std::memset(blank, ' ', kLabelName);
    dmecco(&k, blank, &handle, kind, kLabelName, kLabelKind);
    if (handle != 0 && (detes(&handle, &e) || e != 0)) return host::fail(ier, kNotFreed);
    return 0;
}

}  // namespace

extern "C" {

int dmtkin() {
    for (auto& s : label_table().slot) std::memset(static_cast<void*>(&s), ' ', sizeof s);
    std::memset(&wds(), ' ', sizeof(Wds));
    return 0;
}

int dmlbal(const char* name, const int* length, const char* kind, int* ier, std::size_t, std::size_t kind_len) {
    static Block b = host::dmtrace::block("DMLBAL");
    const Traced t(b);
    if (t.items()) {
        dmtwco(kEntryLabels.data(), kEntryLabels.size());
        t.text("IDT_LABEL=", name, kLabelName);
        t.value("LNG_LABEL=", *length);
        t.text("TYP_LABEL=", kind, std::min<std::size_t>(kind_len, kLabelKind));
        dmtwco(kEntryEnd.data(), kEntryEnd.size());
    }
    return t.exit(allocate(name, length, kind, ier, kind_len), ier);
}

int dmlbre(const char* name, int* length, char* kind, int* address, int* ier, std::size_t, std::size_t kind_len) {
    static Block b = host::dmtrace::block("DMLBRE");
    const Traced t(b);
    entry_labels(t, name);
    const int r = read_label(name, length, kind, address, ier, kind_len);
    if (r == 0 && t.items()) {
        dmtwco(kExit.data(), kExit.size());
        t.value("LNG_LABEL=", *length);
        t.text("TYP_LABEL=", kind, std::min<std::size_t>(kind_len, kLabelKind));
        t.value("ADDR     =", *address);
        dmtwco(kExitEnd.data(), kExitEnd.size());
    }
    return t.exit(r, ier);
}

int dmlbde(const char* name, int* ier, std::size_t) {
    static Block b = host::dmtrace::block("DMLBDE");
    const Traced t(b);
    entry_labels(t, name);
    int unit = 0, in = 0, out = 0, loc = 0, dump = 0;
    dmtrqe(&unit, &in, &out, &loc, &dump);
    return t.exit(drop(name, ier, t.level() > 0 && loc > 0), ier);
}

}  // extern "C"
