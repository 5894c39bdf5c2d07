// The 2D content of a view: the projected pieces handed back to their objects and elements,
// hidden pieces kept or erased by object type, graphic replacements, centre lines and the
// annotation, and the list of everything that makes up the view.
#include <cstring>
#include <string>
#include <string_view>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/extract/framework.h"
#include "host/extract/view_content.h"
#include "host/lists/lists.h"
#include "host/kernel/vectors.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "plntextr/extraction_patterns.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plant_frame.h"
#include "plntextr/plntextr.h"
#include "plntextr/view_content_frame.h"

namespace plntextr {
namespace {

// Turns one view's projected pieces into its 2D content list, with one class serving six entry
// points through a row of rules. Content2d::run() files the input pieces under their objects'
// records, then, for piping, draws bends and symbols, and only then goes through the objects to
// sort visible from hidden pieces, add centre lines and apply replacements. That pass also fills
// the parallel lists which annotation reads next, and the objects' pieces are put out last. The
// records live in an area shared by the steps. A step returns nonzero on failure, which leads
// through stop() to finish().
enum class CentreLineRule { kNone, kVisible, kEquipment, kPiping };

constexpr int kUnknownObject = 38355, kUndeclaredHiddenMode = 30080, kMarker = -1;

struct Content2dRules {
    const Discipline& d;
    const char* routine;
    CentreLineRule lines;
    bool equipment;  // kept hidden pieces annotate too; stk7 released at the end
    bool piping = false;  // the marker, bends, symbols and the piping annotation
};

class Content2d : ViewContentFrame {
  public:
    Content2d(const Content2dRules& r, CallbackState& st, const int* model, const int* view, const int* inlist,
              const int* grvlist, int* outlist, int* ier)
        : ViewContentFrame(r.d, r.routine, st, model, view, inlist, grvlist, outlist, ier), r_(r) {}

    int run() {
        int size = 0, count = 0;
        // When start() already gives an answer, it is returned at once without finish().
        if (const auto answer = start(&size, &count)) return *answer;
        // The direction must be known before piping_drawing(), which hands it to the bend and
        // symbol routines.
        if (r_.piping && view_direction()) return stop();
        for (int i = 1; i <= count; ++i) {
            PieceEntry e{};
            if (gusrea(inlist_, &i, &e, ier())) return stop();
            if (r_.piping ? distribute_piping(e) : distribute(e)) return stop();
        }
        if (r_.piping && piping_drawing()) return stop();
        // The order matters: annotate() reads the lists object_phase() fills, and output() must
        // come after hidden pieces have been erased.
        if (object_phase() || annotate() || output()) return stop();
        *ier() = 0;
        return finish();
    }

  private:
    int distribute(const PieceEntry& e) { return distribute_view_piece(area().objstk, e, ier()); }

    bool draws_centre_lines(const ObjectRecord& o) const {
        switch (r_.lines) {
            case CentreLineRule::kNone: return false;
            case CentreLineRule::kVisible: return true;
            case CentreLineRule::kPiping: {
                const std::string_view type(o.objtype, 8), rep(o.rep, 8);
                const bool piping = type == "SEGMNTST" || type == "SEGMNTBE" || type == "SEGMNTMI" ||
                                    is_subtype(type, "PIPEPART");
                return piping && rep == "DOUBLE3D";
            }
            case CentreLineRule::kEquipment: {
                const std::string_view type(o.objtype, 8), rep(o.rep, 8);
                // Nozzles are tested before equipment, so their representation decides even for a
                // type that is a subtype of both.
                if (is_subtype(type, "NOZZLE")) return rep == "DOUBLE3D";
                return is_subtype(type, "EQUIP");
            }
        }
        return false;
    }

    int view_direction() {
        int draft = 0, ws = 0, filter = 0, bplane = 0, set = 0, mirror = 0, flag = 0;
        double angle = 0, origin[2], window[4], p0[3], u[3], v[3];
        // The view gives the number of its plane, and the direction is worked out from that
        // plane's two vectors.
        if (girvie(model_, view_, &draft, &ws, &filter, &bplane, &set, &scale_, &mirror, &angle, origin, window, &flag,
                   ier()) ||
            gcrbpl(model_, &bplane, p0, u, v, ier()))
            return 1;
        gumvec(u, v, direction_);
        return 0;
    }

