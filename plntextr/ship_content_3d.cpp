// The ship discipline's 3D drawing content: the ship object list of a view with the graphics of
// each object, the hull forms, plates, links and positioned parts drawn in place of those graphics,
// the symbols of the drawn parts, and the replacement pairs handed back.
#include <cstdio>
#include <cstring>
#include <string>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/extract/framework.h"
#include "host/extract/ship_views.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/ship_services.h"
#include "plntextr/extraction_records.h"
#include "plntextr/part_positioning.h"
#include "plntextr/plntextr.h"
#include "plntextr/ship_drawing.h"
#include "plntextr/ship_structure.h"
#include "plntextr/ship_view_call.h"

namespace plntextr {
namespace {

struct SymbolObject {
    host::be_i32 object, status;
    char cls[8];
};
struct ObjectStatus {
    host::be_i32 object, status;
};
// The plate location list's entries and the sub-plate map's: an object and a second word.
struct ObjectPair {
    host::be_i32 object, second;
};
static_assert(sizeof(SymbolObject) == 16 && sizeof(ObjectStatus) == 8 && sizeof(ObjectPair) == 8);

void debug_line(const std::string& text) {
    if (!f2tdbg()) return;
    std::printf(" %s\n", text.c_str());
    std::fflush(stdout);
}

class Content3d {
  public:
    Content3d(const int* model, const int* view, const int* entries, int* output, int* ier)
        : c_("rtaub3d", model, view, entries, output, ier), model_(model) {}

    int run() {
        if (!c_.prepare()) return *ier() != 0 ? host::kFailed : host::kOk;
        if (!c_.build_objects(true)) return error_end();
        if (c_.drawing() && !draw()) return error_end();
        if (!c_.output_pairs()) return error_end();
        if (!release_links() || release(&locations_)) return error_end();
        return c_.finish();
    }

  private:
    int* ier() const { return c_.ier(); }

    bool draw() {
        debug_line("<rtaub3d> itype_view:    ");
        int objects = c_.area().objstk, stiffeners = 0, attachment = 0;
        if (rtbhat(model_, &objects, &stiffeners, &attachment, ier())) return false;
        const int sixteen = 16;
        if (gusini(&sixteen, &symbol_objects_, ier())) return false;
        int size = 0, count = 0;
        if (gusinf(&objects, &size, &count, ier())) return false;
        if (rtbrpla(model_, &objects, c_.normal(), &c_.tolerance(), &locations_, &faceon_, &submap_, ier()))
            return false;
        debug_line("<rtaub3d> rtbrpla ok");
        if (rtblink1(model_, &objects, &faceon_, &submap_, &links_, ier())) return false;
        debug_line("<rtaub3d> rtblink1 ok");
        for (int i = 1; i <= count; ++i) {
            ObjectRecord o{};
            if (gusrea(&objects, &i, &o, ier())) return false;
            if (o.xflag == 1 && !draw_object(o, attachment != 0)) return false;
        }
        symbols();
        if (release(&symbol_objects_) || release_locations() || release(&faceon_) || release(&submap_) ||
            release(&subplates_))
            return false;
        return true;
    }

    bool draw_object(const ObjectRecord& o, bool attachment) {
        const host::Fixed<8> stiffener("J7SFTYP"), pillar("J7PILLA0");
        const int object = o.obj, members = o.members;
        if (rtsubtp(o.objtype, stiffener.data(), 8, 8)) {
            int polyline = 0;
            rtaubhl(model_, &object, &c_.plane(), &polyline, ier());
            if (*ier() != 0) {
                gj0rjo();
                *ier() = 0;
                return true;
            }
            if (rtbgrep(model_, &members, &polyline, ier())) return false;
            return !attachment || (add_symbol_object(object, 0, o.objtype) && add_symbol_object(object, 0, o.objtype));
        }
        if (rtsubtp(o.objtype, pillar.data(), 8, 8)) return true;
        int status = 0;
        rtbposi(model_, &c_.plane(), &object, &links_, o.objtype, &faceon_, &members, &status, ier(), 8);
        debug_line("<rtaub3d> jobj : " + std::to_string(object));
        debug_line("<rtaub3d> sortie de rtbposi = " + std::to_string(*ier()) + " " + std::to_string(status));
        if (*ier() != 0) {
            gj0rjo();
            *ier() = 0;
            return true;
        }
        if (!host::equal({o.objtype, 8}, "F2SUBPLA") || status == 0) return add_symbol_object(object, status, o.objtype);
        if ((status == 1 || status == 2) && !add_subplate(object, status)) return false;
        // A sub-plate's symbols are those of the plate it was reached through, once.
        const int first = 1, length = 4;
        int at = 0;
        if (submap_ != 0 && rtstkfi(&submap_, "I", &first, &length, &object, &at, ier(), 1)) {
            gj0rjo();
            *ier() = 0;
            at = 0;
        }
        if (at == 0) return true;
        ObjectPair p{};
        if (gusrea(&submap_, &at, &p, ier())) return false;
        const int second = p.second;
        int there = 0;
        if (rtstkfi(&symbol_objects_, "I", &first, &length, &second, &there, ier(), 1)) return false;
        return there != 0 || add_symbol_object(second, status, o.objtype);
    }

