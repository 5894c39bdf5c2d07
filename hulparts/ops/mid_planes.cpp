// The plane midway between two references: each reference gives a plane (a plane reference or a
// limit its own, a plate or profile the face of it nearer to the other reference), and the mid
// plane is made as an unspecified plane connected to both.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/kernel/skin_kernels.h"
#include "host/kernel/support_services.h"
#include "host/kernel/vectors.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/member_services.h"
#include "host/ship/plate_family.h"
#include "host/ship/plate_services.h"
#include "host/ship/reference_planes.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/neighbours/structure_geometry.h"
#include "hulparts/value_pile.h"

namespace {

constexpr std::size_t kRefLenMidPlanes = 16, kTextLenMidPlanes = 72;
constexpr int kMissingMidPlanes = 4;

void erase(const int* model, int* element) {
    int ignored = 0;
    if (*element) gieras(model, element, &ignored);
    *element = 0;
}

// The nine values of a plane: for x, y and z in turn the origin's coordinate and those of the
// first and the second axis.
int plane_values(const int* model, int plane, std::array<double, 9>& v, int* ier) {
    unsigned char w[72];
    const int nine = 9;
    if (girmat(model, &plane, &nine, w, ier)) return host::kFailed;
    for (std::size_t i = 0; i < 9; ++i) v[i] = host::load_be_f64(w + 8 * i);
    return host::kOk;
}

// The unit normal of a plane; the point element the normal reading may make is erased.
int normal_of(const int* model, int plane, double* normal, int* ier) {
    int point = 0;
    const int r = hulparts::geometry::sh2nbp(model, &plane, &point, normal, ier);
    erase(model, &point);
    return r;
}

struct Reference {
    int kind = 0, element = 0;
    bool plane_reference = false, part = false;
    int faces[2] = {0, 0};
};

class MidPlanes {
  public:
    explicit MidPlanes(const int* model) : model_(model) {}
    ~MidPlanes() {
        // The auxiliary elements of the distance measures, and faces left by a failure.
        for (int& e : temporary_) erase(model_, &e);
        for (Reference& r : refs_)
            for (int& f : r.faces) erase(model_, &f);
    }
    MidPlanes(const MidPlanes&) = delete;
    MidPlanes& operator=(const MidPlanes&) = delete;

    int run(const char* name1, std::size_t len1, const char* name2, std::size_t len2, int* plane1, int* plane2,
            int* ier) {
        const host::Fixed<kRefLenMidPlanes> names[2] = {host::Fixed<kRefLenMidPlanes>(host::CharArg(name1, len1).raw()),
                                                        host::Fixed<kRefLenMidPlanes>(host::CharArg(name2, len2).raw())};
        int* planes[2] = {plane1, plane2};
        for (int r = 0; r < 2; ++r) {
            Reference& ref = refs_[r];
            if (j70rad0(model_, names[r].data(), &ref.kind, &ref.element, ier, kRefLenMidPlanes)) return host::kFailed;
            const int k = ref.kind;
            if (k == 2 || k == 3 || k == 9 || k == 40 || k == 41) {
                char surface[kRefLenMidPlanes];
                const int side = 1;
                if (sh2rpfc(model_, &ref.element, surface, &side, planes[r], ier, sizeof surface)) return host::kFailed;
                ref.plane_reference = true;
            } else if (k == 4) {
                const double offset = 0.0;
                const int word = 1;
                const host::Fixed<kTextLenMidPlanes> blank("");
                if (sh2lts2(model_, names[r].data(), &offset, &word, blank.data(), planes[r], ier, kRefLenMidPlanes,
                            blank.size()))
                    return host::kFailed;
                ref.plane_reference = true;
            } else if (k == 6) {
                ref.part = true;
            }
        }
        for (Reference& ref : refs_)
            if (ref.part && faces(ref, ier)) return host::kFailed;
        return choose(plane1, plane2, ier);
    }

