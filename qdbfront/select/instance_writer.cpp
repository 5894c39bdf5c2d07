// The instances of the reference list written into the command's streams: for each reference its
// descriptions into the generate list and, when the components are extracted, its row selected
// through a cursor on its table's view and written with its descriptor area and long fields.
#include <algorithm>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/lists.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/select/internal.h"
#include "qdbfront/select/select.h"
#include "qdbfront/select/writer.h"
#include "qdbfront/sql/sql.h"
#include "qdbfront/streams/streams.h"

namespace qdb::sel {

// Goes once through the reference list and writes descriptions, descriptor records, rows and long
// fields to the command's streams. A change of instance or table makes a new cursor: the old one
// is purged, the statement declared and described, the area enlarged if needed and the row laid
// out. References that follow in the same table and instance only reopen that cursor with new
// input values. The descriptor record and row buffer live in one shared Gsdbda, and each return of
// gspsed passes through finish, which drops the labels still bound.
const host::Bound<int(char*, const char*, char*, Dbca*, size_t, size_t, size_t)> dbxcmp{"HM070", "DBXCMP"};

namespace {

constexpr const char* kIn = "$QLM_GSPSED_L01";
constexpr const char* kOut = "$QLM_GSPSED_L02";
// The input area in the work area: its descriptor, the two values and a zero indicator.
constexpr int kInArea = 0, kInCoid = 104, kInCompid = 112, kInZero = 120, kInLen = 120;
// The statement text in the work area.
constexpr int kText = 256;

// The statement's tokens: kind, start, length (owner and table lengths patched in).
constexpr int kTokens = 14;
constexpr int kKinds[kTokens] = {632, 102, 560, 0, 107, 0, 663, 0, 111, 108, 508, 0, 111, 108};
// Columns count from 1. The owner is padded to columns 15 to 22 and the table to 24 to 41, so
// WHERE stays at 43. Change them together with the statement text in gspsed.
constexpr int kStarts[kTokens] = {1, 8, 10, 15, 23, 24, 43, 49, 55, 57, 59, 63, 71, 73};
constexpr int kLengths[kTokens] = {6, 1, 4, 0, 1, 0, 5, 5, 1, 1, 3, 7, 1, 1};

}  // namespace

// One object for the whole program, so its buffers outlast a call until they are released.
Gsdbda& gsdbda() {
    static Gsdbda d;
    return d;
}

// Lays out a 16-byte prefix followed by the descriptor area: for 3 columns 16 + 16 + 3 * 44 = 164
// bytes. A count below 1 is taken as 1. Storage may move, so descriptor pointers and a label bound
// to the old area are no longer valid afterwards.
void Gsdbda::allocate(int n) {
    columns = std::max(n, 1);
    record.resize(std::size_t(44 * columns + 32));
    char* p = record.data();
    std::memcpy(p, "DBDA", 4);
    host::store_be32(p + 4, std::uint32_t(44 * columns + 32));
    // Filled with the row length before each open.
    host::store_be32(p + 8, 0);
    host::store_be32(p + 12, 0);
    sqlda_head(p + 16, "SQLDA   ", 44 * columns + 16, columns, columns);
}

// Adds up the slots that point_row hands out, so both must see the same types and lengths.
int layout_row(char* da) {
    int total = 0;
    for (int j = 1; j <= sqld(da); ++j) {
        const char* v = sqlvar(da, j);
        total += slot_size(var_type(v), var_len(v));
    }
    return total;
}

void point_row(char* da, char* row) {
    char* at = row;
    for (int j = 1; j <= sqld(da); ++j) {
        char* v = sqlvar(da, j);
        const int r = slot_size(var_type(v), var_len(v));
        host::store_be32(v + 4, host::a32(at));
        // The indicator takes the last two bytes of the slot: a slot of 12 at offset 0 has it at
        // 10, and the next column starts at 12.
        host::store_be32(v + 8, host::a32(at + r - 2));
        at += r;
    }
}

bool convert_structure(char* desc) {
    service()->dbcod = 0;
    // The system field is both input and output, so the conversion happens in place, and a second
    // call on the same descriptor would convert it again.
    dbxcmp(desc + kSid, desc + kType, desc + kSid, service(), 8, 8, 8);
    return service()->dbcod == 0;
}

void mark_long_field_column(char* da) {
    // Searches from the last column and changes only the first match met. It must run before
    // layout_row, since the type takes part in the slot size.
    for (int j = sqld(da); j >= 1; --j) {
        char* v = sqlvar(da, j);
        if (var_name(v) == "$CUR_ACC_MET_DATA") {
            host::store_be16(v, 448);
            return;
        }
    }
}

}  // namespace qdb::sel

