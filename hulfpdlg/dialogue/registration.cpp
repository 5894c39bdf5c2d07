// The dialogue entry MTQDX, its registration wrapper and the function table.
#include <array>
#include <cstdio>

#include "host/dialogue/monitor.h"
#include "host/dialogue/selection_tasks.h"
#include "hulfpdlg/hulfpdlg.h"

namespace {

using host::dialogue::FunctionEntry;
using host::dialogue::Routine;
using hulfpdlg::kRoutines;

// Turns a pointer to a routine of whatever parameter list into the one pointer type the function
// table stores. The cast drops the signature, so the compiler can no longer check a call made
// through the table: whoever calls an entry has to pass exactly the arguments the routine was
// declared with.
template <class F>
Routine address(F* f) {
    return reinterpret_cast<Routine>(f);
}

// Every routine of the list, by name.
const host::dialogue::KnownRoutine kKnown[] = {
    {"MTQDX", address(&mtqdx)},
    // Start-up, part-type lists and value steps.
    {"SHHFPIN", address(&shhfpin)}, {"SHHVTFS", address(&shhvtfs)}, {"SHHVTFP", address(&shhvtfp)},
    {"SHHFCUO", address(&shhfcuo)}, {"SHHOKC", address(&shhokc)},   {"SHHRPIL", address(&shhrpil)},
    // Panels.
    {"SHHFPP", address(&shhfpp)},   {"SHHSFPP", address(&shhsfpp)}, {"SHHSFP1", address(&shhsfp1)},
    {"SHHSFP2", address(&shhsfp2)}, {"SHHPMV", address(&shhpmv)},   {"SHHPFLT", address(&shhpflt)},
    {"SHHPFSP", address(&shhpfsp)}, {"SHHTL", address(&shhtl)},     {"SHHASF", address(&shhasf)},
    // Views, T-web side, placement axis.
    {"SHHSWR", address(&shhswr)},   {"SHHSWM", address(&shhswm)},   {"SHHSWD", address(&shhswd)},
    {"SHHSWB", address(&shhswb)},   {"SHHVCMP", address(&shhvcmp)}, {"SHHTWS", address(&shhtws)},
    {"SHHTWA", address(&shhtwa)},   {"SHHMSHA", address(&shhmsha)},
    // Conversion, flip, validation.
    {"SHHSSOL", address(&shhssol)}, {"SHHSLIS", address(&shhslis)}, {"SHHDSOL", address(&shhdsol)},
    {"SHHSOFP", address(&shhsofp)}, {"SHHSREP", address(&shhsrep)}, {"SHHFSP", address(&shhfsp)},
    {"SHHFLG", address(&shhflg)},
    // Smart features and the primitive display tools.
    {"SHHFSAP", address(&shhfsap)}, {"SHHSPL", address(&shhspl)},   {"SHHSST", address(&shhsst)},
    {"SHHAFP", address(&shhafp)},   {"SHHCTP", address(&shhctp)},   {"SHHDHP", address(&shhdhp)},
    {"SHHSPR", address(&shhspr)},
    // The host's task routines and the other host routines the program names, called like the
    // module's own.
    {"TGKOBV0", address(&tgkobv0)}, {"TGKOBV1", address(&tgkobv1)}, {"TGKAVL0", address(&tgkavl0)},
    {"TGKAVL1", address(&tgkavl1)}, {"TGKHLT", address(&tgkhlt)},   {"TGOSET", address(&tgoset)},
    {"TGOSET0", address(&tgoset0)}, {"TGOSET1", address(&tgoset1)}, {"TGOSET2", address(&tgoset2)},
    {"TGOSET3", address(&tgoset3)}, {"TGOSET4", address(&tgoset4)}, {"TGOSET5", address(&tgoset5)},
    {"TGOSET6", address(&tgoset6)}, {"TGOSET7", address(&tgoset7)}, {"TGOSET8", address(&tgoset8)},
    {"TGOSET9", address(&tgoset9)}, {"TGORAL", address(&tgoral)},   {"TGORAZ", address(&tgoraz)},
    {"TGOCOP", address(&tgocop)},   {"TGIOK1", address(&tgiok1)},   {"IBLXOPT", address(&iblxopt)},
    {"IBYVINT", address(&ibyvint)}, {"IBYOCSJ", address(&ibyocsj)}, {"IBYOCJS", address(&ibyocjs)},
    {"F4IMSL", address(&f4imsl)},   {"F4DMSL", address(&f4dmsl)},   {"F4PMSL", address(&f4pmsl)},
    {"F4VMSL", address(&f4vmsl)},   {"F4NMSL", address(&f4nmsl)},   {"SHHERA", address(&shhera)},
    {"IBLFHLT", address(&iblfhlt)},
};

// Joins the name list with kKnown, which supplies the address for a name. The order of
// kRoutineNames fixes the numbering, so a routine added there needs its kKnown row as well, while
// reordering it shifts the numbers of the routines behind the change.
const std::array<FunctionEntry, kRoutines + 2>& table() {
    // Built on the first call and kept until the program ends, so pointers into the array stay
    // valid. That first call comes from the initialiser of lmfonc while the module loads, which is
    // why kKnown has to stay defined above lmfonc.
    static const auto t = host::dialogue::function_table(hulfpdlg::kRoutineNames, kKnown);
    return t;
}

// Work areas that belong to the monitor for the life of the module.
int g_routine_work[kRoutines];
// Handed to gggg52 by mtqdx as its second work area. Like its neighbours it has static storage
// because the callee may go on using it after mtqdx has returned; a local array would be gone by
// then.
unsigned char g_entry_work[32];
unsigned char g_member_work[16];
unsigned char g_menu_work[8];

}  // namespace

