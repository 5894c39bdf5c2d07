// A stored model read back from the database into a model area: the catalogue row found through
// the data-stream toolkit (model path), an SQL cursor (cursor path) or the document's long-field
// table (document path), the stored model file read piece by piece, the data-format codes, and
// on the model path the catalogue record and the model's links.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/decl/variables.h"
#include "host/dmhost/stored_links.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/lists/lists.h"
#include "host/mmsession/references.h"
#include "host/dmtrace/dmtrace.h"
#include "host/strings/strings.h"
#include "pdmodsto/catalogue_columns.h"
#include "pdmodsto/entry.h"
#include "pdmodsto/model_area.h"
#include "pdmodsto/pdmodsto.h"
#include "pdsqlcor/areas.h"
#include "host/dbdriver/sqlda.h"

namespace pdmodsto {
namespace {

using pdsql::ErrorPair;

const host::Bound<int(const char*, int*, std::size_t)> gdienv{"PDHOSTIF", "GDIENV"};
const host::Bound<int(const char*, void*, std::size_t)> dmexec{"PDSQLCOR", "DMEXEC"};
const host::Bound<int(const char*, const char*, void*, const int*, void*, std::size_t, std::size_t, std::size_t)>
    dmlabw{"PDSQLCOR", "DMLABW"};
const host::Bound<int(const char*, void*, std::size_t)> dmlabd{"PDSQLCOR", "DMLABD"};
const host::Bound<int(const char*, char*, int*, std::size_t, std::size_t)> dmtim1{"PDSQLCOR", "DMTIM1"};
const host::Bound<int(int*)> dmqurm{"PDSQLCOR", "DMQURM"};
const host::Bound<int(const char*, char*, std::size_t, std::size_t)> dbchhx{"QDBFRONT", "DBCHHX"};

// kVars sizes the descriptor buffer in Work, so it must be at least the longest variable list
// given to fetch_once, at present the four columns of cursor_path.
constexpr std::size_t kStatement = 256, kVars = 4;
constexpr char kLabel[] = "LABEL_DMRBDD";
constexpr int kNoRow = 430;
constexpr int kExternalObjectsMissingModelRead = 16106;
const host::Bound<int(char*, qdb::Dbca*, std::size_t)> dbqucn{"QDBFRONT", "DBQUCN"};

// What the cursors read into, in host storage: the descriptor and the buffers its entries name.
struct Work {
    // Cleanup statements report into a pair of their own, so that closing up after a failure does
    // not overwrite the error that caused it.
    ErrorPair pair, cleanup;
    unsigned char da[qdb::sqlda_size(int(kVars))];
    std::int16_t indicator;
    char statement[kStatement];
    char comp[18], datacomp[8], nickname[80], date[19], compid[8];
};
// The area is made on first use and then shared by all calls. Fetched values last only until the
// next use of the same buffer, so the paths copy them into Found before they return.
Work& work() {
    static Work* w = host::arena_new<Work>("model read work area");
    return *w;
}
qdb::Sqlda& da() { return *reinterpret_cast<qdb::Sqlda*>(work().da); }

std::string hex(const char* id8) {
    char lit[19];
    dbchhx(id8, lit, 8, sizeof lit);
    return std::string(lit, sizeof lit);
}

// The statement travels as a blank-padded field of 256 characters and longer text would be cut,
// which is why fetch_once refuses an overlong declaration first. The result is that of dmexec; the
// callers treat 1 as failure and, for a fetch, 2 as no row.
int run(std::string_view text, ErrorPair& p) {
    char* b = work().statement;
    std::memset(b, ' ', kStatement);
    std::memcpy(b, text.data(), std::min(text.size(), kStatement));
    return dmexec(b, &p, kStatement);
}

struct Var {
    std::int16_t type, len;
    void* data;
};

// CURS2 declared with the text, described into the descriptor, opened, fetched once, closed and
// purged. 0 with a row, otherwise ier set from the pair (with_no_row: the fetch found no row).
struct Fetch {
    bool no_row = false, undeclared = false;
};
bool fetch_once(std::string_view declare, std::initializer_list<Var> vars, int* ier, Fetch* out = nullptr) {
    Work& w = work();
    ErrorPair& p = w.pair;
    Fetch own;
    Fetch& o = out ? *out : own;
    if (declare.size() > kStatement) return *ier = host::post_error(err::kText, {declare.substr(0, 80)}), true;
    // A failed declaration leaves no cursor or label to undo. The undeclared flag lets
    // document_path tell this case from later failures and try again with fewer columns.
    if (run(declare, p) == 1) return o.undeclared = true, dmbver(&p, ier), true;
    // Undoes the steps in reverse, closing the cursor only once OPEN has been tried, and ignores
    // errors on the way. It must run before the early returns that follow the declaration.
    const auto undo = [&](bool opened) {
        if (opened) run("CLOSE CURS2 ;", w.cleanup);
        run("PURGE CURS2 ;", w.cleanup);
        dmlabd(kLabel, &w.cleanup, std::strlen(kLabel));
        return true;
    };
    const int n = int(vars.size());
    // An SQLDA is a 16-byte head and 44 bytes for each variable, so four variables take 16 + 176 =
    // 192 bytes.
    const int len = 16 + 44 * n;
    std::memset(w.da, 0, sizeof w.da);
    std::memcpy(da().sqldaid, "SQLDA   ", 8);
    da().sqldabc = std::int32_t(qdb::sqlda_size(n));
    da().sqln = std::int16_t(n);
    if (dmlabw("DESCRIPTOR", kLabel, w.da, &len, &p, 10, std::strlen(kLabel), sizeof w.da))
        return undo(false), dmbver(&p, ier), true;
    w.indicator = 0;
    const std::string label = std::string(kLabel) + std::string(18 - std::strlen(kLabel), ' ');
    if (run("DESCRIBE CURS2 INTO DESCRIPTOR :" + label + " ; ", p) == 1) return undo(false), dmbver(&p, ier), true;
    int i = 0;
    // DESCRIBE has written the table's own column data into the descriptor. The counts are set
    // again and each entry then gets the type, length and address wanted here, in the order of the
    // select list.
    da().sqln = std::int16_t(n);
    da().sqld = std::int16_t(n);
    for (const Var& v : vars) {
        qdb::SqlVar& e = *(reinterpret_cast<qdb::SqlVar*>(w.da + qdb::kSqldaHead) + i++);
        e.sqltype = v.type;
        e.sqllen = v.len;
        // The descriptor holds 32-bit addresses, so the buffers must lie in host storage, as those
        // of Work do, and not on the stack.
        e.sqldata = host::a32(v.data);
        e.sqlind = host::a32(&w.indicator);
    }
    if (run("OPEN CURS2 ;", p) == 1) return undo(true), dmbver(&p, ier), true;
    const int r = run("FETCH CURS2 USING DESCRIPTOR :" + label + " ; ", p);
    if (r == 1 || r == 2) {
        const bool none = r == 2 || p.detail.dbcod == kNoRow;
        undo(true);
        o.no_row = none;
        // A fetch may report no row by its result 2 alone, with a zero code in the pair. The code
        // is filled in so that dmbver has an error to turn into ier.
        if (none && p.detail.dbcod == 0) p.detail.dbcod = kNoRow;
        return dmbver(&p, ier), true;
    }
    // After a good fetch the closing steps use the main pair: if one fails, the whole read fails
    // although the row has arrived.
    if (run("CLOSE CURS2 ;", p) == 1 || run("PURGE CURS2 ;", p) == 1) return dmbver(&p, ier), true;
    if (dmlabd(kLabel, &p, std::strlen(kLabel))) return dmbver(&p, ier), true;
    return false;
}

// The first min(length, 80) characters of a nickname without blanks, blank-padded to 80.
bool nickname_of(const char* text, int len, char* out80, int* ier) {
    char packed[256];
    // The length is held within 0 to 256, the size of the packing buffer; the result is then cut
    // to 80 and padded with blanks.
    const int mode = 1, n = std::clamp(len, 0, 256);
    int got = int(sizeof packed), code = 0;
    crksup(&mode, text, &n, packed, &got, &code, std::size_t(n), sizeof packed);
    if (code) return refuse_text(ier, code), true;
    host::copy_out({packed, std::size_t(std::clamp(got, 0, 80))}, out80, 80);
    return false;
}

// A table name that goes into a statement is a name.
bool name_checked(const char* table18, int* ier) {
    const int n = 18;
    int cls = 0, sig = 0, code = 0;
    // The name passes only if both the result and the code are zero. This check has to come before
    // the cursor and document paths, which put the name into statement text unquoted.
    if (crktst(table18, &n, &cls, &sig, &code, 18) == 0 && code == 0) return false;
    return refuse_text(ier, code, table18, 18), true;
}

// The catalogue facts a path found: where the model file lies, its nickname and date text.
struct Found {
    char qualified[27];
    char datacomp[8];
    char nickname[80];
    char date[19];
};

bool document_path(const char* coid, const char* compid, const char* env8, const char* table18, Found* f,
                   int* ier) {
    Work& w = work();
    // The names used with the &$VIEWS_ prefix are defined before the statement that needs them;
    // the second statement has its own call for the table name.
    if (define_views(env8, {"$EXT_LF", "PART_LIST", "$EXT"}, ier)) return true;
    char v[200];
    int len = 0, e = 0;
    const int cap = int(sizeof v);
    std::memset(v, ' ', sizeof v);
    const host::Fixed<27> root("VLKQLMA");
    dclvre(root.data(), "VLKQLMA.EXPORTV5TOV4", v, &cap, &len, &e, 27, 20);
    // With this variable set to EXPORTV5TOV4 the search also accepts representations of type
    // 'old.model'; a failed read of the variable counts as not set.
    const bool both = e == 0 && host::equal({v, sizeof v}, "EXPORTV5TOV4");
    if (both) {
        // For one read only.
        const int twelve = 12;
        dclvwr(root.data(), "VLKQLMA.EXPORTV5TOV4", std::string(12, ' ').data(), &twelve, &e, 27, 20);
    }
    const std::string where = " WHERE $COID=" + hex(coid);
    Fetch fetched;
    if (fetch_once("DECLARE CURS2 CURSOR FOR SELECT $COMPID FROM &$VIEWS_$EXT_LF" + where +
                       " AND $COMPID_FATHER=" + hex(compid) +
                       (both ? " AND (REPRES_TYPE ='model' OR REPRES_TYPE='old.model') ;" : " AND REPRES_TYPE ='model' ;"),
                   {{452, 8, w.compid}}, ier, &fetched)) {
        // Only an empty result becomes the error for a missing representation; other database
        // failures keep the number fetch_once has set.
        if (fetched.no_row) *ier = err::kNoRepresentation;
        return true;
    }
    // The model file belongs to the child component found here, not to the component asked for, so
    // this identifier is the one the long field is later opened with.
    std::memcpy(f->datacomp, w.compid, 8);
    // Environment, a point and table name fill at most 8 + 1 + 18 = 27 characters: "PROD    "
    // gives "PROD.$EXT_LF", padded with blanks.
    host::copy_out(std::string(host::rtrim({env8, 8})) + ".$EXT_LF", f->qualified, 27);

    if (define_views(env8, {std::string_view(table18, 18)}, ier)) return true;
    const std::string rest = std::string(table18, 18) + where + " AND $COMPID=" + hex(compid) + " ;";
    std::memset(w.nickname, ' ', sizeof w.nickname);
    std::memset(w.date, ' ', sizeof w.date);
    // The flags of the first search are cleared, since the test below relies on undeclared coming
    // from this statement alone.
    fetched = {};
    if (fetch_once("DECLARE CURS2 CURSOR FOR SELECT C_NICKNAME,C_LASTMOD FROM &$VIEWS_" + rest,
                   {{453, 80, w.nickname}, {392, 19, w.date}}, ier, &fetched)) {
        // Only a declaration that was refused is taken as a missing C_NICKNAME column. The error
        // is then dropped, a warning printed, and the date read alone with a blank nickname; a
        // failure after the declaration ends the read.
        if (!fetched.undeclared) return true;
        *ier = 0;
        const std::string bar = "************************** WARNING *************************\n";
        std::fputs(bar.c_str(), stdout);
        std::printf("* C_NICKNAME column doesn't exist in %.8s.%.18s\n", env8, table18);
        std::fputs(bar.c_str(), stdout);
        std::memset(w.nickname, ' ', sizeof w.nickname);
        if (fetch_once("DECLARE CURS2 CURSOR FOR SELECT C_LASTMOD FROM &$VIEWS_" + rest, {{392, 19, w.date}}, ier))
            return true;
    }
    std::memcpy(f->date, w.date, 19);
    return nickname_of(w.nickname, 80, f->nickname, ier);
}

bool cursor_path(const char* coid, const char* compid, const char* env8, const char* table18, Found* f, int* ier) {
    Work& w = work();
    if (define_views(env8, {"VELKA_MODEL"}, ier)) return true;
    // The variables must stand in the order of the select list. The model file may be kept in
    // another table and under another identifier, which the first two columns name.
    if (fetch_once("DECLARE CURS2 CURSOR FOR SELECT C_COMPNAME_DATA,C_COMPID_DATA,C_NICKNAME,C_LASTMOD FROM "
                   "&$VIEWS_" + std::string(table18, 18) + " WHERE $COID=" + hex(coid) + " AND $COMPID=" +
                       hex(compid) + " ;",
                   {{452, 18, w.comp}, {452, 8, w.datacomp}, {452, 80, w.nickname}, {392, 19, w.date}}, ier))
        return true;
    if (qualified_name(env8, w.comp, f->qualified, ier, true)) return true;
    std::memcpy(f->datacomp, w.datacomp, 8);
    std::memcpy(f->date, w.date, 19);
    return nickname_of(w.nickname, 80, f->nickname, ier);
}

bool model_path(const char* coid, const char* compid, const char* env8, const char* table18, CatalogueRow& row,
                Found* f, int* ier) {
    if (define_views(env8, {"VELKA_MODEL", "PART_LIST", "$EXT"}, ier)) return true;
    if (row.read(coid, compid, table18, &work().pair, ier)) return true;
    ColumnText c;
    if (row.column(table18, "C_COMPNAME_DATA", true, &c, ier)) return true;
    char comp[18];
    const int mode = 1, n = 18;
    int got = int(sizeof comp), code = 0;
    // The table name loses its blanks before it is joined to the environment, and a refused
    // character ends the read with the text in the message.
    crksup(&mode, c.text, &n, comp, &got, &code, 18, sizeof comp);
    if (code) return refuse_text(ier, code, c.text, 18), true;
    if (qualified_name(env8, comp, f->qualified, ier, true)) return true;
    if (row.column(table18, "C_COMPID_DATA", false, &c, ier)) return true;
    std::memcpy(f->datacomp, c.text, 8);
    if (row.column(table18, "C_LASTMOD", false, &c, ier)) return true;
    std::memcpy(f->date, c.text, 19);
    if (row.column(table18, "C_NICKNAME", true, &c, ier)) return true;
    // SQL types 448 and 449 are varying-length text without and with nulls, so clearing the low
    // bit matches both. Their length comes from trimming the buffer; for other types the declared
    // length counts, and both are limited to 80.
    const int len = (c.type & ~1) == 448 ? int(host::rtrim({c.text, 256}).size()) : c.declared;
    host::copy_out({c.text, std::size_t(std::clamp(len, 0, 80))}, f->nickname, 80);
    return false;
}

// The model area being filled: allocated once, grown for the links.
class ModelArea {
public:
    ModelArea(const unsigned char* base, int* handle, int* offset) : base_(base), handle_(handle), offset_(offset) {}
    ~ModelArea() {
        // An area not marked as kept is released here and the caller's handle zeroed, so the early
        // returns of dmrbdd need no cleanup of their own.
        if (kept_ || *handle_ == 0) return;
        int e = 0;
        detes(handle_, &e);
        *handle_ = 0;
    }
    bool allocate(long long bytes, int* ier) {
        // The limit of 2^30 bytes is tested on the 64-bit value, before the count is narrowed to
        // int for altes.
        if (bytes > (1LL << 30)) return *ier = host::post_error(host::err::kNoStorage), true;
        const int kind = 0, count = int(bytes);
        int index = 0;
        if (altes(base_, &kind, &count, &index, handle_, ier)) return true;
        *offset_ = index - 1;
        size_ = std::size_t(bytes);
        return false;
    }
    // The address is worked out from the caller's offset on each call. Another allocate may change
    // that offset, so hold positions across it rather than pointers.
    unsigned char* at(std::size_t off) const { return const_cast<unsigned char*>(base_) + *offset_ + off; }
    std::size_t size() const { return size_; }
    void keep() { kept_ = true; }

private:
    const unsigned char* base_;
    int* handle_;
    int* offset_;
    std::size_t size_ = 0;
    bool kept_ = false;
};

void put32(unsigned char* p, int v) { host::store_be32(p, std::uint32_t(v)); }

// The links of kind "VLKMD" after the record; their length, 0 with none.
bool links(const char* coid, const char* compid, const char* dbname8, ModelArea& a, std::size_t at, int* length,
           const Entry& t, int* ier) {
    int count = 0;
    // Once dmbrex has succeeded, each way out of this function calls dmdtex, also with no links or
    // after a failed link.
    if (dmbrex(coid, compid, "VELKA_MODEL       ", "VLKMD   ", &count, &work().pair, ier, 8, 8, 18, 8))
        return true;
    if (t.level() >= 4) t.value("Links", count);
    *length = 0;
    if (count < 1) return dmdtex(), false;
    // The length is 32 bytes and 520 for each link, so 3 links need 1592. It is computed in 64
    // bits so that a large count reaches the limit in allocate without overflowing.
    const long long l = 520LL * count + 32;
    if (std::size_t(at + l) > a.size() && a.allocate((long long)(at) + l, ier)) return dmdtex(), true;
    // The pointer is taken only after the area may have grown, because growth can move the offset.
    unsigned char* h = a.at(at);
    std::memset(h, ' ', area::kLinksHead);
    put32(h, 1);
    std::memcpy(h + 8, dbname8, 8);
    put32(h + 16, count);
    for (int i = 1; i <= count; ++i) {
        unsigned char* r = h + area::kLinksHead + area::kLinkRecord * std::size_t(i - 1);
        // Blanks are laid down first, so bytes of the record that no field below covers hold
        // blanks and not leftovers.
        std::memset(r, ' ', area::kLinkRecord);
        char f[6][8], n1[27], n2[27], text[256], bytes[96];
        int value = 0;
        short v16 = 0;
        if (dmlrex(&count, &i, f[0], f[1], f[2], f[3], f[4], f[5], n1, n2, &value, &v16, text, bytes, ier, 8, 8, 8,
                   8, 8, 8, 27, 27, 256, 96))
            return dmdtex(), true;
        put32(r + area::link::kNumber, i);
        const std::size_t fo[6] = {area::link::kField1, area::link::kField2, area::link::kField3,
                                   area::link::kField4, area::link::kField5, area::link::kField6};
        for (int k = 0; k < 6; ++k) std::memcpy(r + fo[k], f[k], 8);
        std::memcpy(r + area::link::kName1, n1, 27);
        std::memcpy(r + area::link::kName2, n2, 27);
        put32(r + area::link::kValue, value);
        host::store_be16(r + area::link::kValue16, std::uint16_t(v16));
        std::memcpy(r + area::link::kText, text, 256);
        std::memcpy(r + area::link::kBytes, bytes, 96);
    }
    dmdtex();
    *length = int(l);
    if (t.level() >= 4) t.value("Links length", *length);
    return false;
}

}  // namespace
}  // namespace pdmodsto

