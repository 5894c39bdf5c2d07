// The document of a pending model write of kind "WRTDOCUM": its lines stored as the long field of
// the document's data row, the codes they are stored in recorded in the long field's access row,
// the queued catalogue and model-row statements run (before the long field or after its codes, as
// the site declares) and the partner process told.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/decl/decl.h"
#include "host/dmdict/dmdict.h"
#include "host/dmhost/code_pages.h"
#include "host/dmhost/dmhost.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/strings/names.h"
#include "host/strings/strings.h"
#include "pdqryobj/bindings.h"
#include "pdqryobj/object_writes.h"
#include "pdqryobj/pdqryobj.h"
#include "pdqryobj/statement_buffer.h"
#include "pdqryobj/statement_text.h"
#include "pdsqlcor/areas.h"
#include "pdsqlcor/field_widths.h"
#include "pdsqlcor/routine_trace.h"
#include "qdbfront/sql/sql.h"

namespace pdqry {

// The value of the repository variable for the access method and its data after the write, as
// a literal: an apostrophe inside the data is doubled, so that the statement naming the variable
// cannot run on past it. len is the VARCHAR length. Not file-local, so that tests reach it.
std::string repository_value(std::string_view method, std::string_view data, int* len) {
    const std::size_t slash = data.rfind('/');
    // The prefix, as much of the piece as keeps the VARCHAR length (the text and `blanks` more)
    // within the variable's 254 characters, an apostrophe doubled counting as two, and the
    // closing apostrophe.
    const auto literal = [&](std::string t, std::string_view piece, int blanks) {
        const std::size_t room = 254 - std::size_t(blanks) - 1;
        for (char c : piece) {
            const std::size_t n = c == '\'' ? 2 : 1;
            if (t.size() + n > room) break;
            t.append(n, c);
        }
        t += "'";
        *len = int(t.size()) + blanks;
        return t;
    };
    const std::string_view m7 = method.substr(0, 7);
    if (m7 == "DBLFQLM") {
        // The 27 characters of the data field, blanks after the data included.
        std::string piece(data.substr(0, std::min<std::size_t>(27, data.size())));
        piece.resize(27, ' ');
        return literal("'DBLQLM.", piece, 2);
    }
    if (m7 == "DBLFAIX" || m7 == "DUVORUV") {
        const std::string head = "'" + std::string(m7) + " ";
        return slash == std::string_view::npos ? literal(head, {}, 0) : literal(head + ".", data.substr(0, slash + 1), 0);
    }
    if (m7 == "ROVODAD") {
        std::string_view part;
        if (slash != std::string_view::npos) {
            const std::size_t before = slash == 0 ? std::string_view::npos : data.rfind('/', slash - 1);
            part = before == std::string_view::npos ? data.substr(0, slash) : data.substr(before + 1, slash - before - 1);
        }
        return literal("'ROVODAD.", part, 2);
    }
    return literal("'" + std::string(method.substr(0, 8)) + ".",
                   slash == std::string_view::npos ? data : data.substr(0, slash + 1), 0);
}

}  // namespace pdqry

