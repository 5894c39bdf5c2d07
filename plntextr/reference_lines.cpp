// The reference lines of a ship view: for every plate of the drawing, the traces of the
// structure's reference planes and elements on the plate skin that faces the view, each drawn in
// the view with its reference's name as identifier and as a label at its middle.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/drafting/boxes.h"
#include "host/drafting/profiles.h"
#include "host/drafting/records.h"
#include "host/drafting/sections.h"
#include "host/drafting/services.h"
#include "host/drafting/unit_vectors.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/direction_classes.h"
#include "host/kernel/skin_kernels.h"
#include "host/kernel/solid_sections.h"
#include "host/kernel/vectors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/plate_extrusions.h"
#include "host/ship/ship_services.h"
#include "host/strings/strings.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plant_frame.h"
#include "plntextr/plntextr.h"

namespace plntextr {
namespace {

// The geometry module's routines are bound by module and routine name and take every argument by
// pointer. The code below reads a nonzero result as failure, with the error code left in the last
// argument.
const host::Bound<int(const int*, const double*, const int*, double*, int*, double*, int*)> sh2ddow_ref{"HULGMT",
                                                                                                       "SH2DDOW"};
const host::Bound<int(const int*, const int*, const int*, int*, int*, int*)> gj7xbibi_ref{"HULGMT", "GJ7XBIBI"};
const host::Bound<int(const int*, const int*, const double*, int*, int*)> sh2cic_ref{"HULGMT", "SH2CIC"};
const host::Bound<int(const int*, const int*, int*, int*)> sh2tmi_ref{"HULGMT", "SH2TMI"};
const host::Bound<int(const int*, const int*, int*)> sh2dpsw_ref{"HULGMT", "SH2DPSW"};
const host::Bound<int(const int*, const int*, int*, double*, int*, int*)> sh2pmil_ref{"HULGMT", "SH2PMIL"};
const host::Bound<int(const int*, const int*, const int*, int*)> sh2eras_ref{"HULGMT", "SH2ERAS"};

constexpr int kPlaneType = 4, kCompositeType = 24;
// The chain factor multiplies the model's distance tolerance t1_ to give the gap handed to the
// chaining: a tolerance of 0.001 gives a gap of 2.0. The parallel tolerance goes to the direction
// classification in meets_plate.
constexpr double kChainFactor = 2000.0, kParallelTolerance = 0.17;
constexpr int kMiddlePointElement = 12;  // the middle point, also as a point element
// An identifier is 61 name columns, 8 columns of number and one blank, 70 in all. Object names
// have a wider buffer of 72, so a long one is cut in the identifier but not in the label.
constexpr std::size_t kNameColumns = 61, kIdentifierLen = 70, kObjectNameLen = 72;

// The index k counts 8-byte big-endian reals from zero, so k = 3 reads from byte 24.
double real_at(const unsigned char* words, int k) { return host::load_be_f64(words + 8 * k); }

// Drives one call: run() once, then release() whatever the outcome. The private steps that return
// bool give true for failure, the reverse of run(), and leave the code in *ier_. Temporary
// elements and lists are kept in members that are nonzero while something is held. A step that
// disposes of one sets it back to zero, so release() can clear up from any point of failure.
class ReferenceLines {
  public:
    // Only the pointers are kept, so the caller's variables must outlive this object. Results and
    // error codes are written straight into the caller's lines and ier.
    ReferenceLines(const int* model, const int* plane, const int* objstk, int* lines, int* ier)
        : model_(model), plane_(plane), objstk_(objstk), lines_(lines), ier_(ier) {}

    // False when the lines could not be made: the caller reports it.
    bool run() {
        if (prepare()) return false;
        int size = 0, count = 0;
        if (gusinf(objstk_, &size, &count, ier_)) return false;
        // Read only as records of its own size: a wider one would overrun the record.
        if (size != static_cast<int>(sizeof(ObjectRecord))) {
            *ier_ = host::post_error(host::err::kBadLength, {}, {size});
            return false;
        }
        // List positions count from one. The first plate that fails ends the whole run, while an
        // object that is not a plate is passed over without an error.
        for (int i = 1; i <= count; ++i) {
            ObjectRecord o{};
            if (gusrea(objstk_, &i, &o, ier_) || plate(o.obj)) return false;
        }
        return true;
    }

