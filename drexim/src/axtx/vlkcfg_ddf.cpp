// The configuration dictionary "vlkcfg": one kind per section, one field per parameter, the
// field's option word as its description.
#include <array>

#include "axtx/axtx.h"
#include "kxelib/ddf/ddf_layout.h"

namespace {

// Builds the configuration dictionary at compile time, with one run of field records for each of
// the four sections. A field refers to its name and its option word by index, so the name list,
// the enumeration and the option list have to stay in step. The layout routine turns each run into
// offsets and a size, and static assertions compare these with the section structures and the
// 32-bit layout. The finished tables then go into the exported descriptor.
constexpr DDF_FIELD Field(int type, int name, int option) {
    DDF_FIELD r{};
    r.type = static_cast<std::int8_t>(type);
    r.name_index = static_cast<std::int16_t>(name);
    r.desc_index = static_cast<std::int16_t>(option);
    r.ndims = 1;
    r.dims[0] = {1, 0, DDF_OP_VALUE};
    r.count = -1;
    r.let_index = -1;
    r.ref_index = -1;
    return r;
}
// Closes a section's run of fields; its name index and key of -1 mark it as belonging to no
// parameter.
constexpr DDF_FIELD End() {
    DDF_FIELD r{};
    r.type = DDF_ENDENT;
    r.name_index = -1;
    r.key = -1;
    r.let_index = -1;
    r.ref_index = -1;
    return r;
}

// Field names, sorted byte-wise.
constexpr const char* kNames[] = {
    "autocad_version", "character_font_table", "color_table",           "color_width_table",
    "curve_tol",       "direction",            "dlname",                "draft",
    "dxf_start_model", "exchange_file",        "layer_table",           "line_type_table",
    "line_width_table", "log_file",            "max_error",             "mode",
    "model_space",     "overwrite",            "pattern_table",         "polyline_mapping",
    "process_no_pick", "process_no_show",      "process_unused_detail", "process_unused_symbol",
    "symbol_scale",    "text_scale_link",      "type",                  "units",
    "velka_model",     "velka_start_model",    "view_2d",               "warning_color"};
// Each value is the index of its name in the list above, so a new parameter is inserted at its
// sorted place in both.
enum Name {
    kAutocadVersion, kCharacterFontTable, kColorTable, kColorWidthTable, kCurveTol, kDirection,
    kDlname, kDraft, kDxfStartModel, kExchangeFile, kLayerTable, kLineTypeTable,
    kLineWidthTable, kLogFile, kMaxError, kMode, kModelSpace, kOverwrite, kPatternTable,
    kPolylineMapping, kProcessNoPick, kProcessNoShow, kProcessUnusedDetail,
    kProcessUnusedSymbol, kSymbolScale, kTextScaleLink, kType, kUnits, kVelkaModel,
    kVelkaStartModel, kView2d, kWarningColor
};
// Compares the number of entries only; two names swapped in one of the lists would still pass and
// give fields the wrong names.
static_assert(std::size(kNames) == kWarningColor + 1);

// Option words (without their "-").
constexpr const char* kOptions[] = {"",    "dl",  "vm",  "d",   "t",   "ef",  "lf",
                                    "me",  "wc",  "ct",  "ltt", "lwt", "cwt", "cft",
                                    "lt",  "pat", "m",   "ov",  "un",  "mdl", "pm",
                                    "vsm", "tsl", "tol", "av",  "dsm", "pnp", "pns",
                                    "pud", "pus", "dr",  "v2d", "sos"};

constexpr int S = DDF_VSTRING;
constexpr int I = DDF_INT;
constexpr int D = DDF_DOUBLE;

// The 36 records are the sum of the section counts, 3 + 16 + 7 + 10, with each section's end
// record included.
struct Tables {
    std::array<DDF_FIELD, 36> fields;
    std::array<std::uint16_t, 4> sizes;
};
// Each start is the previous start plus the previous count: 0 + 3 = 3, 3 + 16 = 19, 19 + 7 = 26. A
// field added to one section moves the starts of those after it.
constexpr std::int16_t kFirst[] = {0, 3, 19, 26};
constexpr std::int16_t kCounts[] = {3, 16, 7, 10};

// The last argument of a field is its index in the option words: the pattern table has 15, which
// is "pat". An option inserted in the middle of that list shifts the numbers of all that follow.
// The order of the fields within a section decides their offsets, so it has to match the section's
// structure.
constexpr Tables kTables = [] {
    Tables t{{{
                 Field(S, kDlname, 1), Field(S, kVelkaModel, 2), End(),
                 Field(S, kDirection, 3), Field(S, kType, 4), Field(S, kExchangeFile, 5),
                 Field(S, kLogFile, 6), Field(I, kMaxError, 7), Field(I, kWarningColor, 8),
                 Field(S, kColorTable, 9), Field(S, kLineTypeTable, 10),
                 Field(S, kLineWidthTable, 11), Field(S, kColorWidthTable, 12),
                 Field(S, kCharacterFontTable, 13), Field(S, kLayerTable, 14),
                 Field(S, kPatternTable, 15), Field(S, kMode, 16), Field(S, kOverwrite, 17), End(),
                 Field(S, kUnits, 18), Field(S, kModelSpace, 19), Field(S, kPolylineMapping, 20),
                 Field(S, kVelkaStartModel, 21), Field(S, kTextScaleLink, 22),
                 Field(D, kCurveTol, 23), End(),
                 Field(I, kAutocadVersion, 24), Field(S, kDxfStartModel, 25),
                 Field(S, kProcessNoPick, 26), Field(S, kProcessNoShow, 27),
                 Field(S, kProcessUnusedDetail, 28), Field(S, kProcessUnusedSymbol, 29),
                 Field(S, kDraft, 30), Field(S, kView2d, 31), Field(D, kSymbolScale, 32), End(),
             }},
             {}};
    // Each layout starts at its section's first record and relies on the end record to stop before
    // the next section.
    for (int k = 0; k < 4; ++k) {
        t.sizes[k] = static_cast<std::uint16_t>(ddf_LayoutKind(&t.fields[kFirst[k]]));
    }
    return t;
}();

// The section records keep their sizes of the 32-bit layout (the general section's 76 bytes of
// fields padded to 80, as the store pads every entity).
constexpr bool Sizes32() {
    auto f = kTables.fields;
    // The sizes fit 16 bytes ahead of the fields. The general section has 15 fields of 4 bytes, 16
    // + 60 = 76; the import section reaches 36 after five strings, aligns its double to 40 and
    // ends at 48.
    return ddf_LayoutKind(&f[0], false, 4) == 24 && ddf_LayoutKind(&f[3], false, 4) == 80 &&
           ddf_LayoutKind(&f[19], false, 4) == 48 && ddf_LayoutKind(&f[26], false, 4) == 56;
}
static_assert(Sizes32());
// Only sizes are compared, so two fields of the same type in a different order than in the
// structure would go unnoticed.
static_assert(kTables.sizes[0] == sizeof(VLKCFG_INITIALIZE) &&
              kTables.sizes[1] == sizeof(VLKCFG_GENERAL) &&
              kTables.sizes[2] == sizeof(VLKCFG_IMPORT) &&
              kTables.sizes[3] == sizeof(VLKCFG_EXPORT));

constexpr MDA_TF kTF[] = {AXTX_TF_INITIALIZE, AXTX_TF_GENERAL, AXTX_TF_IMPORT, AXTX_TF_EXPORT};
constexpr const char* kSections[] = {"velka_initialize_parameters", "velka_general_parameters",
                                     "velka_import_parameters", "velka_export_parameters"};
constexpr const char* kDescriptions[] = {"Initialize", "General", "Import", "Export"};
constexpr std::uint32_t kUattrs[] = {0, 0, 0, 0};
constexpr std::uint8_t kInfo[] = {0, 0, 0, 0};

}  // namespace

// The option words go in where descriptions are expected, so a field's description gives its
// command-line option.
extern const DDF vlkcfg_ddf =
    ddf_Describe("vlkcfg", 1, 0, 4, kTF, kNames, kOptions, kTables.fields.data(), kFirst, kCounts,
                 kSections, kDescriptions, kUattrs, kTables.sizes.data(), kInfo);
