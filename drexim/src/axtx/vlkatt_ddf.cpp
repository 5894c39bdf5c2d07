// The mapping-table dictionary "vlkatt": one kind per table, each one array `table` of rows with
// the host value `velka` and the DXF value `exchange`.
#include <array>

#include "axtx/axtx_map.h"
#include "kxelib/ddf/ddf_layout.h"

namespace {

// Builds the mapping-table dictionary at compile time. A field record is made from a type, a name
// index and flags, and five such records describe each kind: the row array, its host and DXF
// members, and two end marks. The layout routine then fills in offsets and sizes, and static
// assertions compare the results with the C structure and the 32-bit layout before everything is
// handed to the exported descriptor.
constexpr DDF_FIELD Rec(int type, int name, int flags, int count) {
    DDF_FIELD r{};
    r.type = static_cast<std::int8_t>(type);
    r.name_index = static_cast<std::int16_t>(name);
    r.flags = static_cast<std::int16_t>(flags);
    r.key = type == DDF_ENDENT ? -1 : 0;
    r.ndims = type == DDF_ENDSTRUCT || type == DDF_ENDENT ? 0 : 1;
    r.dims[0] = {static_cast<std::int16_t>(flags != 0 ? 0 : 1), 0, DDF_OP_VALUE};
    r.count = static_cast<std::int16_t>(count);
    r.desc_index = type == DDF_STRUCT ? 0 : static_cast<std::int16_t>(name);
    r.let_index = -1;
    r.ref_index = -1;
    return r;
}

constexpr const char* kNames[] = {"table", "table.exchange", "table.velka"};
// Runs parallel to the names, since a member uses its name index for its description too; the
// array itself takes entry 0, the empty one.
constexpr const char* kDescs[] = {"", "Exchange", "Velka"};
constexpr int kUnsized = DDF_ARRAY | DDF_PTRFIXED | DDF_UNSIZED;
constexpr int kKinds = 11;
constexpr int kPerKind = 5;

// The type, section and description lists below use the same kind index, so a new kind goes into
// the same place in each. Too few entries would still compile and leave zeros or null pointers at
// the end.
constexpr MDA_TF kTF[kKinds] = {
    AXTX_TF_COLOR,    AXTX_TF_LINE_TYPE, AXTX_TF_LINE_WIDTH, AXTX_TF_CHARACTER_FONT,
    AXTX_TF_LAYER,    AXTX_TF_PATTERN,   AXTX_TF_COLOR_WIDTH, AXTX_TF_INT_INT,
    AXTX_TF_INT_DOUBLE, AXTX_TF_INT_STRING, AXTX_TF_STRING_STRING};
// Member types of each kind: host, DXF.
constexpr int kTypes[kKinds][2] = {
    {DDF_INT, DDF_INT},         {DDF_INT, DDF_VSTRING},     {DDF_INT, DDF_DOUBLE},
    {DDF_VSTRING, DDF_VSTRING}, {DDF_INT, DDF_VSTRING},     {DDF_VSTRING, DDF_VSTRING},
    {DDF_INT, DDF_INT},         {DDF_INT, DDF_INT},         {DDF_INT, DDF_DOUBLE},
    {DDF_INT, DDF_VSTRING},     {DDF_VSTRING, DDF_VSTRING}};
constexpr const char* kSections[kKinds] = {
    "vlkatt_color_map",   "vlkatt_line_type_map",   "vlkatt_line_width_map",
    "vlkatt_character_font_map", "vlkatt_layer_map", "vlkatt_pattern_map",
    "vlkatt_color_width_map", "vlkatt_int_int",     "vlkatt_int_double",
    "vlkatt_int_string",  "vlkatt_string_string"};
constexpr const char* kDescriptions[kKinds] = {
    "Color Table", "Line Type Table", "Line Width Table", "Character Font Table",
    "Layer Table", "Pattern Table",   "Color Width Table", "Integer Integer Table",
    "Integer Double Table", "Integer String Table", "String String Table"};

struct Tables {
    std::array<DDF_FIELD, kKinds * kPerKind> fields;
    std::array<std::uint16_t, kKinds> sizes;
    std::array<std::int16_t, kKinds> first;
    std::array<std::int16_t, kKinds> counts;
};
constexpr Tables kTables = [] {
    Tables t{};
    for (int k = 0; k < kKinds; ++k) {
        DDF_FIELD* f = &t.fields[k * kPerKind];
        f[0] = Rec(DDF_STRUCT, 0, kUnsized, 3);
        // The host member comes first in a row although its name, index 2, sorts after the DXF
        // member's.
        f[1] = Rec(kTypes[k][0], 2, 0, -1);
        f[2] = Rec(kTypes[k][1], 1, 0, -1);
        f[3] = Rec(DDF_ENDSTRUCT, -1, 0, 0);
        f[4] = Rec(DDF_ENDENT, -1, 0, 0);
        // Needs all five records in place, end mark included; it writes the keys into them and
        // returns the record size.
        t.sizes[k] = static_cast<std::uint16_t>(ddf_LayoutKind(f));
        t.first[k] = static_cast<std::int16_t>(k * kPerKind);
        t.counts[k] = kPerKind;
    }
    return t;
}();
static_assert(kTables.sizes[0] == sizeof(AXTX_ATT_ENTITY));
// The record of each kind is 20 bytes in the 32-bit layout, the rows 8 or 16 bytes.
constexpr bool Sizes32() {
    // Works on a copy, because the layout routine overwrites the keys.
    auto f = kTables.fields;
    for (int k = 0; k < kKinds; ++k) {
        if (ddf_LayoutKind(&f[k * kPerKind], false, 4) != 24) return false;  // 20, padded to 8
    }
    // Kind 2 pairs an integer with a double, which starts at 8 and makes a 16-byte row; kind 0 has
    // two 4-byte integers and 8 bytes.
    return f[2 * kPerKind].key == 16 && f[0].key == 8;
}
static_assert(Sizes32());

constexpr std::uint32_t kUattrs[kKinds] = {};
constexpr std::uint8_t kInfo[kKinds] = {};

}  // namespace

// A constant at namespace scope is local to its file by default; extern makes it visible to
// others.
extern const DDF vlkatt_ddf =
    ddf_Describe("vlkatt", 1, 0, kKinds, kTF, kNames, kDescs, kTables.fields.data(),
                 kTables.first.data(), kTables.counts.data(), kSections, kDescriptions, kUattrs,
                 kTables.sizes.data(), kInfo);
