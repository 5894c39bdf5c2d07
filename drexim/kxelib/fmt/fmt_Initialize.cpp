// The FMT catalogue and the registration of the standard directives.
#include <cstring>
#include <iterator>

#include "kxelib/fmt/fmt_int.h"

// Only the texts with a nested directive such as %<TF> begin with '+'; the others begin with a
// space. Precisions such as %.3s cut fields out of one longer ctime string, so they must stay with
// the offsets the date and time directives pass. The TF and DTF texts take %s for type and form
// because fmt__AppendTF may write a wildcard as "*".
const char* const fmt___Text[] = {
    " %.3s, %.3s %.2s, %.4s",
    " %.8s",
    " The following message was issued %d time(s)",
    " and suppressed after %d time(s)",
    " \n",
    " No errors.\n",
    " Information: %d\nStatus:      %d\nWarning:     %d\nError:       %d\nFatal:       %d\n",
    " %02d:%02d:%02d",
    " %s:%s",
    " #%ld:%ld",
    "+TF = %<TF>, PTR = %<PTR>\n",
    " 0x%lx",
    " %s:%s:%s",
    "  Name                                                                    Count\n"
    "------------------------------------------------------------------------------\n",
    "  %-69s   %5d\n",
    " ------------------------------------------------------------------------------\n"
    "                                                              Total      %5d\n",
    " No model active.\n",
    "+IGES %<TF> %s DE#%ld",
    " DXF %s handle:%s",
    " STEP %s PFID #%ld",
    " VDAFS %s name:%s",
    "+MDA %s model:entity %<PTR>",
};

// Entries stand in the order of the FMT_ codes, and the last number picks the text: FMT_MDA_ORIG
// ends in 0x16, 22, so it is the 22nd entry with index 21. A new message goes at the end of both
// tables.
const KXX_MESSAGE fmt___Message[] = {
    {"CURDATE", KXX_EXC_NONE, 0},      {"CURTIME", KXX_EXC_NONE, 1},
    {"ERRORTOTAL", KXX_EXC_NONE, 2},   {"ERRORISSUE", KXX_EXC_NONE, 3},
    {"ERRORTERM", KXX_EXC_NONE, 4},    {"NOERROR", KXX_EXC_NONE, 5},
    {"ERRORSUMMARY", KXX_EXC_NONE, 6}, {"ELAPSEDTIME", KXX_EXC_NONE, 7},
    {"TF", KXX_EXC_NONE, 8},           {"PTR", KXX_EXC_NONE, 9},
    {"TEST", KXX_EXC_NONE, 10},        {"PTR2", KXX_EXC_NONE, 11},
    {"DTF", KXX_EXC_NONE, 12},         {"ENTITYHEADER", KXX_EXC_NONE, 13},
    {"ENTITYCOUNT", KXX_EXC_NONE, 14}, {"ENTITYTOTAL", KXX_EXC_NONE, 15},
    {"NOMODEL", KXX_EXC_NONE, 16},     {"IGES_ORIG", KXX_EXC_NONE, 17},
    {"DXFI_ORIG", KXX_EXC_NONE, 18},   {"STEP_ORIG", KXX_EXC_NONE, 19},
    {"VDAF_ORIG", KXX_EXC_NONE, 20},   {"MDA_ORIG", KXX_EXC_NONE, 21},
};

extern const KXX_MODULE fmt = kxx_Catalogue(FMT_ID, "FMT", fmt___Text, fmt___Message);

KXX_CODE fmt_Initialize() {
    kxx__Register(fmt);
    // Each name is what a text writes between %< and >, so renaming one breaks the texts that use
    // it. The table is static, so its entries outlive this call.
    static const FMT_DIRECTIVE_ENTRY directives[] = {
        {"CurDate", fmt__GetCurDate},
        {"CurTime", fmt__GetCurTime},
        {"ErrorSummary", fmt__GetErrorSummary},
        {"ElapsedCPU", fmt__GetElapsedCPU},
        {"ElapsedClock", fmt__GetElapsedClock},
        {"TF", fmt__GetTF},
        {"DTF", fmt__GetDTF},
        {"PTR", fmt__GetPTR},
        {"PTR2", fmt__GetPTR2},
        {"ModelList", fmt__GetModelList},
        {"OrigDesc", fmt__GetOrig},
    };
    fmt__Register(directives, static_cast<int>(std::size(directives)));
    return 0;
}
