// The AXTX message family of the translator.
#include "axtx/axtx.h"

// The position of a text is its number in the message table, so a new one belongs at the end;
// inserting it in the middle would shift the later texts away from their rows. The percent
// conversions must match what callers pass, in order. The text for VLKGEO_GENERIC_ERROR, at 25, is
// raised with an error number, a routine name and a function name: the VLKGEOError directive takes
// the number, and the two string conversions take the names. The extern is needed because a const
// array at namespace scope is otherwise private to its source file.
extern const char* const axtx___Text[] = {
    " Cannot overwrite specified file.\n",
    " Exception Error\n",
    " Error opening the file '%s'.\n",
    " Error allocating memory.\n",
    " The specified output file, %s,already exists.\n",
    " The parameter '%s' has an invalid value.\n",
    " Usage: %s <parameter file name>\n",
    "+%<VLKGEOError>\n",
    "+%<VLKGEOError>\n",
    "+%<VLKGEOError>\n",
    "+%<VLKGEOError>\n",
    "+%<VLKGEOError>\n",
    "+VELKA DXF/DWG Translator                build date: %s\n\nDate: %<CurDate>\nTime: "
    "%<CurTime>\n\n\nConfiguration "
    "Parameters:\n\n%<GenericEntityFields>\n%<GenericEntityFields>",
    "+%<GenericEntityFields>",
    "+%<GenericEntityFields>",
    " \nProcessing Information:\n",
    " \nProcessing Summary:\n",
    "+VELKA Entities:\n\n%<GenericEntitySummary>",
    "+DXF/DWG Entities:\n\n%<GenericEntitySummary>",
    "+Elapsed CPU Time  : %<ElapsedCPU>\nElapsed Clock Time: %<ElapsedClock>\n",
    " %s ",
    " (ERROR: %d, SEVERITY: %d)\n",
    " \nError Summary:\n",
    " The error message : %s, was issued %d times.",
    " The '%s' parameter is required but is not specified or is invalid in the configuration "
    "file.\n",
    "+%<VLKGEOError>This VLKGEO error occurred while calling the routine '%s' from the "
    "translator function '%s'.\n",
    " There has been a fileio error. This may be caused by a full file system.\nIf all available "
    "tmp space has been filled, please either clear\nout your tmp space or set the KXELIB_TMP "
    "environment variable to a\npartition with more available disk space.\n",
    " The system has run out of memory. The translation cannot continue.\n",
    " The parameter, %s, is missing. It must be defined to continue translation.\n",
    " The general section of the configuration is missing.\nThis will need to be defined to "
    "continue translating.\n",
    " The %s pool cannot be loaded.\n",
    " The environment variable, %s,\nis invalid. Define this variable before translating "
    "again.\n",
    " The VELKA Model is full.\n",
    " The DXF layer %s was not found in the table.\nUsing default VELKA layer %d.\n",
    " The VELKA layer %d was not found in the table.\nUsing default DXF layer %s.\n",
    " The DXF linetype %s was not found in the table.\nUsing default VELKA linetype %d.\n",
    " The VELKA linetype %d was not found in the table.\nUsing default DXF linetype %s.\n",
    " The DXF/DWG color %d was not found in the table.\nUsing default VELKA color %d.\n",
    " The VELKA color %d was not found in the table.\nUsing default DXF color %d.\n",
    " The DXF font %s was not found in the table.\nUsing default VELKA graphism %s\n",
    " The VELKA graphism %s was not found in the table.\nUsing default DXF font %s.\n",
    " The DXF width %f was not found in the table.\nUsing default VELKA width %d.\n",
    " The VELKA width %d was not found in the table.\nUsing default DXF width %f.\n",
    " The external reference font ,%s, will be mapped to DXF font, %s.\n",
    " The external reference pattern ,%s, will be mapped to DXF pattern, %s.\n",
    " The external reference linetype ,%s, will be mapped to DXF linetype, %s.\n",
    " The external reference layer ,%s, will be mapped to DXF layer, %s.\n",
    " This entity lies outside the model dimension tolerance.\nIncrease the curve_tol "
    "parameter.(model dimension = curve_tol * 1.0e5)\n",
    " The DXF/DWG pattern %d was not found in the table.\nUsing default VELKA pattern %d.\n",
    " The VELKA pattern %d was not found in the table.\nUsing default DXF pattern %d.\n",
    " The value of configuration parameter %s is invalid.  Default value \n%s will be used.\n",
};

