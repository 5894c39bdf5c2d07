// One element added to the cutting line of a section being defined: its entry of nine values in
// "INFO_ELT" (the element, its kind, the straight-cut flag, the case, and for a line its reference
// point and direction), verified once the definition has reached its second level.
#include <cmath>
#include <cstring>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/errors/members.h"
#include "host/model/routines.h"
#include "viewgen/manage/cut_path.h"
#include "viewgen/viewgen.h"

namespace {

using viewgen::kModel;

constexpr int kRefused = 21019;
constexpr int kVerificationFailed = 21008;
constexpr int kPointType = 80;

struct CuttingEntry {
    int integers[4] = {};  // element, kind (1 line, 2 point), straight-cut flag, case
    double reals[5] = {};  // reference point, direction, 0
};

// The picked line's reference point and direction; 21019 for an unbounded line picked nowhere.
int line_entry(const int* list, int line, int second, CuttingEntry* e, int* ier) {
    const int absolute = 0;
    double d[5] = {}, tol[5] = {};
    if (gicaxm(&kModel, &absolute, ier) || viewgen::read_reals(&kModel, &line, 5, d, ier) ||
        girtol(&kModel, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], ier))
        return host::kFailed;
    const double nx = d[1], ny = -d[0];
    e->reals[2] = d[0];
    e->reals[3] = d[1];
    const bool unbounded = std::fabs(d[3]) == tol[2] || std::fabs(d[4]) == tol[2];
    if (!unbounded) {
        const double m = 0.5 * (d[3] + d[4]);
        e->reals[0] = d[2] * d[0] + m * nx;
        e->reals[1] = d[2] * d[1] + m * ny;
        return host::kOk;
    }
    if (second == 0) {
        *ier = kRefused;
        return host::kFailed;
    }
    const int length = 80, mode = 1;
    int point = 0;
    double p[2] = {};
    if (gmiseg(list, &length, &mode, &point, ier) || viewgen::read_reals(&kModel, &point, 2, p, ier))
        return host::kFailed;
    e->reals[0] = p[0];
    e->reals[1] = p[1];
    return host::kOk;
}

// The entry written as the row after the current one of "INFO_ELT".
int write_entry(int info, int row, const CuttingEntry& e, int* ier) {
    if (gmoptr(&info, &row, ier)) return host::kFailed;
    for (int k = 1; k <= 9; ++k) {
        const int kind = k <= 4 ? host::dialogue::kInteger : host::dialogue::kReal;
        const int integer = k <= 4 ? e.integers[k - 1] : 0;
        const double real = k <= 4 ? 0.0 : e.reals[k - 5];
        const int len = 0;
        const char text[1] = {' '};
        if (gmokey(&info, &k, &kind, &integer, &real, &len, text, ier, 1)) return host::kFailed;
    }
    return host::kOk;
}

void add_cutting_element(const int* level, const int* kase, const int* list, const int* sortie, int* ier) {
    if (viewgen::read_value(kase, 1, ier)) return;
    const int c = viewgen::a1sapi().integer;
    if (viewgen::look_up("INFO_ELT", ier)) return;
    const int info = viewgen::a1sapi().id;
    int p = 0, rows = 0, count = 0;
    if (gmiptr(&info, &p, &rows, ier) || gmiqva(level, &count, ier)) return;
    CuttingEntry e;
    int l = 0;
    if (count == 1) {
        if (viewgen::read_value(level, 1, ier)) return;
        l = viewgen::a1sapi().integer;
        if (l >= 2) {
            if (viewgen::read_text("SWI1_CUT", ier)) return;
            const viewgen::DialogueAccess& a = viewgen::a1sapi();
            e.integers[2] = host::equal(std::string_view(a.text, sizeof a.text), "DROI_SWI") ? 1 : 0;
        }
    }
    e.integers[3] = c;
    if (c == 1) {
        double at[2] = {};
        if (gmiind(list, &e.integers[0], at, ier)) return;
        e.integers[1] = 2;
    } else {
        int second = 0, type = 0, form = 0, code = 0;
        if (gmisel(list, &e.integers[0], &second, ier) ||
            girtps(&kModel, &e.integers[0], &type, &form, &code, ier))
            return;
        e.integers[1] = type == kPointType ? 2 : 1;
        if (e.integers[1] == 1 && line_entry(list, e.integers[0], second, &e, ier)) return;
    }
    const int row = p + 1;
    if (write_entry(info, row, e, ier)) return;
    if (l < 2) return;
    int result = 0, vier = 0;
    const int verified = a1stv0(&info, &c, &result, &vier);
    if (!verified && vier == 0 && result == 3) {
        gmoevt(sortie, ier);
        return;
    }
    if (!verified && vier == 0 && result != 1) return;
    // A refused or failed verification takes the entry out again.
    int ignored = 0;
    if (gmoptr(&info, &row, &ignored) || gmoraz(&info, &ignored) || gmoptr(&info, &p, &ignored)) guerjo();
    *ier = vier != 0 ? kVerificationFailed : kRefused;
    const host::Name8 member("VGNERRS");
    int gier = 0;
    gueuse(member.data(), &gier, member.size());
}

}  // namespace

extern "C" {

int a1tgv7(const int* level, const int* kase, const int* list, const int* sortie) {
    static int ier;
    ier = 0;
    add_cutting_element(level, kase, list, sortie, &ier);
    if (ier != 0) {
        // The pick is taken back so that the user can pick again.
        int own = 0, position = 0, rows = 0;
        gmiptr(list, &position, &rows, &own);
        gmoptr(list, &position, &own);
        gmoraz(list, &own);
        gmomdr(list, &own);
    }
    const int taken_back = ier != 0 ? 1 : 0;
    gueror(&ier);
    // The rest of the pick's branch counts a level: it runs only for an element the path took.
    return taken_back;
}

}  // extern "C"
