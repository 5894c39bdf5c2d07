// The cutouts of a profile drawn unchanged in a ship view: each cutout contour becomes a closed
// polygon whose chords follow the view scale, every side is projected onto the profile's skin,
// shifted along the profile axis and added to the profile's replacement graphics. And the
// exact-solid option of the positioning of face-on parts.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/decl/pool.h"
#include "host/dmhost/dmhost.h"
#include "host/drafting/services.h"
#include "host/kernel/curve_ends.h"
#include "host/kernel/frame_transforms.h"
#include "host/kernel/vectors.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/member_services.h"
#include "host/ship/profile_cutouts.h"
#include "host/ship/ship_services.h"
#include "host/ship/support_objects.h"
#include "plntextr/extraction_records.h"
#include "plntextr/ship_drawing.h"

namespace hm = host::model;

namespace {

// The structure geometry module's projection onto a skin and its erase with owned geometry.
const host::Bound<int(const int*, int*, const int*, int*, int*)> hulgmt_project{"HULGMT", "GJ7PMOBI"};
const host::Bound<int(const int*, const int*, const int*, int*)> hulgmt_erase{"HULGMT", "SH2ERAS"};

constexpr double kCutoutOffset = 1.0;
constexpr double kCutoutChord = 0.1;

// Profile kinds by member type: straight, curved, curved and bent, curved and twisted.
enum ProfileKind { kStraightProfile = 1, kCurvedProfile = 2, kBentProfile = 3, kTwistedProfile = 4 };

// What a cutout drawing holds; released on every way out whatever the error standing.
struct CutoutScratch {
    const int* model;
    int cutouts = 0, contour = 0, points = 0;
    int transformation = 0, side = 0, projection = 0;
    int deleted = 0;  // the corners of the polygon deleted so far

    explicit CutoutScratch(const int* m) : model(m) {}
    ~CutoutScratch() {
        free_contour();
        erase(&side);
        erase(&projection);
        // The translation is a temporary of this drawing only.
        erase(&transformation);
        free_list(&cutouts);
    }
    CutoutScratch(const CutoutScratch&) = delete;
    CutoutScratch& operator=(const CutoutScratch&) = delete;

    void erase(int* e) const {
        int own = 0;
        if (*e != 0) gieras(model, e, &own);
        *e = 0;
    }
    static void free_list(int* l) {
        int own = 0;
        if (*l != 0) gusend(l, &own);
        *l = 0;
    }
    // The corners of the polygon are deleted with their list; on a failure what is left stays for
    // the clean-up, which deletes what it can.
    bool release_contour(int* ier) {
        int size = 0, count = 0;
        if (points != 0 && gusinf(&points, &size, &count, ier)) return true;
        for (int i = deleted + 1; i <= count; ++i) {
            host::be_i32 w;
            if (gusrea(&points, &i, &w, ier)) return true;
            int p = w;
            if (gidelt(model, &p, ier)) return true;
            deleted = i;
        }
        for (int* l : {&points, &contour})
            if (*l != 0) {
                if (gusend(l, ier)) return true;
                *l = 0;
            }
        deleted = 0;
        return false;
    }
    void free_contour() {
        int own = 0;
        if (release_contour(&own)) {
            free_list(&points);
            free_list(&contour);
            deleted = 0;
        }
    }
};

int list_count(const int* list, int* count, int* ier) {
    int size = 0;
    *count = 0;
    return *list == 0 ? host::kOk : gusinf(list, &size, count, ier);
}

bool value_at(const int* list, int i, int* value, int* ier) {
    host::be_i32 w;
    if (gusrea(list, &i, &w, ier)) return true;
    *value = w;
    return false;
}

// Appends a graphic line to every replacement sub-list of the graphic-element list; placed tells
// whether one of them took it.
bool append_everywhere(const int* list, int graphic, bool* placed, int* ier) {
    int count = 0;
    *placed = false;
    if (list_count(list, &count, ier)) return true;
    for (int i = 1; i <= count; ++i) {
        plntextr::MemberRecord entry{};
        if (gusrea(list, &i, &entry, ier)) return true;
        const int sub = entry.drawn;
        if (sub == 0) continue;
        const host::be_i32 w = graphic;
        int at = 0;
        if (guspus(&sub, &w, &at, ier)) return true;
        *placed = true;
    }
    return false;
}

struct CutoutDrawing {
    const int* model;
    const int* list;
    CutoutScratch& s;
    int skin;
    int* ier;

