// A functional member replaced by a free member along the same axis, with its frame, support
// plane, identifier, attributes, end cuts and material; and the creation of that free member.
#include <cstdio>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/vectors.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/objects/representation.h"
#include "host/objects/routines.h"
#include "host/objects/user_groups.h"
#include "host/drafting/profiles.h"
#include "host/drafting/sections.h"
#include "host/ship/face_services.h"
#include "host/ship/free_parts.h"
#include "host/ship/member_services.h"
#include "host/ship/pillar_services.h"
#include "host/ship/plate_family.h"
#include "host/ship/plate_services.h"
#include "host/ship/profile_cutouts.h"
#include "host/ship/support_objects.h"
#include "hulfreep/functional/conversion_steps.h"
#include "hulfreep/functional/neighbour_parts.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"

namespace {

using host::Name8;
using hulfreep::OwnedList;
using Vec = std::array<double, 3>;

// Prints only while debugging is on. The flush puts the line out at once, even if the program
// stops soon after.
void member_failure(const char* routine, int ier) {
    if (!hulfreep::debugging()) return;
    std::printf(" >>>%s sort en erreur :  %d\n", routine, ier);
    std::fflush(stdout);
}

// Serves the clean-up paths: the erase reports into an error word of its own and its result is
// dropped, so the failure that led here stays in the caller's ier. Zeroing the handle afterwards
// makes a second call on it do nothing.
void erase_quietly(const int* model, int* element) noexcept {
    if (*element == 0) return;
    const host::KeptError kept;
    int e = 0;
    gieras(model, element, &e);
    *element = 0;
}

// The three local vectors of a member at an end, as the host gives them.
int end_vectors(const int* model, int part, const Name8& cls, int end, std::array<Vec, 3>* v, int* ier) {
    // location carries two vectors: values 0 to 2 become the first and 3 to 5 the second, while
    // direction becomes the third. The order matters to sh2stfd, which spans the support plane
    // with the second and third and compares its normal with the first.
    double location[6], direction[3], second[3];
    int word = 0;
    if (j70aloc(model, &part, cls.data(), &end, location, direction, second, &word, ier, 8)) return host::kFailed;
    (*v)[0] = {location[0], location[1], location[2]};
    (*v)[1] = {location[3], location[4], location[5]};
    (*v)[2] = {direction[0], direction[1], direction[2]};
    return host::kOk;
}

// The plane of a curved member's contour curve and the start frame on it, and the axis copy.
int curved_frame(const int* model, int part, const Name8& cls, int placement, double orientation, int reflection,
                 const Vec& start, std::array<Vec, 3>* v, int* plane, int* axis_copy, int* ier) {
    // Goes from the part to its first F8HASCTR object and from there to that object's first curve,
    // which fixes the plane. An empty list at either stage is posted as an error naming the object
    // it was asked of: the part at first, then the contour.
    OwnedList contours, classes, curves;
    if (gj0rsc(model, &part, cls.data(), "F8HASCTR", &contours.handle, &classes.handle, ier, 8, 8))
        return host::kFailed;
    std::vector<int> found;
    if (hulfreep::read_handles(contours.handle, found, ier)) return host::kFailed;
    if (found.empty()) return host::fail(ier, host::post_error(host::objects::err::kNoSuchObject, {"F8HASCTR"}, {part}));
    if (gj0gsg(model, &found.front(), &curves.handle, ier)) return host::kFailed;
    std::vector<int> elements;
    if (hulfreep::read_handles(curves.handle, elements, ier)) return host::kFailed;
    if (elements.empty()) return host::fail(ier, host::post_error(host::objects::err::kNoSuchObject, {"F8CTRMBR"}, {found.front()}));
    int curve = elements.front(), type = 0, form = 0;
    if (girtps(model, &curve, &type, &form, ier)) return host::kFailed;
    // For type 20 the nine doubles stored with the curve go straight to giwpln. They leave the
    // model as 72 bytes in big-endian order, hence the conversion value by value. For the other
    // types gspicv derives the plane from the curve.
    if (type == 20) {
        unsigned char words[72];
        const int nine = 9;
        double values[9];
        if (girmat(model, &curve, &nine, words, ier)) return host::kFailed;
        for (std::size_t k = 0; k < 9; ++k) values[k] = host::load_be_f64(words + 8 * k);
        if (giwpln(model, values, plane, ier)) return host::kFailed;
    } else if (gspicv(model, &curve, plane, ier)) {
        return host::kFailed;
    }
    int point = 0;
    double normal[3];
    // The call makes a point element along with the normal. The point has no use here and is
    // erased at once, so that it does not stay behind in the model.
    if (hulfreep::conv_sh2nbp(model, plane, &point, normal, ier)) return host::kFailed;
    erase_quietly(model, &point);
    // This replaces the vectors that end_vectors had put in v: for a curved member they are worked
    // out again from the curve at the start point and the orientation.
    if (sh2stci(model, &part, &curve, plane, &placement, &orientation, &reflection, start.data(), (*v)[0].data(),
                (*v)[1].data(), (*v)[2].data(), ier))
        return host::kFailed;
    // The new member is given a copy, because the curve read here belongs to the old part, which
    // sh2stfd deletes later. Type 3 has its own way of being copied.
    if (type == 3) return hulfreep::conv_sh2gdup(model, &curve, axis_copy, ier);
    return gsctmp(model, &curve, axis_copy, ier);
}

}  // namespace

