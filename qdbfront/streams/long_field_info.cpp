// The long-field information table: one row per stored long field, keyed by its access method
// and data. ORREIF reads the columns a caller names, ORCRIF inserts a row, ORDEIF deletes the
// rows of a long field. Every statement goes through the statement executor with its labels,
// cursors and prepared statements released before the routine returns.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/decl/decl.h"
#include "host/endian.h"
#include "qdbfront/runtime/internal.h"
#include "qdbfront/runtime/runtime.h"
#include "host/dbdriver/sqlda.h"
#include "qdbfront/sql/internal.h"
#include "qdbfront/sql/sql.h"
#include "qdbfront/streams/areas.h"
#include "qdbfront/streams/long_field_ops.h"
#include "qdbfront/streams/streams.h"

namespace {

using qdb::Dbca;
using qdb::Sqlda;
using qdb::SqlVar;

// `orinif`: the described length of CUR_ACC_MET_DATA, the datalink flag, the first-call flag.
struct Orinif {
    // 0 until orreif has learnt it from the table, then at most 254; a failed attempt leaves 0, so
    // the next read tries again.
    std::int32_t key_len = 0;
    // 1 only after the CUR_DATALINK column was described without error.
    std::int32_t datalink = 0;
    // Cleared before the probe starts, so its first outcome stands for the whole process, even a
    // failure.
    std::int32_t first = 1;
};
// One instance shared by the insert, read and update routines: whichever runs first settles the
// datalink flag for the others.
Orinif& orinif() {
    static Orinif o;
    return o;
}

// Storage the statement executor reaches by host address.
class Block {
public:
    explicit Block(std::size_t n) : a_(host::arena_alloc(n)), n_(n) {
        if (a_ == 0) host::trap("qdbfront: no host storage for the long-field information table");
        // The zero bytes matter: indicators that are never written read as 0, which means not
        // null.
        std::memset(host::ptr(a_), 0, n);
    }
    ~Block() { host::arena_free(a_); }
    // The destructor frees the storage, so a copy would free the same address twice.
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    char* p() const { return static_cast<char*>(host::ptr(a_)); }
    // The address form goes into descriptor fields, which hold host addresses; p() is for access
    // from this code.
    host::A32 at(std::size_t off = 0) const { return a_ + static_cast<host::A32>(off); }
    std::size_t size() const { return n_; }

private:
    host::A32 a_;
    std::size_t n_;
};

// The block must have been sized for as many entries as init_area is later told.
Sqlda* area(const Block& b) { return reinterpret_cast<Sqlda*>(b.p()); }

void exec(std::string_view text, Dbca* dbca) {
    // Required by the executor's interface but not read here; the outcome is taken from dbca
    // alone.
    static Dbca summary;
    dbexec(text.data(), &summary, dbca, text.size());
}

std::string label_name(std::string_view n) { return qdb::fixed(n, 18); }

// Gives the block a name, so that a statement can refer to it as a descriptor, for example
// :CACHELF3. The label must be removed before the block is destroyed. Code 845 counts as success,
// as 0 does.
bool register_label(std::string_view name, Block& b, Dbca* dbca) {
    const std::string n = label_name(name);
    const int len = static_cast<int>(b.size());
    dblabw(n.data(), b.p(), &len, dbca, 18);
    return dbca->dbcod == 0 || dbca->dbcod == 845;
}

// A clean-up step: its error reaches the caller only when the caller holds none.
void cleanup_exec(std::string_view text, Dbca* dbca) {
    Dbca scratch{};
    exec(text, &scratch);
    // The whole area is copied, not just the code, so the details of the error go with it.
    if (scratch.dbcod != 0 && dbca->dbcod == 0) std::memcpy(dbca, &scratch, sizeof scratch);
}
void cleanup_label(std::string_view name, Dbca* dbca) {
    Dbca scratch{};
    const std::string n = label_name(name);
    dblabd(n.data(), &scratch, 18);
    if (scratch.dbcod != 0 && dbca->dbcod == 0) std::memcpy(dbca, &scratch, sizeof scratch);
}

void init_area(Sqlda* d, int sqln) {
    std::memcpy(d->sqldaid, "SQLDA   ", 8);
    d->sqldabc = static_cast<std::int32_t>(qdb::sqlda_size(sqln));
    // States the room in the area, while sqld is the number of entries in use: DESCRIBE fills it,
    // and code that builds an area by hand sets it after this call.
    d->sqln = static_cast<std::int16_t>(sqln);
    d->sqld = 0;
}

// The access method as the body of an SQL string literal.
std::string literal(std::string_view accmet) {
    std::string out;
    // Quotes are doubled so that the text cannot end the SQL literal early: AB'C becomes AB''C.
    // Only the first 8 characters are used.
    for (char c : accmet.substr(0, 8)) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out;
}

std::string qualified(const char* owner, const char* table) {
    // Both names are fixed-width fields without a terminator, so the lengths are given and
    // trailing blanks stay in the statement text.
    return std::string(owner, 8) + "." + std::string(table, 18);
}

void error2072(Dbca* dbca, const char* routine, std::string_view what) {
    qdb::streams::report(dbca, routine, 2072, {qdb::fixed(what, 80)});
}

bool file_kind(std::string_view accmet) {
    // The names are compared with their trailing blank, so the access method must already be
    // padded to 8 characters.
    return accmet.substr(0, 8) == "DBLFAIX " || accmet.substr(0, 8) == "DBLFVLK ";
}

// The datalink probe, once per process: the table has a usable CUR_DATALINK column.
void probe_datalink(const char* owner, const char* table, bool always, const char* cursor, const char* label,
                    Dbca* dbca) {
    Orinif& o = orinif();
    if (!o.first) return;
    o.first = 0;
    if (!always) {
        // Without a declared server the flag becomes 0 and the table is not asked. If an insert or
        // update is the first call, this also settles the matter for later reads, although orreif
        // asks for the probe unconditionally.
        const auto d = host::decl::find("VLKQLM", "VLKQLM.DATALINK_SERVER");
        if (!d || d->values.empty()) return void(o.datalink = 0);
    }
    exec(std::string("DECLARE ") + cursor + " CURSOR FOR SELECT CUR_DATALINK FROM " + qualified(owner, table) + ";",
         dbca);
    if (dbca->dbcod == 0) {
        Block b(qdb::sqlda_size(255));
        register_label(label, b, dbca);
        init_area(area(b), 255);
        exec(std::string("DESCRIBE ") + cursor + " INTO DESCRIPTOR :" + label + ";", dbca);
        o.datalink = dbca->dbcod == 0 ? 1 : 0;
        Dbca scratch{};
        // The label goes before the block it names is destroyed, and its result goes to a scratch
        // area so that it cannot replace the one in dbca.
        dblabd(label_name(label).data(), &scratch, 18);
    } else {
        o.datalink = 0;
    }
    Dbca scratch{};
    // The insert and update routines pass the name CACHELF and declare it again for their own
    // select, so the cursor has to be gone by then.
    exec(std::string("PURGE ") + cursor + " ;", &scratch);
}

// The table's owner and name from the site's exit, kept from call to call.
struct TableName {
    char owner[8];
    char table[18];
    TableName() {
        std::memset(owner, ' ', 8);
        std::memset(table, ' ', 18);
    }
};

// The varying key value (2-byte length, 254 characters) at the start of a block.
void put_key(char* v, std::string_view data) {
    // The caller must pass at most 254 bytes. ABC gives the length bytes 0 and 3, the text, and
    // 251 blanks, so the block needs 256 bytes from v on.
    host::store_be16(v, static_cast<std::uint16_t>(data.size()));
    std::memset(v + 2, ' ', 254);
    std::memcpy(v + 2, data.data(), data.size());
}

// On a DDCS connection the key is bound in the case the database keeps it in, the same way by
// every routine that writes, reads or deletes rows.
void ddcs_key(std::string_view accmet, char* text, int len) {
    // Changes the key in place and leaves its length prefix as it is, so it has to run after the
    // key was stored and before the statement uses it.
    if (!qdb::sql::sa().ddcs) return;
    const int qlm = accmet.substr(0, 8) == "DBLFQLM " ? 1 : 0;
    orpscv(&qlm, "B", text, &len, 1, std::size_t(std::max(len, 0)));
}

// The datalink server of a path: the prefix value whose path prefix begins the path, else the
// last value without a prefix.
std::string datalink_server(std::string_view path) {
    const auto d = host::decl::find("VLKQLM", "VLKQLM.DATALINK_SERVER");
    if (!d) return {};
    std::string server;
    for (const std::string& v : d->values) {
        const std::size_t comma = v.find(',');
        // A value without a comma is only remembered, since a later one with a fitting prefix
        // still wins. With the values srvA and "srvB,/data", the path /data/x gives srvB and
        // /home/x gives srvA.
        if (comma == std::string::npos || comma == 0) {
            server = v;
            continue;
        }
        const std::string_view prefix = std::string_view(v).substr(comma + 1);
        // The first fitting prefix in list order ends the search, not the longest, so a more
        // specific prefix has to be declared earlier.
        if (path.substr(0, prefix.size()) == prefix) return v.substr(0, comma);
    }
    return server;
}

// The path a datalink of this access-method data points at, empty when none.
std::string datalink_path(std::string_view acc, std::string_view data) {
    if (acc == "DBLFVLK ") return std::string(data);
    if (acc != "DBLFAIX ") return {};
    const std::size_t blank = data.find(' ');
    // In "BIN PATH /data/x" the first blank is at 3, PATH and its blank follow at 4, and the path
    // starts at 9. orreif builds the same form when it returns a path.
    if (blank == std::string_view::npos || data.substr(blank + 1, 5) != "PATH ") return {};
    return std::string(data.substr(blank + 6, 248));
}

}  // namespace

