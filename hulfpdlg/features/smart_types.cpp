// Smart type names, primitive type names and smart words.
#include "hulfpdlg/features/smart_types.h"

#include <array>
#include <string_view>
#include <utility>

namespace hulfpdlg::features {
namespace {

// The index is the smart code, so the order of rows is fixed and the four empty strings at the end
// hold places 26 to 29. Names repeat (9, 20, 21 and 22 are all RELIMIT), so a name does not lead
// back to one code.
constexpr std::array<std::string_view, 30> kSmartNames = {
    "UNKNOWN",        "SMART CUTOUT",   "SMART FLANGE",    "SMART SPLIT",   "ENDCUT SUBTRACT", "BEVEL",
    "MARGIN",         "UNFOLDED FLANGE", "ENDCUT BEVEL",   "RELIMIT",       "CHAMFER",         "FIT_UP",
    "ROOT GAP",       "ADDED MATERIAL", "SPECIAL BEVEL",   "BASE PRIM",     "UNKNOWN",         "DUMB ENDCUT",
    "METAL_TO_METAL", "SPECIAL CHAMFER", "RELIMIT",        "RELIMIT",       "RELIMIT",         "SPECIAL CHAMFER",
    "SPECIAL BEVEL",  "HOLLOW SECTION", "",                "",              "",                "",
};

// In table order: the first row holding a code gives its name (32 and 48 occur twice).
constexpr std::pair<std::string_view, int> kPrimitiveTypes[] = {
    {"ISOLATED", 0},          {"CUBOID", 9},          {"PRISM", 24},           {"SPHERE", 16},
    {"PYRAMID", 25},          {"CYLINDER", 17},       {"PIPE", 32},            {"CONE", 18},
    {"REVOLUTION", 40},       {"TORUS", 19},          {"COMPLEX OFFSET", 51},  {"COMPLEX PROJECT", 52},
    {"COMPLEX VOLUME", 48},   {"COMPLEX CLOSE", 53},  {"MACRO PRIM", 100},     {"EMPTY", 101},
    {"VOLUME GRID", 48},      {"SORT OUT", 2},        {"PLANAR SPLIT", 1},     {"SURFACE SPLIT", 49},
    {"PLANAR FAC SPLIT", 50}, {"SKIN", 3},            {"SWEEP", 23},           {"FILLET", 26},
    {"DRAFT", 27},            {"CHAMFER", 28},        {"SHELL", 29},           {"MIRROR", 30},
    {"SUPPORT", 31},          {"PATTERN", 32},        {"THICKNESS", 33},
};

// Smart code first, then its word and value. The word alone does not identify the code: 9, 11, 12
// and 13 share word 108 and differ in values 1 to 4.
constexpr std::pair<int, SmartWord> kSmartWords[] = {
    {1, {22, 1}},   {9, {108, 1}},  {11, {108, 2}}, {12, {108, 3}}, {13, {108, 4}},  {14, {122, 1}},
    {17, {123, 1}}, {18, {124, 1}}, {19, {125, 1}}, {20, {126, 1}}, {21, {127, 1}}, {22, {128, 1}},
};

std::string padded(std::string_view name) {
    std::string s(name);
    // The resize pads a shorter name and would cut a longer one; PLANAR FAC SPLIT fills the 16
    // characters exactly.
    s.resize(kTypeNameLen, ' ');
    return s;
}

}  // namespace

std::string smart_type_name(int code) {
    // The range test comes before the cast below, which would turn a negative code into a huge
    // index.
    if (code < 0 || code >= static_cast<int>(kSmartNames.size())) return padded("");
    return padded(kSmartNames[static_cast<std::size_t>(code)]);
}

bool known_primitive_type(int code) {
    for (const auto& [name, c] : kPrimitiveTypes)
        if (c == code) return true;
    return false;
}

std::string primitive_type_name(int code) {
    // Row order decides for a repeated code: 32 gives PIPE, not PATTERN, and 48 gives COMPLEX
    // VOLUME, not VOLUME GRID.
    for (const auto& [name, c] : kPrimitiveTypes)
        if (c == code) return padded(name);
    return padded("");
}

std::optional<SmartWord> smart_word(int code) {
    for (const auto& [c, w] : kSmartWords)
        if (c == code) return w;
    // An empty optional keeps a code without a word, such as 10, apart from a SmartWord of zeros.
    return std::nullopt;
}

}  // namespace hulfpdlg::features
