// INSERT: the instances of the input stream checked record by record and inserted row by row
// through one prepared statement per run of components of one name, the long fields that follow
// their relation rows written anew, the generate list kept.
#include <algorithm>
#include <array>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/modify.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "host/dbdriver/sqlda.h"
#include "qdbfront/sql/sql.h"
#include "qdbfront/streams/streams.h"

namespace qdb::cmd::mod {

namespace {

// Distinct from 0, which means go on, and from the failure codes, which are negative. walk turns
// it into finish(), so it never reaches the caller.
constexpr int kEnd = 1;  // the walk ends normally

// The fields the statement's descriptor points at: they live in host storage.
struct RowFields {
    // The identifier bound to $COID: a new one from dbsysi, or the stream's own when no new
    // identifiers are asked for.
    char cnewid[8];
    char zero[4][4];  // not-null indicators: the key, the reference's two columns, values without one
    char cractm[8];
    // Two bytes of big-endian length followed by up to 254 bytes of reference data, which makes
    // the 256.
    char adatan[256];
    // The descriptor DESCRIBE fills for the view; the next one, l03, is what gsqlda makes from it
    // and what EXECUTE uses.
    char l02[kAreaLen];
    char l03[kAreaLen];
};

// Allocated and zeroed once, on first use, then shared by all insertions, so contents survive from
// one instance to the next. Host storage is needed because the descriptor holds 32-bit addresses
// of these fields.
RowFields& fields() {
    static RowFields* f = [] {
        auto* p = static_cast<RowFields*>(host::ptr(host::arena_alloc(sizeof(RowFields))));
        std::memset(p, 0, sizeof(RowFields));
        return p;
    }();
    return *f;
}


// A row's value and indicator positions checked against its data record: neither may point outside.
bool within(const char* entry_dbda, const Read& data) {
    // Both positions count from 1 and are big-endian. With a record of 20 bytes, a 4-byte value at
    // 17 ends at byte 20 and passes, while one at 18 is refused. An indicator takes two bytes, so
    // 19 is its last valid position; 0 means the value has none.
    const long pos = std::int32_t(host::load_be32(entry_dbda + 4));
    const long ind = std::int32_t(host::load_be32(entry_dbda + 8));
    if (pos < 1 || pos > data.len) return false;
    const long n = value_extent(entry_dbda, data.text() + pos - 1, data.len - pos + 1);
    if (n < 0 || pos - 1 + n > data.len) return false;
    return ind == 0 || (ind >= 1 && ind + 1 <= data.len);
}

class Insertion {
public:
    // A subtract slot of 0 means that no subtract list was given, so the slot is tested before its
    // value is looked at.
    Insertion(int* nocoro, std::string curins, std::string curgls, int islid, int islsl, int islplf)
        : nocoro_(nocoro), curins_(std::move(curins)), curgls_(std::move(curgls)), listed_(!blank(curgls_)),
          global_(slot_is(islid, "GLOBAL")),
          subtract_comp_(islsl != 0 && slot_is(islsl, "COMP")), process_lf_(slot_is(islplf, "YES")) {}

    // Returns 0 or a negative failure code; the trace lines frame the walk and do not affect it.
    int run() {
        traced_ = global_trace() > 0;
        if (traced_) trace_line(" GSISRT: DEBUT");
        const int code = walk();
        if (traced_) trace_line(" GSISRT: FIN, IRETCO = " + i11(code) + " NOCORO = " + i11(*nocoro_));
        return code;
    }

private:
    // Fails with code after the clean-up of its letter: A purges the statement, B removes the
    // descriptor label, C the description label.
    int fail(int code, char cleanup, std::string_view label) {
        // Traced before the clean-up, and the clean-up answers into spare areas, so the codes of
        // the failure itself are what the caller finds. The letters nest: A does all that B does,
        // B all that C does, and N does nothing.
        if (traced_) trace_line(" GSISRT : " + std::string(label) + " , DBCOD  = " + i11(service()->dbcod));
        Dbca spare{};
        if (cleanup == 'A') run_spare("PURGE $QLM_GSISRT_S ; ", spare);
        if (cleanup == 'A' || cleanup == 'B') dblabd(kL03.data(), &spare, 18);
        if (cleanup != 'N') dblabd(kL02.data(), &spare, 18);
        return code;
    }
    int fail_copy(int code, char cleanup, std::string_view label) {
        // Used where a called service or stream failed; places that report through error()
        // themselves call fail directly.
        copy_stream();
        return fail(code, cleanup, label);
    }
    static inline const std::string kL02 = fixed("$QLM_GSISRT_L02", 18), kL03 = fixed("$QLM_GSISRT_L03", 18);
    static void run_spare(std::string_view text, Dbca& spare) {
        const std::string t = fixed(text, 30);
        Dbca s2{};
        dbexec(t.data(), &spare, &s2, t.size());
    }
    // LOC_SELF opens an instance, so a description with the same key but this identification
    // already belongs to the next one.
    bool same_coi() const { return coi_is(key_) && identification() != "LOC_SELF"; }
    // Position 60 counts from 1: these are the eight bytes at cdescr + 59 that dbxcmp is given
    // elsewhere.
    std::string_view component() const { return cdescr(60, 8); }

    // Expects the instance's own description in cdescr and the stream just after it. It goes
    // through the instance's rows, preparing a statement when the component name changes, and
    // stops at the end of the stream or at the next instance.
    int walk() {
        key_ = coi_key();
        const int gen = slot_of("GEN_NEW_COID");
        if (gen == 0) {
            error("GSISRT", 2070, {i11(1), "ORSPAR", "CALLED BY GSISRT"});
            return -9750;
        }
        new_ids_ = slot_is(gen, "YES");
        RowFields& f = fields();
        if (new_ids_) dbsysi(f.cnewid, 8);
        else std::memcpy(f.cnewid, rec().comm.cdescr + 16, 8);
        if (traced_) trace_line(std::string(new_ids_ ? " GSISRT: CNEWID = -" : " GSISRT: COLDID = -") + std::string(f.cnewid, 8));
        const int alen = kAreaLen;
        service()->dbcod = 0;
        // The label gives the storage the name that DESCRIBE uses in its statement text. L02 is
        // made first and L03 second, so a failure on L03 has just L02 to remove.
        dblabw(kL02.data(), f.l02, &alen, service(), 18);
        if (service()->dbcod != 0) return fail_copy(-9570, 'N', "5010 DBLABW");
        dblabw(kL03.data(), f.l03, &alen, service(), 18);
        if (service()->dbcod != 0) return fail_copy(-9570, 'C', "5020 DBLABW");
        // With true the read goes on to the next description, so its result is put into cdescr
        // without a check of its kind; with false it takes the next record.
        Read r = read(curins_, true);
        *nocoro_ = r.number;
        if (r.e != 0) return fail_copy(-9760, 'B', "5030 RXXXX");
        to_cdescr(r);
        count_ = 1;
        // Blank at first, so the first component name differs and gets its statement prepared.
        current_.assign(8, ' ');
        bool prepare_next = true;
        for (;;) {
            // Preparing also consumes the DBDA record that follows the description, so it comes
            // before the subtract question even when the row turns out to be subtracted.
            if (prepare_next && component() != current_) {
                if (const int c = prepare()) return c;
            }
            prepare_next = true;
            if (subtract_comp_) {
                int e = 0;
                gsubcp(&e);
                if (e != 0) {
                    const int c = skip_subtracted();
                    if (c == kEnd) return finish();
                    if (c != 0) return c;
                    // skip_subtracted has put a new description in cdescr; the top of the loop
                    // prepares for it if its component is another, then asks gsubcp about it.
                    continue;
                }
            }
            // next_read stays false when the row step has already placed the following description
            // in cdescr, as it does after a long field; reading again would lose that description.
            bool next_read = false, unprocessed = false;
            if (const int c = row(&next_read, &unprocessed)) return c == kEnd ? finish() : c;
            if (next_read) {
                // Normally the next record is the next description. After a refused relation row,
                // the information and data records of its long field still lie ahead, so
                // lf_passed_ makes this read go on to a description.
                r = read(curins_, lf_passed_);
                lf_passed_ = false;
                *nocoro_ = r.number;
                if (r.e == 610) return finish();
                if (r.e != 0) return fail_copy(-9760, 'A', "5230 RXXXX");
                to_cdescr(r);
                ++count_;
            }
            // The description that ends the walk stays in cdescr, and its number in nocoro;
            // InsertCommand starts the next instance from them.
            if (!same_coi()) return finish();
            // Another row of the same run: the prepared statement and the copy of the DBDA record
            // are used again.
            if (component() == current_) {
                prepare_next = false;
                continue;
            }
            // A new component: its statement replaces this one.
            if (!unprocessed && mod::run("PURGE $QLM_GSISRT_S ; ", 30) != 0) return fail_copy(-9580, 'B', "5240 PURGE");
        }
    }