namespace {

using pdqry::repository_value;

const host::Bound<int(const char*, const char*, const char*, const char*, const char*, const char*, const char*,
                      std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t, std::size_t)>
    dmstob{"PDSQLCOR", "DMSTOB"};
const host::Bound<int(int*, char*, char*, char*, int*, std::size_t, std::size_t, std::size_t)> dmrvlf{"PDSQLCOR",
                                                                                                      "DMRVLF"};
using pdqry::dmqurm;
const host::Bound<int(const int*, const char*, const char*, int*, std::size_t, std::size_t)> dmparw{"PDVARVWS",
                                                                                                     "DMPARW"};
const host::Bound<int(const char*, const char*, const int*, const int*, const char*, const int*, const int*,
                      const int*, const char*, qdb::Dbca*, std::size_t, std::size_t, std::size_t, std::size_t)>
    orwrif{"QDBFRONT", "ORWRIF"};

constexpr int kNoContext = 16128, kBadTextDocumentWrites = 16410, kNoStorage = 16263,
              kBadCountsDocumentWrites = 16267;
constexpr std::size_t kMethodData = 256;
using pdsql::width::kEnv;
using pdsql::width::kQualified;
using pdsql::width::kTable;

// The identifiers the deletion of the old access row binds: in host storage, where the layer
// reads them.
struct Bound {
    char coid[8];
    char dataid[8];
    std::int16_t indicator;
};
Bound& bound() {
    static Bound* b = [] {
        const host::A32 a = host::arena_alloc(sizeof(Bound));
        if (a == 0) host::trap("pdqryobj: no host storage for the document write");
        return new (host::ptr(a)) Bound{};
    }();
    return *b;
}

// Whether the site's long-field exit is to run for documents: "YES" and blanks only.
bool exit_asked() {
    char root[kQualified], key[64], value[8];
    host::pad(root, sizeof root);
    host::pad(key, sizeof key);
    host::pad(value, sizeof value);
    std::memcpy(root, "VLKQLMA", 7);
    static constexpr std::string_view kKey = "VLKQLMA.CALL_TO_DMUSLF_FOR_DOCUMENT";
    std::memcpy(key, kKey.data(), kKey.size());
    const int keylen = int(kKey.size()), kind = 97;
    int len = 0, rc = 0;
    dclquv(root, key, &keylen, &kind, value, &len, &rc, sizeof root, sizeof key, sizeof value);
    if (rc != 0) return false;
    const std::string_view v(value, std::size_t(std::clamp(len, 0, 8)));
    return host::rtrim(v) == "YES";
}

// A logical declaration; dflt when it gives no value.
int declared(std::string_view key, int dflt) {
    char k[64];
    host::pad(k, sizeof k);
    std::memcpy(k, key.data(), key.size());
    const int key_len = int(sizeof k), cap = 4;
    int value = dflt, len = 0, e = 0;
    g7aquv(k, &key_len, "LOGICAL", reinterpret_cast<char*>(&value), &cap, &len, &e, sizeof k, 7, sizeof value);
    return value;
}

class DocumentWrite {
public:
    DocumentWrite(bool second, int nlines, int linelen, int lastlen, char* lines, int* ier)
        : second_(second), nlines_(nlines), linelen_(linelen), lastlen_(lastlen), lines_(lines), ier_(ier) {}
    ~DocumentWrite() {
        if (work_ != 0) {
            int e = 0;
            detes(&work_, &e);
        }
    }
    DocumentWrite(const DocumentWrite&) = delete;
    DocumentWrite& operator=(const DocumentWrite&) = delete;

    // True on failure with ier set.
    bool run(const pdsql::Trace& trace);

private:
    void describe_object_first();
    bool describe_object();
    bool delete_old_access_row();
    bool translate(int page, int spage, int level);
    bool write_long_field(int remote);
    bool rewrite_repository(const char* saved);
    void notify();

    bool second_;
    int nlines_, linelen_, lastlen_;
    char* lines_;
    int* ier_;
    int work_ = 0;  // the handle of the work line