    // Everything this call made or holds goes; the reference lines too unless they were made whole.
    void release(bool made) {
        // Errors of the clean-up go into a local code, so that one failed erasure neither stops
        // the rest nor overwrites the caller's code.
        int own = 0;
        // The caller's background plane, when a failure came while drawing on plane 1.
        if (plane_changed_) gicbrp(model_, &saved_plane_, &own), plane_changed_ = false;
        erase_skins();
        for (int* e : {&reference_, &normal_line_, &label_point_, &label_2d_, &work_plane_})
            if (*e != 0) gieras(model_, e, &own), *e = 0;
        // These two lists own their curves, so the curves are erased along with the list. The
        // reference lists further down are only freed, and the elements they name stay in the
        // model.
        for (int* list : {&curves_, &chain_})
            if (*list != 0) erase_curves(list);
        for (int* list : {&references_, &second_})
            if (*list != 0) gusend(list, &own), *list = 0;
        // After a failure the lines and labels collected so far are erased one by one before their
        // list is freed. The handle goes back to zero, so the caller never receives a partial
        // result.
        if (!made && *lines_ != 0) {
            int size = 0, count = 0;
            if (gusinf(lines_, &size, &count, &own) == 0)
                for (int i = 1; i <= count; ++i) {
                    host::be_i32 w;
                    // An entry that cannot be read is skipped, so that the ones after it are still
                    // erased.
                    if (gusrea(lines_, &i, &w, &own) != 0) continue;
                    int e = w;
                    gieras(model_, &e, &own);
                }
            gusend(lines_, &own);
            *lines_ = 0;
        }
    }

  private:
    bool prepare() {
        int first = 0, axis = 0, third = 0;
        double t3 = 0, t4 = 0, t5 = 0, u[3], v[3];
        // Of the tolerances only the first two are used later: t1_ for distances and t2_ for the
        // scalar product that tells whether a plate is seen edge on. The others are fetched
        // because the call returns them together.
        if (girenv(&first, &axis, &third, ier_) || girtol(model_, &t1_, &t2_, &t3, &t4, &t5, ier_) ||
            gcrbpl(model_, plane_, origin_, u, v, ier_))
            return true;
        // The normal is the vector product of the plane's axes. It is normalised where it is used,
        // so its length does not matter here.
        gumvec(u, v, view_normal_);
        // The work plane and the two reference lists are made once and serve every plate. They are
        // held until release().
        return gcwpln(model_, origin_, u, v, &work_plane_, ier_) ||
               gj7dgrp(model_, &references_, &second_, ier_);
    }