    // Passes over subtracted components (and the long field of a subtracted relation row).
    int skip_subtracted() {
        // Ends with 0 at a description the caller must deal with, with kEnd when the instance or
        // the stream is over, or with a failure code.
        for (;;) {
            Read r = read(curins_, true);
            *nocoro_ = r.number;
            if (r.e == 610) return kEnd;
            if (r.e != 0) return fail_copy(-9760, 'A', "5180 RXXXX");
            to_cdescr(r);
            ++count_;
            // The long field of a subtracted relation row has no row of its own to insert, so its
            // description is passed over without asking gsubcp.
            if (identification() == "LNGFIELD") {
                if (traced_) trace_line(" GSISRT: SUB REL L F -");
                r = read(curins_, true);
                *nocoro_ = r.number;
                if (r.e == 610) return kEnd;
                if (r.e != 0) return fail_copy(-97600, 'A', "51800 RXXXX");
                to_cdescr(r);
                ++count_;
            }
            if (!same_coi()) return kEnd;
            // The old statement is given up here, and gsubcp is not asked: the caller has to
            // prepare for the new component first and then asks itself.
            if (component() != current_) {
                if (mod::run("PURGE $QLM_GSISRT_S ; ", 30) != 0) return fail_copy(-9580, 'B', "5240 PURGE");
                return 0;
            }
            int e = 0;
            gsubcp(&e);
            if (e == 0) return 0;
        }
    }

    // Turns the DBDA record of a run into a prepared INSERT: the component name leads to its view,
    // the view's description is matched with the stream's descriptor, and the resulting columns
    // make the statement text.
    int prepare() {
        std::string local(component());
        if (global_) {
            char structure[8] = {};
            service()->dbcod = 0;
            dbxcmp(rec().comm.cdescr + 59, structure, local.data(), service(), 8, 8, 8);
            if (service()->dbcod != 0) return fail_copy(-9700, 'B', "5040 DBXCMP");
        }
        // Holds the name as the stream writes it, not the translated one in local, because it is
        // compared with the descriptions still to come.
        current_ = std::string(component());
        Read r = read(curins_, false);
        *nocoro_ = r.number;
        if (r.e != 0) return fail_copy(-9760, 'B', "5080 RXXXX");
        // The copy is zero past the record, as it is made anew for each run.
        const std::size_t n = std::min<std::size_t>(std::size_t(r.len), dbda_.size());
        std::memcpy(dbda_.data(), r.text(), n);
        // Clears what a longer predecessor left. After a record of 500 bytes, one of 300 has bytes
        // 300 to 499 zeroed, so no old column entry can be taken for a new one.
        if (dbda_len_ > n) std::memset(dbda_.data() + n, 0, dbda_len_ - n);
        dbda_len_ = n;
        // The rank of the component in $COMPID selects the view name of the same rank in $VIEWNOM.
        int rank = 0, e = 0;
        if (gsfira("$COMPID", local.data(), &rank, &e, 7, 8)) {
            error("GSISRT", 2070, {i11(e), "GSFIRA", "CALLED BY GSISRT"});
            return fail(-9500, 'B', "5090 GSFIRA");
        }
        char view[80];
        if (gsfval("$VIEWNOM", view, &rank, &e, 8, 80) && e != 10) {
            error("GSISRT", 2070, {i11(e), "GSFVAL", "CALLED BY GSISRT"});
            return fail(-9510, 'B', "5100 GSFVAL");
        }
        const std::string_view v(view, 80);
        std::string& text = statement_text();
        // This cursor exists to have the view described; it is purged again below and no row is
        // fetched through it.
        text.assign("DECLARE $QLM_GSISRT_C CURSOR FOR SELECT * FROM ").append(v).append(" ; ");
        if (mod::run(text, 150) != 0)
            return fail_copy(-9580, 'B', "5110 DECLARE");
        RowFields& f = fields();
        // Tells DESCRIBE how many column entries the descriptor has room for; it has to be set
        // before the statement runs.
        host::store_be16(f.l02 + 12, 256);
        if (mod::run("DESCRIBE $QLM_GSISRT_C INTO DESCRIPTOR :$QLM_GSISRT_L02 ; ", 80) != 0) {
            copy_stream();
            Dbca spare{};
            run_spare("PURGE $QLM_GSISRT_C ; ", spare);
            return fail(-9580, 'B', "5120 DESCRIBE");
        }
        if (mod::run("PURGE $QLM_GSISRT_C ; ", 30) != 0) return fail_copy(-9580, 'B', "5130 PURGE");
        // An answer here is no failure: a missing column that must have a value fails the execution.
        if (dbda_.size() >= 16 + kSqldaHead && sqld(dbda_.data() + 16) <= 255) {
            gsqlda(dbda_.data() + 16, f.l02, f.l03, &e);
        } else {
            host::store_be16(f.l03 + 14, 0);
            e = 8760;
        }
        if (e != 0 && traced_) trace_line(" GSISRT : 8770 GSQLDA IRETC  = " + i11(e));
        // Removes a statement left under this name by an earlier run. Its answer is ignored, as
        // there may be none.
        mod::run("PURGE $QLM_GSISRT_S ; ", 30);
        sqld3_ = sqld(f.l03);
        text.assign("PREPARE $QLM_GSISRT_S FROM INSERT INTO ").append(v.substr(0, 27)).append(" ( ");
        // Names and markers follow the order of the entries in l03, so marker i belongs to entry
        // i, which is what bind relies on. Two entries A and B give "( A, B ) VALUES ( ?, ? )".
        for (int i = 1; i <= sqld3_; ++i) {
            const char* en = entry_of(f.l03, i);
            // The length comes from the descriptor and is held to the 30 bytes the name has in its
            // entry.
            const int nl = std::clamp<int>(std::int16_t(host::load_be16(en + 12)), 0, 30);
            text.append(en + 14, std::size_t(nl));
            if (i < sqld3_) text += ", ";
        }
        text += " ) VALUES ( ?";
        for (int j = 2; j <= sqld3_; ++j) text += ", ?";
        text += " ) ; ";
        // A text longer than the command area is reported and not cut, since a shortened INSERT
        // would name other columns.
        if (text.size() > sizeof rec().comm.cordre) {
            error("GSISRT", 328);
            return fail(-9550, 'B', "5150");
        }
        if (mod::run(text, text.size()) != 0) return fail_copy(-9580, 'B', "5160 PREPARE");
        return 0;
    }

