#pragma once
// Shared pieces of the SQL interface: its process-wide tables (tokens, cursors, labels, symbols,
// the environment), the bindings of the driver modules and small helpers. Not for other modules.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/binder/binder.h"
#include "host/endian.h"
#include "host/dbdriver/dbca.h"
#include "qdbfront/runtime/internal.h"
#include "host/dbdriver/sqlda.h"

namespace qdb::sql {

// ---- Token table -------------------------------------------------------------------------------
inline constexpr int kMaxTokens = 2000;
struct TokenTable {
    std::int32_t pos;   // start position (VARCHAR positions: 3 = first character), then stop position
    std::int32_t stop;  // stop kind, -1 for none
    std::int32_t count;
    std::int32_t kind[kMaxTokens];
    std::int32_t start[kMaxTokens];
    std::int32_t len[kMaxTokens];
};

// Token kinds that the handlers test.
enum Kind : int {
    kName = 0, kQuoted = 1, kString = 2, kHex = 3, kInt = 10, kDec = 11, kFloat = 12, kLabel = 20,
    kMacro = 21, kPlus = 100, kMinus = 101, kLParen = 104, kRParen = 105, kComma = 106,
    kPeriod = 107, kQuestion = 108, kEqual = 111, kSemicolon = 112,
    kwAnd = 508, kwCurrent = 528, kwCursor = 529, kwDeclare = 535, kwDelete = 537, kwDescriptor = 543,
    kwExecute = 551, kwFetch = 554, kwFor = 558, kwFrom = 560, kwGlobal = 562, kwImmediate = 570,
    kwInsert = 573, kwInto = 576, kwLocal = 582, kwNull = 597, kwPrepare = 614, kwPurge = 620,
    kwSelect = 632, kwSet = 633, kwTime = 646, kwTimestamp = 647, kwUpdate = 652, kwUser = 653,
    kwUsing = 655, kwValues = 657, kwWhere = 663, kwDate = 531, kwDescribe = 542, kwOpen = 603,
    kwClose = 518
};

// ---- Cursor table ------------------------------------------------------------------------------
inline constexpr int kMaxCursor = 50;  // numbers 0..50
struct IdColumn {
    char type;
    std::int16_t pos;
    char value[8];
};
struct CoroutineList {
    std::int32_t loaded, count, address, handle;
};
struct CursorSlot {
    char name[18];
    char module[8];
    char owner[8];
    char table[18];
    char cedbso;
    char optype;
    char state;
    IdColumn coid, compid;
    host::A32 stmt_addr;
    std::int32_t stmt_handle;
    host::A32 da_addr;
    std::int32_t da_handle;
    CoroutineList cor_before, cor_after;
};
struct CursorTable {
    char mark[8];
    std::int32_t ncur;
    CursorSlot slot[kMaxCursor + 1];
};

// ---- Label table -------------------------------------------------------------------------------
inline constexpr int kLabels = 200;
struct LabelSlot {
    char name[18];
    void* area;  // the caller's area (owner-private: only these routines read it)
    std::int32_t len;
    host::A32 addr;  // its host address, 0 outside the host storage
};

// ---- Cursor journal ----------------------------------------------------------------------------
struct JournalSlot {
    char kind, flag;
    char label[18];
    std::int32_t number;
    char subst;
    char stmt[80];
};

// ---- Symbol dictionary -------------------------------------------------------------------------
inline constexpr int kSymbols = 1000;
struct SymbolDict {
    char sym[kSymbols][18];
    char load[kSymbols][8];
    char entry[kSymbols][8];
    std::int32_t count;
    bool first_use;
};

// ---- Identifier record of a preparation ---------------------------------------------------------
struct IdRecord {
    IdColumn coid, compid;
};

inline constexpr int kWorkCap = 8193;  // the executors' VARCHAR work areas

// The SQL interface's areas, in host storage (their addresses go into descriptor areas).
struct SqlAreas {
    Dbca secondary;  // second area of the error COMMON
    Dbca local;      // dbcloc
    Dbca exec_work;  // the executors' spare area
    TokenTable tokens;
    CursorTable cursors;
    LabelSlot labels[kLabels];
    JournalSlot journal[2];
    SymbolDict symbols;
    char work[2 + kWorkCap];       // DBEXEC's work area (VARCHAR)
    char stmt_copy[8192];          // the caller's text as received, for the journal
    alignas(8) char sqld_work[kSqldaHead + 256 * kSqlvarSize];  // dbcsqd
    IdRecord idrec;
    std::int32_t base_word;        // reference area of the storage positions
    // Interface state (the module name at work is the runtime's)
    std::int32_t initialised;
    std::int32_t context[10];      // statement-context words of dbcmod (1-based use: [5], [8])
    std::int32_t inner_mark;       // dbcexc
    // Environment state
    char env_name[8];
    std::int32_t connected;
    std::int32_t fas;
    char unit_name[8];
    std::int32_t unit_name_len;
    // Connection-wide settings
    std::int32_t exec_mode;
    std::int32_t commit_trace;
    std::int32_t release_mode;     // orfreecom
    std::int32_t del_switch[6];    // YES, NO, LOG, RR, LOG_ROLL, BM
    char ddcs_product[24];
    std::int32_t ddcs_kind;
    std::int32_t ddcs;
    // Long-field relation state (dbccul4): words for numbers 0..49, then 50 of another use
    std::int32_t lf_state[100];
    char lf_mark[8];
    // Loaded access modules
    std::int32_t module_count;
    char modules[1000][8];
    bool modules_init;
    // Connection options (dbcopm) and user/password flags
    std::int32_t opt_end;
    char opt_buf[500];
    std::int32_t pw_flag, user_flag;
    // Identification area
    char idf_name[8];
    std::int32_t idf_mode[2];
    char idf_cur[18], idf_loc[18];
    // Remembered program number
    std::int32_t program;
    // Translation storage stack
    std::int32_t pile_count;
    std::int32_t pile_handle[3], pile_size[3], pile_pos[3];
};

// The interface's areas, set up on first use; after that a load of the kept address.
SqlAreas& first_sa() noexcept;
extern SqlAreas* sa_at;
inline SqlAreas& sa() noexcept {
    SqlAreas* a = sa_at;
    return a ? *a : first_sa();
}
inline Dbca& main_dbca() noexcept { return areas().sql_current; }

// ---- Helpers -----------------------------------------------------------------------------------
inline bool blank(const char* p, std::size_t n) noexcept {
    // Eight characters at a time: every statement asks it of the module name at work.
    constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (w != kBlanks) return false;
    }
    for (; i < n; ++i)
        if (p[i] != ' ') return false;
    return true;
}
// Reports an error into a DBCA with up to ten parameters of 80 characters.
void report(Dbca* dbca, std::string_view routine, int err, std::initializer_list<std::string_view> params = {});
// The main area's error number.
inline int main_error() noexcept { return main_dbca().dbcod; }
inline void copy_dbca(Dbca* to, const Dbca* from) noexcept { copy_area(to, from); }

