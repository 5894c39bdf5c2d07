#pragma once
// The reporter's named areas: the keyword table, the state of the command file, the list
// handles of the run and the report context template.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "host/endian.h"
#include "host/report/context.h"

namespace proprprt {

inline constexpr int kCommands = 18;
inline constexpr std::size_t kKeywordLen = 12;
inline constexpr std::size_t kNameEntry = 80;

// Command numbers, from 1 in table order.
enum Command : int {
    kPrj = 1, kGrp, kUsr, kPwd, kReaRpt, kRpt, kReaMod, kMod, kReaSess, kSes, kMsl, kPrt, kWri,
    kReport, kRep, kPag, kDat, kRun
};

// Keyword table: 36 lengths, then 36 keywords of 12 characters (short forms, then long forms).
struct Crpmcl {
    host::be_i32 length[2 * kCommands];
    char keyword[2 * kCommands][kKeywordLen];
};
static_assert(sizeof(Crpmcl) == 36 * 4 + 36 * 12);
const Crpmcl& crpmcl();

// A growable table of 80-character names held by the host's dynamic tables.
struct NameTable {
    char anchor[kNameEntry];
    host::be_i32 offset, status;
};

// The reporter's state, 546 bytes.
struct Crpstd {
    host::be_i32 model_count;
    char group[8], user[8], password[8];
    char reporter_library[8], reporter_dsn[44];
    char model_library[8], model_dsn[44];
    char reporter[16];
    char text_library[8], text_dsn[44];
    char member[8];
    char model_anchor[80];
    host::be_i32 model_offset, model_status;
    char selection[72];
    char project[8];
    char user_data[8];
    host::be_i32 session_offset, session_status, session_count;
    char session_anchor[80];
    char session_library[8], session_dsn[44];
    unsigned char given[kCommands];
};
static_assert(sizeof(Crpstd) == 546);
static_assert(offsetof(Crpstd, model_anchor) == 208 && offsetof(Crpstd, selection) == 296);
static_assert(offsetof(Crpstd, session_offset) == 384 && offsetof(Crpstd, given) == 528);
// In host storage: the name tables are addressed from their anchors.
Crpstd& crpstd();
// Back to its state at load, freeing the name tables.
void reset_crpstd();
// Name i (from 1) of the model or session table.
const char* model_name(int i);
const char* session_name(int i);

// List handles of the run, 65 bytes.
struct Rptaec {
    host::be_i32 first;
    host::be_i32 lists[6];
    host::be_i32 ones[3];
    host::be_i32 list;
    host::be_i32 last;
    char names[2][8];
    unsigned char flag;
};
static_assert(sizeof(Rptaec) == 65);
Rptaec& rptaec();
void init_rptaec();

// The report context template as loaded.
const unsigned char* trvexe();

// The listing (standard output) and the command file (standard input); tests set others.
std::FILE* listing();
std::FILE* command_input();
void set_streams(std::FILE* input, std::FILE* output);

}  // namespace proprprt
