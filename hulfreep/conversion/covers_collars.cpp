// Covers and collars of a part's holes made to stand on their own: each cover or collar is
// refreshed, its ditto representation replaced by a swept solid of its own, and its cross-link to
// the hole deleted.
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/kernel/frame_transforms.h"
#include "host/kernel/parametric_solids.h"
#include "host/kernel/solid_sections.h"
#include "host/model/routines.h"
#include "host/drafting/profiles.h"
#include "host/objects/routines.h"
#include "host/ship/cover_services.h"
#include "host/model/definition_values.h"
#include "host/ship/profile_cutouts.h"
#include "hulfreep/hulfreep.h"
#include "hulfreep/queries/object_layer.h"
#include "hulfreep/queries/ship_links.h"
#include "hulfreep/solids/solid_work.h"

namespace {

using host::Name8;
using hulfreep::OwnedList;

// Goes from a part to its holes, from a hole to its links and from a link to a cover or collar,
// which is then built as a solid swept between two planes. sh2grh walks the links and sh2cvso does
// the building for one object: it explodes a duplicate of the ditto, finds a length and the
// profile curves, has contours made of the curves and sweeps each contour. What it makes on the
// way is recorded in a CoverConversion, whose clean_up runs on success and failure alike once
// there is something to take down.
const host::Bound<int(const int*, const int*, int*, int*)> cover_sh2gdup{"HULGMT", "SH2GDUP"};
const host::Bound<int(const int*, const int*, const int*, int*)> cover_sh2eras{"HULGMT", "SH2ERAS"};
const host::Bound<int(const int*, const int*, int*, int*)> cover_sh2fct{"HULGMT", "SH2FCT"};

void cover_line(const char* text) {
    std::printf(" %s\n", text);
    // Flushed at once, so the line is out even if the process ends abnormally later.
    std::fflush(stdout);
}


// Lists of elements hold the host's integers as they are (lists of objects hold them big-endian).
int element_entries(int handle, std::vector<int>& out, int* ier) {
    out.clear();
    // A handle of 0 stands for a list never made and reads as empty, without an error.
    if (handle == 0) return host::kOk;
    int size = 0, count = 0;
    if (gusinf(&handle, &size, &count, ier)) return host::kFailed;
    // Positions in host lists start at 1. Entries read before a failure stay in `out`.
    for (int i = 1; i <= count; ++i) {
        int e = 0;
        if (host::read_handle(handle, i, &e, ier)) return host::kFailed;
        out.push_back(e);
    }
    return host::kOk;
}

int push_element(int* handle, int element, int* ier) {
    const int four = 4;
    // The list is made at the first push, so a handle still at 0 means that nothing was pushed.
    if (*handle == 0 && gusini(&four, handle, ier)) return host::kFailed;
    int at = 0;
    return host::push_handle(*handle, element, ier, &at);
}

// What sh2cvso made for itself and takes down on every exit.
struct CoverConversion {
    // Only the model is given; the other fields start empty or 0, and clean_up skips what is still
    // so. sh2cvso fills them as it goes, so that a failure at a given step takes down just what
    // was made before it.
    explicit CoverConversion(const int* model) : model(model) {}
    CoverConversion(const CoverConversion&) = delete;
    CoverConversion& operator=(const CoverConversion&) = delete;

    // Puts the transformation back, erases the planes and what the explosion made; errors of its
    // own are dropped so that the caller sees the one that ended the work.
    void clean_up() noexcept {
        const host::KeptError kept;
        int e = 0;
        gicmas(model, &e);
        // The handles and elements are reset as they are dealt with, so a second clean_up would
        // not erase them again.
        profile.reset();
        for (int* plane : {&plane1, &plane2})
            if (*plane) {
                gieras(model, plane, &e);
                *plane = 0;
            }
        // Solids made but not handed to the part go before the contours they took.
        for (int solid : solids) gieras(model, &solid, &e);
        solids.clear();
        // Contours that no solid took are this routine's own: they go too.
        if (!built)
            for (int contour : contours)
                if (cover_sh2eras(model, &contour, &flag_all, &e)) gj0rjo();
        contours.clear();
        std::vector<int> elements;
        int re = 0;
        if (element_entries(made.handle, elements, &re) == host::kOk) {
            const int flag = 1;
            // The exploded elements served only to find the length and the profile, so they are
            // erased after a success too.
            for (int element : elements)
                if (cover_sh2eras(model, &element, &flag, &e)) gj0rjo();
        } else {
            gj0rjo();
        }
        made.reset();
        correspondence.reset();
        if (transformation) {
            // The saved transformation is made current again before the temporary one is erased,
            // so the model is not left pointing at an element that is gone.
            gicctr(model, &saved, &saved_extra, &e);
            gieras(model, &transformation, &e);
            transformation = 0;
        }
    }

