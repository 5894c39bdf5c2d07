#pragma once
// Utility module internals: temporary names and the environment alias table.
#include <cstddef>

#include "kxelib/olm/olm.h"
#include "kxelib/otm/otm.h"
#include "kxelib/ugn/ugn.h"

extern const char* const ugn___Text[];
extern const KXX_MESSAGE ugn___Message[];

inline constexpr int kUgnNameBuffer = 1024;
inline constexpr std::size_t kUgnMaxDirectory = 1000;  // leaves room for the file name
inline constexpr int kUgnAliasName = 64;

struct UGN_ALIAS {
    char name[kUgnAliasName];
    char alias[kUgnAliasName];  // empty for none
    char* value;                // allocated, or none
};

extern std::int32_t ugn__TempCount;
extern char ugn__TempName[kUgnNameBuffer];
extern OLM_LIST* ugn__TempList;  // char* of every name handed out
extern OTM_TREE* ugn__EnvAlias;  // UGN_ALIAS by name

int ugn__AliasCompare(const void* key, const void* object);
// Remembers an allocated copy of a name; gives the copy, or none when it cannot be kept.
char* ugn__Remember(const char* name);
