// The generic select: one SELECT described by its parts, every column handed back as a host stack
// of values beside a host stack of indicators.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/lists.h"
#include "pdsqlcor/routine_trace.h"
#include "spaceops/frame.h"
#include "spaceops/spaceops.h"

namespace spaceops {
namespace {

// Builds a SELECT from the caller's table, column list and condition, and fetches its rows through
// a dynamically described cursor into host stacks. csbtsel and csbtsel1 both forward to select,
// which differs between them only in whether OPEN takes an input descriptor. Control runs through
// DECLARE, DESCRIBE, layout of a row buffer, OPEN and FETCH, then CLOSE and PURGE, each step
// skipped once one has failed. The statements share a single work area holding the text buffer and
// the DBCA pair, so each result has to be examined before the next statement runs.
constexpr std::size_t kBufferLen = 8192;
constexpr std::size_t kColumnLen = 18;
constexpr int kMaxColumns = 256;
const std::string kRowLabel = fixed("CSBTSEL_LAB01", 18), kInputLabel = fixed("CSBTSEL_IN", 18);
constexpr std::string_view kCursor = "CSBTSEL_CUR0";

struct Work {
    char buffer[kBufferLen];
    Pair pair;
};
// Allocated on the first call and kept for later ones. Each statement overwrites both the buffer
// and the pair, so nothing in them survives the next run.
Work& work() {
    static Work* w = host::arena_new<Work>("CSBTSEL work");
    return *w;
}

// Bytes of data the layer writes for a described column.
std::size_t data_size(int type, int len) {
    // Masking the low bit makes a type code and its odd neighbour take the same case. The varying
    // types add 2 bytes for the length in front of the text, so length 30 needs 32. A decimal
    // carries its precision in the high byte of the length: 0x0F02 gives 15 / 2 + 1 = 8 bytes.
    switch (type & ~1) {
    case qdb::kVarchar:
    case qdb::kLongVarchar:
        return std::size_t(std::max(len, 0)) + 2;
    case qdb::kDecimal:
        return std::size_t((len >> 8) & 0xFF) / 2 + 1;
    default:
        return std::size_t(std::max(len, 0));
    }
}

// An expression of the select list: names, aggregates and their operators, nothing that could end
// the statement or open a literal.
bool usable_item(std::string_view s) {
    // A blank item would leave an empty place between two commas of the select list. Quotes and
    // semicolons are absent from the accepted characters below, so an item containing either is
    // refused.
    if (host::trim(s).empty()) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || std::strchr(" $_#@().,*+-/", c))) return false;
    return true;
}