  private:
    int faces(Reference& ref, int* ier) {
        host::Name8 cls, type;
        if (gj0erx(model_, &ref.element, cls.data(), type.data(), ier, 8, 8)) return host::kFailed;
        int member = 0, plate = 0;
        if (gj0pto("F8MEMPHY", cls.data(), &member, ier, 8, 8) || gj0pto("F2BPLATE", cls.data(), &plate, ier, 8, 8))
            return host::kFailed;
        bool bulb = false, rec = false, t = false, i = false, l = false, c = false;
        if (member) {
            const std::pair<const char*, bool*> shapes[] = {{"F8BULB  ", &bulb}, {"F8REC   ", &rec}, {"F8T     ", &t},
                                                            {"F8I     ", &i},    {"F8L     ", &l},   {"F8C     ", &c}};
            for (auto [shape, flag] : shapes) {
                int answer = 0;
                if (gj0pto(shape, cls.data(), &answer, ier, 8, 8)) return host::kFailed;
                *flag = answer != 0;
            }
        }
        const bool web = bulb || t || i || c || l;
        if (plate || (member && (rec || !web))) {
            for (int side = 0; side < 2; ++side) {
                char surface[kRefLenMidPlanes];
                if (sh2rpfc(model_, &ref.element, surface, &side, &ref.faces[side], ier, sizeof surface))
                    return host::kFailed;
            }
            return host::kOk;
        }
        if (!member) return host::kOk;
        // A web: face 2 through the web's point parallel to the part's side-0 plane, face 1 a web
        // thickness from it, on the side the member's web normal gives.
        const bool halved = t || i;
        const int one = 1, word = halved ? 8 : 7;
        double start[3], end[3], thickness = 0;
        if (gwrpts(model_, &ref.element, &one, &word, start, end, ier) ||
            f8rkwd(model_, &ref.element, "GEO     ", "TW      ", &thickness, ier, 8, 8))
            return host::kFailed;
        if (halved) thickness /= 2;
        int side0 = 0, point = 0;
        char surface[kRefLenMidPlanes];
        const int zero = 0;
        const int made = sh2rpfc(model_, &ref.element, surface, &zero, &side0, ier, sizeof surface) ||
                         giwpt(model_, start, &point, ier) || gspopo(model_, &point, &side0, &ref.faces[1], ier);
        erase(model_, &point);
        erase(model_, &side0);
        if (made) return host::kFailed;
        double location[6], direction[3], second[3], normal[3];
        int spare = 0;
        if (j70aloc(model_, &ref.element, cls.data(), &one, location, direction, second, &spare, ier, 8) ||
            normal_of(model_, ref.faces[1], normal, ier))
            return host::kFailed;
        const int three = 3;
        double product = 0;
        gumsca(direction, normal, &three, &product);
        if (product < 0.0) thickness = -thickness;
        if (sh2xplo(model_, &ref.faces[1], &thickness, &zero, &ref.faces[0], ier)) return host::kFailed;
        if (!halved) return host::kOk;
        thickness = -thickness;
        erase(model_, &ref.faces[1]);
        return sh2xplo(model_, &ref.faces[0], &thickness, &zero, &ref.faces[1], ier);
    }

    int distance(int a, int b, double* d, int* ier) {
        int p1 = 0, p2 = 0;
        const int r = gsoipp(model_, &a, &b, d, &p1, &p2, ier);
        temporary_.push_back(p1);
        temporary_.push_back(p2);
        return r;
    }

    // Of a part's two faces the one nearer to a plane (face 1 on a tie); the other is erased.
    int nearer(Reference& ref, int plane, int* chosen, int* ier) {
        double d1 = 0, d2 = 0;
        if (distance(ref.faces[0], plane, &d1, ier) || distance(ref.faces[1], plane, &d2, ier)) return host::kFailed;
        const int keep = d1 <= d2 ? 0 : 1;
        *chosen = ref.faces[keep];
        erase(model_, &ref.faces[1 - keep]);
        ref.faces[0] = ref.faces[1] = 0;
        return host::kOk;
    }

    int choose(int* plane1, int* plane2, int* ier) {
        Reference &a = refs_[0], &b = refs_[1];
        const bool a_faces = a.part && a.faces[0] && a.faces[1], b_faces = b.part && b.faces[0] && b.faces[1];
        if (a_faces && b_faces) {
            double d1 = 0, d2 = 0;
            if (distance(a.faces[0], b.faces[0], &d1, ier) || distance(a.faces[1], b.faces[0], &d2, ier))
                return host::kFailed;
            const int keep = d1 <= d2 ? 0 : 1;
            *plane1 = a.faces[keep];
            erase(model_, &a.faces[1 - keep]);
            a.faces[0] = a.faces[1] = 0;
            if (nearer(b, *plane1, plane2, ier)) return host::kFailed;
        } else if (a_faces && b.plane_reference && *plane2) {
            if (nearer(a, *plane2, plane1, ier)) return host::kFailed;
        } else if (a.plane_reference && *plane1 && b_faces) {
            if (nearer(b, *plane1, plane2, ier)) return host::kFailed;
        }
        // Faces facing nothing to measure against are not kept.
        for (Reference& r : refs_)
            for (int& f : r.faces) erase(model_, &f);
        return host::kOk;
    }

