// Collection of a view's elements: per plant object the representation the drawing shows, made
// ready on its representation object (flag on, line mode), and the elements the framework does
// not have yet. What is changed on the model is recorded in the work area for the reset.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/extract/framework.h"
#include "host/extract/piping_tables.h"
#include "host/lists/lists.h"
#include "host/model/generated_graphics.h"
#include "host/model/routines.h"
#include "host/objects/representation.h"
#include "host/objects/routines.h"
#include "plntextr/extraction_patterns.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plant_frame.h"
#include "plntextr/plntextr.h"

namespace plntextr {
namespace {

// Five entry points, one per discipline, hand their rules to collect_view, which builds a
// Collection and runs it once. The run opens the frame, reads the work area, gathers the objects
// and the elements already present from the input list, creates the output lists and then draws
// object after object; piping adds a marker element at the end. Drawing an object means choosing a
// representation type, finding its representation object, switching it on and listing the elements
// the input lacks. Success and failure both leave through finish, which releases the working lists
// and closes the frame.
constexpr int kCollectionNoSketch = 30270;

// The kind decides how draw_object picks a representation: HVAC has a fixed choice, plain reads
// the attribute named in the rules, equipment and piping go by the object's type. It also decides
// which host failures are survived.
enum class CollectionKind { kPlain, kHvac, kEquipment, kPiping };

struct CollectionRules {
    const Discipline& d;
    const char* routine;
    // Read in the kPlain branch alone. Equipment and piping carry nullptr as well, so their
    // branches name their attributes themselves.
    const char* choice;  // the choice attribute; nullptr for HVAC
    CollectionKind kind;
};

using Name = host::Fixed<8>;

// A list of 4-byte words held for one call.
struct HeldList {
    // 0 means no list, which is what release_quietly tests. There is no destructor: the list lives
    // until it is released explicitly or by finish.
    int handle = 0;
};

class Collection {
  public:
    // The output handle is zeroed before anything can fail, so a run that stops early leaves the
    // caller no list and finish a defined handle to test.
    Collection(const CollectionRules& r, CallbackState& st, const int* model, const int* inlist, int* outlist, int* ier)
        : r_(r), f_(r.d, model, r.routine, st, ier), model_(model), inlist_(inlist), outlist_(outlist) {
        *outlist_ = 0;
    }

    int run() {
        if (!f_.open() || f_.read_area() != 0) return failed();
        // Set only after open and read_area have both succeeded; finish relies on it so as not to
        // write back an area that was never read.
        area_read_ = true;
        WorkArea& a = area();
        // Either word at 0 ends the call as a success, with the output handle still 0 and no
        // object looked at.
        if (a.setup == 0 || a.active == 0) return done();
        if (collect_objects() || make_output_lists()) return failed();
        for (std::size_t i = 0; i < objects_.size(); ++i)
            if (draw_object(objects_[i], grobjs_[i])) return failed();
        if (r_.kind == CollectionKind::kPiping && make_marker()) return failed();
        *ier() = 0;
        return done();
    }

  private:
    int* ier() const { return f_.ier(); }
    WorkArea& area() { return f_.state().area; }

    // Each call builds a fresh reader, but it refers to the area's own patstk word, so a list
    // handle the framework hands back is kept for the next read.
    PatternReads patterns() { return PatternReads(model_, area().patstk, ier()); }
    void tolerate() {
        gj0rjo();
        *ier() = 0;
    }
    int pattern_int(std::string_view type, const char* attribute) { return patterns().integer(type, attribute); }
    static bool subtype(std::string_view type, const char* base) { return is_subtype(type, base); }
    // A failed read counts as no insulation data. Callers test the count against 0 and nothing
    // else.
    int insulation_data(int object) {
        int count = 0;
        const Name group("INSIDATA");
        if (gj0ati(model_, &object, group.data(), &count, ier(), group.size())) {
            tolerate();
            return 0;
        }
        return count;
    }
    static bool listed(const std::vector<int>& v, int x) {
        for (int y : v)
            if (y == x) return true;
        return false;
    }
    // Whether the element list of the input holds elem.
    bool element_listed(int elem, bool* found) {
        int position = 0;
        const int first = 1, length = 4;
        const Name kind("I");
        // The return value says whether the search ran, not whether it hit; a position of 0 is a
        // miss.
        if (rtstkfi(&elements_.handle, kind.data(), &first, &length, &elem, &position, ier(), 1)) return false;
        *found = position != 0;
        return true;
    }

