// Attribute selection: the values of chosen attributes of the rows of a stored object, through a
// cursor sequence of its own, handed back as one host list per attribute (DBSELE); and the row
// services that a coroutine's program calls for the inserted or updated row at hand (DBGATD,
// DBGATN, DBGATV).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/endian.h"
#include "host/lists/lists.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/runtime/trace.h"
#include "qdbfront/sql/attributes.h"
#include "qdbfront/sql/coroutines.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"

namespace qdb::sql {
namespace {

constexpr std::size_t kBuffer = 1024;

// The caller builds the text before the level is tested, so costly texts need a test of their own,
// as at the entry of DBSELE.
void step_trace(int level, const std::string& s) {
    const auto& t = areas().dbtrai;
    if (t.level >= level) write_list(t.unit, s);
}

// The state of one DBSELE call: its areas, storage, label, cursor and lists.
struct Selection {
    // Statements work on these two areas, not on the caller's; fail() is what copies them out.
    // After a success the caller's areas hold only what DBERIN put there.
    Dbca global{}, local{};
    char labnam[18];
    char curnam[18];
    char buffer[kBuffer];
    int n = 0;
    int asqda_handle = 0, asqdt_handle = 0;
    Sqlda* da = nullptr;
    unsigned char* data = nullptr;
    // Each flag but the error flag is set only once its step has succeeded, and tells the cleanup
    // what there is to undo.
    bool da_alloc = false, data_alloc = false, label = false, declared = false, opened = false;
    bool error = false;

    Dbca* errglb;
    Dbca* errloc;

    Selection(Dbca* g, Dbca* l) : errglb(g), errloc(l) {
        put_fixed(labnam, 18, "DBSELE_LAB01");
        put_fixed(curnam, 18, "DBSELE_CUR01");
        std::memset(buffer, ' ', sizeof buffer);
    }
    // The name is exactly 12 characters long, so the cut drops only the filler.
    std::string cursor() const { return std::string(curnam, 12); }
    // Dumps both areas on the trace unit and hands them to the caller. It can run more than once
    // in a call; the areas of the last failure are the ones the caller sees.
    void fail() {
        error = true;
        const int n720 = int(sizeof(Dbca));
        dbsako(&global, &n720, "GLOBAL AREA;", 12);
        dbsako(&local, &n720, "LOCAL AREA;", 11);
        copy_dbca(errglb, &global);
        copy_dbca(errloc, &local);
    }
    // Places a statement at the start of the buffer and runs it; false when it failed.
    bool run(const std::string& stmt, const char* tag) {
        // The buffer is not blanked between statements, so a short one can be followed by the tail
        // of a longer one. Each statement must therefore end with its own semicolon.
        std::memcpy(buffer, stmt.data(), std::min(stmt.size(), kBuffer));
        dbexec(buffer, &global, &local, kBuffer);
        if (tag) {
            step_trace(2, std::string(tag) + " ORDER=" + stmt + "<");
        }
        // Only the global code decides here. The local one stays for the caller to examine, as the
        // fetch loop does to recognise the end of the rows.
        return global.dbcod == 0;
    }
};

int component_length(const SqlVar& v) {
    // The lowest bit of an SQL type only says that nulls are allowed, so it is masked off before
    // comparing.
    const int type = v.sqltype & ~1;
    // Taken as unsigned, since a length above 32767 would otherwise come out negative.
    const int len = std::uint16_t(v.sqllen);
    if (type == kVarchar) return len + 2;
    // A decimal keeps its precision in the high byte of the length and its scale in the low byte:
    // 0x0702, seven digits with two decimals, gives (7 + 1) / 2 = 4 bytes.
    if (type == kDecimal) return ((len >> 8) + 1) / 2;
    return len;
}

// The SQLDA of the row at hand and whether the row services may be used now.
const Sqlda* current_row(Dbca* diag, const char* routine) {
    char module[8];
    dbgetm(module, 8);
    const char op = coroutine_operation();
    const Sqlda* row = coroutine_row();
    // The row can be used only with a module name set, an insert or update under way and a row
    // present. Otherwise message 135 goes to the diagnostic area and the caller has only to test
    // for null.
    if (blank(module, 8) || (op != 'I' && op != 'U') || !row) {
        report(diag, routine, 135);
        return nullptr;
    }
    return row;
}

void init_diag(Dbca* diag, const std::string& text) { dberin(diag, text.data(), text.size()); }

}  // namespace
}  // namespace qdb::sql

