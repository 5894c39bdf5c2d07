// Descriptor and data areas in labelled memory: built from arrays of attributes, their values read
// back by name, their entries listed and located. An area is read as outside input: every count
// and position is held to the memory its label really has.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/lists/lists.h"
#include "host/strings/strings.h"
#include "host/strings/trim.h"
#include "pdstream/pdstream.h"
#include "pdstream/tables.h"
#include "pdstream/trace.h"

namespace {

using namespace pdstream;
using host::dmtrace::Block;

// Builds a descriptor area and a one-row data area under two labels, and reads such areas back.
// dmdati converts an array of texts into both; dmdatx finds attributes by name in the descriptor
// and copies their bytes out of a chosen row; dmdali lists the entry names and dmdare returns
// where each named entry lies. The descriptor is a 16-byte header followed by 44-byte entries, and
// the positions in an entry count from 1 within a row. State passes between the calls only through
// the labels.
constexpr int kHeadDescriptorDataAreas = 16, kEntrySize = 44, kNameDescriptorDataAreas = 30;
constexpr std::string_view kSqldaKind = "SQLDA  ", kDataKind = "DATA   ";

// These are the even codes; a column that allows null has the next odd one, such as 449 for 448.
// Comparisons therefore go through base_type first.
enum Sql : int {
    kVarchar = 448, kLongVarchar = 456, kChar = 452, kTimestamp = 392, kSmallint = 500, kInteger = 496,
    kFloat = 480, kDecimal = 484,
};
// The even code of a type; the odd one is the same type allowing null.
int base_type(int t) { return t & ~1; }

// The bytes a value of the type takes in its slot (without the stored length and indicator), from
// the entry's length (a varying text's with its 2-byte length); -1 for a type that cannot be stored.
int value_bytes(int type, int length) {
    switch (base_type(type)) {
    case kVarchar: case kLongVarchar: case kChar: return length;
    case kTimestamp: return 26;
    case kSmallint: return 2;
    case kInteger: return 4;
    case kFloat: case kDecimal: return 8;
    default: return -1;
    }
}

// Whether the caller's length fits the value's text of room characters and the entry's two bytes.
bool length_fits(int type, int length, int room) {
    switch (base_type(type)) {
    // The stored form puts a 2-byte length in front of the text in the same slot, so with 256
    // characters of room a varying text may have at most 254, while a fixed one may have 256.
    case kVarchar: case kLongVarchar: return length >= 0 && length + 2 <= room;
    case kChar: return length >= 0 && length <= room;
    case kTimestamp: return room >= 26;
    // For a decimal the length is its precision. The limit keeps the packed pair in a signed
    // two-byte field: 127 x 256 + 255 is 32767.
    case kDecimal: return length >= 0 && length < 128;  // precision x 256 + scale in two bytes
    default: return length >= 1 && length <= std::min(room, 9999);  // the width of a number's text
    }
}

// Posts an error with a single number as its parameter and always returns 1, so callers can return
// it directly.
int fail_int(int code, int value, int* ier) {
    *ier = code;
    const int one = 1, none = 0;
    guepar(ier, &one, &value, &none, nullptr, &none, nullptr, nullptr, 0);
    return 1;
}

// A label's memory and kind through the label table.
struct LabelDescriptorDataAreas {
    unsigned char* at = nullptr;
    int length = 0;
    // For a data label, bytes 8 to 11 hold the number of rows and bytes 12 to 15 the length of one
    // row, both high byte first.
    char kind[kLabelKind];
};

// Turns the host address of the label into a pointer the program can use. On failure l.at stays as
// it was and ier has the lookup's code.
int look_up_descriptor_data_areas(const char* name, LabelDescriptorDataAreas& l, int* ier) {
    int address = 0;
    if (dmlbre(name, &l.length, l.kind, &address, ier, kLabelName, kLabelKind)) return 1;
    l.at = static_cast<unsigned char*>(host::ptr(host::A32(address)));
    return 0;
}

// The part of an area that reaches past its label's memory: 592 with the offset, length and
// size, and the label name.
int outside(const char* name, long long offset, long long length, int size, int* ier) {
    *ier = host::err::kAreaRange;
    // The message takes plain ints, so a 64-bit offset or length is brought to the nearest int
    // instead of wrapping.
    const int ints[3] = {int(std::clamp<long long>(offset, INT32_MIN, INT32_MAX)),
                         int(std::clamp<long long>(length, INT32_MIN, INT32_MAX)), size};
    const int three = 3, none = 0, one = 1, len = kLabelName;
    guepar(ier, &three, ints, &none, nullptr, &one, &len, name, kLabelName);
    return 1;
}
// The end may touch the size but not pass it: offset 16 and length 88 fit in 104 bytes and not in
// 103. The 64-bit sum keeps two large int values from wrapping to a small one.
bool within(long long offset, long long length, int size) { return offset >= 0 && length >= 0 && offset + length <= size; }

// The number of entries an area's header gives (SQLN or SQLD), refused when the entries do not
// lie in the area.
int entry_count(const char* name, const unsigned char* area, int size, int at, int& count, int* ier) {
    if (size < kHeadDescriptorDataAreas) return outside(name, 0, kHeadDescriptorDataAreas, size, ier);
    // at selects the field: 12 for SQLN, 14 for SQLD. The header must be known to be 16 bytes long
    // before it is read.
    count = std::int16_t(host::load_be16(area + at));
    // Three entries need 16 + 3 x 44 = 148 bytes. After this check, entries 0 to count - 1 can be
    // read without testing each one.
    if (count < 0 || !within(kHeadDescriptorDataAreas, (long long)count * kEntrySize, size))
        return outside(name, kHeadDescriptorDataAreas, (long long)count * kEntrySize, size, ier);
    return 0;
}

// One decoded entry. name points into the area itself and is valid only as long as the label's
// memory is.
struct EntryView {
    int type, length, data, indicator;
    std::string_view name;  // cut to its name length (at most 30)
};
// The entry holds type at 0, length at 2, data position at 4, indicator position at 8, name length
// at 12 and the name at 14, which makes 44 bytes. i must be below the number entry_count accepted.
EntryView entry_descriptor_data_areas(const unsigned char* area, int i) {
    const unsigned char* e = area + kHeadDescriptorDataAreas + i * kEntrySize;
    // A stored name length is not relied on: -1 gives an empty name and 200 gives 30 characters.
    const int n = std::clamp<int>(std::int16_t(host::load_be16(e + 12)), 0, kNameDescriptorDataAreas);
    return {std::int16_t(host::load_be16(e)), std::int16_t(host::load_be16(e + 2)), std::int32_t(host::load_be32(e + 4)),
            std::int32_t(host::load_be32(e + 8)), std::string_view(reinterpret_cast<const char*>(e + 14), std::size_t(n))};
}

std::string_view trimmed(std::string_view s) { return host::rtrim(s); }

// ---- DMDATI ------------------------------------------------------------------------------------

struct Build {
    int n;
    const char* names;
    char* values;
    // Not only input: build rewrites these for varying texts and timestamps, and the caller sees
    // the new lengths.
    int* lengths;
    const int* indicators;
    const int* types;
    const char *data_label, *sqlda_label;
    // The distance between two values in bytes; value i starts at values + i * value_len.
    std::size_t value_len;
};

// Works in passes: refuse bad types and lengths, put varying texts into stored form while adding
// up the row, make both labels, then fill entry and value together. The caller's values and
// lengths are changed before the labels are made, so a failure there leaves them changed.
int build(const Build& a, int* ier) {
    *ier = 0;
    const int n = a.n;
    // The header counts entries in two bytes.
    if (n < 0 || n > INT16_MAX) return fail_int(host::err::kBadLength, n, ier);
    // Both labels must be new; an existing area is never overwritten.
    if (find_label(a.sqlda_label)) return fail_named(kLabelTaken, a.sqlda_label, ier);
    if (find_label(a.data_label)) return fail_named(kLabelTaken, a.data_label, ier);
    // One name for both would make the data label re-size the descriptor label it just made.
    if (std::memcmp(a.data_label, a.sqlda_label, kLabelName) == 0) return fail_named(kLabelTaken, a.data_label, ier);
    // An entry keeps its length in two signed bytes, so a wider slot gives no more room than
    // 32767.
    const int room = int(std::min<std::size_t>(a.value_len, INT16_MAX));
    // Every length is checked before anything is rewritten or allocated.
    for (int i = 0; i < n; ++i) {
        // Length 0 is passed only to learn whether the type is known; -1 is then the sole negative
        // answer.
        if (value_bytes(a.types[i], 0) < 0) return fail_int(kBadType, a.types[i], ier);
        if (!length_fits(a.types[i], a.lengths[i], room)) return fail_int(host::err::kPastText, a.lengths[i], ier);
    }
    long long row = 0;
    for (int i = 0; i < n; ++i) {
        char* v = a.values + std::size_t(i) * a.value_len;
        const int t = base_type(a.types[i]);
        if (t == kVarchar || t == kLongVarchar) {
            int e = 0;
            // The copy is needed because dbc2vf writes its result into the slot the text is read
            // from.
            const std::string fixed(v, std::size_t(a.lengths[i]));
            // The string service's own code goes to the caller.
            if (dbc2vf(v, fixed.data(), &e, a.value_len, fixed.size()) || e != 0) return host::fail(ier, e);
            a.lengths[i] += 2;
        } else if (t == kTimestamp) {
            a.lengths[i] = 26;
        }
        // Each value is followed by a 2-byte length and a 2-byte indicator. A varying text of 5
        // characters takes 7 + 4 = 11 bytes, a smallint 2 + 4 = 6, so a row of these two has 17.
        row += value_bytes(a.types[i], a.lengths[i]) + 4;
    }
    // The sum is kept in 64 bits until it is known to be small enough for the int sizes and
    // positions that follow.
    if (row > INT32_MAX / 2) return fail_int(host::err::kBadLength, n, ier);
    const int size = int(row), sqlda_len = kHeadDescriptorDataAreas + kEntrySize * n;
    char kind[kLabelKind];
    host::copy_out(kSqldaKind, kind, kLabelKind);
    LabelDescriptorDataAreas s, d;
    if (dmlbal(a.sqlda_label, &sqlda_len, kind, ier, kLabelName, kLabelKind) || look_up_descriptor_data_areas(a.sqlda_label, s, ier))
        return 1;
    host::copy_out(kDataKind, kind, kLabelKind);
    // One row, and its length: dmdatx takes both from the kind to find a row and to bound its
    // reads.
    host::store_be32(kind + 8, 1);
    host::store_be32(kind + 12, std::uint32_t(size));
    if (dmlbal(a.data_label, &size, kind, ier, kLabelName, kLabelKind) || look_up_descriptor_data_areas(a.data_label, d, ier)) return 1;
    // The lengths the label table reports are compared with those asked for before the first byte
    // is written.
    if (s.length < sqlda_len) return outside(a.sqlda_label, 0, sqlda_len, s.length, ier);
    if (d.length < size) return outside(a.data_label, 0, size, d.length, ier);

    std::memcpy(s.at, "SQLDA   ", 8);
    host::store_be32(s.at + 8, std::uint32_t(sqlda_len));
    // SQLN and SQLD both get n: dmdali and dmdare count by the first, dmdatx by the second.
    host::store_be16(s.at + 12, std::uint16_t(n));
    host::store_be16(s.at + 14, std::uint16_t(n));
    // The offset of the current value in the row, from 0; it moves on by the same amounts that
    // were summed for the row length.
    int p = 0;
    for (int i = 0; i < n; ++i) {
        char* v = a.values + std::size_t(i) * a.value_len;
        const int type = a.types[i], t = base_type(type);
        int len = a.lengths[i], scale = 0, text = len;
        if (t == kDecimal) {
            int start = 0, sig = 0;
            const int neg = -int(a.value_len);
            crcchn(v, &neg, &start, &sig, a.value_len);
            const std::string_view digits(v, std::size_t(sig));
            const std::size_t point = digits.find('.');
            // The digits after the point give the scale: "12.345" has 6 characters with the point
            // at index 2, so 6 - 2 - 1 = 3. With precision 5 the entry length becomes 5 x 256 + 3
            // = 1283. A text without a point has scale 0.
            scale = point == std::string_view::npos ? 0 : int(digits.size() - point - 1);
            text = sig;
        }
        const int bytes = value_bytes(type, len);
        const int entry_len = t == kDecimal ? len * 256 + scale : t == kSmallint || t == kInteger || t == kFloat ? bytes : len;
        unsigned char* e = s.at + kHeadDescriptorDataAreas + i * kEntrySize;
        host::store_be16(e, std::uint16_t(type));
        host::store_be16(e + 2, std::uint16_t(entry_len));
        host::store_be32(e + 4, std::uint32_t(p + 1));
        // The indicator lies behind the value and its 2-byte length, and the position counts from
        // 1. A smallint at offset 0 has its data at 1 and its indicator at 5; the next value
        // starts at offset 6, position 7.
        host::store_be32(e + 8, std::uint32_t(p + bytes + 3));
        host::store_be16(e + 12, kNameDescriptorDataAreas);
        std::memset(e + 14, ' ', kNameDescriptorDataAreas);
        std::memcpy(e + 14, a.names + std::size_t(i) * kNameDescriptorDataAreas, kNameDescriptorDataAreas);
        // Converts the text into the type's stored form right in the data area; text is the number
        // of characters to read, which for a decimal differs from its precision.
        if (dmtkcv(v, &type, &text, &scale, d.at + p, ier, a.value_len)) return 1;
        host::store_be16(d.at + p + bytes, std::uint16_t(len));
        host::store_be16(d.at + p + bytes + 2, std::uint16_t(a.indicators[i]));
        altver();
        p += bytes + 4;
    }
    return 0;
}

// ---- DMDATX ------------------------------------------------------------------------------------

struct Extract {
    const char *data_label, *sqlda_label;
    // component is the row, counted from 1. A count below 1 asks for all entries in use, and names
    // and maxlengths are then not read.
    int component, count;
    const char* names;
    const int* maxlengths;
    char* values;
    int *valuelengths, *indicators, *types;
    std::size_t value_len;
};

// Checks the kinds of both labels, finds the row, and then looks up and copies one attribute at a
// time. Attributes before a failing one have already been written to the caller's arrays.
int extract_descriptor_data_areas(const Extract& a, int* ier) {
    *ier = 0;
    LabelDescriptorDataAreas s, d;
    if (look_up_descriptor_data_areas(a.sqlda_label, s, ier)) return 1;
    if (!std::string_view(s.kind, kLabelKind).starts_with(kSqldaKind)) return fail_named(kNotSqlda, a.sqlda_label, ier);
    if (look_up_descriptor_data_areas(a.data_label, d, ier)) return 1;
    if (!std::string_view(d.kind, kLabelKind).starts_with(kDataKind)) return fail_named(kNotData, a.data_label, ier);
    const int rows = std::int32_t(host::load_be32(d.kind + 8)), row = std::int32_t(host::load_be32(d.kind + 12));
    if (a.component < 1 || a.component > rows) return host::fail(ier, kNoComponent);
    // Row 3 of rows 17 bytes long starts at offset 34. The product is formed in 64 bits, since
    // both factors come from outside.
    const long long first = (long long)(a.component - 1) * row;
    if (row < 0 || !within(first, row, d.length)) return outside(a.data_label, first, row, d.length, ier);
    int in_use = 0;
    if (entry_count(a.sqlda_label, s.at, s.length, 14, in_use, ier)) return 1;
    if (a.count > in_use) return host::fail(ier, kTooManyAsked);
    const int wanted = a.count >= 1 ? a.count : in_use;
    const unsigned char* r = d.at + first;
    for (int k = 0; k < wanted; ++k) {
        // The full 30 bytes are compared, not the stored name length, so a requested name must be
        // filled with blanks to 30.
        const auto entry_name = [&](int i) { return s.at + kHeadDescriptorDataAreas + i * kEntrySize + 14; };
        const void* name = a.count >= 1 ? static_cast<const void*>(a.names + std::size_t(k) * kNameDescriptorDataAreas) : entry_name(k);
        int max = int(std::min<std::size_t>(a.value_len, INT32_MAX));
        // The caller's maximum can only lower the limit; the width of a value slot always holds.
        if (a.count >= 1) max = std::min(max, a.maxlengths[k]);
        int found = -1;
        // The first entry with the name wins.
        for (int i = 0; i < in_use && found < 0; ++i)
            if (std::memcmp(entry_name(i), name, kNameDescriptorDataAreas) == 0) found = i;
        if (found < 0) return host::fail(ier, kNoAttribute);
        const EntryView e = entry_descriptor_data_areas(s.at, found);
        const int t = base_type(e.type);
        // A decimal's entry length is its precision and scale; its value is 8 bytes.
        int len = t == kDecimal ? 8 : e.length + (t == kVarchar || t == kLongVarchar ? 2 : 0);
        // A value longer than the limit is cut without an error, and a negative maximum copies
        // nothing.
        len = std::clamp(len, 0, std::max(max, 0));
        // Positions are 1-based and read from the area: taken as 64-bit before the 1 comes off.
        const long long data_at = (long long)e.data - 1, indicator_at = (long long)e.indicator - 1;
        // Held against the length of one row, not the whole area, so an entry cannot reach into
        // the next row's data.
        if (!within(data_at, len, row)) return outside(a.sqlda_label, data_at, len, row, ier);
        if (!within(indicator_at, 2, row)) return outside(a.sqlda_label, indicator_at, 2, row, ier);
        char* v = a.values + std::size_t(k) * a.value_len;
        // The bytes are copied as stored, without conversion, and the rest of the slot keeps what
        // it held.
        std::memcpy(v, r + data_at, std::size_t(len));
        int start = 0, sig = 0;
        const int neg = -len;
        if (len > 0) crcchn(v, &neg, &start, &sig, std::size_t(len));
        a.valuelengths[k] = sig;
        // Read as a signed number, so the -1 that marks a null stays negative.
        a.indicators[k] = std::int16_t(host::load_be16(r + indicator_at));
        a.types[k] = e.type;
    }
    return 0;
}

// ---- DMDALI and DMDARE ---------------------------------------------------------------------------

int list(const char* label, int capacity, int* count, char* names, int* namelengths, int* ier) {
    *ier = 0;
    unsigned char* at = nullptr;
    int size = 0, n = 0;
    if (label_memory(label, at, size, ier, "DMDALI") || entry_count(label, at, size, 12, n, ier)) return 1;
    int r = 0;
    // With capacity 5 and 8 entries, the first five names are returned, count is 5 and the result
    // is 2 with kListCut posted. Callers must tell this 2 from the failure 1.
    if (capacity < n) {
        n = std::max(capacity, 0);
        fail_named(kListCut, label, ier);
        r = 2;
    }
    *count = n;
    for (int i = 0; i < n; ++i) {
        const EntryView e = entry_descriptor_data_areas(at, i);
        // The stored length is given as it is, so it may include trailing blanks.
        namelengths[i] = int(e.name.size());
        host::copy_out(e.name, names + std::size_t(i) * kNameDescriptorDataAreas, kNameDescriptorDataAreas);
    }
    return r;
}

// The result arrays run parallel to names. count is both read and written: it comes back lower
// when more names were given than the area has entries.
struct Locate {
    const char* label;
    int* count;
    const char* names;
    const int* namelengths;
    int *lengths, *datapositions, *indicatorpositions, *types;
};

// Goes through the area's entries and looks each one up among the caller's names, not the other
// way round. Every entry must therefore be named, or the call fails.
int locate(const Locate& a, int* ier) {
    *ier = 0;
    if (*a.count < 1) return fail_named(kNoNames, a.label, ier);
    unsigned char* at = nullptr;
    int size = 0, n = 0;
    if (label_memory(a.label, at, size, ier, "DMDARE") || entry_count(a.label, at, size, 12, n, ier)) return 1;
    bool cut = false;
    // With 5 names and 3 entries, only the first 3 names take part; the call then ends with 2 and
    // kCountCut if those match.
    if (*a.count > n) *a.count = n, cut = true;
    for (int i = 0; i < n; ++i) {
        const EntryView e = entry_descriptor_data_areas(at, i);
        int j = 0;
        while (j < *a.count) {
            const int len = std::clamp(a.namelengths[j], 0, kNameDescriptorDataAreas);
            // Trailing blanks do not count on either side, so a name given with length 2 matches
            // one stored with length 30.
            if (trimmed(std::string_view(a.names + std::size_t(j) * kNameDescriptorDataAreas, std::size_t(len))) == trimmed(e.name)) break;
            ++j;
        }
        if (j == *a.count) return fail_named(kUnlistedEntry, a.label, ier);
        // Stored at the name's index, so the results follow the caller's order whatever the order
        // in the area.
        a.lengths[j] = e.length;
        // dmuqat passes one array for both kinds of position, so neither may be read back here;
        // the indicator position is the one that remains.
        a.datapositions[j] = e.data;
        a.indicatorpositions[j] = e.indicator;
        a.types[j] = e.type;
    }
    if (cut) {
        *ier = kCountCut;
        return 2;
    }
    return 0;
}

}  // namespace

