#pragma once
// Configuration parser internals: the parse state, the parse tables and the model building.
//
// One parse at a time: the state below is process-wide and nothing called during a parse starts
// another one.
#include <cstdarg>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "kxelib/cfg/cfg.h"
#include "kxelib/mda/mda_int.h"
#include "kxelib/mpm/mpm.h"
#include "kxelib/olm/olm.h"
#include "kxelib/otm/otm.h"

extern const char* const cfg___Text[];
extern const KXX_MESSAGE cfg___Message[];

inline constexpr int kCfgNameLen = 80;     // names: at most 79 characters
inline constexpr int kCfgRecordLen = 257;  // characters of a line quoted in a report
inline constexpr int kCfgChunk = 32000;    // file read size
inline constexpr int kCfgProbe = 160;      // bytes read to find the line terminator
inline constexpr int kCfgItemsPerBlock = 8;

// Token kinds.
enum : int {
    CFG_TK_IDENT = 1,
    CFG_TK_EQUAL = 2,
    CFG_TK_INTEGER = 4,
    CFG_TK_REAL = 8,
    CFG_TK_STRING = 16,
    CFG_TK_SEMICOLON = 32,
    CFG_TK_COLON = 64,
    CFG_TK_END = 128,
    CFG_TK_COMMA = 256,
    CFG_TK_OPEN = 512,
    CFG_TK_INVALID = 2048,
    CFG_TK_CLOSE = 16384,
};

// Value item types, numbered like the dictionary's field types.
enum : std::int32_t {
    CFG_ITEM_EMPTY = -1,
    CFG_ITEM_INTEGER = 2,
    CFG_ITEM_REAL = 5,
    CFG_ITEM_STRING = 8,
    CFG_ITEM_OPEN = 11,
    CFG_ITEM_CLOSE = 12,
};

// Option of cfg__OutputError: quote the line with a caret under the token.
enum : int { CFG_SHOW_LINE = 2 };

struct CFG_VALUE {
    union {
        std::int32_t i;
        double d;
        char* s;  // owned by the item
    } value;
    std::int32_t type;
};

struct CFG_PARAM {
    char name[kCfgNameLen];
    OLM_LIST* values;  // of CFG_VALUE
    std::uint8_t used;
    std::int32_t line;
};

struct CFG_SECTION {
    char name[kCfgNameLen];
    OTM_TREE* params;  // of CFG_PARAM
    std::uint8_t found;
    std::int32_t line;
};

// A converted token.
struct CFG_TOKEN {
    char name[kCfgNameLen];
    CFG_VALUE item;
};

// Entity table of a configuration model (its user data).
struct CFG_ENTREC {
    MDA_TF tf;
    MDA_PTR ptr;
};

struct CFG_COUNTREC {
    const DDF_FIELD* field;
    std::int32_t value;  // -1: the text gives no count
    void* location;
};

// Filling of a structure parameter, one structure at a time.
struct CFG_STRUCT_STATE {
    bool active;
    CFG_PARAM* param;
    std::int32_t elements;
    std::int32_t index;
    OLM_NODE* item;
    bool in_group;
    bool empty_element;
    bool exhausted;
};

// Text and position.
extern const char* cfg__Text;
extern const char* cfg__Position;
extern const char* cfg__TokenStart;
extern const char* cfg__RecordStart;
extern std::int32_t cfg__Line;
extern std::int32_t cfg__StatementLine;
extern int cfg__Source;  // 1 first text, 2 second text
extern char cfg__Eol;    // line terminator; none while cfg__EolLength is 0
extern int cfg__EolLength;
// Characters of the texts being parsed. A count may ask for more elements than it lists (the rest
// take defaults), but not beyond the text's size or a small fixed floor, so that what a parse
// allocates stays within a constant factor of its input.
extern std::size_t cfg__TextSize;
inline constexpr std::size_t cfg__CountFloor = 4096;
inline bool cfg__CountBeyondText(std::int32_t count) {
    return count > 0 && static_cast<std::size_t>(count) > std::max(cfg__TextSize, cfg__CountFloor);
}

// Parse tables.
extern OTM_TREE* cfg__Sections;
extern CFG_SECTION* cfg__Default;  // while the default section is unnamed
extern CFG_SECTION* cfg__Section;  // current section
extern CFG_PARAM* cfg__Param;      // parameter of the statement being read
extern OTM_TREE* cfg__Counts;

// The file being parsed.
extern std::FILE* cfg__File;
extern char* cfg__FileBuffer;
extern const char* cfg__FileName;

// Model building.
extern OLM_LIST* cfg__Models;
extern OTM_TREE* cfg__Params;  // parameters of the entity being filled
extern CFG_STRUCT_STATE cfg__Struct;
extern KXX_CODE cfg__WalkError;