    char kind_[8], text_[8], coid_[8], compid_[8], dataid_[8], owner_[8], qtable_[kQualified], accmet_[8],
        amdata_[kMethodData];
    int ia_[3] = {}, amlen_ = 0, replace_ = 0;
};

// What the next long-field open for writing reads, recorded before anything can fail: whether it
// calls the site's exit at all.
void DocumentWrite::describe_object_first() {
    char blank[80];
    host::pad(blank, sizeof blank);
    dmstob(exit_asked() ? "DOCUMENT" : "NO_CALL ", blank, blank, blank, blank, blank, blank, 8, 8, 18, 44, 80, 8, 8);
}

// The document itself for the site's exit, once its row is known.
bool DocumentWrite::describe_object() {
    if (!exit_asked()) return true;
    char blank[80];
    host::pad(blank, sizeof blank);
    char current[kQualified], env[kEnv], table[kTable];
    if (dmcqev(current, ier_, sizeof current)) return false;
    if (int e = 0; dbc2ex(current, env, table, &e, sizeof current, sizeof env, sizeof table)) return *ier_ = e, false;
    dmstob("DOCUMENT", env, blank, blank, blank, coid_, compid_, 8, 8, 18, 44, 80, 8, 8);
    return true;
}

bool DocumentWrite::delete_old_access_row() {
    const char* env = qtable_;
    const char* table = qtable_ + kEnv + 1;
    char env18[kTable];
    host::copy_out({env, kEnv}, env18, sizeof env18);
    // The table goes into the statement: only a name may stand there.
    if (!pdqry::name_ok(env18, ier_) || !pdqry::name_ok(table, ier_)) return false;
    if (pdqry::dmgcvu(env, table, "D", ier_, kEnv, kTable, 1) == 1) return false;
    pdsql::Areas& a = pdsql::areas();
    pdsql::ErrorPair& p = a.dmcerr;
    const auto failed = [&] {
        dmbver(&p, ier_);
        pdqry::run_in_buffer("PURGE COMDDEL1 ; ", p);
        return false;
    };
    std::string s = "PREPARE COMDDEL1 FROM DELETE FROM &$VIEWD_";
    s.append(table, kTable);
    s += " WHERE $COID= ? AND $COMPID = ?;";
    if (pdqry::run_in_buffer(s, p) == 1) return failed();
    Bound& b = bound();
    std::memcpy(b.coid, coid_, 8);
    std::memcpy(b.dataid, dataid_, 8);
    b.indicator = 0;
    qdb::Sqlda* da = pdsql::sqlda(a.dmcda1);
    std::memcpy(da->sqldaid, "SQLDA   ", 8);
    da->sqln = da->sqld = 2;
    const int size = int(qdb::sqlda_size(2));
    da->sqldabc = size;
    const struct {
        char* data;
        const char* name;
    } entries[] = {{b.coid, "$COID"}, {b.dataid, "$COMPID"}};
    for (int k = 0; k < 2; ++k) {
        qdb::SqlVar& v = da->var[k];
        v.sqltype = 452;
        v.sqllen = 8;
        v.sqldata = host::a32(entries[k].data);
        v.sqlind = host::a32(&b.indicator);
        const std::string_view nm = entries[k].name;
        v.namelen = std::int16_t(nm.size());
        std::memset(v.name, ' ', sizeof v.name);
        std::memcpy(v.name, nm.data(), nm.size());
    }
    if (pdqry::dmlabw("DESCRIPTOR", "LAB_DMGWEM", a.dmcda1, &size, &p, 10, 10, std::size_t(size)) != 0)
        return failed();
    // No old row is no failure.
    if (pdqry::run_in_buffer("EXECUTE COMDDEL1 USING DESCRIPTOR :LAB_DMGWEM;", p) == 1) return failed();
    pdqry::run_in_buffer("PURGE COMDDEL1 ;", p);
    pdqry::dmlabd("LAB_DMGWEM", &p, 10);
    return true;
}

bool DocumentWrite::translate(int page, int spage, int level) {
    unsigned char table[256];
    if (trctab(&page, &spage, table, ier_, sizeof table)) return false;
    const int kind = 0, count = std::max(linelen_, 1);
    int index = 0, e = 0;
    if (altes(host::table_anchor(), &kind, &count, &index, &work_, &e) != 0 || e != 0) {
        work_ = 0;
        return *ier_ = host::post_error(kNoStorage), false;
    }
    char* work = static_cast<char*>(host::table_data(work_));
    for (int i = 0; i < nlines_; ++i) {
        if (level >= 4) dmtwi4(&linelen_, "CONVERT L_REC", 13);
        char* line = lines_ + std::size_t(i) * std::size_t(linelen_);
        if (trctrc(table, line, work, &linelen_, ier_, sizeof table, std::size_t(linelen_), std::size_t(count)))
            return false;
        crccop(work, &linelen_, line, std::size_t(count), std::size_t(linelen_));
    }
    e = 0;
    detes(&work_, &e);
    work_ = 0;
    return true;
}

bool DocumentWrite::write_long_field(int remote) {
    // Remote, both entries ship whole lines: the last line's length is not sent.
    if (remote > 0) {
        dmwbdr(accmet_, &amlen_, amdata_, compid_, coid_, dataid_, qtable_, &nlines_, &linelen_, lines_, ier_, 8,
               kMethodData, 8, 8, 8, kQualified);
        return *ier_ == 0;
    }
    if (second_)
        return dmwbdo2(accmet_, &amlen_, amdata_, compid_, coid_, dataid_, qtable_, &nlines_, &linelen_, &lastlen_,
                       lines_, ier_, 8, kMethodData, 8, 8, 8, kQualified) == 0;
    return dmwbdo(accmet_, &amlen_, amdata_, compid_, coid_, dataid_, qtable_, &nlines_, &linelen_, lines_, ier_, 8,
                  kMethodData, 8, 8, 8, kQualified) == 0;
}

bool DocumentWrite::rewrite_repository(const char* saved) {
    const std::size_t n = std::size_t(std::clamp(amlen_, 0, int(kMethodData)));
    if (std::memcmp(amdata_, saved, n) == 0) return true;
    char name[2 + 22];
    host::store_be16(name, 22);
    std::memcpy(name + 2, "$VALUE_CLASTREPOSITORY", 22);
    int len = 0;
    const std::string t = repository_value({accmet_, 8}, {amdata_, n}, &len);
    std::string value(2 + std::size_t(len), ' ');
    host::store_be16(value.data(), std::uint16_t(len));
    std::memcpy(value.data() + 2, t.data(), std::min(t.size(), std::size_t(len)));
    const int pool = 2;
    if (dmparw(&pool, name, value.data(), ier_, sizeof name, value.size())) {
        const int code = *ier_;
        *ier_ = host::post_error(kBadTextDocumentWrites, {std::string_view(owner_, 8)}, {code});
        return false;
    }
    return true;
}

bool DocumentWrite::run(const pdsql::Trace& trace) {
    const int level = trace.level();
    pdsql::ErrorPair& err = pdsql::areas().dmcerr;
    describe_object_first();
    const int metadata = declared("VLKQLMA.STORAGE.LF_METADATA", 1);
    int i1 = 0, i2 = 0, i4 = 0;
    if (dmgrix(&i1, &i2, &replace_, &i4, kind_, ia_, text_, coid_, compid_, dataid_, owner_, qtable_, accmet_, &amlen_,
               amdata_, ier_, 8, 8, 8, 8, 8, 8, kQualified, 8, kMethodData))
        return true;
    // The owner is a text, not a name: the double-byte check, which a blank owner passes.
    if (int code = 0; host::text_refused(owner_, 8, &code))
        return *ier_ =
                   host::post_error(kBadTextDocumentWrites, {std::string_view(owner_, 8)}, {code}),
               true;
    if (level >= 4) {
        const int len = 8;
        dmtwch(&len, kind_, "CIDENT", 8, 6);
    }
    if (std::string_view(kind_, 8) != "WRTDOCUM") return *ier_ = host::post_error(kNoContext), true;
    // Counts that cannot describe the caller's lines are refused before anything runs; a last
    // length of 0 or less stands for a whole line.
    if (nlines_ < 0 || linelen_ < 0 || lastlen_ > linelen_ ||
        (long long)nlines_ * linelen_ > 0x7fffffff)
        return *ier_ = host::post_error(kBadCountsDocumentWrites, {}, {nlines_, linelen_}), true;
    if (!describe_object()) return true;
    const int release = 1;
    if (metadata == 0 && dmgrop(&release, &err, ier_)) return true;
    if (metadata != 0 && replace_ != 0 && !delete_old_access_row()) return true;

    int page = 0, fl = 0, order = 0, convert = 0, spage = 0, sfloat = 0, sorder = 0;
    const int writing = 2;
    orcptr(&writing, &page, &fl, &order, &convert, &spage, &sfloat, &sorder, ier_);
    if (*ier_ != 0) return true;
    if (convert != 0 && !translate(page, spage, level)) return true;

    int remote = 0;
    dmqurm(&remote);
    int saved_len = 0;
    char saved_method[8], saved_data[kMethodData], saved_name[8];
    host::pad(saved_data, sizeof saved_data);
    if (dmrvlf(&saved_len, saved_method, saved_data, saved_name, ier_, 8, kMethodData, 8)) return true;
    if (!write_long_field(remote)) return true;

    char names[3 * 30];
    host::pad(names, sizeof names);
    std::memcpy(names, "PAGE_CODE", 9);
    std::memcpy(names + 30, "FLOAT_CODE", 10);
    std::memcpy(names + 60, "ENDIANS_CODE", 12);
    const int name_lengths[3] = {9, 10, 12}, value_lengths[3] = {4, 4, 4}, count = 3, width = 4;
    host::be_i32 values[3];
    values[0] = spage;
    values[1] = sfloat;
    values[2] = sorder;

    // The open for writing may have changed the access method, through the site's exit.
    if (remote <= 0) {
        char unused[8];
        if (dmrvlf(&amlen_, accmet_, amdata_, unused, ier_, 8, kMethodData, 8)) return true;
    }
    if (declared("VLKQLMA.UPDATE.C_LAST_REPOSITORY", 0) != 0 && !rewrite_repository(saved_data)) return true;

    err.detail.dbcod = 0;
    orwrif(accmet_, amdata_, &amlen_, &count, names, name_lengths, value_lengths, &width,
           reinterpret_cast<const char*>(values), &err.detail, 8, kMethodData, 30, sizeof values);
    if (err.detail.dbcod != 0) return *ier_ = err.detail.dbcod, true;
    if (metadata != 0 && dmgrop(&release, &err, ier_)) return true;
    pdqry::notify_partner(2, coid_, compid_);
    return false;
}

}  // namespace

extern "C" {

int dmgwdo2(const int* records, const int* length, const int* last, void* data, const void* unused, int* ier) {
    (void)unused;
    static host::dmtrace::Block block = host::dmtrace::block("DMGWDO2");
    *ier = 0;
    pdsql::Trace trace(block);
    DocumentWrite w(true, *records, *length, *last, static_cast<char*>(data), ier);
    return w.run(trace) ? trace.failed(*ier) : trace.ok();
}

int dmgwdo(const int* records, const int* length, void* data, const void* unused, int* ier) {
    (void)unused;
    static host::dmtrace::Block block = host::dmtrace::block("DMGWDO");
    *ier = 0;
    pdsql::Trace trace(block);
    DocumentWrite w(false, *records, *length, 0, static_cast<char*>(data), ier);
    return w.run(trace) ? trace.failed(*ier) : trace.ok();
}

}  // extern "C"