    // Finds which of the plate's two skins faces the view, then traces on it each reference that
    // meets the plate's box. Everything made for one plate is gone before the next, because the
    // same members are filled again.
    bool plate(int object) {
        char cls[8], type[8];
        if (gj0erx(model_, &object, cls, type, ier_, sizeof cls, sizeof type)) return true;
        int is_plate = 0;
        const host::Fixed<8> plate_class("F2BPLATE");
        if (gj0pto(plate_class.data(), cls, &is_plate, ier_, plate_class.size(), sizeof cls)) return true;
        if (is_plate == 0) return false;
        double direction[3], offset = 0, low[3], high[3];
        int word = 0, support = 0;
        const int whole = 0;
        if (gj7rextp(model_, &object, &reference_, direction, &word, &offset, ier_) ||
            gwrsgr(model_, &object, &support, ier_) || gcwbox(model_, &support, &whole, low, high, ier_))
            return true;
        ynadpp(low, high, box_);
        double reference[3], foot[3];
        // The reference point is needed only for its coordinates, so it is erased as soon as they
        // are read. Its member is cleared after the erasure succeeds; otherwise release() tries
        // again.
        if (foot_on_view(reference, foot) || gieras(model_, &reference_, ier_)) return true;
        reference_ = 0;
        const int three = 3;
        double squared = 0, w[3];
        cadis(&three, reference, foot, &squared);
        const double distance = std::sqrt(squared);
        // A plate whose reference point lies on the view's plane gives no usable direction from
        // point to foot, since the two coincide within the tolerance. The view normal stands in
        // for it.
        if (distance <= t1_) {
            // The work plane is made from the view's origin and axes: its normal is theirs.
            std::copy(view_normal_, view_normal_ + 3, w);
        } else {
            for (int k = 0; k < 3; ++k) w[k] = foot[k] - reference[k];
        }
        double unit[3], d = 0;
        ynvuvv(&three, w, unit);
        gumsca(unit, direction, &three, &d);
        // The skin at the offset is wanted when the plate's direction leads towards the view, the
        // one at zero otherwise. With an offset of 12, d = 0.8 gives 12 and d = -0.8 gives 0. A
        // plate on the view's plane gets 0 whatever the sign of d.
        const double side = distance <= t1_ ? 0.0 : d >= 0 ? offset : 0.0;
        // A scalar product near zero means the plate's direction runs across the line of sight, so
        // neither skin faces the view. The plate gets no lines, and this is not an error.
        if (std::fabs(d) < t2_) return false;
        // Both skins are stored in members at once, though only one is traced, so that both are
        // erased at the end of the plate or by release().
        if (gj7pski(model_, &object, &whole, &side, &skins_[0], &skins_[1], ier_)) return true;
        // An offset within the tolerance, or a negative one, selects the first skin.
        const int skin = side > t1_ ? skins_[1] : skins_[0];
        int size = 0, count = 0;
        if (gusinf(&references_, &size, &count, ier_)) return true;
        for (int i = 1; i <= count; ++i) {
            host::be_i32 r;
            if (gusrea(&references_, &i, &r, ier_)) return true;
            bool used = false;
            if (meets_plate(r, direction, &used)) return true;
            if (used && traces(r, skin)) return true;
        }
        erase_skins_checked();
        // The checked erasure returns nothing, so its outcome is taken from the error code.
        return *ier_ != 0;
    }

    // The plate's reference point and its foot on the view's plane. The foot is the point of the
    // plane's normal through the reference point nearest to the plane's origin.
    bool foot_on_view(double* reference, double* foot) {
        // A plane is nine reals, 72 bytes, and a point three.
        unsigned char plane_words[8 * 9], point_words[8 * 3];
        const int nine = 9, three = 3;
        if (girmat(model_, &work_plane_, &nine, plane_words, ier_) ||
            girmat(model_, &reference_, &three, point_words, ier_))
            return true;
        // The work plane's words are its rows: x, y and z of the origin and of the two axes.
        double origin[3], reach = 1.0;
        for (int k = 0; k < 3; ++k) {
            // Values 0, 3 and 6 are the origin; 1, 4, 7 and 2, 5, 8 are the two axes.
            origin[k] = real_at(plane_words, 3 * k);
            reference[k] = real_at(point_words, k);
            // The sum of the coordinate differences is never less than the distance from point to
            // origin, and the 1.0 keeps it above zero when they coincide. Differences of 3, 4 and
            // 0 give a reach of 8 for a distance of 5.
            reach += std::fabs(reference[k] - origin[k]);
        }
        double n[3], a[3], b[3];
        const int dim = 3;
        ynvuvv(&dim, view_normal_, n);
        // The line runs one reach to either side of the reference point along the unit normal. The
        // foot is at most the point-to-origin distance away, so it falls inside the line and not
        // on a clipped end.
        for (int k = 0; k < 3; ++k) a[k] = reference[k] - reach * n[k], b[k] = reference[k] + reach * n[k];
        const int bounded = 1;
        if (gcwln(model_, a, &bounded, b, &bounded, &normal_line_, ier_)) return true;
        double along = 0, parameter = 0;
        int index = 0;
        const int one = 1;
        // The first call locates the point of the line nearest to the origin as a curve index and
        // a parameter, and the second turns these into coordinates. The line must therefore live
        // until both are done.
        if (sh2ddow_ref(model_, origin, &normal_line_, &along, &index, &parameter, ier_) ||
            ypreva(&normal_line_, &index, &one, &parameter, &one, foot, ier_) ||
            gieras(model_, &normal_line_, ier_))
            return true;
        normal_line_ = 0;
        return false;
    }