extern "C" {

// The text in values and the numbers in lengths are changed in place, so a caller that needs the
// originals must keep a copy.
int dmdati(const int* n, const char* names, char* values, int* lengths, const int* indicators, const int* types,
           const char* datalabel, const char* sqldalabel, int* ier, std::size_t, std::size_t values_len, std::size_t,
           std::size_t) {
    static Block b = host::dmtrace::block("DMDATI");
    const Traced t(b);
    if (t.items()) {
        t.value("NB ATTRIBUTS", *n);
        t.text("IDENT DATA", datalabel, kLabelName);
        t.text("IDENT SQLDA", sqldalabel, kLabelName);
    }
    return t.exit(build({*n, names, values, lengths, indicators, types, datalabel, sqldalabel, values_len}, ier), ier);
}

int dmdatx(const char* datalabel, const char* sqldalabel, const int* component, const int* count, const char* names,
           const int* maxlengths, char* values, int* valuelengths, int* indicators, int* types, int* ier, std::size_t,
           std::size_t, std::size_t, std::size_t values_len) {
    static Block b = host::dmtrace::block("DMDATX");
    const Traced t(b);
    if (t.items()) {
        t.text("IDENT DATA", datalabel, kLabelName);
        t.text("IDENT SQLDA", sqldalabel, kLabelName);
        t.value("COMPOSANT", *component);
        t.value("NB ATTRIBUTS", *count);
    }
    return t.exit(extract_descriptor_data_areas({datalabel, sqldalabel, *component, *count, names, maxlengths, values, valuelengths,
                           indicators, types, values_len},
                          ier),
                  ier);
}

int dmdali(const char* label, const int* capacity, int* count, char* names, int* namelengths, int* ier, std::size_t,
           std::size_t) {
    static Block b = host::dmtrace::block("DMDALI");
    const Traced t(b);
    if (t.items()) t.text("IDENT SQLDA", label, kLabelName);
    const int r = list(label, *capacity, count, names, namelengths, ier);
    // Only 1 is traced as a failure. A shortened list goes back to the caller as 2, which t.exit
    // could not express.
    t.exit(r == 1, ier);
    return r;
}

int dmdare(const char* label, int* count, const char* names, const int* namelengths, int* lengths, int* datapositions,
           int* indicatorpositions, int* types, int* ier, std::size_t, std::size_t) {
    static Block b = host::dmtrace::block("DMDARE");
    const Traced t(b);
    if (t.items()) t.text("IDENT SQLDA", label, kLabelName);
    const int r = locate({label, count, names, namelengths, lengths, datapositions, indicatorpositions, types}, ier);
    // As in dmdali, the warning 2 is not reported to the trace as a failure, but the caller does
    // receive it.
    t.exit(r == 1, ier);
    return r;
}

}  // extern "C"
