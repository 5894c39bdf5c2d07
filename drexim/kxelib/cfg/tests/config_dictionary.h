/*
 * Builds the tables of a test dictionary at compile time, next to structs that mirror the layouts
 * they describe. The field records of all kinds stand in one array, which kFirst and kCounts cut
 * into kinds; the records refer to kNames and kDescs by index. ddf_LayoutKind gives the size of
 * each kind, and MakeDict joins the tables into kDict and kSingle. Changing a field means changing
 * its record, the counts and starts, and the matching struct together.
 */
#pragma once
// A small configuration dictionary: a general section (int, double, vstring with options "d" and
// "lf", float), counted and UNSIZED arrays, structure arrays and a single structure, a 2-D array,
// and a structure holding an array.
#include <array>
#include <cstdint>
#include <iterator>

#include "kxelib/ddf/ddf.h"
#include "kxelib/ddf/ddf_layout.h"
#include "kxelib/ddf/tests/test_dictionary.h"
#include "kxelib/mda/mda.h"

namespace cfgt {

using tst::E;
using tst::End;
// A field record; `desc` indexes the option names.
constexpr DDF_FIELD Rec(int type, int name, int flags = 0, int key = 0, int ndims = 1,
                        DDF_DIM d0 = E(1), DDF_DIM d1 = {}, int count = -1, int desc = 0) {
    // tst::Rec takes no description index, so it is set on the finished record.
    DDF_FIELD r = tst::Rec(type, name, flags, key, ndims, d0, d1, count);
    r.desc_index = static_cast<std::int16_t>(desc);
    return r;
}
// A pointer field whose length comes from the items in the text and not from a counter.
constexpr int kUnsized = DDF_ARRAY | DDF_PTRFIXED | DDF_UNSIZED;

// Records hold positions in this list: max_error is 5 and values is 18. A name inserted in the
// middle shifts the numbers after it.
inline constexpr const char* kNames[] = {"curve_tol", "direction", "grid",    "list",  "log_file",
                                         "max_error", "n",         "names",   "pair",  "pair.s",
                                         "pair.x",    "ratio",     "reals",   "rows",  "rows.v",
                                         "table",     "table.a",   "table.b", "values"};
// Index 0, the default of Rec, is the empty description of fields without a short option.
inline constexpr const char* kDescs[] = {"", "d", "lf"};

// The order is that of kTF, kFirst, kCounts and kKindNames; kKinds, being last, is the number of
// kinds.
enum Kind { kGeneral, kArrays, kTablesKind, kGrid, kNested, kKinds };
inline constexpr MDA_TF kTF[] = {ddf_MakeTF(1, 0), ddf_MakeTF(2, 0), ddf_MakeTF(3, 0),
                                 ddf_MakeTF(4, 0), ddf_MakeTF(5, 0)};
// Running sums of kCounts: 0, 0 + 6 = 6, 6 + 6 = 12, 12 + 9 = 21, 21 + 2 = 23. The last start plus
// its 4 records gives the 27 of Tables::fields.
inline constexpr std::int16_t kFirst[] = {0, 6, 12, 21, 23};
// The closing DDF_ENDENT record is counted, as are the DDF_ENDSTRUCT ones.
inline constexpr std::int16_t kCounts[] = {6, 6, 9, 2, 4};
inline constexpr const char* kKindNames[] = {"general", "arrays", "tables", "grid", "nested"};

struct Tables {
    std::array<DDF_FIELD, 27> fields;
    std::array<std::uint16_t, kKinds> sizes;
};
// The count of a structure record covers its members and the closing record: 3 for table with a
// and b, 2 for rows with v.
inline constexpr Tables kTables = [] {
    Tables t{{{
                 // general: max_error (default 7), curve_tol (default 1.0), direction (-d),
                 // log_file (-lf), ratio
                 Rec(DDF_INT, 5, 0, 7),
                 Rec(DDF_DOUBLE, 0, 0, 51),
                 Rec(DDF_VSTRING, 1, 0, 0, 1, E(1), {}, -1, 1),
                 Rec(DDF_VSTRING, 4, 0, 0, 1, E(1), {}, -1, 2),
                 Rec(DDF_FLOAT, 11, 0, 51),
                 End(DDF_ENDENT),
                 // arrays: n (counter 1), values[n] (default 9), list[], reals[], names[]
                 Rec(DDF_COUNT, 6, 0, 0, 1, E(-1)),
                 Rec(DDF_INT, 18, DDF_ARRAY | DDF_PTRFIXED, 9, 1, E(-1)),
                 Rec(DDF_INT, 3, kUnsized, 0, 1, E(0)),
                 Rec(DDF_DOUBLE, 12, kUnsized, 0, 1, E(0)),
                 Rec(DDF_VSTRING, 7, kUnsized, 0, 1, E(0)),
                 End(DDF_ENDENT),
                 // tables: table[] {a, b}, pair {x, s}
                 Rec(DDF_STRUCT, 15, kUnsized, 0, 1, E(0), {}, 3),
                 Rec(DDF_INT, 16, 0, 5),
                 Rec(DDF_INT, 17),
                 End(DDF_ENDSTRUCT),
                 Rec(DDF_STRUCT, 8, 0, 0, 1, E(1), {}, 3),
                 Rec(DDF_DOUBLE, 10),
                 Rec(DDF_VSTRING, 9),
                 End(DDF_ENDSTRUCT),
                 End(DDF_ENDENT),
                 // grid: grid[2][2]
                 Rec(DDF_INT, 2, DDF_ARRAY | DDF_FIXED, 0, 2, E(2), E(2)),
                 End(DDF_ENDENT),
                 // nested: rows[] {v[3]}
                 Rec(DDF_STRUCT, 13, kUnsized, 0, 1, E(0), {}, 2),
                 Rec(DDF_INT, 14, DDF_ARRAY | DDF_FIXED, 0, 1, E(3)),
                 End(DDF_ENDSTRUCT),
                 End(DDF_ENDENT),
             }},
             {}};
    // Runs inside the initializer, while the records in t can still be changed, and needs all of
    // them in place.
    for (int k = 0; k < kKinds; ++k) {
        t.sizes[k] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[kFirst[k]]));
    }
    return t;
}();