    // A graphic line of a line component, moved and added to the replacement graphics.
    bool place(int line) {
        int graphic = 0, status = 0;
        if (gj2wtp(model, &line, &graphic, &status, ier)) return true;
        if (graphic == 0 || status == 0) return false;
        // Until it is in the replacement lists the graphic line is the drawing's own.
        if (gtsrp1(model, &graphic, &s.transformation, ier)) {
            s.erase(&graphic);
            return true;
        }
        bool placed = false;
        if (append_everywhere(list, graphic, &placed, ier)) {
            // A line that no replacement list took would stay in the model, drawn by no one.
            if (!placed) s.erase(&graphic);
            return true;
        }
        const int mode = 2;
        return a1effp(model, &mode, &graphic, ier) != 0;
    }
    // An arc or composite component is drawn as the chord between its ends.
    bool place_chord(int curve) {
        int start = 0, end = 0, chord = 0;
        bool failed = gsoicl(model, &curve, &start, &end, ier) || gslcoo(model, &start, &end, &chord, ier) ||
                      place(chord);
        for (int* e : {&chord, &start, &end}) s.erase(e);
        return failed;
    }
    bool component(int c) {
        int type = 0, form = 0;
        if (girtps(model, &c, &type, &form, ier)) return true;
        if (type == hm::kind::kLine) return place(c);
        if (type == hm::kind::kCurve || type == hm::kind::kCompositeCurve) return place_chord(c);
        return false;
    }
    // One side of the polygon projected onto the skin.
    bool side(int from, int to) {
        if (gslcoo(model, &from, &to, &s.side, ier)) return true;
        int curve = s.side;
        if (hulgmt_project(model, &curve, &skin, &s.projection, ier)) return true;
        if (s.projection != 0) {
            int type = 0, form = 0;
            if (girtps(model, &s.projection, &type, &form, ier)) return true;
            std::vector<int> parts{s.projection};
            if (type == hm::kind::kCompositeCurve) {
                int n = 0;
                if (gsntcc(model, &s.projection, &n, ier)) return true;
                parts.assign(std::size_t(std::max(n, 0)), 0);
                if (gsctcc(model, &s.projection, &n, parts.data(), ier)) return true;
            }
            bool failed = false;
            for (int c : parts)
                if (!failed) failed = component(c);
            for (int c : parts)
                if (c != s.projection) s.erase(&c);
            if (failed) return true;
        }
        s.erase(&s.projection);
        s.erase(&s.side);
        return false;
    }
    bool cutout(int object, double tolerance) {
        if (gj2erp(model, &object, &s.contour, ier)) return true;
        const int on = 1, off = 0;
        int own = 0;
        if (gictmm(&on, ier)) return true;
        const bool failed = gj2dcc(model, &s.contour, &tolerance, &s.points, ier) != 0;
        gictmm(&off, failed ? &own : ier);
        if (failed || *ier != 0) return true;
        int n = 0;
        if (list_count(&s.points, &n, ier)) return true;
        for (int k = 1; k <= n; ++k) {
            int from = 0, to = 0;
            if (value_at(&s.points, k, &from, ier) || value_at(&s.points, k % n + 1, &to, ier) || side(from, to))
                return true;
        }
        return s.release_contour(ier);
    }
};

}  // namespace

