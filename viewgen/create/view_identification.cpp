// The identification records of the view in work from the drafting standard: how it was made,
// with an identification text, and the text record placed above or below it.
#include <algorithm>
#include <cstring>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/drafting/records.h"
#include "host/drafting/services.h"
#include "host/drafting/view_records.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "viewgen/create/creation_course.h"
#include "viewgen/create/modification.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;
const int kIdentificationType = 2201;

// The length 8 is passed beside the key, so each key must be exactly eight characters, padded with
// blanks as in kKeys.
int standard_setting(const char* key, int* value, int* ier) {
    return a10rst(&kModel, key, value, ier, 8, sizeof(int));
}

int automatic_identifier(int value, int* ier) { return a10mst(&kModel, "IAUTOID ", &value, ier, 8, sizeof value); }

// The view's record of how it was made, with the automatic identification switched on around it.
int identification_record(int view, int display, int* ier) {
    if (automatic_identifier(1, ier)) return host::kFailed;
    const int r = [&] {
        const host::Fixed<80> zab("ZAB");
        const int zab_len = 3;
        int result = 0, length = 0;
        char text[80];
        host::pad(text, sizeof text);
        if (a10ais(&kModel, zab.data(), &zab_len, &result, text, &length, ier, zab.size(), sizeof text))
            return host::kFailed;
        // An answer of 1 from a10ais replaces the returned text with ZAB itself, its padding
        // included, and the length with 3.
        if (result == 1) {
            std::memcpy(text, zab.data(), sizeof text);
            length = zab_len;
        }
        // The length goes to a10cop beside an 80-character buffer, so a value outside 0 to 80 is
        // brought to the nearer bound.
        length = std::clamp(length, 0, int(sizeof text));
        const int open = 1, two = 2, type = kIdentificationType, size = int(sizeof text);
        int status = 0;
        if (a10com(&kModel, &open, &status, ier) ||
            a10cop(&kModel, &view, &type, text, &length, &display, "IEXACTP ", "IGRATT  ", &size, ier, sizeof text, 8,
                   8))
            return host::kFailed;
        // The status from a10msg is carried into the second a10com call, which follows the record
        // just as the call with 1 precedes it.
        a10msg(&status);
        return a10com(&kModel, &two, &status, ier);
    }();
    // Set back also after a failure: the standard would go on naming views by itself.
    int quiet = 0;
    // After a failed record the error of switching back goes to quiet, so ier still tells why the
    // record failed; after a good record it goes to ier and makes the step fail.
    automatic_identifier(0, r == host::kOk ? ier : &quiet);
    return r == host::kOk && *ier == 0 ? host::kOk : host::kFailed;
}

}  // namespace

extern "C" {

int a1tmv3() {
    static int ier;
    ier = 0;
    bool marker_removed = false;
    [&] {
        if (viewgen::read_integer("VAR_VIEW", &ier)) return;
        const int view = viewgen::a1sapi().integer;
        // The enumerators index both kKeys and v, so their order must match the order of the keys.
        enum { kIdent, kScale, kRotation, kPosition, kCallout, kChoo, kWfr, kThk, kTxt, kExact, kAttr, kAuto };
        static const char* const kKeys[12] = {"IIDENTP ", "ISCALEP ", "IROTATP ", "IPOSTXT ", "ICALLOP ", "ICHOO   ",
                                              "IWFR    ", "ITHK    ", "ITXT    ", "IEXACTP ", "IGRATT  ", "IAUTOUP "};
        int v[12] = {};
        for (int i = 0; i < 12; ++i)
            if (standard_setting(kKeys[i], &v[i], &ier)) return;
        // IAUTOUP 0 gives creation 1, which sets the view's flag to 1 if it was 0; IAUTOUP 1 gives
        // creation 2, which computes the view at the end of the step. Other values do neither.
        const int creation = v[kAuto] + 1;
        if (creation == 1) {
            viewgen::ViewDefinition d;
            if (viewgen::read_view(view, d, &ier)) return;
            if (d.flag == 0) {
                d.flag = 1;
                if (gicdvi(&kModel, &view, &d.scale, &d.mirror, &d.angle, d.origin, d.frame, &d.flag, &ier)) return;
            }
        }
        const int choo = 1;
        int display = 0;
        // gbucoh must come first: the display value it fills is written into the identification
        // record.
        if (gbucoh(&choo, &v[kWfr], &v[kThk], &v[kTxt], &display, &ier) ||
            identification_record(view, display, &ier) ||
            viewgen::place_identification_text(view, v[kIdent], v[kScale], v[kRotation], v[kPosition], &ier))
            return;
        if (creation == 2) {
            if (viewgen::compute_new_view(view, &marker_removed, &ier)) return;
            const int show = 1;
            // The marker counts as restored once this call succeeds; if it fails, marker_removed
            // stays set and the error branch below puts the marker back.
            if (!a1sg07(&show, &ier)) marker_removed = false;
        }
    }();
    if (ier >= 1) {
        gueror(&ier);
        if (marker_removed) viewgen::put_marker_back();
    }
    return 0;
}

}  // extern "C"
