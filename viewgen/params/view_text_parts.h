#pragma once
// The parts of a view's identification text as panel 7 shows them: where the name, scale and
// rotation parts stand in the text, and the prefix field of the scale or rotation part.

namespace viewgen {

// The three parts of a view's text, in the order the panel shows them.
struct ViewTextPart {
    const char* switch_key;
    const char* prefix_key;  // nullptr: the name has none
    const char* length_setting;
    const char* chars_setting;
    int kind, subkind;  // of the value's sub-text (subkind 0: any)
};
inline constexpr ViewTextPart kViewTextParts[3] = {
    {"PAN7_SW1", nullptr, nullptr, nullptr, 4, 0},
    {"PAN7_SW2", "PAN7_PR1", "NSCALE  ", "CSCALE  ", 3, 1},
    {"PAN7_SW3", "PAN7_PR2", "NROTAT  ", "CROTAT  ", 3, 2},
};

// Line and part number of a part's sub-text (0, 0 when the text has none), kept in work words
// 2 to 7 of the access block.
int* view_text_position(int part);
// Records the positions of the parts of the text (only that of `only` when it is 0 to 2); a later
// part of the same kind replaces an earlier one.
int scan_view_text(int text, int only, int* ier);

// Where the prefix field of part 1 (scale) or 2 (rotation) takes its text from.
enum class PrefixSource {
    kNotDrafting,  // not a drafting view: the prompt of "MESSAG01"
    kSetting,      // the part is not shown: the drawing's setting
    kText,         // the part is shown: the sub-text before it, or the prompt of "MESSAG02"
};
// The host entry that gives a sub-text's national-language reference: the panel's first values
// and the applying step each name their own.
using NlsReference = int (*)(const int* model, const int* text, const int* position, int* reference, int* ier);
// Fills the prefix field from its source (the part's position recorded before), then redisplays
// it and marks it modified.
int fill_prefix_field(int text, int part, PrefixSource source, NlsReference reference, int* ier);

}  // namespace viewgen
