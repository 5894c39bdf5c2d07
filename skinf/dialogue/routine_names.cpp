// The routine-name list of the dialogue program, in the order the segments first use them:
// routine n of the program is entry n + 1 of the function table.
#include "skinf/dialogue/dialogue.h"

namespace skinf::dialogue {

const char* const kRoutineNames[kRoutines] = {
    "SKUINI", "SKUFIN", "SKUCAI", "SKUMEX", "SKTUVW", "SKTEXT", "SKTSSK", "SKTCVC", "SKNSSK", "SKTIVC",
    "SKTCRW", "SKTCCP", "SKTEST", "SKNCPT", "SKBEXX", "SKTSSY", "SKNEXT", "SKTKSY", "SKTEEX", "SKTCR2",
    "SKTSF1", "SKNSF1", "SKTSF2", "SKNSF2", "SKTSF3", "SKNCSK", "SKTSKI", "SKTSK2", "SKUC1I", "SKTSBP",
    "SKNSBP", "SKUCNI", "SKURAI", "SKTSM1", "SKTSMA", "SKNSMA", "SKTSM2", "SKNSM2", "SKNCVC", "SKTRCP",
    "SKBCCV", "SKTSCC", "SKNSCC", "SKUR1I", "SKNSM1", "SKTSCV", "SKNSCV", "SKUBRK", "SKUSTD", "SKTSMP",
    "SKTCOL", "SKTLAY", "SKUCST", "SKTPAN", "SKTPRO", "SKTCHA", "SKTIMP", "SKTMOD", "SKNIMP", "SKTSVL",
    "SKTFVE", "SKNFVE", "SKBFIN", "SKTFIN", "SKBSFA", "SKTSFA", "SKTDFA", "SKTSCT", "SKTDCT", "SKBSPT",
    "SKTSPT", "SKTDPT", "SKTIND", "SKBFSS", "SKTSTX", "SKNSTX", "SKBFCA", "SKTFCV", "SKNFCA", "SKTVEC",
    "TGOSET1", "TGORAZ", "SKTOFF", "SKTNET", "SKTINV", "SKTMUS", "SKTEXE", "SKTDSU", "SKBERR", "SKTDEL",
    "SKNDEL", "TGOSET0", "SKNINT", "SKNINI", "SKNBAK", "SKNPNL", "SKNDMA", "SKNMVA", "SKNMVX", "SKNMVE",
    "SKNMVY", "SKNMVZ", "SKNINV", "SKVECT", "SKNDEC", "SKNAUT", "SKNTNO", "SKNSUR", "SKNRES", "SKNEND",
};

}  // namespace skinf::dialogue