extern "C" {

// Makes the member between two temporary points, then gives it its unit, identifier and link to
// the support. member is filled by gwwmem3 and stays filled when a later step fails; sh2stfd looks
// at it to decide whether the plane may still be erased.
int sh2cpax(const int* model, const char* type_name, const int* axis, const int* placement, int* plane,
            const int* axis_copy, const int* part, const double* vector1, const double* vector2, const double* start,
            const double* end, int* member, const int* mode, const char* text16, const char* text72, int* ier,
            std::size_t type_name_len, std::size_t text16_len, std::size_t text72_len) {
    (void)part, (void)type_name_len;
    host::Bracket br("SH2CPAX", ier);
    *ier = 0;
    *member = 0;
    int p1 = 0, p2 = 0, previous = 0;
    bool switched = false;
    // Undoes only what is still open: the points are zeroed once erased and switched is cleared
    // once f2msole is back, so a late failure repeats neither.
    auto failed = [&] {
        member_failure("<sh2cpax>", *ier);
        erase_quietly(model, &p1);
        erase_quietly(model, &p2);
        if (switched) {
            int was = 0;
            f2msole(&previous, &was);
        }
        return host::kFailed;
    };
    Name8 key;
    int kind = 0;
    if (gj0pko(type_name, key.data(), ier, 72, 8) || hulfreep::conv_sh2icod(model, plane, &kind, ier)) return failed();
    // For these three kinds the object returned by gj7msa takes the place of the plane. It is
    // written through the caller's pointer, and the F2CXLOCR link at the end is made to it, not to
    // the element first passed in.
    if (kind == 9 || kind == 10 || kind == 40) {
        int support = 0;
        if (gj7msa(model, plane, &support, ier)) return failed();
        *plane = support;
    }
    if (giwpt(model, start, &p1, ier) || giwpt(model, end, &p2, ier)) return failed();
    const int one = 1, zero = 0;
    // The value is 1 only around the creation; the previous one is kept and put back right after
    // it, or by failed.
    f2msole(&one, &previous);
    switched = true;
    int out = 0;
    if (gwwmem3(model, key.data(), axis, &p1, &p2, axis_copy, &zero, vector1, vector2, placement, &out, member, ier,
                8) ||
        gieras(model, &p1, ier))
        return failed();
    p1 = 0;
    if (gieras(model, &p2, ier)) return failed();
    p2 = 0;
    int was = 0;
    f2msole(&previous, &was);
    switched = false;
    // Zero means there is no unit to attach the member to, and the step is left out.
    int unit = 0;
    if (gj7rcud(model, &unit, ier)) return failed();
    if (unit) {
        char name[80];
        if (hulfreep::identifier_of(model, unit, name, ier) ||
            gj7lbloi(model, name, member, &unit, &out, ier, 16))
            return failed();
    }
    Name8 cls, plane_cls;
    if (hulfreep::class_of(model, *member, &cls, ier)) return failed();
    // Mode 0 writes neither text, 1 writes both, and 2 or more writes only the 16-character one.
    // Except in mode 1, gj0lgn is run on the member instead of writing LABEL, and the two names it
    // returns are dropped.
    if (*mode >= 1 && gj0ecd(model, member, "INT_IDEN", "INT_IDEN", text16, ier, 8, 8, text16_len)) return failed();
    if (*mode == 1) {
        if (gj0ecd(model, member, "LABEL   ", "LABEL   ", text72, ier, 8, 8, text72_len)) return failed();
    } else {
        host::Fixed<72> long_name;
        host::Fixed<16> short_name;
        if (gj0lgn(model, member, &one, long_name.data(), short_name.data(), ier, 72, 16)) return failed();
    }
    const double offset = 0.0;
    int connection = 0;
    // The class is read only now because the plane may have been exchanged for its support object
    // above.
    if (hulfreep::class_of(model, *plane, &plane_cls, ier) ||
        gj7ccx1(model, plane, plane_cls.data(), &zero, "        ", member, cls.data(), member, cls.data(), "F2CXLOCR",
                &offset, "        ", &connection, ier, 8, 8, 8, 8, 8, 8))
        return failed();
    return br.ok();
}

// Gathers the old member's frame, plane, identifier and cuts, has sh2cpax make the free one,
// carries the remaining data over, and only then deletes the old part. Until that deletion part
// still names the old member, so a failure before it leaves the caller's handle as it was.
int sh2stfd(const int* model_arg, int* part, char* cls, int* ier, std::size_t cls_len) {
    host::Bracket br("SH2STFD", ier);
    *ier = 0;
    // Reversing the plane leaves model 1 in its model argument, which the rest then uses.
    int model_value = *model_arg;
    int* model = &model_value;
    hulfreep::DeltaSwitch delta;
    int foot = 0, plane = 0, member = 0;
    int cuts[2] = {0, 0};
    // Runs on success and failure alike. The foot point and the cut elements are needed only
    // during the conversion, and f2msole ends at 0 whatever it was before.
    auto finish = [&] {
        const host::KeptError kept;
        erase_quietly(model, &foot);
        for (int& c : cuts) erase_quietly(model, &c);
        const int zero = 0;
        int was = 0;
        f2msole(&zero, &was);
    };
    auto failed = [&] {
        member_failure("sh2stfd ", *ier);
        hulfreep::delta_back_quietly(&delta);
        finish();
        // Once a member exists it rests on the plane, so the plane is erased only if none was
        // made.
        if (member == 0) erase_quietly(model, &plane);
        return host::kFailed;
    };
    if (hulfreep::delta_off(&delta, ier)) return failed();
    host::Fixed<72> type_name;
    Name8 own, type;
    int trace = 0;
    if (sh2ctyp(model, part, type_name.data(), ier, 72) || gj0erx(model, part, own.data(), type.data(), ier, 8, 8) ||
        gj0rrr(model, part, own.data(), &trace, ier, 8))
        return failed();
    Name8 word;
    host::Fixed<16> name1, name2;
    const int value = 0;
    if (gj7rcd(model, part, word.data(), name1.data(), name2.data(), ier, 8, 16, 16) ||
        gj7cref(model, word.data(), name1.data(), name2.data(), &value, &trace, ier, 8, 16, 16))
        return failed();
    double orientation = 0;
    int placement = 0, reflection = 0;
    Vec start{}, end{};
    std::array<Vec, 3> v{}, at_end{};
    const int zero = 0, one = 1;
    Name8 kind;
    if (gwrati(model, part, "ORIENT  ", &orientation, ier, 8) || gwrati(model, part, "PLACEM  ", &placement, ier, 8) ||
        gwrati(model, part, "REFLECT ", &reflection, ier, 8) ||
        gwrpts(model, part, &zero, &placement, start.data(), end.data(), ier) ||
        end_vectors(model, *part, own, 1, &v, ier) || end_vectors(model, *part, own, 2, &at_end, ier) ||
        f8vtyp(model, part, own.data(), kind.data(), ier, 8, 8))
        return failed();
    // The kind decides where the plane comes from. A curved member takes it from its contour curve
    // and also hands over a copy of that curve; a straight one leaves axis_copy at 0.
    const bool curved = kind == Name8("CURVED");
    int axis_copy = 0;
    if (curved) {
        if (curved_frame(model, *part, own, placement, orientation, reflection, start, &v, &plane, &axis_copy, ier))
            return failed();
    } else {
        double normal[3], product = 0;
        const int three = 3;
        // The plane through the start point spanned by the second and third vectors.
        if (gcwpln(model, start.data(), v[1].data(), v[2].data(), &plane, ier) ||
            hulfreep::conv_sh2nbp(model, &plane, &foot, normal, ier))
            return failed();
        // The plane's normal has to point the same way as the first vector. With a first vector
        // (0,0,1) and a normal (0,0,-1) the product is -1 and the plane is reversed; a product of
        // 0 leaves it alone.
        gumsca(v[0].data(), normal, &three, &product);
        if (product < 0 && hulfreep::conv_sh2inor(model, &plane, ier)) return failed();
    }
    hulfreep::Identifier id;
    if (hulfreep::identifier_data(model, *part, &id, ier)) return failed();
    // Mode 2 needs both the INT_IDEN data and a long identifier that is not blank. A part with
    // flag 1 but a length of 0 gets mode 0, so its short text is not written either.
    const int mode = id.flag == 1 && id.length > 0 && !id.long_text.text().empty() ? 2 : 0;
    if (sh2cpax(model, type_name.data(), &trace, &placement, &plane, &axis_copy, part, v[0].data(), v[1].data(),
                start.data(), end.data(), &member, &mode, id.short_text.data(), id.long_text.data(), ier, 72, 16, 72))
        return failed();
    if (gj2uac(model, part, &member, &one, "PNX_FREE", ier, 8)) return failed();
    hulfreep::copy_graphic_attributes(model, part, &member, ier);
    int design = 0, out = 0;
    if (gj7rdes(model, part, &design, ier) || (design && gj7ldu(model, &design, &member, &out, ier))) return failed();
    if (!curved) {
        int geometry = 0;
        if (hulfreep::geometry_element(model, *part, &geometry, ier) ||
            gwrpro(model, &geometry, "JPLS1LI ", &cuts[0], ier, 8) || gwrpro(model, &geometry, "JPLS2LI ", &cuts[1], ier, 8))
            return failed();
        // Cuts are carried over for straight members only, and the end points are read only when
        // there is at least one cut.
        if (cuts[0] || cuts[1]) {
            Vec old1{}, old2{}, new1{}, new2{};
            if (gwrpts(model, part, &one, &zero, old1.data(), old2.data(), ier) ||
                gwrpts(model, &member, &one, &zero, new1.data(), new2.data(), ier))
                return failed();
            const int three = 3;
            double to_first = 0, to_second = 0;
            // The new member may run the other way, so the cuts follow position and not end
            // number. If the old first end lies at 0 and the new ends at 10 and 0, the distances
            // are 10 and 0, ends becomes {2, 1}, and the first cut goes to new end 2.
            cadis(&three, old1.data(), new1.data(), &to_first);
            cadis(&three, old1.data(), new2.data(), &to_second);
            // Equal distances swap the ends too.
            const int ends[2] = {to_first < to_second ? 1 : 2, to_first < to_second ? 2 : 1};
            for (int k = 0; k < 2; ++k)
                if (cuts[k] && gj7fewp(model, &member, &ends[k], &one, &cuts[k], ier)) return failed();
        }
    }
    // Must come before the deletion, since the material is read from the old part.
    if (hulfreep::take_material(model, *part, member, type_name.data(), ier)) return failed();
    if (hulfreep::conv_sh2delm(model, part, own.data(), &one, ier, 8)) return failed();
    *part = member;
    bool restored = false;
    // The change word is written after DELTA has its previous value again, and is left out when
    // the restore was skipped.
    if (hulfreep::delta_back(&delta, &restored, ier)) return failed();
    if (restored) {
        Name8 member_cls, member_type;
        if (gj0erx(model, &member, member_cls.data(), member_type.data(), ier, 8, 8) ||
            hulfreep::mark_free(model, member, member_cls.data(), ier))
            return failed();
        host::CharOut(cls, cls_len).assign(member_cls.text());
    }
    finish();
    return br.ok();
}

}  // extern "C"
