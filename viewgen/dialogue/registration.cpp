// The dialogue entry MTQDX, its registration wrapper and the function table.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "host/dialogue/monitor.h"
#include "viewgen/create/moves.h"
#include "viewgen/dialogue/detail_branch.h"
#include "viewgen/dialogue/plane_definition.h"
#include "viewgen/viewgen.h"

namespace {

using host::dialogue::FunctionEntry;
using host::dialogue::Routine;

constexpr int kRoutines = 300;

// The routines of the list that are built, by name; the others have address 0 until they are.
const host::dialogue::KnownRoutine kKnown[] = {
    {"A1TIG9", reinterpret_cast<Routine>(&a1tig9)},
    {"MTQDX", reinterpret_cast<Routine>(&mtqdx)},
    {"A1TCVP", reinterpret_cast<Routine>(&a1tcvp)},
    {"A1TCVD", reinterpret_cast<Routine>(&a1tcvd)},
    {"A1TDV0", reinterpret_cast<Routine>(&a1tdv0)},
    {"A1TDT0", reinterpret_cast<Routine>(&a1tdt0)},
    {"A1TDC0", reinterpret_cast<Routine>(&a1tdc0)},
    {"A1TNP2", reinterpret_cast<Routine>(&a1tnp2)},
    {"A1TNP3", reinterpret_cast<Routine>(&a1tnp3)},
    {"A1TMV2", reinterpret_cast<Routine>(&a1tmv2)},
    {"A1TMV9", reinterpret_cast<Routine>(&a1tmv9)},
    {"A1TMV7", reinterpret_cast<Routine>(&a1tmv7)},
    {"A1TMVP", reinterpret_cast<Routine>(&a1tmvp)},
    {"A1TMVA", reinterpret_cast<Routine>(&a1tmva)},
    {"A1TMV8", reinterpret_cast<Routine>(&a1tmv8)},
    {"A1TPLN", reinterpret_cast<Routine>(&a1tpln)},
    {"A1TPL1", reinterpret_cast<Routine>(&a1tpl1)},
    {"A1TPL2", reinterpret_cast<Routine>(&a1tpl2)},
    {"A1TPEP", reinterpret_cast<Routine>(&a1tpep)},
    {"A1TPV0", reinterpret_cast<Routine>(&a1tpv0)},
    {"A1TPV1", reinterpret_cast<Routine>(&a1tpv1)},
    {"A1TPT1", reinterpret_cast<Routine>(&a1tpt1)},
    {"A1TPT0", reinterpret_cast<Routine>(&a1tpt0)},
    {"A1TPC0", reinterpret_cast<Routine>(&a1tpc0)},
    {"A1TPC1", reinterpret_cast<Routine>(&a1tpc1)},
    {"A1TPA3", reinterpret_cast<Routine>(&a1tpa3)},
    {"A1TPA4", reinterpret_cast<Routine>(&a1tpa4)},
    {"A1TIG4", reinterpret_cast<Routine>(&a1tig4)},
    {"A1TIG8", reinterpret_cast<Routine>(&a1tig8)},
    {"A1TAG0", reinterpret_cast<Routine>(&a1tag0)},
    {"A1TG02", reinterpret_cast<Routine>(&a1tg02)},
    {"A1TG04", reinterpret_cast<Routine>(&a1tg04)},
    {"A1TG11", reinterpret_cast<Routine>(&a1tg11)},
    {"A1TG03", reinterpret_cast<Routine>(&a1tg03)},
    {"A1TG19", reinterpret_cast<Routine>(&a1tg19)},
    {"A1TIV1", reinterpret_cast<Routine>(&a1tiv1)},
    {"A1TBV4", reinterpret_cast<Routine>(&a1tbv4)},
    {"A1TBVC", reinterpret_cast<Routine>(&a1tbvc)},
    {"A1TIG1", reinterpret_cast<Routine>(&a1tig1)},
    {"A1TAV0", reinterpret_cast<Routine>(&a1tav0)},
    {"A1TGG5", reinterpret_cast<Routine>(&a1tgg5)},
    {"A1TBV6", reinterpret_cast<Routine>(&a1tbv6)},
    {"A1TG06", reinterpret_cast<Routine>(&a1tg06)},
    {"A1TG08", reinterpret_cast<Routine>(&a1tg08)},
    {"A1TAVI", reinterpret_cast<Routine>(&a1tavi)},
    {"A1TGVI", reinterpret_cast<Routine>(&a1tgvi)},
    {"A1TLID", reinterpret_cast<Routine>(&a1tlid)},
    {"A1TAV4", reinterpret_cast<Routine>(&a1tav4)},
    {"A1TGV0", reinterpret_cast<Routine>(&a1tgv0)},
    {"A1TGV1", reinterpret_cast<Routine>(&a1tgv1)},
    {"A1TVV2", reinterpret_cast<Routine>(&a1tvv2)},
    {"A1TBVV", reinterpret_cast<Routine>(&a1tbvv)},
    {"A1TNVB", reinterpret_cast<Routine>(&a1tnvb)},
    {"A1TGV2", reinterpret_cast<Routine>(&a1tgv2)},
    {"A1TGV5", reinterpret_cast<Routine>(&a1tgv5)},
    {"A1TG97", reinterpret_cast<Routine>(&a1tg97)},
    {"A1TNVP", reinterpret_cast<Routine>(&a1tnvp)},
    {"A1TAV1", reinterpret_cast<Routine>(&a1tav1)},
    {"A1TAV2", reinterpret_cast<Routine>(&a1tav2)},
    {"A1TAV3", reinterpret_cast<Routine>(&a1tav3)},
    {"A1TG07", reinterpret_cast<Routine>(&a1tg07)},
    {"A1TG93", reinterpret_cast<Routine>(&a1tg93)},
    {"A1TG94", reinterpret_cast<Routine>(&a1tg94)},
    {"A1TG91", reinterpret_cast<Routine>(&a1tg91)},
    {"A1TG98", reinterpret_cast<Routine>(&a1tg98)},
    {"A1TG95", reinterpret_cast<Routine>(&a1tg95)},
    {"A1TG22", reinterpret_cast<Routine>(&a1tg22)},
    {"A1TG00", reinterpret_cast<Routine>(&a1tg00)},
    {"A1TGG1", reinterpret_cast<Routine>(&a1tgg1)},
    {"A1TGG0", reinterpret_cast<Routine>(&a1tgg0)},
    {"A1TINT", reinterpret_cast<Routine>(&a1tint)},
    {"A1TIV2", reinterpret_cast<Routine>(&a1tiv2)},
    {"A1TIZ0", reinterpret_cast<Routine>(&a1tiz0)},
    {"A1TIZ1", reinterpret_cast<Routine>(&a1tiz1)},
    {"A1TIV3", reinterpret_cast<Routine>(&a1tiv3)},
    {"A1TIV4", reinterpret_cast<Routine>(&a1tiv4)},
    {"A1TIV6", reinterpret_cast<Routine>(&a1tiv6)},
    {"A1TIV7", reinterpret_cast<Routine>(&a1tiv7)},
    {"A1TAV7", reinterpret_cast<Routine>(&a1tav7)},
    {"A1TBV1", reinterpret_cast<Routine>(&a1tbv1)},
    {"A1TBVI", reinterpret_cast<Routine>(&a1tbvi)},
    {"A1TBV0", reinterpret_cast<Routine>(&a1tbv0)},
    {"A1TBV7", reinterpret_cast<Routine>(&a1tbv7)},
    {"A1TBVP", reinterpret_cast<Routine>(&a1tbvp)},
    {"A1TB94", reinterpret_cast<Routine>(&a1tb94)},
    {"A1TBCR", reinterpret_cast<Routine>(&a1tbcr)},
    {"A1TBCS", reinterpret_cast<Routine>(&a1tbcs)},
    {"A1TCUT", reinterpret_cast<Routine>(&a1tcut)},
    {"A1TCVC", reinterpret_cast<Routine>(&a1tcvc)},
    {"A1TG55", reinterpret_cast<Routine>(&a1tg55)},
    {"A1TGMM", reinterpret_cast<Routine>(&a1tgmm)},
    {"A1TSYN", reinterpret_cast<Routine>(&a1tsyn)},
    {"A1TCV1", reinterpret_cast<Routine>(&a1tcv1)},
    {"A1TNVU", reinterpret_cast<Routine>(&a1tnvu)},
    {"A1TNG0", reinterpret_cast<Routine>(&a1tng0)},
    {"A1TNG1", reinterpret_cast<Routine>(&a1tng1)},
    {"A1TNZ0", reinterpret_cast<Routine>(&a1tnz0)},
    {"A1TNC0", reinterpret_cast<Routine>(&a1tnc0)},
    {"A1TNG2", reinterpret_cast<Routine>(&a1tng2)},
    {"A1TNG3", reinterpret_cast<Routine>(&a1tng3)},
    {"A1TNVD", reinterpret_cast<Routine>(&a1tnvd)},
    {"A1TNVA", reinterpret_cast<Routine>(&a1tnva)},
    {"A1TNV7", reinterpret_cast<Routine>(&a1tnv7)},
    {"A1TNV8", reinterpret_cast<Routine>(&a1tnv8)},
    {"A1TNV9", reinterpret_cast<Routine>(&a1tnv9)},
    {"A1TVV0", reinterpret_cast<Routine>(&a1tvv0)},
    {"A1TVV1", reinterpret_cast<Routine>(&a1tvv1)},
    {"A1TGT0", reinterpret_cast<Routine>(&a1tgt0)},
    {"A1TGT1", reinterpret_cast<Routine>(&a1tgt1)},
    {"A1TGSU", reinterpret_cast<Routine>(&a1tgsu)},
    {"A1TNV2", reinterpret_cast<Routine>(&a1tnv2)},
    {"A1TNS0", reinterpret_cast<Routine>(&a1tns0)},
    {"A1TGVO", reinterpret_cast<Routine>(&a1tgvo)},
    {"A1TGVN", reinterpret_cast<Routine>(&a1tgvn)},
    {"A1TGVF", reinterpret_cast<Routine>(&a1tgvf)},
    {"A1TGVC", reinterpret_cast<Routine>(&a1tgvc)},
    {"A1TGVB", reinterpret_cast<Routine>(&a1tgvb)},
    {"A1TGV8", reinterpret_cast<Routine>(&a1tgv8)},
    {"A1TGV7", reinterpret_cast<Routine>(&a1tgv7)},
    {"A1TGV6", reinterpret_cast<Routine>(&a1tgv6)},
    {"A1TGV4", reinterpret_cast<Routine>(&a1tgv4)},
    {"A1TGV3", reinterpret_cast<Routine>(&a1tgv3)},
    {"A1TCVA", reinterpret_cast<Routine>(&a1tcva)},
    {"A1TCVI", reinterpret_cast<Routine>(&a1tcvi)},
    {"A1TCV3", reinterpret_cast<Routine>(&a1tcv3)},
    {"A1TMT0", reinterpret_cast<Routine>(&a1tmt0)},
    {"A1TPBN", reinterpret_cast<Routine>(&a1tpbn)},
    // Steps of the view panels: names, parameters, callouts and texts.
    {"A1TGID", reinterpret_cast<Routine>(&a1tgid)},
    {"A1TGPR", reinterpret_cast<Routine>(&a1tgpr)},
    {"A1TGMS", reinterpret_cast<Routine>(&a1tgms)},
    {"A1TGG4", reinterpret_cast<Routine>(&a1tgg4)},
    {"A1TGDE", reinterpret_cast<Routine>(&a1tgde)},
    {"A1TGAP", reinterpret_cast<Routine>(&a1tgap)},
    {"A1TGC0", reinterpret_cast<Routine>(&a1tgc0)},
    {"A1TGC1", reinterpret_cast<Routine>(&a1tgc1)},
    {"A1TGP0", reinterpret_cast<Routine>(&a1tgp0)},
    {"A1TGF0", reinterpret_cast<Routine>(&a1tgf0)},
    {"A1TGA7", reinterpret_cast<Routine>(&a1tga7)},
    {"A1TGCS", reinterpret_cast<Routine>(&a1tgcs)},
    {"A1TGCR", reinterpret_cast<Routine>(&a1tgcr)},
    {"A1TIUS", reinterpret_cast<Routine>(&a1tius)},
    // View selection, frame choices, levels and attributes, switches.
    {"A1TG99", reinterpret_cast<Routine>(&a1tg99)},
    {"A1TG34", reinterpret_cast<Routine>(&a1tg34)},
    {"A1TG30", reinterpret_cast<Routine>(&a1tg30)},
    {"A1TG31", reinterpret_cast<Routine>(&a1tg31)},
    {"A1TG32", reinterpret_cast<Routine>(&a1tg32)},
    {"A1TNF0", reinterpret_cast<Routine>(&a1tnf0)},
    {"A1TG53", reinterpret_cast<Routine>(&a1tg53)},
    {"A1TG50", reinterpret_cast<Routine>(&a1tg50)},
    {"A1TG51", reinterpret_cast<Routine>(&a1tg51)},
    {"A1TG52", reinterpret_cast<Routine>(&a1tg52)},
    {"A1TG54", reinterpret_cast<Routine>(&a1tg54)},
    {"A1TG68", reinterpret_cast<Routine>(&a1tg68)},
    {"A1TG67", reinterpret_cast<Routine>(&a1tg67)},
    {"A1TG60", reinterpret_cast<Routine>(&a1tg60)},
    {"A1TG61", reinterpret_cast<Routine>(&a1tg61)},
    {"A1TG65", reinterpret_cast<Routine>(&a1tg65)},
    {"A1TG66", reinterpret_cast<Routine>(&a1tg66)},
    {"A1TG63", reinterpret_cast<Routine>(&a1tg63)},
    {"A1TG62", reinterpret_cast<Routine>(&a1tg62)},
    {"A1TG64", reinterpret_cast<Routine>(&a1tg64)},
    {"A1TG14", reinterpret_cast<Routine>(&a1tg14)},
    {"A1TG12", reinterpret_cast<Routine>(&a1tg12)},
    {"A1TG13", reinterpret_cast<Routine>(&a1tg13)},
    {"A1TG10", reinterpret_cast<Routine>(&a1tg10)},
    {"A1TG09", reinterpret_cast<Routine>(&a1tg09)},
    {"A1TZK2", reinterpret_cast<Routine>(&a1tzk2)},
    {"A1TZK1", reinterpret_cast<Routine>(&a1tzk1)},
    {"A1TZVD", reinterpret_cast<Routine>(&a1tzvd)},
    {"A1TBLK", reinterpret_cast<Routine>(&a1tblk)},
    // Callout panel steps.
    {"A1TGA9", reinterpret_cast<Routine>(&a1tga9)},
    {"A1TNC5", reinterpret_cast<Routine>(&a1tnc5)},
    {"A1TIV9", reinterpret_cast<Routine>(&a1tiv9)},
    {"A1TIR0", reinterpret_cast<Routine>(&a1tir0)},
    {"A1TNR0", reinterpret_cast<Routine>(&a1tnr0)},
    {"A1TIVP", reinterpret_cast<Routine>(&a1tivp)},
    {"A1TNVK", reinterpret_cast<Routine>(&a1tnvk)},
    {"A1TMZ1", reinterpret_cast<Routine>(&a1tmz1)},
    {"A1TMZ0", reinterpret_cast<Routine>(&a1tmz0)},
    {"A1TMSF", reinterpret_cast<Routine>(&a1tmsf)},
    {"A1TMR1", reinterpret_cast<Routine>(&a1tmr1)},
    {"A1TMRI", reinterpret_cast<Routine>(&a1tmri)},
    {"A1TMR0", reinterpret_cast<Routine>(&a1tmr0)},
    {"A1TMR3", reinterpret_cast<Routine>(&a1tmr3)},
    {"A1TMR2", reinterpret_cast<Routine>(&a1tmr2)},
    {"A1TMV5", reinterpret_cast<Routine>(&a1tmv5)},
    {"A1TMV4", reinterpret_cast<Routine>(&a1tmv4)},
    {"A1TMV1", reinterpret_cast<Routine>(&a1tmv1)},
    {"A1TMV0", reinterpret_cast<Routine>(&a1tmv0)},
    {"A1TMP0", reinterpret_cast<Routine>(&a1tmp0)},
    {"A1TMP1", reinterpret_cast<Routine>(&a1tmp1)},
    {"A1TMP2", reinterpret_cast<Routine>(&a1tmp2)},
    {"A1TEPL", reinterpret_cast<Routine>(&a1tepl)},
    {"A1TFLS", reinterpret_cast<Routine>(&a1tfls)},
    {"A1TFL1", reinterpret_cast<Routine>(&a1tfl1)},
    {"A1TDPL", reinterpret_cast<Routine>(&a1tdpl)},
    {"A1TLI1", reinterpret_cast<Routine>(&a1tli1)},
    {"A1TEUS", reinterpret_cast<Routine>(&a1teus)},
    {"A1TMV3", reinterpret_cast<Routine>(&a1tmv3)},
    {"A1TM10", reinterpret_cast<Routine>(&a1tm10)},
    {"A1TG96", reinterpret_cast<Routine>(&a1tg96)},
    {"A1TML1", reinterpret_cast<Routine>(&a1tml1)},
    {"A1TME0", reinterpret_cast<Routine>(&a1tme0)},
    // The current-view panel and the callbacks of the segments, panels and items left.
    {"A1TAV5", reinterpret_cast<Routine>(&a1tav5)},
    {"A1TIV5", reinterpret_cast<Routine>(&a1tiv5)},
    {"A1TBVU", reinterpret_cast<Routine>(&a1tbvu)},
    {"A1TBV9", reinterpret_cast<Routine>(&a1tbv9)},
    {"A1TBV5", reinterpret_cast<Routine>(&a1tbv5)},
    {"A1TBF0", reinterpret_cast<Routine>(&a1tbf0)},
    {"A1TBUS", reinterpret_cast<Routine>(&a1tbus)},
    {"A1TBVD", reinterpret_cast<Routine>(&a1tbvd)},
    {"A1TBV2", reinterpret_cast<Routine>(&a1tbv2)},
    {"A1TBVS", reinterpret_cast<Routine>(&a1tbvs)},
    {"A1TBVA", reinterpret_cast<Routine>(&a1tbva)},
    {"A1TBS0", reinterpret_cast<Routine>(&a1tbs0)},
    {"A1TZT0", reinterpret_cast<Routine>(&a1tzt0)},
    {"A1TZP0", reinterpret_cast<Routine>(&a1tzp0)},
    {"A1TCV0", reinterpret_cast<Routine>(&a1tcv0)},
    {"A1TCUS", reinterpret_cast<Routine>(&a1tcus)},
    {"A1TCP1", reinterpret_cast<Routine>(&a1tcp1)},
    {"A1TCP2", reinterpret_cast<Routine>(&a1tcp2)},
    {"A1TCID", reinterpret_cast<Routine>(&a1tcid)},
    {"A1TSVU", reinterpret_cast<Routine>(&a1tsvu)},
    {"A1TSCU", reinterpret_cast<Routine>(&a1tscu)},
    {"A1TAVP", reinterpret_cast<Routine>(&a1tavp)},
    {"A1TSV0", reinterpret_cast<Routine>(&a1tsv0)},
    {"A1TSIA", reinterpret_cast<Routine>(&a1tsia)},
    {"A1TL8U", reinterpret_cast<Routine>(&a1tl8u)},
    {"A1TL7U", reinterpret_cast<Routine>(&a1tl7u)},
    {"A1TS7U", reinterpret_cast<Routine>(&a1ts7u)},
    {"A1TTC0", reinterpret_cast<Routine>(&a1ttc0)},
    {"A1TCC0", reinterpret_cast<Routine>(&a1tcc0)},
    {"A1TCVU", reinterpret_cast<Routine>(&a1tcvu)},
    {"A1TZSM", reinterpret_cast<Routine>(&a1tzsm)},
    {"A1TZSA", reinterpret_cast<Routine>(&a1tzsa)},
    // The branch predicates.
    {"A1TZVE", reinterpret_cast<Routine>(&a1tzve)},
    {"A1TZVC", reinterpret_cast<Routine>(&a1tzvc)},
    {"A1TZVA", reinterpret_cast<Routine>(&a1tzva)},
    {"A1TZV9", reinterpret_cast<Routine>(&a1tzv9)},
    {"A1TZV8", reinterpret_cast<Routine>(&a1tzv8)},
    {"A1TZV7", reinterpret_cast<Routine>(&a1tzv7)},
    {"A1TZV3", reinterpret_cast<Routine>(&a1tzv3)},
    {"A1TZP1", reinterpret_cast<Routine>(&a1tzp1)},
    {"A1TZC1", reinterpret_cast<Routine>(&a1tzc1)},
    {"A1TZC0", reinterpret_cast<Routine>(&a1tzc0)},
    {"A1TZC3", reinterpret_cast<Routine>(&a1tzc3)},
    {"A1TZC2", reinterpret_cast<Routine>(&a1tzc2)},
    {"A1TZ94", reinterpret_cast<Routine>(&a1tz94)},
    {"A1TZ93", reinterpret_cast<Routine>(&a1tz93)},
    {"A1TZ98", reinterpret_cast<Routine>(&a1tz98)},
    {"A1TZ99", reinterpret_cast<Routine>(&a1tz99)},
    {"A1TZFV", reinterpret_cast<Routine>(&a1tzfv)},
    {"A1TZFV1", reinterpret_cast<Routine>(&a1tzfv1)},
    {"A1TZFD", reinterpret_cast<Routine>(&a1tzfd)},
    {"A1TMF8", reinterpret_cast<Routine>(&a1tmf8)},
    {"A1TMF9", reinterpret_cast<Routine>(&a1tmf9)},
    {"A1TMF4", reinterpret_cast<Routine>(&a1tmf4)},
    {"A1TMF1", reinterpret_cast<Routine>(&a1tmf1)},
    // The host's task routines, which the program calls like the module's own.
    {"TGORAZ", reinterpret_cast<Routine>(&tgoraz)},   {"TGOSET0", reinterpret_cast<Routine>(&tgoset0)},
    {"TGOSET1", reinterpret_cast<Routine>(&tgoset1)}, {"TGOSET2", reinterpret_cast<Routine>(&tgoset2)},
    {"TGOSET3", reinterpret_cast<Routine>(&tgoset3)}, {"TGOSET4", reinterpret_cast<Routine>(&tgoset4)},
    {"TGOSET9", reinterpret_cast<Routine>(&tgoset9)}, {"TGOEVT", reinterpret_cast<Routine>(&tgoevt)},
    {"TGOMDR", reinterpret_cast<Routine>(&tgomdr)},   {"TGKAVL0", reinterpret_cast<Routine>(&tgkavl0)},
    {"TGKAVL1", reinterpret_cast<Routine>(&tgkavl1)}, {"TGOCOP", reinterpret_cast<Routine>(&tgocop)},
    {"TGKCUR0", reinterpret_cast<Routine>(&tgkcur0)},
};

// Joins the list of names in viewgen::kRoutineNames with the addresses in kKnown, on the first
// call; later calls return the same array. The first call comes from the initializer of lmfonc,
// before mtqdx can use it. kKnown has to stay defined above lmfonc, because objects of one source
// file that need initializing at run time are initialized in the order of their definitions. To
// make a routine callable by name, add its pair to kKnown; nothing here needs to change.
const std::array<FunctionEntry, kRoutines + 2>& table() {
    // The static keeps the array at one address until the program ends, which lmfonc relies on
    // since it stores a bare pointer to the first entry. The deduced type has to be the array type
    // of the signature: with a list of another length the return would not compile, as std::array
    // of one size does not convert to another.
    static const auto t = host::dialogue::function_table(viewgen::kRoutineNames, kKnown);
    // Returned by reference on purpose: with a copy, data() in the initializer of lmfonc would
    // point into a temporary that is gone at the end of that statement.
    return t;
}

// Work areas that belong to the monitor for the life of the module.
int g_routine_work[kRoutines];
// Passed as work2, next to the count two, so its factor 2 has to follow that count. Like the other
// work areas it has static storage: it starts as zeros, keeps its contents between calls and stays
// valid after mtqdx has returned, which a local array would not.
unsigned char g_entry_work[2 * 16];
// As long as the member text passed just before it: two names of 8 characters make 16 bytes.
unsigned char g_member_work[16];
unsigned char g_menu_work[8];

}  // namespace