extern "C" {

int rtbadp() {
    int ier = 0, handle = 0;
    const int mode = 2;
    const host::Fixed<host::kDeclRootLen> root("VLKJQR");
    if (g7alod(&mode, root.data(), &handle, &ier, root.size())) {
        gj0rjo();
        return 1;
    }
    const host::Fixed<host::kDeclKeyLen> key("VLKJQR.SOLID.EXACT"), type("LOGICAL");
    const int one = 1, maxlen = 16;
    int count = 0, keylen = 0, vallen = 0;
    char keys[host::kDeclKeyLen], value[16];
    if (g7aqry(root.data(), key.data(), type.data(), &one, &maxlen, &one, &count, keys, &keylen, value, &vallen, &ier,
               root.size(), key.size(), type.size(), sizeof keys, sizeof value)) {
        gj0rjo();
        return 1;
    }
    if (count != 1) return 1;
    const std::string_view v = host::rtrim(std::string_view(value, std::size_t(std::max(0, std::min(vallen, 16)))));
    return v == ".FALSE." || v == "F" || v == "FALSE" ? 0 : 1;
}

int rtbcupr(const int* model, const int* profile, const int* /*plane*/, const int* list, int* ier) {
    *ier = 0;
    CutoutScratch s(model);
    int standards[5] = {};
    auto restore = [&] {
        if (gicsgd(model, standards, ier)) return true;
        return false;
    };
    const auto run = [&]() -> bool {
        double unit = 0, scale = 0, angle = 0, origin[3], window[4], o[3], u[3], v[3], normal[3];
        int bplane = 0, draft = 0, previous = 0, view = 0, end = 0, ws = 0, filter = 0, vplane = 0, set = 0;
        int mirror = 0, flag = 0;
        if (girsgd(model, standards, ier) || giruni(model, &unit, ier) || girbpl(model, &bplane, ier) ||
            gisvi1(model, &bplane, &draft, &previous, &view, &end, ier) ||
            girvie(model, &view, &draft, &ws, &filter, &vplane, &set, &scale, &mirror, &angle, origin, window, &flag,
                   ier) ||
            gcrbpl(model, &bplane, o, u, v, ier))
            return true;
        // A damaged view or model would give no chord tolerance and no shift.
        if (!(unit > 0) || !(scale > 0) || !std::isfinite(unit * scale)) return host::fail(ier, hm::err::kBadValue) != 0;
        gumvec(u, v, normal);

        int count = 0;
        if (gj7gcpa(model, profile, &s.cutouts, ier) || list_count(&s.cutouts, &count, ier)) return true;
        if (count == 0) return false;

        // Only a profile on a support of the accepted kinds shows its cutouts.
        int support = 0, type = 0, form = 0;
        if (gwrsgr(model, profile, &support, ier)) return true;
        if (support != 0 && girtps(model, &support, &type, &form, ier)) return true;
        if (support == 0 || !(type == 18 || (type == 17 && form == 1))) return restore();

        host::Name8 cls, otype, member;
        if (gj0erx(model, profile, cls.data(), otype.data(), ier, cls.size(), otype.size()) ||
            f8vtyp(model, profile, cls.data(), member.data(), ier, cls.size(), member.size()))
            return true;
        int kind = 0;
        if (member.raw() == "LINEAR  ") {
            kind = kStraightProfile;
        } else if (member.raw() == "CURVED  ") {
            int twisted = 0, bent = 0;
            if (sh2twist(model, profile, &twisted, ier) || f2bend(model, profile, &bent, ier)) return true;
            kind = twisted != 0 ? kTwistedProfile : bent != 0 ? kBentProfile : kCurvedProfile;
        }
        if (kind != kStraightProfile && kind != kCurvedProfile) return restore();

        double axis[3], dot = 0, w = 0;
        const int option = 1, three = 3;
        if (gj7rsaxe(model, profile, &option, axis, ier)) return true;
        gumsca(axis, normal, &three, &dot);
        if (gj7rtw(model, profile, &w, ier)) return true;
        const double shift = dot > 0 ? w + kCutoutOffset / unit : -kCutoutOffset / unit;
        const double t[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, axis[0] * shift, axis[1] * shift, axis[2] * shift};
        const host::Fixed<72> name("");
        const int mode = 0;
        if (gictem(model, ier) || giwtra(model, name.data(), &mode, t, &s.transformation, ier, name.size())) return true;

        int skin = 0;
        const double at = 0.0;
        if (gj7xpski(model, profile, &at, &skin, ier) || skin == 0) {
            gj0rjo();
            *ier = 0;
            return false;
        }
        CutoutDrawing d{model, list, s, skin, ier};
        const double tolerance = kCutoutChord / (unit * scale);
        for (int i = 1; i <= count; ++i) {
            int cutout = 0;
            if (value_at(&s.cutouts, i, &cutout, ier) || d.cutout(cutout, tolerance)) {
                int own = 0;
                hulgmt_erase(model, &skin, &option, &own);
                return true;
            }
        }
        if (hulgmt_erase(model, &skin, &option, ier)) return true;
        return restore();
    };
    if (run()) {
        s.free_contour();
        CutoutScratch::free_list(&s.cutouts);
        gilerr(ier);
        std::printf(" RTCUPR, ERROR: %d\n", *ier);
        std::fflush(stdout);
    }
    *ier = 0;
    return host::kOk;
}

}  // extern "C"
