// The overlays of the current model around a drawing operation of the host: taken off before it
// and put back after it.
#include "host/mmsession/headers.h"
#include "host/mmsession/models.h"
#include "host/mmsession/references.h"
#include "host/model/model.h"
#include "multimdl/frame.h"
#include "multimdl/graph.h"
#include "multimdl/multimdl.h"

namespace {

// Whether the first call found a drawing among the overlays; kept for the second.
bool drawing_found = false;

// Whether the current model's header in `vir` counts overlays.
bool has_overlays() {
    namespace hm = host::model;
    if (hm::current() == 0) return false;
    const auto vir = host::mmsession::vir();
    const std::size_t at = static_cast<std::size_t>(hm::decale(25)) + host::mmsession::header::kOverlays;
    return at <= vir.size() && hm::get_int(vir[at - 1]) != 0;
}

bool drawing_overlay(int* found, int* ier) {
    int number = 0, type = 0, model = 0, missing = 0;
    static const int reserved = 0, drawing = 1;
    *found = 0;
    if (mdlcur(&number, &type, ier) != 0) return mmdl::session_step(1, "MDLCUR", ier);
    if (mdlqry(&number, &reserved, &model, &missing, ier)) return true;
    if (missing) return false;
    for (int n = 1;; ++n) {
        int overlay = 0, end = 0;
        if (ldm4dno(&model, &n, &overlay, &end, ier)) return true;
        if (end) return false;
        if (mdldro(&overlay, &drawing, found, ier)) return true;
        if (*found == 1) return false;
    }
}

}  // namespace

extern "C" {

int ovlgel(const int* mode, int* flag, int* ier) {
    if (*mode != 0 && *mode != 1) return host::kOk;
    mmdl::Frame f("OVLGEL", ier);
    *ier = 0;
    if (*mode == 0) {
        drawing_found = false;
        *flag = has_overlays() ? 1 : 0;
        if (*flag == 0) return f.ok();
        static const int zero = 0;
        datbon();
        datbevt(&zero, "NES", 3);
        datboff();
        int found = 0;
        if (drawing_overlay(&found, ier)) return f.fail();
        drawing_found = found == 1;
        if (drawing_found) {
            static const int minus_one = -1, one = 1;
            // The drawing operation that follows works on the current model, which the unloading
            // left on the meta model.
            if (mdlkill(&zero, &zero, &minus_one, &one, ier) || mmdl::work_model(ier)) return f.fail();
        } else {
            static const int no = 0, yes = 1;
            if (ovldel(&no, &yes, ier)) return f.fail();
        }
        return f.ok();
    }
    if (*flag == 0) return f.ok();
    if (drawing_found) {
        int number = 0, visu = 0;
        if (mmdl::session_step(giunum(&number), "GIUNUM", ier)) return f.fail();
        if (mdlwa(&number, &visu, ier)) return f.fail();
        static const int one = 1, zero = 0;
        if (mmdl::load_failed(mdlborn(&number, &visu, &one, &zero, &zero, &zero, ier), ier)) return f.fail();
        return f.ok();
    }
    datbon();
    const int failed = ovlres(ier);
    datboff();
    return failed != 0 || *ier != 0 ? f.fail() : f.ok();
}

}  // extern "C"