    const int* model_;
    std::vector<int> temporary_;
    Reference refs_[2];
};

}  // namespace

extern "C" {

int sh2midc(const int* model, const char* name1, const char* name2, int* plane1, int* plane2, int* ier,
            std::size_t name1_len, std::size_t name2_len) {
    *ier = 0;
    MidPlanes m(model);
    return m.run(name1, name1_len, name2, name2_len, plane1, plane2, ier);
}

int sh2xcpt(const int* model, const char* name1, const char* name2, char* plane_name, char* plane_text, int* ier,
            std::size_t name1_len, std::size_t name2_len, std::size_t plane_name_len, std::size_t plane_text_len) {
    *ier = 0;
    host::CharOut(plane_name, plane_name_len).clear();
    host::CharOut(plane_text, plane_text_len).clear();
    int planes[2] = {0, 0};
    const auto fail = [&] {
        for (int& p : planes) erase(model, &p);
        return host::kFailed;
    };
    if (sh2midc(model, name1, name2, &planes[0], &planes[1], ier, name1_len, name2_len)) return fail();
    // A reference that gives no plane leaves nothing to make.
    if (!planes[0] || !planes[1]) {
        fail();
        return host::kOk;
    }
    double n1[3], n2[3], product[3];
    if (normal_of(model, planes[0], n1, ier) || normal_of(model, planes[1], n2, ier)) return fail();
    gumvec(n1, n2, product);
    const double p2 = product[0] * product[0] + product[1] * product[1] + product[2] * product[2];
    const double s1 = n1[0] * n1[0] + n1[1] * n1[1] + n1[2] * n1[2], s2 = n2[0] * n2[0] + n2[1] * n2[1] + n2[2] * n2[2];
    if (!(p2 <= 1e-18 * s1 * s2)) {
        *ier = kMissingMidPlanes;
        return fail();
    }
    // Parallel normals are the expected answer. The product posts no error here, so there is
    // nothing to drop; rolling the object layer back would lose what the caller made before.
    *ier = 0;
    std::array<double, 9> a{}, b{};
    if (plane_values(model, planes[0], a, ier) || plane_values(model, planes[1], b, ier)) return fail();
    std::array<double, 9> mid = b;
    for (std::size_t k = 0; k < 9; k += 3) mid[k] = (a[k] + b[k]) / 2;
    // The references are resolved before the plane is made: the resolution rolls the object
    // layer back after its expected refusals, which would drop a plane made before it.
    const char* names[2] = {name1, name2};
    const std::size_t lengths[2] = {name1_len, name2_len};
    int elements[2] = {0, 0};
    host::Name8 classes[2];
    for (int r = 0; r < 2; ++r) {
        int kind = 0;
        host::Name8 type;
        if (j70rad0(model, names[r], &kind, &elements[r], ier, lengths[r]) ||
            gj0erx(model, &elements[r], classes[r].data(), type.data(), ier, 8, 8))
            return fail();
    }
    // The plane is made as an element of its own, which the object stands for.
    int element = 0, object = 0;
    const int none = 0;
    if (giwpln(model, mid.data(), &element, ier)) return fail();
    unsigned char definition[72];
    for (std::size_t i = 0; i < 9; ++i) host::store_be_f64(definition + 8 * i, mid[i]);
    if (f2clev(model, "J7UNSPRT", definition, &element, &object, ier, 8)) {
        erase(model, &element);
        return fail();
    }
    char text[kTextLenMidPlanes], name[kRefLenMidPlanes], identifier[kTextLenMidPlanes];
    int length = 0;
    const int one = 1;
    if (gj0lgn(model, &object, &one, text, name, ier, sizeof text, sizeof name) ||
        j70ride(model, &object, identifier, &length, ier, sizeof identifier))
        return fail();
    const std::size_t kept = static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(kRefLenMidPlanes)));
    const host::Fixed<kRefLenMidPlanes> short_name(std::string_view(identifier, kept));
    for (int r = 0; r < 2; ++r) {
        int connection = 0;
        const host::Fixed<8> blank("");
        if (gj7cxc(model, &object, "J7UNSPRT", &elements[r], classes[r].data(), "F2CXLOCR", &none, blank.data(),
                   &connection, ier, 8, 8, 8, 8))
            return fail();
    }
    host::CharOut(plane_name, plane_name_len).assign(short_name.raw());
    host::CharOut(plane_text, plane_text_len).assign({text, sizeof text});
    fail();
    return host::kOk;
}

}  // extern "C"
