#pragma once
// Error numbers that the host stand-in itself sets. Their message texts are in errors/messages.cpp.

namespace host::err {

inline constexpr int kNoStorage = 36;  // host storage refused

// The binder. Texts: 1 the module, 2 the routine (blank when none), 3 the reason.
inline constexpr int kModuleNotFound = 9101;     // no such module in the module path
inline constexpr int kModuleNotLoadable = 9102;  // the file exists but cannot be loaded
inline constexpr int kBadModuleHeader = 9103;    // the module header is missing or damaged
inline constexpr int kRoutineNotFound = 9104;    // the module has no such routine

// Lists, named work areas and dynamic tables.
inline constexpr int kBadAreaName = 590;   // blank, or longer than 8 characters
inline constexpr int kAreaExists = 591;    // a work area of that name exists
inline constexpr int kAreaRange = 592;     // offset and length reach outside the area
inline constexpr int kBadLength = 593;     // a length, size or count that is negative or zero
inline constexpr int kNoSuchArea = 594;    // no work area of that name
inline constexpr int kNoSuchList = 595;    // list handle 0 or unknown
inline constexpr int kListPosition = 596;  // position outside 1..count
inline constexpr int kNoSuchTable = 597;   // table handle 0 or unknown
inline constexpr int kBadTableKind = 598;  // element kind not 0, 2, 3 or -n
inline constexpr int kTableBase = 599;     // table base outside host storage

// The dialogue monitor, its field store and panel tree.
inline constexpr int kNoSuchVariable = 9440;   // text 1: the key the running dialogue does not declare
inline constexpr int kNoSuchVariableId = 9441; // integer 1: the id
inline constexpr int kValuePosition = 9442;    // integer 1: the position; text 1: the key
inline constexpr int kValueKind = 9443;        // integer 1: the kind; text 1: the key
inline constexpr int kNoSuchPanel = 9444;      // text 1: the object
inline constexpr int kPanelExists = 9445;      // text 1: the object
inline constexpr int kNoPanelCreated = 9446;   // text 1: the attribute
inline constexpr int kBadProgram = 9447;       // text 1: what is wrong
inline constexpr int kNoProgram = 9448;        // text 1: the module
inline constexpr int kNoRoutineAddress = 9449; // text 1: the routine
inline constexpr int kScriptError = 9450;      // text 1: the script; integer 1: its line; text 2: why
inline constexpr int kBadKey = 9451;           // text 1: the key; integer 1: its length
// A position asked of a selection, which has none: a multi-selection, or a selected element.
inline constexpr int kMultiSelectionPosition = 14073;    // text 1: the key
inline constexpr int kSelectedElementPosition = 14086;   // text 1: the key
// The drafting records.
inline constexpr int kBadSettingKey = 9460;    // text 1: the standard-setting key
inline constexpr int kNoSuchDeclaration = 9461; // text 1: the key, not declared or not of the type asked

// Conversions of texts by the host runtime's edits. Text 1: the text.
inline constexpr int kUnreadableNumber = 5010;  // no number of the edit's type, or one beyond its range
inline constexpr int kPastText = 5012;          // integer 1: a length beyond the text or outside 0..9999

// An exchange import that made what it could but left entities out. Integer 1: how many.
inline constexpr int kExchangeLeftOut = 19905;

}  // namespace host::err
