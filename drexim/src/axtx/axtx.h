#pragma once
// The translator of the exchange module: its message family (AXTX, id 201), the configuration
// dictionary vlkcfg_ddf with the records of its four sections, and the section checks.
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "kxelib/ddf/ddf.h"
#include "kxelib/kxx/kxx.h"
#include "kxelib/mda/mda.h"
#include "kxelib/mpm/mpm.h"

inline constexpr int AXTX_ID = 201;

enum : KXX_CODE {
    AXTX_EXC_FILE_EXIST = 0xc90001,
    AXTX_EXC_GENERAL_ERROR = 0xc90002,
    AXTX_FOPEN_ERR = 0xc90003,
    AXTX_MALLOC_ERR = 0xc90004,
    AXTX_FILE_OVERWRITE = 0xc90005,
    AXTX_PARAM_ERR = 0xc90006,
    AXTX_USAGE = 0xc90007,
    AXTX_VLKGEO_INIT_ERR = 0xc90008,
    AXTX_VELKA_ALLOC_ERR = 0xc90009,
    AXTX_VELKA_READ_ERR = 0xc9000a,
    AXTX_VELKA_DDNAME_ERR = 0xc9000b,
    AXTX_VELKA_CREATE_ERR = 0xc9000c,
    AXTX_TITLE = 0xc9000d,
    AXTX_IMPORT = 0xc9000e,
    AXTX_EXPORT = 0xc9000f,
    AXTX_INFO = 0xc90010,
    AXTX_SUMMARY = 0xc90011,
    AXTX_VELKA_ENTITIES = 0xc90012,
    AXTX_DXF_ENTITIES = 0xc90013,
    AXTX_ELAPSED_TIME = 0xc90014,
    AXTX_VLKGEO_ERROR = 0xc90015,
    AXTX_VLKGEO_SEVERITY = 0xc90016,
    AXTX_ERROR_SUMMARY_BANNER = 0xc90017,
    AXTX_ERROR_SUMMARY = 0xc90018,
    AXTX_INVALID_TABLE = 0xc90019,
    AXTX_VLKGEO_GENERIC_ERROR = 0xc9001a,
    AXTX_FILEIO_ERROR = 0xc9001b,
    AXTX_MEMORY_ERROR = 0xc9001c,
    AXTX_MISSING_PARAMETER = 0xc9001d,
    AXTX_MISSING_CONFIGURATION = 0xc9001e,
    AXTX_POOL_LOADING_ERROR = 0xc9001f,
    AXTX_INVALID_ENVIRONMENT_VARIABLE = 0xc90020,
    AXTX_MODEL_FULL = 0xc90021,
    AXTX_DXF_LAYER_NOT_FOUND = 0xc90022,
    AXTX_VELKA_LAYER_NOT_FOUND = 0xc90023,
    AXTX_DXF_LINETYPE_NOT_FOUND = 0xc90024,
    AXTX_VELKA_LINETYPE_NOT_FOUND = 0xc90025,
    AXTX_DXF_COLOR_NOT_FOUND = 0xc90026,
    AXTX_VELKA_COLOR_NOT_FOUND = 0xc90027,
    AXTX_DXF_FONT_NOT_FOUND = 0xc90028,
    AXTX_VELKA_GRAPHISM_NOT_FOUND = 0xc90029,
    AXTX_DXF_WIDTH_NOT_FOUND = 0xc9002a,
    AXTX_VELKA_WIDTH_NOT_FOUND = 0xc9002b,
    AXTX_XREF_FONT_FOUND = 0xc9002c,
    AXTX_XREF_PATTERN_FOUND = 0xc9002d,
    AXTX_XREF_LINETYPE_FOUND = 0xc9002e,
    AXTX_XREF_LAYER_FOUND = 0xc9002f,
    AXTX_OUTSIDE_MODEL_DIMENSION = 0xc90030,
    AXTX_DXF_PATTERN_NOT_FOUND = 0xc90031,
    AXTX_VELKA_PATTERN_NOT_FOUND = 0xc90032,
    AXTX_INVALID_CFG_PARAM = 0xc90033,
};
// The exception classes that initialisation traps besides memory and file I/O.
inline constexpr KXX_CODE AXTX_EXC_FILE = AXTX_EXC_FILE_EXIST;
inline constexpr KXX_CODE AXTX_EXC_SETUP = AXTX_EXC_GENERAL_ERROR;

extern const KXX_MODULE axtx;

// The configuration dictionary and its sections (kinds 0:0 to 3:0).
extern const DDF vlkcfg_ddf;
inline constexpr MDA_TF AXTX_TF_INITIALIZE = ddf_MakeTF(0, 0);
inline constexpr MDA_TF AXTX_TF_GENERAL = ddf_MakeTF(1, 0);
inline constexpr MDA_TF AXTX_TF_IMPORT = ddf_MakeTF(2, 0);
inline constexpr MDA_TF AXTX_TF_EXPORT = ddf_MakeTF(3, 0);