extern "C" {

// The pointer is null until this initializer has run, so initializers in other source files must
// not count on it. The pointer itself is not const, and gggg52 passes its address rather than its
// value, so gggg53 reaches the table through one more indirection. It has external linkage with a
// C name, so renaming it changes a symbol that other modules can link to.
const FunctionEntry* lmfonc = table().data();

// Passes its arguments on to gggg53 in the same order and adds the function table, which is how
// the caller can register a program without knowing of lmfonc. Counts and lengths come by address,
// the tables as bare pointers without a check, so each count has to fit the table it belongs to.
// The four sizes at the end have no names and are not used.
int gggg52(const int* segments, const void* code_segments, const void* pool_segments, const int* instructions,
           const void* code, const int* pool_size, const char* pool, const int* routines, const int* name_len,
           const char* names, void* work1, const int* zero, void* work2, const int* two, const char* members,
           void* work3, std::size_t, std::size_t, std::size_t, std::size_t) {
    // The address of lmfonc goes in between work3 and the trailing sizes. Those sizes are the
    // constants 1, 1, 8, 8, whatever the caller gave, so a change of the name length has to be
    // made here as well as in mtqdx.
    gggg53(segments, code_segments, pool_segments, instructions, code, pool_size, pool, routines, name_len, names,
           work1, zero, work2, two, members, work3, &lmfonc, 1, 1, 8, 8);
    return 0;
}

// Announces the program, registers its code and tables through gggg52, runs the test steps, and
// last hands over the commands and menus through gggg60. The tables are not copied here: the calls
// get pointers into the storage behind program_tables, which has to stay in place while the
// monitor reads it. The routine is itself an entry of kKnown, so the table it registers holds its
// own address too.
int mtqdx() {
    const host::dialogue::Tables& t = viewgen::program_tables();
    std::puts("");
    // Standard output may be buffered; the flush puts the line out before gggg30 and the calls
    // after it run.
    std::fflush(stdout);
    // The length is given explicitly, so the text has to fill it: 4 characters and 4 blanks make
    // 8. Without the blanks the literal would have 5 bytes with its terminator, and a read of 8
    // would run past its end.
    gggg30("V4R1    ", 8);
    // Each number gets a variable of its own because gggg52 takes addresses. The pool size is
    // narrowed from an unsigned size to int and so has to stay within the range of int.
    const int segments = t.segments, instructions = t.instructions, pool = int(t.pool.size());
    // The name length of 8 is the width of one entry in the packed routine names: entry k, counted
    // from 0, starts at character 8 * k. The variable zero serves both registration calls.
    const int routines = t.routines, name_len = 8, zero = 0, two = 2;
    // The member text is packed, with no separators: "VGNHELP " is at offset 0 and "VGNERRS " at
    // offset 8, each 7 letters with a blank to make 8. Dropping the first blank would shift the
    // second name. A third name would need the count two, the text and both of its work areas
    // extended together.
    gggg52(&segments, t.code_segments.data(), t.pool_segments.data(), &instructions, t.code.data(), &pool,
           t.pool.data(), &routines, &name_len, t.routine_names.data(), g_routine_work, &zero, g_entry_work, &two,
           "VGNHELP VGNERRS ", g_member_work, 1, 8, 8, 8);
    // The test steps of the program decide which of a block's prompts are offered.
    host::dialogue::test_guards();
    // The slot count is one less than entry_count: 10 entries give 9, and an empty table would
    // give -1, so the program tables need at least one entry. The word length is passed twice
    // below, for the command words and for the segment names, so changing it affects both.
    const int groups = t.group_count, words = t.words, word_len = 8, slots = t.entry_count - 1;
    // Here names counts the segment names, unlike the parameter of that name in gggg52, which is
    // the text of the routine names.
    const int menus = t.menu_count, names = t.names;
    // Each count stands directly before its table, or before the word length and then the table.
    // The counts are all passed as const int*, so two of them exchanged by mistake would still
    // compile.
    gggg60(&groups, t.groups.data(), &words, &word_len, t.command_words.data(), &slots, t.menu_entries.data(), &menus,
           t.menus.data(), &names, &word_len, t.segment_names.data(), &zero, g_menu_work, 8, 8);
    // The result is 0 on every path, so a caller learns nothing from it about how the registration
    // went.
    return 0;
}

}  // extern "C"