using namespace qdb::sel;
using qdb::Varchar;

extern "C" {

// Depending on the options it only describes the references, or also selects their rows, and
// writes those only for EXTRACT_COMPONENTS = YES. SIMULATE goes through the same cursor steps
// without writing to the output stream. Failure is told by the return value; *rc is set to 0.
int gspsed(int* rc) {
    const bool traced = global_trace() > 0;
    if (traced) banner("ENTREE GSPSED");
    const int level = routine_trace("GSPSED");
    if (level > 3) {
        gsxf1p("GSPSED", 6);
        gslisp("GSPSED", 6);
    }
    *rc = 0;
    clear_pending();
    int failed = 0, state = 0, cursno = 0, code = 0;
    char cursna[18];
    std::memset(cursna, ' ', 18);
    bool in_bound = false, out_bound = false;
    Gsdbda& da = gsdbda();
    // A run that failed does not release the buffers itself, so leftovers are cleared here.
    da.release();
    char* w = hr().gstrav;
    char* in = w + kInArea;
    const std::string in_label = fixed(kIn, 18), out_label = fixed(kOut, 18);

    auto finish = [&]() {
        if (in_bound) drop_label(kIn, statement());
        if (out_bound) drop_label(kOut, statement());
        Gscrev& r = rec().rev;
        if (state > r.stst) r.stst = state;
        if (traced) banner(failed ? "SORTIE * GSPSED" : "SORTIE GSPSED");
        return failed;
    };
    auto plain = [&](bool purged = false) {
        // State 1 is for failures of getting, declaring or purging a cursor, where no further
        // purge is tried.
        if (purged) state = 1;
        failed = 1;
        return finish();
    };
    // The error of the failing step stays in the service area while the cursor is given back.
    auto give_back = [&](bool close) {
        failed = 1;
        int len = 720, e = 0;
        gserrq(reinterpret_cast<const char*>(service()), &len, &e, 720);
        // Without extraction no cursor was obtained, and the failure only has to be recorded.
        if (cursno > 0) {
            int c = 0;
            if (close) dbclse(&cursno, &c, service());
            dbpuge(&cursno, &c, service());
            if (c == 0) state = 1;
        }
        cursno = 0;
        int got = 0;
        gserrf(&len, reinterpret_cast<char*>(service()), &got, &e, 720);
        return finish();
    };
    // For errors while the cursor is open, so it is closed before the purge; cursor_failure serves
    // the steps where it is not open.
    auto row_failure = [&]() { return give_back(true); };
    auto cursor_failure = [&]() { return give_back(false); };
    auto write_failure = [&]() {
        const std::string t = fixed("GSPSED  - WRITE INTO A DATA STREAM", 80);
        // The text goes in before row_failure, which saves the service area and restores it after
        // the cursor calls, so it survives them.
        std::memcpy(service()->dbor.text, t.data(), 80);
        service()->dbor.len = 80;
        return row_failure();
    };
    auto missing = [&](std::string_view opt) {
        report(service(), "GSPSED", 2020, {fixed(opt, 80)});
        return plain();
    };

    RefList& list = lists().ixf1;
    // An empty list is a success and ends before any option is looked at.
    if (list.count == 0) return finish();
    std::string value;
    if (!option("EXTRACT_COMPONENTS", &value)) return missing("EXTRACT_COMPONENTS");
    bool extract = value == "YES" || value == "SIMULATE";
    const bool write = value == "YES";
    // 0 means no generate list, any positive kind writes the instance descriptions, and 2 adds one
    // description per reference.
    const int genkind = generate_kind();
    bool global = false;
    if (extract) {
        if (!option("IDENTIFICATION", &value)) return missing("IDENTIFICATION");
        global = value == "GLOBAL";
    }
    if (!option("SYMB_VAR", &value)) return missing("SYMB_VAR");
    const bool vars = value == "ALL" || value == "SYSID";
    const std::string mode = fixed(value, 5);
    if (!extract && genkind == 0 && !vars) return finish();
    if (!option("PROCESS_LONG_FIELDS", &value)) return missing("PROCESS_LONG_FIELDS");
    char objrel[27], vuerel[27], sysrel[8];
    int e = 0;
    if (gsvtrl(objrel, vuerel, sysrel, &e, 27, 27, 8)) return plain();
    // Needs both the option and a relation that was found; a nonzero e without a failing return
    // simply switches long fields off.
    const bool long_fields = value == "YES" && e == 0;
    // Long fields need the rows, so they force the selection. With EXTRACT_COMPONENTS = NO, write
    // and global stay false: rows are fetched and long fields processed, but nothing goes to the
    // output stream from here.
    if (long_fields) extract = true;

    if (extract) {
        // The 8 extra bytes cover the indicator at offset 120, just behind the bound length.
        std::memset(in, ' ', kInLen + 8);
        if (!bind_label(kIn, in, kInLen, service())) return plain();
        in_bound = true;
        sqlda_head(in, "SQLDA   ", kInLen, 2, 2);
        std::memset(in + kInZero, 0, 2);
        // Both values share the one zero indicator; the values themselves are put in for each
        // reference.
        sqlda_var(in, 1, 452, 8, in + kInCoid, in + kInZero, "$COID");
        sqlda_var(in, 2, 452, 8, in + kInCompid, in + kInZero, "$COMPID");
    }

    char edbdes[kDescLen], edblsf[kDescLen];
    char prev_coid[8], prev_compid[8], prev_nomtab[27], component[8];
    std::memset(prev_coid, ' ', 8);
    std::memset(prev_compid, ' ', 8);
    std::memset(prev_nomtab, ' ', 27);
    char vuenam[32];
    int nvar = 0, data_len = 0;
    const StreamSlot& out = rec().slots[kOutSlot];
    const StreamSlot& gen = rec().slots[kGenSlot];
    // One number for each kind of description: instance and reference in the generate list, then
    // instance and reference in the output stream.
    int numbers[4] = {0, 0, 0, 0};
    list.pos = 0;
    for (;;) {
        gsxf1r(edbdes, &code, kDescLen);
        if (code != 0) break;
        const bool relation = std::memcmp(edbdes + kNomtab, objrel, 27) == 0;
        if (relation) std::memcpy(edbdes + kKind, "LGFLDREL", 8);
        if (extract) {
            std::memcpy(in + kInCoid, edbdes + kCoid, 8);
            std::memcpy(in + kInCompid, edbdes + kCompid, 8);
        }
        // Compared with the previous reference only, so an instance that comes back later in the
        // list is described again.
        const bool new_instance = std::memcmp(edbdes + kCoid, prev_coid, 8) != 0;
        if (new_instance) {
            // The instance's own description is derived from its first reference. The 35 blanks
            // run past the 27-character table name, so the kind is stored after them.
            std::memcpy(edblsf, edbdes, kDescLen);
            std::memcpy(edblsf + kCompid, "!0000000", 8);
            std::memset(edblsf + kNomtab, ' ', 35);
            std::memcpy(edblsf + kKind, "LOC_SELF", 8);
        }
        // For one instance with tables A, A, B, cursors are made at the first and third reference;
        // the same table under another instance also gets a new one.
        const bool new_cursor =
            extract && !(!new_instance && std::memcmp(edbdes + kNomtab, prev_nomtab, 27) == 0);
        std::memcpy(component, edbdes + kType, 8);
        std::memcpy(prev_coid, edbdes + kCoid, 8);
        std::memcpy(prev_compid, edbdes + kCompid, 8);
        std::memcpy(prev_nomtab, edbdes + kNomtab, 27);

        // Without extraction there is no row to wait for, so descriptions and variables are
        // produced straight from the list.
        if (!extract) {
            service()->dbcod = 0;
            if (genkind > 0 && new_instance) wdesc(gen.name, edblsf, &numbers[0], service(), 20, kDescLen);
            if (service()->dbcod == 0 && genkind == 2) wdesc(gen.name, edbdes, &numbers[1], service(), 20, kDescLen);
            if (service()->dbcod != 0) return write_failure();
            if (vars) {
                dbsvds(edbdes, service(), kDescLen);
                if (service()->dbcod != 0) return row_failure();
            }
            continue;
        }

        if (new_cursor) {
            if (cursno > 0) {
                dbpuge(&cursno, &code, service());
                if (code != 0) return plain(true);
                cursno = 0;
                state = 0;
            }
            // The label refers to the descriptor area, which may be replaced below, so it is
            // dropped first.
            if (out_bound) {
                service()->dbcod = 0;
                drop_label(kOut, service());
                if (service()->dbcod != 0) return plain();
                out_bound = false;
            }
            // The view to select from is the value of a parameter named after the table: 4 + 27 =
            // 31 characters, padded to 32.
            const std::string parm = fixed("$VS_" + std::string(edbdes + kNomtab, 27), 32);
            Varchar pv(32);
            dbk2vf(pv.data(), parm.data(), &code, pv.size(), 32);
            if (code != 0) {
                report(service(), "GSPSED", 2070, {"IN A STRING", "GSPSED", "DBK2VF"});
                return plain();
            }
            Varchar vv(32);
            int flag = 0, pe = 0;
            if (dbparg(pv.data(), vv.data(), &flag, &pe, pv.size(), vv.size())) {
                report(service(), "GSPSED", 2021, {fixed(host::rtrim(parm), 80)});
                return plain();
            }
            put_fixed(vuenam, 32, vv.text());
            if (da.columns == 0) da.allocate(1);
            char* sqlda = da.descriptor();
            // The first describe is only after the number of columns, so room for one entry is
            // enough. An area left from an earlier table is used again.
            sqlda_head(sqlda, "SQLDA   ", 60, 1, 0);
            if (!bind_label(kOut, sqlda, 60, service())) return plain();
            out_bound = true;
            dbgcur(&cursno, cursna, &code, service(), 18);
            if (code != 0) return plain(true);
            char owner[8], table[18];
            int lo = 0, lt = 0, sc = 0;
            const int l27 = 27, m8 = 8, m18 = 18;
            dbspli(vuenam, &l27, owner, &m8, &lo, table, &m18, &lt, &sc, 27, 8, 18);
            int lengths[kTokens];
            std::copy(std::begin(kLengths), std::end(kLengths), lengths);
            lengths[3] = lo;
            lengths[5] = lt;
            const int n = kTokens;
            dbtkld(&n, kKinds, lengths, kStarts, &code);
            if (code != 0) {
                string_failure(service(), "GSPSED", "DBTKLD", code);
                return plain();
            }
            char* text = w + kText;
            const std::string stmt = fixed("SELECT * FROM " + std::string(owner, 8) + "." + std::string(table, 18) +
                                               " WHERE $COID = ? AND $COMPID = ?",
                                           80);
            std::memcpy(text, stmt.data(), 80);
            Varchar vordre(86);
            dbk2vf(vordre.data(), text, &code, vordre.size(), 80);
            if (code != 0) {
                report(service(), "GSPSED", 2070, {"IN A STRING", "GSPSED", "DBK2VF"});
                return plain();
            }
            const int yes = 1;
            dbdecc(&cursno, cursna, owner, table, &yes, vordre.data(), &code, service(), 18, 8, 18, vordre.size());
            if (code != 0) return plain(true);
            state = 2;
            dbdscr(&cursno, out_label.data(), &code, service(), 18);
            if (code != 0) return cursor_failure();
            // The describe stores the full column count even when the area holds fewer entries.
            nvar = sqld(sqlda);
            // Grows but never shrinks within a run: after a table of 12 columns, one of 8 keeps
            // the area for 12.
            if (nvar > da.columns) da.allocate(nvar);
            sqlda = da.descriptor();
            service()->dbcod = 0;
            drop_label(kOut, service());
            out_bound = false;
            if (service()->dbcod != 0) return cursor_failure();
            // Bound anew with the real length, since the label still covered 60 bytes at the old
            // place.
            if (!bind_label(kOut, sqlda, 16 + 44 * da.columns, service())) return cursor_failure();
            out_bound = true;
            // Tells the second describe that there is room for every column, so that it fills in
            // the entries.
            host::store_be16(sqlda + 12, std::uint16_t(nvar));
            dbdscr(&cursno, out_label.data(), &code, service(), 18);
            if (code != 0) return cursor_failure();
            // Capping and marking change lengths and types, so both come before the row is
            // measured.
            cap_columns(sqlda);
            if (relation) mark_long_field_column(sqlda);
            data_len = layout_row(sqlda);
            // Rounds up past the next multiple of 4: 10 bytes give 12, and 12 give 16. The buffer
            // may move, which point_row makes good before the next open.
            if (std::size_t(data_len) > da.row.size()) da.row.resize(std::size_t(data_len / 4 + 1) * 4, '\0');
        }

        // Open and fetch, for every reference.
        char* sqlda = da.descriptor();
        // Without this, bytes of the previous reference's row could remain behind shorter values
        // and be written out.
        std::memset(da.row.data(), 0, std::size_t(data_len));
        host::store_be32(da.record.data() + 8, std::uint32_t(data_len));
        point_row(sqlda, da.row.data());
        const int yes = 1;
        dbopec(&cursno, &yes, in_label.data(), &code, service(), 18);
        if (code != 0) return cursor_failure();
        int rows = 0;
        for (;;) {
            dbftch(&cursno, out_label.data(), &code, service(), 18);
            if (code == 100) {
                // Closed but not purged, so the next reference of the same table and instance can
                // open it again.
                dbclse(&cursno, &code, service());
                if (code != 0) return cursor_failure();
                break;
            }
            if (code != 0) return row_failure();
            // Descriptions wait for the first row, so a reference that selects nothing leaves no
            // trace in either stream. The order in the output stream is descriptions, descriptor
            // record, row.
            if (++rows == 1) {
                service()->dbcod = 0;
                if (genkind > 0) {
                    if (new_instance) wdesc(gen.name, edblsf, &numbers[0], service(), 20, kDescLen);
                    if (service()->dbcod == 0 && genkind == 2)
                        wdesc(gen.name, edbdes, &numbers[1], service(), 20, kDescLen);
                    if (service()->dbcod != 0) return write_failure();
                }
                if (new_instance) {
                    // Comes after the generate list is written, which therefore keeps the system
                    // identifiers unconverted.
                    if (global && !convert_structure(edblsf)) return row_failure();
                    if (write) {
                        wdesc(out.name, edblsf, &numbers[2], service(), 20, kDescLen);
                        if (service()->dbcod != 0) return write_failure();
                    }
                }
                if (global && !convert_structure(edbdes)) return row_failure();
                if (write) {
                    wdesc(out.name, edbdes, &numbers[3], service(), 20, kDescLen);
                    if (service()->dbcod != 0) return write_failure();
                }
                // References that reuse the cursor share its layout, so the descriptor record is
                // not repeated for them.
                if (new_cursor && write) {
                    // Storage addresses mean nothing in a stream, so they go out as positions in
                    // the row: a column behind a 12-byte slot gets 13. They are turned back before
                    // the error check, because later steps use the same area.
                    addresses_to_positions(sqlda, da.row.data());
                    wdbda(out.name, da.record.data(), service(), 20, da.record.size());
                    positions_to_addresses(sqlda, da.row.data());
                    if (service()->dbcod != 0) return write_failure();
                }
            }
            if (relation && long_fields) {
                const int g = global ? 1 : 0;
                // Runs before the row is written, and gspelh after it, so the two enclose the
                // output of a relation's row.
                if (gspelg(&g, component, edbdes, sqlda, 8, kDescLen)) return row_failure();
            }
            if (write) {
                service()->dbcod = 0;
                wdata(out.name, &data_len, da.row.data(), service(), 20, std::size_t(data_len));
                if (service()->dbcod != 0) return write_failure();
            }
            if (vars) {
                service()->dbcod = 0;
                dbsvsq(vuenam, sqlda, mode.data(), service(), 32, 5);
                if (service()->dbcod != 0) return row_failure();
            }
            if (relation && long_fields) {
                if (gspelh()) return row_failure();
                // Forces a new cursor for the next reference even in the same table. prev_coid is
                // kept, so the instance is not described a second time.
                std::memset(prev_compid, ' ', 8);
                std::memset(prev_nomtab, ' ', 27);
            }
        }
    }

    if (extract) {
        service()->dbcod = 0;
        drop_label(kIn, service());
        if (service()->dbcod != 0) return plain();
        // Keeps finish from dropping the label again.
        in_bound = false;
        if (cursno > 0) {
            dbpuge(&cursno, &code, service());
            if (code != 0) return plain(true);
        }
        cursno = 0;
        // With the cursor purged, finish has nothing to raise in the recorded state.
        state = 0;
        if (out_bound) {
            drop_label(kOut, service());
            if (service()->dbcod != 0) return plain();
            out_bound = false;
        }
        // Comes after the output label is dropped, since that label refers to this storage.
        da.release();
    }
    return finish();
}

}  // extern "C"