struct VLKCFG_INITIALIZE {
    MDA_ENTITY_HEADER h;
    char* dlname;
    char* velka_model;
};
struct VLKCFG_GENERAL {
    MDA_ENTITY_HEADER h;
    char* direction;
    char* type;
    char* exchange_file;
    char* log_file;
    std::int32_t max_error;
    std::int32_t warning_color;
    char* color_table;
    char* line_type_table;
    char* line_width_table;
    char* color_width_table;
    char* character_font_table;
    char* layer_table;
    char* pattern_table;
    char* mode;
    char* overwrite;
};
struct VLKCFG_IMPORT {
    MDA_ENTITY_HEADER h;
    char* units;
    char* model_space;
    char* polyline_mapping;
    char* velka_start_model;
    char* text_scale_link;
    double curve_tol;
};
struct VLKCFG_EXPORT {
    MDA_ENTITY_HEADER h;
    std::int32_t autocad_version;
    char* dxf_start_model;
    char* process_no_pick;
    char* process_no_show;
    char* process_unused_detail;
    char* process_unused_symbol;
    char* draft;
    char* view_2d;
    double symbol_scale;
};

// Run state read by the section checks: the configuration records of the run (null when absent).
extern VLKCFG_INITIALIZE* axtx_CfgInitialize;
extern VLKCFG_GENERAL* axtx_CfgGeneral;
extern VLKCFG_IMPORT* axtx_CfgInput;
extern VLKCFG_EXPORT* axtx_CfgOutput;
// The configuration model of the run (-1 for none).
extern int axtx_CfgModel;
// 1 when the run works on a scratch host model that it loads or creates itself.
extern int axtx_Deallocate;

// Checks a text field against `count` accepted values (compared in lower case); an absent field is
// left alone. An invalid value becomes the first accepted value, with a warning.
KXX_CODE axtx_ValChar(int options, void* record, const char* name, int count,
                      const char* const* values, char** field);
template <std::size_t N>
KXX_CODE axtx_ValChar(int options, void* record, const char* name, const char* const (&values)[N],
                      char** field) {
    return axtx_ValChar(options, record, name, static_cast<int>(N), values, field);
}
// A newly std::malloc'ed copy of `text` with every $NAME replaced by its environment value.
KXX_CODE axtx_ExpandName(int options, const char* text, char** out);
// axtx_ExpandName of a record's text field, the expansion taking the old value's place.
KXX_CODE axtx__ExpandField(void* record, char** field);
// Sets an absent text field of a record to `value`.
KXX_CODE axtx__DefaultField(void* record, char** field, const char* value);
// 1 when the general parameter `direction` is set and equals `direction`.
int axtx__CheckDirection(const char* direction);

KXX_CODE axtx__InitializeInitParams(VLKCFG_INITIALIZE* record);
KXX_CODE axtx__InitializeGeneralParams(VLKCFG_GENERAL* record);
KXX_CODE axtx__InitializeImportParams(MDA_PTR ptr, VLKCFG_IMPORT* record);
KXX_CODE axtx__InitializeExportParams(MDA_PTR ptr, VLKCFG_EXPORT* record);
// A missing section created in the configuration model with its defaults; the run state's record
// points at it.
KXX_CODE axtx__UseDefaultImportParams(MDA_PTR* ptr);
KXX_CODE axtx__UseDefaultExportParams(MDA_PTR* ptr);
// The file release of an export: `autocad_version`, 12 without an export record or for 0.
int axtx__GetFileVersion();

// Millimetres per unit of a unit name; 1.0 for an unknown name or none.
double axtx_ModelUnits(const char* units);

// Host model access.
// Resolves a library name to its DD name (VELKA_DDNAME_ERR when the host cannot).
KXX_CODE axtx__ResolveLibrary(const char* library, host::Fixed<8>& ddname);
// Reads a host model of a library into a model slot.
KXX_CODE axtx__LoadVELKA(int model, const char* library, const char* name);
// FILE_OVERWRITE when the run's target exists and overwrite is "no".
KXX_CODE axtx__CheckOverwrite();
// The directive %<VLKGEOError>: the message lines and severity of a host error number.
int axtx__GetVLKGEOError(int options, MPM_CONVERSION* conv, va_list* args);
void axtx__RegisterVLKGEOError();

// The declarations of the root "VLKDXF" written as configuration text into a file: all four
// section headers, each with the lines of its declared keys.
KXX_CODE axtx_GetDclsParameters(const char* file);
KXX_CODE axtx__GetDclsInitParams(std::FILE* out);
KXX_CODE axtx__GetDclsGeneralParams(std::FILE* out);
KXX_CODE axtx__GetDclsImportParams(std::FILE* out);
KXX_CODE axtx__GetDclsExportParams(std::FILE* out);

// The translator's argument vector: "vlkdxf" and the first `count` words of a text of `length`
// characters whose words are separated by runs of blanks (an array of blank-padded words reads
// as one such text).
std::vector<std::string> axtx__ArgumentVector(int count, const char* text, std::size_t length);
