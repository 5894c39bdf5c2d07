// The attribute query: named columns of the rows (project, object) of any table of an environment,
// every value handed back as text, one stack element per value.
#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "pdsqlcor/routine_trace.h"
#include "spaceops/frame.h"
#include "spaceops/spaceops.h"

namespace spaceops {
namespace {

// Builds one SELECT from the caller's lists, runs it through the shared statement buffer and
// descriptor area, and pushes the fetched values onto a host stack. The steps depend on their
// order: declare, register the descriptor, describe, adjust the entries, open, set the buffer
// addresses, fetch. Statements run on one pair and clean-up on another, so closing the cursor does
// not overwrite the pair that holds the failing code. After the setup, every way out goes through
// one lambda, which releases what was acquired so far and settles the output stack.
inline const host::Bound<int(const void*, char*, int*, const int*, const int*, std::size_t)> csbchn{"PDVARVWS",
                                                                                                   "CSBCHN"};
constexpr std::size_t kValueLenAttributeQuery = 512, kTextLen = 80;
constexpr int kMaxNames = 198;
const std::string kLabelAttributeQuery = "VLK_SQDA1";

// Reads the 4 bytes of element i, counted from 1, and decodes them as big-endian, whatever the
// byte order of the machine.
int stack_int(int stack, int i, int* ier) {
    unsigned char b[4] = {};
    read_element(stack, i, b, ier);
    return std::int32_t(host::load_be32(b));
}

}  // namespace
}  // namespace spaceops

using namespace spaceops;

