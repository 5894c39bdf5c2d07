// The ship discipline's graphic replacement: each extracted part of a view is replaced by its
// positioned representation, each replacement reported on standard output, and the symbols of the
// replaced parts made.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/callconv.h"
#include "host/drafting/production_queries.h"
#include "host/endian.h"
#include "host/extract/framework.h"
#include "host/extract/ship_views.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/plate_family.h"
#include "host/strings/strings.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plntextr.h"
#include "plntextr/ship_drawing.h"
#include "plntextr/ship_structure.h"
#include "plntextr/ship_view_call.h"

namespace plntextr {
namespace {

// Entry of the list that rtsyb3d receives. replace() creates that list with a literal entry size
// of 16, so the layout has to stay at 16 bytes.
struct SymbolObject {
    host::be_i32 object, status;
    char cls[8];
};
// The part number is held as a double because direction_of() looks rows up by a real key in their
// first 8 bytes; it therefore has to stay the first field.
struct Direction {
    host::be_f64 object, direction[3];
};
static_assert(sizeof(SymbolObject) == 16 && sizeof(Direction) == 32);

constexpr std::size_t kReportNameLen = 40;

void report_lines(std::initializer_list<std::string> lines) {
    for (const std::string& l : lines) std::printf(" %s\n", l.c_str());
    std::fflush(stdout);
}

// Owns three host lists by handle, where 0 means not made. Every failure after prepare() leaves
// through error_end(), which frees whichever of them exist.
class GraphicReplacement {
  public:
    GraphicReplacement(const int* model, const int* view, const int* entries, int* output, int* ier)
        : c_("rtaubge", model, view, entries, output, ier), model_(model) {}

    int run() {
        // A false from prepare() counts as a failure only when ier is set; with ier at 0 the call
        // ends here successfully, with nothing built.
        if (!c_.prepare()) return *ier() != 0 ? host::kFailed : host::kOk;
        if (!c_.build_objects(false)) return error_end();
        if (c_.drawing() && !replace()) return error_end();
        if (!c_.output_pairs()) return error_end();
        // The symbol object list is not released here because replace() has already done so; both
        // handles are still 0 when no drawing was processed.
        if (release(&joints_) || release(&directions_)) return error_end();
        return c_.finish();
    }

  private:
    int* ier() const { return c_.ier(); }

    bool replace() {
        const int sixteen = 16;
        if (gusini(&sixteen, &symbol_objects_, ier())) return false;
        int objects = c_.area().objstk, size = 0, count = 0;
        if (gusinf(&objects, &size, &count, ier())) return false;
        const host::Fixed<8> stiffener("J7SFTYP");
        auto is_stiffener = [&](const ObjectRecord& o) { return rtsubtp(o.objtype, stiffener.data(), 8, 8) != 0; };
        // Directions are gathered in a pass of their own because position() hands the whole table
        // to rtbpoge: with parts A and B, B's direction is already there when A is positioned.
        // Stiffeners are left out, since trace() does not use the table.
        for (int i = 1; i <= count; ++i) {
            ObjectRecord o{};
            if (gusrea(&objects, &i, &o, ier())) return false;
            if (o.xflag == 1 && !is_stiffener(o) && !direction_of(o.obj)) return false;
        }
        for (int i = 1; i <= count; ++i) {
            ObjectRecord o{};
            if (gusrea(&objects, &i, &o, ier())) return false;
            if (o.xflag != 1) continue;
            // The joints are made at the first flagged part, so a list without one costs no scan.
            // The separate flag is needed because rtblink leaves the handle at 0 when it fails;
            // testing the handle would repeat the scan for each part. Clearing ier lets the
            // replacement go on without joints.
            if (!joints_made_) {
                joints_made_ = true;
                rtblink(model_, &objects, &joints_, ier());
                *ier() = 0;
            }
            // Both return true for a part that could not be replaced, so one bad part does not
            // stop the others; false ends the whole call.
            const bool ok = is_stiffener(o) ? trace(o) : position(o);
            if (!ok) return false;
        }
        if (!symbols()) return false;
        return release(&symbol_objects_) == 0;
    }

    // The direction of a part onto the direction table, once a part.
    bool direction_of(int object) {
        const int size = static_cast<int>(sizeof(Direction));
        if (directions_ == 0 && gusini(&size, &directions_, ier())) return false;
        int support = 0, second = 0;
        double direction[3] = {};
        // The result is kept aside so that the two support lists are freed on failure too; freeing
        // them into a separate code leaves the error in ier intact.
        const bool failed = gj7rsup1(model_, &object, &support, &second, direction, ier()) != 0;
        // The supports are not kept: nothing here reads them.
        int own = 0;
        for (int* e : {&support, &second})
            if (*e != 0) gieras(model_, e, &own);
        if (failed) return false;
        // A 32-bit integer converts to a double exactly, so part 1200 is stored and searched as
        // 1200.0 and equality is reliable.
        const host::be_f64 key(static_cast<double>(object));
        const int first = 1, length = 8;
        int at = 0;
        if (rtstkfi(&directions_, "R", &first, &length, &key, &at, ier(), 1)) return false;
        // A nonzero position means the part already has a row, as when the object list names it
        // twice.
        if (at != 0) return true;
        Direction d{};
        d.object = static_cast<double>(object);
        for (int k = 0; k < 3; ++k) d.direction[k] = direction[k];
        return guspus(&directions_, &d, &at, ier()) == 0;
    }

