// Cutouts cut into plates and members from a contour of planar curves: the contour placed on the
// part's support, the body that cuts the part, the cutout object with its representation, limits
// and placement values, and an existing cutout given a new contour.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/drafting/sections.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/kernel/parametric_solids.h"
#include "host/kernel/reference_patches.h"
#include "host/kernel/solid_sections.h"
#include "host/kernel/vectors.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/element_erasers.h"
#include "host/model/routines.h"
#include "host/objects/representation.h"
#include "host/objects/routines.h"
#include "host/objects/user_groups.h"
#include "host/ship/cutout_services.h"
#include "host/ship/free_parts.h"
#include "host/ship/member_sections.h"
#include "host/ship/member_services.h"
#include "host/ship/plate_family.h"
#include "host/ship/plate_services.h"
#include "host/ship/profile_cutouts.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/neighbours/structure_geometry.h"
#include "hulparts/ship_errors.h"
#include "hulparts/update/record_groups.h"
#include "hulparts/value_pile.h"

namespace {

using hulparts::OwnedStack;
namespace geometry = hulparts::geometry;

constexpr int kEmptyContourCutouts = 999;
constexpr char kCutoutClass[] = "F2UNSHOL";
constexpr char kCutoutTypes[] = "J7CUPTY0J7SHETY0";
// The part classes whose cutouts keep a representation of their own.
constexpr char kDrawnCutouts[] = "F2BPLATEF2INTHULF2HUFORMF2BAHOLEF8MEMPHYF2COVER F2COLLAR";
constexpr int kSolidModeCutouts = 2;

// The host's display refresh of a cutout whose geometry changed; its outputs are not used.
int refresh_display(const int* model, const int* cutout, int* ier) {
    const int zero = 0;
    int x1 = 0, x2 = 0;
    host::Name8 y;
    return gj2sdp(model, cutout, kCutoutClass, &zero, &x1, &zero, &x2, &zero, &zero, &zero, y.data(), ier, 8, 8);
}

struct Tolerances {
    double t[5] = {};
};
int tolerances(const int* model, Tolerances& t, int* ier) {
    return girtol(model, &t.t[0], &t.t[1], &t.t[2], &t.t[3], &t.t[4], ier);
}

void erase(const int* model, int* element) {
    int ignored = 0;
    if (*element) gieras(model, element, &ignored);
    *element = 0;
}

// A cutting body erased with its components.
void erase_body(const int* model, int* body) {
    int ignored = 0;
    const int with_components = 1;
    if (*body) gj7eras(model, body, &with_components, &ignored);
    *body = 0;
}

int push(int stack, int word, int* ier) {
    unsigned char w[4];
    host::store_be32(w, static_cast<std::uint32_t>(word));
    int at = 0;
    return guspus(&stack, w, &at, ier);
}

int new_stack(int* handle, int* ier) {
    const int four = 4;
    return gusini(&four, handle, ier);
}

bool of_kind(const char* kind, const host::Name8& cls, int* ier, int* failed) {
    int answer = 0;
    *failed = gj0pto(kind, cls.data(), &answer, ier, 8, 8);
    return answer != 0;
}

// The part's type looked up among the cutout types; not finding it is no error.
void look_up_type(const int* model, const int* part) {
    char type[8];
    int ier = 0;
    host::SilentErrors quiet;
    if (gj7rptyp(model, part, type, &ier, sizeof type)) {
        guerjo();
        return;
    }
    hulparts::quietly_in_list(kCutoutTypes, 2, host::Name8(host::CharArg(type, sizeof type).text()));
}

// Sets an element's show and pick flags.
int display(const int* model, int element, int show, int pick, int* ier) {
    return gicsho(model, &element, &show, ier) || gicpic(model, &element, &pick, ier);
}

int display_all(const int* model, int stack, int show, int pick, int* ier) {
    std::vector<int> held;
    if (hulparts::read_words(stack, held, ier)) return host::kFailed;
    for (int e : held)
        if (display(model, e, show, pick, ier)) return host::kFailed;
    return host::kOk;
}

// The part's graphic elements shown again.
int show_part(const int* model, const int* part, const host::Name8& cls, int* ier) {
    OwnedStack graphics;
    if (gj0erg(model, part, cls.data(), &graphics.handle, ier, 8)) return host::kFailed;
    std::vector<int> held;
    if (hulparts::read_words(graphics.handle, held, ier)) return host::kFailed;
    const int one = 1;
    for (int e : held)
        if (giuvis(model, &e, &one, ier)) return host::kFailed;
    return host::kOk;
}

// The change of the part recorded when a recording is in progress.
int record_change(const int* model, const int* part, const host::Name8& cls, int* ier) {
    const int one = 1;
    if (!ibawqm(&one)) return host::kOk;
    const host::Name8 blank;
    return ibhcmo(model, part, cls.data(), "SWCUTOUT", blank.data(), blank.data(), ier, 8, 8, 8, 8);
}

// The cutting body applied to the part's graphic representation.
int apply_body(const int* model, const int* part, int body, int* ier) {
    int graphic = 0;
    if (gwrsgr(model, part, &graphic, ier)) return host::kFailed;
    return gj7fpaf(model, &graphic, &body, ier);
}

// The support of a part as a plane element (the caller erases it) and its nine values.
int support_of(const int* model, const int* part, int* support, int* second, std::array<double, 9>& values,
               int* ier) {
    double direction[3];
    if (gj7rsup1(model, part, support, second, direction, ier)) return host::kFailed;
    if (*support == 0) {
        hulparts::set_code(ier, hulparts::kErrNotFound);
        return host::kFailed;
    }
    unsigned char w[72];
    const int nine = 9;
    if (girmat(model, support, &nine, w, ier)) return host::kFailed;
    for (std::size_t i = 0; i < 9; ++i) values[i] = host::load_be_f64(w + 8 * i);
    return host::kOk;
}

// Each contour element placed on the support onto the output stack; the given one is erased.
int place_contour(const int* model, int contour, int support, int placed, int* ier) {
    std::vector<int> given;
    if (hulparts::read_words(contour, given, ier)) return host::kFailed;
    for (int curve : given) {
        int projection = 0;
        if (geometry::gj7pmobi(model, &curve, &support, &projection, ier)) return host::kFailed;
        if (projection == 0) {
            hulparts::set_code(ier, hulparts::kErrNotFound);
            return host::kFailed;
        }
        if (push(placed, projection, ier)) {
            erase(model, &projection);
            return host::kFailed;
        }
        erase(model, &curve);
    }
    return host::kOk;
}

// The twelve placement values: the centre of the placed contour's corners, the support's
// normal, the direction to the first corner and the third axis across both.
int placement(const int* model, int placed, const std::array<double, 9>& support, const Tolerances& t,
              double* values, int* ier) {
    OwnedStack points;
    if (gj0dcc(model, &placed, &t.t[3], &points.handle, ier)) return host::kFailed;
    std::vector<int> corners;
    if (hulparts::read_words(points.handle, corners, ier)) return host::kFailed;
    std::vector<std::array<double, 3>> at;
    int read = 0;
    for (int& p : corners) {
        unsigned char w[24];
        const int three = 3;
        if (!read) read = girmat(model, &p, &three, w, ier);
        if (!read) at.push_back({host::load_be_f64(w), host::load_be_f64(w + 8), host::load_be_f64(w + 16)});
        // Every corner goes, read or not.
        erase(model, &p);
    }
    if (read) return host::kFailed;
    for (int i = 0; i < 12; ++i) values[i] = 0.0;
    if (at.empty()) return host::kOk;
    double c[3] = {0, 0, 0};
    for (const auto& p : at)
        for (std::size_t k = 0; k < 3; ++k) c[k] += p[k] / static_cast<double>(at.size());
    // The support's axes are values 2, 5, 8 and 3, 6, 9 of its plane record.
    const double u[3] = {support[1], support[4], support[7]}, v[3] = {support[2], support[5], support[8]};
    double normal[3];
    parbis(u, v, normal);
    double first[3] = {at.front()[0] - c[0], at.front()[1] - c[1], at.front()[2] - c[2]};
    const double length = std::sqrt(first[0] * first[0] + first[1] * first[1] + first[2] * first[2]);
    if (length > 0)
        for (double& v : first) v /= length;
    double third[3];
    gumvec(normal, first, third);
    for (std::size_t k = 0; k < 3; ++k) {
        values[k] = c[k];
        values[3 + k] = normal[k];
        values[6 + k] = first[k];
        values[9 + k] = third[k];
    }
    return host::kOk;
}

// The solid-modelling mode set for the body's construction and given back after it.
class SolidMode {
  public:
    SolidMode(const int* model, int* ier) : model_(model) {
        failed_ = girbrp(model, &previous_, ier) || gicbrp(model, &kSolidModeCutouts, ier);
        set_ = !failed_;
    }
    ~SolidMode() {
        int ignored = 0;
        if (set_) gicbrp(model_, &previous_, &ignored);
    }
    SolidMode(const SolidMode&) = delete;
    SolidMode& operator=(const SolidMode&) = delete;
    bool failed() const { return failed_; }