    // The list helpers return true on success, while the steps that call them return nonzero on
    // failure, hence the negations at the call sites.
    static bool push(int* list, const void* entry, int* ier) {
        int at = 0;
        return guspus(list, entry, &at, ier) == 0;
    }
    static bool push_word(int* list, int value, int* ier) {
        const host::be_i32 w(value);
        return push(list, &w, ier);
    }
    static bool new_list(int size, int* list, int* ier) { return gusini(&size, list, ier) == 0; }

    // Step 3: the objects to draw, in the order of their first entry, and the input's elements.
    int collect_objects() {
        // The switch stays 0 unless "PIPE" itself is extracted, so "RTPINSUL" on pipes has no
        // effect when their "O6XTRACT" is not 1.
        if (r_.kind == CollectionKind::kPiping && pattern_int("PIPE", "O6XTRACT") == 1)
            insulation_switch_ = pattern_int("PIPE", "RTPINSUL");
        if (!new_list(4, &elements_.handle, ier())) return 1;
        int size = 0, count = 0;
        if (gusinf(inlist_, &size, &count, ier())) return 1;
        for (int i = 1; i <= count; ++i) {
            ElementEntry e{};
            if (gusrea(inlist_, &i, &e, ier())) return 1;
            // Entries without an object or a representation object are passed over entirely: their
            // elements do not count as present either.
            if (e.obj == 0 || e.grobj == 0) continue;
            // Entered before the type is tested, so an element counts as present even when its
            // object is not going to be drawn.
            if (!push_word(&elements_.handle, e.elem, ier())) return 1;
            const std::string objtype(host::rtrim({e.objtype, 8}));
            // The first entry of an object wins. With entries (7, rep 20) and (7, rep 21), object
            // 7 is kept once with representation 20.
            if (pattern_int(objtype, "O6XTRACT") == 1 && !listed(objects_, e.obj)) {
                objects_.push_back(e.obj);
                grobjs_.push_back(e.grobj);
            }
            if (r_.kind == CollectionKind::kPiping && insulation_switch_ == 1 && subtype(objtype, "SEGMNTPI")) {
                const int segment = e.obj;
                int holder = 0;
                // A segment brings in the object gtbssp gives for it, provided that object has
                // insulation data, so its insulation can be shown although the input may not name
                // it.
                if (gtbssp(model_, &segment, &holder, ier())) return 1;
                if (insulation_data(holder) != 0 && !listed(objects_, holder)) {
                    objects_.push_back(holder);
                    // No representation is known from the input here; the 0 makes draw_object
                    // search for one.
                    grobjs_.push_back(0);
                }
            }
        }
        return 0;
    }

    // Step 4. Lists already in the area from an earlier view keep their entries: the reset must
    // still undo what that view changed.
    int make_output_lists() {
        if (!new_list(static_cast<int>(sizeof(ElementEntry)), outlist_, ier())) return 1;
        for (auto [word, size] : {std::pair{&area().grpstk, 4}, std::pair{&area().valstk, 8}}) {
            if (*word != 0) continue;
            int handle = 0;
            // The area's word is a big-endian type, so the list is created through a native int
            // and the handle stored only once creation has succeeded.
            if (!new_list(size, &handle, ier())) return 1;
            *word = handle;
        }
        return 0;
    }

    // The representation chosen: its type and variant.
    struct Choice {
        std::string type;
        int variant = 1;
    };
    // Both 3D choices share one representation type and differ in the variant, which later gives
    // the line mode. Any other choice is itself the type name, with variant 1.
    static Choice map_choice(std::string_view choice) {
        if (choice == "DOUBLE3D") return {"R6PHSGRR", 1};
        if (choice == "SINGLE3D") return {"R6PHSGRR", 2};
        return {std::string(choice), 1};
    }

    // The choice read as 8 characters; blank when the read fails, unless it must not fail.
    bool read_choice(const std::string& cls, const char* attribute, std::string* choice, bool must) {
        // In this branch the result is true even after a failed read, with an empty choice. With
        // must set, false leaves ier as the host set it, so the caller can abort.
        if (!must) {
            *choice = patterns().text(cls, attribute);
            return true;
        }
        char text[8];
        std::memset(text, ' ', sizeof text);
        if (!patterns().read(cls, attribute, text)) return false;
        *choice = std::string(host::rtrim({text, 8}));
        return true;
    }

