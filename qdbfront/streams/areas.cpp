// The data streams' areas in host storage, their report helpers and the directory look-ups.
#include "qdbfront/streams/areas.h"

#include <cstring>
#include <new>
#include <vector>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/decl/decl.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/streams/streams.h"

namespace qdb::streams {

namespace {

// Words not set here rely on the arena's zero fill: a zero in ifcopn marks a slot free and a zero
// in numalo means the unit has no storage. It works through p alone, because calling areas() or
// reg() from here would re-enter the static initialisation that is waiting for this result.
Areas* make_areas() noexcept {
    const host::A32 a = host::arena_alloc(sizeof(Areas));
    if (a == 0) host::trap("qdbfront: no host storage for the stream registry");
    auto* p = new (host::ptr(a)) Areas;  // zero-filled by the arena
    Woroco& w = p->woroco;
    std::memcpy(w.cmiden, "-WOROCO-", 8);
    w.iunmin = kUnitMin;
    w.iunmax = kUnitMax;
    // The eyecatcher word of the two DBCAs: DBCA in EBCDIC.
    for (Dbca* d : {&w.result, &w.work}) std::memcpy(d->dbcaid, "\xC4\xC2\xC3\xC1", 4);
    std::memset(w.cdname, ' ', sizeof w.cdname);
    std::memcpy(w.templates, kHeaderTemplate.data(), 42);
    // The 42 header bytes and these 21 fill the 63-byte member exactly, so it has no terminator
    // and must be read by length.
    std::memcpy(w.templates + 42, "AQLMAPIV01R02APPE....", 21);
    // This member is also the origin from which every unit's storage is addressed, see
    // unit_storage.
    std::memcpy(w.cbufer, "&W&O&R&O", 8);
    std::memset(p->gsperr.text, ' ', sizeof p->gsperr.text);
    for (auto& m : p->mode) std::memcpy(m, "--", 2);
    std::memset(p->filter_name, '-', sizeof p->filter_name);
    p->unitlf = 6;
    std::memset(p->orlfca.accmetcache, ' ', sizeof p->orlfca.accmetcache);
    p->orlfca.ierlec = 769;
    std::memset(p->orlfca.keyignloc, ' ', sizeof p->orlfca.keyignloc);
    std::memset(p->orlfca.valignloc, ' ', sizeof p->orlfca.valignloc);
    std::memset(p->orlfca.dircache, ' ', sizeof p->orlfca.dircache);
    p->ormigc.once = 1;
    for (auto& f : p->ormigc.deletion) f = 1;
    std::memset(p->ormigc.accmet, ' ', sizeof p->ormigc.accmet);
    std::memset(p->ormigc.adatac, ' ', sizeof p->ormigc.adatac);
    std::memcpy(p->dbclfc.eyecatcher, "DBCLFC  ", 8);
    std::memset(p->dbclfc.operid, ' ', sizeof p->dbclfc.operid);
    std::memset(p->dbclfc.accmet, ' ', sizeof p->dbclfc.accmet);
    std::memset(p->dbclfc.adatac, ' ', sizeof p->dbclfc.adatac);
    std::memset(p->dbclfc.kind, ' ', sizeof p->dbclfc.kind);
    return p;
}

}  // namespace

// The first call builds the record and later calls return the same one; it is never released.
Areas& areas() noexcept {
    static Areas* a = make_areas();
    return *a;
}

// The length of name18 is not looked at, so it must hold at least 18 characters, blank padded. The
// blank in the 19th position is part of the match.
bool slot_is(int u, std::string_view name18) noexcept {
    return reg().cdname[u][kNameLen] == ' ' && std::memcmp(reg().cdname[u], name18.data(), kNameLen) == 0;
}

// Only forgets the storage handle. A unit that still owns storage has to go through discard_unit,
// which deletes it first.
void free_slot(int u) noexcept {
    Woroco& w = reg();
    w.ifcopn[u] = 0;
    std::memset(w.cdname[u], ' ', kSlotNameLen);
    w.iposfc[u] = 0;
    w.ilbufr[u] = 0;
    w.numalo[u] = 0;
    w.idecal[u] = 0;
    w.iposbf[u] = 0;
    w.ildata[u] = 0;
    areas().eof_reads[u] = 0;
}

// The old handle goes in and the new one comes back. The registry words change only on success, so
// after a failure the unit still describes its former storage.
bool grow_storage(int u, int n, bool aligned) {
    Woroco& w = reg();
    int handle = w.numalo[u], pos = 0;
    if (aligned) {
        const int three = 3;
        dbaltx(w.cbufer, &three, &n, &pos, &handle, &w.work);
    } else {
        const int bytes = 0;
        dbalte(w.cbufer, &bytes, &n, &pos, &handle, &w.work);
    }
    // Success is 0 here, unlike the record file layer's 500 that layer_ok tests.
    if (w.work.dbcod != 0) return false;
    w.numalo[u] = handle;
    w.idecal[u] = pos;
    w.ilbufr[u] = n;
    return true;
}

// The kind and name are registered last, so each earlier failure leaves the slot free.
bool open_unit_file(std::string_view name18, int u, const char* type, int kind, const char* routine, bool aligned,
                    int* iretco) {
    Woroco& w = reg();
    const std::string nm = fixed(name18, 18);
    int open = 0;
    foinqu(&u, nm.data(), &open, &w.work, 18);
    if (!layer_ok() || open) {
        *iretco = open ? kind_report(routine, 680) : pass_work();
        return false;
    }
    // Zero makes grow_storage start without a previous handle.
    w.numalo[u] = 0;
    if (!grow_storage(u, 42, aligned)) {
        *iretco = pass_work();
        // No handle was stored, so clearing the slot is enough; after a failed foopen the storage
        // exists and discard_unit has to delete it.
        free_slot(u);
        return false;
    }
    std::memset(unit_storage(u), ' ', 42);
    foopen(&u, nm.data(), type, &w.work, 18, 8);
    if (!layer_ok()) {
        *iretco = pass_work();
        discard_unit(u, false);
        return false;
    }
    w.ifcopn[u] = kind;
    std::memcpy(w.cdname[u], nm.data(), 18);
    // slot_is matches only when this 19th character is blank.
    w.cdname[u][18] = ' ';
    return true;
}

int read_whole(int u, std::string_view routine, bool aligned, int* len) {
    constexpr int kMax = 32767;
    Woroco& w = reg();
    const Name18 nm = unit_name(u);
    for (;;) {
        int cap = w.ilbufr[u];
        foread(&u, nm.data(), &cap, unit_storage(u), len, &w.work, 18, static_cast<std::size_t>(cap));
        // Must come before layer_ok, which would take the end of the file for a failure.
        if (w.work.dbcod == kEndOfFile) return kEndOfFile;
        if (!layer_ok()) return pass_work();
        // A record that exactly fills the buffer may have been cut, so only a shorter one counts
        // as whole. Starting from 42 bytes, a 100-byte record fills 42, then 84, and is accepted
        // at 168.
        if (*len < cap) {
            areas().last_len[u] = *len;
            areas().eof_reads[u] = 0;
            return 0;
        }
        if (cap >= kMax) return kind_report(routine, 9890, {pnum(w.iposfc[u])});
        // Doubling from 42 reaches 21504; the next step would be 43008 and is held to 32767.
        if (!grow_storage(u, cap * 2 < kMax ? cap * 2 : kMax, aligned)) return pass_work();
        // The read has moved past the record, so the file steps back to let the next pass read the
        // same one into the larger storage.
        foback(&u, nm.data(), &w.work, 18);
        if (!layer_ok()) return pass_work();
    }
}

// The errors go to scratch so that the work and result DBCAs keep the failure that led here.
void discard_unit(int u, bool close_file, bool drop) {
    Woroco& w = reg();
    Dbca scratch;
    // The mark has to be set before foclos, since it is the close that drops the file.
    if (drop) drop_at_close(areas().fd[u]);
    if (close_file) {
        const Name18 nm = unit_name(u);
        foclos(&u, nm.data(), &scratch, 18);
    }
    int handle = w.numalo[u];
    if (handle != 0) dbdete(&handle, &scratch);
    // Comes last, because it clears the name and the handle used above.
    free_slot(u);
}

std::string pnum(long long v) { return fixed(fmt_i(v, 11), 80); }
std::string ptext(std::string_view s) { return fixed(s, 80); }
std::string plog(bool v) { return fixed(v ? "T" : "F", 80); }

// Unlike kind_report, this leaves gsperr untouched. Texts after the tenth are ignored, and the
// views point into the caller's strings, which must live until the call returns.
void report(Dbca* dbca, std::string_view routine, int n, std::initializer_list<std::string_view> params) {
    // A layer routine starts every call with a report: its parameters are the first 80
    // characters of each text, as their fixed fields would hold them.
    std::string_view texts[10];
    std::size_t count = 0;
    for (std::string_view s : params) {
        if (count == 10) break;
        texts[count++] = s.substr(0, 80);
    }
    char r[8];
    put_fixed(r, 8, routine);
    report_texts(dbca, {r, 8}, n, {texts, count});
}

int kind_report(std::string_view routine, int n, std::initializer_list<std::string_view> params) {
    Gsperr& g = areas().gsperr;
    // Text 0 is left as the caller set it, so the stream name must already be there. With two
    // params k ends at 3, the count passed on; at most nine fit.
    int k = 1;
    for (std::string_view s : params) put_fixed(g.text[k++], 80, s);
    char r[8];
    put_fixed(r, 8, routine);
    dberd2(&reg().result, r, &n, &k, g.text[0], 8, 80);
    return n;
}

int pass_work() noexcept {
    copy_area(&reg().result, &reg().work);
    return reg().work.dbcod;
}

// The host path service stand-in: the directory of a key is the value of the declaration
// "VLKQLM.<key>" under the root "VLKQLM".
std::string stream_directory(std::string_view key) {
    // Trailing blanks are cut, so the key "ABC  " looks up "VLKQLM.ABC". Only the first value of a
    // declaration is used.
    const auto d = host::decl::find("VLKQLM", "VLKQLM." + std::string(host::rtrim(key)));
    if (!d || d->values.empty()) return {};
    return d->values.front();
}

// The declaration service's path of a file name: the declaration of the name itself under the
// root "VLKQLM".
std::string declared_path(std::string_view name) {
    const auto d = host::decl::find("VLKQLM", host::rtrim(name));
    if (!d || d->values.empty()) return {};
    return d->values.front();
}

}  // namespace qdb::streams
