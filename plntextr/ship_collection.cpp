// The ship discipline's element collection: for each extractable ship object of the framework's
// entries, its graphic group switched on and given the value the drawing needs, and the group's
// elements the framework does not hold yet. Each change is recorded in the work area before it is
// made, so that the reset undoes exactly what the collection changed, also after a failure.
#include <algorithm>
#include <string>
#include <string_view>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/extract/framework.h"
#include "host/extract/piping_tables.h"
#include "host/lists/lists.h"
#include "host/objects/representation.h"
#include "host/objects/routines.h"
#include "plntextr/extraction_patterns.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plant_frame.h"
#include "plntextr/plntextr.h"

namespace plntextr {
namespace {

using Name = host::Fixed<8>;

// The class of an object's graphic group: the first rule its class satisfies.
std::string_view group_class(std::string_view cls) {
    if (is_subtype(cls, "F2BPLATE") || is_subtype(cls, "F2HUFORM")) return "F2PLAGRR";
    if (is_subtype(cls, "F8MEMPHY")) return "F8GMBR";
    return "R6PHSGRR";
}

class ShipCollection {
  public:
    ShipCollection(CallbackState& st, const int* model, const int* inlist, int* outlist, int* ier)
        : f_(kShip, model, "rtaubce", st, ier), model_(model), inlist_(inlist), outlist_(outlist) {
        *ier = 0;
        *outlist_ = 0;
    }

    int run() {
        if (!f_.open()) return failed();
        if (f_.read_area() != 0) return failed();
        area_read_ = true;
        if (area().setup == 0 || area().active == 0) return finish(false);
        if (collect_objects() || make_lists()) return failed();
        int size = 0, count = 0;
        if (gusinf(&objects_, &size, &count, ier())) return failed();
        for (int i = 1; i <= count; ++i) {
            host::be_i32 object;
            if (gusrea(&objects_, &i, &object, ier()) || collect_object(object)) return failed();
        }
        *ier() = 0;
        return finish(false);
    }

  private:
    int* ier() const { return f_.ier(); }
    WorkArea& area() { return f_.state().area; }

    static bool push(int* list, const void* entry, int* ier) {
        int at = 0;
        return guspus(list, entry, &at, ier) == 0;
    }
    static bool push_word(int* list, int value, int* ier) {
        const host::be_i32 w(value);
        return push(list, &w, ier);
    }
    // Whether a list holds an entry whose first word is value; false with ier set on failure.
    bool holds(int list, int value, bool* found) {
        int position = 0;
        const int first = 1, length = 4;
        const Name kind("I");
        if (rtstkfi(&list, kind.data(), &first, &length, &value, &position, ier(), 1)) return false;
        *found = position != 0;
        return true;
    }

    // The framework's elements, and its objects whose class is extracted, each once.
    int collect_objects() {
        const int four = 4;
        if (gusini(&four, &objects_, ier()) || gusini(&four, &known_, ier())) return 1;
        int size = 0, count = 0;
        if (gusinf(inlist_, &size, &count, ier())) return 1;
        if (size != static_cast<int>(sizeof(ElementEntry))) {
            *ier() = host::post_error(host::err::kBadLength, {}, {size});
            return 1;
        }
        for (int i = 1; i <= count; ++i) {
            ElementEntry e{};
            if (gusrea(inlist_, &i, &e, ier())) return 1;
            if (e.grobj == 0 || e.obj == 0) continue;
            if (!push_word(&known_, e.elem, ier())) return 1;
            const std::string cls(host::rtrim({e.objtype, 8}));
            if (PatternReads(model_, area().patstk, ier()).integer(cls, "O6XTRACT") != 1) continue;
            bool listed = false;
            if (!holds(objects_, e.obj, &listed)) return 1;
            if (!listed && !push_word(&objects_, e.obj, ier())) return 1;
        }
        return 0;
    }

    // The output, and the lists of groups switched on and values changed. Lists an earlier
    // collection left in the area keep their entries: the reset must still undo those changes.
    int make_lists() {
        const int entry = static_cast<int>(sizeof(ElementEntry));
        if (gusini(&entry, outlist_, ier())) return 1;
        for (auto [word, size] : {std::pair{&area().grpstk, 4}, std::pair{&area().valstk, 8}}) {
            if (*word != 0) continue;
            int handle = 0;
            if (gusini(&size, &handle, ier())) return 1;
            *word = handle;
        }
        return 0;
    }