  private:
    const int* model_;
    int previous_ = 0;
    bool failed_ = false, set_ = false;
};

// What a placement makes for itself and erases on every path.
struct Scratch {
    const int* model;
    std::vector<int> elements;
    ~Scratch() {
        for (int& e : elements) erase(model, &e);
    }
};

// The plate path: the contour placed on the plate's support, joined into one curve, and the
// body cut through the plate's thickness from it.
int plate_cut(const int* model, const int* part, const host::Name8& cls, int contour, const Tolerances& t, int* body,
              int placed, std::array<double, 9>& support_values, Scratch& scratch, int* ier) {
    double thickness = 0;
    int side = 0, support = 0, second = 0;
    if (f2rthk(model, part, cls.data(), &thickness, &side, ier, 8)) return host::kFailed;
    const int r = support_of(model, part, &support, &second, support_values, ier);
    scratch.elements.push_back(support);
    scratch.elements.push_back(second);
    if (r || place_contour(model, contour, support, placed, ier)) return host::kFailed;
    std::vector<int> curves;
    if (hulparts::read_words(placed, curves, ier)) return host::kFailed;
    if (curves.empty()) {
        hulparts::set_code(ier, kEmptyContourCutouts);
        return host::kFailed;
    }
    int composite = 0;
    const int n = static_cast<int>(curves.size());
    if (gcwccv(model, &n, curves.data(), &composite, ier)) return host::kFailed;
    scratch.elements.push_back(composite);
    int point = 0;
    double normal[3];
    const int got = geometry::sh2nbp(model, &support, &point, normal, ier);
    scratch.elements.push_back(point);
    if (got) return host::kFailed;
    // Bounded by planes a plate thickness beyond either face.
    const double reach = 2 * std::abs(thickness) + t.t[1];
    std::array<double, 9> below = support_values, above = support_values;
    for (std::size_t k = 0; k < 3; ++k) {
        below[k] -= reach * normal[k];
        above[k] += reach * normal[k];
    }
    SolidMode mode(model, ier);
    if (mode.failed()) return host::kFailed;
    const int one = 1;
    return gcwspm(model, &one, &composite, normal, below.data(), above.data(), &t.t[4], body, ier);
}

int member_cut(const int* model, const int* part, int contour, int* body, int placed,
               std::array<double, 9>& support_values, Scratch& scratch, int* ier) {
    look_up_type(model, part);
    int support = 0, second = 0;
    const int r = support_of(model, part, &support, &second, support_values, ier);
    scratch.elements.push_back(support);
    scratch.elements.push_back(second);
    if (r || place_contour(model, contour, support, placed, ier)) return host::kFailed;
    // The member's cut takes a stack of its own, which it frees.
    int copy = 0;
    if (egcpil(&placed, &copy, ier)) return host::kFailed;
    return gj7cup(model, part, &copy, body, ier);
}

// The contour elements that belong to an object replaced by duplicates of their own.
int own_contour(const int* model, int contour, int* ier) {
    std::vector<int> given;
    if (hulparts::read_words(contour, given, ier)) return host::kFailed;
    for (std::size_t i = 0; i < given.size(); ++i) {
        int owner = 0;
        if (gj0gro(model, &given[i], &owner, ier)) return host::kFailed;
        if (!owner) continue;
        int copy = 0, x = 0;
        const int at = static_cast<int>(i + 1);
        if (geometry::sh2gdup(model, &given[i], &copy, ier)) return host::kFailed;
        if (egmpil(&contour, &at, &copy, &x, ier)) {
            erase(model, &copy);
            return host::kFailed;
        }
    }
    return host::kOk;
}

void debug_line(const char* name, const int* ier) {
    if (f2tdbg()) std::printf(">>>   %s sort en erreur %d\n", name, *ier);
}

}  // namespace

