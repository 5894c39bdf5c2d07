// The dialogue entry MTQDX, its registration wrapper and the function table.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "host/dialogue/monitor.h"
#include "skinf/dialogue/dialogue.h"
#include "skinf/dialogue/simplify.h"
#include "skinf/skinf.h"

namespace {

using host::dialogue::FunctionEntry;
using host::dialogue::Routine;
using skinf::dialogue::kRoutines;

// F is deduced from the function passed, so routines with different signatures can share one table
// type. The cast keeps only the address: whoever calls through a Routine must first convert it
// back to the routine's real signature, because a call through a mismatched function type is
// undefined.
template <class F>
Routine address(F* f) {
    return reinterpret_cast<Routine>(f);
}

// The routines of the list that are built, by name; the others have address 0 until they are.
const host::dialogue::KnownRoutine kKnown[] = {
    {"MTQDX", address(&mtqdx)},
    {"SKUINI", address(&skuini)},
    {"SKUFIN", address(&skufin)},
    {"SKUMEX", address(&skumex)},
    {"SKUCST", address(&skucst)},
    {"SKUSTD", address(&skustd)},
    {"SKUCAI", address(&skucai)},
    {"SKUC1I", address(&skuc1i)},
    {"SKUCNI", address(&skucni)},
    {"SKURAI", address(&skurai)},
    {"SKUR1I", address(&skur1i)},
    {"SKUBRK", address(&skubrk)},
    {"SKBEXX", address(&skbexx)},
    {"SKBFIN", address(&skbfin)},
    {"SKBSFA", address(&skbsfa)},
    {"SKBSPT", address(&skbspt)},
    {"SKBFSS", address(&skbfss)},
    {"SKBFCA", address(&skbfca)},
    {"SKBERR", address(&skberr)},
    {"SKBCCV", address(&skbccv)},
    {"SKTSKI", address(&sktski)},
    {"SKTSSK", address(&sktssk)},
    {"SKTSK2", address(&sktsk2)},
    {"SKNSSK", address(&sknssk)},
    {"SKTCR2", address(&sktcr2)},
    {"SKTCRW", address(&sktcrw)},
    {"SKTCVC", address(&sktcvc)},
    {"SKNCVC", address(&skncvc)},
    {"SKNCSK", address(&skncsk)},
    {"SKTIVC", address(&sktivc)},
    {"SKTSBP", address(&sktsbp)},
    {"SKNSBP", address(&sknsbp)},
    {"SKNEXT", address(&sknext)},
    {"SKNCPT", address(&skncpt)},
    {"SKTCCP", address(&sktccp)},
    {"SKTEST", address(&sktest)},
    {"SKTEEX", address(&skteex)},
    {"SKTVEC", address(&sktvec)},
    {"SKTOFF", address(&sktoff)},
    {"SKTNET", address(&sktnet)},
    {"SKTINV", address(&sktinv)},
    {"SKTSNS", address(&sktsns)},
    {"SKTMUS", address(&sktmus)},
    {"SKTEXE", address(&sktexe)},
    {"SKTDSU", address(&sktdsu)},
    {"SKTDEL", address(&sktdel)},
    {"SKNDEL", address(&skndel)},
    {"SKTSF1", address(&sktsf1)},
    {"SKTSF2", address(&sktsf2)},
    {"SKTSF3", address(&sktsf3)},
    {"SKNSF1", address(&sknsf1)},
    {"SKNSF2", address(&sknsf2)},
    {"SKTKSY", address(&sktksy)},
    {"SKTSM1", address(&sktsm1)},
    {"SKTSM2", address(&sktsm2)},
    {"SKTSMA", address(&sktsma)},
    {"SKNSM1", address(&sknsm1)},
    {"SKNSM2", address(&sknsm2)},
    {"SKNSMA", address(&sknsma)},
    {"SKTSCV", address(&sktscv)},
    {"SKTSCC", address(&sktscc)},
    {"SKNSCV", address(&sknscv)},
    {"SKNSCC", address(&sknscc)},
    {"SKTRCP", address(&sktrcp)},
    {"SKTSSY", address(&sktssy)},
    {"SKTSMP", address(&sktsmp)},
    {"SKTCOL", address(&sktcol)},
    {"SKTLAY", address(&sktlay)},
    // The edge fillet.
    {"SKTUVW", address(&sktuvw)},
    {"SKTEXT", address(&sktext)},
    {"SKTPAN", address(&sktpan)},
    {"SKTPRO", address(&sktpro)},
    {"SKTCHA", address(&sktcha)},
    {"SKTMOD", address(&sktmod)},
    {"SKTSVL", address(&sktsvl)},
    {"SKTSFA", address(&sktsfa)},
    {"SKTSCT", address(&sktsct)},
    {"SKTSPT", address(&sktspt)},
    {"SKTFVE", address(&sktfve)},
    {"SKNFVE", address(&sknfve)},
    {"SKTFIN", address(&sktfin)},
    {"SKNFCA", address(&sknfca)},
    {"SKTDFA", address(&sktdfa)},
    {"SKTDCT", address(&sktdct)},
    {"SKTIMP", address(&sktimp)},
    {"SKNIMP", address(&sknimp)},
    {"SKTSTX", address(&sktstx)},
    {"SKNSTX", address(&sknstx)},
    // SIMPLIFY
    {"SKNINT", address(&sknint)},
    {"SKNINI", address(&sknini)},
    {"SKNPNL", address(&sknpnl)},
    {"SKNDMA", address(&skndma)},
    {"SKNBAK", address(&sknbak)},
    {"SKNDEC", address(&skndec)},
    {"SKNAUT", address(&sknaut)},
    {"SKNTNO", address(&skntno)},
    {"SKNSUR", address(&sknsur)},
    {"SKNRES", address(&sknres)},
    {"SKNEND", address(&sknend)},
    {"SKNMVA", address(&sknmva)},
    {"SKNMVX", address(&sknmvx)},
    {"SKNMVY", address(&sknmvy)},
    {"SKNMVZ", address(&sknmvz)},
    {"SKNMVE", address(&sknmve)},
    {"SKVECT", address(&skvect)},
    {"SKNINV", address(&skninv)},
    {"SKTIND", address(&sktind)},
    {"SKTDPT", address(&sktdpt)},
    {"SKTFCV", address(&sktfcv)},
    // The host's task routines, which the program calls like the module's own.
    {"TGOSET1", address(&tgoset1)},
    {"TGORAZ", address(&tgoraz)},
    {"TGOSET0", address(&tgoset0)},
};

// Returns a reference rather than a copy because lmfonc keeps a pointer into the array; a
// temporary copy would leave that pointer dangling. The size must agree with the array type
// function_table returns, or the return statement does not bind to it.
const std::array<FunctionEntry, kRoutines + 2>& table() {
    // Built once, on the first call, which is the initialiser of lmfonc below. kKnown has to stay
    // defined above lmfonc: initialisation within a source file runs from top to bottom, and the
    // names are matched against its entries here.
    static const auto t = host::dialogue::function_table(skinf::dialogue::kRoutineNames, kKnown);
    return t;
}

// Work tables that belong to the monitor for the life of the module.
int g_routine_work[kRoutines + 1];
// This table and g_work4 go to gggg50, g_work2 to gggg60. Static storage makes them start as zeros
// and keeps their addresses valid after mtqdx returns.
int g_work8[8];
int g_work4[4];
int g_work2[2];

}  // namespace

