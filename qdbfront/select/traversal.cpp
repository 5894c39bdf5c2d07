// The statements of a SELECT2 traversal run together: one cursor per statement, all open at once,
// their rows merged by $COID; every instance the choosing statements agree on is written with the
// rows of every statement that stands on it.
#include <algorithm>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/decl/decl.h"
#include "host/decl/variables.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/lists.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/select/select.h"
#include "qdbfront/select/traversal.h"
#include "qdbfront/select/writer.h"
#include "qdbfront/sql/sql.h"
#include "qdbfront/streams/streams.h"

namespace qdb::sel {

// Runs a merge join over a fixed table of 50 statement slots. ortrda first prepares each order: it
// describes the statement in the shared gselda area to learn its columns, has ordbca allocate the
// slot's array to fit, describes again into that array and opens the cursor. It then fetches a
// first row per cursor and repeatedly hands the lowest key of the choosing statements to orcrda,
// which writes that instance or merely passes over it. A cursor with no more rows carries the key
// kHigh. The slots and the scratch area are static, so successive calls share them, and ortrda
// releases what its counters show as taken, after a failure too.
std::vector<Traversed>& traversed() {
    static std::vector<Traversed> t(50);
    return t;
}

namespace {

constexpr int kSlotsMax = 50;
const char kLow[8] = {0, 0, 0, 0, 0, 0, 0, 0};
const char kHigh[8] = {'\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF', '\xFF'};
const host::Bound<int(const char*, const char*, int*, const int*, const int*)> dbcmco{"HM070", "DBCMCO"};

// The first DESCRIBE of every statement: room for 256 columns.
HostBlock& gselda() {
    // 11296 is a 16-byte record prefix, a 16-byte descriptor head and 256 entries of 44 bytes. The
    // block is allocated at the first call and kept afterwards.
    static HostBlock b;
    if (!b.held()) b.resize(11296, '\0');
    return b;
}

// Two keys in the order of the database.
int compare(const char* a, const char* b, bool bytewise) {
    // The bytewise path serves a bound that still holds its starting value, which is no real key;
    // otherwise DBCMCO gives the sign of the result.
    if (bytewise) return std::memcmp(a, b, 8);
    int r = 0;
    const int l = 8;
    dbcmco(a, b, &r, &l, &l);
    return r;
}

// The slot of a column and whether it must start on 8 bytes.
int slot_of(const char* v) { return slot_size(var_type(v), var_len(v)); }
// The low bit of a column type only says that nulls are allowed, so 480 and 481 both count as
// floating point.
bool is_float(const char* v) { return (var_type(v) & ~1) == 480; }

}  // namespace

// Returns true on failure, with *ier set, and false otherwise. For each slot it consumes rows as
// long as their first column equals keymin, so a slot standing on another key is left untouched.
// With selflg 0 nothing is written but the rows are still fetched, which is how the caller skips
// an instance.
bool orcrda(const Relation& rel, const char* keymin, int selflg, int proclf, int sublst, int extrct, int idglob,
            int nresult, int* nbinst, int* ier) {
    const bool traced = global_trace() > 0;
    if (traced) banner("ENTREE ORCRDA");
    const int level = routine_trace("ORCRDA");
    // The descriptor area of the statement, dumped around the long-field step from level 3.
    const auto dump_area = [&](const char* when, const char* da) {
        if (level <= 2) return;
        trace_line(when);
        const int n = 16 + 44 * sqld(da);
        shexf(da, &n);
    };
    *ier = 0;
    auto fail = [&]() {
        *ier = service()->dbcod != 0 ? int(service()->dbcod) : 1;
        if (traced) banner("SORTIE * ORCRDA");
        return true;
    };
    char edbdes[kDescLen], edblsf[kDescLen];
    std::memset(edbdes, ' ', kDescLen);
    std::memcpy(edbdes, "DESC", 4);
    host::store_be32(edbdes + 4, kDescLen);
    std::memcpy(edbdes + kType, lists().ilis.cxnmid, 8);
    std::memcpy(edbdes + kCoid, keymin, 8);
    std::memcpy(edbdes + kReserved, "RESERVED", 8);
    // The instance's own description starts as a copy of the component one, then gets a fixed
    // component identifier and the kind LOC_SELF. edbdes goes on changing from row to row while
    // edblsf keeps these fields.
    std::memcpy(edblsf, edbdes, kDescLen);
    std::memcpy(edblsf + kCompid, "!0000000", 8);
    std::memcpy(edblsf + kKind, "LOC_SELF", 8);
    const int genkind = generate_kind();
    const StreamSlot& out = rec().slots[kOutSlot];
    const StreamSlot& gen = rec().slots[kGenSlot];
    // Nothing goes to an output stream that the command did not open (a simulated extraction).
    const bool write = extrct && out.open;
    std::string subval;
    if (sublst) option("SUBTRACT_LIST", &subval);
    // Spans all the statements of this call, so the instance's own description goes out once,
    // ahead of the first row that is not excepted. If every row is excepted, it is not written and
    // the instance is not counted.
    bool self_pending = true;
    int number = 0;
    const int count = rec().apio.count;
    for (int i = 0; i < count; ++i) {
        Traversed& t = traversed()[std::size_t(i)];
        // Starts afresh for each statement at each instance, since the rows of different
        // statements have different layouts.
        bool descriptor_pending = true;
        for (;;) {
            if (std::memcmp(t.key, kHigh, 8) == 0) break;
            const char* da = t.descriptor();
            // The descriptor holds the addresses of the column values as 32-bit big-endian
            // numbers. The key is read again on every turn because the last fetch put a new row
            // there; when it differs from keymin, it stays in t.key for the caller's next
            // comparison.
            const char* c1 = static_cast<const char*>(host::ptr(host::load_be32(sqlvar(da, 1) + 4)));
            std::memcpy(t.key, c1, 8);
            if (sqld(da) >= 2) std::memcpy(edbdes + kCompid, host::ptr(host::load_be32(sqlvar(da, 2) + 4)), 8);
            if (std::memcmp(t.key, keymin, 8) != 0) break;
            std::memset(edbdes + kNomtab, ' ', 27);
            std::memcpy(edbdes + kNomtab, t.objnm.data(), std::min<std::size_t>(27, t.objnm.size()));
            std::memcpy(edbdes + kSid, t.objid, 8);
            bool skip = false;
            // With a component list, a row that is excepted is neither described nor written, but
            // control still reaches the fetch below.
            if (sublst && subval.starts_with("COMP")) {
                make_current(edbdes);
                skip = excepted(24);
            }
            if (!skip && selflg && self_pending) {
                if (nresult != 0 && *nbinst >= nresult) {
                    if (traced) banner("SORTIE ORCRDA");
                    return false;
                }
                ++*nbinst;
                service()->dbcod = 0;
                // The generation stream gets the instance's own description from genkind 1 and the
                // component descriptions from 2; it does not depend on extrct.
                if (genkind > 0) wdesc(gen.name, edblsf, &number, service(), 20, kDescLen);
                if (service()->dbcod == 0 && write) {
                    if (idglob && !convert_structure(edblsf)) return fail();
                    wdesc(out.name, edblsf, &number, service(), 20, kDescLen);
                }
                if (service()->dbcod != 0) return fail();
                self_pending = false;
            }
            if (!skip && selflg) {
                // Rows of the long-field relation are recognised by its 27-character name and
                // described as LGFLDREL, all others as APPLICAT.
                const bool lf = std::memcmp(edbdes + kNomtab, rel.objrel, 27) == 0;
                std::memcpy(edbdes + kKind, lf ? "LGFLDREL" : "APPLICAT", 8);
                service()->dbcod = 0;
                if (genkind > 1) wdesc(gen.name, edbdes, &number, service(), 20, kDescLen);
                if (service()->dbcod != 0) return fail();
                if (write) {
                    if (idglob && !convert_structure(edbdes)) return fail();
                    wdesc(out.name, edbdes, &number, service(), 20, kDescLen);
                    if (service()->dbcod != 0) return fail();
                    if (descriptor_pending) {
                        // In the stream the descriptor must hold positions within the row, while
                        // the next fetch needs addresses. The conversion back therefore comes
                        // before the error test, so the slot is restored even when the write
                        // failed.
                        addresses_to_positions(t.descriptor(), t.row());
                        wdbda(out.name, t.record(), service(), 20, std::size_t(16 + 16 + 44 * sqld(da)));
                        positions_to_addresses(t.descriptor(), t.row());
                        if (service()->dbcod != 0) return fail();
                        descriptor_pending = false;
                    }
                    const bool lf_row = proclf && lf;
                    if (lf_row) {
                        dump_area("ORCRDA: AVANT GSPELG;", t.descriptor());
                        // The long-field step is opened before the row is written and finished by
                        // gspelh after it. The descriptor is dumped on both sides because it is
                        // handed to the step.
                        if (gspelg(&idglob, lists().ilis.cxnmid, edbdes, t.descriptor(), 8, kDescLen)) return fail();
                        dump_area("ORCRDA: APRES GSPELG;", t.descriptor());
                    }
                    const int len = t.data_length();
                    wdata(out.name, &len, t.row(), service(), 20, std::size_t(len));
                    if (service()->dbcod != 0) return fail();
                    if (lf_row) {
                        if (gspelh()) return fail();
                        // The long-field step comes between this row and the next one, so the
                        // descriptor area is written again before the next row of this statement.
                        descriptor_pending = true;
                    }
                }
            }
            int code = 0;
            dbftch(&t.cursno, t.label.data(), &code, service(), 18);
            // 100 means no more rows. The key becomes kHigh, which stops this slot from being
            // fetched again and sorts it behind the live ones.
            if (code == 100) {
                std::memcpy(t.key, kHigh, 8);
                break;
            }
            if (code != 0) return fail();
        }
    }
    if (traced) banner("SORTIE ORCRDA");
    return false;
}

}  // namespace qdb::sel

