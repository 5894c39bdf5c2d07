// Catalogue rows and their columns, through the data-stream toolkit.
#include "pdmodsto/catalogue_columns.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "host/strings/concat.h"
#include "host/strings/trim.h"
#include "pdmodsto/entry.h"

namespace pdmodsto {
namespace {

using Brda = int(const unsigned char*, const char*, const char*, const char*, int*, int*, int*, void*, int*,
                 std::size_t, std::size_t, std::size_t);
using Bida = int(const unsigned char*, const int*, const int*, const char*, const char*, char*, std::int16_t*,
                 std::int16_t*, std::int16_t*, char*, int*, std::size_t, std::size_t, std::size_t, std::size_t,
                 std::size_t);
using Gcvu = int(const char*, const char*, const char*, int*, std::size_t, std::size_t, std::size_t);
const host::Bound<Brda> dmbrda{"PDSTREAM", "DMBRDA"};
const host::Bound<Bida> dmbida{"PDSTREAM", "DMBIDA"};
const host::Bound<Gcvu> dmgcvu{"PDVARVWS", "DMGCVU"};
const host::Bound<int(char*, int*, std::size_t)> dbqdbe{"QDBFRONT", "DBQDBE"};

// An SQL type code is even for a column that takes no nulls and one higher for one that does, so
// the tests below clear the lowest bit: 449 & ~1 is 448.
constexpr int kFixed = 452, kVarying = 448;

// The base the stream areas are addressed from.
const unsigned char* stream_base() {
    // Allocated once and kept for the run: the start_ of a row is an offset from this very address
    // and means nothing against another base.
    static const host::A32 base = host::arena_alloc(8);
    return host::ptr_as<const unsigned char>(base);
}

}  // namespace

CatalogueRow::~CatalogueRow() {
    // Handle 0 means that no area was obtained. A failure to free goes into a local, since a
    // destructor has no caller to report to.
    if (handle_ == 0) return;
    int e = 0;
    detes(&handle_, &e);
}

// True means failure, as in the other bool routines here. The toolkit fills handle_, start_ and
// length_, so column() and record() need a successful read first.
bool CatalogueRow::read(const char* coid, const char* compid, const char* table18, void* dbca, int* ier) {
    return dmbrda(stream_base(), coid, compid, table18, &handle_, &start_, &length_, dbca, ier, 8, 8, 18) != 0;
}

// start_ counts from 1: a start of 1 is the base itself.
const unsigned char* CatalogueRow::record() const { return stream_base() + start_ - 1; }

bool CatalogueRow::column(const char* table18, std::string_view name, bool convert, ColumnText* out,
                          int* ier) const {
    return area_column(stream_base(), start_, length_, table18, name, convert, out, ier);
}

bool area_column(const unsigned char* base, int start, int length, const char* table18, std::string_view name,
                 bool convert, ColumnText* out, int* ier, char* env8) {
    // Room for a varying text at its longest: a 2-byte length and 256 characters.
    char column[18], env[8], value[258];
    host::copy_out(name, column, sizeof column);
    std::memset(value, ' ', sizeof value);
    std::int16_t type = 0, len = 0, ind = 0;
    if (dmbida(base, &start, &length, table18, column, env, &type, &len, &ind, value, ier, 18, 18, 8, sizeof value,
               0))
        return true;
    if (env8) std::memcpy(env8, env, sizeof env);
    out->type = type;
    out->declared = len;
    std::memset(out->text, ' ', sizeof out->text);
    if ((type & ~1) == kVarying) {
        // The length is a signed big-endian halfword; the clamp keeps the copy inside both
        // buffers, so X'FFFF' (-1) copies nothing and 300 copies 256.
        const int n = std::clamp<int>(std::int16_t(host::load_be16(value)), 0, 256);
        std::memcpy(out->text, value + 2, std::size_t(n));
        return false;
    }
    const std::size_t n = std::size_t(std::clamp<int>(len, 0, 256));
    std::memcpy(out->text, value, n);
    int kind = 0;
    char db[8];
    // The database kind is asked for last, once conversion is wanted and the column is fixed text;
    // otherwise the bytes stay as they were read.
    if (!convert || (type & ~1) != kFixed || (dbqdbe(db, &kind, sizeof db), kind != 2)) return false;
    // The fixed text of such a database comes back in its own form: through the host's conversion.
    char var[258];
    int e = 0;
    dbc2vf(var, out->text, &e, sizeof var, sizeof out->text);
    if (e != 0) return refuse_text(ier, e), true;
    // Blanked again because the converted text may be shorter: 5 characters over an earlier 8
    // would leave 3 old ones behind.
    std::memset(out->text, ' ', sizeof out->text);
    std::memcpy(out->text, var + 2, std::size_t(std::clamp<int>(host::load_be16(var), 0, 256)));
    return false;
}

// The result is 1 in every case, so a caller can report and fail in one return statement.
int refuse_text(int* ier, int code, const char* text, int n) {
    *ier = err::kText;
    const int ni = 1, nr = 0, nt = text ? 1 : 0;
    guepar(ier, &ni, &code, &nr, nullptr, &nt, &n, text ? text : "", text ? std::size_t(n) : 0);
    return 1;
}

bool define_views(const char* env8, std::initializer_list<std::string_view> tables, int* ier) {
    for (std::string_view t : tables) {
        char table[18];
        host::copy_out(t, table, sizeof table);
        // Result 1 alone counts as failure and ends the loop; views defined for earlier tables are
        // not undone.
        if (dmgcvu(env8, table, "S", ier, 8, 18, 1) == 1) return true;
    }
    return false;
}

bool qualified_name(const char* env8, const char* table18, char* out27, int* ier, bool by_step) {
    char env[18], table[18];
    std::memset(env, ' ', sizeof env);
    std::memcpy(env, env8, 8);
    std::memcpy(table, table18, sizeof table);
    int el = 8, tl = 18, code = 0;
    // el and tl go in as the field widths and come back as the trimmed lengths. The code decides,
    // not the routine's return value.
    if (crktas(env, &el, &code, sizeof env), code) return refuse_text(ier, code, env8, 8);
    if (crktas(table, &tl, &code, sizeof table), code)
        return by_step ? refuse_text(ier, code, table18, 18) : refuse_text(ier, code, env8, 8);
    int n = 0;
    const int one = 1;
    // Builds in two steps: "OI" and "CONAME" give "OI." with n = 3, then "OI.CONAME" with n = 9.
    // The longest case, 8 + 1 + 18, just fills the 27 characters.
    if (crkcct(env, &el, ".", &one, out27, &n, &code, sizeof env, 1, 27), code)
        return refuse_text(ier, code, env8, 8);
    // out27 and n are both input and result here, so the table name is appended in place.
    if (crkcct(out27, &n, table, &tl, out27, &n, &code, 27, sizeof table, 27), code)
        return by_step ? refuse_text(ier, code, out27, 27) : refuse_text(ier, code, env8, 8);
    return false;
}

}  // namespace pdmodsto
