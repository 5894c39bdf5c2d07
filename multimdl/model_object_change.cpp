// Changing what a visu object shows: a model object added as an overlay, made the active model in
// place of the old one (kept, dropped or deleted), or swapped with it; the screen and the axis
// system of the host model follow the new active model.
#include <array>
#include <vector>

#include "host/mmsession/models.h"
#include "host/mmsession/objects.h"
#include "host/mmsession/screens.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "multimdl/graph.h"
#include "multimdl/multimdl.h"

namespace {

using mmdl::Placement;
namespace mm = host::mmsession;

constexpr int kAlreadyIn = 6330;
constexpr int kNotIn = 6323;
constexpr int kAlreadyActive = 6324;
constexpr int kActionRecord = 6;

struct Action {
    int code = 0, activation = 0;
    const int* values = nullptr;
    bool keep_old = false, remove = false, create = false, impose = false, drop = false, clear = false;
};

Action decode(const int* action) {
    static const int none[3] = {};
    Action a;
    if (action[0] == kActionRecord) {
        a.code = action[1];
        a.activation = action[2];
        a.values = action + 3;
    } else {
        a.code = action[0];
        a.values = none;
    }
    a.keep_old = a.code == -2 || a.code == 1;
    a.remove = a.code == -1 || a.code == 3;
    a.create = a.code != -2;
    a.impose = a.code != 2;
    a.drop = a.code == 0 || a.code == 3;
    a.clear = a.code == -1;
    return a;
}

int post(const char* event, int number, int object, int* ier) { return popevt(event, &number, &object, ier, 8); }

// The host model made current after the meta model was.
bool host_model(int number, int* ier) { return mmdl::work_model(ier) || giuchg(&number, ier) != 0; }

struct Screen {
    int count = 0, mode = 0;
    std::array<double, mm::kMaxWindows * mm::kWindowDoubles> windows{};
};

// The change of a shown visu object, between its "BEF_VARR" and "AFT_V_OK".
bool change_shown(int visu, int mo, const int* value, const Action& a, bool image, bool axis, int number, int* ier) {
    if (a.code == 2) return mdlolnk(&visu, &mo, value, ier) || mmdl::load_failed(mdlinst(&number, &visu, &mo, ier), ier);
    int old = 0, kind = 0, old_link = 0;
    if (mmdl::relation(visu, 2, &old, &kind, ier)) return true;
    if (a.keep_old) {
        if (old == mo) {
            *ier = mmdl::error(kAlreadyActive, {mo});
            return true;
        }
        if (mmdl::find_link(old, visu, &old_link, 9, 10, ier)) return true;
    }
    const bool swap = a.code == -2;
    int overlay = 0;
    Placement swapped = mmdl::identity();
    if (swap) {
        int link = 0, called = 0;
        static const int before = 0, value_out = -1;
        if (mmdl::find_link(mo, visu, &link, 11, 12, ier) || mmdl::read_link(link, &overlay, &swapped, ier) ||
            uapini(ier) || host_model(number, ier) ||
            evtswpx(&before, &number, &overlay, swapped.data(), &value_out, &called, ier))
            return true;
    }
    Screen screen;
    if (image && (host_model(number, ier) || imrxs1(&number, &screen.count, screen.windows.data(), ier) ||
                  lsqmod(&number, &screen.mode, ier)))
        return true;
    // The model's own axes, when no axis element is current.
    Placement work_axis = mmdl::identity();
    int fixed = 0;
    if (axis) {
        double placement[mmdl::kPlacementDoubles];
        int found = 0;
        static const int current = 1;
        if (g7mmat(&old, placement, ier) || mdlaxs(&number, &current, &found, work_axis.data(), &fixed, ier))
            return true;
        fmat4(work_axis.data(), placement, work_axis.data());
    }
    // The kept axis belongs to the model that leaves.
    int removed = 0, reset = 0;
    if (mdlaxn(&number, &removed, &reset, ier)) return true;
    static const int two = 2;
    if (a.keep_old && ldmbeg(&two) != 0) return mmdl::session_step(1, "LDMBEG", ier);

    static const int zero = 0;
    const int kill_mode = a.code == -1 ? -1 : 1;
    if (mdlkill(&visu, &zero, &zero, &kill_mode, ier)) return true;
    if (a.drop) {
        const int mode = a.code == 0 ? -1 : 1;
        if (mdlodel(&visu, &old, &mode, ier)) return true;
    }
    if (a.create && mdlolnk(&visu, &mo, value, ier)) return true;
    static const int one = 1;
    if (mmdl::load_failed(mdlborn(&number, &visu, &one, &mo, &a.activation, a.values, ier), ier)) return true;

    if (image) {
        if (a.keep_old) {
            int old_overlay = 0;
            Placement p;
            if (mmdl::read_link(old_link, &old_overlay, &p, ier)) return true;
            for (int w = 0; w < screen.count; ++w)
                for (int at : {mm::kWindowOrigin, mm::kWindowEye}) {
                    double* point = screen.windows.data() + w * mm::kWindowDoubles + at;
                    fmat6(p.data(), point, point);
                }
        }
        if (host_model(number, ier) || imwxsc(&number, &screen.count, screen.windows.data(), ier)) return true;
        if (lssmod(&number, &screen.mode, ier) && *ier != mm::kModeRefused) return true;
        *ier = 0;
    }
    if (axis) {
        double placement[mmdl::kPlacementDoubles];
        if (mmdl::meta_model(ier) || g7mmat(&mo, placement, ier) ||
            mdlsxa(&number, placement, work_axis.data(), &fixed, ier))
            return true;
    }
    if (swap) {
        int old_overlay = 0, called = 0;
        Placement p;
        static const int after = 1, value_out = -1;
        if (mmdl::meta_model(ier) || mmdl::read_link(old_link, &old_overlay, &p, ier) || host_model(number, ier) ||
            evtswpx(&after, &number, &old_overlay, swapped.data(), &value_out, &called, ier))
            return true;
    }
    return mmdl::meta_model(ier);
}

// The change of a visu object not shown: its relations only.
bool change_unshown(int visu, int mo, const int* value, Action a, int* ier) {
    if (a.create) {
        int count = 0;
        if (mmdl::relation_count(visu, &count, ier)) return true;
        if (count == 1) a.drop = a.clear = false;
        if (mdlolnk(&visu, &mo, value, ier)) return true;
    }
    if (a.code == 2) return false;
    int old = 0, kind = 0;
    if (a.drop) {
        if (mmdl::relation(visu, 2, &old, &kind, ier)) return true;
        const int mode = a.code == 3 ? 1 : -1;
        if (mdlodel(&visu, &old, &mode, ier)) return true;
    }
    int at = 0;
    if (mmdl::position_of(visu, mo, &at, &kind, ier)) return true;
    if (at == 0) {
        *ier = mmdl::error(mmdl::kInconsistent, {13});
        return true;
    }
    if (at != 2 && mmdl::exchange(visu, at, 2, ier)) return true;
    if (a.clear) {
        static const int zero = 0, minus_one = -1;
        if (mdlkill(&visu, &zero, &minus_one, &minus_one, ier)) return true;
    }
    return false;
}

}  // namespace