namespace {
// For messages that carry no exception of their own, such as banners, summaries and the notes
// about table entries that were not found.
constexpr KXX_CODE kNone = KXX_EXC_NONE;
// For a file or model that cannot be opened, read or overwritten.
constexpr KXX_CODE kFile = AXTX_EXC_FILE;
// For a run that cannot go on as configured: bad or missing parameters, missing sections, host
// setup failures, and also a full model.
constexpr KXX_CODE kSetup = AXTX_EXC_SETUP;
// Shared by the two messages about memory running out.
constexpr KXX_CODE kMemory = KXX_EXC_MEMORY;
}  // namespace

// Each row gives a message's name, its exception class and the index of its text above. Callers
// use the name with an AXTX_ prefix, so FILE_OVERWRITE is raised as AXTX_FILE_OVERWRITE and prints
// text 4. Rows and texts run in step, row 0 with text 0 up to row 50 with text 50, and have to be
// extended together. The class belongs to the message, while the severity, such as MPM_WARNING or
// MPM_FATAL, is chosen by the caller at the time of the error.
extern const KXX_MESSAGE axtx___Message[] = {
    {"EXC_FILE_EXIST", kNone, 0},
    {"EXC_GENERAL_ERROR", kNone, 1},
    {"FOPEN_ERR", kFile, 2},
    {"MALLOC_ERR", kMemory, 3},
    {"FILE_OVERWRITE", kFile, 4},
    {"PARAM_ERR", kSetup, 5},
    {"USAGE", kNone, 6},
    {"VLKGEO_INIT_ERR", kSetup, 7},
    {"VELKA_ALLOC_ERR", kSetup, 8},
    {"VELKA_READ_ERR", kFile, 9},
    {"VELKA_DDNAME_ERR", kSetup, 10},
    {"VELKA_CREATE_ERR", kSetup, 11},
    {"TITLE", kNone, 12},
    {"IMPORT", kNone, 13},
    {"EXPORT", kNone, 14},
    {"INFO", kNone, 15},
    {"SUMMARY", kNone, 16},
    {"VELKA_ENTITIES", kNone, 17},
    {"DXF_ENTITIES", kNone, 18},
    {"ELAPSED_TIME", kNone, 19},
    {"VLKGEO_ERROR", kNone, 20},
    {"VLKGEO_SEVERITY", kNone, 21},
    {"ERROR_SUMMARY_BANNER", kNone, 22},
    {"ERROR_SUMMARY", kNone, 23},
    {"INVALID_TABLE", kSetup, 24},
    {"VLKGEO_GENERIC_ERROR", kNone, 25},
    {"FILEIO_ERROR", kNone, 26},
    {"MEMORY_ERROR", kMemory, 27},
    {"MISSING_PARAMETER", kSetup, 28},
    {"MISSING_CONFIGURATION", kSetup, 29},
    {"POOL_LOADING_ERROR", kSetup, 30},
    {"INVALID_ENVIRONMENT_VARIABLE", kSetup, 31},
    {"MODEL_FULL", kSetup, 32},
    {"DXF_LAYER_NOT_FOUND", kNone, 33},
    {"VELKA_LAYER_NOT_FOUND", kNone, 34},
    {"DXF_LINETYPE_NOT_FOUND", kNone, 35},
    {"VELKA_LINETYPE_NOT_FOUND", kNone, 36},
    {"DXF_COLOR_NOT_FOUND", kNone, 37},
    {"VELKA_COLOR_NOT_FOUND", kNone, 38},
    {"DXF_FONT_NOT_FOUND", kNone, 39},
    {"VELKA_GRAPHISM_NOT_FOUND", kNone, 40},
    {"DXF_WIDTH_NOT_FOUND", kNone, 41},
    {"VELKA_WIDTH_NOT_FOUND", kNone, 42},
    {"XREF_FONT_FOUND", kNone, 43},
    {"XREF_PATTERN_FOUND", kNone, 44},
    {"XREF_LINETYPE_FOUND", kNone, 45},
    {"XREF_LAYER_FOUND", kNone, 46},
    {"OUTSIDE_MODEL_DIMENSION", kNone, 47},
    {"DXF_PATTERN_NOT_FOUND", kNone, 48},
    {"VELKA_PATTERN_NOT_FOUND", kNone, 49},
    {"INVALID_CFG_PARAM", kNone, 50},
};
// Catches a row or text added without its partner, but not two entries swapped, since just the
// sizes are compared. Adding a message means raising both counts.
static_assert(std::size(axtx___Message) == 51 && std::size(axtx___Text) == 51);

// Ties the texts and rows to the family's id and name in one module object. Being const, it too
// needs the extern to be visible to other source files.
extern const KXX_MODULE axtx = kxx_Catalogue(AXTX_ID, "AXTX", axtx___Text, axtx___Message);