    // One row: its data record bound and executed; the long field of a relation row written after.
    int row(bool* next_read, bool* unprocessed) {
        Read data;
        // Descriptor records are passed over: prepare has already kept the one that describes this
        // run.
        do {
            data = read(curins_, false);
            *nocoro_ = data.number;
            if (data.e != 0) return fail_copy(-9760, 'A', "5190 RXXXX");
        } while (data.kind == 'A');
        const bool relation = identification() == "LGFLDREL";
        RowFields& f = fields();
        int new_len = 0;
        // The mapped reference has to be in the row fields before bind, which points the two
        // reference columns at them.
        if (relation) {
            if (traced_) trace_line(" GSISRT: REL LF " + slot_value(slot_of("PROCESS_LONG_FIELDS")));
            if (!process_lf_) return pass_relation(unprocessed);
            if (const int c = map_reference(data, &new_len)) return c;
        }
        int glnum = 0;
        // glnum receives the number of the entry written for the row and is passed to gsislf,
        // which may write an entry for the long field.
        if (listed_ && write_desc(curgls_, rec().comm.cdescr, &glnum) != 0)
            return fail_copy(-9740, 'A', "5200 WDESC");
        if (!bind(data, relation)) {
            error("GSISRT", 630, {fixed(curins_, 80)});
            return fail(-9760, 'A', "5190 DATA");
        }
        (void)f;
        if (mod::run("EXECUTE $QLM_GSISRT_S USING DESCRIPTOR :$QLM_GSISRT_L03 ; ", 80) != 0) {
            // This pair of codes refuses the single row and not the command: the row is left out
            // and the walk goes on with the next description.
            if (statement()->dbcod == 10 && service()->dbcod == 105) {
                if (traced_) trace_line(" GSISRT: COR INV ");
                if (relation) {
                    if (traced_) trace_line(" GSISRT: L F INV ");
                    // Moves to the description of the refused row's long field; the flag set below
                    // makes the walk's next read pass its remaining records.
                    const Read r = read(curins_, true);
                    *nocoro_ = r.number;
                    if (r.e != 0) return fail_copy(-95800, 'A', "52100 RXXXX");
                    lf_passed_ = true;
                }
                *next_read = true;
                return 0;
            }
            return fail_copy(-9580, 'A', "5210 EXECUTE");
        }
        if (!relation) {
            *next_read = true;
            return 0;
        }
        int ret = 0, nocorl = glnum;
        // gsislf takes the method by pointer and length, so it gets its own copy of the eight
        // bytes.
        const std::string accmet(f.cractm, 8);
        gsislf(curins_.data(), &count_, curgls_.data(), accmet.data(), f.adatan, &new_len, &nocorl, nocoro_, &ret, 19,
               19, 8, 256);
        if (traced_) trace_line(" GSISLF: IRETC  = " + i11(ret));
        // 860 says that the stream ended with the long field, which was stored in full, so the
        // insertion ends normally.
        if (ret == 860) return kEnd;
        if (ret != 0) return fail(-50700, 'B', "50700 GSISLF");
        return 0;
    }

    // PROCESS_LONG_FIELDS other than YES: the relation row and its long field are passed over.
    int pass_relation(bool* unprocessed) {
        // The first read reaches the description of the long field, the second the one after it.
        // That one is left in cdescr, so the walk must not read again; next_read therefore stays
        // false.
        Read r = read(curins_, true);
        *nocoro_ = r.number;
        if (r.e != 0) return fail_copy(-97620, 'A', "51820 RXXXX");
        r = read(curins_, true);
        *nocoro_ = r.number;
        if (r.e == 610) return kEnd;
        if (r.e != 0) return fail_copy(-97640, 'A', "51840 RXXXX");
        to_cdescr(r);
        ++count_;
        *unprocessed = true;
        return 0;
    }

    // The long field's reference of the row, in this database's form and new when new
    // identifiers are asked for.
    int map_reference(const Read& data, int* new_len) {
        // Value positions of the two reference columns in the data record, counted from 1. They
        // stay 0 when the descriptor does not name the column, and the range test below then
        // refuses the row.
        long pm = 0, pd = 0;
        const char* d = dbda_.data() + 16;
        const int n = sqld(d);
        for (int j = 1; j <= n && j <= 255; ++j) {
            const char* en = entry_of(d, j);
            if (name30(en) == fixed("$CUR_ACC_MET", 30)) pm = std::int32_t(host::load_be32(en + 4));
            if (name30(en) == fixed("$CUR_ACC_MET_DATA", 30)) pd = std::int32_t(host::load_be32(en + 4));
        }
        // A reference outside the record is no reference: the row is refused.
        const bool ok = pm >= 1 && pm + 7 <= data.len && pd >= 1 && pd + 1 <= data.len;
        // The length is read only once its two bytes are known to lie in the record. With pd = 11
        // and a length of 20, the data ends at byte 32, so the record must have at least 32 bytes.
        const int len = ok ? std::int16_t(host::load_be16(data.text() + pd - 1)) : -1;
        if (!ok || len < 0 || len > 254 || pd + 1 + len > data.len) {
            error("GSISRT", 630, {fixed(curins_, 80)});
            return fail(-97610, 'A', "51810 LF REF");
        }
        const std::string lfacmt(data.text() + pm - 1, 8);
        std::string mdata(data.text() + pd + 1, std::size_t(len)), mmeth = lfacmt;
        int mlen = len;
        // From the global to the local form. The returned length is clamped to the 254 bytes of
        // out before it is used to copy from it.
        if (global_) {
            char out[254], meth[8];
            service()->dbcod = 0;
            dbxlfm(lfacmt.data(), mdata.data(), &len, meth, out, &mlen, service(), 8, mdata.size(), 8, 254);
            if (traced_) trace_line(" DBXLFM = " + i11(service()->dbcod));
            if (service()->dbcod != 0) return fail_copy(-97610, 'A', "51810 DBXLFM");
            mlen = std::clamp(mlen, 0, 254);
            mmeth.assign(meth, 8);
            mdata.assign(out, std::size_t(mlen));
        }
        RowFields& f = fields();
        std::memset(f.adatan, ' ', sizeof f.adatan);
        // dblfgd writes the new reference data just behind the length prefix; without new
        // identifiers the reference of the stream is kept, translated if need be.
        if (new_ids_) {
            statement()->dbcod = 0;
            service()->dbcod = 0;
            int nl = 0;
            dblfgd(mmeth.data(), mdata.data(), &mlen, f.adatan + 2, &nl, statement(), service(), 8, mdata.size(), 254);
            if (traced_) trace_line(" DBLFGD = " + i11(statement()->dbcod));
            if (statement()->dbcod != 0) return fail_copy(-97610, 'A', "51810 DBLFGD");
            *new_len = std::clamp(nl, 0, 254);
        } else {
            std::memcpy(f.adatan + 2, mdata.data(), mdata.size());
            *new_len = mlen;
        }
        // Stored after either branch, as both leave new_len between 0 and 254.
        host::store_be16(f.adatan, std::uint16_t(*new_len));
        std::memcpy(f.cractm, mmeth.data(), 8);
        if (traced_) {
            trace_line("LFACMT = " + lfacmt + "-" + "LFAMDT = " + std::string(data.text() + pd - 1, std::size_t(len) + 2) + "|");
            trace_line("CRACTM = " + mmeth + "-" + "ADATAN = " + std::string(f.adatan, std::size_t(*new_len) + 2) + "|");
        }
        return 0;
    }