// The text of token k (1-based) of the table in a VARCHAR statement.
inline std::string_view token_text(const char* stmt, int k) noexcept {
    const TokenTable& t = sa().tokens;
    return {stmt + 2 + t.start[k - 1] - 1, std::size_t(t.len[k - 1] < 0 ? 0 : t.len[k - 1])};
}

// Storage of the dynamic-storage service addressed from the areas' base word.
void* storage_at(int offset) noexcept;
bool take_storage(int bytes, void** p, std::int32_t* handle, Dbca* dbca);
void give_storage(std::int32_t* handle, Dbca* dbca);

// The error-trace level and unit.
inline int err_level() noexcept { return areas().dbctra.level; }
inline int err_unit() noexcept { return areas().dbctra.unit; }

// ---- Routines shared between the files ----------------------------------------------------------
// Cursor name: a token's text cut to 18 characters, or 327 reported under routine.
bool take_name(std::string_view routine, std::string_view text, std::size_t max, char* out, Dbca* dbca);
void reset_slot(CursorSlot& s) noexcept;
int find_cursor(const char name[18], int* number, char* state, char* optype);
void slot_name(int n, char out[18]);
// The relation descriptor `psd_trg` (884 bytes in host storage): six relation entries and their
// values, then the bytes of the last value converted in place, its 1-based position in the row's
// descriptor area and its length (0: nothing to put back).
char* psd_trg() noexcept;
// The long-field layer's release of one operation slot (1 to 11): the long-field cursor area is
// that layer's operation table when the layer is part of the module.
using LongFieldSlotRelease = void (*)(int slot);
LongFieldSlotRelease& long_field_slot_release() noexcept;

}  // namespace qdb::sql
