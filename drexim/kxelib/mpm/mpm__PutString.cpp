/*
 * Writes one line to the given console stream and to the open log, unless the merged options
 * suppress either.
 */
#include "kxelib/mpm/mpm_int.h"

KXX_CODE mpm__PutString(int options, const char* line, std::FILE* stream) {
    options |= mpm__Option;
    const MPM_OUTPUT output = mpm__Output ? mpm__Output : mpm__DefaultOutput;
    if (!(options & MPM_NOCONSOLE) && stream) output(line, stream);
    if (!(options & MPM_NOLOG) && mpm__Stream) output(line, mpm__Stream);
    return 0;
}