    // Points each marker's value and indicator into the data record, or at the instance's
    // identifier and the long field's new reference.
    bool bind(const Read& data, bool relation) {
        // Must run for every row, because the addresses it stores point into that row's record.
        // False means that a column has no counterpart in the stream's descriptor, or that its
        // positions leave the record.
        RowFields& f = fields();
        const char* d = dbda_.data() + 16;
        const int n = std::min(sqld(d), 255);
        // Zero as an indicator means not null, so one cleared table serves all values that bring
        // no indicator of their own.
        std::memset(f.zero, 0, sizeof f.zero);
        // Addresses of the fields and of the record's bytes, by their distance from where each begins.
        const host::A32 fields_at = host::a32(&f), record_at = host::a32(data.text());
        auto field = [&](const char* p) { return fields_at + host::A32(p - reinterpret_cast<const char*>(&f)); };
        for (int i = 1; i <= sqld3_; ++i) {
            char* e = f.l03 + kSqldaHead + kSqlvarSize * std::size_t(i - 1);
            const std::string_view nm = name30(e);
            if (global_trace() > 1) trace_line(" GSISRT: CNAMT3 = " + std::string(nm));
            host::A32 at = 0, ind = 0;
            static const std::string kCoid = fixed("$COID", 30), kMethod = fixed("$CUR_ACC_MET", 30),
                                     kData = fixed("$CUR_ACC_MET_DATA", 30);
            // The three special columns are matched first, so their values come from the row
            // fields even though the stream's descriptor may hold entries for them.
            if (nm == kCoid) {
                at = field(f.cnewid), ind = field(f.zero[0]);
            } else if (relation && nm == kMethod) {
                at = field(f.cractm), ind = field(f.zero[1]);
            } else if (relation && nm == kData) {
                at = field(f.adatan), ind = field(f.zero[2]);
            } else {
                // Matching goes by the full 30-character name, since the view's columns need not
                // have the order of the stream's.
                int j = 1;
                while (j <= n && name30(entry_of(d, j)) != nm) ++j;
                if (j > n) return false;
                const char* src = entry_of(d, j);
                if (!within(src, data)) return false;
                const long pos = std::int32_t(host::load_be32(src + 4)), pi = std::int32_t(host::load_be32(src + 8));
                at = record_at + host::A32(pos - 1);
                // Position 0 means that the record carries no indicator; the marker then gets the
                // shared not-null one.
                ind = pi == 0 ? field(f.zero[3]) : record_at + host::A32(pi - 1);
            }
            // Offsets 4 and 8 of an entry held positions in the stream's descriptor; here they
            // receive addresses, big-endian like the rest of the descriptor.
            host::store_be32(e + 4, at);
            host::store_be32(e + 8, ind);
        }
        return true;
    }

    // Gives things back in the reverse order of their making. The letter on each failure covers
    // what is still left: after the purge both labels, then L02, then nothing.
    int finish() {
        if (mod::run("PURGE $QLM_GSISRT_S ; ", 30) != 0) return fail_copy(-9580, 'B', "5250 PURGE");
        service()->dbcod = 0;
        dblabd(kL03.data(), service(), 18);
        if (service()->dbcod != 0) return fail_copy(-9710, 'C', "5260 DBLABD");
        dblabd(kL02.data(), service(), 18);
        if (service()->dbcod != 0) return fail_copy(-9710, 'N', "5270 DBLABD");
        return 0;
    }

    // Belongs to the caller and follows the stream: it is updated after each read, so it is right
    // on failure too.
    int* nocoro_;
    std::string curins_, curgls_;
    bool listed_;  // a generate list is written: asked once, not for every row
    bool global_, subtract_comp_, process_lf_;
    // lf_passed_ carries over from a refused relation row to the next read of the walk, which
    // clears it.
    bool traced_ = false, new_ids_ = false, lf_passed_ = false;
    std::string key_, current_;
    // The run's DBDA record: kept from one instance to the next, zero past the last record.
    static std::string& dbda_buffer() {
        static std::string b(11296, '\0');
        return b;
    }
    // How many leading bytes of the shared buffer may be other than zero. It is static like the
    // buffer, as the next instance has to clear what this one left.
    static inline std::size_t dbda_len_ = 11296;
    std::string& dbda_ = dbda_buffer();
    // The statement texts made here, in storage kept from one instance to the next.
    static std::string& statement_text() {
        // The returned text still holds the previous statement, so its users begin with assign.
        static std::string t;
        return t;
    }
    // sqld3_ is the number of entries in l03, set by prepare and used by bind for each row of the
    // run.
    int count_ = 0, sqld3_ = 0;
};

// The long field after an inserted relation row, written anew under the row's reference.
class LongFieldCopy {
public:
    // Skips the two length bytes and copies the data, so the object does not depend on the
    // caller's field afterwards. A length outside 0 to 254 is clamped.
    LongFieldCopy(std::string curins, std::string curgls, std::string accmet, const char* adatac, int ldatac,
                  bool check = false)
        : curins_(std::move(curins)), curgls_(std::move(curgls)), accmet_(std::move(accmet)),
          data_(adatac + 2, std::size_t(std::clamp(ldatac, 0, 254))), check_(check) {}