extern "C" {

int mdlochg(const int* visu, const int* model_object, const int* value, const int* action, const int* image_flag,
            const int* axis_flag, int* shown, int* ier) {
    mmdl::Frame f("MDLOCHG", ier);
    *shown = 0;
    if (mmdl::meta_model(ier)) return f.fail();
    *ier = 0;
    const Action a = decode(action);
    if (a.code < -2 || a.code > 3) return f.fail(mmdl::error(host::model::err::kBadValue, {a.code}));
    if (mmdl::open_application(ier)) return f.fail();
    const bool image = *image_flag != 0 && !a.clear;
    const bool axis = *axis_flag != 0;

    int at = 0, kind = 0;
    if (mmdl::position_of(*visu, *model_object, &at, &kind, ier)) return f.fail();
    if (a.create && at != 0) return f.fail(mmdl::error(kAlreadyIn, {*model_object, *visu}));
    if (!a.create && at == 0) return f.fail(mmdl::error(kNotIn, {*model_object, *visu}));

    int flag = 0, number = 0;
    if (mdlaw(visu, &flag, &number, ier)) return f.fail();
    if (flag != 0) {
        if (post("BEF_VARR", number, *visu, ier)) return f.fail();
        if (change_shown(*visu, *model_object, value, a, image, axis, number, ier)) {
            int own = 0;
            mmdl::meta_model(&own);
            post("AFT_V_KO", number, *visu, &own);
            return f.fail();
        }
        if (post("AFT_V_OK", number, *visu, ier)) return f.fail();
    } else if (change_unshown(*visu, *model_object, value, a, ier)) {
        return f.fail();
    }
    static const int minus_one = -1;
    if (mmdl::meta_model(ier) || mmdl::write_integers(*visu, mmdl::kPlacementRecord, &minus_one, 1, ier))
        return f.fail();
    *shown = flag;
    return f.ok();
}

}  // extern "C"