    // The object's group: the first object related under "HAS"/"HAS_GRPH" of the group class.
    int find_group(int object, const Name& cls, const Name& grcls, int* group) {
        *group = 0;
        const Name rel("HAS"), kind("HAS_GRPH");
        const int one = 1;
        const int failed = gj0rse(model_, &object, cls.data(), rel.data(), kind.data(), &one, grcls.data(), &related_,
                                  &related_classes_, ier(), cls.size(), rel.size(), kind.size(), grcls.size());
        if (!failed && related_ != 0) {
            int size = 0, count = 0;
            const int first = 1;
            host::be_i32 g;
            if (gusinf(&related_, &size, &count, ier())) return 1;
            if (count > 0) {
                if (gusrea(&related_, &first, &g, ier())) return 1;
                *group = g;
            }
        }
        release(&related_);
        release(&related_classes_);
        return failed;
    }

    // The group switched on and given its value; each change recorded before it is made.
    int show_group(int group, const Name& grcls, int mode) {
        int state = 0;
        if (gj0grg(model_, &group, grcls.data(), &state, ier(), grcls.size())) return 1;
        if (state == 0) {
            int groups = area().grpstk;
            if (!push_word(&groups, group, ier())) return 1;
            const int on = 1;
            if (gj0gag(model_, &group, grcls.data(), &on, ier(), grcls.size())) return 1;
        }
        if (host::rtrim({grcls.data(), grcls.size()}) != "R6PHSGRR") return 0;
        const int wanted = mode == 2 ? 1 : 2;
        int value = 0;
        if (gj2grv(model_, &group, grcls.data(), &value, ier(), grcls.size())) return 1;
        if (value == wanted) return 0;
        // A value an earlier collection changed keeps the one it found: the reset writes the
        // recorded values back in order.
        int restore = area().valstk;
        bool recorded = false;
        if (!holds(restore, group, &recorded)) return 1;
        if (!recorded) {
            LineModeEntry e{};
            e.object = group;
            e.previous = value;
            if (!push(&restore, &e, ier())) return 1;
        }
        return gj2gmv(model_, &group, grcls.data(), &wanted, ier(), grcls.size());
    }

    int collect_object(int object) {
        char clsf[8], typef[8];
        if (gj0erx(model_, &object, clsf, typef, ier(), sizeof clsf, sizeof typef)) return 1;
        const Name cls(host::rtrim({clsf, 8}));
        const Name grcls(group_class(host::rtrim({clsf, 8})));
        int group = 0;
        if (find_group(object, cls, grcls, &group)) return 1;
        if (group != 0) {
            int mode = 1;
            if (gtbgsg(model_, &group, grcls.data(), &mode, &elements_, ier(), grcls.size())) return 1;
            if (*ier() != 0) {
                // A group with nothing to give is left as it is.
                gj0rjo();
                *ier() = 0;
                release(&elements_);
            } else if (show_group(group, grcls, mode)) {
                return 1;
            }
        }
        ElementEntry out{};
        out.grobj = group;
        std::copy(grcls.data(), grcls.data() + 8, out.grtype);
        out.obj = object;
        std::copy(cls.data(), cls.data() + 8, out.objtype);
        if (elements_ != 0) {
            int size = 0, count = 0;
            if (gusinf(&elements_, &size, &count, ier())) return 1;
            for (int i = 1; i <= count; ++i) {
                host::be_i32 elem;
                if (gusrea(&elements_, &i, &elem, ier())) return 1;
                bool known = false;
                if (!holds(known_, elem, &known)) return 1;
                if (known) continue;
                out.elem = elem;
                if (!push(outlist_, &out, ier())) return 1;
            }
        }
        release(&elements_);
        return 0;
    }

    static void release(int* list) {
        int own = 0;
        if (*list != 0) gusend(list, &own);
        *list = 0;
    }

    int failed() {
        f_.fatal();
        return finish(true);
    }

    // The call's own lists freed with reporting off, the area written back, the context closed.
    // The output of a failed collection goes with them: the framework takes none.
    int finish(bool failure) {
        const int off = 0;
        int previous = 0, ignored = 0;
        gueact(&off, &previous);
        for (int* list : {&related_, &related_classes_, &elements_, &objects_, &known_}) release(list);
        if (failure) release(outlist_);
        gueact(&previous, &ignored);
        if (area_read_) f_.write_back_area();
        return f_.end();
    }

    CallbackFrame f_;
    const int* model_;
    const int* inlist_;
    int* outlist_;
    bool area_read_ = false;
    int objects_ = 0, known_ = 0, related_ = 0, related_classes_ = 0, elements_ = 0;
};

}  // namespace
}  // namespace plntextr

extern "C" int rtaubce(const int* model, const int*, const int* inlist, int* outlist, int* ier) {
    plntextr::ShipCollection c(plntextr::callback_state("rtaubce"), model, inlist, outlist, ier);
    return c.run();
}
