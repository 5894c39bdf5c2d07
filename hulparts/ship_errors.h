#pragma once
// How the routines of the module end: a failure names the routine on the ship-structure error
// stack; an error code set without failing carries no parameters; a pending error is reported and
// the host decides whether it stands.
#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/ship/ship_services.h"

namespace hulparts {

// The codes the structure routines set (their message texts are the host's).
inline constexpr int kErrNotFound = 20002;   // a name, title or record not found; a field of the wrong type
inline constexpr int kErrBadRequest = 20003;  // an argument out of range, a stack of the wrong items
inline constexpr int kErrBadRecord = 20004;   // a record or field not as stored or expected

// Fails, with the routine's 8-character name added to the ship-structure error stack.
inline int failed(int* ier, const char* name) {
    j70xer(ier, name, 8);
    return host::kFailed;
}

// Sets ier to code with no parameters; true only when attaching them failed.
inline int set_code(int* ier, int code) {
    *ier = code;
    const int zero = 0;
    return guepar(ier, &zero, nullptr, &zero, nullptr, &zero, nullptr, nullptr, 0);
}

// Reports a pending error in ier: failure (named, when a name is given) when it still stands.
inline int report(int* ier, const char* name) {
    if (*ier == 0) return host::kOk;
    if (!gueror(ier)) return host::kOk;
    return name ? failed(ier, name) : host::kFailed;
}

// Sets a code with no parameters and reports it: failure (named) when the host lets it stand.
inline int raise_and_report(int* ier, int code, const char* name) {
    if (set_code(ier, code)) return failed(ier, name);
    return report(ier, name);
}

}  // namespace hulparts