    int run(int* nocorl, int* nocoro) {
        const bool traced = global_trace() > 0;
        if (traced) trace_line(" GSISLF: DEBUT " + curins_ + curgls_ + accmet_);
        const int code = copy(nocorl, nocoro);
        if (traced) trace_line(" GSISLF: FIN, IRETCO = " + i11(code));
        return code;
    }

private:
    // Opening, closing and purging take the same arguments, so they share this call. Both areas
    // are cleared first, and the code in g decides.
    int lf(int (*op)(const char*, const char*, Dbca*, Dbca*, size_t, size_t), Dbca* g, Dbca* l) {
        g->dbcod = 0;
        l->dbcod = 0;
        op(accmet_.data(), kOper.data(), g, l, 8, 18);
        return g->dbcod;
    }
    // Closes before it purges, and uses areas of its own so that the codes of the original failure
    // stay in statement() and service(). The flags say how far the long field had got: not opened,
    // purge alone; opened, both.
    int failed(int code, bool close, bool purge) {
        copy_stream();
        Dbca g{}, l{};
        if (close) lf(dblfcw, &g, &l);
        if (purge) lf(dblfpw, &g, &l);
        return code;
    }

    // Expects the stream at the long field's description, followed by the information record and
    // the data records. On success the description after them is in cdescr, unless the stream
    // ended, which gives 860.
    int copy(int* nocorl, int* nocoro) {
        Read r = read(curins_, false);
        *nocoro = r.number;
        if (r.e != 0) return failed(-9000, false, false);
        to_cdescr(r);
        if (check_ && identification() != "LNGFIELD") {
            // Only a long field's own record may follow its relation row.
            error("GSUPLG", 640, {fixed("$CURINSTREAM", 80), i11(r.number)});
            rec().rev.stst = 1;
            return -9000;
        }
        std::array<char, 348> desc;
        // Kept aside because the generate list gets it after the long field is complete; a failure
        // on the way leaves no entry for it.
        std::memcpy(desc.data(), rec().comm.cdescr, 348);
        r = read(curins_, false);
        *nocoro = r.number;
        if (r.e != 0) return failed(-9010, false, false);
        // Copied because r is used again for the data records, while update_info needs this record
        // at the end.
        const std::string info(r.view());
        // Laid out as the selection writes it: the former method at 24, its data's length at 32.
        if (info.size() > 34 && !blank(std::string_view(info).substr(24, 8))) {
            const std::string om = info.substr(24, 8);
            // Held to 254 and then to what the record really contains: a length of 20 in a record
            // of 40 bytes yields the 6 bytes from offset 34 on.
            const int ol = std::clamp<int>(std::int16_t(host::load_be16(info.data() + 32)), 0, 254);
            std::string od(info.data() + 34, std::min<std::size_t>(std::size_t(ol), info.size() - 34));
            const int oln = int(od.size()), ln = int(data_.size());
            statement()->dbcod = 0;
            dblfpm(accmet_.data(), data_.data(), &ln, om.data(), od.data(), &oln, statement(), service(), 8,
                   data_.size(), 8, od.size());
            if (statement()->dbcod != 0) return failed(-9020, false, false);
        }
        const int ln = int(data_.size());
        statement()->dbcod = 0;
        // The new long field is set up, then opened, and only then written. From here on, a
        // failure has to purge, and after the opening close as well.
        dblfiw(accmet_.data(), kOper.data(), data_.data(), &ln, statement(), service(), 8, 18, data_.size());
        if (statement()->dbcod != 0) return failed(-9030, false, false);
        if (lf(dblfow, statement(), service()) != 0) return failed(-9040, false, true);
        r = read(curins_, false);
        *nocoro = r.number;
        if (r.e != 0) return failed(-9050, true, true);
        bool ended = false;
        // Writes the record in hand, then reads ahead. The read that ends the loop has either met
        // the end of the stream or fetched the next record, which must not be lost and goes into
        // cdescr below.
        for (;;) {
            statement()->dbcod = 0;
            dblfwr(accmet_.data(), kOper.data(), r.text(), &r.len, statement(), service(), 8, 18, std::size_t(r.len));
            if (statement()->dbcod != 0) return failed(-9060, true, true);
            r = read(curins_, false);
            *nocoro = r.number;
            if (r.e == 610) {
                ended = true;
                break;
            }
            if (r.e != 0) return failed(-9070, true, true);
            if (r.kind != 'D') break;
        }
        if (lf(dblfcw, statement(), service()) != 0) return failed(-9080, false, true);
        if (lf(dblfpw, statement(), service()) != 0) return failed(-9090, false, false);
        if (!blank(curgls_) && write_desc(curgls_, desc.data(), nocorl) != 0) return failed(-9100, false, false);
        update_info(info);
        // Reported only now, so that a long field at the end of the stream is still closed, listed
        // and given its information values.
        if (ended) return 860;
        to_cdescr(r);
        return 0;
    }

