// The routine-name list of the dialogue program: routine n of the program is entry n + 1 of the
// function table.
#include "hulfpdlg/hulfpdlg.h"

namespace hulfpdlg {

const char* const kRoutineNames[kRoutines] = {
    "IBLXOPT", "SHHFPIN", "SHHSFPP", "SHHSFP1", "TGKOBV0", "TGOSET2", "TGOSET9", "TGOSET7", "TGOSET3", "TGOSET0",
    "TGOSET1", "IBYVINT", "TGORAL",  "TGORAZ",  "TGKAVL0", "SHHVTFP", "SHHFCUO", "TGKHLT",  "SHHVTFS", "SHHSSOL",
    "SHHSLIS", "SHHDSOL", "IBYOCJS", "SHHOKC",  "SHHSOFP", "TGKAVL1", "TGKOBV1", "SHHSREP", "F4IMSL",  "F4DMSL",
    "F4PMSL",  "F4VMSL",  "F4NMSL",  "SHHTWS",  "SHHTWA",  "SHHSFP2", "SHHMSHA", "SHHPMV",  "SHHSWM",  "SHHSWD",
    "SHHSWR",  "SHHSWB",  "TGOSET4", "TGOSET5", "SHHVCMP", "SHHTL",   "SHHASF",  "TGOCOP",  "SHHFSAP", "IBLFHLT",
    "SHHCTP",  "SHHSPL",  "SHHDHP",  "SHHERA",  "SHHSST",  "TGOSET",  "SHHSPR",  "IBYOCSJ", "SHHAFP",  "SHHPFLT",
    "SHHFLG",  "TGOSET8", "TGOSET6", "SHHPFSP", "SHHRPIL", "SHHFSP",  "TGIOK1",  "SHHFPP",  "MTQDX",
};

}  // namespace hulfpdlg