// out goes both ways: a stack handed in is reused or replaced, and the caller gets back a filled
// stack or 0. Zero with a good return means that no row matched.
extern "C" int csbqatf(const char* env, const char* table, const char* coid, const char* compid, const int* names,
                       const int* types, const int* widths, const int* eltsize, int* out, int* ier,
                       std::size_t env_len, std::size_t table_len, std::size_t, std::size_t) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBQATF");
    host::Bracket bracket("CSBQATF", ier);
    pdsql::Trace trace(block);
    *ier = 0;
    Areas& a = areas();
    Pair& statement = a.dmcer1[1];
    Pair& cleanup = a.dmcer1[0];
    bool declared = false, open = false;
    host::A32 buffers = 0;
    // Undoes the steps in reverse order, guided by the two flags and the buffer handle, so it can
    // be called at any stage. The results of CLOSE and PURGE are not looked at.
    const auto done = [&](bool failed) {
        int own = 0;
        if (open) dmexec("CLOSE CURS1  ; ", &cleanup, 15);
        if (declared) dmexec("PURGE CURS1  ; ", &cleanup, 15);
        if (buffers) host::arena_free(buffers);
        // The stack is ended with a status of its own, so that ier keeps the code of the real
        // failure. This also ends a stack the caller passed in.
        if (failed && *out) gusend(out, &own), *out = 0;
        if (failed) {
            const int r = bracket.fail();
            if (r) trace.failed(*ier);
            return r;
        }
        int size = 0, count = 0;
        gusinf(out, &size, &count, &own);
        // An empty stack is not handed back: it is ended and its handle becomes 0.
        if (count == 0) gusend(out, &own), *out = 0;
        trace.ok();
        return bracket.ok();
    };
    int size = 0, n = 0, type_size = 0, width_size = 0, count = 0;
    if (gusinf(names, &size, &n, ier) || gusinf(types, &type_size, &count, ier) ||
        gusinf(widths, &width_size, &count, ier))
        return done(true);
    const int element = *eltsize;
    // The lists are read element by element into their declared widths; the first value that does
    // not fit is the error's parameter.
    const std::pair<bool, int> checks[] = {{size == 18, size},          {type_size == 4, type_size},
                                           {width_size == 4, width_size}, {element >= 1, element},
                                           {n >= 1 && n <= kMaxNames, n}};
    // The checks run in the order listed and the first failure decides. With names of 18 bytes and
    // types of 8, the value reported is 8, even if the widths are wrong too.
    for (const auto& [ok, bad] : checks) {
        if (ok) continue;
        *ier = kRefused;
        const int one = 1, zero = 0;
        guepar(ier, &one, &bad, &zero, nullptr, &zero, &zero, nullptr, 0);
        return done(true);
    }
    // The output stack, of the element size asked for and empty.
    if (*out != 0) {
        int have = 0, count = 0;
        if (gusinf(out, &have, &count, ier)) return done(true);
        // A stack of another element size cannot be reused: one of 8 bytes when 32 are asked for
        // is ended, and the zero handle then makes the code below create a new one.
        if (have != element) {
            if (gusend(out, ier)) return done(true);
            *out = 0;
        } else if (count > 0 && gusemp(out, ier)) {
            return done(true);
        }
    }
    if (*out == 0 && gusini(&element, out, ier)) return done(true);

    const std::string t = fixed(std::string_view(table, table_len), 18), e = fixed(std::string_view(env, env_len), 8);
    // Column, table and environment names stand in the statement as plain text, so each has to
    // pass this check before the statement is run.
    const auto refuse = [&](const std::string& text) { return refused(text, ier, t); };
    std::string s = " DECLARE CURS1 CURSOR FOR SELECT ";
    for (int i = 1; i <= n; ++i) {
        char name[18];
        if (!read_element(*names, i, name, ier)) return done(true);
        // The 18 bytes carry no terminator, hence the explicit length.
        const std::string nm(name, 18);
        if (refuse(nm)) return done(true);
        s += nm + ", ";
    }
    // Takes off the last comma and blank. The check above guarantees at least one name, so there
    // is always a separator to remove.
    s.resize(s.size() - 2);
    const std::size_t list_end = s.size();
    if (refuse(e) || refuse(t)) return done(true);
    s += " FROM " + e + "." + t + " WHERE $COID = " + hex(coid) + " AND $COMPID = " + hex(compid) + " ; ";
    // The part after the select list is cut at 60 characters: FROM, environment and table take 33,
    // the WHERE up to the equals sign 15, which leaves 12 for the project identifier.
    if (trace.level() >= 4) std::cout << "      QUERY :" << s.substr(0, list_end + 60) << '\n';
    // Result 1 alone counts as a failure here, and its code is taken from the statement pair into
    // ier. Each call overwrites the previous text in the buffer.
    const auto run = [&](const std::string& text) {
        put(a.dmcord, kStatementLen, text);
        if (dmexec(a.dmcord, &statement, kStatementLen) == 1) {
            dmbver(&statement, ier);
            return false;
        }
        return true;
    };
    if (!run(s)) return done(true);
    // Set only after the DECLARE has succeeded, so that clean-up does not purge a cursor that does
    // not exist.
    declared = true;
    qdb::Sqlda* da = sqlda(a.dmcda1);
    set_head(da, n);
    const int len = int(qdb::sqlda_size(n));
    // The label has to be the name that the DESCRIBE and FETCH texts use after the colon. The 10
    // is the length of the word DESCRIPTOR.
    if (dmlabw("DESCRIPTOR", kLabelAttributeQuery.data(), a.dmcda1, &len, &statement, 10, kLabelAttributeQuery.size(), std::size_t(len))) {
        dmbver(&statement, ier);
        return done(true);
    }
    if (!run(" DESCRIBE CURS1 INTO DESCRIPTOR :VLK_SQDA1 ; ")) return done(true);
    for (int i = 0; i < n; ++i) {
        qdb::SqlVar& v = da->var[i];
        // The lowest bit of the type marks a column that can be null. It is masked off for
        // comparing and kept when the type is replaced.
        const int type = v.sqltype & ~1;
        if (type == qdb::kDecimal) {
            // A decimal is fetched as an 8-byte float, so that the formatting below needs one path
            // for both types.
            v.sqltype = std::int16_t(qdb::kFloat | (v.sqltype & 1));
            v.sqllen = 8;
        }
        // A wider value is cut to the column's buffer rather than written past it.
        const bool prefixed = type == qdb::kVarchar || type == qdb::kLongVarchar;
        // The two-byte length in front of a varying value takes part of the buffer: 510 bytes are
        // left for its text, against 512 for other types.
        const int room = int(kValueLenAttributeQuery) - (prefixed ? 2 : 0);
        if (type != qdb::kDecimal && v.sqllen > room) v.sqllen = std::int16_t(room);
    }
    if (!run(" OPEN  CURS1 ; ")) return done(true);
    open = true;
    // One 512-byte buffer per column, the indicators after them.
    buffers = host::arena_alloc(std::size_t(n) * (kValueLenAttributeQuery + 2));
    // The allocation gives no code of its own, so ier is set before the clean-up runs.
    if (!buffers) return *ier = 1, done(true);
    auto* base = host::ptr_as<unsigned char>(buffers);
    // With 3 columns the block has 3 * 514 = 1542 bytes: values from 0, indicators at 1536, 1538
    // and 1540.
    unsigned char* inds = base + std::size_t(n) * kValueLenAttributeQuery;
    for (int i = 0; i < n; ++i) {
        std::memset(base + std::size_t(i) * kValueLenAttributeQuery, ' ', kValueLenAttributeQuery);
        host::store_be16(inds + 2 * i, 0);
        host::A32 at = 0;
        // The descriptor holds addresses in the host's A32 form, not C++ pointers. FETCH writes
        // through them, so the block has to live until the cursor is closed.
        dbaddr(base + std::size_t(i) * kValueLenAttributeQuery, &at);
        da->var[i].sqldata = at;
        dbaddr(inds + 2 * i, &at);
        da->var[i].sqlind = at;
    }
    std::string blanks(kValueLenAttributeQuery, ' '), empty_var(kValueLenAttributeQuery, ' ');
    empty_var[0] = empty_var[1] = '\0';
    std::string value(std::size_t(element), ' ');
    // Each value is pushed as ELTSIZE bytes, a shorter source blank-padded.
    const auto push = [&](const char* src, std::size_t n_src) {
        value.assign(std::size_t(element), ' ');
        // A longer source is cut: with an element size of 8, an 80-character number text gives its
        // first 8 characters.
        std::memcpy(value.data(), src, std::min(n_src, value.size()));
        int pos = 0;
        return guspus(out, value.data(), &pos, ier) == 0;
    };
    for (;;) {
        put(a.dmcord, kStatementLen, "FETCH CURS1 USING DESCRIPTOR :VLK_SQDA1 ;");
        const int r = dmexec(a.dmcord, &statement, kStatementLen);
        // 2 is the normal end of the rows and the only way out of the loop that keeps the stack.
        if (r == 2) break;
        if (r == 1) {
            dmbver(&statement, ier);
            return done(true);
        }
        for (int i = 0; i < n; ++i) {
            // The caller's type, not the described one, chooses the formatting. List positions
            // count from 1, columns from 0.
            const int type = stack_int(*types, i + 1, ier) & ~1, width = stack_int(*widths, i + 1, ier);
            const unsigned char* v = base + std::size_t(i) * kValueLenAttributeQuery;
            const bool null = std::int16_t(host::load_be16(inds + 2 * i)) < 0;
            char text[kTextLen];
            bool ok = true;
            if (null) {
                // A null still pushes one element, so each row adds exactly n elements and a
                // value's column follows from its position.
                ok = type == qdb::kVarchar ? push(empty_var.data(), kValueLenAttributeQuery) : push(blanks.data(), kValueLenAttributeQuery);
            } else if (type == qdb::kInteger || type == qdb::kSmallint) {
                unsigned char number[8] = {};
                // A smallint is sign-extended to four bytes, so both integer types reach the
                // conversion in one form: FF FE becomes FF FF FF FE, which is -2.
                const std::int32_t x = type == qdb::kInteger ? std::int32_t(host::load_be32(v))
                                                             : std::int32_t(std::int16_t(host::load_be16(v)));
                host::store_be32(number, std::uint32_t(x));
                int kind = 103;
                const int decimals = 0;
                csbchn(number, text, &kind, &width, &decimals, sizeof text);
                ok = push(text, sizeof text);
            } else if (type == qdb::kFloat || type == qdb::kDecimal) {
                int kind = 102;
                // Two places of the width are kept back from the decimals: width 10 gives 8, and
                // widths below 2 give 0.
                const int decimals = std::max(width - 2, 0);
                csbchn(v, text, &kind, &width, &decimals, sizeof text);
                ok = push(text, sizeof text);
            } else if (type == qdb::kVarchar) {
                // The length prefix is skipped without being read; the blanks put into the buffer
                // beforehand stand behind a shorter text.
                ok = push(reinterpret_cast<const char*>(v) + 2, kValueLenAttributeQuery - 2);
            } else {
                ok = push(reinterpret_cast<const char*>(v), kValueLenAttributeQuery);
            }
            if (!ok) return done(true);
            // Without this, a short varying value would keep the tail of the row before: XY after
            // ABCDEF would come out as XYCDEF.
            std::memset(base + std::size_t(i) * kValueLenAttributeQuery, ' ', kValueLenAttributeQuery);
            host::store_be16(inds + 2 * i, 0);
        }
    }
    return done(false);
}