extern "C" {

// Points at the first entry of the static array. gggg52 passes the address of this variable, not
// its value, so the variable itself must also outlive the call.
const FunctionEntry* lmfonc = table().data();

// Forwards its arguments unchanged and in the same order, adding the address of lmfonc. The four
// unnamed trailing parameters are text lengths; they are accepted but not used, and gggg53 gets
// the fixed values 1, 1, 8, 8 instead.
int gggg52(const int* segments, const void* code_segments, const void* pool_segments, const int* instructions,
           const void* code, const int* pool_size, const char* pool, const int* routines, const int* name_len,
           const char* names, void* work1, const int* zero, void* work2, const int* members_count,
           const char* members, void* work3, std::size_t, std::size_t, std::size_t, std::size_t) {
    gggg53(segments, code_segments, pool_segments, instructions, code, pool_size, pool, routines, name_len, names,
           work1, zero, work2, members_count, members, work3, &lmfonc, 1, 1, 8, 8);
    return 0;
}

// Registers the program from its tables: first the version, then segments, code, constant pool and
// routine names through gggg52, last the menu and command tables through gggg60. No result of
// these calls is looked at, so it returns 0 in every case.
int mtqdx() {
    const host::dialogue::Tables& t = hulfpdlg::program_tables();
    std::puts("");
    // Pushes the blank line out now, so that it comes before anything the following calls may
    // write by another route than this buffer.
    std::fflush(stdout);
    // The version text is padded with blanks to the 8 characters announced by the length.
    gggg30("V4R1    ", 8);
    // The callees take numbers by address, so each count is first copied into a named int.
    const int segments = t.segments, instructions = t.instructions, pool = int(t.pool.size());
    const int routines = t.routines, name_len = 8, zero = 0, two = 2;
    // The member text holds two names of 8 characters without a separator: 8 blanks, then HFPERRS
    // and one blank, 16 characters in all. The count two and this text have to change together.
    gggg52(&segments, t.code_segments.data(), t.pool_segments.data(), &instructions, t.code.data(), &pool,
           t.pool.data(), &routines, &name_len, t.routine_names.data(), g_routine_work, &zero, g_entry_work, &two,
           "        HFPERRS ", g_member_work, 1, 8, 8, 8);
    // One less than the entry count is passed on: a table with 5 entries gives 4.
    const int groups = t.group_count, words = t.words, slots = t.entry_count - 1;
    const int menus = t.menu_count, names = t.names;
    // name_len goes in twice, ahead of the command words and ahead of the segment names, so both
    // texts must be laid out in 8-character pieces.
    gggg60(&groups, t.groups.data(), &words, &name_len, t.command_words.data(), &slots, t.menu_entries.data(), &menus,
           t.menus.data(), &names, &name_len, t.segment_names.data(), &zero, g_menu_work, 8, 8);
    return 0;
}

}  // extern "C"