    // The first representation object of a type under "HAS"/"HAS_GRPH"; both stacks released.
    int find_representation(int object, const std::string& cls, const std::string& type, int* rep) {
        *rep = 0;
        const Name c(cls), rel("HAS"), kind("HAS_GRPH"), filter(type);
        const int one = 1;
        int found = 0, classes = 0;
        const int failed = gj0rse(model_, &object, c.data(), rel.data(), kind.data(), &one, filter.data(), &found,
                                  &classes, ier(), c.size(), rel.size(), kind.size(), filter.size());
        if (!failed && found != 0) {
            int size = 0, count = 0;
            const int position = 1;
            host::be_i32 first;
            // An empty list is no error: rep stays 0. A failure of gusinf or gusrea also leaves
            // rep 0, but shows in ier, which the return value takes in.
            if (gusinf(&found, &size, &count, ier()) == 0 && count > 0 && gusrea(&found, &position, &first, ier()) == 0)
                *rep = first;
        }
        // The releases use an error word of their own; with ier they could overwrite the failure
        // that is about to be reported.
        int own = 0;
        if (found != 0) gusend(&found, &own);
        if (classes != 0) gusend(&classes, &own);
        return failed || *ier() != 0;
    }

    // Steps 5.5 to 5.7 for one representation.
    int show_representation(int object, const std::string& cls, int rep, const Choice& c) {
        // Having no representation of the chosen type is a normal outcome: the object adds nothing
        // and the collection goes on.
        if (rep == 0) return 0;
        const Name type(c.type);
        int elems = 0;
        // The plant collections keep the mode their choice asked for, whatever the host gave.
        int variant = c.variant;
        // This call comes before any change to the model, so equipment and piping can skip a
        // representation that fails here with nothing to undo. Plain and HVAC collections stop
        // instead.
        if (gtbgsg(model_, &rep, type.data(), &variant, &elems, ier(), type.size())) {
            if (r_.kind == CollectionKind::kPlain || r_.kind == CollectionKind::kHvac) return 1;
            tolerate();
            return 0;
        }
        // From here until the loop is finished, an error return leaves the list to finish, which
        // releases it through this handle.
        held_rep_.handle = elems;
        int flag = 0;
        if (gj0grg(model_, &rep, type.data(), &flag, ier(), type.size())) return 1;
        // Only a flag found off is switched on and recorded. Recording one that was already on
        // would make the reset turn off something this collection never changed.
        if (flag == 0) {
            const int on = 1;
            if (gj0gag(model_, &rep, type.data(), &on, ier(), type.size())) return 1;
            int grpstk = area().grpstk;
            if (!push_word(&grpstk, rep, ier())) return 1;
        }
        if (c.type == "R6PHSGRR") {
            // Variant 2 asks for mode 1, and variant 1 for mode 2. "SINGLE3D" thus gives variant 2
            // and mode 1, "DOUBLE3D" variant 1 and mode 2.
            const int wanted = c.variant == 2 ? 1 : 2;
            int mode = 0;
            if (gj2grv(model_, &rep, type.data(), &mode, ier(), type.size())) return 1;
            if (mode != wanted) {
                if (gj2gmv(model_, &rep, type.data(), &wanted, ier(), type.size())) return 1;
                LineModeEntry e{};
                e.object = rep;
                // The mode found before the change is what the reset needs, so an entry is written
                // only when the mode really differs.
                e.previous = mode;
                int valstk = area().valstk;
                if (!push(&valstk, &e, ier())) return 1;
            }
        }
        int size = 0, count = 0;
        if (gusinf(&elems, &size, &count, ier())) return 1;
        for (int i = 1; i <= count; ++i) {
            host::be_i32 elem;
            if (gusrea(&elems, &i, &elem, ier())) return 1;
            bool present = false;
            if (!element_listed(elem, &present)) return 1;
            // The framework already has this element from the input list; listing it again would
            // hand it over twice.
            if (present) continue;
            ElementEntry out{};
            out.elem = elem;
            out.grobj = rep;
            host::copy_out(c.type, out.grtype, 8);
            out.obj = object;
            host::copy_out(cls, out.objtype, 8);
            if (!push(outlist_, &out, ier())) return 1;
        }
        // Cleared before the release below, so that finish does not release the same list a second
        // time.
        held_rep_.handle = 0;
        int own = 0;
        gusend(&elems, &own);
        return 0;
    }