    // The information row of the new long field takes the values the information record carries,
    // but for its key; a failure here leaves the row the long-field layer made.
    void update_info(const std::string& info) {
        // The descriptor starts at offset 288 and its column count lies 14 bytes further on, at
        // 302. Anything that does not look like this, or whose entries do not fit in the record,
        // ends the update without an error.
        if (info.size() <= 303 || info.compare(288, 8, "SQLDA   ") != 0) return;
        const int n = std::int16_t(host::load_be16(info.data() + 302));
        if (n <= 0 || n > 255 || 304 + 44L * n > long(info.size())) return;
        // The image of the record's columns and its data block, in host storage for the statement.
        const std::size_t image_len = 16 + 44 * std::size_t(n), block_at = 288 + image_len;
        const std::size_t block_len = info.size() - block_at;
        // 11236 is 16 + 44 * 255, a descriptor with its largest number of entries. Three of them
        // and the data block share one allocation, so a single free gives back everything.
        const std::size_t total = 3 * 11236 + block_len;
        const host::A32 a = host::arena_alloc(total);
        char* image = static_cast<char*>(host::ptr(a));
        char* described = image + 11236;
        char* update = described + 11236;
        char* block = update + 11236;
        std::memset(image, ' ', 3 * 11236);
        std::memcpy(image, info.data() + 288, image_len);
        std::memcpy(block, info.data() + block_at, block_len);
        // The key columns stay as they are.
        int used = n;
        for (std::string_view key : {"CUR_ACC_MET", "CUR_ACC_MET_DATA"}) {
            for (int i = 1; i <= used; ++i) {
                char* e = image + 16 + 44 * (i - 1);
                if (std::string_view(e + 14, 30) == fixed(key, 30)) {
                    // Closes the gap left by the key column. With 5 entries and the key at 2, the
                    // 3 entries behind it move down and 4 remain.
                    std::memmove(e, e + 44, 44 * std::size_t(used - i));
                    --used;
                    break;
                }
            }
        }
        host::store_be16(image + 12, std::uint16_t(used));
        host::store_be16(image + 14, std::uint16_t(used));
        // Blank unless an installed exit names the table.
        char owner[8], table[18];
        std::memset(owner, ' ', sizeof owner);
        std::memset(table, ' ', sizeof table);
        const int ln = int(data_.size());
        statement()->dbcod = 0;
        orqilf(accmet_.data(), data_.data(), &ln, owner, table, statement(), 8, data_.size(), 8, 18);
        const std::string lab = fixed("GSISLF_LAB1", 18);
        bool labelled = false;
        // The common way out once a cursor may exist. The label goes before the storage it names
        // is freed, and the purges run even if their object was never made, with their answers
        // ignored.
        auto done = [&]() {
            Dbca spare{};
            if (labelled) dblabd(lab.data(), &spare, 18);
            mod::run("PURGE GSISLF_CUR1 ;", 1024);
            mod::run("PURGE GSISLF_STM1 ;", 1024);
            host::arena_free(a);
        };
        // Neither label nor cursor exists yet, so the storage is all there is to give back. A
        // blank table name means that there is no row to update.
        if (statement()->dbcod != 0 || blank({table, sizeof table})) return host::arena_free(a);
        const std::string qt = std::string(owner, 8) + "." + std::string(table, 18);
        if (mod::run("DECLARE GSISLF_CUR1 CURSOR FOR SELECT * FROM " + qt + " ;", 1024) != 0) return done();
        // DESCRIBE needs a finished header: the identifier, the length in bytes, room for 255
        // entries, and none in use.
        std::memcpy(described, "SQLDA   ", 8);
        host::store_be32(described + 8, 11236);
        host::store_be16(described + 12, 255);
        host::store_be16(described + 14, 0);
        const int alen = 11236;
        Dbca spare{};
        dblabw(lab.data(), described, &alen, &spare, 18);
        labelled = true;
        if (mod::run("DESCRIBE GSISLF_CUR1 INTO DESCRIPTOR :GSISLF_LAB1 ;", 1024) != 0) return done();
        int e = 0;
        // Same matching as for the rows: stream columns against table columns, with the result in
        // the third descriptor.
        gsqlda(image, described, update, &e);
        if (e != 0) return done();
        const int m = sqld(update);
        std::string text = "PREPARE GSISLF_STM1 FROM UPDATE " + qt + " SET ";
        for (int i = 1; i <= m; ++i) {
            char* en = update + 16 + 44 * (i - 1);
            const int nl = std::clamp<int>(std::int16_t(host::load_be16(en + 12)), 0, 30);
            if (i > 1) text += ", ";
            text.append(en + 14, std::size_t(nl));
            text += i > 1 ? " = ? " : " = ?";
            // Positions in the data block become the addresses of its bytes.
            const long pv = std::int32_t(host::load_be32(en + 4)), pi = std::int32_t(host::load_be32(en + 8));
            // The block came from the stream, so its positions are checked before they become
            // pointers: the value must start and end inside the block, and an indicator needs two
            // bytes there.
            if (pv < 1 || std::size_t(pv) > block_len || pi < 0 || std::size_t(pi) + 1 > block_len) return done();
            const long need = value_extent(en, block + pv - 1, long(block_len) - pv + 1);
            if (need < 0 || std::size_t(pv - 1 + need) > block_len) return done();
            host::store_be32(en + 4, host::a32(block + pv - 1));
            host::store_be32(en + 8, pi == 0 ? 0 : host::a32(block + pi - 1));
        }
        std::string hex;
        static constexpr char kDigits[] = "0123456789ABCDEF";
        // Reference data may be any bytes, so it goes into the statement as a hexadecimal literal:
        // a byte of value 63 becomes "3F".
        for (unsigned char c : data_) {
            hex += kDigits[c >> 4];
            hex += kDigits[c & 15];
        }
        // The method comes from the stream: a quote in it stays inside the literal.
        text += " WHERE CUR_ACC_MET = '" + qdb::quote_doubled(accmet_) + "' AND CUR_ACC_MET_DATA = X'" + hex + "' ;";
        // Statements here are run with a length of 1024, so a longer text gives up the update and
        // leaves the row as it is.
        if (text.size() > 1024 || mod::run(text, 1024) != 0) return done();
        // The label is moved from the described table to the update descriptor, because EXECUTE
        // refers to it by the same name. Code 845 is accepted like 0.
        dblabd(lab.data(), &spare, 18);
        dblabw(lab.data(), update, &alen, &spare, 18);
        if (spare.dbcod != 0 && spare.dbcod != 845) return done();
        mod::run("EXECUTE GSISLF_STM1 USING DESCRIPTOR :GSISLF_LAB1 ;", 1024);
        done();
    }

    static inline const std::string kOper = fixed("GSISLF", 18);
    // data_ holds the reference data without its length prefix.
    std::string curins_, curgls_, accmet_, data_;
    bool check_;
};

// The walk of the INSERT command over its input stream.
class InsertCommand {
public:
    // Returns 0, a negative failure code, or the positive code with which an option policy stopped
    // the command.
    int run() {
        traced_ = global_trace() > 0;
        if (traced_) trace_line(" GSPINS: DEBUT, INTRAC = " + i11(global_trace()));
        const int code = walk();
        if (traced_) trace_line(" GSPINS: FIN, IRETCO = " + i11(code));
        return code;
    }

private:
    void trace(std::string_view label, int value) {
        if (traced_) trace_line(" GSPINS : " + std::string(label) + " = " + i11(value));
    }
    // Exit B closes the input stream; C also gives back the subtract list and closes the generate
    // list with length 0 published; D also gives back the structure.
    int fail(int code, char exit, std::string_view label) {
        // Traced first, and the clean-up answers into a spare area, so the detail area keeps the
        // failure. The letters nest from A, where no stream is open yet, to D, where the structure
        // is held too.
        trace(label, detail()->dbcod);
        Dbca spare{};
        if (exit == 'D') release_structure();
        if (exit == 'C' || exit == 'D') {
            // -5060 is the failure to build the subtract list itself, so there is none to give
            // back then.
            if (code != -5060 && subtract_) release_subtract();
            if (!blank(curgls_)) {
                close_stream(curgls_, nullptr, &spare);
                char pool[27];
                dbsvgp("GLOBAL    ", pool, &spare, 10, 27);
                if (spare.dbcod == 0) {
                    const std::string name = fixed("$GENERATE_LIST_LENGTH", 64);
                    const char zero[4] = {};
                    const int ln = 21, lv = 4;
                    dbsvwr(pool, name.data(), &ln, zero, &lv, &spare, 27, 64, 4);
                }
            }
        }
        if (exit != 'A') close_stream(curins_, nullptr, &spare);
        return code;
    }
    int fail_copy(int code, char exit, std::string_view label) {
        copy_stream();
        return fail(code, exit, label);
    }
    // For records that arrive in an order the insertion could not process; the message names the
    // input stream.
    int wrong_sequence(int code, char exit, std::string_view label) {
        error("GSPINS", 630, {fixed(curins_, 80)});
        return fail(code, exit, label);
    }
    int missing(int code, std::string_view label) {
        error("GSPINS", 2070, {i11(1), "ORSPAR", "CALLED BY GSPINS"});
        return fail(code, 'C', label);
    }