    // Whether a reference element meets the plate's box (a plane also not along the plate's
    // direction).
    bool meets_plate(int r, const double* direction, bool* used) {
        int type = 0, form = 0, meets = 0;
        if (girtps(model_, &r, &type, &form, ier_)) return true;
        if (type == kPlaneType) {
            double point[3], normal[3];
            unsigned char words[8 * 9];
            const int nine = 9, three = 3;
            if (ysirpl(&r, point, normal, ier_)) return true;
            // The box test works within t1_, so a plane that just touches the plate's box counts
            // as meeting it.
            yngphp(box_, point, normal, &t1_, &meets);
            if (girmat(model_, &r, &nine, words, ier_)) return true;
            // The plane's rows: the axes are its second and third columns.
            const double u[3] = {real_at(words, 1), real_at(words, 4), real_at(words, 7)};
            const double v[3] = {real_at(words, 2), real_at(words, 5), real_at(words, 8)};
            double axes_normal[3];
            gumvec(u, v, axes_normal);
            int cls = 0;
            // A plane has to pass both tests: one whose normal falls in class 1 against the
            // plate's direction is left out even when it meets the box.
            if (guvovv(&three, axes_normal, direction, &kParallelTolerance, &cls, ier_)) return true;
            *used = meets != 0 && cls != 1;
            return false;
        }
        // Elements other than planes are compared box against box. That is a coarse filter, and an
        // element that passes may still leave no trace on the skin.
        double low[3], high[3], other[6];
        const int whole = 0;
        if (gcwbox(model_, &r, &whole, low, high, ier_)) return true;
        ynadpp(low, high, other);
        yngppp(box_, other, &t1_, &meets);
        *used = meets != 0;
        return false;
    }

    // The traces of one reference element on the skin, drawn and labelled.
    bool traces(int r, int skin) {
        // Intersects the reference with the skin, chains and joins the pieces into as few curves
        // as the gap allows, and draws them on background plane 1. No intersection is a normal
        // result and draws nothing.
        int count = 0;
        if (gj7xbibi_ref(model_, &r, &skin, &count, &curves_, ier_)) return true;
        if (curves_ != 0 && each_curve(curves_, [&](int c) {
                int type = 0, form = 0;
                if (girtps(model_, &c, &type, &form, ier_)) return true;
                return type == kCompositeType && gscici(model_, &c, &skin, ier_) != 0;
            }))
            return true;
        if (count > 0) {
            const double gap = kChainFactor * t1_;
            // The unchained curves go as soon as the chain list exists, because the joining below
            // puts its result into curves_ again.
            if (sh2cic_ref(model_, &curves_, &gap, &chain_, ier_) || erase_list(&curves_)) return true;
            // The joining disposes of the composite curves it takes apart; the other chained
            // curves stay, and the joined curves are made of their pieces.
            std::vector<int> plain;
            // The types are read before the joining, since afterwards the composites in this list
            // no longer exist and could not be told from the rest.
            if (each_curve(chain_, [&](int c) {
                    int type = 0, form = 0;
                    if (girtps(model_, &c, &type, &form, ier_)) return true;
                    if (type != kCompositeType) plain.push_back(c);
                    return false;
                }))
                return true;
            if (sh2tmi_ref(model_, &chain_, &curves_, ier_)) return true;
            for (int c : plain)
                if (gieras(model_, &c, ier_)) return true;
            // Only the list is freed here: the joining has disposed of its composites, and its
            // plain curves were erased just above.
            if (gusend(&chain_, ier_)) return true;
            chain_ = 0;
        }
        const int first = 1;
        if (girbrp(model_, &saved_plane_, ier_)) return true;
        // The flag is set before the switch, so that release() restores the caller's plane if the
        // switch or any drawing after it fails. A caller already on plane 1 needs no restoring.
        plane_changed_ = saved_plane_ != 1;
        if (gicbrp(model_, &first, ier_)) return true;
        if (curves_ != 0 && each_curve(curves_, [&](int c) { return draw(r, c); })) return true;
        if (curves_ != 0 && erase_list(&curves_)) return true;
        if (!plane_changed_) return false;
        plane_changed_ = false;
        return gicbrp(model_, &saved_plane_, ier_) != 0;
    }