    static constexpr int flag_all = 1;
    const int* model;
    OwnedList made, correspondence, profile;
    std::vector<int> contours, solids;
    bool built = false;
    int plane1 = 0, plane2 = 0, transformation = 0, saved = 0, saved_extra = 0;
};

// The length of the ditto's detail: its first element of type 18 (0 when none) and its colour.
int cover_length(const int* model, int* length_element, double* length, int* colour, int* ier) {
    const int one = 1, types[1] = {18}, words[1] = {0}, start = 0;
    int end = 0;
    *length_element = 0;
    // The search starts from 0 and is made once, so only the first match counts.
    if (gisetl(model, &one, types, words, &start, length_element, &end, ier)) return host::kFailed;
    if (end || *length_element == 0) {
        *length_element = 0;
        return host::kOk;
    }
    int type = 0, form = 0;
    if (girtps(model, length_element, &type, &form, ier)) return host::kFailed;
    // Form 1 is measured between its two end points. cadis gives the square of the distance, hence
    // the root: points (0,0,0) and (3,4,0) give 25, then 5.
    if (form == 1) {
        double a[3], b[3], squared = 0;
        const int first = 1, second = 0, three = 3;
        if (gwrext(model, length_element, &first, &second, a, b, ier)) return host::kFailed;
        cadis(&three, a, b, &squared);
        *length = std::sqrt(squared);
    } else if (form == 2) {
        int ref = 0;
        double record[16];
        const int room = 16;
        // For form 2 the length is read from the element's own record, at index 6 of the 16 values
        // there is room for.
        if (giucnz(length_element, &ref, ier) || straps(&ref, &room, record, ier)) return host::kFailed;
        *length = record[6];
    } else {
        // No length is known for another form: nothing is built.
        *length_element = 0;
        return host::kOk;
    }
    int show = 0, pick = 0, reserved = 0, width = 0, line_type = 0;
    // Only the colour is wanted here; the finished solid takes it over in sh2cvso.
    return girvis(model, length_element, &show, &pick, colour, &reserved, &width, &line_type, ier);
}

// The exploded counterparts of the detail's profile curves, in the order the walk finds them.
int cover_profile(CoverConversion& c, int* ier) {
    static constexpr int kTypes[7] = {2, 3, 20, 21, 22, 23, 24};
    static constexpr int kSelectors[7] = {1, 1, 1, 1, 1, 1, 1};
    const int seven = 7;
    std::vector<int> pairs;
    // The whole correspondence list is read once, since a counterpart is fetched from it by
    // position for each curve found.
    if (element_entries(c.correspondence.handle, pairs, ier)) return host::kFailed;
    int previous = 0;
    // The walk goes on from the element found before, so it ends within the model's elements.
    for (;;) {
        int element = 0, end = 0;
        if (gisetl(c.model, &seven, kTypes, kSelectors, &previous, &element, &end, ier)) return host::kFailed;
        if (end || element == 0 || element == previous) break;
        previous = element;
        int first = 0;
        if (hulfreep::element_word(c.model, element, &first, ier)) return host::kFailed;
        // Elements whose first word is not 1 are passed over but still move the walk on, because
        // `previous` is already set.
        if (first != 1) continue;
        int position = 0, found = 0;
        if (c.correspondence.handle && egrpil(&c.correspondence.handle, &element, &position, &found, ier))
            return host::kFailed;
        // egrpil counts from 1 and the vector from 0, so pairs[position] is the entry after the
        // one found: an element at position 3 gives the fourth entry, its counterpart. A curve not
        // in the list, or last in it, has none and is left out.
        if (position > 0 && static_cast<std::size_t>(position) < pairs.size() &&
            push_element(&c.profile.handle, pairs[static_cast<std::size_t>(position)], ier))
            return host::kFailed;
    }
    return host::kOk;
}

}  // namespace