    // The option policies: skip the rest of the instance, or stop the command with `stop`.
    int policy(int slot, int stop, int skip_code, bool* next, bool* end) {
        if (traced_) trace_line(" GSPINS : " + i11(stop) + " " + slot_value(slot));
        // With NEXT_COI the rest of the instance is passed over. Any other value ends the command
        // in the normal way, with the code kept in stopped_ for normal_end to return.
        if (slot_is(slot, "NEXT_COI")) {
            int e = 0;
            gsncoi(curins_.data(), &number_, &e, 19);
            if (e == 610) return *end = true, 0;
            if (e != 0) return fail_copy(skip_code, 'C', "GSNCOI");
            return *next = true, 0;
        }
        copy_stream();
        stopped_ = stop;
        *end = true;
        return 0;
    }

    int walk() {
        // Blank means that no generate list is open. The clean-up and the end test for this, so
        // the name is filled in after the list has been opened and not before.
        curgls_.assign(19, ' ');
        if (!stream_variable("$CURINSTREAM", &curins_)) {
            error("GSPINS", 840, {fixed("$CURINSTREAM", 80)});
            return fail(-5000, 'A', "5000 DBPARG CIS");
        }
        if (open_stream(curins_, 1) != 0) return fail_copy(-5020, 'A', "5020 OOPEN $CIS");
        const int islgl = slot_of("GENERATE_LIST");
        if (islgl != 0) {
            std::string g;
            if (!stream_variable("$GENERATE_LIST_STREAM", &g)) {
                error("GSPINS", 840, {fixed("$GENERATE_LIST_STREAM", 80)});
                return fail(-5030, 'B', "5030 DBPARG GLS");
            }
            if (open_stream(g, 2) != 0) return fail_copy(-5050, 'B', "5050 OOPEN $GLS");
            curgls_ = g;
        }
        islsl_ = slot_of("SUBTRACT_LIST");
        subtract_ = islsl_ != 0;
        state().subtract_slot = islsl_;
        if (subtract_) {
            int e = 0;
            gsexcp(&islsl_, &e);
            if (e != 0) return fail(-5060, 'C', "5060 GSEXCP");
        }
        struct Mandatory {
            const char* name;
            int* slot;
            int code;
        };
        // A slot of 0 means that the parameter is absent, which ends the command for these four;
        // the generate and subtract lists may be absent.
        const Mandatory kMandatory[] = {{"IDENTIFICATION", &islid_, -5070},
                                        {"IF_STRUCTURE_NOT_FOUND", &islsnf_, -5090},
                                        {"IF_INSERT_FAILS", &isliif_, -5100},
                                        {"PROCESS_LONG_FIELDS", &islplf_, -51000}};
        for (const Mandatory& m : kMandatory)
            if ((*m.slot = slot_of(m.name)) == 0) return missing(m.code, "ORSPAR");
        global_ = slot_is(islid_, "GLOBAL");
        Read r = read(curins_, true);
        // An empty input stream is a normal end: the generate list is closed and its length
        // published as usual.
        if (r.e == 610) {
            if (traced_) trace_line(" GSPINS : 5110 CIS VIDE");
            return normal_end();
        }
        if (r.e != 0) return fail_copy(-5120, 'C', "5120 RXXXX");
        to_cdescr(r);
        number_ = r.number;
        // Each pass starts from the description in cdescr and leaves the next instance's own one
        // there.
        for (;;) {
            bool next = false, end = false;
            const int c = instance(&next, &end);
            if (c != 0) return c;
            if (end) return normal_end();
        }
    }

    // One instance from its own record in the current description.
    int instance(bool* next, bool* end) {
        if (traced_) trace_line(" GSPINS : 101 DEBUT DE COI " + std::string(rec().comm.cdescr, 83));
        if (identification() != "LOC_SELF") return wrong_sequence(-5130, 'C', "5130 1 IER COMP COI <> LOC_SELF");
        // Taken before the translation below overwrites the structure name in cdescr, as it is
        // compared with later descriptions in the form the stream gives them.
        const std::string key = coi_key();
        if (subtract_ && slot_is(islsl_, "COI")) {
            int e = 0;
            gsubci(&e);
            if (e != 0) {
                gsncoi(curins_.data(), &number_, &e, 19);
                if (e == 610) return *end = true, 0;
                if (e != 0) return fail(-5140, 'C', "5140 GSNCOI");
                return *next = true, 0;
            }
        }
        if (global_) {
            char local[8];
            service()->dbcod = 0;
            dbxstr("G_TO_L  ", rec().comm.cdescr + 8, local, service(), 8, 8, 8);
            // A structure unknown to the translation and one unknown to gstruc further down are
            // handled by the same option, with the same codes.
            if (service()->dbcod == 8750) return policy(islsnf_, 8000, -5380, next, end);
            if (service()->dbcod != 0) return fail_copy(-5150, 'C', "5150 GSTRGB");
            std::memcpy(rec().comm.cdescr + 8, local, 8);
            std::memcpy(local_structure_, local, 8);
        }
        int status = 0, e = 0;
        char type[8];
        std::memcpy(type, rec().comm.cdescr + 8, 8);
        // From a successful answer on the structure is held, so the later ways out release it,
        // either themselves or through exit D.
        gstruc(type, &status, &e, 8);
        if (e == 1) return policy(islsnf_, 8000, -5380, next, end);
        if (e != 0) return fail_copy(-5160, 'C', "5160 GSTRUC");
        // The number of the instance's own record, to which the stream returns once the checks are
        // done.
        const int own = number_;
        Read r = read(curins_, false);
        if (r.e == 610) {
            release_structure();
            return *end = true, 0;
        }
        if (r.e != 0) return fail_copy(-5180, 'D', "5180 RXXXX");
        if (!r.desc()) return wrong_sequence(-5190, 'D', "5190 RXXXX -A-DESC-");
        to_cdescr(r);
        number_ = r.number;
        // The instance had no components. The description just read belongs to the next one and is
        // already in place.
        if (!coi_is(key)) {
            if (traced_) trace_line(" GSPINS: 5200 P_STREAM ( COI ) EN INPT ?");
            release_structure();
            return *next = true, 0;
        }
        if (traced_) trace_line(" GSPINS : 7010 2 EME DESC");
        // Counts the descriptions that are to be inserted; subtracted ones do not count.
        int nbcomp = 0;
        std::string previous(8, ' ');
        // row_data: a data record since the last description.
        bool dbda = false, row_data = false, ended = false;
        // First of two passes: the whole instance is read and checked here, and nothing is
        // inserted. A refusal in its last component therefore leaves no earlier rows behind.
        for (bool component = true;;) {
            if (component) {
                row_data = false;
                if (cdescr(60, 8) != previous) {
                    previous = std::string(cdescr(60, 8));
                    // Cleared on a change of name and not for every description, because the rows
                    // of one run share a single DBDA record.
                    dbda = false;
                }
                if (global_ && identification() != "LNGFIELD") {
                    service()->dbcod = 0;
                    // Translated in place in cdescr, as the checks that follow work on the current
                    // description. The insertion reads the records anew and translates for itself.
                    dbxcmp(rec().comm.cdescr + 59, local_structure_, rec().comm.cdescr + 59, service(), 8, 8, 8);
                    if (service()->dbcod == 8720) return failed_insert(next, end);
                    if (service()->dbcod != 0) return fail_copy(-5210, 'D', "5210 GSVEGB");
                }
                int v = 0;
                gsveri("$VI_", &v, 4);
                if (v > 1000) return fail_copy(-5230, 'D', "5230 GSVERI");
                int sub = 0;
                // Asked before the verdict of gsveri counts, so a component that is subtracted
                // anyway cannot make the instance fail.
                if (subtract_ && slot_is(islsl_, "COMP")) gsubcp(&sub);
                if (sub == 0) {
                    if (v != 0) return failed_insert(next, end);
                    ++nbcomp;
                }
            }
            component = false;
            r = read(curins_, false);
            if (r.e == 610) {
                ended = true;
                break;
            }
            if (r.e != 0) return fail_copy(-5240, 'D', "5240 RXXXX");
            if (r.desc()) {
                // A description without its data record would have the insertion bind the data of
                // a later one, of this instance or of the next.
                if (!row_data) return wrong_sequence(-5250, 'D', "5250 DBDA SANS DATA");
                to_cdescr(r);
                number_ = r.number;
                // LOC_SELF with the same key is a new instance, as in Insertion::same_coi.
                if (coi_is(key) && identification() != "LOC_SELF") {
                    if (traced_) trace_line(" GSPINS : 7020 " + i11(nbcomp) + " " + std::string(rec().comm.cdescr, 83));
                    component = true;
                    continue;
                }
                break;
            }
            if (r.kind == 'A') {
                if (dbda) return wrong_sequence(-5260, 'D', "5260 RXXXX, DEUX DBDA");
                dbda = true;
            } else {
                if (!dbda) return wrong_sequence(-5270, 'D', "5270 RXXXX, PAS DE DBDA");
                // The insertion binds one data record per description and would pass over the
                // others: only a long field's records come several to one description.
                if (row_data && identification() != "LNGFIELD")
                    return wrong_sequence(-5275, 'D', "5275 RXXXX, DEUX DATA");
                row_data = true;
            }
        }
        if (traced_) trace_line(" GSPINS : 7030 CHGT DE $" + i11(nbcomp));
        // With every component subtracted there is nothing to insert, and the instance's own
        // description is not listed either.
        if (nbcomp > 0) {
            // Second pass: goes back to the instance's own record, restoring cdescr and the place
            // in the stream that gsisrt starts from.
            r = read(curins_, false, own);
            if (r.e != 0) return fail_copy(-5280, 'D', "5280 RXXXX");
            to_cdescr(r);
            if (!blank(curgls_) && write_desc(curgls_, rec().comm.cdescr) != 0) return fail_copy(-5290, 'D', "5290 WDESC");
            int e2 = 0;
            // Moves number_ and cdescr on to the description that ended the insertion, so the next
            // instance starts there.
            gsisrt(&number_, curins_.data(), &islgl_, curgls_.data(), &islid_, &islsl_, &islplf_, &e2, 19, 19);
            if (e2 != 0) return fail(-5300, 'D', "5300 GSISRT");
            if (traced_) trace_line(" GSPINS : 7040 COMMIT");
        }
        release_structure();
        if (ended) return *end = true, 0;
        return *next = true, 0;
    }

