/*
 * Builds a complete dictionary from constant tables. Small helpers make the field records, a
 * compile-time lambda lays them out and fills in the sizes, and kDict ties the records to the
 * parallel arrays of names, counts and flags. Records refer to names, programs and one another by
 * plain position, so adding or moving one means adjusting those numbers as well. The structs at
 * the end mirror the records in member order and must change together with them.
 */
#pragma once
// A small dictionary for the store's tests: a sub-entity kind, a point with a fixed array, a
// curve with counts, a let, plain and variable arrays, a string and references, and a body with
// a structure array, a union and an embedded sub-entity.
#include <array>

#include "kxelib/ddf/ddf.h"
#include "kxelib/ddf/ddf_layout.h"

namespace tst {

inline constexpr MDA_TF kSub = ddf_MakeTF(49534, 0);
inline constexpr MDA_TF kPoint = ddf_MakeTF(1, 0);
inline constexpr MDA_TF kCurve = ddf_MakeTF(2, 0);
inline constexpr MDA_TF kBody = ddf_MakeTF(3, 0);
inline constexpr MDA_TF kBag = ddf_MakeTF(4, 0);
// Left out of kTypeforms on purpose, so that tests have a well-formed kind the dictionary does not
// hold.
inline constexpr MDA_TF kMissing = ddf_MakeTF(7, 0);

// These values index kTypeforms, kFldIndices, kFldCounts, the kEnt arrays and the sizes, so their
// order must be the same as in those arrays. kKinds is the number of kinds.
enum Tfi { kSubTfi, kPointTfi, kCurveTfi, kBodyTfi, kBagTfi, kKinds };

// A positive number is a literal extent and a negative one names a counter: E(3) is three
// elements, E(-1) as many as counter 1 holds.
constexpr DDF_DIM E(int a) {
    return {static_cast<std::int16_t>(a), 0, DDF_OP_VALUE};
}
// The operands follow the same sign rule, so Mul(-1, 4) is four times counter 1: with a count of 3
// the array has 12 elements.
constexpr DDF_DIM Mul(int a, int b) {
    return {static_cast<std::int16_t>(a), static_cast<std::int16_t>(b), DDF_OP_MUL};
}

// Takes plain ints and narrows them with casts that do not check the range, so arguments must fit
// the 8- and 16-bit members.
constexpr DDF_FIELD Rec(int type, int name, int flags, int key, int ndims, DDF_DIM d0 = {},
                        DDF_DIM d1 = {}, int count = -1) {
    DDF_FIELD r{};
    r.type = static_cast<std::int8_t>(type);
    r.name_index = static_cast<std::int16_t>(name);
    r.flags = static_cast<std::int16_t>(flags);
    r.key = static_cast<std::int16_t>(key);
    r.ndims = static_cast<std::int8_t>(ndims);
    r.dims[0] = d0;
    r.dims[1] = d1;
    r.count = static_cast<std::int16_t>(count);
    // Both indices start at -1, for none. A let record gets its program index afterwards, in
    // kTables.
    r.let_index = -1;
    r.ref_index = -1;
    return r;
}
constexpr DDF_FIELD Scalar(int type, int name, int key = 0) {
    return Rec(type, name, 0, key, 1, E(1));
}
// Closes a kind or a structure. It has no name and no dimensions, and the key tells the two apart:
// -1 at the end of a kind, 0 at the end of a structure.
constexpr DDF_FIELD End(int type) {
    return Rec(type, -1, 0, type == DDF_ENDENT ? -1 : 0, 0, {}, {}, 0);
}

// Field names, sorted byte-wise.
inline constexpr const char* kNames[] = {"a",
                                         "b",
                                         "c",
                                         "coefs",
                                         "f",
                                         "faces",
                                         "faces.area",
                                         "faces.note",
                                         "faces.surf",
                                         "flags",
                                         "grid",
                                         "label",
                                         "name",
                                         "ncoef",
                                         "nfaces",
                                         "order",
                                         "ref",
                                         "refs",
                                         "shape",
                                         "shape.d",
                                         "shape.i",
                                         "shape.pair",
                                         "shape.pair.a",
                                         "shape.pair.b",
                                         "sub",
                                         "tag",
                                         "xyz",
                                         "zitems",
                                         "zitems.d",
                                         "zitems.i",
                                         "zlinks",
                                         "zvals"};

// These four are positions in kTables.fields and have to follow any record inserted before them.
inline constexpr int kFaces = 17;  // record of the faces structure
inline constexpr int kShape = 22;  // record of the union
inline constexpr int kSubRec = 30;
inline constexpr int kBagRec = 34;  // first record of tst_bag

struct Tables {
    // The 41 records are the sum of kFldCounts: 3 + 4 + 9 + 18 + 7.
    std::array<DDF_FIELD, 41> fields;
    std::array<std::uint16_t, kKinds> sizes;
};

// Evaluated at compile time, so an index outside the arrays stops the build. For a plain
// DDF_STRUCT record the last argument counts the records after it up to and including its own end:
// faces has 4 (area, surf, note, end), and shape has 7 because the nested pair and its end are
// included.
inline constexpr Tables kTables = [] {
    Tables t{{{
                 // tst_sub (sub-entity kind)
                 Scalar(DDF_INT, 0),
                 Scalar(DDF_DOUBLE, 1, 51),
                 End(DDF_ENDENT),
                 // tst_point
                 Rec(DDF_DOUBLE, 26, DDF_ARRAY | DDF_FIXED, 0, 1, E(3)),
                 Scalar(DDF_INT, 25, 7),
                 Scalar(DDF_PTR, 16),
                 End(DDF_ENDENT),
                 // tst_curve: ncoef (counter 1), order = ncoef + 1 (counter 2)
                 Rec(DDF_COUNT, 13, 0, 0, 1, E(-1)),
                 Rec(DDF_LET, 15, 0, 0, 1, E(-2)),
                 Rec(DDF_DOUBLE, 3, DDF_ARRAY | DDF_PTRFIXED, 0, 1, Mul(-1, 4)),
                 Scalar(DDF_VSTRING, 12),
                 Rec(DDF_PTR, 17, DDF_ARRAY | DDF_PTRFIXED, 0, 1, E(-1)),
                 Rec(DDF_DOUBLE, 10, DDF_ARRAY | DDF_VARIABLE, 0, 2, E(-1), E(-2)),
                 Scalar(DDF_SHORT, 9, 5),
                 Rec(DDF_FSTRING, 11, 0, 0, 2, E(1), E(8)),
                 End(DDF_ENDENT),
                 // tst_body: nfaces (counter 3), faces[nfaces] {area, surf, note}, union shape,
                 // sub, c, f
                 Rec(DDF_COUNT, 14, 0, 0, 1, E(-3)),
                 Rec(DDF_STRUCT, 5, DDF_ARRAY | DDF_PTRFIXED, 0, 1, E(-3), {}, 4),
                 Scalar(DDF_DOUBLE, 6, 50),
                 Scalar(DDF_PTR, 8),
                 Scalar(DDF_VSTRING, 7),
                 End(DDF_ENDSTRUCT),
                 Rec(DDF_STRUCT, 18, DDF_UNIONFLAG, 0, 1, E(1), {}, 7),
                 Scalar(DDF_INT, 20, 3),
                 Scalar(DDF_DOUBLE, 19, 53),
                 Rec(DDF_STRUCT, 21, 0, 0, 1, E(1), {}, 3),
                 Scalar(DDF_INT, 22, 1),
                 Scalar(DDF_INT, 23, 2),
                 End(DDF_ENDSTRUCT),
                 End(DDF_ENDSTRUCT),
                 Rec(DDF_SUBENT, 24, 0, 0, 0, {}, {}, 0),
                 Scalar(DDF_CHAR, 2, 65),
                 Scalar(DDF_FLOAT, 4, 52),
                 End(DDF_ENDENT),
                 // tst_bag: arrays whose element counts come from their blocks
                 Rec(DDF_DOUBLE, 31, DDF_ARRAY | DDF_PTRFIXED | DDF_UNSIZED, 0, 1, E(0)),
                 Rec(DDF_STRUCT, 27, DDF_ARRAY | DDF_PTRFIXED | DDF_UNSIZED | DDF_UNIONFLAG, 0, 1,
                     E(0), {}, 3),
                 Scalar(DDF_INT, 29),
                 Scalar(DDF_DOUBLE, 28),
                 End(DDF_ENDSTRUCT),
                 Rec(DDF_PTR, 30, DDF_ARRAY | DDF_PTRFIXED | DDF_UNSIZED, 0, 1, E(0)),
                 End(DDF_ENDENT),
             }},
             {}};
    // Record 8 is order, the only let. Its program starts at entry 0 of kOpcodes.
    t.fields[8].let_index = 0;
    for (int i = 0; i < 41; ++i) t.fields[i].desc_index = 0;
    // Must come before the body is laid out, since the embedded sub takes its size from this
    // count. An int at 0 and a double at 8 make 16 bytes.
    t.fields[kSubRec].count = static_cast<std::int16_t>(ddf_LayoutKind(&t.fields[0], true));
    // The layout made with true covers the fields alone, so the 16 bytes ahead of them are added
    // here: 16 + 16 = 32.
    t.sizes[kSubTfi] = static_cast<std::uint16_t>(16 + t.fields[kSubRec].count);
    t.sizes[kPointTfi] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[3]));
    t.sizes[kCurveTfi] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[7]));
    t.sizes[kBodyTfi] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[16]));
    t.sizes[kBagTfi] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[kBagRec]));
    // Sub-entity fields start at offset 0 of the embedded storage: lay that kind out last.
    ddf_LayoutKind(&t.fields[0], true);
    return t;
}();