    // Step 5 for one object.
    int draw_object(int object, int kept_rep) {
        char clsf[8], typef[8];
        if (gj0erx(model_, &object, clsf, typef, ier(), 8, 8)) return 1;
        const std::string cls(host::rtrim({clsf, 8}));
        std::string choice;
        switch (r_.kind) {
            case CollectionKind::kHvac:
                choice = "DOUBLE3D";
                break;
            case CollectionKind::kPlain:
                read_choice(cls, r_.choice, &choice, false);
                break;
            case CollectionKind::kEquipment:
                if (subtype(cls, "NOZZLE")) {
                    read_choice(cls, "RTPGRRTP", &choice, false);
                    // Nozzles follow the piping settings: the same choice attribute as pipes and
                    // the same small-pipe rule.
                    patterns().small_pipe_rule(object, cls, &choice);
                } else if (subtype(cls, "EQUIP")) {
                    // Here the choice must be readable: a failure ends the whole collection
                    // instead of falling back to an empty choice.
                    if (!read_choice(cls, "RTEGRRTP", &choice, true)) return 1;
                } else {
                    // Types that are neither nozzles nor equipment are left as they are and add no
                    // elements.
                    return 0;
                }
                break;
            case CollectionKind::kPiping:
                read_choice(cls, "RTPGRRTP", &choice, false);
                if (subtype(cls, "SEGMNTPI") || subtype(cls, "PIPEPART")) patterns().small_pipe_rule(object, cls, &choice);
                // Comes after the small-pipe rule, so for an insulated pipe the insulation
                // representation replaces whatever was chosen before.
                if (cls == "PIPE" && insulation_switch_ == 1 && insulation_data(object) != 0) choice = "R6INSGRR";
                break;
        }
        Choice c = map_choice(choice);
        // Piping stays with the representation object of the input entry, whatever its type. The
        // other kinds search by the chosen type, since the input may show a different one.
        int rep = r_.kind == CollectionKind::kPiping ? kept_rep : 0;
        if (rep == 0 && find_representation(object, cls, c.type, &rep)) return 1;
        // Equipment lacking one of these two representations is reported with its own error
        // number. A nonzero result from survivable ends the collection; otherwise "SOLIDGR" is
        // tried, and if that is missing too, the object adds nothing.
        if (r_.kind == CollectionKind::kEquipment && rep == 0 && (c.type == "SKETCHGR" || c.type == "EXSOLGR")) {
            *ier() = kCollectionNoSketch;
            ErrorRecord& rec = f_.state().errrec;
            rec.nint = rec.nreal = rec.ntext = 0;
            if (f_.survivable()) return 1;
            c = map_choice("SOLIDGR");
            if (find_representation(object, cls, c.type, &rep)) return 1;
        }
        if (show_representation(object, cls, rep, c)) return 1;
        // An insulated pipe part gets its insulation in addition to its normal representation, on
        // the same representation object. The type test keeps insulation from being shown twice.
        if (r_.kind == CollectionKind::kPiping && c.type != "R6INSGRR" && subtype(cls, "PIPEPART") &&
            pattern_int(cls, "RTPINSUL") == 1 && insulation_data(object) != 0) {
            if (show_representation(object, cls, rep, {"R6INSGRR", 1})) return 1;
        }
        return 0;
    }

    // Piping's marker: a sphere of the model's third tolerance through two points at the origin.
    int make_marker() {
        double tol[5] = {};
        if (girtol(model_, &tol[0], &tol[1], &tol[2], &tol[3], &tol[4], ier())) return 1;
        // The two points lie tol[2] apart on the first axis: a third tolerance of 0.1 gives (0, 0,
        // 0) and (0.1, 0, 0).
        const double origin[3] = {0, 0, 0}, along[3] = {tol[2], 0, 0};
        int p1 = 0, p2 = 0;
        if (giwpt(model_, origin, &p1, ier())) return 1;
        if (giwpt(model_, along, &p2, ier())) {
            erase_points(p1, 0);
            return 1;
        }
        int points = 0;
        if (!new_list(4, &points, ier()) || !push_word(&points, p1, ier()) || !push_word(&points, p2, ier())) {
            erase_points(p1, p2);
            release_quietly(&points);
            return 1;
        }
        int marker = 0;
        const Name kind("C_SPH");
        const int failed = gj0dcg(model_, kind.data(), &points, &marker, ier(), kind.size());
        // The point list is needed for gj0dcg alone, so it goes on both paths before the result is
        // looked at.
        release_quietly(&points);
        if (failed) {
            erase_points(p1, p2);
            return 1;
        }
        // The points only served to build the sphere; once it exists they are erased, and a
        // failure to do so fails the collection.
        if (gieras(model_, &p1, ier()) || gieras(model_, &p2, ier())) return 1;
        // The marker belongs to no plant object: grobj and obj stay 0 and both type names are
        // blank.
        ElementEntry e{};
        e.elem = marker;
        std::memset(e.grtype, ' ', 8);
        std::memset(e.objtype, ' ', 8);
        if (!push(outlist_, &e, ier())) return 1;
        // Keeps the marker's element number in the work area, which finish writes back.
        area().tmpelt = marker;
        return 0;
    }
    // Clean-up after an earlier failure: its own error word keeps that failure in ier, and a 0
    // stands for a point not created.
    void erase_points(int p1, int p2) {
        int own = 0;
        for (int p : {p1, p2})
            if (p != 0) gieras(model_, &p, &own);
    }
    static void release_quietly(int* list) {
        int own = 0;
        if (*list != 0) gusend(list, &own);
        *list = 0;
    }

