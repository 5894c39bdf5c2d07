// Questions of the drafting-view steps to other host applications (see services_applications.h).
#include "host/drafting/services_applications.h"

#include <string>

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/model/internal.h"

namespace {

// Keeps one record of sheet-metal answers for the whole process and replies from it.
// set_sheet_metal replaces the record, and the query routines read it after entering the journal.
// The part counts do not depend on the model's content; the model is only checked to be valid.
struct SheetMetal {
    bool installed = false;
    bool flat_patterns = false;
    int drafting_parts = 0;
    int drawing_parts = 0;
};

SheetMetal& sheet_metal() {
    static SheetMetal s;
    return s;
}

// The parts of a model that holds one; the journal may fail the question.
int sheet_metal_parts(const char* routine, const int* n, int parts, int* answer, int* ier) {
    *answer = 0;
    if (int e = host::journal::enter(routine)) return host::fail(ier, e);
    if (!host::model::model_arg(n, ier)) return host::kFailed;
    *answer = parts;
    return host::succeed(ier);
}

}  // namespace

namespace host::drafting {
void set_sheet_metal(bool installed, bool flat_patterns, int drafting_parts, int drawing_parts) {
    // All four values are replaced together, so a caller changing one must pass the others again.
    sheet_metal() = {installed, flat_patterns, drafting_parts, drawing_parts};
}
}  // namespace host::drafting

extern "C" {

// There is no ier here, so a journal failure reads as "not installed". The journal is asked first,
// so the call is entered even when the answer is 0.
int ibaxshp() { return host::journal::enter("IBAXSHP") == 0 && sheet_metal().installed ? 1 : 0; }
int ibaxfmi() { return host::journal::enter("IBAXFMI") == 0 && sheet_metal().flat_patterns ? 1 : 0; }

int a10smq(const int* n, int* answer, int* ier) {
    return sheet_metal_parts("A10SMQ", n, sheet_metal().drafting_parts, answer, ier);
}

int a8tprt(const int* n, int* answer, int* ier) {
    return sheet_metal_parts("A8TPRT", n, sheet_metal().drawing_parts, answer, ier);
}

int g6ares(const int* mode, int* ier) {
    if (int e = host::journal::enter("G6ARES", std::to_string(*mode))) return host::fail(ier, e);
    return host::succeed(ier);
}

}  // extern "C"