// In ascending signed order, with kSub first.
inline constexpr MDA_TF kTypeforms[] = {kSub, kPoint, kCurve, kBody, kBag};
// Each start is the previous start plus the previous count: 0, 3, 7, 16, 34.
inline constexpr std::int16_t kFldIndices[] = {0, 3, 7, 16, kBagRec};
// The closing DDF_ENDENT record is counted too, as are the records inside structures.
inline constexpr std::int16_t kFldCounts[] = {3, 4, 9, 18, 7};
inline constexpr const char* kEntNames[] = {"tst_sub", "tst_point", "tst_curve", "tst_body",
                                            "tst_bag"};
inline constexpr const char* kEntDescs[] = {"", "", "", "", ""};
inline constexpr std::uint8_t kEntInfo[] = {DDF_INFO_SUBENT, DDF_INFO_HASPTRS, DDF_INFO_HASPTRS,
                                            DDF_INFO_HASPTRS, DDF_INFO_HASPTRS | DDF_INFO_UNSIZED};
inline constexpr std::uint32_t kUattrs[] = {0, 0, 0, 0, 0};
inline constexpr std::int16_t kSubentTfis[] = {kSubTfi};
// Two operands, the target counter and the operator: counter 1 plus the literal 1 goes into
// counter 2. DDF_OP_END closes the program.
inline constexpr DDF_OPCODE kOpcodes[] = {{-1, 1, -2, DDF_OP_ADD}, {0, 0, 0, DDF_OP_END}};
inline constexpr const char* kDescs[] = {""};

