// The host's services around reading a model into the work area.
#include "host/mmsession/work_area.h"

#include "host/callconv.h"
#include "host/journal/journal.h"
#include "host/mmsession/internal.h"
#include "host/mmsession/models.h"
#include "host/mmsession/objects.h"

namespace host::mmsession {
namespace {
int& read_only_loading() {
    static int state = 2;
    return state;
}
}  // namespace

void set_read_only_loading(int state) { read_only_loading() = state; }
void reset_work_area() { read_only_loading() = 2; }

}  // namespace host::mmsession

using namespace host::mmsession;

extern "C" {

int ldmxrom(int* state) {
    *state = read_only_loading();
    return host::journal::enter("LDMXROM") ? 1 : 0;
}

int mdlam(const int* number, int* visu, int* state, int* ier) {
    *visu = *state = 0;
    if (int e = host::journal::enter("MDLAM")) return host::fail(ier, e);
    if (!loaded(*number)) return host::succeed(ier);
    if (mdlwa(number, visu, ier)) return host::kFailed;
    *state = *visu != 0 ? 1 : 0;
    return host::succeed(ier);
}

int mdlwget(int* warning) {
    const auto w = posted_warnings();
    *warning = w.empty() ? 0 : w.back();
    return host::journal::enter("MDLWGET") ? 1 : 0;
}

int rstrel(const int* model_object, int* ier) {
    if (int e = host::journal::enter("RSTREL")) return host::fail(ier, e);
    if (!object_live(*model_object)) return refuse(ier, err::kNoSuchObject, {*model_object});
    return host::succeed(ier);
}

}  // extern "C"