extern "C" {

// Points at the first entry of the table. gggg50 hands over the address of this variable, not its
// value, so the receiver gets a pointer to a pointer.
const FunctionEntry* lmfonc = table().data();

// Adds the function table to a registration: the sixteen leading arguments pass through unchanged
// and in order, followed by the address of lmfonc. The four trailing lengths are unnamed, so the
// values a caller gives have no effect.
int gggg50(const int* segments, const void* code_segments, const void* pool_segments, const int* instructions,
           const void* code, const int* pool_size, const char* pool, const int* routines, const int* name_len,
           const char* names, void* work1, const int* zero, void* work2, const int* members_count,
           const char* members, void* work3, std::size_t, std::size_t, std::size_t, std::size_t) {
    // The text lengths are fixed here as 1, 1, 8 and 8, whatever the caller passed.
    gggg51(segments, code_segments, pool_segments, instructions, code, pool_size, pool, routines, name_len, names,
           work1, zero, work2, members_count, members, work3, &lmfonc, 1, 1, 8, 8);
    // Returned whatever happens in gggg51, so a caller cannot read a failure from it.
    return 0;
}

// Registers the code, pool and routines first, then the menus and words, and only then enters
// gggg70. It is itself an entry of kKnown, so its address is in the table it registers.
int mtqdx() {
    const host::dialogue::Tables& t = skinf::dialogue::program_tables();
    std::puts("");
    // Pushes the blank line out before the monitor calls, even where stdout is buffered.
    std::fflush(stdout);
    gggg30("V4R1    ", 8);
    gggg40();
    gggg41();
    // Counts are copied into locals because the calls take them by address. They stay in scope
    // until mtqdx returns, so their addresses hold throughout gggg70.
    const int segments = t.segments, instructions = t.instructions, pool = int(t.pool.size());
    const int routines = t.routines, name_len = 8, zero = 0, two = 2;
    // The member names form one string of fixed eight-character fields padded with blanks: 16
    // characters make the count of 2. Adding a name means padding it to eight and raising that
    // count.
    gggg50(&segments, t.code_segments.data(), t.pool_segments.data(), &instructions, t.code.data(), &pool,
           t.pool.data(), &routines, &name_len, t.routine_names.data(), g_routine_work, &zero, g_work8, &two,
           "SKFHELP SKFERRS ", g_work4, 1, 8, 8, 8);
    // Operation 2 of this program names each alternative's back step.
    host::dialogue::take_back_steps();
    const int groups = t.group_count, words = t.words, items = skinf::dialogue::kMenuItems;
    const int menus = t.menu_count, names = t.names;
    // name_len is passed twice, once for the command words and once for the segment names, both
    // tables of eight-character fields.
    gggg60(&groups, t.groups.data(), &words, &name_len, t.command_words.data(), &items, t.menu_entries.data(), &menus,
           t.menus.data(), &names, &name_len, t.segment_names.data(), &zero, g_work2, 8, 8);
    gggg70();
    // The length of the message with its closing semicolon, 8 + 1 + 5 + 1 + 4 = 19. It is passed
    // both by address and by value, so a changed text needs both updated.
    const int len = 19;
    // No condition guards this call: the message is issued whenever gggg70 returns.
    gggg20("INTERNAL ERROR QDX;", &len, 19);
    return 0;
}

}  // extern "C"