namespace qdb::streams {
// Stays 0 until one of the routines below has run the probe.
int datalink_flag() noexcept { return orinif().datalink; }
}  // namespace qdb::streams

extern "C" {

int orcrif(const char* accmet, const char* amdata, const int* lgamd, const int* nbcol, const char* colnam,
           const int* lgcol, const int* lgval, const int* lgmax, const char* colval, Dbca* dbca, size_t accmet_len,
           size_t amdata_len, size_t colnam_len, size_t) {
    static TableName name;
    const std::string acc = qdb::fixed(std::string_view(accmet, std::min<size_t>(accmet_len, 8)), 8);
    if (*lgamd < 0) return error2072(dbca, "ORCRIF", "LGDMA"), 0;
    if (*lgmax < 0) return error2072(dbca, "ORCRIF", "LGMAX"), 0;
    orqilf(acc.data(), amdata, lgamd, name.owner, name.table, dbca, 8, amdata_len, 8, 18);
    if (dbca->dbcod != 0) return 0;
    probe_datalink(name.owner, name.table, false, "CACHELF", "CACHELF3", dbca);
    const int n = std::max(*nbcol, 0);
    const std::size_t width = colnam_len ? colnam_len : 30;
    auto col = [&](int i) { return std::string(colnam + width * std::size_t(i), std::size_t(std::max(lgcol[i], 0))); };
    // This cursor is never opened. It is declared only so that DESCRIBE fills the descriptor with
    // the type and length of the key and of each bound column, and the insert then uses the same
    // descriptor for its input values.
    std::string select = "DECLARE CACHELF CURSOR FOR SELECT CUR_ACC_MET_DATA";
    for (int i = 0; i < n; ++i) {
        // Arguments are checked while nothing is registered or declared yet, so these returns have
        // nothing to undo.
        if (lgval[i] < -1) return error2072(dbca, "ORCRIF", "LGVAL"), 0;
        if (lgcol[i] < 0) return error2072(dbca, "ORCRIF", "LGCOL"), 0;
        // A length of -1 asks for the current timestamp, which takes no parameter, so the column
        // is left out of the select. With the lengths -1 and 5, entry 0 is the key and entry 1 the
        // second column.
        if (lgcol[i] > 0 && lgval[i] != -1) select += "," + col(i);
    }
    const std::string table = qualified(name.owner, name.table);
    select += " FROM " + table + ";";
    Block da(qdb::sqlda_size(255));
    if (!register_label("CACHELF3", da, dbca)) return 0;
    exec(select, dbca);
    bool declared = dbca->dbcod == 0, prepared = false;
    if (declared) {
        init_area(area(da), 255);
        exec("DESCRIBE CACHELF INTO DESCRIPTOR :CACHELF3          ;", dbca);
    }
    // The key, the indicator and the caller's values where the executor reaches them.
    const std::size_t lmax = static_cast<std::size_t>(*lgmax);
    // The key takes bytes 0 to 255, one indicator shared by all values sits at 256, and the values
    // start at 258 in steps of lgmax: with lgmax 30 the second column lies at 288.
    Block values(256 + 2 + lmax * std::size_t(n) + 1);
    if (declared && dbca->dbcod == 0) {
        std::string insert = "PREPARE CACHELF2 FROM INSERT INTO " + table + "(CUR_ACC_MET,CUR_ACC_MET_DATA,";
        for (int i = 0; i < n; ++i) insert += col(i) + ",";
        // Replaces the last comma; even without columns there is one, behind the key column.
        insert.back() = ')';
        insert += " VALUES('" + literal(acc) + "',?,";
        for (int i = 0; i < n; ++i) insert += lgval[i] == -1 ? "CURRENT TIMESTAMP," : "?,";
        insert.back() = ')';
        insert += ";";
        exec(insert, dbca);
        prepared = dbca->dbcod == 0;
    }
    if (prepared) {
        Sqlda* d = area(da);
        int len = *lgamd;
        // The key is cut to the described column length and then to the 254 bytes that put_key has
        // room for.
        if (len > d->var[0].sqllen) len = d->var[0].sqllen;
        len = std::min(len, 254);
        put_key(values.p(), std::string_view(amdata, std::size_t(len)));
        ddcs_key(acc, values.p() + 2, len);
        const host::A32 ind = values.at(256);
        // Set regardless of the described type, because put_key stores the value with a length
        // prefix.
        d->var[0].sqltype = qdb::kVarchar;
        d->var[0].sqldata = values.at(0);
        d->var[0].sqlind = ind;
        int j = 1;
        for (int i = 0; i < n; ++i) {
            // Skips the same timestamp columns as the select, so that j stays in step with the
            // descriptor.
            if (lgval[i] == -1) continue;
            const std::size_t off = 258 + lmax * std::size_t(i);
            std::memcpy(values.p() + off, colval + lmax * std::size_t(i), lmax);
            SqlVar& v = d->var[j++];
            v.sqldata = values.at(off);
            v.sqlind = ind;
            // The length may only shrink: 5 against a described 18 binds 5 bytes, while 40 keeps
            // 18.
            if (lgval[i] < v.sqllen) v.sqllen = static_cast<std::int16_t>(lgval[i]);
        }
        exec("EXECUTE CACHELF2 USING DESCRIPTOR :CACHELF3           ;", dbca);
        cleanup_exec("PURGE CACHELF2;", dbca);
    }
    // The clean-up runs whatever happened above, and the label goes last, while its block still
    // exists.
    if (declared) cleanup_exec("PURGE CACHELF ;", dbca);
    cleanup_label("CACHELF3", dbca);
    return 0;
}

int orreif(const char* accmet, char* amdata, int* lgamd, const int* nbcol, const char* colnam, const int* lgcol,
           const int* lgmax, int* lgval, char* colval, Dbca* dbca, size_t accmet_len, size_t amdata_len,
           size_t colnam_len, size_t) {
    static TableName name;
    const std::string acc = qdb::fixed(std::string_view(accmet, std::min<size_t>(accmet_len, 8)), 8);
    if (*lgamd < 0) return error2072(dbca, "ORREIF", "LGDMA"), 0;
    if (*lgmax < 0) return error2072(dbca, "ORREIF", "LGMAX"), 0;
    orqilf(acc.data(), amdata, lgamd, name.owner, name.table, dbca, 8, amdata_len, 8, 18);
    if (dbca->dbcod != 0) return 0;
    probe_datalink(name.owner, name.table, true, "CDALINK", "CACHELF_1", dbca);
    Orinif& o = orinif();
    const int n = std::max(*nbcol, 0);
    // The path is fetched only when the table has the column and the access method is one whose
    // data can carry a path.
    const bool link = o.datalink == 1 && file_kind(acc);
    if (n == 0) {
        // The probe may have left an error of its own in dbca, which is no failure of this call.
        // With no columns and no link there is nothing to read.
        dbca->dbcod = 0;
        if (!link) return 0;
    }
    const std::size_t width = colnam_len ? colnam_len : 30;
    std::string select = "DECLARE CACHELF CURSOR FOR SELECT ";
    for (int i = 0; i < n; ++i) {
        if (lgcol[i] < 0) return error2072(dbca, "ORREIF", "LGCOL"), 0;
        select += std::string(colnam + width * std::size_t(i), std::size_t(lgcol[i])) + ",";
    }
    // Replaces the comma behind the last column; without columns it only rewrites the blank behind
    // SELECT.
    select.back() = ' ';
    if (link) select += n == 0 ? "   DLURLPATH(CUR_DATALINK) " : " , DLURLPATH(CUR_DATALINK) ";
    const std::string table = qualified(name.owner, name.table);
    select += "FROM " + table + " WHERE CUR_ACC_MET='" + literal(acc) + "' AND CUR_ACC_MET_DATA=?;";
    // Two descriptors are needed: one receives the fetched row, the other passes the key to OPEN.
    Block out(qdb::sqlda_size(255)), in(qdb::sqlda_size(1));
    if (!register_label("CACHELF_1", out, dbca)) return 0;
    bool declared = false, opened = false;
    const std::size_t lmax = static_cast<std::size_t>(*lgmax);
    // The key is at 0, its indicator at 256, the path at 258 with its indicator at 770, and the
    // columns start at 772. Each column takes lgmax + 2 bytes with its own indicator behind the
    // value: for lgmax 30 the second lies at 804 and its indicator at 834.
    Block values(258 + 512 + 2 + (lmax + 2) * std::size_t(n) + 2);
    if (register_label("CACHELF_IN", in, dbca)) {
        exec(select, dbca);
        declared = dbca->dbcod == 0;
    }
    if (declared) {
        init_area(area(out), 255);
        exec("DESCRIBE CACHELF INTO DESCRIPTOR :CACHELF_1         ;", dbca);
    }
    if (declared && dbca->dbcod == 0 && o.key_len == 0) {
        // The declared length of the key column, learnt once.
        exec("DECLARE INFLF2 CURSOR FOR SELECT CUR_ACC_MET_DATA FROM " + table + ";", dbca);
        if (dbca->dbcod == 0) {
            Block lg(qdb::sqlda_size(1));
            if (register_label("INFOLF_LG", lg, dbca)) {
                init_area(area(lg), 1);
                exec("DESCRIBE INFLF2 INTO DESCRIPTOR :INFOLF_LG         ;", dbca);
                // Later calls skip this statement pair as long as the length learnt here is not 0.
                if (dbca->dbcod == 0) o.key_len = std::min<std::int32_t>(area(lg)->var[0].sqllen, 254);
                cleanup_label("INFOLF_LG", dbca);
            }
            cleanup_exec("PURGE INFLF2 ;", dbca);
        }
    }
    if (declared && dbca->dbcod == 0) {
        const int klen = o.key_len;
        char* key = values.p();
        std::memset(key + 2, ' ', 254);
        std::memcpy(key + 2, amdata, std::size_t(std::min<int>(klen, static_cast<int>(amdata_len))));
        // The prefix carries the caller's length, cut to the column length, while the blanks set
        // above fill the rest of the field.
        host::store_be16(key, static_cast<std::uint16_t>(std::min(*lgamd, klen)));
        ddcs_key(acc, key + 2, std::min(*lgamd, 254));
        Sqlda* di = area(in);
        init_area(di, 1);
        di->sqld = 1;
        SqlVar& k = di->var[0];
        k.sqltype = qdb::kVarchar;
        k.sqllen = static_cast<std::int16_t>(klen);
        k.sqldata = values.at(0);
        k.sqlind = values.at(256);
        k.namelen = 16;
        qdb::put_fixed(k.name, 30, "CUR_ACC_MET_DATA");
        exec("OPEN CACHELF USING DESCRIPTOR :CACHELF_IN         ;", dbca);
        opened = dbca->dbcod == 0;
        Sqlda* d = area(out);
        const std::size_t vbase = 258 + 514;
        for (int i = 0; i < n; ++i) {
            SqlVar& v = d->var[i];
            v.sqldata = values.at(vbase + (lmax + 2) * std::size_t(i));
            v.sqlind = values.at(vbase + (lmax + 2) * std::size_t(i) + lmax);
            // A column wider than the caller's slot is cut: with lgmax 30 a described length of
            // 100 becomes 30.
            if (v.sqllen > static_cast<std::int16_t>(lmax)) v.sqllen = static_cast<std::int16_t>(lmax);
        }
        if (link) {
            // The path is the last item of the select, so its entry follows the n columns.
            SqlVar& v = d->var[n];
            v.sqllen = 510;
            v.sqldata = values.at(258);
            v.sqlind = values.at(258 + 512);
        }
        if (opened) exec("FETCH CACHELF USING DESCRIPTOR :CACHELF_1          ;", dbca);
        // The cursor has to be closed before it can be opened again with the changed key. dbcod is
        // still 430 at that point, so an error of the close is not passed on.
        if (opened && dbca->dbcod == 430) {
            // Once more with the key in binary form: blanks behind it as zero bytes.
            for (int b = std::max(*lgamd, 0) + 1; b <= 256; ++b)
                if (key[b - 1] == ' ') key[b - 1] = '\0';
            cleanup_exec("CLOSE CACHELF ;", dbca);
            k.sqltype = qdb::kChar;
            exec("OPEN CACHELF USING DESCRIPTOR :CACHELF_IN         ;", dbca);
            opened = dbca->dbcod == 0;
            if (opened) exec("FETCH CACHELF USING DESCRIPTOR :CACHELF_1          ;", dbca);
            // Whatever stops the second attempt is treated as a row not found, and leaves the
            // routine as 5020.
            if (dbca->dbcod != 0) dbca->dbcod = 430;
        }
        if (dbca->dbcod == 0) {
            // A negative indicator means the row has no link; the caller's data and length then
            // stay as they were passed in.
            if (link && static_cast<std::int16_t>(host::load_be16(values.p() + 258 + 512)) >= 0) {
                const int plen = host::load_be16(values.p() + 258);
                const std::string path(values.p() + 260, std::size_t(std::min(plen, 510)));
                const std::string nd = acc == "DBLFAIX " ? "BIN PATH " + path : path;
                host::CharOut(amdata, amdata_len).assign(nd);
                *lgamd = static_cast<int>(std::min(nd.size(), amdata_len));
            }
            for (int i = 0; i < n; ++i) {
                const std::size_t off = vbase + (lmax + 2) * std::size_t(i);
                const bool null = static_cast<std::int16_t>(host::load_be16(values.p() + off + lmax)) < 0;
                // Null is returned as -2, the same value orwrif takes to set a column to null.
                // Otherwise this is the length in the descriptor, not that of the text without its
                // trailing blanks.
                lgval[i] = null ? -2 : static_cast<int>(d->var[i].sqllen);
                std::memcpy(colval + lmax * std::size_t(i), values.p() + off, lmax);
            }
        }
    }
    if (opened) cleanup_exec("CLOSE CACHELF ;", dbca);
    if (declared) cleanup_exec("PURGE CACHELF ;", dbca);
    cleanup_label("CACHELF_IN", dbca);
    cleanup_label("CACHELF_1", dbca);
    // Translated at the very end, so the caller sees 5020 when neither form of the key found a
    // row.
    if (dbca->dbcod == 430) dbca->dbcod = 5020;
    return 0;
}

int ordeif(const char* accmet, const char* dma, const int* lgdma, Dbca* dbca, size_t accmet_len, size_t dma_len) {
    static TableName name;
    const std::string acc = qdb::fixed(std::string_view(accmet, std::min<size_t>(accmet_len, 8)), 8);
    if (*lgdma < 0) return error2072(dbca, "ORDEIF", "LGDMA"), 0;
    orqilf(acc.data(), dma, lgdma, name.owner, name.table, dbca, 8, dma_len, 8, 18);
    if (dbca->dbcod != 0) return 0;
    const std::string table = qualified(name.owner, name.table);
    Block da(qdb::sqlda_size(1));
    if (!register_label("CACHELF4", da, dbca)) return 0;
    // Declared only to describe the key column, whose length limits the key below; the cursor is
    // never opened.
    exec("DECLARE CACHE_LF4 CURSOR FOR SELECT CUR_ACC_MET_DATA FROM " + table + ";", dbca);
    const bool declared = dbca->dbcod == 0;
    bool prepared = false;
    if (declared) {
        init_area(area(da), 1);
        exec("DESCRIBE CACHE_LF4 INTO DESCRIPTOR :CACHELF4          ;", dbca);
    }
    if (declared && dbca->dbcod == 0) {
        exec("PREPARE CACHE_LF5 FROM DELETE FROM " + table + " WHERE CUR_ACC_MET='" + literal(acc) +
                 "' AND CUR_ACC_MET_DATA=?;",
             dbca);
        prepared = dbca->dbcod == 0;
    }
    if (prepared) {
        Block value(260);
        std::string_view data(dma, std::min<std::size_t>(std::size_t(*lgdma), dma_len));
        // Trailing blanks do not count towards the key length: a 4-byte key of X1 and two blanks
        // is bound with length 2.
        data = host::rtrim(data);
        Sqlda* d = area(da);
        const std::size_t len = std::min<std::size_t>({data.size(), std::size_t(std::max<int>(d->var[0].sqllen, 0)), 254});
        put_key(value.p(), data.substr(0, len));
        ddcs_key(acc, value.p() + 2, static_cast<int>(len));
        d->var[0].sqltype = qdb::kVarchar;
        d->var[0].sqldata = value.at(0);
        d->var[0].sqlind = value.at(256);
        exec("EXECUTE CACHE_LF5 USING DESCRIPTOR :CACHELF4           ;", dbca);
        cleanup_exec("PURGE CACHE_LF5;", dbca);
    }
    if (declared) cleanup_exec("PURGE CACHE_LF4 ;", dbca);
    cleanup_label("CACHELF4", dbca);
    return 0;
}

int orrmlf(const char* accmet, const char* adatac, const int* ldatac, Dbca* dbca, size_t accmet_len,
           size_t adatac_len) {
    // The removal log's owner: the describe service's, asked once per process.
    static struct {
        std::int32_t flag = 0;
        char owner[8];
        char name[18];
    } ordeja;
    // The flag is set whatever the service returned, so the owner is not asked for again in this
    // process.
    if (ordeja.flag == 0) {
        dbcsta(ordeja.owner, ordeja.name, 8, 18);
        ordeja.flag = 1;
    }
    exec("PREPARE ORDEL01 FROM INSERT INTO " + std::string(ordeja.owner, 8) +
             ".OLD_LF ( ACC_MET , ACC_MET_DATA )  VALUES ( ? , ? ) ; ",
         dbca);
    // The area, then the access method, the indicator and the varying data where the executor
    // reaches them.
    Block b(324 + 8 + 2 + 256);
    Dbca scratch{};
    register_label("ORRMLFLAB", b, &scratch);
    Sqlda* d = area(b);
    init_area(d, 2);
    // No DESCRIBE fills this area, so the number of entries is set by hand and both entries are
    // built below.
    d->sqld = 2;
    // The access method lies at 324, the shared indicator at 332 and the data at 334; with its 256
    // bytes that ends exactly at the block's size of 590.
    const std::size_t acc = 324, ind = acc + 8, data = ind + 2;
    qdb::put_fixed(b.p() + acc, 8, std::string_view(accmet, std::min<size_t>(accmet_len, 8)));
    // A negative length is taken as 0, and a long one is cut to the caller's buffer and to 254.
    const int len = std::clamp(*ldatac, 0, static_cast<int>(std::min<size_t>(adatac_len, 254)));
    put_key(b.p() + data, std::string_view(adatac, std::size_t(len)));
    auto entry = [&](SqlVar& v, int type, int length, std::size_t value, std::string_view name) {
        v.sqltype = static_cast<std::int16_t>(type);
        v.sqllen = static_cast<std::int16_t>(length);
        v.sqldata = b.at(value);
        v.sqlind = b.at(ind);
        v.namelen = static_cast<std::int16_t>(name.size());
        qdb::put_fixed(v.name, 30, name);
    };
    entry(d->var[0], qdb::kChar, 8, acc, "ACC_MET");
    entry(d->var[1], qdb::kVarchar, 254, data, "ACC_MET_DATA");
    exec("EXECUTE ORDEL01 USING DESCRIPTOR :ORRMLFLAB          ;", dbca);
    // The label's removal reports into the scratch area, so dbca returns the result of the
    // EXECUTE.
    dblabd(label_name("ORRMLFLAB").data(), &scratch, 18);
    return 0;
}

int orredl(const char* path, const char*, char* server, int* len, size_t path_len, size_t, size_t server_len) {
    // Without a fitting server the result is empty and the returned length is 0.
    const std::string s = datalink_server(std::string_view(path, path_len));
    host::CharOut(server, server_len).assign(s);
    *len = static_cast<int>(std::min(s.size(), server_len));
    return 0;
}

int orwrif(const char* accmet, const char* amdata, const int* lgamd, const int* nbcol, const char* colnam,
           const int* lgcol, const int* lgval, const int* lgmax, const char* colval, Dbca* dbca, size_t accmet_len,
           size_t amdata_len, size_t colnam_len, size_t) {
    static TableName name;
    const std::string acc = qdb::fixed(std::string_view(accmet, std::min<size_t>(accmet_len, 8)), 8);
    if (*lgamd < 0) return error2072(dbca, "ORWRIF", "LGDMA"), 0;
    if (*lgmax < 0) return error2072(dbca, "ORWRIF", "LGMAX"), 0;
    orqilf(acc.data(), amdata, lgamd, name.owner, name.table, dbca, 8, amdata_len, 8, 18);
    if (dbca->dbcod != 0) return 0;
    probe_datalink(name.owner, name.table, false, "CACHELF", "CACHELF1", dbca);
    const int n = std::max(*nbcol, 0);
    const std::size_t width = colnam_len ? colnam_len : 30;
    auto col = [&](int i) { return std::string(colnam + width * std::size_t(i), std::size_t(std::max(lgcol[i], 0))); };
    std::string select = "DECLARE CACHELF CURSOR FOR SELECT ";
    for (int i = 0; i < n; ++i) {
        // Here -2 is allowed as well and sets the column to null; orcrif refuses it.
        if (lgval[i] < -2) return error2072(dbca, "ORWRIF", "LGVAL"), 0;
        if (lgcol[i] < 0) return error2072(dbca, "ORWRIF", "LGCOL"), 0;
        if (lgcol[i] > 0 && lgval[i] != -1) select += col(i) + ",";
    }
    const std::string table = qualified(name.owner, name.table);
    // The key comes last, unlike in orcrif, because its parameter stands in the WHERE clause
    // behind those of the columns.
    select += " CUR_ACC_MET_DATA FROM " + table + ";";
    const std::string_view data(amdata, std::min<std::size_t>(std::size_t(*lgamd), amdata_len));
    // The datalink item of the update, when the table has the column and a server takes the path.
    std::string item;
    if (orinif().datalink == 1) {
        const std::string path = datalink_path(acc, data);
        const std::string server = path.empty() ? std::string() : datalink_server(path);
        if (!server.empty()) {
            std::string url;
            for (char c : "http://" + server + path) {
                url += c;
                if (c == '\'') url += '\'';
            }
            item = "CUR_DATALINK = DLVALUE('" + url + "')  ,";
        }
    }
    std::string update = "PREPARE CACHELF2 FROM UPDATE " + table + " SET " + item;
    // Stays false when there is neither a link nor a named column. The update is then not run, and
    // the call returns the result of the DESCRIBE.
    bool any = !item.empty();
    for (int i = 0; i < n; ++i) {
        if (lgcol[i] <= 0) continue;
        // Every item ends in a comma, and the last one is replaced by a blank before WHERE is
        // added. A bound column followed by a timestamp column gives SET A= ?,B= CURRENT
        // TIMESTAMP.
        update += col(i) + (lgval[i] == -1 ? "= CURRENT TIMESTAMP," : "= ?,");
        any = true;
    }
    update.back() = ' ';
    update += "WHERE CUR_ACC_MET='" + literal(acc) + "' AND CUR_ACC_MET_DATA=?;";
    Block da(qdb::sqlda_size(255));
    if (!register_label("CACHELF1", da, dbca)) return 0;
    exec(select, dbca);
    const bool declared = dbca->dbcod == 0;
    bool prepared = false;
    if (declared) {
        init_area(area(da), 255);
        exec("DESCRIBE CACHELF INTO DESCRIPTOR :CACHELF1          ;", dbca);
    }
    // Nothing to set: no statement runs.
    if (declared && dbca->dbcod == 0 && any) {
        exec(update, dbca);
        prepared = dbca->dbcod == 0;
    }
    if (prepared) {
        const std::size_t lmax = static_cast<std::size_t>(*lgmax);
        // The key is at 0, a zero indicator at 256, one of -1 at 258, and the column values start
        // at 260.
        Block values(256 + 4 + lmax * std::size_t(n));
        const host::A32 zero = values.at(256), minus = values.at(258);
        host::store_be16(values.p() + 258, 0xFFFF);
        Sqlda* d = area(da);
        int k = 0;
        for (int i = 0; i < n; ++i) {
            // Skips the columns the select left out, so that k matches the descriptor; after the
            // loop k is the entry of the key.
            if (lgcol[i] <= 0 || lgval[i] == -1) continue;
            const std::size_t off = 260 + lmax * std::size_t(i);
            std::memcpy(values.p() + off, colval + lmax * std::size_t(i), lmax);
            SqlVar& v = d->var[k++];
            v.sqldata = values.at(off);
            v.sqlind = lgval[i] == -2 ? minus : zero;
            // A null column also gets length 0, so its described length plays no part.
            if (lgval[i] == -2) v.sqllen = 0;
            else if (lgval[i] < v.sqllen) v.sqllen = static_cast<std::int16_t>(lgval[i]);
        }
        SqlVar& key = d->var[k];
        const std::size_t klen = std::min<std::size_t>({data.size(), std::size_t(std::max<int>(key.sqllen, 0)), 254});
        put_key(values.p(), data.substr(0, klen));
        ddcs_key(acc, values.p() + 2, static_cast<int>(klen));
        key.sqltype = qdb::kVarchar;
        key.sqldata = values.at(0);
        key.sqlind = zero;
        exec("EXECUTE CACHELF2 USING DESCRIPTOR :CACHELF1           ;", dbca);
        // After the retry its result stands: if the second form of the key finds no row either,
        // the caller gets 430, not the 5020 that orreif returns.
        if (dbca->dbcod == 430) {
            // Once more with the key in binary form: zero bytes behind the text.
            std::memset(values.p() + 2 + klen, 0, 254 - klen);
            key.sqltype = qdb::kChar;
            exec("EXECUTE CACHELF2 USING DESCRIPTOR :CACHELF1           ;", dbca);
        }
        cleanup_exec("PURGE CACHELF2;", dbca);
    }
    if (declared) cleanup_exec("PURGE CACHELF ;", dbca);
    cleanup_label("CACHELF1", dbca);
    return 0;
}

}  // extern "C"
