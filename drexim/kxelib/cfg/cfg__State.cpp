// Process-wide state of the configuration parser.
#include "kxelib/cfg/cfg_int.h"

const char* cfg__Text = nullptr;
const char* cfg__Position = nullptr;
const char* cfg__TokenStart = nullptr;
const char* cfg__RecordStart = nullptr;
std::int32_t cfg__Line = 1;
std::int32_t cfg__StatementLine = 1;
int cfg__Source = 1;
std::size_t cfg__TextSize = 0;
char cfg__Eol = '\0';
int cfg__EolLength = 0;

OTM_TREE* cfg__Sections = nullptr;
CFG_SECTION* cfg__Default = nullptr;
CFG_SECTION* cfg__Section = nullptr;
CFG_PARAM* cfg__Param = nullptr;
OTM_TREE* cfg__Counts = nullptr;

std::FILE* cfg__File = nullptr;
// Allocated with malloc by cfg__ReadFile, one byte longer than the text for its terminator.
char* cfg__FileBuffer = nullptr;
// Borrowed from the caller of cfg__ReadFile, so the name must outlive its use here.
const char* cfg__FileName = nullptr;

OLM_LIST* cfg__Models = nullptr;
// Set by cfg__ProcessModel before each walk; null when the entity has no section.
OTM_TREE* cfg__Params = nullptr;
CFG_STRUCT_STATE cfg__Struct = {};
KXX_CODE cfg__WalkError = 0;