    template <class F>
    bool each_curve(int list, F&& f) {
        // Walks a list and stops at the first failure. A callback that returns true ends the walk
        // and makes the whole call fail, so callbacks that only collect must return false.
        int size = 0, count = 0;
        if (gusinf(&list, &size, &count, ier_)) return true;
        for (int i = 1; i <= count; ++i) {
            int curve = 0;
            if (host::read_handle(list, i, &curve, ier_) || f(curve)) return true;
        }
        return false;
    }

    // Draws one trace and labels it. A successful call uses the curve up: label() erases it once
    // its middle point is known.
    bool draw(int r, int curve) {
        int type = 0, form = 0;
        if (girtps(model_, &curve, &type, &form, ier_)) return true;
        if (type == kCompositeType) {
            int single = 0;
            if (gsctmp(model_, &curve, &single, ier_)) return true;
            // The single curve replaces the composite from here on. It is in no list yet, so it
            // must be erased by hand if the composite cannot be.
            if (erase_composite(curve, ier_)) {
                int own = 0;
                gieras(model_, &single, &own);
                return true;
            }
            curve = single;
        }
        int line = 0;
        if (gixprd(model_, &curve, &line, ier_)) return erase_curve(curve);
        // The line joins the result list before it is named, so that release() finds it if a later
        // step fails. Until then nothing else holds it, which is why a failed push erases it here.
        if (push(line)) {
            int own = 0;
            gieras(model_, &line, &own);
            return erase_curve(curve);
        }
        std::string name;
        char identifier[kIdentifierLen];
        if (reference_name(r, name)) return erase_curve(curve);
        if (identify(name, identifier)) return erase_curve(curve);
        const int length = static_cast<int>(kIdentifierLen);
        if (gicide(model_, &line, &length, identifier, ier_, sizeof identifier)) return erase_curve(curve);
        return label(curve, name);
    }

    // The curve list erased and freed by the geometry module. Its list is gone even when that
    // fails: what it held is then erased here.
    bool erase_list(int* list) {
        // The handles are copied first, because the list can no longer be read after the call.
        std::vector<int> held;
        each_curve_quietly(*list, [&](int c) { held.push_back(c); });
        const int failed = sh2dpsw_ref(model_, list, ier_);
        *list = 0;
        if (failed) {
            // A separate code keeps the first error in *ier_ for the caller. An erasure that fails
            // here has its own error rolled back, as the curve may already be gone.
            int own = 0;
            for (int& c : held)
                if (gieras(model_, &c, &own)) gj0rjo();
        }
        return failed != 0;
    }

    // A composite curve goes with its pieces: nothing else holds them.
    bool erase_composite(int curve, int* ier) {
        // The pieces must be read while the composite still exists; it is erased first and they
        // follow. The error code is a parameter so that clean-up can pass one of its own.
        int count = 0;
        if (gsntcc(model_, &curve, &count, ier)) return true;
        std::vector<int> pieces(static_cast<std::size_t>(std::max(count, 0)));
        if (count > 0 && gsctcc(model_, &curve, &count, pieces.data(), ier)) return true;
        if (gieras(model_, &curve, ier)) return true;
        for (int& piece : pieces)
            if (gieras(model_, &piece, ier)) return true;
        return false;
    }

    // Erases the curves of a list of the geometry module, composites with their pieces (curves
    // already gone are passed over), and frees it.
    void erase_curves(int* list) {
        int own = 0;
        each_curve_quietly(*list, [&](int c) {
            int type = 0, form = 0;
            // A curve whose type cannot be read is taken as already gone.
            if (girtps(model_, &c, &type, &form, &own)) return;
            if (type == kCompositeType)
                erase_composite(c, &own);
            else
                gieras(model_, &c, &own);
        });
        gusend(list, &own);
        *list = 0;
    }
    template <class F>
    void each_curve_quietly(int list, F&& f) {
        // Unlike each_curve, this walk skips entries it cannot read, ignores what the callback
        // returns and leaves *ier_ alone, which suits clean-up after an error.
        int size = 0, count = 0, own = 0;
        if (gusinf(&list, &size, &count, &own)) return;
        for (int i = 1; i <= count; ++i) {
            int curve = 0;
            if (host::read_handle(list, i, &curve, &own) == 0) f(curve);
        }
    }