    int failed() {
        // Piping leaves without calling fatal, unlike the other disciplines.
        if (r_.kind != CollectionKind::kPiping) f_.fatal();
        // The output of a failed collection is nobody's: it goes with the other lists.
        return finish(true);
    }
    int done() { return finish(false); }

    // Step 7: lists released with reporting off, the area written back, the context closed.
    int finish(bool failure) {
        // The previous reporting state is saved and restored around the releases, so a caller that
        // already had it off keeps it off.
        const int off = 0;
        int previous = 0, ignored = 0;
        gueact(&off, &previous);
        release_quietly(&elements_.handle);
        release_quietly(&held_rep_.handle);
        if (failure) release_quietly(outlist_);
        gueact(&previous, &ignored);
        // Also done after a failure: the area then still carries the lists of representation
        // changes made so far, which the reset needs.
        if (area_read_) f_.write_back_area();
        return f_.end();
    }

    const CollectionRules& r_;
    CallbackFrame f_;
    const int* model_;
    const int* inlist_;
    int* outlist_;
    bool area_read_ = false;
    int insulation_switch_ = 0;
    HeldList elements_, held_rep_;
    // Parallel vectors: entry i of one belongs to entry i of the other, so the two must be pushed
    // together. A 0 in grobjs_ means no representation was given.
    std::vector<int> objects_, grobjs_;
};

const CollectionRules kRacewayCollection{kRaceway, "rtaurce", "RTRGRRTP", CollectionKind::kPlain};
const CollectionRules kConveyorCollection{kConveyor, "rtaucce", "RTCGRRTP", CollectionKind::kPlain};
const CollectionRules kHvacCollection{kHvac, "rtauhce", nullptr, CollectionKind::kHvac};
const CollectionRules kEquipmentCollection{kEquipment, "rtauece", nullptr, CollectionKind::kEquipment};
const CollectionRules kPipingCollection{kPiping, "rtaupce", nullptr, CollectionKind::kPiping};

// The routine name in the rules selects the callback state, so the disciplines reach theirs
// through one shared path.
int collect_view(const CollectionRules& r, const int* model, const int* inlist, int* outlist, int* ier) {
    Collection c(r, callback_state(r.routine), model, inlist, outlist, ier);
    return c.run();
}

}  // namespace
}  // namespace plntextr

extern "C" {

int rtaurce(const int* model, const int*, const int* inlist, int* outlist, int* ier) {
    return plntextr::collect_view(plntextr::kRacewayCollection, model, inlist, outlist, ier);
}
int rtaucce(const int* model, const int*, const int* inlist, int* outlist, int* ier) {
    return plntextr::collect_view(plntextr::kConveyorCollection, model, inlist, outlist, ier);
}
int rtauhce(const int* model, const int*, const int* inlist, int* outlist, int* ier) {
    return plntextr::collect_view(plntextr::kHvacCollection, model, inlist, outlist, ier);
}
int rtauece(const int* model, const int*, const int* inlist, int* outlist, int* ier) {
    return plntextr::collect_view(plntextr::kEquipmentCollection, model, inlist, outlist, ier);
}
int rtaupce(const int* model, const int*, const int* inlist, int* outlist, int* ier) {
    return plntextr::collect_view(plntextr::kPipingCollection, model, inlist, outlist, ier);
}

}  // extern "C"
