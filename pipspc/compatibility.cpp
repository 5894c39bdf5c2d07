// The project's compatibility table kept in the named area "RF0_CMPT" (PTBDATA, PTBINI), and the
// compatibility of two parts under one key of it (PTBSATR, PTBTCM).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/extract/piping_tables.h"
#include "host/extract/standard_tables.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/attribute_tables.h"
#include "host/objects/class_labels.h"
#include "host/objects/representation.h"
#include "host/objects/routines.h"
#include "host/piping/piping.h"
#include "pipspc/pipspc.h"
#include "pipspc/table_access.h"

namespace {

using pipspc::Code8;
using pipspc::OwnedList;
using pipspc::Text40;

// Section 1 holds the row count and section 2 the key count, one word each. Section 3 holds the
// row texts, section 4 the key names, section 5 the row offset of each key and section 6 its
// number of rows. PTBINI and PTBCMP must agree on these numbers.
constexpr int kCompatibilitySections = 6;
constexpr int kCompatibilityAreaExists = 591;

// Section 3 takes 40 words a row and section 4 two a key: counts beyond these would wrap the
// lengths round, so they are refused.
bool counts_fit(int rows, int keys) {
    // Dividing the limit instead of multiplying the counts keeps the test itself from overflowing.
    // For a 32-bit int the row limit is 2147483647 / 40 = 53687091. Negative counts pass here, and
    // ptbdata treats them as 0.
    return rows <= std::numeric_limits<int>::max() / 40 && keys <= std::numeric_limits<int>::max() / 2;
}
int refuse_counts(int rows, int keys, int* ier) {
    return host::fail(ier, host::post_error(host::err::kBadLength, {}, {rows > keys ? rows : keys}));
}

// A host array of count items of a width, released when the scope ends.
class HostArray {
  public:
    // The destructor gives the storage back on early returns too, so the functions below can leave
    // at a failed call without cleaning up.
    ~HostArray() { release(); }
    int allocate(int width, int count, int* ier) {
        release();
        // A count of zero or less still reserves one item, so data() points to real storage after
        // every successful allocation.
        const int n = count > 0 ? count : 1;
        int offset = 0;
        if (gialcn(host::table_anchor(), &width, &n, &handle_, &offset, ier)) {
            // With the handle back at 0, release() does not try to free storage that was not
            // obtained.
            handle_ = 0;
            return host::kFailed;
        }
        data_ = host::table_at<char>(host::table_anchor(), offset + 1, std::size_t(width));
        // Text is filled with blanks, the padding that the fixed-width comparisons expect, while
        // allocate_integers fills with zeros.
        std::memset(data_, ' ', std::size_t(width) * std::size_t(n));
        return host::kOk;
    }
    // The same for count 4-byte integers.
    int allocate_integers(int count, int* ier) {
        release();
        const int n = count > 0 ? count : 1;
        int index = 0;
        if (giali4(host::table_anchor(), &n, &handle_, &index, ier)) {
            handle_ = 0;
            return host::kFailed;
        }
        data_ = host::table_at<char>(host::table_anchor(), index + 1, 4);
        std::memset(data_, 0, 4 * std::size_t(n));
        return host::kOk;
    }
    void release() {
        if (handle_ > 0) {
            // The release reports into a scratch variable, so an error code the caller is already
            // returning is not overwritten.
            int scratch = 0;
            giares(&handle_, &scratch);
        }
        handle_ = 0;
        data_ = nullptr;
    }
    char* data() { return data_; }