namespace {

// The traversal's routines write their trace on the standard output, whatever unit was chosen.
void trace_on_standard_output() noexcept { qdb::areas().dbtrac.unit = 6; }

}  // namespace

using namespace qdb::sel;

extern "C" {

// Prepares slot *n, counted from 1, for a new statement: the array of an earlier run is released
// and the scratch descriptor cleared.
int ortrdi(const int* n, int* ier) {
    trace_on_standard_output();
    Traversed& t = traversed()[std::size_t(*n - 1)];
    t.array.release();
    t.words = 0;
    std::memset(gselda().data(), 0, gselda().size());
    return *ier = 0, 0;
}

int ordbca(const int* n, const int* ncol, const int* len, int* ier) {
    trace_on_standard_output();
    Traversed& t = traversed()[std::size_t(*n - 1)];
    // Room for a 16-byte record prefix, a 16-byte descriptor head, 44 bytes a column and the row,
    // in 4-byte words with one to spare. Two columns and 20 bytes of row give (20 + 88 + 32) / 4 +
    // 1 = 36 words, 144 bytes for the 140 needed.
    const int words = (*len + 44 * *ncol + 32) / 4 + 1;
    t.array.resize(std::size_t(words) * 4, ' ');
    t.words = words;
    char* p = t.array.data();
    std::memcpy(p, "DBDA", 4);
    // The record length covers the prefix and the descriptor but not the row, which is written as
    // a record of its own. The row length at offset 8 stays 0 until ortrda fills it in.
    host::store_be32(p + 4, std::uint32_t(44 * *ncol + 32));
    host::store_be32(p + 8, 0);
    host::store_be32(p + 12, 0);
    sqlda_head(p + 16, "        ", 44 * *ncol + 16, *ncol, *ncol);
    return *ier = 0, 0;
}

// Gives back the slot's array only; cursor and label are handled separately by the driver, before
// this call.
int orddca(const int* n, int* ier, qdb::Dbca*) {
    trace_on_standard_output();
    Traversed& t = traversed()[std::size_t(*n - 1)];
    t.array.release();
    t.words = 0;
    return *ier = 0, 0;
}

// Returns 0 or 1, with the code in *ier. Preparation and merge are two lambdas that stop at the
// first error, so that every path through them reaches the common release at the end.
int ortrda(const int* denybl, const int* sublst, const int* proclf, const int* extrct, const int* idglob, int* ier) {
    trace_on_standard_output();
    const bool traced = global_trace() > 0;
    const int level = routine_trace("ORTRDA");
    *ier = 0;
    clear_pending();
    // Each counter grows as its resource is taken, so the release loops cover just the slots
    // reached when an error stops preparation halfway.
    int nbdecl = 0, nballo = 0, nblabl = 0, nbopen = 0;
    bool label_bound = false;
    const std::string label = fixed("$QLM_ORTRDA_L00", 18);
    Relation rel;
    int code = 0;
    relation(&rel, &code);
    std::string subval;
    // Nothing has been taken yet at this point, so this exit can bypass the release.
    if (*sublst && !option("SUBTRACT_LIST", &subval)) {
        report(service(), "ORTRDA", 2020, {fixed("SUBTRACT_LIST", 80)});
        *ier = 3;
        if (traced) banner("SORTIE * ORTRDA");
        return 1;
    }
    const int count = rec().apio.count;
    std::vector<Traversed>& ts = traversed();
    auto phase1 = [&]() -> bool {
        // The slot table has 50 entries, so a larger count has to be refused before the first slot
        // is indexed.
        if (count > kSlotsMax) {
            report(service(), "ORTRDA", 942, {});
            *ier = 942;
            return false;
        }
        rec().apio.cur = 1;
        for (int i = 1; i <= count; ++i) {
            Traversed& t = ts[std::size_t(i - 1)];
            ortrdi(&i, ier);
            Order o;
            if (!read_order(o, ier)) {
                string_failure(service(), "ORTRDA", "GSORDR", *ier);
                return false;
            }
            t.flag = o.flag;
            Varchar vv(30, o.vuenam);
            char obj[32];
            int e = 0;
            if (gsvuob(vv.data(), obj, t.objid, &e, vv.size(), sizeof obj, 8)) return *ier = e ? e : 1, false;
            t.objnm = fixed(o.objet, 30);
            char* sel = gselda().data() + 16;
            // The scratch label covers the descriptor only, past the 16-byte prefix: 11296 - 16 =
            // 11280 bytes. label_bound makes the final release drop it if a later step fails.
            if (!bind_label(label, sel, 11280, service())) return *ier = service()->dbcod, false;
            label_bound = true;
            char cursna[18];
            dbgcur(&t.cursno, cursna, ier, service(), 18);
            if (*ier != 0) return false;
            const View v = split_view(o.vuenam);
            Varchar stmt(8190, o.text);
            const int yes = 1;
            step("ORTRDA", level, "007", "APPEL DBDECT");
            dbdect(&t.cursno, cursna, v.owner.data(), v.table.data(), &yes, stmt.data(), ier, service(), 18, 8, 18,
                   stmt.size());
            step("ORTRDA", level, "007", "RC(DBDECT)=" + fmt_i(*ier, 11));
            // Counted before the test, so a cursor whose declaration failed is purged as well.
            ++nbdecl;
            if (*ier != 0) return false;
            // The capacity in columns must be set before each describe, because ortrdi has just
            // cleared the area.
            host::store_be16(sel + 12, 256);
            dbdscr(&t.cursno, label.data(), ier, service(), 18);
            if (*ier != 0) return false;
            cap_columns(sel);
            const int ncol = sqld(sel);
            int length = 0;
            // A floating-point column asks for 4 bytes more, towards the gap that may be needed to
            // align it when the addresses are laid out.
            for (int j = 1; j <= ncol; ++j) length += slot_of(sqlvar(sel, j)) + (is_float(sqlvar(sel, j)) ? 4 : 0);
            ordbca(&i, &ncol, &length, ier);
            ++nballo;
            service()->dbcod = 0;
            drop_label(label, service());
            label_bound = false;
            if (service()->dbcod != 0) return *ier = service()->dbcod, false;
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02d", i);
            // Statement labels are numbered from 01, as in $QLM_ORTRDA_L07 for the seventh, and so
            // never meet the scratch label ending in 00.
            t.label = fixed("$QLM_ORTRDA_L" + std::string(digits), 18);
            if (!bind_label(t.label, t.descriptor(), t.words * 4 - 16, service())) return *ier = service()->dbcod, false;
            ++nblabl;
            char* da = t.descriptor();
            host::store_be16(da + 12, std::uint16_t(ncol));
            // This second describe fills the slot's own descriptor, which later fetches use
            // through the label. It has to precede the use of t.row(), whose offset depends on the
            // column count.
            dbdscr(&t.cursno, t.label.data(), ier, service(), 18);
            if (*ier != 0) return false;
            cap_columns(da);
            if (std::memcmp(t.objnm.data(), rel.objrel, 27) == 0) mark_long_field_column(da);
            char* row = t.row();
            std::memset(row, 0, std::size_t(length));
            host::store_be32(t.record() + 8, std::uint32_t(length));
            std::uint32_t at = host::a32(row);
            // Gives every column its value address and, in the last 2 bytes of its slot, its null
            // indicator. A 12-byte slot at 1000 has its value at 1000 and its indicator at 1010,
            // and the next column starts at 1012; if that one is floating point it moves to 1016,
            // since 1012 % 8 is 4.
            for (int j = 1; j <= sqld(da); ++j) {
                char* v2 = sqlvar(da, j);
                if (is_float(v2) && at % 8 != 0) at += 8 - at % 8;
                const int r = slot_of(v2);
                host::store_be32(v2 + 4, at);
                at += std::uint32_t(r - 2);
                host::store_be32(v2 + 8, at);
                at += 2;
            }
            // Input values for the statement of an object, when its caller has set the
            // runtime variable naming their label.
            const std::string key = fixed("QLMA-GS:" + t.objnm, 64);
            const int cap = 18;
            char value[18];
            int vlen = 0, rc = 1;
            dclvre("VLKQLMA", key.data(), value, &cap, &vlen, &rc, 7, 64);
            const int with = rc == 0 ? 1 : 0;
            // The length returned is clamped to the 18 bytes of the buffer. Without the variable,
            // the cursor is opened with a blank label and with = 0.
            const std::string in = rc == 0 ? fixed({value, std::size_t(std::clamp(vlen, 0, 18))}, 18) : std::string(18, ' ');
            dbopec(&t.cursno, &with, in.data(), ier, service(), 18);
            if (*ier != 0) return false;
            ++nbopen;
        }
        return true;
    };
    auto phase2 = [&]() -> bool {
        int nresult = 0;
        {
            char v[5];
            const int ln = 10, lm = 5;
            int lr = 0;
            Dbca d{};
            dbsvrr("$NB_RESULT", &ln, v, &lm, &lr, &d, 10, 5);
            // The value has no terminator, so it is cut to the length returned, at most 5
            // characters. An undefined, empty or non-numeric value leaves 0, meaning no limit.
            if (d.dbcod == 0 && lr > 0) nresult = std::atoi(std::string(v, std::size_t(std::min(lr, 5))).c_str());
        }
        int nbinst = 0;
        for (int i = 0; i < count; ++i) {
            Traversed& t = ts[std::size_t(i)];
            if (level > 1) trace_line("ORTRDA  -13.1 APPEL DBFTCH:");
            // Every cursor needs a first row before the merge can compare keys. A statement with
            // no rows at all is not an error; it starts out as exhausted.
            dbftch(&t.cursno, t.label.data(), ier, service(), 18);
            if (*ier == 100) {
                std::memcpy(t.key, kHigh, 8);
                *ier = 0;
            } else if (*ier != 0) {
                return false;
            } else {
                std::memcpy(t.key, host::ptr(host::load_be32(sqlvar(t.descriptor(), 1) + 4)), 8);
            }
        }
        for (;;) {
            char keymax[8], keymin[8];
            std::memcpy(keymax, kLow, 8);
            std::memcpy(keymin, kHigh, 8);
            for (int i = 0; i < count; ++i) {
                const Traversed& t = ts[std::size_t(i)];
                // Statements flagged A have no say in which instance comes next, but orcrda still
                // writes their rows when they stand on the chosen key.
                if (t.flag == 'A') continue;
                if (compare(t.key, keymax, std::memcmp(keymax, kLow, 8) == 0) > 0) std::memcpy(keymax, t.key, 8);
                if (compare(t.key, keymin, std::memcmp(keymin, kHigh, 8) == 0) < 0) std::memcpy(keymin, t.key, 8);
            }
            int selflg = 1;
            // No choosing statement has a row left.
            if (std::memcmp(keymin, kHigh, 8) == 0) break;
            bool listed = false;
            if (*sublst && subval.starts_with("COI")) {
                char* c = rec().comm.cdescr;
                std::memcpy(c + kType, lists().ilis.cxnmid, 8);
                std::memcpy(c + kCoid, keymin, 8);
                // Blanks everything behind type and $COID, so that no component or table name from
                // an earlier description takes part in the look-up.
                std::memset(c + 24, ' ', 348 - 24);
                if (level > 1) trace_line("ORTRDA  -13.2 APPEL GSUBCI:");
                listed = excepted(16);
                if (listed) selflg = 0;
            }
            if (!listed && std::memcmp(keymin, keymax, 8) != 0) {
                // Without denybl all choosing statements must agree. With one on key 5 and another
                // on 7, instance 5 is passed over, and 7 is written if the first then arrives
                // there. Once one of them is exhausted no further agreement is possible and the
                // traversal ends.
                if (!*denybl) {
                    if (std::memcmp(keymax, kHigh, 8) == 0) break;
                    selflg = 0;
                } else {
                    // With denybl only the statements flagged Y must stand on the lowest key;
                    // another choosing statement may lack the instance without excluding it.
                    for (int i = 0; i < count; ++i)
                        if (ts[std::size_t(i)].flag == 'Y' && std::memcmp(ts[std::size_t(i)].key, keymin, 8) != 0)
                            selflg = 0;
                }
            }
            if (level > 1) trace_line("ORTRDA  -13.3 ORCRDA: NRESULT:=" + fmt_i(nresult, 11) + fmt_i(nbinst, 11) + fmt_i(*ier, 11));
            // Called even when selflg is 0, because only this call moves the cursors past keymin;
            // without it the loop would meet the same key again.
            if (orcrda(rel, keymin, selflg, *proclf, *sublst, *extrct, *idglob, nresult, &nbinst, ier)) return false;
            if (nresult != 0 && nbinst >= nresult) break;
        }
        // A traversal that selected no instance is reported as an error, code 90.
        if (nbinst == 0) {
            report(service(), "ORTRDA", 90);
            *ier = 90;
            return false;
        }
        return true;
    };
    if (phase1()) phase2();
    if (label_bound) {
        Dbca spare{};
        drop_label(label, &spare);
    }
    // Release what was taken, with an area of its own so that the first error stays.
    Dbca rel_area{};
    int rel_ier = 0;
    // Cursors are closed before they are purged, and labels dropped before the arrays they point
    // into are released.
    for (int i = 0; i < nbopen && rel_ier == 0; ++i) dbclse(&ts[std::size_t(i)].cursno, &rel_ier, &rel_area);
    for (int i = 0; i < nbdecl && rel_ier == 0; ++i) {
        dbpuge(&ts[std::size_t(i)].cursno, &rel_ier, &rel_area);
        ts[std::size_t(i)].cursno = 0;
    }
    for (int i = 0; i < nblabl && rel_ier == 0; ++i) {
        drop_label(ts[std::size_t(i)].label, &rel_area);
        rel_ier = rel_area.dbcod;
    }
    for (int i = 1; i <= nballo; ++i) orddca(&i, &code, &rel_area);
    int failed = 0;
    // An error of the traversal itself takes precedence; a release error reaches the caller and
    // the service area only when everything before it succeeded.
    if (*ier != 0) {
        failed = 1;
    } else if (rel_ier != 0) {
        copy_area(service(), &rel_area);
        *ier = rel_ier;
        failed = 1;
    }
    if (traced) banner(failed ? "SORTIE * ORTRDA" : "SORTIE ORTRDA");
    return failed;
}

}  // extern "C"