    // A piece of the marker element goes to the marker's record; a piece of an object without a
    // record is a warning.
    int distribute_piping(const PieceEntry& e) {
        // Element 0 must not match an unset marker: with both at 0 the piece keeps its own object
        // number. A piece of a real marker element gets the key -1.
        const int key = e.element.elem == area().tmpelt && area().tmpelt != 0 ? kMarker : int(e.element.obj);
        const std::string_view objtype(e.element.objtype, 8);
        // Names are compared over the full eight characters, which is why PIPE is padded with
        // blanks.
        if (!annotation_read_ && (objtype == "PIPE    " || objtype == "SEGMNTST")) {
            char value[8];
            std::memset(value, ' ', sizeof value);
            // The first pipe or segment start whose pattern can be read settles the value for the
            // view; a failed read is cleared and a later piece tries again.
            if (patterns().read(objtype, "RTPANNOT", value)) {
                std::memcpy(annotation_value_, value, 8);
                annotation_read_ = true;
            } else {
                gj0rjo();
                *ier() = 0;
            }
        }
        int at = 0;
        if (find_by_first_word(area().objstk, key, &at)) return 1;
        if (at == 0) {
            ErrorRecord rec;
            std::memset(rec.text, ' ', sizeof rec.text);
            rec.ntext = 1;
            rec.ltext[0] = 6;
            std::memcpy(rec.text[0], "Piping", 6);
            // The code is a local, so the warning leaves ier alone; the piece is then left out and
            // the run goes on.
            int code = kUnknownObject;
            const host::Fixed<8> name("rtaup2d");
            g6auerr(model_, &code, name.data(), &rec.nint, rec.ipar, &rec.nreal, rec.rpar, &rec.ntext, rec.ltext,
                    &rec.text[0][0], name.size(), kTextLen);
            return 0;
        }
        // The entry passed in is const, and distribute() has to see the key -1 to file a marker
        // piece under the marker's record.
        PieceEntry keyed = e;
        keyed.element.obj = key;
        return distribute(keyed);
    }

    // The bends and the piping symbols of the view, before the objects are handled.
    int piping_drawing() {
        double tolerance = 0;
        {
            const host::Fixed<8> t("RTPIPING"), a("RTPTVANG");
            int list = 0;
            const int failed = rtadpat(model_, &list, t.data(), a.data(), &tolerance, ier(), t.size(), a.size());
            int own = 0;
            // Released on success and failure alike, with a code of its own so that ier keeps the
            // result of the read.
            if (list != 0) gusend(&list, &own);
            if (failed) return 1;
        }
        // The bend routine's view word is not read: a word 0 stands for it.
        const int objstk = area().objstk, pcestk = area().pcestk, view_word = 0;
        if (rtbnd2d(model_, &objstk, direction_, &view_word, &tolerance, ier())) return 1;
        return rtsym2d(model_, view_, &objstk, &pcestk, direction_, &tolerance, ier());
    }

