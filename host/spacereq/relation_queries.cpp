// The relation queries of the space-request application (HM099): the link rows of one type that
// start at a stored object, read by position, and the deletion of one of them. A link row is a row
// of the environment's $EXT table with the object's $COID, its component as $COMPID_FATHER and the
// type (as PDHOSTIF's link writer leaves it); the rows are ordered by their own $COMPID.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/spacereq/bindings.h"
#include "host/spacereq/session_entries.h"
#include "host/dbdriver/dbca.h"
#include "host/dbdriver/sqlda.h"

namespace host::spacereq {
namespace {

constexpr int kRefusedLinkName = 16410;
// The widths of $CONAME and $USER1 in the fetched row.
constexpr std::size_t kConame = 27, kUser = 254;

// The host storage of one relation query: its descriptor, its pair and the row it fetches.
struct LinkQuery {
    // One block holds the descriptor, then the pair, then the row. The row is 317 bytes: three
    // 8-byte identifiers (24), a 2-byte length with 27 characters, 254 characters of text and five
    // 2-byte indicators.
    static constexpr int kColumns = 5;
    static constexpr std::size_t kDa = qdb::sqlda_size(kColumns), kPair = 2 * sizeof(qdb::Dbca);
    static constexpr std::size_t kRow = 8 * 3 + 2 + kConame + kUser + 2 * kColumns;
    // Taken from the arena because the descriptor stores 32-bit addresses of the row's fields. The
    // destructor frees the block on every return path, so no pointer into it may outlive the
    // query.
    host::A32 at = host::arena_alloc(kDa + kPair + kRow);
    ~LinkQuery() { host::arena_free(at); }
    unsigned char* base() const { return host::ptr_as<unsigned char>(at); }
    qdb::Sqlda* da() const { return reinterpret_cast<qdb::Sqlda*>(base()); }
    void* pair() const { return base() + kDa; }
    unsigned char* row() const { return base() + kDa + kPair; }
    int code() const { return static_cast<qdb::Dbca*>(pair())->dbcod; }
};

}  // namespace

std::string link_literal(std::string_view t) {
    // Each quote inside is doubled, so it cannot end the literal: BOX'S followed by blanks becomes
    // 'BOX''S'. A blank text gives ''.
    std::string q = "'";
    for (char c : host::rtrim(t)) q += c == '\'' ? std::string("''") : std::string(1, c);
    return q + "'";
}
bool link_name(std::string_view f) {
    // Only trailing blanks are cut, so a leading or inner blank makes the name fail, and an
    // all-blank name is refused as empty.
    const std::string_view t = host::rtrim(f);
    if (t.empty()) return false;
    return std::all_of(t.begin(), t.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
               c == '#';
    });
}
std::string link_hex(const char* id) {
    static const char digits[] = "0123456789ABCDEF";
    std::string h = "X'";
    for (int i = 0; i < 8; ++i) {
        // Without the cast a byte from 80 up could be negative where char is signed, and the shift
        // would index before the digits. Byte 4A gives "4A".
        const auto b = static_cast<unsigned char>(id[i]);
        h += {digits[b >> 4], digits[b & 15]};
    }
    return h + "'";
}
}  // namespace host::spacereq

namespace sr = host::spacereq;