    // The result is true even when the erasure succeeds, so a failing step can erase its curve and
    // report failure in one return. The original error in *ier_ is untouched.
    bool erase_curve(int curve) {
        int own = 0;
        gieras(model_, &curve, &own);
        return true;
    }

    // The name of the reference: its object's identifier, else the element's own; without a
    // leading "*".
    bool reference_name(int r, std::string& name) {
        int object = 0, length = 0;
        if (gj2pre(model_, &r, &object, ier_)) return true;
        if (object != 0) {
            char text[kObjectNameLen];
            const int trimmed = 2;
            if (gj0rid(model_, &object, text, &length, ier_, sizeof text) ||
                gumkhn(&trimmed, text, &length, ier_, sizeof text))
                return true;
            // The clamp keeps the length inside the buffer: 80 becomes 72 and -1 becomes 0.
            name.assign(text, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(sizeof text))));
        } else {
            char text[kIdentifierLen];
            if (giride(model_, &r, &length, text, ier_, sizeof text)) return true;
            name.assign(text, static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(sizeof text))));
        }
        // One star at most is removed, then the trailing blanks: "*FR12  " becomes "FR12". A name
        // of blanks alone ends up empty.
        if (!name.empty() && name.front() == '*') name.erase(0, 1);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        return false;
    }

    // The 70 characters: the name in columns 1 to 61, then the date service's second integer
    // written "(i8)" into the nine-character field.
    bool identify(const std::string& name, char* identifier) {
        // Blanks first, so that a short name is padded. The result is a fixed-width field without
        // a terminating zero.
        std::memset(identifier, ' ', kIdentifierLen);
        std::memcpy(identifier, name.data(), std::min(name.size(), kNameColumns));
        int date = 0, time = 0;
        datget(&date, &time);
        char field[16];
        // A value of 123456 is written as two blanks and its six digits. One that needs more than
        // eight characters, sign included, is replaced by eight stars, as a fixed-width numeric
        // field would show it.
        if (std::snprintf(field, sizeof field, "%8d", time) != 8) std::memset(field, '*', 8);
        std::memcpy(identifier + kNameColumns, field, 8);
        identifier[kIdentifierLen - 1] = ' ';
        return false;
    }

    // The name written at the middle of the line; a text that cannot be made loses only itself.
    bool label(int curve, const std::string& name) {
        // The routine takes this argument through a non-const pointer, so it gets a local copy and
        // not the constant itself.
        int mode = kMiddlePointElement;
        double xyz[3];
        // The middle point is made in space and then converted to a point of the view, whose two
        // coordinates place the text. Both points are held in members until erased.
        if (sh2pmil_ref(model_, &curve, &mode, xyz, &label_point_, ier_) ||
            gdo2pt(model_, &label_point_, &label_2d_, ier_))
            return erase_curve(curve);
        unsigned char words[8 * 2];
        const int two = 2;
        if (girmat(model_, &label_2d_, &two, words, ier_)) return erase_curve(curve);
        const double at[2] = {real_at(words, 0), real_at(words, 1)};
        if (gieras(model_, &curve, ier_) || gieras(model_, &label_point_, ier_)) return true;
        label_point_ = 0;
        if (gieras(model_, &label_2d_, ier_)) return true;
        label_2d_ = 0;
        const int plain = 1, dir[2] = {0, 5}, zero = 0, length = static_cast<int>(name.size());
        const double rotation = 0.0, none = 0.0;
        int text = 0;
        if (gycttc(model_, &plain, dir, &zero, &rotation, &zero, at, &none, &zero, &length, name.data(), &text, ier_,
                   name.size())) {
            // The error is rolled back and cleared, so the drawing goes on with an unlabelled
            // line.
            gj0rjo();
            *ier_ = 0;
            return false;
        }
        // A text that cannot be stored is a real failure, unlike one that cannot be made: it would
        // otherwise stay in the model with nothing holding it.
        if (!push(text)) return false;
        int own = 0;
        gieras(model_, &text, &own);
        return true;
    }

    // The result list is made at the first push, so *lines_ stays zero when nothing is drawn.
    // Lines and labels share it as 4-byte big-endian handles, each label after its line.
    bool push(int element) {
        const int four = 4;
        if (*lines_ == 0 && gusini(&four, lines_, ier_)) return true;
        const host::be_i32 w(element);
        int at = 0;
        return guspus(lines_, &w, &at, ier_) != 0;
    }

    void erase_skins() {
        int own = 0;
        // Each handle is cleared whether or not its erasure succeeds, as this is the last attempt.
        for (int& s : skins_)
            if (s != 0) sh2eras_ref(model_, &s, &kWithGeometry, &own), s = 0;
    }
    void erase_skins_checked() {
        for (int& s : skins_) {
            // A failure returns with this handle and those after it still set, and release() then
            // tries them again.
            if (s != 0 && sh2eras_ref(model_, &s, &kWithGeometry, ier_)) return;
            s = 0;
        }
    }

    static constexpr int kWithGeometry = 1;
    const int* model_;
    const int* plane_;
    const int* objstk_;
    int* lines_;
    int* ier_;
    // The tolerances, origin and normal hold for the whole run, while box_ belongs to the current
    // plate.
    double t1_ = 0, t2_ = 0, origin_[3] = {}, view_normal_[3] = {}, box_[6] = {};
    int work_plane_ = 0, references_ = 0, second_ = 0, reference_ = 0, normal_line_ = 0;
    // These live for a shorter time each: the skins for one plate, the curve lists for one
    // reference, the label points for one curve. Zero means nothing is held.
    int skins_[2] = {0, 0}, curves_ = 0, chain_ = 0, label_point_ = 0, label_2d_ = 0, saved_plane_ = 0;
    bool plane_changed_ = false;
};

}  // namespace
}  // namespace plntextr

