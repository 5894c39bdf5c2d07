// The long field a selected row refers to, extracted after the row: its descriptor record in a local
// and a written form, its information record and its data records.
#include <algorithm>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "qdbfront/select/internal.h"
#include "qdbfront/select/select.h"
#include "qdbfront/sql/sql.h"
#include "qdbfront/streams/streams.h"

namespace qdb::sel {

namespace {

// The 83-character description, a mark at 83, the method in 8 bytes at 84, a 2-byte length at 92
// and up to 254 bytes of data from 94: 94 + 254 = 348.
constexpr int kDesc = 348;
constexpr int kInfoSize = 32760;
// A 24-byte head and then the exit's answer: 8 bytes of method, 2 of length and 254 of data, 264
// in all. The information row, when there is one, starts here with its descriptor area.
constexpr int kInfoHead = 288;
// Room for 255 entries makes an area of 16 + 44 * 255 = 11236 bytes, the count given to sqlda_head
// in information_row.
constexpr int kInfoEntries = 255;

const host::Bound<int(const char*, const char*, const int*, char*, char*, int*, Dbca*, size_t, size_t, size_t,
                      size_t)>
    dbxlfm{"HM070", "DBXLFM"};

// The area the two routines share: one long field at a time.
struct Gscelf {
    int iglob = 0;
    // The local form: the driver's reads use its method and data, and it is what the generate-list
    // stream receives. The other one, glodes, goes to the output stream.
    char locdes[kDesc];
    char glodes[kDesc];
};
// gspelg fills this area and gspelh works from it without any argument, so the two must be called
// in turn for each long field; the next gspelg overwrites both forms.
Gscelf& gscelf() {
    static Gscelf g;
    return g;
}

// The open, the reads, the close and the purge must all pass this same name, since it ties them to
// the read that dblfir set up.
const std::string& operid() {
    static const std::string id = fixed("GSPELH_READ_LF", 18);
    return id;
}

// The long-field calls take two areas. A nonzero dbcod here says that a call failed; the code in
// stream_area then tells why, such as 151, 155 or 430 in gspelh.
Dbca* summary_area() { return statement(); }
Dbca* stream_area() { return service(); }

// The length is a signed halfword: X'FFFF' reads as -1 and gives 0, while 300 gives 254, the room
// the descriptor has.
int desc_data_len(const char* d) { return std::clamp<int>(std::int16_t(host::load_be16(d + 92)), 0, 254); }

}  // namespace

// Asks for the table first, then runs a dynamic select whose descriptor area and row both land in
// the record behind its head. The length at offset 4 is raised only after a successful fetch, so
// any earlier exit leaves the record ending where the caller set it.
void information_row(char* record, const char* accmet, const char* data, int len) {
    char owner[8], table[18];
    std::memset(owner, ' ', 8);
    std::memset(table, ' ', 18);
    Dbca* s = summary_area();
    s->dbcod = 0;
    orqilf(accmet, data, &len, owner, table, s, 8, std::size_t(std::max(len, 0)), 8, 18);
    if (s->dbcod != 0) return;
    // The statement text is brought to 1024 characters, so a longer one would not fit. dbcod is
    // cleared before each call because it is the only sign of success.
    auto exec = [&](const std::string& stmt) {
        const std::string t = fixed(stmt, 1024);
        s->dbcod = 0;
        dbexec(t.data(), s, stream_area(), t.size());
        return s->dbcod == 0;
    };
    // The method is the stored row's: a quote in it stays inside the literal.
    if (!exec("DECLARE GSPELH_CUR1 CURSOR FOR SELECT * FROM " + std::string(owner, 8) + "." + std::string(table, 18) +
              " WHERE CUR_ACC_MET = '" + quote_doubled(std::string_view(accmet, 8)) + "' AND CUR_ACC_MET_DATA = ?  ;"))
        return;
    HostBlock key;
    // Offsets 0 to 59 hold a descriptor area with one entry, 60 and 61 the length, 62 to 315 the
    // value and 316 the 2-byte indicator. The zero fill leaves that indicator at 0, which marks
    // the value as not null.
    key.resize(60 + 256 + 2, '\0');
    char* kda = key.data();
    sqlda_head(kda, "SQLDA   ", 60, 1, 1);
    host::store_be16(kda + 60, std::uint16_t(len));
    std::memcpy(kda + 62, data, std::size_t(std::clamp(len, 0, 254)));
    sqlda_var(kda, 1, 448, 254, kda + 60, kda + 316, "CUR_ACC_MET_DATA");
    // Binding and dropping labels report here, so they cannot disturb the codes of the SQL calls.
    Dbca scratch{};
    char* da = record + kInfoHead;
    const bool labels = bind_label("GSPELH_LAB1", da, kInfoSize - kInfoHead, &scratch) &&
                        bind_label("GSPELH_LABYY1", kda, 60, &scratch);
    if (labels) {
        sqlda_head(da, "SQLDA   ", 11236, kInfoEntries, 0);
        if (exec("DESCRIBE GSPELH_CUR1 INTO DESCRIPTOR :GSPELH_LAB1 ;") &&
            exec("OPEN GSPELH_CUR1 USING DESCRIPTOR :GSPELH_LABYY1  ;")) {
            const int n = std::min(sqld(da), kInfoEntries);
            // The row starts right behind the entries in use and not behind the 255 reserved: with
            // 3 columns, at 16 + 132 = 148 bytes into the area.
            char* block = da + 16 + 44 * n;
            char* at = block;
            const char* end = record + kInfoSize;
            bool fits = true;
            for (int j = 1; j <= n && fits; ++j) {
                char* v = sqlvar(da, j);
                // Types 448 and 449 are varying strings, whose 2-byte length comes ahead of the
                // characters and is not part of the column length. Clearing the low bit treats the
                // nullable type like the other.
                const int l = column_size(var_type(v), var_len(v)) + ((var_type(v) & ~1) == 448 ? 2 : 0);
                if (at + l + 2 > end) fits = false;
                host::store_be32(v + 4, host::a32(at));
                at += l;
                host::store_be32(v + 8, host::a32(at));
                at += 2;
            }
            if (fits && exec("FETCH GSPELH_CUR1 USING DESCRIPTOR :GSPELH_LAB1 ;")) {
                // The fetch needs real addresses, the stream needs positions that still hold when
                // the record is read back elsewhere, so the change comes after the fetch.
                addresses_to_positions(da, block);
                const int last = n > 0 ? int(host::load_be32(sqlvar(da, n) + 8)) : 0;
                // last is the 1-based position of the final indicator, and one more byte completes
                // it. With a 4-byte column and a varying one of 10, the indicators stand at 5 and
                // 19: 288 + 16 + 88 + 19 + 1 = 412.
                host::store_be32(record + 4, std::uint32_t(kInfoHead + 16 + 44 * n + last + 1));
            }
            exec("CLOSE GSPELH_CUR1 ;");
        }
    }
    // Both labels are dropped even when the second was never bound, and the cursor is purged on
    // every path that got past its declaration.
    drop_label("GSPELH_LAB1", &scratch);
    drop_label("GSPELH_LABYY1", &scratch);
    exec("PURGE GSPELH_CUR1 ;");
}

}  // namespace qdb::sel