  private:
    int handle_ = 0;
    char* data_ = nullptr;
};

// A key whose rows lie outside the table: the index is damaged, and a check on it would pass
// every joint without a word. A key without rows is none to check.
bool rows_outside(int offset, int count, int rows) {
    // Offsets count from 0 and the test subtracts, because offset + count could overflow on a
    // damaged index. With 10 rows and a count of 3, offset 7 is accepted (rows 8 to 10) and offset
    // 8 is refused, since 8 > 10 - 3.
    return count >= 1 && (offset < 0 || offset > rows - count);
}
int refuse_damaged(const char* key, int offset, int count, int rows, int* ier) {
    // The message gives rows counted from 1, so offset 8 with count 3 is reported as rows 9 to 11.
    // The sum is made in 64 bits and then clamped, since the values are damaged and may lie near
    // the limits of int.
    const std::int64_t first = std::int64_t(offset) + 1, last = std::int64_t(offset) + count;
    const auto clamp = [](std::int64_t v) {
        return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    return host::fail(ier, host::post_error(host::piping::kDamagedCompatibility, {Code8(std::string_view(key, 8)).text()},
                                            {clamp(first), clamp(last), rows}));
}

int area_section(int mode, int section, int rows, int keys, void* buffer, int* ier) {
    return ptbdata(&mode, &section, &rows, &keys, buffer, ier);
}

// The values of a list, entries 1 to n, copied into consecutive items of a width.
int copy_entries(int list, int n, char* out, std::size_t width, int* ier) {
    // List entries count from 1 and bytes from 0: entry 3 at width 8 starts at byte 16. Integers
    // are copied the same way at width 4 and stay big-endian until load_be32 decodes them.
    for (int i = 1; i <= n; ++i)
        if (pipspc::read_entry(list, i, out + std::size_t(i - 1) * width, width, ier)) return host::kFailed;
    return host::kOk;
}

// Reads the columns of one attribute of the process object, each into its list.
int read_columns(int object, const char* attribute, std::initializer_list<const char*> columns, OwnedList* lists,
                 int* ier) {
    const int one = 1;
    const Code8 cls("PROCESS"), att(attribute), app("SETUP");
    if (gj0pig(cls.data(), att.data(), app.data(), ier, cls.size(), att.size(), app.size())) return host::kFailed;
    // The lists are filled in the order of the column names, so the caller must supply at least as
    // many consecutive lists as there are names.
    for (const char* c : columns) {
        const Code8 col(c);
        if (gtbrae(&one, &object, att.data(), col.data(), (lists++)->out(), ier, att.size(), col.size()))
            return host::kFailed;
    }
    return host::kOk;
}

// Where a part keeps its values and the standard they are coded through.
struct Side {
    Code8 attribute;          // carries the design column
    int source = 0;           // the part itself (a nozzle) or its catalogue reference
    Code8 data_attribute;     // carries the standard
    // Entry 1 serves unless the part is a PIPEPART; ptbtcm then replaces it with the entry
    // belonging to the connector.
    int index = 1;            // the entry read
    Text40 standard;
    // Stays false when the column cannot be read or has no entry at the index. ptbtcm then has
    // nothing to compare and accepts the pair.
    bool has_value = false;
    Code8 code;               // character values
    double real = 0;          // real values
};

// The eight-character code is widened to 40 characters and all 40 are compared, so a row value
// with text after its eighth character does not match.
bool code_equals(const Code8& code, const char* row) { return Text40(code.raw()).raw() == std::string_view(row, 40); }

}  // namespace

extern "C" {

// The modes used here are 0 to delete the area, 1 to create it, 2 to read a section and 3 to write
// one. Every mode but 0 recomputes the section lengths from the counts passed in, so those must
// describe the table being handled.
int ptbdata(const int* mode, const int* section, const int* rows, const int* keys, void* buffer, int* ier) {
    // The section lengths stay from call to call: a deletion passes them as they were.
    static std::array<int, kCompatibilitySections> lengths{1, 1, 1, 1, 1, 1};
    if (*mode != 0) {
        if (!counts_fit(*rows, *keys)) return refuse_counts(*rows, *keys, ier);
        const int r = *rows > 0 ? *rows : 0, k = *keys > 0 ? *keys : 0;
        // Lengths are in 4-byte words: four texts of 40 characters make 160 bytes, or 40 words, a
        // row, and an eight-character key takes 2. With 10 rows and 3 keys, sections 3 to 6 are
        // 400, 6, 3 and 3 words long.
        lengths[2] = 40 * r;
        lengths[3] = 2 * k;
        lengths[4] = k;
        lengths[5] = k;
    }
    const Code8 name("RF0_CMPT");
    const int n = kCompatibilitySections;
    return pu3xxaa(name.data(), &n, lengths.data(), mode, section, buffer, ier, name.size());
}

// Builds the area from the process object's lists. With *keep equal to 1 an existing area is left
// as it is, otherwise it is replaced. The lists are read and checked in both cases, so a damaged
// table is reported even when the old area would be kept.
int ptbini(const int* keep, int* ier) {
    *ier = 0;
    // Lists before the set-up, so that the context is restored before they are freed.
    std::array<OwnedList, 7> lists;  // SPEC1, STANDRD1, SPEC2, STANDRD2, KEYNAME, OFFSET, COUNT
    int rows = 0, keys = 0;
    {
        pipspc::ProcessSetup setup;
        if (setup.open(ier)) return host::kFailed;
        int object = 0;
        if (pipspc::current_object("PROCESS", &object, ier)) return host::kFailed;
        // Without a process object both counts stay 0, and an area holding just those two zeros is
        // still written.
        if (object > 0) {
            if (read_columns(object, "PRJCMPT", {"SPEC1", "STANDRD1", "SPEC2", "STANDRD2"}, &lists[0], ier) ||
                pipspc::list_count(lists[0].get(), &rows, ier) ||
                read_columns(object, "RHPRCMPX", {"KEYNAME", "OFFSET", "COUNT"}, &lists[4], ier) ||
                pipspc::list_count(lists[4].get(), &keys, ier))
                return host::kFailed;
        }
        if (setup.close(ier)) return host::kFailed;
    }

    // The rows are all read before the area is touched, so that a damaged table leaves the
    // area that was there.
    if (!counts_fit(rows, keys)) return refuse_counts(rows, keys, ier);
    // Rows without keys, or keys without rows, give nothing to check. The counts are written as
    // they are, but sections 3 to 6 are left unwritten, and ptbcmp makes the same test before
    // reading them.
    const bool filled = rows > 0 && keys > 0;
    HostArray texts, names, offsets, counts;
    if (filled) {
        if (texts.allocate(40, 4 * rows, ier)) return host::kFailed;
        // The texts are laid out column after column, not row by row: all SPEC1 values, then
        // STANDRD1, SPEC2 and STANDRD2. With 10 rows, STANDRD1 starts at byte 400 and SPEC2 at
        // byte 800. ptbcmp relies on this layout.
        for (int c = 0; c < 4; ++c)
            if (copy_entries(lists[std::size_t(c)].get(), rows, texts.data() + std::size_t(c) * 40 * std::size_t(rows),
                             40, ier))
                return host::kFailed;
        if (names.allocate(8, keys, ier) || copy_entries(lists[4].get(), keys, names.data(), 8, ier) ||
            offsets.allocate_integers(keys, ier) || copy_entries(lists[5].get(), keys, offsets.data(), 4, ier) ||
            counts.allocate_integers(keys, ier) || copy_entries(lists[6].get(), keys, counts.data(), 4, ier))
            return host::kFailed;
        for (int k = 0; k < keys; ++k) {
            const int offset = static_cast<int>(host::load_be32(offsets.data() + std::size_t(k) * 4));
            const int count = static_cast<int>(host::load_be32(counts.data() + std::size_t(k) * 4));
            if (rows_outside(offset, count, rows))
                return refuse_damaged(names.data() + std::size_t(k) * 8, offset, count, rows, ier);
        }
    }

    int none = 0;
    // Creating the area doubles as the test for its existence. The code for an existing area is
    // the one failure that is handled; any other ends the call.
    if (area_section(1, 1, rows, keys, &none, ier)) {
        if (*ier != kCompatibilityAreaExists) return host::kFailed;
        if (*keep == 1) {
            *ier = 0;
            return host::kOk;
        }
        // The old area is deleted and created anew because the section lengths depend on the
        // counts, which may have changed.
        if (area_section(0, 1, rows, keys, &none, ier) || area_section(1, 1, rows, keys, &none, ier))
            return host::kFailed;
    }
    // A half-written area is worse than none: a failed write takes it away.
    const auto drop_area = [&] {
        const host::KeptError kept;
        // The deletion reports into scratch, so *ier still carries the code of the write that
        // failed.
        int scratch = 0;
        area_section(0, 1, rows, keys, &none, &scratch);
        return host::kFailed;
    };
    // The counts are stored big-endian, like the offsets and row counts copied from the lists, and
    // ptbcmp reads them back through the same type.
    host::be_i32 word(rows);
    if (area_section(3, 1, rows, keys, &word, ier)) return drop_area();
    word = keys;
    if (area_section(3, 2, rows, keys, &word, ier)) return drop_area();
    if (filled && (area_section(3, 3, rows, keys, texts.data(), ier) ||
                   area_section(3, 4, rows, keys, names.data(), ier) ||
                   area_section(3, 5, rows, keys, offsets.data(), ier) ||
                   area_section(3, 6, rows, keys, counts.data(), ier)))
        return drop_area();
    for (HostArray* a : {&texts, &names, &offsets, &counts}) a->release();
    // The lists are freed explicitly, so that a failure to free one reaches the caller.
    for (OwnedList& l : lists)
        if (l.free(ier)) return host::kFailed;
    return host::kOk;
}

// Names the attribute that carries a design column for a part. A blank result with *ier at 0 means
// the part has none, and ptbcmp then skips the key.
int ptbsatr(const int* context, const int* part, const char* column, char* attribute, int* ier,
            std::size_t column_len, std::size_t attribute_len) {
    host::CharOut out(attribute, attribute_len);
    out.clear();
    *ier = 0;
    const Code8 col(host::CharArg(column, column_len).raw());
    Code8 cls, kind;
    if (gj0erx(context, part, cls.data(), kind.data(), ier, cls.size(), kind.size())) return host::kFailed;
    if (cls == Code8("PIPE")) {
        // For a pipe, SIZE is found in PIPESIZE and RATG leaves the result blank; any other column
        // is taken from PIPESPEC.
        if (col == Code8("SIZE")) out.assign("PIPESIZE");
        else if (col != Code8("RATG")) out.assign("PIPESPEC");
        return host::kOk;
    }
    int flag = 0;
    const Code8 nozzle("NOZZLE"), pipe_part("PIPEPART");
    if (gtbrob(part, nozzle.data(), &flag, ier, nozzle.size())) return host::kFailed;
    // The nozzle test comes first, so a part carrying both NOZZLE and PIPEPART is read through
    // NZIDATA. ptbtcm tests in the same order, which keeps the attribute and the source object in
    // step.
    if (flag) {
        out.assign("NZIDATA");
        return host::kOk;
    }
    if (gtbrob(part, pipe_part.data(), &flag, ier, pipe_part.size())) return host::kFailed;
    // A part that is neither pipe, nozzle nor PIPEPART keeps the blank result.
    if (flag) out.assign(col == Code8("SIZE") ? "PIPESIZE" : "ENDSPEC");
    return host::kOk;
}

// Returns 1 when the two parts go together under the key and 0 when they do not. A failed call
// also returns 0 but leaves *ier nonzero, so the caller must look at *ier first. Parts lacking a
// standard or a value count as compatible.
int ptbtcm(const int* context, const int* parts, const int* connectors, const int* count, const int* offset,
           const char* spec1, const char* standard1, const char* spec2, const char* standard2, const char* key,
           const char* column, const double* tolerance, int* ier, std::size_t /*spec1_len*/,
           std::size_t /*standard1_len*/, std::size_t /*spec2_len*/, std::size_t /*standard2_len*/, std::size_t key_len,
           std::size_t column_len) {
    *ier = 0;
    const Code8 col(host::CharArg(column, column_len).raw()), key_att(host::CharArg(key, key_len).raw());
    const double tol = *tolerance;
    std::array<Side, 2> side;
    for (int k = 0; k < 2; ++k)
        if (ptbsatr(context, &parts[k], col.data(), side[std::size_t(k)].attribute.data(), ier, col.size(), 8))
            return 0;
    for (int k = 0; k < 2; ++k) {
        Side& s = side[std::size_t(k)];
        int nozzle = 0;
        const Code8 flag("NOZZLE");
        if (gtbrob(&parts[k], flag.data(), &nozzle, ier, flag.size())) return 0;
        // A nozzle holds its values itself, so the catalogue reference is not followed and entry 1
        // is read.
        if (nozzle) {
            s.source = parts[k];
            s.data_attribute = Code8("NZIDATA");
            continue;
        }
        const Code8 relation("CATREF");
        if (gj0rrr(context, &parts[k], relation.data(), &s.source, ier, relation.size())) return 0;
        s.data_attribute = Code8("STANDATA");
        int pipe_part = 0;
        const Code8 pp("PIPEPART");
        if (gtbrob(&parts[k], pp.data(), &pipe_part, ier, pp.size())) return 0;
        // The values of a PIPEPART are kept per end, so the connector used in this joint decides
        // which entry is read.
        if (pipe_part && pu3gsid(context, &connectors[k], &s.index, ier)) return 0;
    }
    Code8 cls, application, type;
    int one_type = 0;
    // The column's type is looked up for the first side and used for both, so the two values are
    // read and compared in the same way.
    if (gj0erx(context, &side[0].source, cls.data(), application.data(), ier, cls.size(), application.size()) ||
        gj0pig(cls.data(), side[0].attribute.data(), application.data(), ier, cls.size(), 8, application.size()) ||
        gj0art(side[0].attribute.data(), col.data(), type.data(), &one_type, ier, 8, col.size(), type.size()))
        return 0;
    const bool real = type.raw()[0] == 'R';

    for (Side& s : side) {
        bool found = false;
        if (pipspc::first_text(s.source, s.data_attribute.text(), "STANDARD", &s.standard, &found, ier)) return 0;
        if (!found) return 1;
        OwnedList values;
        if (gtbrae(context, &s.source, s.attribute.data(), col.data(), values.out(), ier, 8, col.size())) {
            // A column that cannot be read is treated as having no value: the error is dropped and
            // the loop goes on to the other side. The pair is accepted after the loop unless a
            // real error turns up there.
            gj0rjo();
            *ier = 0;
            continue;
        }
        int n = 0;
        if (pipspc::list_count(values.get(), &n, ier)) return 0;
        if (s.index < 1 || s.index > n) continue;  // nothing at the part's end: no value
        s.has_value = true;
        if (real) {
            if (pipspc::read_real(values.get(), s.index, &s.real, ier)) return 0;
            // A wall thickness below the tolerance is treated as not given, so the joint is
            // accepted without looking at the table.
            if (col == Code8("WALL") && s.real < tol) return 1;
            continue;
        }
        Text40 text;
        if (pipspc::read_entry(values.get(), s.index, text.data(), text.size(), ier)) return 0;
        // The text is turned into a design code through the side's own standard, so the rows are
        // compared with codes and not with the text as stored.
        if (pipspc::design_code(Code8(s.standard.raw()), key_att.raw(), text, &s.code, ier)) return 0;
        // Result 3 for a text that is not blank accepts the pair. For a blank text it stays in
        // *ier and ends the call as a failure.
        if (*ier == 3 && !text.text().empty()) {
            *ier = 0;
            return 1;
        }
        if (*ier != 0) return 0;
    }
    if (!side[0].has_value || !side[1].has_value) return 1;

    // Whether side k's value equals a row value.
    struct RowValue {
        bool blank = true;
        const char* text = nullptr;
        double real = 0;
    };
    const auto equals = [&](const Side& s, const RowValue& v) {
        // Real values match when they differ by less than the tolerance, not by exactly it. With a
        // tolerance of 0.001, 2.0 and 2.0005 are equal and 2.0 and 2.002 are not.
        return real ? std::fabs(s.real - v.real) < tol : code_equals(s.code, v.text);
    };
    const auto same = [&] {
        return real ? std::fabs(side[0].real - side[1].real) < tol : side[0].code == side[1].code;
    };
    // Fetches one cell, with rows counted from 1. The text is converted to a number just for real
    // columns and non-blank cells; a cell that will not convert ends the whole check with the
    // error in *ier.
    const auto row_value = [&](const char* column_values, int row, RowValue* v) {
        v->text = column_values + std::size_t(row - 1) * 40;
        v->blank = Text40(std::string_view(v->text, 40)).text().empty();
        return real && !v->blank ? pu6c2r(v->text, &v->real, ier, 40) : host::kOk;
    };
    const std::string_view std_first = side[0].standard.raw(), std_second = side[1].standard.raw();
    // A negative offset of a damaged index reaches no row before the first.
    for (int r = std::max(*offset, 0) + 1; r <= *offset + *count; ++r) {
        const std::string_view s1(standard1 + std::size_t(r - 1) * 40, 40), s2(standard2 + std::size_t(r - 1) * 40, 40);
        // A row serves in either order of the parts. When both parts follow the same standard, a
        // row naming it twice is direct and swapped at once, and both orders are tried below.
        const bool direct = s1 == std_first && s2 == std_second, swapped = s1 == std_second && s2 == std_first;
        if (!direct && !swapped) continue;
        RowValue v1, v2;
        if (row_value(spec1, r, &v1) || row_value(spec2, r, &v2)) return 0;
        bool match;
        // Two blank cells mean that any value will do as long as both parts have the same one.
        if (v1.blank && v2.blank) match = same();
        else if (v1.blank || v2.blank) {
            // With one cell filled, both parts must have that value, whichever of the two columns
            // it stands in.
            const RowValue& v = v1.blank ? v2 : v1;
            match = equals(side[0], v) && equals(side[1], v);
        } else {
            // With both cells filled, each part is held to the cell beside its own standard. If
            // both standards are the same, a row with 150 and 300 accepts the parts as 150 and 300
            // or as 300 and 150.
            match = (direct && equals(side[0], v1) && equals(side[1], v2)) ||
                    (swapped && equals(side[1], v1) && equals(side[0], v2));
        }
        if (match) return 1;
    }
    // Reached with *ier at 0 when no row allows the pair, which is how a true mismatch is told
    // from a failure.
    return 0;
}

// Checks every pair of parts under each usable key and collects the design columns that fail. Mode
// 0 just reports them; mode 1 also makes the connection. The return value is kOk on every path, so
// the outcome must be read from *ier.
int ptbcmp(const int* context, const int* mode, const int* count, const int* parts, const int* connectors,
           int* connection, int* list, int* ier) {
    *connection = 0;
    *list = 0;
    *ier = 0;
    // Codes 1 and 2 in *ier mark bad arguments: fewer than two parts, and a mode other than 0 or
    // 1.
    if (*count < 2) {
        *ier = 1;
        return host::kOk;
    }
    if (*mode != 0 && *mode != 1) {
        *ier = 2;
        return host::kOk;
    }
    const int n = *count;
    for (int i = 0; i < n; ++i) {
        Code8 cls, kind;
        if (gj0erx(context, &connectors[i], cls.data(), kind.data(), ier, cls.size(), kind.size())) return host::kOk;
        // One connector of class BRCNCTR ends the call with *ier at 0, no list and, even in mode
        // 1, no connection.
        if (cls == Code8("BRCNCTR")) return host::kOk;
    }
    OwnedList failed;
    HostArray texts, names, offsets, counts;
    // Declared after the list and the arrays, so it is destroyed before them on every return.
    pipspc::ProcessSetup setup;
    if (setup.open(ier, *context)) return host::kOk;
    host::be_i32 r_word, k_word;
    // The real counts are not known yet, so 1 and 1 are passed. That does no harm, as the lengths
    // of sections 1 and 2 do not depend on them; the later reads pass the true counts.
    if (area_section(2, 1, 1, 1, &r_word, ier) || area_section(2, 2, 1, 1, &k_word, ier)) return host::kOk;
    const int rows = r_word, keys = k_word;
    if (!counts_fit(rows, keys)) {
        refuse_counts(rows, keys, ier);
        return host::kOk;
    }
    if (rows >= 1 && keys >= 1) {
        if (texts.allocate(40, 4 * rows, ier) || names.allocate(8, keys, ier) || offsets.allocate_integers(keys, ier) ||
            counts.allocate_integers(keys, ier) || area_section(2, 3, rows, keys, texts.data(), ier) ||
            area_section(2, 4, rows, keys, names.data(), ier) || area_section(2, 5, rows, keys, offsets.data(), ier) ||
            area_section(2, 6, rows, keys, counts.data(), ier))
            return host::kOk;
        const int model = 1;
        double curve = 0, tolerance = 0, infinity = 0, sag = 0, distance = 0;
        if (girtol(&model, &curve, &tolerance, &infinity, &sag, &distance, ier)) return host::kOk;
        const int eight = 8;
        if (gusini(&eight, failed.out(), ier)) return host::kOk;
        const std::size_t column = std::size_t(rows) * 40;
        for (int k = 0; k < keys; ++k) {
            const Code8 key(std::string_view(names.data() + std::size_t(k) * 8, 8));
            const int offset = static_cast<int>(host::load_be32(offsets.data() + std::size_t(k) * 4));
            const int key_rows = static_cast<int>(host::load_be32(counts.data() + std::size_t(k) * 4));
            // The index is checked again on reading, because ptbtcm addresses the texts directly
            // from this offset and count.
            if (rows_outside(offset, key_rows, rows)) {
                refuse_damaged(names.data() + std::size_t(k) * 8, offset, key_rows, rows, ier);
                return host::kOk;
            }
            if (key_rows < 1) continue;
            Code8 design, element;
            // A key that cannot be resolved to a design column is passed over and its error
            // cleared, so the remaining keys are still checked.
            if (pu2g2a(key.data(), design.data(), element.data(), ier, key.size(), design.size(), element.size())) {
                guerjo();
                *ier = 0;
                continue;
            }
            if (design.text().empty()) continue;
            bool every_part = true;
            // A key applies just when every part has an attribute for its design column. One part
            // without it drops the key for the whole joint, not merely for the pairs that part is
            // in.
            for (int i = 0; i < n && every_part; ++i) {
                Code8 attribute;
                if (ptbsatr(context, &parts[i], design.data(), attribute.data(), ier, design.size(), attribute.size()))
                    return host::kOk;
                every_part = !attribute.text().empty();
            }
            if (!every_part) continue;
            // Each pair is taken once: three parts give (0,1), (0,2) and (1,2). The order within a
            // pair does not matter, as ptbtcm tries the rows both ways.
            for (int i = 0; i < n; ++i)
                for (int j = i + 1; j < n; ++j) {
                    const int pair[2] = {parts[i], parts[j]}, ends[2] = {connectors[i], connectors[j]};
                    const int ok = ptbtcm(context, pair, ends, &key_rows, &offset, texts.data(), texts.data() + column,
                                          texts.data() + 2 * column, texts.data() + 3 * column, key.data(),
                                          design.data(), &tolerance, ier, 40, 40, 40, 40, key.size(), design.size());
                    // Must come before ok is used: a failed call returns 0 as well and would
                    // otherwise be recorded as an incompatible pair.
                    if (*ier != 0) return host::kOk;
                    int at = 0;
                    if (!ok && guspus(failed.ptr(), design.data(), &at, ier)) return host::kOk;
                }
        }
    }
    int names_failed = 0;
    if (pipspc::list_count(failed.get(), &names_failed, ier)) return host::kOk;
    // An empty list is freed here instead of being handed to the caller.
    if (names_failed == 0 && failed.free(ier)) return host::kOk;
    // The class records the outcome: ICCNCTN when at least one design column failed, R6FLUCNX when
    // none did. Incompatible parts are still connected in mode 1.
    const Code8 cls(names_failed > 0 ? "ICCNCTN" : "R6FLUCNX");
    // A connection made here that could not be completed is not left behind.
    const auto take_away = [&] {
        // Does nothing when no connection was made. Otherwise it deletes the connection, with the
        // deletion's own code going to scratch, and clears the caller's handle so that it does not
        // refer to a deleted object.
        if (*connection != 0) {
            const host::KeptError kept;
            int scratch = 0;
            gj2xde(context, connection, cls.data(), &scratch, cls.size());
            *connection = 0;
        }
        return host::kOk;
    };
    if (*mode == 1) {
        if (gtbccn(context, cls.data(), count, parts, connectors, connection, ier, cls.size())) return take_away();
        // An incompatible connection also gets the failed column names in CNCNAME and is added to
        // the group R6SCNGRR. If any of these steps fails, the connection is removed again.
        if (names_failed > 0) {
            HostArray column;
            const int zero = 0, one = 1;
            const Code8 att("CNCIDATA"), col("CNCNAME"), group("R6SCNGRR"), add("ADD");
            if (column.allocate(40, names_failed, ier) ||
                copy_entries(failed.get(), names_failed, column.data(), 40, ier) ||
                gtbaae(context, connection, &zero, att.data(), col.data(), &names_failed, column.data(), ier, 8, 8) ||
                gj2gcg(context, connection, cls.data(), &zero, &one, group.data(), add.data(), ier, 8, 8, 8))
                return take_away();
        }
    }
    // Closing comes before the list is released. If it fails, the connection is taken away, *list
    // stays 0 and the list is still owned here.
    if (setup.close(ier)) return take_away();
    *list = failed.release();
    return host::kOk;
}

}  // extern "C"