inline constexpr std::uint8_t kInfo[] = {0, 0, 0, 0, 0};
inline constexpr std::uint32_t kUattrs[] = {0, 0, 0, 0, 0};

// A number below kKinds describes just the first kinds of the shared tables.
inline DDF MakeDict(int kinds) {
    return ddf_Describe("cfgt", 1, 0, kinds, kTF, kNames, kDescs, kTables.fields.data(), kFirst,
                        kCounts, kKindNames, kKindNames, kUattrs, kTables.sizes.data(), kInfo);
}
inline const DDF kDict = MakeDict(kKinds);
// With one kind, cfg__SetupModel also accepts a text without section headers.
inline const DDF kSingle = MakeDict(1);  // the general kind alone

// The layouts the dictionary describes.
struct General {
    // The header leads every kind and has no field record; the members after it follow the order
    // and types of the records.
    MDA_ENTITY_HEADER h;
    std::int32_t max_error;
    double curve_tol;
    char* direction;
    char* log_file;
    float ratio;
};
struct Arrays {
    MDA_ENTITY_HEADER h;
    // Counter of values; the three arrays after it are UNSIZED and do not depend on it.
    MDA_COUNT n;
    std::int32_t* values;
    std::int32_t* list;
    double* reals;
    char** names;
};
struct Row {
    std::int32_t a, b;
};
// The underscore keeps the name apart from Tables, which holds the records.
struct Tables_ {
    MDA_ENTITY_HEADER h;
    Row* table;
    struct {
        double x;
        char* s;
    } pair;
};
struct Grid {
    MDA_ENTITY_HEADER h;
    // Two dimensions, so a grid parameter in the text is refused with CFG_MULT_DIM_ARRAY.
    std::int32_t grid[2][2];
};

}  // namespace cfgt