    bool add_symbol_object(int object, int status, const char* cls) {
        SymbolObject s{};
        s.object = object;
        s.status = status;
        std::memcpy(s.cls, cls, 8);
        int at = 0;
        return guspus(&symbol_objects_, &s, &at, ier()) == 0;
    }

    bool add_subplate(int object, int status) {
        const int eight = static_cast<int>(sizeof(ObjectStatus));
        if (subplates_ == 0 && gusini(&eight, &subplates_, ier())) return false;
        ObjectStatus s{};
        s.object = object;
        s.status = status;
        int at = 0;
        return guspus(&subplates_, &s, &at, ier()) == 0;
    }

    // The symbols of the drawn parts go into the area's symbol list; their failure costs only them.
    void symbols() {
        int objects = c_.area().objstk, list = c_.area().pcestk;
        rtbsywe(model_, &objects, &subplates_, &c_.plane(), &locations_, &submap_, &list, ier());
        debug_line("<rtaub3d> sortie de rtbsywe = " + std::to_string(*ier()));
        // Each failure is rolled back at once, so that the next call does not hide it.
        if (*ier() != 0) {
            gj0rjo();
            *ier() = 0;
        }
        rtsyb3d1(model_, &symbol_objects_, &links_, &locations_, &list, ier());
        debug_line("<rtaub3d> sortie de rtsyb3d1 = " + std::to_string(*ier()));
        if (*ier() != 0) {
            gj0rjo();
            *ier() = 0;
        }
        c_.area().pcestk = list;
    }

    int release(int* h) {
        if (*h == 0) return 0;
        if (gusend(h, ier())) return 1;
        *h = 0;
        return 0;
    }

    // The plate location list with the location list of each plate; 1 on a failure.
    int release_locations() {
        if (locations_ == 0) return 0;
        int size = 0, count = 0;
        if (gusinf(&locations_, &size, &count, ier())) return 1;
        for (int i = 1; i <= count; ++i) {
            ObjectPair p{};
            if (gusrea(&locations_, &i, &p, ier())) return 1;
            int list = p.second;
            if (release(&list)) return 1;
        }
        return release(&locations_);
    }

    // The elements made for the links are erased with their list; a failing erase does not keep
    // the others, and ier keeps the first failure.
    bool release_links() {
        if (links_ == 0) return true;
        int size = 0, count = 0;
        if (gusinf(&links_, &size, &count, ier())) return false;
        bool ok = true;
        for (int i = 1; i <= count; ++i) {
            LinkEntry e{};
            int own = 0;
            if (gusrea(&links_, &i, &e, &own)) {
                if (ok) *ier() = own;
                ok = false;
                break;
            }
            const int geometry = e.geometry;
            if (geometry != 0 && gieras(model_, &geometry, &own)) {
                if (ok) *ier() = own;
                ok = false;
            }
        }
        const int kept = *ier();
        if (release(&links_)) return false;
        *ier() = kept;
        return ok;
    }

    int error_end() {
        debug_line("<rtaub3d> ier final = " + std::to_string(*ier()));
        // Each with a status of its own, so that ier keeps the first failure; the link elements
        // and location lists go too, so that nothing made for the drawing outlives the call.
        const int kept = *ier();
        release_links();
        release_locations();
        int own = 0;
        for (int* h : {&links_, &locations_, &symbol_objects_, &faceon_, &submap_, &subplates_})
            if (*h != 0) gusend(h, &own);
        links_ = locations_ = symbol_objects_ = faceon_ = submap_ = subplates_ = 0;
        *ier() = kept;
        return c_.error_end();
    }

    ShipViewCall c_;
    const int* model_;
    int symbol_objects_ = 0, locations_ = 0, faceon_ = 0, submap_ = 0, links_ = 0, subplates_ = 0;
};

}  // namespace
}  // namespace plntextr

extern "C" int rtaub3d(const int* model, const int* view, const int* entries, int* output, int* ier) {
    plntextr::Content3d call(model, view, entries, output, ier);
    return call.run();
}
