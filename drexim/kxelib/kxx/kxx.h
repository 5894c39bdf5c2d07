#pragma once
// Stable interface: message codes, catalogues, statuses and library start/stop of KXE/Lib.
//
// Every outcome of the library is a 32-bit message code: the module id in the high 16 bits, the
// message number (from 1) in the low 16 bits; 0 is success. Each module owns a constant catalogue
// descriptor named after the module (`mpm`, `mda`) whose texts sit in `<mod>___Text` and whose
// records in `<mod>___Message`; the module's start routine copies it into `kxx__Table`:
//
//   const char* const mda___Text[] = {" Invalid database pointer.\n", ...};
//   const KXX_MESSAGE mda___Message[] = {{"INVALID_PTR", KXX_EXC_NONE, 0}, ...};
//   extern const KXX_MODULE mda = kxx_Catalogue(9, "MDA", mda___Text, mda___Message);
//   ... in mda_Initialize: kxx__Register(mda);
#include <cstddef>
#include <cstdint>

// A message code, or a status returned without posting.
using KXX_CODE = std::int32_t;

constexpr KXX_CODE kxx_MakeCode(int module, int number) noexcept {
    return static_cast<KXX_CODE>((static_cast<std::uint32_t>(module) << 16) |
                                 (static_cast<std::uint32_t>(number) & 0xFFFFu));
}

// Module ids (one catalogue each).
enum : int {
    KXX_ID = 0,
    MPM_ID = 1,
    OLM_ID = 2,
    OTM_ID = 3,
    OSM_ID = 4,
    OQM_ID = 5,
    EAM_ID = 6,
    DDF_ID = 8,
    MDA_ID = 9,
    UGN_ID = 10,
    MTH_ID = 11,
    EVM_ID = 12,
    FMT_ID = 13,
    GDX_ID = 14,
    HDB_ID = 16,
    CFG_ID = 17,
    DOF_ID = 18,
    MAP_ID = 19,
    GMP_ID = 20,
    GCR_ID = 21,
    GCC_ID = 22,
    GDB_ID = 23,
    GEA_ID = 25,
    ZFMT_ID = 104,
};

// One message of a catalogue, in a constant array ordered by number (number n at index n - 1).
struct KXX_MESSAGE {
    const char* name;        // "NOT_FOUND"; printed after the module name and "_"
    std::int32_t exception;  // exception raised at every posting: 1 none, 2, 3, 4 or a message code
    std::int32_t text;       // index into the module's texts
};

// A module's catalogue. Every text starts with a marker that is never printed: " " plain printf
// format, "+" extended format with positional arguments and %<Directive> names.
struct KXX_MODULE {
    std::int16_t id;
    std::int16_t count;  // number of records; 0 = unregistered slot
    const char* name;    // "MDA"
    const char* const* texts;
    const KXX_MESSAGE* records;
};

// Builds a descriptor from a module's text and record arrays.
template <std::size_t NT, std::size_t NR>
constexpr KXX_MODULE kxx_Catalogue(int id, const char* name, const char* const (&texts)[NT],
                                   const KXX_MESSAGE (&records)[NR]) noexcept {
    return KXX_MODULE{static_cast<std::int16_t>(id), static_cast<std::int16_t>(NR), name, texts,
                      records};
}

// The catalogue table, indexed by module id.
inline constexpr int kKxxTableSize = 256;
extern KXX_MODULE kxx__Table[kKxxTableSize];

// Copies a descriptor into the slot of its module id (all five fields).
void kxx__Register(const KXX_MODULE& module) noexcept;

// Exception codes: the KXX messages 1 to 4.
inline constexpr KXX_CODE KXX_EXC_NONE = 0x00001;
inline constexpr KXX_CODE KXX_EXC_MEMORY = 0x00002;
inline constexpr KXX_CODE KXX_EXC_FILEIO = 0x00003;
inline constexpr KXX_CODE KXX_EXC_MAXERROR = 0x00004;
inline constexpr KXX_CODE KXX_BAD_MSG_NAME = 0x00005;
inline constexpr KXX_CODE KXX_CLEANUP_ERR = 0x00006;  // args: routine name, line
inline constexpr KXX_CODE KXX_READ_ERROR = 0x00007;
inline constexpr KXX_CODE KXX_BAD_FILENAME = 0x00008;
inline constexpr KXX_CODE KXX_NOT_FOUND = 0x00009;
inline constexpr KXX_CODE KXX_OPEN_ERROR = 0x0000a;
inline constexpr KXX_CODE KXX_CLOSE_ERROR = 0x0000b;
inline constexpr KXX_CODE KXX_BAD_EOL_DELIM = 0x0000c;
inline constexpr KXX_CODE KXX_UNKNOWN_FILETYPE = 0x0000d;