// The values and indicators arrays need room for *count handles each. After a successful call with
// rows the caller owns those stacks and must free them; after a failure, or with no rows, select
// frees them itself.
int select(bool with_input, const int* mode, const char* env_arg, const char* table_arg, const char* columns,
           const int* count, const char* cond, const int* cond_len, const int* max, int* rows, int* values,
           int* indicators, int* ier, const char* input, std::size_t env_len, std::size_t table_len,
           std::size_t column_len, std::size_t cond_size, std::size_t input_len) {
    static host::dmtrace::Block block = host::dmtrace::block("CSBTSEL");
    pdsql::Trace trace(block);
    *ier = 0;
    *rows = 0;
    const int n = *count;
    // The count is tested before the handle arrays are touched, since a bad count says nothing
    // about their size.
    if (n < 1 || n > kMaxColumns) {
        *ier = kRefused;
        const int one = 1, zero = 0;
        guepar(ier, &one, &n, &zero, nullptr, &zero, &zero, nullptr, 0);
        return trace.failed(*ier);
    }
    // Zero marks a handle as holding no stack. free_stacks passes over such entries, so clean-up
    // works even when only some of the stacks were created.
    for (int i = 0; i < n; ++i) values[i] = indicators[i] = 0;

    // What goes into the statement from the caller: the names are checked, the select items kept to
    // the characters of expressions; the condition is the caller's own statement text.
    const std::string_view env(env_arg, std::min<std::size_t>(env_len, 8));
    const bool qualified = !host::rtrim(env).empty();
    // An unqualified table may itself carry an environment: 8 characters, a point and 18 more make
    // the 27 allowed here. With a separate environment only the 18 of the table name remain.
    const std::string table = fixed(std::string_view(table_arg, table_len), qualified ? 18 : 27);
    if ((qualified && refused(fixed(env, 8), ier)) || refused(table, ier)) return trace.failed(*ier);
    // Items lie column_len apart in the caller's array, but at most 18 characters of each are
    // used.
    const std::size_t item_len = std::min(column_len, kColumnLen);
    for (int i = 0; i < n; ++i) {
        const std::string_view item(columns + std::size_t(i) * column_len, item_len);
        if (!usable_item(item)) {
            refused(std::string(item) + ";", ier);
            return trace.failed(*ier);
        }
    }

    Work& w = work();
    Dbca& primary = w.pair.primary;
    Dbca& secondary = w.pair.secondary;
    // These flags record what has been acquired, so that the clean-up at the end undoes just that,
    // wherever the call stopped.
    bool failed = false, label = false, input_label = false, declared = false, open = false;
    host::A32 da_at = 0, row_at = 0;
    std::vector<int> temporary;

    // Only the first failure is reported; a later one, such as a CLOSE after a failed FETCH,
    // leaves ier alone. If gdcerr leaves ier at 0, the primary code, the secondary code or finally
    // 1 is used, so a failed statement cannot look like success.
    const auto fail_once = [&]() {
        if (failed) return;
        failed = true;
        const int kind = 2;
        gdcerr(&kind, &secondary, &primary, ier);
        if (*ier == 0) *ier = code(primary) ? code(primary) : code(secondary) ? code(secondary) : 1;
    };
    // A statement; its outcome the error number of the pair (the primary first).
    const auto run = [&](const std::string& text) {
        put(w.buffer, kBufferLen, text);
        primary = Dbca{};
        secondary = Dbca{};
        if (*mode == 1) dbexc(w.buffer, &secondary, &primary, kBufferLen);
        else dbexec(w.buffer, &secondary, &primary, kBufferLen);
        return code(primary) ? code(primary) : code(secondary);
    };

    const std::size_t da_len = qdb::sqlda_size(n);
    // The descriptor lies in host storage because the SQL layer works with its 32-bit address.
    da_at = host::arena_alloc(da_len);
    qdb::Sqlda* da = da_at ? host::ptr_as<qdb::Sqlda>(da_at) : nullptr;
    std::vector<std::size_t> offsets(static_cast<std::size_t>(n)), sizes(static_cast<std::size_t>(n));
    std::vector<int> types(static_cast<std::size_t>(n));
    if (!da) {
        *ier = 1;
        failed = true;
    } else {
        set_head(da, n);
        const int len = int(da_len);
        primary = Dbca{};
        dblabw(kRowLabel.data(), da, &len, &primary, kRowLabel.size());
        // Code 845 is accepted like 0, and label is set for both, so the label is also dropped at
        // the end.
        if (code(primary) != 0 && code(primary) != 845) fail_once();
        else label = true;
    }
    if (!failed) {
        std::string text = "DECLARE " + std::string(kCursor) + " CURSOR FOR SELECT ";
        for (int i = 0; i < n; ++i) {
            if (i) text += ',';
            text += fixed(std::string_view(columns + std::size_t(i) * column_len, item_len), kColumnLen);
        }
        text += " FROM ";
        text += qualified ? fixed(env, 8) + "." + table + " " : table + " ";
        // A negative length counts as 0, and one beyond the caller's buffer is cut to the buffer's
        // size.
        const std::size_t c = std::size_t(std::clamp(*cond_len, 0, int(cond_size)));
        text.append(cond, c);
        text += ";";
        // put would silently cut a longer text, and a shortened condition could select other rows,
        // so the statement is refused instead.
        if (text.size() > kBufferLen) {
            refused(text.substr(0, 254), ier);
            failed = true;
        } else if (run(text)) {
            fail_once();
        } else {
            declared = true;
        }
    }
    // DESCRIBE fills in the type and length of each entry, which the layout below depends on.
    if (!failed && run("DESCRIBE " + std::string(kCursor) + " INTO DESCRIPTOR :" + kRowLabel + ";")) fail_once();
    if (!failed) {
        std::size_t row_size = 0;
        for (int i = 0; i < n && !failed; ++i) {
            types[std::size_t(i)] = da->var[i].sqltype;
            sizes[std::size_t(i)] = data_size(da->var[i].sqltype, da->var[i].sqllen);
            // Each value starts on a multiple of 8 and its 2-byte indicator on the next even
            // offset after it. With sizes 18 and 8, the first value is at 0 with its indicator at
            // 18, the second at 24 with its indicator at 32.
            row_size = (row_size + 7) & ~std::size_t(7);
            offsets[std::size_t(i)] = row_size;
            row_size += sizes[std::size_t(i)];
            row_size = (row_size + 1) & ~std::size_t(1);
            row_size += 2;
            const int element = int(std::max<std::size_t>(sizes[std::size_t(i)], 1));
            const int four = 4;
            if (gusini(&element, &values[i], ier) || gusini(&four, &indicators[i], ier)) failed = true;
        }
        row_at = failed ? 0 : host::arena_alloc(row_size + 8);
        if (!failed && !row_at) *ier = 1, failed = true;
        if (!failed) {
            unsigned char* row = host::ptr_as<unsigned char>(row_at);
            for (int i = 0; i < n; ++i) {
                const std::size_t at = offsets[std::size_t(i)];
                // This repeats the rounding used for the layout, as the fetch loop does again; all
                // three must agree or an indicator is read from the wrong bytes.
                const std::size_t ind = (at + sizes[std::size_t(i)] + 1) & ~std::size_t(1);
                host::A32 a = 0;
                dbaddr(row + at, &a);
                da->var[i].sqldata = a;
                dbaddr(row + ind, &a);
                da->var[i].sqlind = a;
            }
        }
    }
    if (!failed) {
        if (with_input) {
            const int len = int(input_len);
            primary = Dbca{};
            dblabw(kInputLabel.data(), const_cast<char*>(input), &len, &primary, kInputLabel.size());
            if (code(primary) != 0 && code(primary) != 845) fail_once();
            else input_label = true;
        }
        if (!failed && run("OPEN " + std::string(kCursor) +
                           (with_input ? " USING DESCRIPTOR :CSBTSEL_IN         ;" : ";")))
            fail_once();
        else if (!failed)
            open = true;
    }
    if (!failed) {
        unsigned char* row = host::ptr_as<unsigned char>(row_at);
        std::size_t row_size = host::arena_block_size(row_at);
        // The limit is tested before fetching, so a maximum of 0 fetches nothing.
        while (*rows < *max) {
            // Blanking the row keeps the tail of a longer earlier text from showing behind a
            // shorter one.
            std::memset(row, ' ', row_size);
            const int c = run("FETCH " + std::string(kCursor) + " USING DESCRIPTOR :" + kRowLabel + ";");
            // Code 430 ends the loop without an error, while 440 is treated like 0 and its row is
            // kept.
            if (c == 430) break;
            if (c != 0 && c != 440) {
                fail_once();
                break;
            }
            int pos = 0;
            for (int i = 0; i < n && !failed; ++i) {
                const std::size_t at = offsets[std::size_t(i)];
                const std::size_t ind = (at + sizes[std::size_t(i)] + 1) & ~std::size_t(1);
                unsigned char word[4];
                // The 2-byte big-endian indicator is widened with its sign: FFFF becomes FFFFFFFF,
                // still -1.
                host::store_be32(word, std::uint32_t(std::int32_t(std::int16_t(host::load_be16(row + ind)))));
                if (guspus(&values[i], row + at, &pos, ier) || guspus(&indicators[i], word, &pos, ier)) failed = true;
            }
            if (failed) break;
            // A row counts only once all its values and indicators are pushed.
            ++*rows;
        }
    }
    // A variable-length text comes back as fixed-length text, without its length.
    if (!failed && *rows > 0) {
        for (int i = 0; i < n && !failed; ++i) {
            // Only kVarchar is converted; a kLongVarchar column keeps its 2-byte length in front.
            if ((types[std::size_t(i)] & ~1) != qdb::kVarchar) continue;
            const int element = int(std::max<std::size_t>(sizes[std::size_t(i)] - 2, 1));
            int fresh = 0, pos = 0;
            if (gusini(&element, &fresh, ier)) {
                failed = true;
                break;
            }
            // Until the new stack takes the old one's place in values, this list owns it, so a
            // failure midway still frees it.
            temporary.push_back(fresh);
            std::vector<unsigned char> e(sizes[std::size_t(i)]);
            for (int j = 1; j <= *rows && !failed; ++j)
                if (gusrea(&values[i], &j, e.data(), ier) || guspus(&fresh, e.data() + 2, &pos, ier)) failed = true;
            if (failed) break;
            gusend(&values[i], ier);
            values[i] = fresh;
            temporary.pop_back();
        }
    }
    // Clean-up in order; a failing CLOSE or PURGE fails the call too.
    if (open && run("CLOSE " + std::string(kCursor) + ";")) fail_once();
    if (declared && run("PURGE " + std::string(kCursor) + ";")) fail_once();
    // Labels are dropped before the storage they point to is freed. Their outcome goes to a
    // scratch area and does not affect the result.
    if (label) {
        Dbca scratch{};
        dblabd(kRowLabel.data(), &scratch, kRowLabel.size());
    }
    if (input_label) {
        Dbca scratch{};
        dblabd(kInputLabel.data(), &scratch, kInputLabel.size());
    }
    if (da_at) host::arena_free(da_at);
    if (row_at) host::arena_free(row_at);
    if (failed || *rows == 0) {
        // Errors from freeing go to a separate variable, so ier keeps the original cause.
        int own = 0;
        free_stacks(values, n, &own);
        free_stacks(indicators, n, &own);
        free_stacks(temporary.data(), int(temporary.size()), &own);
        if (failed) *rows = 0;
    }
    return failed ? trace.failed(*ier) : trace.ok();
}

}  // namespace
}  // namespace spaceops

extern "C" {

// The unnamed integer after cond_len is accepted but not read.
int csbtsel(const int* mode, const char* env, const char* table, const char* columns, const int* count,
            const char* cond, const int* cond_len, const int*, const int* max, int* rows, int* values,
            int* indicators, int* ier, std::size_t env_len, std::size_t table_len, std::size_t column_len,
            std::size_t cond_size) {
    return spaceops::select(false, mode, env, table, columns, count, cond, cond_len, max, rows, values, indicators,
                            ier, nullptr, env_len, table_len, column_len, cond_size, 0);
}

// Here input is a descriptor of input_len bytes, which select binds to its own label for OPEN; the
// integer after it is not read.
int csbtsel1(const int* mode, const char* env, const char* table, const char* columns, const int* count,
             const char* cond, const int* cond_len, const int*, const int* max, int* rows, int* values,
             int* indicators, int* ier, const char* input, const int*, std::size_t env_len, std::size_t table_len,
             std::size_t column_len, std::size_t cond_size, std::size_t input_len) {
    return spaceops::select(true, mode, env, table, columns, count, cond, cond_len, max, rows, values, indicators,
                            ier, input, env_len, table_len, column_len, cond_size, input_len);
}

}  // extern "C"
