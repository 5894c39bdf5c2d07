// Design values and element values of a piping standard's attributes, translated through the
// attribute's table: PCLD2E and PCLE2D.
#include <cmath>
#include <cstring>

#include "host/arena/arena.h"
#include "host/errors/errors.h"
#include "host/extract/standard_tables.h"
#include "host/lists/lists.h"
#include "host/objects/attribute_tables.h"
#include "host/objects/routines.h"
#include "host/piping/piping.h"
#include "pipspc/pipspc.h"
#include "pipspc/table_access.h"

extern "C" {
// Holds the element of the last standard found by name and is kept between calls; 0 means none
// yet. It is a hint, not a fact: standard_element reads the element's name again before using it.
int jele_current = 0;
}

namespace {

using pipspc::Code8;
using pipspc::OwnedList;

// Real keys match within 1.0E-4 held in single precision.
constexpr double kRealKeyTolerance = static_cast<double>(1.0E-4f);
constexpr std::size_t kKeyWorkLen = 80;  // one key value at a time

// The length of a character column, from characters 2 to 4 of its type, blanks ignored; 0 when
// they hold no number.
int character_length(std::string_view type) {
    // The leading type letter at index 0 is skipped. "C008" gives 8, "C 12" gives 12, and "C1A"
    // gives 0 because one bad character rejects the whole number.
    int n = 0;
    for (std::size_t i = 1; i < 4 && i < type.size(); ++i) {
        if (type[i] == ' ') continue;
        if (type[i] < '0' || type[i] > '9') return 0;
        n = n * 10 + (type[i] - '0');
    }
    return n;
}

// The standard's element: the one cached when it still bears the name, else found by name.
int standard_element(const Code8& standard, int* element, int* ier) {
    // A standard that does not exist is no failure here: the return is kOk with element 0, and
    // pcld2e turns that into ier 1.
    const int one = 1;
    host::Fixed<72> identifier;
    int count = 0;
    if (jele_current != 0) {
        // The cached element may no longer be readable. That error is cleared and the count
        // zeroed, so control falls through to the search by name instead of failing the call.
        if (gj0rid(&one, &jele_current, identifier.data(), &count, ier, identifier.size())) {
            gj0rjo();
            count = 0;
            *ier = 0;
        }
        if (count > 0 && identifier.raw().substr(0, 8) == standard.raw()) {
            *element = jele_current;
            return host::kOk;
        }
    }
    const host::Fixed<72> name(standard.raw());
    const Code8 cls("STANDARD");
    if (gj0ead(&one, cls.data(), name.data(), element, ier, cls.size(), name.size())) return host::kFailed;
    // A miss leaves the earlier cached element in place; it can still serve the next call that
    // asks for its name.
    if (*element != 0) jele_current = *element;
    return host::kOk;
}

}  // namespace