    bool trace(const ObjectRecord& o) {
        const int object = o.obj, members = o.members;
        int polyline = 0;
        rtaubhl(model_, &object, &c_.plane(), &polyline, ier());
        // Only a failure to make the polyline is dropped here, leaving the part unreplaced; a
        // failure of rtbgrep below is passed on and ends the call.
        if (*ier() != 0) {
            gj0rjo();
            *ier() = 0;
            return true;
        }
        return rtbgrep(model_, &members, &polyline, ier()) == 0;
    }

    bool position(const ObjectRecord& o) {
        const int object = o.obj, members = o.members;
        int status = 0;
        rtbpoge(model_, c_.view(), &c_.tolerance(), c_.normal(), &object, &joints_, o.objtype, &directions_, &members,
                &status, ier(), 8);
        // Saved now because report_name() clears ier before it reads the name.
        const int code = *ier();
        std::string name;
        if (!report_name(object, &name)) return false;
        if (code != 0) {
            report_lines({std::string(30, ' '), "   JQR GRAPHIC REPLACEMENT KO for " + name,
                          "   " + std::string(30, '-') + " ", "   error = " + std::to_string(code),
                          std::string(30, ' ')});
            // The part is not added to the symbol objects, so the symbol step gets only parts
            // whose positioning succeeded.
            gj0rjo();
            *ier() = 0;
            return true;
        }
        report_lines({std::string(30, ' '), "   JQR GRAPHIC REPLACEMENT OK for " + name,
                      "   " + std::string(26, '-') + " ", std::string(30, ' ')});
        gj0rjo();
        *ier() = 0;
        SymbolObject s{};
        s.object = object;
        s.status = status;
        std::memcpy(s.cls, o.objtype, 8);
        int at = 0;
        return guspus(&symbol_objects_, &s, &at, ier()) == 0;
    }

    // The third identification text of a part, from its first to its last significant character,
    // in 40 characters.
    bool report_name(int object, std::string* name) {
        char names[3][72], text[80];
        *ier() = 0;
        if (gj0eri(model_, &object, &names[0][0], text, ier(), sizeof names[0], sizeof text)) return false;
        const int length = sizeof names[2];
        int first = 0, last = 0;
        // The positions are 1-based and inclusive: first 3 and last 7 give 5 characters starting
        // at names[2] + 2. When no valid range comes back the name stays 40 blanks, and a longer
        // text is cut at 40.
        if (gumchn(names[2], &length, &first, &last, ier(), sizeof names[2])) return false;
        name->assign(kReportNameLen, ' ');
        if (first >= 1 && last >= first)
            name->replace(0, std::min<std::size_t>(kReportNameLen, std::size_t(last - first + 1)),
                          names[2] + first - 1,
                          std::min<std::size_t>(kReportNameLen, std::size_t(last - first + 1)));
        return true;
    }

    bool symbols() {
        int list = c_.area().pcestk;
        rtsyb3d(model_, &symbol_objects_, &joints_, &list, ier());
        // The handle goes back to the work area before ier is tested, so a handle changed by
        // rtsyb3d is kept even when the symbols fail.
        c_.area().pcestk = list;
        if (*ier() != 0) {
            report_lines({std::string(26, ' '), "   JQR SYMBOLS MANAGEMENT KO ", "   " + std::string(25, '-') + " ",
                          std::string(26, ' ')});
            gj0rjo();
            *ier() = 0;
            return true;
        }
        int size = 0, count = 0;
        if (gusinf(&list, &size, &count, ier())) return false;
        // The count is that of the whole list, and an empty one is passed over without a report.
        if (count >= 1)
            report_lines({std::string(29, ' '), "   JQR SYMBOLS MANAGEMENT OK ", "   " + std::string(25, '-') + " ",
                          std::string(29, ' ')});
        return true;
    }

    int release(int* h) {
        if (*h == 0) return 0;
        // The handle is kept when the release fails, so error_end() still sees it and tries again.
        if (gusend(h, ier())) return 1;
        *h = 0;
        return 0;
    }

    int error_end() {
        // The frees write to their own code so that the error that led here is still in ier for
        // the closing call.
        int own = 0;
        for (int* h : {&joints_, &directions_, &symbol_objects_})
            if (*h != 0) gusend(h, &own);
        joints_ = directions_ = symbol_objects_ = 0;
        return c_.error_end();
    }

    ShipViewCall c_;
    const int* model_;
    bool joints_made_ = false;
    int joints_ = 0, directions_ = 0, symbol_objects_ = 0;
};

}  // namespace
}  // namespace plntextr

extern "C" int rtaubge(const int* model, const int* view, const int* entries, int* output, int* ier) {
    plntextr::GraphicReplacement call(model, view, entries, output, ier);
    return call.run();
}