using namespace qdb::sel;

extern "C" {

// Builds both descriptors from the selected row, sets up the read with dblfir and puts the final
// reference back into the row's own columns. It returns 1 on failure.
int gspelg(const int* iglob, const char* cxnloc, const char* cdes83, char* sqldar, size_t, size_t) {
    const bool traced = global_trace() > 0;
    if (traced) banner("ENTREE GSPELG");
    clear_pending();
    Gscelf& g = gscelf();
    g.iglob = *iglob;
    char* l = g.locdes;
    std::memset(l, ' ', kDesc);
    std::memcpy(l, cdes83, kDescLen);
    // The copied description carries its own length in this field; the descriptor is longer, so it
    // is set to 348.
    host::store_be32(l + 4, kDesc);
    // No table and no component name: the long field is not a row, and an insertion reading the
    // stream back takes it as a component of its own.
    std::memset(l + 32, ' ', 27 + 8);
    dbsysi(l + 24, 8);
    std::memcpy(l + 67, "LNGFIELD", 8);
    l[83] = '*';
    auto fail = [&](int code, std::string_view routine) {
        report(stream_area(), "GSPELG", 2070, {fmt_i(code, 4), routine, "CALLED BY GSPELG"});
        if (traced) banner("SORTIE * GSPELG");
        return 1;
    };
    // The two columns of the reference, looked for from the last column down.
    char* method = nullptr;
    char* mdata = nullptr;
    int mlen = 0;
    // The walk stops as soon as both columns are found. If a name occurs twice, the one nearer the
    // end of the row is taken.
    for (int j = sqld(sqldar); j >= 1 && !(method && mdata); --j) {
        const char* v = sqlvar(sqldar, j);
        char* value = static_cast<char*>(host::ptr(host::load_be32(v + 4)));
        if (!method && var_name(v) == "$CUR_ACC_MET") {
            method = value;
            mlen = var_len(v);
        } else if (!mdata && var_name(v) == "$CUR_ACC_MET_DATA") {
            mdata = value;
        }
    }
    if (!method || !mdata) return fail(-1, "DBSQRF");
    char* accmet = l + 84;
    std::memset(accmet, ' ', 8);
    std::memcpy(accmet, method, std::size_t(std::clamp(mlen, 0, 8)));
    const int vlen = std::clamp<int>(std::int16_t(host::load_be16(mdata)), 0, 254);
    std::memcpy(l + 92, mdata, std::size_t(vlen + 2));
    // The copy above brought the row's own length along; it is replaced by the clamped one, so
    // that the length never claims more than the 254 bytes the descriptor can hold.
    host::store_be16(l + 92, std::uint16_t(vlen));
    Dbca* s = summary_area();
    s->dbcod = 0;
    // The row is rewritten only further down, so when this fails its columns still hold what was
    // selected.
    dblfir(accmet, operid().data(), l + 94, &vlen, s, stream_area(), 8, 18, std::size_t(vlen));
    if (s->dbcod != 0) {
        if (traced) banner("SORTIE * GSPELG");
        return 1;
    }
    // The row refers to the long field exactly as the descriptor does.
    std::memcpy(method, accmet, std::size_t(std::clamp(mlen, 0, 8)));
    std::memcpy(mdata, l + 92, std::size_t(vlen + 2));
    // Taken before the local form gets cxnloc, so the written form keeps the identifier of the
    // description passed in. When iglob is not 1 the two stay identical.
    std::memcpy(g.glodes, l, kDesc);
    if (g.iglob == 1) {
        std::memcpy(l + 8, cxnloc, 8);
        int glen = 0;
        stream_area()->dbcod = 0;
        dbxlfm(accmet, l + 94, &vlen, g.glodes + 84, g.glodes + 94, &glen, stream_area(), 8, 254, 8, 254);
        if (stream_area()->dbcod != 0) {
            if (traced) banner("SORTIE * GSPELG");
            return 1;
        }
        glen = std::clamp(glen, 0, 254);
        host::store_be16(g.glodes + 92, std::uint16_t(glen));
        std::memcpy(method, g.glodes + 84, std::size_t(std::clamp(mlen, 0, 8)));
        std::memcpy(mdata, g.glodes + 92, std::size_t(vlen + 2));
    }
    stream_area()->dbcod = 0;
    if (traced) banner("SORTIE GSPELG");
    return 0;
}

// Writes the descriptor, the information record and then the data pieces to the output stream, in
// that order. Every way out after the read was set up has to purge it, and also close it once
// dblfor was called successfully.
int gspelh() {
    const bool traced = global_trace() > 0;
    if (traced) banner("ENTREE GSPELH");
    clear_pending();
    Gscelf& g = gscelf();
    const char* accmet = g.locdes + 84;
    const char* data = g.locdes + 94;
    const int dlen = desc_data_len(g.locdes);
    Dbca* s = summary_area();
    Dbca* t = stream_area();
    // Cleaning up after an error reports into detail(), so the stream area keeps the code of the
    // call that really failed; failed traces that code.
    auto purge = [&]() { dblfpr(accmet, operid().data(), detail(), s, 8, 18); };
    auto failed = [&]() {
        if (traced) banner("SORTIE * GSPELH " + fmt_i(t->dbcod, 11));
        return 1;
    };
    HostBlock info(kInfoSize);
    char* r = info.data();
    std::memcpy(r, "DBDA", 4);
    host::store_be32(r + 4, 24);
    std::memcpy(r + 16, "LFDA    ", 8);
    // The method the site's get exit names for the long field.
    char exitarea[264];
    std::memset(exitarea, 0, sizeof exitarea);
    int exitlen = 0;
    s->dbcod = 0;
    dblfgm(accmet, data, &dlen, exitarea, exitarea + 10, &exitlen, s, t, 8, std::size_t(dlen), 8, 254);
    // Code 430 is not an error here: the exit's part of the record simply stays blank and the long
    // field is read all the same.
    if (s->dbcod != 0 && t->dbcod != 430) {
        purge();
        return failed();
    }
    if (s->dbcod == 0) {
        exitlen = std::clamp(exitlen, 0, 254);
        host::store_be16(exitarea + 8, std::uint16_t(exitlen));
        std::memcpy(r + 24, exitarea, std::size_t(10 + exitlen));
    }
    // Must come before information_row, which may raise this length and otherwise leaves it.
    host::store_be32(r + 4, kInfoHead);
    information_row(r, accmet, data, dlen);
    // The long field itself.
    s->dbcod = 0;
    dblfor(accmet, operid().data(), s, t, 8, 18);
    // With code 151 there is nothing to read: no record is written, but the read is still closed
    // and purged and the answer is 0.
    const bool absent = s->dbcod != 0 && t->dbcod == 151;
    if (s->dbcod != 0 && !absent) {
        purge();
        return failed();
    }
    HostBlock buffer;
    auto close_and_purge = [&]() {
        buffer.release();
        dblfcr(accmet, operid().data(), detail(), s, 8, 18);
        purge();
        return failed();
    };
    if (!absent) {
        int cap = 0, next = 0;
        // A capacity of 0 transfers no data and just brings the length of the next piece in next;
        // exitarea only provides an address to pass.
        dblfre(accmet, operid().data(), exitarea, &cap, &next, s, t, 8, 18, 0);
        if (s->dbcod != 0) return close_and_purge();
        const StreamSlot& out = rec().slots[kOutSlot];
        const StreamSlot& gen = rec().slots[kGenSlot];
        int number = 0;
        t->dbcod = 0;
        if (out.open) {
            wdesc(out.name, g.glodes, &number, t, 20, kDesc);
            if (t->dbcod == 0) wdbda(out.name, r, t, 20, std::size_t(host::load_be32(r + 4)));
        }
        // The generate-list stream gets the local descriptor alone, without information or data
        // records, and only when its current kind is 2.
        if (t->dbcod == 0 && gen.open && gen.current == 2) wdesc(gen.name, g.locdes, &number, t, 20, kDesc);
        if (t->dbcod != 0) return close_and_purge();
        for (;;) {
            // The buffer only grows, so a shorter piece reuses the block of a longer one. At least
            // one byte is asked for, which keeps data() from being null.
            if (buffer.size() < std::size_t(std::max(next, 1))) buffer.resize(std::size_t(std::max(next, 1)), '\0');
            cap = next;
            int got = 0;
            dblfre(accmet, operid().data(), buffer.data(), &cap, &got, s, t, 8, 18, buffer.size());
            if (s->dbcod != 0) return close_and_purge();
            if (out.open) {
                wdata(out.name, &got, buffer.data(), t, 20, std::size_t(std::max(got, 0)));
                if (t->dbcod != 0) return close_and_purge();
            }
            cap = 0;
            dblfre(accmet, operid().data(), exitarea, &cap, &next, s, t, 8, 18, 0);
            // Code 155 is the normal end and has to be tested before the general failure below,
            // which would otherwise turn each complete read into an error.
            if (s->dbcod != 0 && t->dbcod == 155) break;
            if (s->dbcod != 0) return close_and_purge();
            if (next <= 0) break;
        }
    }
    buffer.release();
    s->dbcod = 0;
    dblfcr(accmet, operid().data(), s, t, 8, 18);
    if (s->dbcod != 0) {
        purge();
        return failed();
    }
    dblfpr(accmet, operid().data(), s, t, 8, 18);
    if (s->dbcod != 0) return failed();
    // The end of the data or an absent long field may have left its code here; callers would take
    // it for a failure.
    t->dbcod = 0;
    if (traced) banner("SORTIE GSPELH");
    return 0;
}

}  // extern "C"