extern "C" {

int sh2cvso(const int* model, const int* part, int* ier) {
    host::Bracket br("SH2CVSO", ier);
    CoverConversion c(model);
    auto failed = [&] {
        hulfreep::trace_failure(">>>   sh2cvso sort en erreur :", *ier);
        c.clean_up();
        return br.fail();
    };
    // Also the exit when there is nothing to build, as with no length, no curves or no contours:
    // the part is left as it is and the caller sees success.
    auto done = [&] {
        c.clean_up();
        return br.ok();
    };
    int grr = 0;
    if (hulfreep::geometry_element(model, *part, &grr, ier)) return failed();
    if (grr == 0) {
        cover_line("<sh2cvso> GRR emptr");
        // Nothing has been made yet at this point or at the type test below, so both return
        // without clean_up.
        return br.ok();
    }
    int type = 0, form = 0;
    if (girtps(model, &grr, &type, &form, ier)) return failed();
    if (type != 28) {
        std::printf(" <sh2cvso> GRR not a ditto :  %d\n", grr);
        std::fflush(stdout);
        return br.ok();
    }
    // The work is done on a duplicate of the ditto, so the part's own geometry is not the one
    // exploded.
    hulfreep::Scratch copy(model);
    int detail = 0;
    double placement[12] = {};
    if (cover_sh2gdup(model, &grr, &copy.element, ier) || girwdi(model, &copy.element, &detail, placement, ier) ||
        giwxdj(model, &copy.element, &c.made.handle, &c.correspondence.handle, ier))
        return failed();
    int length_element = 0, colour = 0;
    double length = 0;
    if (cover_length(model, &length_element, &length, &colour, ier)) return failed();
    if (length_element == 0) return done();
    if (cover_profile(c, ier)) return failed();
    int curves = 0;
    if (hulfreep::list_count(c.profile.handle, &curves, ier)) return failed();
    if (curves == 0) return done();
    OwnedList contours;
    if (cover_sh2fct(model, &c.profile.handle, &contours.handle, ier)) return failed();
    // `loops` is another name for the contours in the conversion record, so clean_up knows them as
    // soon as they are read.
    std::vector<int>& loops = c.contours;
    if (element_entries(contours.handle, loops, ier)) return failed();
    if (loops.empty()) return done();

    const double first_plane[9] = {0, 1, 0, 0, 0, 0, 0, 0, 1};
    // Both planes are spanned by the x and z axes, and the second has its origin at y = length: a
    // length of 250 puts it at (0, 250, 0). They are the ends of the sweep before the placement is
    // applied.
    const double second_plane[9] = {0, 1, 0, length, 0, 0, 0, 0, 1};
    if (giwpln(model, first_plane, &c.plane1, ier) || giwpln(model, second_plane, &c.plane2, ier)) return failed();
    // The current transformation is saved before giwtra makes the new one; clean_up needs these
    // two words to put it back.
    if (girctr(model, &c.saved, &c.saved_extra, ier)) return failed();
    const int zero = 0;
    if (giwtra(model, " ", &zero, placement, &c.transformation, ier, 1)) return failed();
    std::array<double, 9> a{}, b{};
    // The planes are moved by the ditto's placement first and read back after, so `a` and `b` hold
    // the ends of the sweep where the ditto stands.
    if (gtsrp1(model, &c.plane1, &c.transformation, ier) || gtsrp1(model, &c.plane2, &c.transformation, ier) ||
        hulfreep::read_plane_data(model, c.plane1, &a, ier) || hulfreep::read_plane_data(model, c.plane2, &b, ier))
        return failed();
    const int three = 3;
    // Nothing below reads the placement again, so only the outcome of the call matters here: on a
    // failure the error is dropped and no solid is built.
    if (ynaitt(&three, placement, ier)) {
        hulfreep::forget_error(ier);
        return done();
    }
    // Plane data hold the origin's coordinates at values 1, 4 and 7.
    const double direction[3] = {b[0] - a[0], b[3] - a[3], b[6] - a[6]};
    double t[5];
    if (girtol(model, &t[0], &t[1], &t[2], &t[3], &t[4], ier)) return failed();

    int mode = 0;
    // The mode is kept and set to 2 for the sweeps. Until it is put back after the loop, a failing
    // step has to call restore_mode before it returns.
    if (girbrp(model, &mode, ier)) return failed();
    const int two = 2;
    if (gicbrp(model, &two, ier)) return failed();
    auto restore_mode = [&] {
        // Keeps the error that stopped the loop from being replaced by one from this call.
        const host::KeptError kept;
        int e = 0;
        gicbrp(model, &mode, &e);
    };
    int result = 0;
    const int one = 1;
    for (std::size_t i = 0; i < loops.size(); ++i) {
        int solid = 0;
        if (gcwspm(model, &one, &loops[i], direction, a.data(), b.data(), &t[4], &solid, ier)) {
            restore_mode();
            return failed();
        }
        // Recorded before the next call that can fail, so that clean_up erases the solid if the
        // work stops.
        c.solids.push_back(solid);
        // The contour is hidden rather than erased, because the solid was swept from it.
        if (gicsho(model, &loops[i], &zero, ier)) {
            restore_mode();
            return failed();
        }
        // The first solid has nothing to be combined with. Solids 10, 11 and 12 lead to the calls
        // (10, 11) and (11, 12), and `result` ends as 12.
        if (i > 0 && giwbop(model, &one, &result, &solid, ier)) {
            restore_mode();
            return failed();
        }
        result = solid;
    }
    if (gicbrp(model, &mode, ier)) return failed();
    // The hand-over to the part comes last. If it or the colouring fails, `built` is still false
    // and clean_up erases the solids and contours.
    if (giccol(model, &result, &colour, ier) || sh2sdag(model, part, &result, &one, ier)) return failed();
    // The solid is the part's now, with the contours it was swept from.
    c.built = true;
    c.solids.clear();
    return done();
}

int sh2grh(const int* model, const int* part, const int* work, int* ier) {
    (void)work;
    host::Bracket br("SH2GRH", ier);
    OwnedList holes, hole_classes;
    auto failed = [&] {
        hulfreep::trace_failure(">>>   sh2grh sort en erreur :", *ier);
        return br.fail();
    };
    Name8 cls;
    if (hulfreep::class_of(model, *part, &cls, ier)) return failed();
    const int two = 2, one = 1;
    int position = 0;
    if (ibipvo(&two, "F2BPLATEF8MEMPHY", cls.data(), &position, ier, 8, 8)) return failed();
    // Class names are passed packed, eight characters each, with their number before them: here
    // one, F2BAHOLE, and two in the search for links below.
    if (gj0rse1(model, part, cls.data(), "HAS     ", "CONTAINS", &one, "F2BAHOLE", &holes.handle,
                &hole_classes.handle, ier, 8, 8, 8, 8))
        return failed();
    std::vector<int> hole_list;
    std::vector<Name8> hole_names;
    if (hulfreep::read_handles(holes.handle, hole_list, ier) || hulfreep::read_names(hole_classes.handle, hole_names, ier))
        return failed();
    // Handles and class names come in two parallel lists; the loop stops at the shorter, so
    // neither is read past its end.
    for (std::size_t h = 0; h < hole_list.size() && h < hole_names.size(); ++h) {
        OwnedList links, link_classes;
        if (gj0rse1(model, &hole_list[h], hole_names[h].data(), "BELONGS ", "LOG_LINK", &two, "F2CXCOVEF2CXCOLL",
                    &links.handle, &link_classes.handle, ier, 8, 8, 8, 8))
            return failed();
        std::vector<int> link_list;
        std::vector<Name8> link_names;
        if (hulfreep::read_handles(links.handle, link_list, ier) ||
            hulfreep::read_names(link_classes.handle, link_names, ier))
            return failed();
        for (std::size_t l = 0; l < link_list.size() && l < link_names.size(); ++l) {
            const int link = link_list[l];
            // Stays 0 when the link has neither a cover nor a collar attached; if it has several,
            // the last one in the list is taken.
            int cover = 0;
            {
                OwnedList attached, names;
                if (hulfreep::attached_objects(model, link, &attached.handle, &names.handle, ier)) return failed();
                std::vector<int> objects;
                std::vector<Name8> classes;
                if (hulfreep::read_handles(attached.handle, objects, ier) ||
                    hulfreep::read_names(names.handle, classes, ier))
                    return failed();
                for (std::size_t k = 0; k < objects.size() && k < classes.size(); ++k)
                    if (classes[k] == Name8("F2COLLAR") || classes[k] == Name8("F2COVER")) cover = objects[k];
            }
            if (cover) {
                // The refresh comes before the conversion, so the solid is built from the cover as
                // refreshed. sh2cvso also returns success when it builds nothing.
                if (hulfreep::refresh_cover(model, cover, ier) || sh2cvso(model, &cover, ier))
                    return failed();
            }
            const int cross_link = 1;
            // The link goes whether or not a cover was found, and only after the conversion, since
            // a failure there returns before this call.
            if (gj0edx(model, &link, link_names[l].data(), &cross_link, ier, 8)) return failed();
        }
        // Called once for each hole, after all its links have been dealt with, and also for a hole
        // that had none.
        if (sh2dcu(model, &hole_list[h], ier)) return failed();
    }
    return br.ok();
}

}  // extern "C"