extern "C" {

// Failures never reach the caller as a code: the result is kOk and *ier is zero on every path. A
// caller sees only whether *lines is nonzero, and zero may mean switched off, nothing to draw or
// failed.
int rtbrefl(const int* model, const int* view, const int* plane, const int* objstk, int* lines, int* ier) {
    host::Bracket br("RTBREFL", ier);
    *ier = 0;
    *lines = 0;
    int v = *view, b = 0, c = 0, d = 0, values = 0;
    const int selector = 4, spare = 0;
    const int failed = rtbstup(model, &v, &selector, &spare, &b, &c, &d, &values, ier);
    int setting = 0, own = 0;
    // The setting is the first value of the list. It stays zero when the list is missing or cannot
    // be read, which leaves the reference lines switched off.
    if (!failed && values != 0) {
        host::be_i32 w;
        const int one = 1;
        if (gusrea(&values, &one, &w, &own) == 0) setting = w;
    }
    // The lists are freed before the outcome is examined, since a failed setup may have made some
    // of them.
    for (int* list : {&b, &c, &d, &values})
        if (*list != 0) gusend(list, &own);
    if (failed || setting != 1) {
        *ier = 0;
        br.ok();
        return host::kOk;
    }
    plntextr::ReferenceLines r(model, plane, objstk, lines, ier);
    if (r.run()) {
        // The finished lines are kept for the caller, and only the temporary elements and lists
        // go.
        r.release(true);
        *ier = 0;
        br.ok();
        return host::kOk;
    }
    // The code is copied for the message before *ier is cleared.
    const int code = *ier;
    plntextr::print_failure_line("rtbrefl", ": error in reference line creation=", code);
    *ier = 0;
    // The clean-up passes over what is already gone; the roll-back also clears what that posts.
    r.release(false);
    gj0rjo();
    br.ok();
    return host::kOk;
}

}  // extern "C"