inline const DDF kDict = [] {
    DDF d = ddf_Describe("tst", 3, 1, kKinds, kTypeforms, kNames, kDescs, kTables.fields.data(),
                         kFldIndices, kFldCounts, kEntNames, kEntDescs, kUattrs,
                         kTables.sizes.data(), kEntInfo);
    // The closing entry is included in the count.
    d.opcode_count = 2;
    d.opcodes = kOpcodes;
    d.subent_count = 1;
    d.subent_tfis = kSubentTfis;
    return d;
}();

// The layouts the dictionary describes, as the code that owns these kinds would declare them.
struct Point {
    MDA_TF tf;
    std::uint32_t tfi;
    MDA_PTR self;
    MDA_PTR orig;
    double xyz[3];
    std::int32_t tag;
    MDA_PTR ref;
};
struct Curve {
    MDA_TF tf;
    std::uint32_t tfi;
    MDA_PTR self;
    MDA_PTR orig;
    MDA_COUNT ncoef;
    MDA_COUNT order;
    double* coefs;
    char* name;
    MDA_PTR* refs;
    // Two dimensions, taken from counters 1 and 2: an ncoef of 3 makes order 4 and the grid 3 by
    // 4.
    double** grid;
    std::int16_t flags;
    char label[8];
};
struct Face {
    double area;
    MDA_PTR surf;
    char* note;
};
struct Body {
    MDA_TF tf;
    std::uint32_t tfi;
    MDA_PTR self;
    MDA_PTR orig;
    MDA_COUNT nfaces;
    Face* faces;
    struct {
        std::uint16_t selector;
        union {
            std::int32_t i;
            double d;
            struct {
                std::int32_t a, b;
            } pair;
        };
    } shape;
    // Only the fields of the sub-entity kind are embedded, without the leading members that the
    // other kinds start with.
    struct {
        std::int32_t a;
        double b;
    } sub;
    char c;
    float f;
};
struct Item {
    std::uint16_t selector;  // 0: i, 1: d
    union {
        std::int32_t i;
        double d;
    };
};
// Has no count member. The records of its arrays have dimension 0, which names no counter.
struct Bag {
    MDA_TF tf;
    std::uint32_t tfi;
    MDA_PTR self;
    MDA_PTR orig;
    double* vals;
    Item* items;
    MDA_PTR* links;
};

}  // namespace tst