extern "C" {

// Finds the row whose design column matches the key and returns that row's element column. Which
// of the three keys is read depends on the type of the design column, so the caller must supply
// the one that fits. ier 1 (no standard) and ier 3 (no matching row) both come back with kOk, so
// callers must look at ier as well as the return value.
int pcld2e(const char* standard, const char* attribute, const int* integer_key, const double* real_key,
           const char* character_key, char* result, int* ier, std::size_t standard_len, std::size_t attribute_len,
           std::size_t character_key_len, std::size_t result_len) {
    *ier = 0;
    // At most 8 characters of the result are written. They are blanked before any lookup, so early
    // exits and misses leave blanks rather than old text.
    const host::CharOut out(result, std::min<std::size_t>(result_len, 8));
    out.clear();
    const Code8 std_name(host::CharArg(standard, standard_len).raw()), att(host::CharArg(attribute, attribute_len).raw());
    int element = 0;
    if (standard_element(std_name, &element, ier)) return host::kFailed;
    if (element == 0) {
        *ier = 1;
        return host::kOk;
    }
    Code8 design, elem;
    // The two names obtained here are the column names looked for in the attribute's table further
    // down.
    if (pu2g2a(att.data(), design.data(), elem.data(), ier, att.size(), design.size(), elem.size()))
        return host::kFailed;
    const Code8 blank;
    if (gj0pig(blank.data(), att.data(), blank.data(), ier, 8, 8, 8)) return host::kFailed;
    const int one = 1;
    OwnedList names, types, values;
    int rows = 0;
    // The list of value lists is freed with the lists it holds.
    struct ValueLists {
        OwnedList& l;
        ~ValueLists() {
            int scratch = 0;
            // Releasing the handle afterwards keeps the OwnedList from freeing the list a second
            // time. This guard is declared after values, so it is destroyed first and still finds
            // the handle there.
            if (l.get() > 0) ibapil(l.ptr(), &scratch);
            l.release();
        }
    } value_lists{values};
    // values receives a list of lists: its entry i is the handle of the list holding column i,
    // with one entry per row.
    if (gj0aoj(&one, &element, att.data(), names.out(), types.out(), &rows, values.out(), ier, att.size()))
        return host::kFailed;
    // Columns count from 1, so 0 stands for a column not found and leads to ier 3 below.
    int key_column = 0, result_column = 0;
    if (names.get() > 0) {
        int count = 0, address = 0;
        if (egpilc(names.ptr(), &count, &address, ier)) return host::kFailed;
        const char* name = count ? host::ptr_as<const char>(static_cast<host::A32>(address)) : nullptr;
        // The names lie packed, 8 characters apiece with no separator, hence the step of 8. The
        // test for the design name comes first, so a column bearing both names counts as the key.
        for (int i = 1; i <= count; ++i, name += 8) {
            const std::string_view n(name, 8);
            if (n == design.raw()) key_column = i;
            else if (n == elem.raw()) result_column = i;
        }
    }
    Code8 key_type;
    int key_length = 0;
    if (types.get() > 0 && key_column > 0) {
        if (pipspc::read_entry(types.get(), key_column, key_type.data(), key_type.size(), ier)) return host::kFailed;
        if (key_type.raw()[0] == 'C') key_length = character_length(key_type.raw());
    }
    // These two handles belong to the list of lists. They must not be freed on their own, because
    // the guard above frees them with it.
    int key_values = 0, result_values = 0;
    if (values.get() > 0 && key_column > 0 && result_column > 0) {
        if (pipspc::read_integer(values.get(), key_column, &key_values, ier) ||
            pipspc::read_integer(values.get(), result_column, &result_values, ier))
            return host::kFailed;
    }
    const char kind = key_type.raw()[0];
    int match = 0;
    // A missing column, an empty handle or any other type letter skips the search, so match stays
    // 0 and the caller gets ier 3.
    if (key_values > 0 && result_values > 0 && (kind == 'I' || kind == 'R' || kind == 'C')) {
        const std::string_view ckey = host::CharArg(character_key, character_key_len).raw();
        // The search stops at the first matching row; later rows with the same key are never
        // reached.
        for (int r = 1; r <= rows && match == 0; ++r) {
            if (kind == 'I') {
                int v = 0;
                if (pipspc::read_integer(key_values, r, &v, ier)) return host::kFailed;
                if (v == *integer_key) match = r;
            } else if (kind == 'R') {
                double v = 0;
                if (pipspc::read_real(key_values, r, &v, ier)) return host::kFailed;
                // With a stored 10.0, a key of 10.00005 matches and 10.001 does not.
                if (std::fabs(v - *real_key) <= kRealKeyTolerance) match = r;
            } else {
                char work[kKeyWorkLen];
                if (pipspc::read_entry(key_values, r, work, sizeof work, ier)) return host::kFailed;
                // The declared column length is capped at the work buffer, so a type of "C120"
                // compares 80 characters and the view never runs past work.
                const std::size_t n = key_length <= 0 ? 0 : std::min<std::size_t>(std::size_t(key_length), kKeyWorkLen);
                const std::string_view k = ckey.substr(0, std::min(n, ckey.size()));
                if (host::equal(k, std::string_view(work, n))) match = r;
            }
        }
    }
    if (match == 0) {
        *ier = 3;
    } else if (pipspc::read_entry(result_values, match, out.data(), out.size(), ier)) {
        return host::kFailed;
    }
    int scratch = 0;
    // These are freed by hand so that a failure to free is reported. The outcome of freeing the
    // value lists goes to a scratch variable instead.
    if (names.free(&scratch) || types.free(&scratch)) return host::fail(ier, scratch);
    return host::kOk;
}

// Works the other way round from pcld2e: the host searches the element column for the key, and the
// row number found picks the entry from the design column. It looks the standard up afresh and
// does not touch jele_current. ier 1 and 3 mean the same as in pcld2e, again with kOk.
int pcle2d(const char* standard, const char* attribute, const char* key, int* integer_value, double* real_value,
           char* character_value, char* type, int* ier, std::size_t standard_len, std::size_t attribute_len,
           std::size_t key_len, std::size_t character_value_len, std::size_t type_len) {
    *ier = 0;
    const Code8 std_name(host::CharArg(standard, standard_len).raw()), att(host::CharArg(attribute, attribute_len).raw());
    const int one = 1, eight = 8;
    const Code8 cls("STANDARD");
    int object = 0;
    if (gtbsui(&one, cls.data(), &eight, std_name.data(), &object, ier, cls.size(), std_name.size()))
        return host::kFailed;
    if (object == 0) {
        *ier = 1;
        return host::kOk;
    }
    Code8 design, elem;
    if (pu2g2a(att.data(), design.data(), elem.data(), ier, att.size(), design.size(), elem.size()))
        return host::kFailed;
    // The wall is searched as the real written "(F8.3)", in our copy of the key.
    std::string search(key ? key : "", key ? key_len : 0);
    // For this column real_value is an input as well as an output: it supplies the number to
    // search for and may be overwritten at the end. Three decimals are written, so 9.525 and
    // 9.5251 give the same search text.
    if (design.text() == "WALL") {
        const host::KeptError kept;
        const host::Fixed<6> format("(F8.3)");
        int scratch = 0;
        pu6r2c(real_value, format.data(), search.data(), &scratch, format.size(), search.size());
    }
    const int search_len = static_cast<int>(search.size());
    OwnedList rows, second, values;
    if (gtbsae(&one, &object, att.data(), elem.data(), search.data(), &search_len, rows.out(), second.out(), ier,
               att.size(), elem.size(), search.size()))
        return host::kFailed;
    int matches = 0, row = 0;
    if (pipspc::list_count(rows.get(), &matches, ier)) return host::kFailed;
    if (matches < 1) {
        *ier = 3;
        return host::kOk;
    }
    // When several rows match, the first one listed is used.
    if (pipspc::read_integer(rows.get(), 1, &row, ier) || rows.free(ier)) return host::kFailed;
    if (gtbrae(&one, &object, att.data(), design.data(), values.out(), ier, att.size(), design.size()))
        return host::kFailed;
    int count = 0;
    if (pipspc::list_count(values.get(), &count, ier)) return host::kFailed;
    // The row number came from one column and is applied to another, so it is checked against this
    // column's own count before reading.
    if (values.get() <= 0 || row < 1 || row > count) {
        *ier = 3;
        return host::kOk;
    }
    const host::Fixed<5> setup("SETUP");
    if (gj0pig(cls.data(), att.data(), setup.data(), ier, cls.size(), att.size(), setup.size())) return host::kFailed;
    Code8 design_type;
    int known = 0;
    if (gj0art(att.data(), design.data(), design_type.data(), &known, ier, att.size(), design.size(),
               design_type.size()))
        return host::kFailed;
    const char letter = design_type.raw()[0];
    // type may be null. Otherwise it gets the letter followed by blanks, which tells the caller
    // which of the three value arguments was filled.
    if (type && type_len > 0) {
        host::pad(type, type_len);
        type[0] = letter;
    }
    // Only the output that fits the letter is written and the other value arguments are left
    // alone. A letter other than I, R or C writes none of them and still returns kOk.
    if (letter == 'I') {
        if (pipspc::read_integer(values.get(), row, integer_value, ier)) return host::kFailed;
    } else if (letter == 'R') {
        if (pipspc::read_real(values.get(), row, real_value, ier)) return host::kFailed;
    } else if (letter == 'C') {
        // The caller's whole buffer is blanked but at most kTextLen characters are read into it,
        // so a longer buffer ends in blanks.
        const std::size_t n = std::min<std::size_t>(character_value_len, pipspc::kTextLen);
        host::pad(character_value, character_value_len);
        if (pipspc::read_entry(values.get(), row, character_value, n, ier)) return host::kFailed;
    }
    if (values.free(ier) || second.free(ier)) return host::kFailed;
    return host::kOk;
}

}  // extern "C"
