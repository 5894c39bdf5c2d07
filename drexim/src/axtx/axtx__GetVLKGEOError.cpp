/*
 * Expands the VLKGEOError directive of message texts into the host's own explanation of an error
 * number. Registration hangs the handler on the message system's directive tree; when a text uses
 * the directive, the handler takes the number from the message's arguments and appends the host's
 * lines and the severity to the result.
 */
#include <cstring>
#include <string>
#include <cstdlib>
#include <string_view>

#include "axtx/axtx.h"
#include "host/callconv.h"
#include "host/errors/severity.h"
#include "kxelib/mpm/mpm_int.h"

namespace {
// Appends one message of the family, formatted with its arguments, to the conversion's text.
void Append(MPM_CONVERSION* conv, KXX_CODE code, ...) {
    va_list args;
    va_start(args, code);
    char* text = nullptr;
    if (mpm__GetMessage(0, code, &text, &args) == 0 && text != nullptr) {
        mpm__Append(&conv->result, text);
    }
    // The text belongs to this function once fetched; it may still be null here, which free
    // accepts.
    std::free(text);
    va_end(args);
}
}  // namespace

int axtx__GetVLKGEOError(int, MPM_CONVERSION* conv, va_list* args) {
    // Read through the caller's list, so the arguments after the number, such as the routine name,
    // stay in place for the rest of the text.
    const int ier = va_arg(*args, int);
    if (ier == 7) mpm__SetError(MPM_ISSUENOW, AXTX_MODEL_FULL, MPM_FATAL);
    if (ier == 1997) mpm__SetError(MPM_ISSUENOW, AXTX_OUTSIDE_MODEL_DIMENSION, MPM_FATAL);
    char lines[kHostMessageLines * kHostMessageWidth];
    int count = 0;
    int severity = 0;
    guerlm(&ier, lines, &count, &severity, kHostMessageWidth);  // the length of one line
    if (count < 0) count = 0;
    // Keeps the loop below inside the buffer whatever count comes back.
    if (count > kHostMessageLines) count = kHostMessageLines;
    for (int i = 0; i < count; ++i) {
        // The lines are fixed-width fields without a terminator, so each is trimmed and copied
        // before it is used as a C string.
        const std::string line(host::rtrim(std::string_view(lines + i * kHostMessageWidth,
                                                            kHostMessageWidth)));
        Append(conv, AXTX_VLKGEO_ERROR, line.c_str());
    }
    Append(conv, AXTX_VLKGEO_SEVERITY, ier, severity);
    return 0;
}

void axtx__RegisterVLKGEOError() {
    // Does nothing until the directive tree exists.
    if (!mpm__SpecTree) return;
    std::memset(mpm__Spec.name, 0, sizeof mpm__Spec.name);
    std::strncpy(mpm__Spec.name, "VLKGEOError", sizeof mpm__Spec.name - 1);
    if (auto* spec = static_cast<MPM_SPEC*>(otm_AddObject(0, mpm__SpecTree, &mpm__Spec))) {
        // Set on the stored entry, not on the shared template.
        spec->directive = axtx__GetVLKGEOError;
    }
}