extern "C" {

int gdqcre(const char* env, const char* table, const char* coid, const char* compid, const char* type, char* name,
           char* target_table, char* target_coid, char* target_compid, char* own_coid, char* own_compid, char* v1,
           char* v2, char* text, int* position, int* ier, std::size_t env_len, std::size_t table_len, std::size_t,
           std::size_t, std::size_t type_len, std::size_t name_len, std::size_t target_table_len, std::size_t,
           std::size_t, std::size_t, std::size_t, std::size_t v1_len, std::size_t v2_len, std::size_t text_len) {
    if (int e = host::journal::enter("GDQCRE")) return host::fail(ier, e);
    // The outputs are blanked before the checks, so a refused name or a position without a row
    // leaves blanks, not values from an earlier call.
    for (char* f : {target_coid, target_compid, own_coid, own_compid}) std::memset(f, ' ', 8);
    host::copy_out("", name, name_len);
    host::copy_out("", target_table, target_table_len);
    host::copy_out("", v1, v1_len);
    host::copy_out("", v2, v2_len);
    host::copy_out("", text, text_len);
    const std::string_view e(env, env_len), t(table, table_len);
    if (!sr::link_name(e)) return host::fail(ier, host::post_error(sr::kRefusedLinkName, {e}));
    if (!sr::link_name(t)) return host::fail(ier, host::post_error(sr::kRefusedLinkName, {t}));
    // The position is both input and output, so it is saved before being set to -1. With three
    // rows, position 1 answers 2, 2 answers 3, 3 answers 0 (the last row) and 4 answers -1 (no
    // such row). A caller can thus pass the answer back until it is 0 or -1.
    const int wanted = *position;
    *position = -1;
    if (wanted < 1) return host::succeed(ier);
    sr::LinkQuery q;
    if (!q.at) return host::fail(ier, 1);
    std::memset(q.base(), 0, sr::LinkQuery::kDa + sr::LinkQuery::kPair + sr::LinkQuery::kRow);
    qdb::Sqlda* da = q.da();
    std::memcpy(da->sqldaid, "SQLDA   ", 8);
    da->sqldabc = std::int32_t(sr::LinkQuery::kDa);
    da->sqln = da->sqld = sr::LinkQuery::kColumns;
    unsigned char* row = q.row();
    // The indicators take the last 10 bytes of the row, one halfword for each column.
    unsigned char* ind = row + sr::LinkQuery::kRow - 2 * sr::LinkQuery::kColumns;
    // The types are given in their nullable form (+ 1), so each column has an indicator. The
    // fourth column starts with a 2-byte length, which puts the fifth at 24 + 2 + 27 = 53.
    const struct {
        int type, len;
        std::size_t at;
    } cols[] = {{qdb::kChar + 1, 8, 0},
                {qdb::kChar + 1, 8, 8},
                {qdb::kChar + 1, 8, 16},
                {qdb::kVarchar + 1, int(sr::kConame), 24},
                {qdb::kChar + 1, int(sr::kUser), 24 + 2 + sr::kConame}};
    for (int k = 0; k < sr::LinkQuery::kColumns; ++k) {
        qdb::SqlVar& v = da->var[k];
        v.sqltype = std::int16_t(cols[k].type);
        v.sqllen = std::int16_t(cols[k].len);
        v.sqldata = host::a32(row + cols[k].at);
        v.sqlind = host::a32(ind + 2 * k);
    }
    void* pair = q.pair();
    const auto run = [&](const std::string& s) { return sr::dmexec(s.data(), pair, s.size()); };
    const int len = int(sr::LinkQuery::kDa);
    // Ties the name GDQCRE to the descriptor, so that the fetch can refer to it as :GDQCRE. The 10
    // and 6 are the lengths of the two texts.
    bool ok = sr::dmlabw("DESCRIPTOR", "GDQCRE", da, &len, pair, 10, 6, sr::LinkQuery::kDa) == 0;
    bool declared = false;
    if (ok) {
        // Each call runs the query anew, so the ordering is what lets a position mean the same row
        // from one call to the next while the rows are unchanged.
        const std::string s = "DECLARE GDQCRE CURSOR FOR SELECT $COMPID, $COID_REF, $COMPID_REF, $CONAME, $USER1 FROM " +
                              std::string(host::rtrim(e)) + ".$EXT WHERE $COID = " + sr::link_hex(coid) +
                              " AND $COMPID_FATHER = " + sr::link_hex(compid) +
                              " AND $TYPE = " + sr::link_literal({type, type_len}) + " ORDER BY $COMPID ;";
        declared = ok = run(s) != 1 && run("OPEN GDQCRE ;") != 1;
    }
    // The row at the position, then one more fetch to learn whether another follows it.
    const auto fetch = [&] {
        // A return of 0 is a row and 1 an error; any other return ends the rows without an error.
        const int r = run("FETCH GDQCRE USING DESCRIPTOR :GDQCRE ;");
        if (r == 1) ok = false;
        return r == 0;
    };
    bool at_row = ok;
    // The rows are passed one by one from the start, so position 3 takes three fetches before the
    // look-ahead.
    for (int i = 1; at_row && i <= wanted; ++i) at_row = fetch();
    if (at_row) {
        // Everything needed is copied out before the look-ahead fetch below, which reuses the same
        // row buffer. The object's own $COID is not selected, so it comes from the argument.
        std::memcpy(own_coid, coid, 8);
        std::memcpy(own_compid, row, 8);
        std::memcpy(target_coid, row + 8, 8);
        std::memcpy(target_compid, row + 16, 8);
        // The stored length is capped at the column's width, so the view cannot run into the text
        // that follows it.
        const std::size_t n = std::min<std::size_t>(host::load_be16(row + 24), sr::kConame);
        const std::string_view coname(reinterpret_cast<const char*>(row + 26), n);
        // The component name splits at its first dot: "PARTA.TAB1" gives name "PARTA" and table
        // "TAB1". Without a dot the whole text is the name and the table stays blank.
        const std::size_t dot = std::min(coname.find('.'), coname.size());
        host::copy_out(coname.substr(0, dot), name, name_len);
        host::copy_out(dot < coname.size() ? coname.substr(dot + 1) : std::string_view(), target_table,
                       target_table_len);
        // Offset 8 is the fifth indicator, that of $USER1; a negative one means null, and the text
        // then stays blank.
        if (std::int16_t(host::load_be16(ind + 8)) >= 0)
            host::copy_out({reinterpret_cast<const char*>(row + 26 + sr::kConame), sr::kUser}, text, text_len);
        *position = fetch() ? wanted + 1 : 0;
    }
    // Taken now, because the clean-up statements below run with the same pair and may overwrite
    // the code.
    const int code = q.code();
    if (declared) {
        run("CLOSE GDQCRE ;");
        run("PURGE GDQCRE ;");
    }
    // Done on success and failure alike, and before q frees the descriptor the label points to.
    sr::dmlabd("GDQCRE", pair, 6);
    // An error in the look-ahead fetch ends here too, so the call can fail with the output texts
    // already filled.
    if (!ok) {
        *position = -1;
        return host::fail(ier, code ? code : 1);
    }
    return host::succeed(ier);
}

// Deletes one link row by its own identifiers, as gdqcre gives them in own_coid and own_compid.
// The rows after it move up: once the row at position 2 is gone, the former third row answers to
// position 2.
int gddere(const char* env, const char* coid, const char* compid, int* ier, std::size_t env_len, std::size_t,
           std::size_t) {
    if (int e = host::journal::enter("GDDERE")) return host::fail(ier, e);
    const std::string_view e(env, env_len);
    if (!sr::link_name(e)) return host::fail(ier, host::post_error(sr::kRefusedLinkName, {e}));
    qdb::Dbca pair[2]{};
    const std::string s = "DELETE FROM " + std::string(host::rtrim(e)) + ".$EXT WHERE $COID = " + sr::link_hex(coid) +
                          " AND $COMPID = " + sr::link_hex(compid);
    if (sr::dmexec(s.data(), pair, s.size()) == 1) {
        const int code = pair[0].dbcod;
        return host::fail(ier, code ? code : 1);
    }
    return host::succeed(ier);
}

}  // extern "C"