using namespace qdb::sql;
using qdb::Dbca;
using qdb::put_fixed;
using qdb::Sqlda;
using qdb::SqlVar;

extern "C" {

// Runs DECLARE, DESCRIBE, OPEN and a FETCH per row, with the descriptor reached through a label.
// Every exit goes through the cleanup, which also supplies the result: 1 after a failure, 0
// otherwise, including when no row was found.
int dbsele(const char* envnam, const char* objnam, const char* attnam, const int* attnbr, const char* whercl,
           const int* whelen, const int* cmpnbr, int* cmpcnt, int* attind, Dbca* errglb, Dbca* errloc,
           std::size_t, std::size_t, std::size_t attnam_len, std::size_t whercl_len) {
    const int N = std::max(*attnbr, 0);
    const int wlen = std::clamp(*whelen, 0, int(whercl_len));
    if (qdb::areas().dbtrai.level >= 1) {
        step_trace(1, "DBSELE-1 ENTREE DBSELE");
        step_trace(1, "DBSELE-2 ENVNAM=" + std::string(envnam, 8));
        step_trace(1, "DBSELE-3 OBJNAM=" + std::string(objnam, 18));
        for (int i = 0; i < N; ++i)
            step_trace(1, "DBSELE-4 ATTNAM(" + std::to_string(i + 1) + ")=" +
                              std::string(attnam + std::size_t(i) * attnam_len, std::min<std::size_t>(attnam_len, 18)));
        step_trace(1, "DBSELE-5 WHERCL=" + std::string(whercl, std::size_t(std::min(std::max(wlen, 1), int(whercl_len)))));
        step_trace(1, "DBSELE-6 CMPNBR=" + std::to_string(*cmpnbr));
    }
    dberin(errglb, "DBSELE", 6);
    dberin(errloc, "DBSELE", 6);
    // Zeroed before anything can fail, because the cleanup takes a nonzero entry for a list that
    // has to be ended.
    for (int i = 0; i < N; ++i) attind[i] = 0;
    *cmpcnt = 0;
    Selection s(errglb, errloc);
    std::vector<int> cmplen(std::size_t(N), 0);
    // Undoes the steps in reverse: cursor closed, then purged, label deleted, and storage released
    // last, since the label and the cursor's descriptor refer to it. Each flag is cleared before
    // its step.
    auto cleanup = [&] {
        if (s.opened) {
            s.opened = false;
            if (!s.run("CLOSE " + s.cursor() + "; " + std::string(5, ' '), nullptr)) s.fail();
            step_trace(2, "DBSELE-25 RC(DBEXEC)CLOSE=" + std::to_string(int(s.global.dbcod)));
        }
        if (s.declared) {
            s.declared = false;
            if (!s.run("PURGE " + s.cursor() + "; " + std::string(5, ' '), "DBSELE-26")) s.fail();
        }
        if (s.label) {
            s.label = false;
            step_trace(2, "DBSELE-28 CA(DBLABD)");
            dblabd(s.labnam, &s.local, 18);
            step_trace(2, "DBSELE-29 RC(DBLABD)=" + std::to_string(int(s.local.dbcod)));
            if (s.local.dbcod != 0) s.fail();
        }
        int ier = 0;
        if (s.da_alloc && s.asqda_handle != 0) detes(&s.asqda_handle, &ier);
        if (s.data_alloc && s.asqdt_handle != 0) detes(&s.asqdt_handle, &ier);
        s.da_alloc = s.data_alloc = false;
        // Lists go to the caller only with at least one row and no error, so a failure in the
        // cleanup itself also discards them. A search without rows returns 0 with a count of 0 and
        // all entries 0.
        if (s.error || *cmpcnt == 0)
            for (int i = 0; i < N; ++i)
                if (attind[i] != 0) gusend(&attind[i], &ier), attind[i] = 0;
        for (int i = 0; i < N; ++i) step_trace(2, "DBSELE-FIN  ATTIND(" + std::to_string(i + 1) + ")=" + std::to_string(attind[i]));
        step_trace(1, std::string("DBSELE-FIN SORTIE DBSELE, LERROR=") + (s.error ? "T" : "F"));
        return s.error ? 1 : 0;
    };

    // The DECLARE statement must fit the buffer.
    const std::size_t declare_len = 20 * std::size_t(N) + 75 + (wlen > 0 ? std::size_t(wlen) + 6 : 0);
    // The length is exact: 20 for each attribute (18 for the name, 2 for the separator), 75 for
    // the fixed text, and 6 more than the condition when there is one. Without a condition, 47
    // attributes need 1015 characters and fit; 48 need 1035 and are refused. Any change to the
    // text built below must be matched in this sum.
    if (N < 1 || declare_len > kBuffer) {
        report(&s.global, "DBSELE", 2070, {"IN A STRING", "DBSELE", "DECLARE"});
        s.fail();
        return cleanup();
    }

    // Descriptor storage: 11 N + 4 words.
    const int lasqda = 11 * N + 4, kind4 = 2;
    int index = 0, ier = 0;
    step_trace(2, "DBSELE-7 LASQDA=" + std::to_string(lasqda));
    altes(host::table_anchor(), &kind4, &lasqda, &index, &s.asqda_handle, &ier);
    s.da_alloc = ier == 0;
    if (!s.da_alloc) {
        report(&s.global, "DBSELE", 810, {"2", std::to_string(lasqda)});
        s.fail();
        return cleanup();
    }
    s.da = host::table_at<Sqlda>(host::table_anchor(), index, 4);
    // The index counts words from 1; the other two numbers give the same place in halfwords and
    // bytes. Word 5 is halfword 9 and byte 17.
    step_trace(2, "DBSELE-10 OFSQD4=" + std::to_string(index) + "- OFSQD2=" + std::to_string(2 * index - 1) +
                      "- OFSQD1=" + std::to_string(4 * index - 3));
    std::memcpy(s.da->sqldaid, "SQLDA   ", 8);
    s.da->sqldabc = std::int32_t(qdb::sqlda_size(N));

    // The same area as the 11 N + 4 words above, in bytes: 16 for the head and 44 for each
    // variable. Three attributes take 37 words, or 148 bytes.
    const int lablen = 44 * N + 16;
    step_trace(2, "DBSELE-11 LABNAM=" + std::string(s.labnam, 18));
    step_trace(2, "DBSELE-12 LABLEN=" + std::to_string(lablen));
    dblabw(s.labnam, s.da, &lablen, &s.local, 18);
    step_trace(2, "DBSELE-14 RC(DBLABW)=" + std::to_string(int(s.local.dbcod)));
    // The label service reports in the local area, unlike the statements, which are judged by the
    // global one.
    if (s.local.dbcod != 0) {
        s.fail();
        return cleanup();
    }
    s.label = true;

    std::string declare = "DECLARE " + s.cursor() + " CURSOR FOR SELECT  ";
    for (int i = 0; i < N; ++i) {
        // Names lie attnam_len apart but 18 characters are always taken, so each must have 18
        // readable characters.
        declare += std::string(attnam + std::size_t(i) * attnam_len, 18);
        declare += i + 1 < N ? ", " : " ";
    }
    declare += " FROM " + std::string(envnam, 8) + "." + std::string(objnam, 18) + " ";
    if (wlen > 0) declare += "WHERE " + std::string(whercl, std::size_t(wlen));
    declare += "; ";
    const bool declared = s.run(declare, "DBSELE-15");
    s.declared = declared;
    step_trace(2, "DBSELE-16 RC(DBEXEC)=" + std::to_string(int(s.global.dbcod)) + " " + std::to_string(int(s.local.dbcod)));
    if (!declared) {
        s.fail();
        return cleanup();
    }
    // DESCRIBE needs to know how many entries the descriptor has room for, so this must come
    // before it.
    s.da->sqln = std::int16_t(N);

    const std::string describe = "DESCRIBE " + s.cursor() + " INTO DESCRIPTOR :" + std::string(s.labnam, 18) + ";     ";
    const bool described = s.run(describe, "DBSELE-17");
    step_trace(2, "DBSELE-18 RC(DBEXEC)=" + std::to_string(int(s.global.dbcod)) + " " + std::to_string(int(s.local.dbcod)));
    if (!described) {
        s.fail();
        return cleanup();
    }

    int lasqdt = 0;
    for (int i = 0; i < N; ++i) {
        cmplen[std::size_t(i)] = component_length(s.da->var[i]);
        // A list needs an item size of at least 1, even where the described length is 0.
        const int size = std::max(cmplen[std::size_t(i)], 1);
        gusini(&size, &attind[i], &ier);
        step_trace(2, "DBSELE-19 INIPIL ATTIND=" + std::to_string(attind[i]));
        step_trace(2, "DBSELE-19 INIPIL CMPLEN=" + std::to_string(cmplen[std::size_t(i)]));
        // Four bytes more than the value cover the two spare bytes behind it and the two of the
        // indicator. The slots laid out below must never add up to more than this sum.
        lasqdt += cmplen[std::size_t(i)] + 4;
    }
    step_trace(2, "DBSELE-20 ALTES  LASQDT=" + std::to_string(lasqdt));
    const int kind1 = 0;
    altes(host::table_anchor(), &kind1, &lasqdt, &index, &s.asqdt_handle, &ier);
    s.data_alloc = ier == 0;
    if (!s.data_alloc) {
        report(&s.global, "DBSELE", 810, {"0", std::to_string(lasqdt)});
        s.fail();
        return cleanup();
    }
    s.data = host::table_at<unsigned char>(host::table_anchor(), index, 1);
    std::vector<int> slot(std::size_t(N), 0);
    int at = 0;
    for (int i = 0; i < N; ++i) {
        SqlVar& v = s.da->var[i];
        const int type = v.sqltype & ~1;
        // A decimal's length field packs precision and scale, so its computed size is used
        // instead. CHAR(10) takes 12 bytes and 2 for the indicator, the 14 reserved; VARCHAR(10)
        // also takes 14, out of 16 reserved.
        const int data_len = type == qdb::kDecimal ? cmplen[std::size_t(i)] + 2 : std::uint16_t(v.sqllen) + 2;
        slot[std::size_t(i)] = at;
        // The descriptor holds 32-bit addresses into the value storage, which must therefore stay
        // allocated while rows are fetched.
        v.sqldata = host::a32(s.data + at);
        v.sqlind = host::a32(s.data + at + data_len);
        at += data_len + 2;
    }

    const bool opened = s.run("OPEN " + s.cursor() + ";" + std::string(6, ' '), nullptr);
    step_trace(2, "DBSELE-21 RC(DBEXEC) OPEN= " + std::to_string(int(s.global.dbcod)) + " " + std::to_string(int(s.local.dbcod)));
    if (!opened) {
        s.fail();
        return cleanup();
    }
    s.opened = true;

    const std::string fetch = "FETCH " + s.cursor() + " USING DESCRIPTOR :" + std::string(s.labnam, 18) + ";     ";
    while (*cmpcnt < *cmpnbr) {
        // Blanked before each fetch so that a short varying value is not followed by the remains
        // of the previous row.
        std::memset(s.data, ' ', std::size_t(lasqdt));
        const bool row = s.run(fetch, "DBSELE-22");
        step_trace(2, "DBSELE-23 RC(DBEXEC)=" + std::to_string(int(s.global.dbcod)) + " " + std::to_string(int(s.local.dbcod)));
        if (!row) {
            // Local code 430 is the normal end of the rows: those already fetched are kept. Any
            // other code makes the whole call fail.
            if (s.local.dbcod != 430) s.fail();
            break;
        }
        for (int i = 0; i < N; ++i) {
            int position = 0;
            // The item starts at the slot, so a VARCHAR enters the list with its two-byte length
            // in front. The indicators are not handed on.
            guspus(&attind[i], s.data + slot[std::size_t(i)], &position, &ier);
        }
        ++*cmpcnt;
    }
    return cleanup();
}

int dbgatd(int* dimatt, Dbca* diag) {
    qdb::trace('B', "DBGATD", 0, {});
    init_diag(diag, "GET NUMBER OF ATTRIBUTES");
    // When the row services may not be used, DIMATT keeps the value it had and only DIAG tells of
    // the refusal.
    if (const Sqlda* row = current_row(diag, "DBGATD")) *dimatt = row->sqld;
    qdb::trace('A', "DBGATD", 2, {{dimatt, "DIMATT", 'I'}, {diag, "DIAG", 'D'}});
    return 0;
}

int dbgatn(const int* numatt, char* nomatt, Dbca* diag, std::size_t nomatt_len) {
    qdb::trace('B', "DBGATN", 1, {{numatt, "NUMATT", 'I'}});
    init_diag(diag, "GET ATTRIBUTE NAME CORRESPONDING TO ORDER NUMBER" + qdb::fmt_i(*numatt, 12));
    // Blanked ahead of the checks, so that every failure below leaves a blank name.
    host::pad(nomatt, nomatt_len);
    if (const Sqlda* row = current_row(diag, "DBGATN")) {
        if (*numatt < 1 || *numatt > row->sqld) {
            report(diag, "DBGATN", 136, {qdb::fmt_i(*numatt, 12) + " TH"});
        } else {
            // The address of the length field is passed, so that length and characters are read
            // together as one varying string.
            const auto* name = reinterpret_cast<const char*>(&row->var[*numatt - 1].namelen);
            char n18[18];
            int code = 0;
            dbc2fv(n18, name, &code, 18, 32);
            if (code != 0) dbc2rr("DBGATN", "DBC2FV", &code, diag, 6, 6);
            else put_fixed(nomatt, nomatt_len, std::string_view(n18, 18));
        }
    }
    qdb::trace('A', "DBGATN", 2, {{nomatt, "NOMATT", 'C', nomatt_len}, {diag, "DIAG", 'D'}});
    return 0;
}

int dbgatv(const char* nomatt, char* modval, std::int16_t* typval, std::int16_t* lonval, host::A32* adrval,
           std::int16_t* nulval, Dbca* diag, std::size_t nomatt_len, std::size_t modval_len) {
    qdb::trace('B', "DBGATV", 1, {{nomatt, "NOMATT", 'C', nomatt_len}});
    const std::string name18(nomatt, std::min<std::size_t>(nomatt_len, 18));
    init_diag(diag, "GET ATTRIBUTE VALUE CORRESPONDING TO ATTRIBUTE NAME " + qdb::fixed(name18, 18));
    host::pad(modval, modval_len);
    *typval = *lonval = *nulval = 0;
    *adrval = 0;
    auto done = [&] {
        qdb::trace('A', "DBGATV", 6,
                   {{modval, "MODVAL", 'C'}, {typval, "TYPVAL", 'J'}, {lonval, "LONVAL", 'J'}, {adrval, "ADRVAL", 'I'},
                    {nulval, "NULVAL", 'J'}, {diag, "DIAG", 'D'}});
        return 0;
    };
    const Sqlda* row = current_row(diag, "DBGATV");
    if (!row) return done();
    char want[20];
    int code = 0;
    // The descriptor holds names as varying strings, so the wanted name is put in that form once,
    // before the search.
    dbk2vf(want, name18.data(), &code, sizeof want, name18.size());
    if (code > 0) {
        report(diag, "DBGATV", 2070, {"IN A STRING", "DBGATV", "DBK2VF"});
        return done();
    }
    // Bounded by the described columns and by the entries the descriptor has room for, so the
    // search stays inside it even when the two differ.
    const int n = std::min<int>(row->sqld, row->sqln);
    for (int i = 0; i < n; ++i) {
        const SqlVar& v = row->var[i];
        int answer = 0;
        dbc2co(reinterpret_cast<const char*>(&v.namelen), want, &answer, 20, sizeof want);
        // A negative answer is an error of the comparison and ends the search; zero is a match,
        // and a positive one means another name.
        if (answer < 0) {
            dbc2rr("DBGATV", "DBC2CO", &answer, diag, 6, 6);
            return done();
        }
        if (answer != 0) continue;
        const int type = v.sqltype;
        if (modval_len) modval[0] = type > 0 ? '?' : 'I';
        *typval = std::int16_t(type > 0 ? type : 0);
        *lonval = v.sqllen;
        *adrval = v.sqldata;
        if (*adrval != 0) {
            // A sign directly in front of the value is taken into it: for 125 preceded by '-', the
            // length goes from 3 to 4 and the address moves back by one. The byte before the value
            // must therefore be readable.
            const char before = *host::ptr_as<char>(*adrval - 1);
            if (before == '-' || before == '+') {
                ++*lonval;
                --*adrval;
            }
        }
        // Type 0 is reported as null. An odd type allows nulls, so its indicator is read, high
        // byte first: FF FF gives -1. In the other cases the value stays 0, not null.
        if (type == 0) *nulval = -1;
        else if (type > 0 && (type & 1) && v.sqlind != 0)
            *nulval = std::int16_t(host::load_be16(host::ptr(v.sqlind)));
        return done();
    }
    // No name matched: the outputs keep the blanks and zeros set at the start, and the message
    // carries the name asked for.
    report(diag, "DBGATV", 136, {name18});
    return done();
}

}  // extern "C"