    int object_phase() {
        const int four = 4, eight = 8;
        // The first two lists are refilled for every object, while the other three grow over the
        // whole view and match position by position.
        if (gusini(&four, &visible_, ier()) || gusini(&four, &hidden_, ier()) ||
            gusini(&four, &annotated_, ier()) || gusini(&eight, &annotated_types_, ier()) ||
            gusini(&four, &annotated_firsts_, ier()))
            return 1;
        int objstk = area().objstk, nobjects = 0;
        if (count_of(objstk, &nobjects)) return 1;
        for (int i = 1; i <= nobjects; ++i) {
            ObjectRecord o{};
            if (gusrea(&objstk, &i, &o, ier()) || gusemp(&visible_, ier()) || gusemp(&hidden_, ier())) return 1;
            int value = 0;
            // Piping records under 0 and -1 stand for no real object, so they get no replacement
            // value or pattern read and keep hidden mode 0.
            const bool real_object = !r_.piping || (o.obj != 0 && o.obj != kMarker);
            if (keys_ != 0 && real_object) {
                int at = 0;
                // The position of the object in keys_ is also that of its value in values_; value
                // 0 means no replacement.
                if (find_by_first_word(keys_, o.obj, &at)) return 1;
                host::be_i32 v;
                if (at != 0 && gusrea(&values_, &at, &v, ier())) return 1;
                if (at != 0) value = v;
            }
            const std::string_view type(o.objtype, 8);
            int hidden_mode = 0;
            if (real_object && !patterns().read(type, "O6HIDMOD", &hidden_mode)) {
                // Only piping lets an undeclared mode pass, as 0, which erases the hidden pieces;
                // other read failures stop the run.
                if (!r_.piping || *ier() != kUndeclaredHiddenMode) return 1;
                gj0rjo();
                *ier() = 0;
                hidden_mode = 0;
            }
            bool annotated = false;
            // Pushes object, type and element to the three lists once per object, from the first
            // member that qualifies. The flag is set before the pushes, and a true result means
            // that one of them failed.
            auto annotate_once = [&](const MemberRecord& m) -> bool {
                if (annotated) return false;
                annotated = true;
                int at = 0;
                return push_word(annotated_, o.obj) || guspus(&annotated_types_, o.objtype, &at, ier()) != 0 ||
                       push_word(annotated_firsts_, m.elem);
            };
            int members = o.members, nmembers = 0;
            if (count_of(members, &nmembers)) return 1;
            for (int k = 1; k <= nmembers; ++k) {
                MemberRecord m{};
                if (gusrea(&members, &k, &m, ier())) return 1;
                int nvisible = 0, nhidden = 0;
                if (count_of(m.aux1, &nvisible) || count_of(m.aux2, &nhidden)) return 1;
                if (nvisible > 0 && annotate_once(m)) return 1;
                for (int p = 1; p <= nvisible; ++p) {
                    PieceRecord r{};
                    int aux1 = m.aux1;
                    if (gusrea(&aux1, &p, &r, ier()) || push_word(visible_, r.piece)) return 1;
                }
                for (int p = 1; p <= nhidden; ++p) {
                    PieceRecord r{};
                    int aux2 = m.aux2, piece = 0;
                    if (gusrea(&aux2, &p, &r, ier())) return 1;
                    piece = r.piece;
                    // Mode 1 keeps hidden pieces and, for equipment, lets them alone earn an
                    // annotation; another mode erases them from the model. A member with 3 visible
                    // and 2 hidden pieces in mode 0 adds 3 to visible_ and none to hidden_.
                    if (hidden_mode == 1) {
                        if (push_word(hidden_, piece) || (r_.equipment && annotate_once(m))) return 1;
                    } else if (gieras(model_, &piece, ier())) {
                        return 1;
                    }
                }
                int aux2 = m.aux2;
                // Emptied so that the record does not go on naming erased pieces.
                if (hidden_mode != 1 && aux2 != 0 && gusemp(&aux2, ier())) return 1;
            }
            int nvisible = 0, nhidden = 0;
            if (count_of(visible_, &nvisible) || count_of(hidden_, &nhidden)) return 1;
            if (nvisible > 0 && draws_centre_lines(o)) {
                int obj = o.obj, patstk = area().patstk;
                const int failed = rtobjcl(model_, &obj, o.objtype, &patstk, &members, ier(), sizeof o.objtype);
                // Stored before the failure test, so that a handle changed by a failing call is
                // still the one in the area.
                area().patstk = patstk;
                if (failed) return 1;
            }
            if (value != 0 && (nvisible > 0 || nhidden > 0)) {
                int out1 = 0, out2 = 0;
                if (g6agrvh(model_, &visible_, &hidden_, &value, o.objtype, grvlist_, &out1, &out2, ier(),
                            sizeof o.objtype))
                    return 1;
            }
        }
        return 0;
    }

    int annotate() {
        int label_mode = 0, drawing_type = 0;
        if (!patterns().read(std::string_view(setup_class_, 8), "O6LABMOD", &label_mode)) return 1;
        const host::Fixed<8> att("O6DRWTYP"), name("O6INTDRW");
        const int one = 1;
        if (g6arat(att.data(), name.data(), name.data(), &one, &drawing_type, ier(), att.size(), name.size(),
                   name.size()))
            return 1;
        // Goes on for label mode 1 or drawing type 2. Type 2 runs the annotation routine but
        // returns before the labels reach outlist, whatever the label mode.
        if (label_mode != 1 && drawing_type != 2) return 0;
        if (r_.piping) {
            const int pcestk = area().pcestk;
            if (rtannpi(model_, &annotated_, &annotated_types_, annotation_value_, &annotated_firsts_, &pcestk, &pile_,
                        ier(), sizeof annotation_value_))
                return 1;
        } else if (rtannot(model_, &annotated_, &annotated_types_, &annotated_firsts_, &pile_, ier())) {
            return 1;
        }
        if (pile_ == 0 || drawing_type == 2) return 0;
        int count = 0, address = 0;
        if (egpilc(&pile_, &count, &address, ier())) return 1;
        // The pile is a plain array given by its host address and counted from 0, unlike the
        // lists, whose positions start at 1; an empty pile is never dereferenced.
        const auto* labels = count ? host::ptr_as<const host::be_i32>(static_cast<host::A32>(address)) : nullptr;
        for (int k = 0; k < count; ++k) {
            PieceEntry e{};
            std::memset(e.element.grtype, ' ', 8);
            std::memset(e.element.objtype, ' ', 8);
            e.piece = labels[k];
            e.vis = -1;
            int at = 0;
            if (guspus(outlist_, &e, &at, ier())) return 1;
        }
        return 0;
    }