// Command-line rewriting: options by name, sections by name with the assignments made in them.
struct CFG_OPTION {
    const char* option;  // the field's short description, or its name
    const char* field;
    std::int32_t type;    // fstring and vstring values are quoted
    const char* section;  // the kind's name
};
struct CFG_CMDSECTION {
    const char* name;
    OLM_LIST* assignments;  // of CFG_ASSIGN, none until an option of the section is met
};
struct CFG_ASSIGN {
    const char* field;
    const char* value;
    std::int32_t type;
};
inline constexpr int kCfgAssignPerBlock = 10;

// Comparisons.
int cfg__CompSection(const void* key, const void* object);
int cfg__CompParams(const void* key, const void* object);
int cfg__CompEnts(const void* key, const void* object);
int cfg__CompCounts(const void* key, const void* object);

// The text.
KXX_CODE cfg__GetFileType(int options, const char* name, int* type);
KXX_CODE cfg__ReadFile(const char* name);
KXX_CODE cfg__CloseFile();
KXX_CODE cfg__ParseBuffer(int options);
KXX_CODE cfg__GetNextToken();
KXX_CODE cfg__MatchToken(int options, int* kind);
KXX_CODE cfg__ExtractToken(int kind, CFG_TOKEN* token);
KXX_CODE cfg__InitSection(int options, const char* name);
KXX_CODE cfg__AddNode(int options, const char* name, const CFG_VALUE* value, int kind);
KXX_CODE cfg__RecoverError();
KXX_CODE cfg__OutputError(int options, KXX_CODE code, ...);
KXX_CODE cfg__CleanConfig();
// Frees the strings of a value list and empties it.
void cfg__FreeValues(OLM_LIST* list);
// Passes the line terminator at p, counting the line; returns the character after it.
const char* cfg__PassEol(const char* p);

// Command-line rewriting.
KXX_CODE cfg__BuildTables(int options, const DDF* dictionary, OTM_TREE** option_table,
                          OTM_TREE** section_table);
int cfg__CompOptions(const void* key, const void* object);
int cfg__CompCmdSections(const void* key, const void* object);

// The model.
KXX_CODE cfg__SetupModel(int model, const DDF* dictionary);
int cfg__ProcessModel(MDA_PTR ptr);
KXX_CODE cfg__ProcessEntity(void* entity, MDA_COUNT count, int code, void* address,
                            const DDF_FIELD* field);
KXX_CODE cfg__ProcessCount(void* entity, void* address, const DDF_FIELD* field);
KXX_CODE cfg__ProcessArray(void* entity, const DDF_FIELD* field, const CFG_PARAM* param,
                           MDA_COUNT* count, void** address);
KXX_CODE cfg__ProcessStruct(void* entity, MDA_COUNT count, int code, void* address,
                            const DDF_FIELD* field);
KXX_CODE cfg__ProcessStructArray(void* entity, const DDF_FIELD* field, const CFG_PARAM* param,
                                 std::int32_t* count);
std::int32_t cfg__CountNumStructs(OLM_LIST* list);
KXX_CODE cfg__FreeModel(int model);
// Unlocks and deletes every entity of a configuration model; the model stays registered, empty.
KXX_CODE cfg__DiscardEntities(int model);
// The entity table of a model this parser allocated (its user data), or none.
OTM_TREE* cfg__EntityTable(int model);

// Value conversion shared by the scalar and the structure rules: stores one element of an int,
// count, double or vstring field from an item (none: zero) and reports mismatches against the
// parameter. Returns 0, or the code that stops the walk.
KXX_CODE cfg__StoreItem(void* entity, int type, void* element, const CFG_VALUE* item,
                        const CFG_PARAM* param);

// The parameter named like a field among the current parameters, or none.
CFG_PARAM* cfg__FindParam(OTM_TREE* params, const char* name);
// The item of a value-list node.
inline CFG_VALUE* cfg__Item(OLM_NODE* node) {
    return static_cast<CFG_VALUE*>(olm_Object(node));
}
// Memory of an entity kept locked by the parser, or none.
inline void* cfg__EntityMemory(MDA_PTR ptr) {
    if (!mda__IsIssued(ptr)) return nullptr;
    const MDA_DIR_ENTRY* entry = mda__Entry(ptr);
    return (entry->status & MDA_RWLOCK) ? entry->Mloc : nullptr;
}
// True for a model number of the model table that is in use.
inline bool cfg__ModelInUse(int model) {
    return model >= 1 && model <= kMdaMaxModels && mda__Model[model].in_use;
}