    int failed_insert(bool* next, bool* end) {
        // The structure goes first, because the policy leaves this instance for good whichever way
        // it decides.
        release_structure();
        return policy(isliif_, 8500, -5410, next, end);
    }

    int normal_end() {
        if (traced_) trace_line(" GSPINS : 9000 FIN DE $CURINSTREAM");
        if (!blank(curgls_)) {
            int length = 0;
            if (close_stream(curgls_, &length) != 0) return fail_copy(-5330, 'B', "5330 OCLOS GLS");
            // Blanked once closed, so a failure in publishing the length does not lead to a second
            // close.
            curgls_.assign(19, ' ');
            if (publish_length(length) != 0) return fail_copy(-53310, 'B', "53310 DBSVWR");
        }
        if (close_stream(curins_) != 0) {
            copy_stream();
            release_subtract();
            return -5340;
        }
        if (subtract_) release_subtract();
        // 0 after a full walk, or 8000 or 8500 when a policy stopped it: a stopped command still
        // closes its streams and publishes its list length.
        return stopped_;
    }

    std::string curins_, curgls_;
    // Parameter slots; 0 means that the parameter was not given.
    int islgl_ = 0, islsl_ = 0, islid_ = 0, islsnf_ = 0, isliif_ = 0, islplf_ = 0;
    bool traced_ = false, subtract_ = false, global_ = false;
    // number_ is the record number of the description in cdescr, which gsncoi and gsisrt take as
    // their position and move on.
    int number_ = 0, stopped_ = 0;
    // Filled for GLOBAL identification alone, and needed there by dbxcmp to translate component
    // names.
    char local_structure_[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
};

}  // namespace

int copy_long_field(const std::string& curins, const std::string& glist, const std::string& accmet,
                    const char* adatac, int len, int* nocorl, int* nocoro, bool check) {
    // The way in for other commands, which may ask for the check that the record after the
    // relation row is a long field's; gsislf leaves the check off.
    return LongFieldCopy(curins, glist, accmet, adatac, len, check).run(nocorl, nocoro);
}

}  // namespace qdb::cmd::mod

using namespace qdb::cmd;

extern "C" {

// The result goes to iretco; the function itself returns 0 whatever happened.
int gspins(int* iretco) {
    clear_pending();
    *iretco = mod::InsertCommand().run();
    return 0;
}

int gsisrt(int* nocoro, const char* curins, const int* islgl, const char* curgls, const int* islid, const int* islsl,
           const int* islplf, int* iretco, size_t curins_len, size_t curgls_len) {
    (void)islgl;
    // Names arrive with a separate length and without a terminator; they are cut or filled to the
    // 19 characters used throughout. Whether there is a generate list is judged by its name being
    // blank, not by islgl.
    const std::string in = fixed({curins, std::min<size_t>(curins_len, 19)}, 19);
    const std::string gl = fixed({curgls, std::min<size_t>(curgls_len, 19)}, 19);
    *iretco = mod::Insertion(nocoro, in, gl, *islid, *islsl, *islplf).run();
    return 0;
}

int gsislf(const char* curins, const int* count, const char* curgls, const char* lfacmt, const char* adatac,
           const int* ldatac, int* nocorl, int* nocoro, int* iretco, size_t curins_len, size_t curgls_len,
           size_t lfacmt_len, size_t adatac_len) {
    (void)count;
    (void)adatac_len;
    const std::string in = fixed({curins, std::min<size_t>(curins_len, 19)}, 19);
    const std::string gl = fixed({curgls, std::min<size_t>(curgls_len, 19)}, 19);
    // The method has a fixed width of 8, which the long-field calls pass on as its length.
    const std::string acc = fixed({lfacmt, std::min<size_t>(lfacmt_len, 8)}, 8);
    *iretco = mod::LongFieldCopy(in, gl, acc, adatac, *ldatac).run(nocorl, nocoro);
    return 0;
}

}  // extern "C"