// Statuses returned without posting and without a catalogue row.
inline constexpr KXX_CODE KXX_STATUS_NO_TF = 0x9FFFB;        // TF not in the model's dictionary
inline constexpr KXX_CODE KXX_STATUS_END_OF_LIST = 0x9FFFC;  // end of an entity list
inline constexpr KXX_CODE KXX_STATUS_SKIP = 0x9FFFD;         // walk: pass over this sub-entity
inline constexpr KXX_CODE KXX_STATUS_STOP = 0x9FFFE;         // walk: stop
inline constexpr KXX_CODE KXX_STATUS_NOT_FOUND = 0x8FFFF;    // dictionary name or field
inline constexpr KXX_CODE KXX_STATUS_BAD_LET = 0x8FFFE;      // bad let operation

extern const KXX_MODULE kxx;

// Elapsed-time base: user + system CPU whole seconds, and calendar seconds.
extern long kxx__ProcessTime;
extern long kxx__ClockTime;
// Where the library reads the time: calendar seconds, and the process's whole CPU seconds
// (user + system). Replaceable, so that a test can fix the time.
using KXX_CLOCK = long (*)();
extern KXX_CLOCK kxx__CalendarClock;
extern KXX_CLOCK kxx__ProcessClock;

// Build words, read by nothing in the library.
extern const char kxx__Version[];
extern const char kxx__BuildOS[];
extern const char kxx__OSVersion[];
extern const char kxx__CompilerVersion[];
extern const char kxx__CompilerOptions[];

// Exchange file kinds (kxx_GetFileType).
enum : int {
    KXX_FT_ACIS_TEXT = 0,
    KXX_FT_ACIS_BINARY = 1,
    KXX_FT_DXF_TEXT = 2,
    KXX_FT_DXF_BINARY = 3,
    KXX_FT_DWG = 4,
    KXX_FT_IGES = 5,
    KXX_FT_IGES_COMPRESSED = 6,
    KXX_FT_IGES_BINARY = 7,
    KXX_FT_SAVED_MODEL = 9,
    KXX_FT_STEP = 11,
    KXX_FT_VDAFS = 12,
    KXX_FT_UNKNOWN = 13,
};
// What kxx_GetFileType learnt on the way, by kind (none for ACIS binary, compressed and binary
// IGES, and unknown files). The caller frees the record with std::free, and an IGES record's
// delimiter first.
struct KXX_FTI_ACIS {
    std::int32_t version;  // the first of the four integers that open the file
};
struct KXX_FTI_DXF {
    std::int32_t unused;  // DXF text, DXF binary and DWG
};
struct KXX_FTI_IGES {
    char* delimiter;  // end-of-line bytes, none when the length is 0
    std::int32_t record_length;
    std::int32_t delimiter_length;
};
struct KXX_FTI_VDAFS {
    char delimiter[2];
    std::int32_t delimiter_length;
};
inline constexpr int kKxxDictName = 120;
struct KXX_FTI_MODEL {
    std::int32_t model;
    char dictionary[kKxxDictName];
    std::int32_t version;
    std::int32_t release;
};
inline constexpr int kKxxMaxSchemas = 5;
inline constexpr int kKxxSchemaName = 1025;
struct KXX_FTI_STEP {
    std::int32_t count;
    char schemas[kKxxMaxSchemas][kKxxSchemaName];
};
// Options have no effect. The kind is 13 and the record none before anything else.
KXX_CODE kxx_GetFileType(int options, const char* name, int* kind, void** record);

// Library start and stop. kxx_Initialize clears the catalogue table and starts every module;
// catalogues, exception handlers and directives of the callers are registered after it.
KXX_CODE kxx_Initialize();
KXX_CODE kxx_Terminate();
KXX_CODE kxx_ResetElapsedTime(int options);