extern "C" {

int gj7pup(const int* model, const int* part, const char* cls, const int* contour, int* body, int* placed,
           double* values, int* ier, std::size_t cls_len) {
    *ier = 0;
    *body = *placed = 0;
    for (int i = 0; i < 12; ++i) values[i] = 0.0;
    const host::Name8 c(host::CharArg(cls, cls_len).text());
    Scratch scratch{model, {}};
    OwnedStack temporary;
    // Once applied, the body is the part graphic's: a failure leaves it to the graphic.
    bool applied = false;
    const auto fail = [&] {
        if (applied) *body = 0;
        erase_body(model, body);
        hulparts::erase_elements_of(model, placed);
        return host::kFailed;
    };
    Tolerances t;
    int size = 0, count = 0, free_part = 0, second = 0, failed = 0;
    if (new_stack(&temporary.handle, ier) || tolerances(model, t, ier) ||
        (*contour && gusinf(contour, &size, &count, ier)) || sh2tfp(model, part, &free_part, &second, ier))
        return fail();
    const bool plate = of_kind("F2BPLATE", c, ier, &failed);
    if (failed) return fail();
    const bool member = !plate && of_kind("F8MEMPHY", c, ier, &failed);
    if (failed) return fail();
    if (!plate && !member) return host::kOk;
    if (new_stack(placed, ier)) return fail();
    std::array<double, 9> support{};
    if (plate ? plate_cut(model, part, c, *contour, t, body, *placed, support, scratch, ier)
              : member_cut(model, part, *contour, body, *placed, support, scratch, ier))
        return fail();
    // A free part is not cut: its body goes unapplied.
    if (!free_part) {
        if (apply_body(model, part, *body, ier)) return fail();
        applied = true;
        if (record_change(model, part, c, ier)) return fail();
    }
    if (placement(model, *placed, support, t, values, ier)) return fail();
    return host::kOk;
}

int gj7cup(const int* model, const int* member, const int* contour, int* body, int* ier) {
    *ier = 0;
    *body = 0;
    int stack = *contour;
    std::vector<int> copies;
    const auto finish = [&](int r) {
        // The duplicates are the body's own; the contour stack goes in every case.
        if (r)
            for (int& e : copies) erase(model, &e);
        hulparts::free_stack(&stack);
        if (r) debug_line("gj7cup", ier);
        return r;
    };
    SolidMode mode(model, ier);
    if (mode.failed()) return finish(host::kFailed);
    host::Name8 cls, type;
    Tolerances t;
    int size = 0, count = 0;
    if (gj0erx(model, member, cls.data(), type.data(), ier, 8, 8) || tolerances(model, t, ier) ||
        (stack && gusinf(&stack, &size, &count, ier)))
        return finish(host::kFailed);
    if (count == 0) return finish(host::kOk);
    // The centre of the contour: the mean of its chord corners.
    OwnedStack points;
    if (gj0dcc(model, &stack, &t.t[3], &points.handle, ier)) return finish(host::kFailed);
    std::vector<int> corners;
    if (hulparts::read_words(points.handle, corners, ier)) return finish(host::kFailed);
    double centre[3] = {0, 0, 0};
    int read = 0;
    for (int& p : corners) {
        unsigned char w[24];
        const int three = 3;
        if (!read) read = girmat(model, &p, &three, w, ier);
        if (!read)
            for (std::size_t k = 0; k < 3; ++k) centre[k] += host::load_be_f64(w + 8 * k) / static_cast<double>(corners.size());
        erase(model, &p);
    }
    if (read) return finish(host::kFailed);
    std::vector<int> given;
    if (hulparts::read_words(stack, given, ier)) return finish(host::kFailed);
    for (int e : given) {
        int copy = 0;
        if (geometry::sh2gdup(model, &e, &copy, ier)) return finish(host::kFailed);
        copies.push_back(copy);
    }
    // The web's plane through the centre, moved half a flange either way along the web normal.
    double location[6], v[3], second[3];
    int word = 0;
    const int one = 1;
    if (j70aloc(model, member, cls.data(), &one, location, v, second, &word, ier, 8)) return finish(host::kFailed);
    int plane = 0;
    if (gcwpln(model, centre, &location[0], &location[3], &plane, ier)) return finish(host::kFailed);
    unsigned char w[72];
    const int nine = 9;
    const int got = girmat(model, &plane, &nine, w, ier);
    erase(model, &plane);
    if (got) return finish(host::kFailed);
    std::array<double, 9> values{};
    for (std::size_t i = 0; i < 9; ++i) values[i] = host::load_be_f64(w + 8 * i);
    int design = 0;
    double flange = 0;
    if (gj0rrr(model, member, "F8HASDES", &design, ier, 8) ||
        f8rkwd(model, &design, "GEO     ", "BF      ", &flange, ier, 8, 8))
        return finish(host::kFailed);
    // The plane's values hold the origin's coordinates first in each row.
    std::array<double, 9> back = values, front = values;
    for (std::size_t k = 0; k < 3; ++k) {
        back[3 * k] -= flange * v[k];
        front[3 * k] += flange * v[k];
    }
    const int n = static_cast<int>(copies.size());
    if (gcwspm(model, &n, copies.data(), v, back.data(), front.data(), &t.t[3], body, ier)) return finish(host::kFailed);
    const int hidden = 0;
    for (int e : copies)
        if (gicsho(model, &e, &hidden, ier)) return finish(host::kFailed);
    return finish(host::kOk);
}

int gj7aup(const int* model, const int* part, const char* cls, const int* contour, int* cutout, int* limits,
           int* ier, std::size_t cls_len) {
    host::Bracket bracket("GJ7AUP", ier);
    *cutout = *limits = 0;
    const host::Name8 c(host::CharArg(cls, cls_len).text());
    int body = 0, placed = 0, result = 0;
    // The body belongs to the cutout's representation once held, the placed contour to its
    // limits once they are made.
    bool held = false, limited = false;
    double values[12] = {};
    OwnedStack temporary;
    const auto clean = [&] {
        if (!held) erase_body(model, &body);
        hulparts::free_stack(&placed);
    };
    const auto fail = [&] {
        if (!limited) hulparts::erase_elements_of(model, &placed);
        clean();
        return bracket.fail();
    };
    Tolerances t;
    if (new_stack(&temporary.handle, ier) || tolerances(model, t, ier)) return fail();
    int size = 0, count = 0;
    if (*contour == 0) return bracket.fail(kEmptyContourCutouts);
    if (gusinf(contour, &size, &count, ier)) return fail();
    if (count == 0) return bracket.fail(kEmptyContourCutouts);
    // A cutout is made only in a part.
    if (*part == 0) return bracket.fail(hulparts::kErrBadRequest);
    look_up_type(model, part);
    // Asked first: the body gj7pup makes is applied to the graphic of a part that is not free,
    // which holds it from then on, whatever fails later.
    int free_part = 0, second = 0;
    if (sh2tfp(model, part, &free_part, &second, ier) || own_contour(model, *contour, ier) ||
        gj7pup(model, part, c.data(), contour, &body, &placed, values, ier, 8))
        return fail();
    held = !free_part;
    // Only plates and members are cut.
    if (body == 0) {
        hulparts::set_code(ier, hulparts::kErrBadRequest);
        return fail();
    }
    if (free_part) {
        // A free part takes no cutout: what was made for it goes.
        hulparts::erase_elements_of(model, &placed);
        clean();
        return bracket.ok();
    }
    char long_name[72], short_name[16];
    int representation = 0, failed = 0;
    const int one = 1;
    const host::Name8 blank;
    if (gj0eci(model, kCutoutClass, blank.data(), cutout, ier, 8, 8) ||
        gj0lgn(model, cutout, &one, long_name, short_name, ier, sizeof long_name, sizeof short_name) ||
        gj0ecd(model, cutout, "LABEL   ", "LABEL   ", long_name, ier, 8, 8, sizeof long_name) ||
        gj0eci(model, "F2PLAGRR", blank.data(), &representation, ier, 8, 8) ||
        gj0rce(model, cutout, "HAS     ", "HAS_GRPH", "LINK    ", &representation, ier, 8, 8, 8) ||
        gj0gmg(model, &representation, "F2PLAGRR", &one, "ADD     ", &one, &body, ier, 8, 8))
        return fail();
    // A member's cutting body stays shown; a plate's is cut away out of sight.
    const bool member = of_kind("F8MEMPHY", c, ier, &failed);
    if (failed || (!member && display(model, body, 0, 0, ier))) return fail();
    const int twelve = 12, keep = -1;
    if (gj2oah(model, part, c.data(), &one, cutout, kCutoutClass, ier, 8, 8) ||
        f2clino(model, cutout, kCutoutClass, &placed, &keep, &result, limits, ier, 8))
        return fail();
    limited = true;
    if (gj0imm(model, cutout, "F2UNSHOL", &one, &twelve, values, ier, 8) ||
        sh2cah(model, part, c.data(), cutout, kCutoutClass, ier, 8, 8) || record_change(model, part, c, ier) ||
        display_all(model, placed, 0, 0, ier) || show_part(model, part, c, ier))
        return fail();
    clean();
    return bracket.ok();
}

int gj7mup(const int* model, const int* part, const char* cls, const int* contour, const int* cutout, int* result,
           int* ier, std::size_t cls_len) {
    *ier = 0;
    *result = 0;
    const host::Name8 c(host::CharArg(cls, cls_len).text());
    int body = 0, placed = 0, limits = 0;
    bool held = false, limited = false;
    double values[12] = {};
    OwnedStack old, representations, classes;
    const auto clean = [&] {
        if (!held) erase_body(model, &body);
        hulparts::free_stack(&placed);
        hulparts::free_stack(&limits);
    };
    const auto fail = [&] {
        if (!limited) hulparts::erase_elements_of(model, &placed);
        clean();
        debug_line("gj7mup", ier);
        return host::kFailed;
    };
    Tolerances t;
    int size = 0, count = 0, free_part = 0, second = 0;
    host::Name8 cutout_cls, type;
    // Asked first: the body gj7pup makes is applied to the graphic of a part that is not free,
    // which holds it from then on, whatever fails later.
    if (tolerances(model, t, ier) || (*contour && gusinf(contour, &size, &count, ier)) ||
        gj0erx(model, cutout, cutout_cls.data(), type.data(), ier, 8, 8) ||
        sh2tfp(model, part, &free_part, &second, ier) ||
        gj7pup(model, part, c.data(), contour, &body, &placed, values, ier, 8))
        return fail();
    held = !free_part;
    int representation = 0;
    std::vector<int> old_elements;
    if (hulparts::quietly_in_list(kDrawnCutouts, 7, c)) {
        const int one = 1;
        if (gj0rse(model, cutout, cutout_cls.data(), "HAS     ", "HAS_GRPH", &one, "F2PLAGRR", &representations.handle,
                   &classes.handle, ier, 8, 8, 8, 8))
            return fail();
        std::vector<int> reps;
        if (hulparts::read_words(representations.handle, reps, ier)) return fail();
        for (int r : reps) {
            OwnedStack members;
            if (gj0gsg(model, &r, &members.handle, ier) || (members.handle && egcpil(&members.handle, &old.handle, ier)))
                return fail();
        }
        if (hulparts::read_words(old.handle, old_elements, ier)) return fail();
        if (!old_elements.empty() && gj0gro(model, &old_elements.front(), &representation, ier)) return fail();
    }
    if (!old_elements.empty()) {
        int old_type = 0, form = 0, list = 0, n = 0;
        const int three = 3;
        if (girtps(model, &old_elements.front(), &old_type, &form, ier) ||
            sh2x3dg2(model, &three, part, &list, &n, ier))
            return fail();
        OwnedStack graphics;
        graphics.handle = list;
        std::vector<int> shown;
        if (hulparts::read_words(graphics.handle, shown, ier)) return fail();
        if (!shown.empty()) {
            int shown_type = 0;
            if (girtps(model, &shown.front(), &shown_type, &form, ier)) return fail();
            if (old_type == 18 && shown_type == 18 && gj7dlnk(model, &old_elements.front(), &shown.front(), ier))
                return fail();
        }
    }
    if (representation) {
        const int one = 1;
        if (gj0gmg(model, &representation, "F2PLAGRR", &one, "ADD     ", &one, &body, ier, 8, 8)) return fail();
        for (int e : old_elements)
            if (gj0gmg(model, &representation, "F2PLAGRR", &one, "REMOVE  ", &one, &e, ier, 8, 8) ||
                geometry::sh2eras(model, &e, &one, ier))
                return fail();
    }
    const int one = 1, twelve = 12, keep = -1;
    if ((body && display(model, body, 0, 0, ier)) || refresh_display(model, cutout, ier) ||
        f2clino(model, cutout, cutout_cls.data(), &placed, &keep, result, &limits, ier, 8))
        return fail();
    limited = true;
    if (gj0imm(model, cutout, "F2UNSHOL", &one, &twelve, values, ier, 8) || display_all(model, placed, 0, 0, ier)) return fail();
    // The part's 3D elements shown again.
    {
        int list = 0, n = 0;
        const int three = 3;
        if (sh2x3dg2(model, &three, part, &list, &n, ier)) return fail();
        OwnedStack graphics;
        graphics.handle = list;
        std::vector<int> shown;
        if (hulparts::read_words(graphics.handle, shown, ier)) return fail();
        for (int e : shown)
            if (giuvis(model, &e, &one, ier)) return fail();
    }
    if (record_change(model, part, c, ier)) return fail();
    // Without a representation the body is still the part graphic's, which it was applied to
    // unless the part is free; only a body that no one took goes.
    clean();
    return host::kOk;
}

}  // extern "C"
