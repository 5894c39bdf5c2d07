// The view preparation, ship object list, replacement pairs and end that the ship discipline's
// view callbacks share.
#include "plntextr/ship_view_call.h"

#include <cstring>
#include <string>

#include "host/callconv.h"
#include "host/drafting/sections.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/extract/framework.h"
#include "host/extract/ship_views.h"
#include "host/kernel/vectors.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/generated_graphics.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/ship_services.h"
#include "plntextr/extraction_patterns.h"
#include "plntextr/extraction_records.h"

namespace plntextr {

namespace {
constexpr int kShipSymbolRecord = 120;

// An object list of the area with its members' lists; failures are passed over, as nothing else
// names these lists.
void release_object_list(int objects) {
    int own = 0, size = 0, count = 0;
    if (objects == 0 || gusinf(&objects, &size, &count, &own)) return;
    for (int i = 1; i <= count; ++i) {
        ObjectRecord o{};
        if (gusrea(&objects, &i, &o, &own)) break;
        int members = o.members, msize = 0, mcount = 0;
        if (members == 0 || gusinf(&members, &msize, &mcount, &own)) continue;
        for (int j = 1; j <= mcount; ++j) {
            MemberRecord m{};
            if (gusrea(&members, &j, &m, &own)) break;
            for (int h : {int(m.drawn), int(m.aux1), int(m.aux2)})
                if (h != 0) gusend(&h, &own);
        }
        gusend(&members, &own);
    }
    gusend(&objects, &own);
}
}  // namespace

ShipViewCall::ShipViewCall(const char* routine, const int* model, const int* view, const int* entries, int* output,
                           int* ier)
    : f_(kShip, model, routine, callback_state(routine), ier), model_(model), view_(view), entries_(entries),
      output_(output) {
    std::memset(kept_group_, ' ', sizeof kept_group_);
}

bool ShipViewCall::prepare() {
    *output_ = 0;
    int size = 0, count = 0;
    if (*entries_ == 0) return false;
    if (gusinf(entries_, &size, &count, ier())) {
        error_end();
        return false;
    }
    if (count == 0) return false;
    auto fail = [this] {
        error_end();
        return false;
    };
    if (!f_.open()) return fail();
    if (f_.read_area() != 0) return fail();
    area_read_ = true;
    WorkArea& a = area();
    patterns_at_entry_ = a.patstk;
    objects_at_entry_ = a.objstk;
    a.objstk = 0;
    a.stk7 = 0;
    if (a.setup == 0) {
        finish();
        return false;
    }
    int first = 0, axis = 0, third = 0;
    if (girenv(&first, &axis, &third, ier())) return fail();
    if (axis != 0) {
        const int own = 0;
        if (gicaxm(model_, &own, ier())) return fail();
        saved_axis_ = axis;
    }
    int draft = 0, ws = 0, filter = 0, bplane = 0, set = 0, mirror = 0, flag = 0;
    double scale = 0, angle = 0, origin[2], window[4];
    if (girvie(model_, view_, &draft, &ws, &filter, &bplane, &set, &scale, &mirror, &angle, origin, window, &flag,
               ier()))
        return fail();
    double p0[3], u[3], v[3];
    if (gcrbpl(model_, &bplane, p0, u, v, ier())) return fail();
    gumvec(u, v, normal_);
    if (gcwpln(model_, p0, u, v, &plane_, ier())) return fail();
    int type = 0;
    if (a10rit(model_, view_, &type, ier())) return fail();
    isometric_ = type == host::extract::kIsometricView;
    if (!isometric_) {
        PatternReads patterns(model_, a.patstk, ier());
        if (!patterns.read("RTSHIPDS", "RTPTVANG", &tolerance_)) {
            gj0rjo();
            *ier() = 0;
        }
    }
    const int symbol = kShipSymbolRecord, record = static_cast<int>(sizeof(ObjectRecord));
    int symbols = 0, objects = 0;
    if (gusini(&symbol, &symbols, ier())) return fail();
    symbols_at_entry_ = a.pcestk;
    a.pcestk = symbols;
    made_symbols_ = true;
    if (gusini(&record, &objects, ier())) return fail();
    a.objstk = objects;
    return true;
}

bool ShipViewCall::build_objects(bool subplate_rule) {
    int size = 0, count = 0;
    if (gusinf(entries_, &size, &count, ier())) return false;
    for (int i = 1; i <= count; ++i) {
        ElementEntry e{};
        if (gusrea(entries_, &i, &e, ier())) return false;
        if (e.grobj != 0 && !select(e, subplate_rule)) return false;
    }
    return true;
}

bool ShipViewCall::select(const ElementEntry& e, bool subplate_rule) {
    WorkArea& a = area();
    const host::Name8 cls(host::rtrim({e.objtype, 8}));
    int flag = 0;
    bool drawn = false;
    if (a.active == 0) {
        std::memset(kept_group_, ' ', sizeof kept_group_);
    } else {
        PatternReads patterns(model_, a.patstk, ier());
        flag = patterns.integer(cls.text(), "O6XTRACT");
        const host::Fixed<8> subplate("F2SUBPLA");
        if (subplate_rule && flag != 1 && rtsubtp(cls.data(), subplate.data(), 8, subplate.size())) {
            int object = e.obj;
            host::Name8 type;
            if (gj7rtyp(model_, &object, type.data(), ier(), 8)) return false;
            flag = patterns.integer(type.text(), "O6XTRACT");
        }
        int visible = 1;
        if (host::equal({e.grtype, 8}, "R6PHSGRR")) {
            const int elem = e.elem;
            int type = 0, form = 0;
            if (girtps(model_, &elem, &type, &form, ier())) return false;
            if (type == 64 && form == 1) {
                int values[2] = {1, 1};
                const int two = 2;
                if (gj0dvr(model_, &elem, &two, values, ier())) return false;
                visible = values[0];
            }
        }
        drawn = flag == 1 && visible == 1;
        if (drawn) std::memcpy(kept_group_, e.grtype, sizeof kept_group_);
    }
    int objects = a.objstk, position = 0;
    const int first = 1, length = 4, obj = e.obj;
    if (rtstkfi(&objects, "I", &first, &length, &obj, &position, ier(), 1)) return false;
    ObjectRecord o{};
    if (position == 0) {
        o.obj = e.obj;
        o.xflag = flag;
        std::memcpy(o.objtype, e.objtype, 8);
        std::memcpy(o.rep, kept_group_, 8);
        const int size = static_cast<int>(sizeof(MemberRecord));
        int members = 0, at = 0;
        if (gusini(&size, &members, ier())) return false;
        o.members = members;
        if (guspus(&objects, &o, &at, ier())) {
            int own = 0;
            gusend(&members, &own);
            return false;
        }
    } else if (gusrea(&objects, &position, &o, ier())) {
        return false;
    }
    const int four = 4, piece = static_cast<int>(sizeof(PieceRecord));
    int replacement = 0, aux1 = 0, aux2 = 0, at = 0;
    const host::be_i32 self(e.elem);
    bool failed = (drawn && (gusini(&four, &replacement, ier()) || guspus(&replacement, &self, &at, ier()))) ||
                  gusini(&piece, &aux1, ier()) || gusini(&piece, &aux2, ier());
    if (!failed) {
        MemberRecord m{};
        m.elem = e.elem;
        m.drawn = replacement;
        m.aux1 = aux1;
        m.aux2 = aux2;
        std::memcpy(m.grtype, e.grtype, 8);
        m.grobj = e.grobj;
        int members = o.members;
        failed = guspus(&members, &m, &at, ier()) != 0;
    }
    if (failed) {
        // No entry names the lists made for it.
        int own = 0;
        for (int* h : {&replacement, &aux1, &aux2})
            if (*h != 0) gusend(h, &own);
        return false;
    }
    return true;
}

bool ShipViewCall::output_pairs() {
    if (append_replacement_pairs(area().objstk, output_, ier())) return false;
    *ier() = 0;
    if (plane_ != 0) {
        if (gieras(model_, &plane_, ier())) return false;
        plane_ = 0;
    }
    return true;
}

int ShipViewCall::error_end() {
    ended_ = true;
    if (plane_ != 0) {
        int own = 0;
        gieras(model_, &plane_, &own);
        plane_ = 0;
    }
    f_.fatal();
    return finish();
}

int ShipViewCall::finish() {
    ended_ = true;
    const int off = 0;
    int previous = 0, ignored = 0, own = 0;
    gueact(&off, &previous);
    if (saved_axis_ != 0) gicaxm(model_, &saved_axis_, &own);
    saved_axis_ = 0;
    gueact(&previous, &ignored);
    // An area not rewritten leaves the lists made here out of the reset's reach; one rewritten no
    // longer names the lists of an earlier view (or of the collection start) that it held.
    if (area_read_) {
        if (f_.write_back_area()) {
            release_object_list(objects_at_entry_);
            int own = 0;
            if (symbols_at_entry_ != 0) gusend(&symbols_at_entry_, &own);
        } else {
            release_made();
        }
    }
    objects_at_entry_ = symbols_at_entry_ = 0;
    area_read_ = false;
    return f_.end();
}

void ShipViewCall::release_made() {
    WorkArea& a = area();
    int own = 0;
    release_object_list(a.objstk);
    a.objstk = 0;
    int symbols = a.pcestk;
    if (made_symbols_ && symbols != 0) gusend(&symbols, &own);
    if (made_symbols_) a.pcestk = 0;
    int patterns = a.patstk;
    if (patterns != 0 && patterns != patterns_at_entry_) gusend(&patterns, &own);
    a.patstk = patterns_at_entry_;
}

}  // namespace plntextr
