/*
 * Prints one field record as readable text, resolving its name and description through the current
 * dictionary and its keyword through the field-type table. Set modifier and flag bits are listed
 * by walking two bit-name tables, and the last lines depend on the field type.
 */
#include <cstdio>

#include "kxelib/ddf/ddf_dbg.h"

namespace {
// Each text carries its own leading spaces, so the names of several set bits can be printed one
// after another.
struct DDF_BITNAME {
    std::uint32_t bit;
    const char* text;
};
constexpr DDF_BITNAME kDdfModifierNames[] = {
    {DDF_MOD_ATTR, "  ATTR"},           {DDF_MOD_DEFAULT, "  DEFAULT"},
    {DDF_MOD_FUNCTION, "  FUNCTION"},   {DDF_MOD_RANGE, "  RANGE"},
    {DDF_MOD_REFTYPE, "  REFTYPE"},     {DDF_MOD_LENGTH, "  LENGTH"},
    {DDF_MOD_MAXLENGTH, "  MAXLENGTH"}, {DDF_MOD_METHOD, "  METHOD"},
};
constexpr DDF_BITNAME kDdfFlagNames[] = {
    {DDF_ARRAY, "  ARRAY"},       {DDF_FIXED, "  FIXED"},     {DDF_PTRFIXED, "  PTRFIXED"},
    {DDF_VARIABLE, "  VARIABLE"}, {DDF_REFANY, "  REFANY"},   {DDF_REFNONE, "  REFNONE"},
    {DDF_UNIONFLAG, "  UNION"},   {DDF_UNSIZED, "  UNSIZED"},
};
}  // namespace

KXX_CODE ddf_DbgDumpField(int /*options*/, const DDF_FIELD* field) {
    if (field == nullptr) return 0;
    const DDF* dict = ddf__Current;
    // Without a current dictionary or a valid name index the placeholder is printed, and the
    // description is then left empty even if its own index is valid.
    const bool named =
        field->name_index >= 0 && dict != nullptr && field->name_index < dict->fld_name_count;
    const char* name = named ? dict->fld_names[field->name_index] : "**Field not named**";
    const char* desc = named && field->desc_index >= 0 && field->desc_index < dict->fld_desc_count
                           ? dict->fld_descs[field->desc_index]
                           : "";
    const int type = field->type;
    const char* keyword = type >= 0 && type < DDF_NUM_TYPES ? ddf__FldData[type].keyword : "";
    std::printf("%s %s (\"%s\")\n   Address: %p\n", keyword, name, desc,
                static_cast<const void*>(field));
    std::printf("   Modifiers:");
    for (const DDF_BITNAME& m : kDdfModifierNames) {
        if (field->modifiers & m.bit) std::printf("%s", m.text);
    }
    std::printf("\n   Flags:");
    for (const DDF_BITNAME& f : kDdfFlagNames) {
        // The unsigned cast stops a negative flags value from spreading its sign into the upper
        // bits. A value of 5 prints ARRAY and PTRFIXED.
        if (static_cast<std::uint16_t>(field->flags) & f.bit) std::printf("%s", f.text);
    }
    std::printf("\n   Field #: %d  NDims: %d   Offset: %d", static_cast<int>(field->field_num),
                static_cast<int>(field->ndims), static_cast<int>(field->offset));
    // The key and count members mean different things by field type, so each case labels them for
    // its own type.
    switch (type) {
        case DDF_COUNT:
            std::printf("  # of referencing fields:  %d\n", static_cast<int>(field->key));
            break;
        case DDF_STRUCT:
            std::printf("  Structure size:  %d\n", static_cast<int>(field->key));
            // Added to the structure's own record index, this count gives its endstruct record: a
            // structure at record 10 with count 3 ends at 13.
            std::printf("   # of fields to endstruct:  %d\n", static_cast<int>(field->count));
            break;
        case DDF_SUBENT:
            std::printf("  Subentity form:  %d\n", static_cast<int>(field->key));
            std::printf("   # of bytes in subent:  %d\n", static_cast<int>(field->count));
            break;
        case DDF_DERIVED:
        case DDF_ENDENT:
            std::printf("  fld_methods index:  %d\n", static_cast<int>(field->key));
            break;
        default:
            std::printf("  Default value key:  %d\n", static_cast<int>(field->key));
            break;
    }
    return 0;
}