using namespace pdmodsto;

extern "C" {

int dmrbdd(const int* mode, const char* coid, const char* compid, const char* env, const char* table,
           const char* dbname, const char* base, int* size, int* handle, int* offset, int* ier, std::size_t,
           std::size_t, std::size_t env_len, std::size_t table_len, std::size_t dbname_len, std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("DMRBDD");
    const Entry t(block);
    *ier = 0;
    *size = 0;
    *handle = 0;
    *offset = 0;
    char env8[8], table18[18], db8[8];
    host::copy_out({env, std::min<std::size_t>(env_len, 8)}, env8, 8);
    host::copy_out({table, std::min<std::size_t>(table_len, 18)}, table18, 18);
    host::copy_out({dbname, std::min<std::size_t>(dbname_len, 8)}, db8, 8);
    if (gdienv(env8, ier, 8)) return t.exit(1, ier);

    const bool model = *mode == 1;
    // Mode 1 takes the model path whatever the table is called; a DOC prefix only chooses between
    // the document and the cursor path in the other modes.
    const bool document = !model && std::string_view(table18, 3) == "DOC";
    Found f{};
    CatalogueRow row;
    if (!model && name_checked(table18, ier)) return t.exit(1, ier);
    if (model ? model_path(coid, compid, env8, table18, row, &f, ier)
              : document ? document_path(coid, compid, env8, table18, &f, ier)
                         : cursor_path(coid, compid, env8, table18, &f, ier))
        return t.exit(1, ier);

    // What is stored is measured before the area is made: a damaged header must not set aside
    // more than the long field holds.
    int stored[3] = {0, 0, 0};
    if (stored_piece_lengths(coid, f.datacomp, f.qualified, stored, ier)) return t.exit(1, ier);
    LongFieldRead lf;
    FileHeader h;
    // The order matters: the header is read from the opened field, and its sizes are then compared
    // with the lengths measured above before they are used for the allocation.
    if (lf.open(coid, f.datacomp, f.qualified, ier) || read_header(lf, &h, ier) ||
        pieces_as_announced(h, stored, ier))
        return t.exit(1, ier);
    int g1 = h.s1 / 8, g2 = h.s2 / 8;
    // The last two pieces are counted in 8-byte words here, and dmgsiz overwrites both counts with
    // the sizes to allow for.
    dmgsiz(&g1, &g2, &g1, &g2);
    const long long pieces = (long long)h.s0 + h.s1 + h.s2;
    const int r = model ? row.length() : 0;
    // The growth may be capped below what is stored; the area holds at least what is copied into
    // it, and one byte more for the reads that tell a longer piece apart.
    const long long grown = (long long)h.s0 + 8LL * std::max(g1, 0) + 8LL * std::max(g2, 0) + 200;
    ModelArea a(reinterpret_cast<const unsigned char*>(base), handle, offset);
    // With pieces of 800, 1600 and 4000 bytes and counts left at 200 and 500, grown is 6600, while
    // the second sum is 6601 plus the record length and wins.
    if (a.allocate(std::max(grown, 200 + pieces + r + 1), ier)) return t.exit(1, ier);
    put32(a.at(area::kHeader), h.s0);
    put32(a.at(area::kHeader + 4), h.s1);
    put32(a.at(area::kHeader + 8), h.s2);
    std::memcpy(a.at(area::kNickname), f.nickname, 80);
    if (dmtim1(f.date, reinterpret_cast<char*>(a.at(area::kDate)), ier, 19, 14)) return t.exit(1, ier);

    std::size_t at = area::kPieces;
    const int sizes[3] = {h.s0, h.s1, h.s2}, codes[3] = {err::kPiece1, err::kPiece2, err::kPiece3};
    for (int i = 0; i < 3; ++i) {
        int got = 0;
        const int address = int(host::a32(a.at(at)));
        // One byte more than announced is requested, so a longer piece gives a count that differs
        // from its size. The next piece overwrites that extra byte, and the last piece has the
        // spare byte of the allocation.
        if (lf.read(address, sizes[i] + 1, &got, ier)) return t.exit(1, ier);
        if (got != sizes[i]) return *ier = codes[i], t.exit(1, ier);
        at += std::size_t(sizes[i]);
    }
    if (lf.close(ier)) return t.exit(1, ier);
    const LongFieldRead::Codes c = lf.codes();
    for (int i = 0; i < 3; ++i) {
        put32(a.at(area::kCodeLengths + 4 * std::size_t(i)), c.lengths[i]);
        put32(a.at(area::kCodes + 4 * std::size_t(i)), c.values[i]);
    }
    // An error from reading the codes does not stop the read; it is stored beside the lengths and
    // values for whoever loads the area.
    put32(a.at(area::kCodeError), c.error);

    int l = 0;
    put32(a.at(area::kRecordLen), r);
    if (model) {
        std::memcpy(a.at(at), row.record(), std::size_t(r));
        at += std::size_t(r);
        // The links start right behind the catalogue record and may enlarge the area. In the other
        // modes there is neither, and both lengths are stored as 0.
        if (links(coid, compid, db8, a, at, &l, t, ier)) return t.exit(1, ier);
    }
    put32(a.at(area::kLinksLen), l);
    *size = int(at) + l;
    // Ownership passes to the caller only here, with every part in place; size covers the bytes in
    // use, which may be fewer than were allocated.
    a.keep();
    return t.exit(0, ier);
}

int dmrbdr(const int*, const char*, const char*, const char*, const char*, const char*, const char*, int* size,
           int* handle, int* offset, int* ier, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t,
           std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("DMRBDR");
    const Entry t(block);
    *ier = 0;
    *size = 0;
    *handle = 0;
    *offset = 0;
    int remote = 0;
    dmqurm(&remote);
    // The message is only printed when a remote database is reported; the outcome is the same
    // either way: zeroed outputs and the error kBadArea with the parameter 1.
    if (remote >= 1) {
        // No remote partner is installed at this site: the request cannot be sent.
        const int code = host::post_error(host::err::kRoutineNotFound, {"DMRBDD", "remote partner"});
        std::printf("DBRBDD COM ERROR : %d\n", code);
    }
    *ier = err::kBadArea;
    const int ni = 1, first = 1, nr = 0, nt = 0, tl = 0;
    guepar(ier, &ni, &first, &nr, nullptr, &nt, &tl, "", 0);
    return t.exit(*ier, ier);
}

int dmgrem(const void* descriptor, const std::int64_t* model, int* ier) {
    static host::dmtrace::Block block = host::dmtrace::block("DMGREM");
    const Entry t(block, "DMGREM");
    *ier = 0;
    int mode = 1;
    unsigned char asm4[4];
    const int four = 4, at = 0;
    int e = 0;
    // The mode comes from a 4-byte big-endian number in the area ASMDATAS. If it cannot be read,
    // mode 1 stands and the error stays in the local e, out of the caller's ier.
    if (giarea("ASMDATAS", &four, &at, asm4, &e, 8) == 0 && e == 0) mode = std::int32_t(host::load_be32(asm4));
    guerjo();
    char coid[8], compid[8], env[8], table[18];
    int found = 0;
    if (mdaval(model, "COID", coid, &found, ier, 4, 8) || mdaval(model, "COMP", compid, &found, ier, 4, 8) ||
        mdaval(model, "ENV ", env, &found, ier, 4, 8) || mdaval(model, "TAB ", table, &found, ier, 4, 18))
        return t.exit(1, ier);
    // A document table overrides the configured mode, since mode 1 would send dmrbdd down the
    // model path.
    if (std::string_view(table, 3) == "DOC") mode = 2;
    if (t.level() >= 4) {
        dmtwhx(coid, "Model COID  ", 8, 12);
        dmtwhx(compid, "Model COMPID", 8, 12);
        t.text("Model CAENV ", env, 8);
        t.text("Model CATAB ", table, 18);
    }
    if (name_checked(table, ier)) return t.exit(1, ier);
    char db[8];
    std::memset(db, ' ', sizeof db);
    qdb::Dbca ca{};
    dbqucn(db, &ca, sizeof db);
    if (t.level() >= 4) t.text("NOMBD", db, 8);

    int remote = 0, size = 0, handle = 0, offset = 0;
    dmqurm(&remote);
    const char* base = static_cast<const char*>(host::table_anchor());
    if (remote > 0) {
        if (dmrbdr(&mode, coid, compid, env, table, db, base, &size, &handle, &offset, ier, 8, 8, 8, 18, 8, 1))
            return t.exit(1, ier);
        // A remote read that reports success must still have delivered an area, so an empty size
        // or handle is turned into a header error before dmwcat uses them.
        if (size < 1 || handle < 1) return *ier = err::kHeader, t.exit(1, ier);
    } else if (dmrbdd(&mode, coid, compid, env, table, db, base, &size, &handle, &offset, ier, 8, 8, 8, 18, 8, 1)) {
        return t.exit(1, ier);
    }
    if (dmwcat(descriptor, &mode, model, base, &size, &handle, &offset, ier, 1)) return t.exit(1, ier);
    // Missing external objects are a warning: dmwcat has succeeded, so the routine returns
    // normally and 16106 stays in ier for the caller.
    if (*ier == kExternalObjectsMissingModelRead && t.level() >= 2) t.comment("WARNING 16106 ext obj not found");
    return t.exit(0, ier);
}

}  // extern "C"