    int output() {
        return append_view_pieces(area().objstk, outlist_, ier());
    }

    // A host failure the steps do not handle.
    int stop() override {
        // Piping releases stk7 on failure, so that the area is rewritten with it released.
        if (r_.piping && area_read_ && area().stk7 != 0) {
            int stk7 = area().stk7, own = 0;
            gusend(&stk7, &own);
            area().stk7 = 0;
        }
        f_.fatal();
        return finish();
    }

    // The end: the frame's release, equipment's stk7 with it; the area rewritten, closed.
    int finish() override {
        // stop() ends here too, so equipment's stk7 is released after success and failure alike.
        // Its handle is zeroed before the area is written back, so no released number is stored.
        release({}, [this] {
            if (r_.equipment && area_read_ && area().stk7 != 0) {
                int stk7 = area().stk7, own = 0;
                gusend(&stk7, &own);
                area().stk7 = 0;
            }
        });
        // An area that was never read is not written, since that would replace the stored one with
        // values that did not come from it.
        if (area_read_) f_.write_back_area();
        return f_.end();
    }

    const Content2dRules& r_;
    bool annotation_read_ = false;
    // Stays blank when no pattern is read; rtannpi is given it either way.
    char annotation_value_[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    double direction_[3] = {}, scale_ = 1;
};

// The two flags at the end of a row are equipment and piping; piping is false where it is left
// out.
const Content2dRules kUser2d{kUser, "rtauu2d", CentreLineRule::kNone, false};
const Content2dRules kRaceway2d{kRaceway, "rtaur2d", CentreLineRule::kVisible, false};
const Content2dRules kHvac2d{kHvac, "rtauh2d", CentreLineRule::kVisible, false};
const Content2dRules kEquipment2d{kEquipment, "rtaue2d", CentreLineRule::kEquipment, true};
const Content2dRules kConveyor2d{kConveyor, "rtauc2d", CentreLineRule::kVisible, false};
const Content2dRules kPiping2d{kPiping, "rtaup2d", CentreLineRule::kPiping, false, true};

int content_2d(const Content2dRules& r, const int* model, const int* view, const int* inlist, const int* grvlist,
               int* outlist, int* ier) {
    Content2d c(r, callback_state(r.routine), model, view, inlist, grvlist, outlist, ier);
    return c.run();
}

}  // namespace
}  // namespace plntextr

extern "C" {

int rtauu2d(const int* model, const int* view, const int* inlist, const int* grvlist, int* outlist, int* ier) {
    return plntextr::content_2d(plntextr::kUser2d, model, view, inlist, grvlist, outlist, ier);
}
int rtaur2d(const int* model, const int* view, const int* inlist, const int* grvlist, int* outlist, int* ier) {
    return plntextr::content_2d(plntextr::kRaceway2d, model, view, inlist, grvlist, outlist, ier);
}
int rtauh2d(const int* model, const int* view, const int* inlist, const int* grvlist, int* outlist, int* ier) {
    return plntextr::content_2d(plntextr::kHvac2d, model, view, inlist, grvlist, outlist, ier);
}
int rtaue2d(const int* model, const int* view, const int* inlist, const int* grvlist, int* outlist, int* ier) {
    return plntextr::content_2d(plntextr::kEquipment2d, model, view, inlist, grvlist, outlist, ier);
}
int rtauc2d(const int* model, const int* view, const int* inlist, const int* grvlist, int* outlist, int* ier) {
    return plntextr::content_2d(plntextr::kConveyor2d, model, view, inlist, grvlist, outlist, ier);
}

// The only entry point whose row turns on the marker key, the bends and symbols, and the piping
// annotation routine.
int rtaup2d(const int* model, const int* view, const int* inlist, const int* grvlist, int* outlist, int* ier) {
    return plntextr::content_2d(plntextr::kPiping2d, model, view, inlist, grvlist, outlist, ier);
}

}  // extern "C"
