// The 3D content of a view: per element entry whether the element itself is drawn, the object
// list of the work area (object and member records), and the replacement pairs for the
// framework. Equipment clips its nozzles against the view's cut and keep solids.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/extract/clipping_solids.h"
#include "host/extract/framework.h"
#include "host/kernel/vectors.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/generated_graphics.h"
#include "host/model/routines.h"
#include "host/drafting/view_records.h"
#include "host/objects/routines.h"
#include "plntextr/extraction_patterns.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plant_frame.h"
#include "plntextr/plntextr.h"

namespace plntextr {
namespace {

// kMarkerObject stands in the object and grobj fields of the marker's records, and
// symbols_to_marker later searches the object list for it. kNoAngleTolerance is put in the error
// word only while the failed tolerance read is being reported.
constexpr int kMarkerObject = -1, kNoAngleTolerance = 30011;
constexpr double kDefaultAngleTolerance = 0.01731;

enum class Content3dKind { kUser, kRaceway, kHvac, kEquipment, kConveyor, kPiping };

// What tells one discipline's callback from another. The instances are constants at namespace
// scope, so the reference Content3d keeps to one stays valid for the whole call.
struct Content3dRules {
    const Discipline& d;
    const char* routine;
    const char* choice;  // the representation attribute of raceway and conveyor
    Content3dKind kind;
    // When false, the stk7 handle already in the work area is left as it was found; the equipment
    // and piping rules do this.
    bool clears_stk7;
};

// The representation wanted for a choice: its name and the mode position.
struct Wanted {
    std::string name;
    int position = 1;
};
// Both 3D choices live in the same graphic type and differ only by mode position: DOUBLE3D gives
// {"R6PHSGRR", 1} and SINGLE3D gives {"R6PHSGRR", 2}. Any other text is taken as the graphic type
// name itself, with position 1.
Wanted wanted_for(const std::string& rep) {
    if (rep == "DOUBLE3D") return {"R6PHSGRR", 1};
    if (rep == "SINGLE3D") return {"R6PHSGRR", 2};
    return {rep, 1};
}

// One object serves one callback call. run() reads the work area and the view, turns the input
// entries into object and member records, lets equipment and piping clip those records, and then
// builds the replacement pairs. Private steps return nonzero (or true) on failure; run() answers
// that with stop(), so cleanup after the area has been read goes through finish().
class Content3d {
  public:
    Content3d(const Content3dRules& r, CallbackState& st, const int* model, const int* view, const int* inlist,
              int* outlist, int* ier)
        : r_(r), f_(r.d, model, r.routine, st, ier), model_(model), view_(view), inlist_(inlist), outlist_(outlist) {}

    // A zero or empty input list succeeds with *outlist_ at 0 before the callback frame is opened.
    // From read_area() onward the exits go through stop() or finish(), because the frame must be
    // closed and the area written back.
    int run() {
        *outlist_ = 0;
        int size = 0, count = 0;
        if (*inlist_ == 0) return host::kOk;
        if (gusinf(inlist_, &size, &count, ier())) return host::kFailed;
        if (count == 0) return host::kOk;
        if (!f_.open()) {
            f_.fatal();
            return host::kFailed;
        }
        if (f_.read_area() != 0) return stop();
        // Set only after a successful read, since finish() must not write back an area that was
        // not filled.
        area_read_ = true;
        WorkArea& a = area();
        // Cleared before the setup test, so that an early finish() writes back no object list left
        // from an earlier call.
        a.objstk = 0;
        if (r_.clears_stk7) a.stk7 = 0;
        if (a.setup == 0) return finish();
        int first = 0, axis = 0, third = 0;
        if (girenv(&first, &axis, &third, ier())) return stop();
        // The environment's axis is switched to 0 for the work. saved_axis_ is set only once the
        // switch has succeeded, so finish() restores an axis only when it was really changed.
        if (axis != 0) {
            const int own = 0;
            if (gicaxm(model_, &own, ier())) return stop();
            saved_axis_ = axis;
        }
        if (read_view()) return stop();
        // The second of the four returned values decides whether object numbers are gathered in
        // objects_. That list later feeds idsimon, which runs before the clipping solids are made.
        if (r_.kind == Content3dKind::kEquipment || r_.kind == Content3dKind::kPiping) {
            int values[4] = {};
            if (a10rop(model_, view_, values, ier())) return stop();
            if (values[1] == 1) {
                op_objects_ = true;
                const int four = 4;
                if (gusini(&four, &objects_, ier())) return stop();
            }
        }
        if (r_.kind == Content3dKind::kPiping && pipe_switches()) return stop();
        int objstk = 0;
        const int record = static_cast<int>(sizeof(ObjectRecord));
        if (gusini(&record, &objstk, ier())) return stop();
        // The handle goes into the area before the loop because add_member and add_marker fetch it
        // from there, not from this local. It also means that finish() writes it back if a later
        // step fails.
        a.objstk = objstk;
        // List positions count from 1, here and in the other loops over host lists.
        for (int i = 1; i <= count; ++i) {
            ElementEntry e{};
            if (gusrea(inlist_, &i, &e, ier())) return stop();
            if (r_.kind == Content3dKind::kPiping ? select_piping(e) : select(e)) return stop();
        }
        // Clipping works on complete object records with their member lists, so it has to wait
        // until the loop has taken in the last entry. When active is 0 the records are still made,
        // but without geometry work.
        if (r_.kind == Content3dKind::kEquipment && a.active != 0 && clip_nozzles()) return stop();
        if (r_.kind == Content3dKind::kPiping && a.active != 0 && piping_geometry()) return stop();
        // The pairs come last because they are built from the object list as the geometry phase
        // leaves it.
        if (replacement_pairs()) return stop();
        *ier() = 0;
        return finish();
    }

  private:
    int* ier() const { return f_.ier(); }
    WorkArea& area() { return f_.state().area; }
    PatternReads patterns() { return PatternReads(model_, area().patstk, ier()); }

    // Fills scale_ and direction_, which the halo, connector and bend steps use later. The
    // direction is derived from the two vectors of the view's base plane, so that plane has to be
    // read first.
    int read_view() {
        int draft = 0, ws = 0, filter = 0, bplane = 0, set = 0, mirror = 0, flag = 0;
        double scale = 0, angle = 0, origin[2], window[4];
        if (girvie(model_, view_, &draft, &ws, &filter, &bplane, &set, &scale, &mirror, &angle, origin, window, &flag,
                   ier()))
            return 1;
        scale_ = scale;
        double p0[3], u[3], v[3];
        if (gcrbpl(model_, &bplane, p0, u, v, ier())) return 1;
        gumvec(u, v, direction_);
        return 0;
    }

    // The selection of one element entry, and its object and member records.
    int select(const ElementEntry& e) {
        // An entry without a graphic object gets no object or member record at all.
        if (e.grobj == 0) return 0;
        const std::string objtype(host::rtrim({e.objtype, 8})), grtype(host::rtrim({e.grtype, 8}));
        int xflag = 0;
        bool selected = false;
        std::string rep;
        if (area().active != 0) {
            if (r_.kind == Content3dKind::kUser) {
                // For user content a type without a readable O6XTRACT counts as not extracted: the
                // error is cleared and the flag put back to 0, so the loop over the entries goes
                // on.
                if (!patterns().read(objtype, "O6XTRACT", &xflag)) {
                    *ier() = 0;
                    xflag = 0;
                }
            } else {
                xflag = patterns().integer(objtype, "O6XTRACT");
            }
            selected = xflag == 1;
            if (selected && r_.kind != Content3dKind::kUser) {
                if (choose(e, objtype, grtype, &rep)) return 1;
                Wanted w = wanted_for(rep);
                // HVAC asks for double-line graphics throughout, but a user graphic is accepted in
                // its place, so the wanted name is switched to the entry's own type.
                if (r_.kind == Content3dKind::kHvac && grtype == "R6USRGRR") w = {"R6USRGRR", 1};
                int display = 1;
                if (w.name == "R6PHSGRR") {
                    const int elem = e.elem;
                    int type = 0, form = 0;
                    if (girtps(model_, &elem, &type, &form, ier())) return 1;
                    // Only elements of type 64, form 1 carry the two display values; others keep
                    // display at 1. With values {1, 0}, DOUBLE3D reads values[0] = 1 and is drawn,
                    // while SINGLE3D reads values[1] = 0 and is not.
                    if (type == 64 && form == 1) {
                        int values[2] = {1, 1};
                        const int two = 2;
                        if (gj0dvr(model_, &elem, &two, values, ier())) return 1;
                        display = values[w.position - 1];
                    }
                }
                // Both conditions must hold: the entry has the wanted graphic type, and the wanted
                // mode is switched on for it. This replaces the first answer, which rested on the
                // extract flag alone.
                selected = host::equal({e.grtype, 8}, w.name) && display == 1;
            }
            // The test is on xflag, not on selected: an extracted object is listed even when this
            // particular element is not drawn. The lookup keeps an object with several entries
            // from being listed twice.
            if (op_objects_ && xflag == 1 && !listed_object(e.obj)) {
                const host::be_i32 w(e.obj);
                int at = 0;
                if (guspus(&objects_, &w, &at, ier())) return 1;
            }
        }
        // Unselected entries are recorded too, with a member that has no drawn list.
        return add_member(e, xflag, rep, selected);
    }

    // Finds the representation that select() then passes to wanted_for. It can fail only for
    // equipment whose RTEGRRTP cannot be read.
    int choose(const ElementEntry& e, const std::string& objtype, const std::string& grtype, std::string* rep) {
        switch (r_.kind) {
            case Content3dKind::kHvac:
                *rep = "DOUBLE3D";
                return 0;
            case Content3dKind::kEquipment:
                // Nozzles follow the pipe representation and its small-pipe rule, and equipment
                // has an attribute of its own. Any other type gets its own graphic type as the
                // wanted one, so the name comparison in select() holds for it.
                if (is_subtype(objtype, "NOZZLE")) {
                    *rep = patterns().text(objtype, "RTPGRRTP");
                    patterns().small_pipe_rule(e.obj, objtype, rep);
                } else if (is_subtype(objtype, "EQUIP")) {
                    char text[8];
                    std::memset(text, ' ', sizeof text);
                    if (!patterns().read(objtype, "RTEGRRTP", text)) return 1;
                    *rep = std::string(host::rtrim({text, 8}));
                } else {
                    *rep = grtype;
                }
                return 0;
            // Reached by raceway and conveyor only, whose rules set choice. User content skips
            // choose(), and piping goes through select_piping, so their null choice is not read
            // here.
            default:
                *rep = patterns().text(objtype, r_.choice);
                return 0;
        }
    }

    // A failed search counts as not listed and its error is cleared; the caller then tries to
    // append the object.
    bool listed_object(int obj) {
        int position = 0;
        const int first = 1, length = 4;
        const host::Fixed<1> kind("I");
        if (rtstkfi(&objects_, kind.data(), &first, &length, &obj, &position, ier(), kind.size())) {
            *ier() = 0;
            return false;
        }
        return position != 0;
    }

    // Keeps one object record per object number and one member per entry. If two entries carry
    // object 70, the first creates the record and its member list, and the second finds position
    // nonzero and appends to that same list. The flag, type and representation stay those of the
    // first entry.
    int add_member(const ElementEntry& e, int xflag, const std::string& rep, bool selected) {
        int objstk = area().objstk, position = 0;
        const int first = 1, length = 4, obj = e.obj;
        const host::Fixed<1> kind("I");
        if (rtstkfi(&objstk, kind.data(), &first, &length, &obj, &position, ier(), kind.size())) return 1;
        ObjectRecord o{};
        if (position == 0) {
            o.obj = e.obj;
            o.xflag = xflag;
            std::memcpy(o.objtype, e.objtype, 8);
            host::copy_out(rep, o.rep, 8);
            int members = 0;
            const int size = static_cast<int>(sizeof(MemberRecord));
            if (gusini(&size, &members, ier())) return 1;
            o.members = members;
            int at = 0;
            if (guspus(&objstk, &o, &at, ier())) {
                // The object record would have been the holder of the member list. As it was not
                // stored, the list is freed here, with a separate error word so that the first
                // error survives.
                int own = 0;
                gusend(&members, &own);
                return 1;
            }
        } else if (gusrea(&objstk, &position, &o, ier())) {
            return 1;
        }
        MemberRecord m{};
        m.elem = e.elem;
        std::memcpy(m.grtype, e.grtype, 8);
        m.grobj = e.grobj;
        return push_member(o.members, m, selected, selected ? &e.elem : nullptr);
    }

    // Appends the member with its new drawn list (holding first when given) and its two piece
    // lists; when that fails, the lists made for it go again, since no record names them.
    int push_member(int members, MemberRecord m, bool drawn_list, const host::be_i32* first) {
        const int four = 4, piece = static_cast<int>(sizeof(PieceRecord));
        int drawn = 0, aux1 = 0, aux2 = 0, at = 0;
        // The order matters: the drawn list must exist before its first element is pushed, and the
        // first failure skips the rest. Handles not reached stay 0, which is how the cleanup below
        // knows what to free.
        const bool failed = (drawn_list && gusini(&four, &drawn, ier())) ||
                            (first && guspus(&drawn, first, &at, ier())) || gusini(&piece, &aux1, ier()) ||
                            gusini(&piece, &aux2, ier());
        if (!failed) {
            m.drawn = drawn;
            m.aux1 = aux1;
            m.aux2 = aux2;
            if (guspus(&members, &m, &at, ier()) == 0) return 0;
        }
        int own = 0;
        for (int* h : {&drawn, &aux1, &aux2})
            if (*h != 0) gusend(h, &own);
        return 1;
    }

    // The equipment geometry phase: nozzles outside the view's clipping draw nothing.
    int clip_nozzles() {
        const int four = 4;
        if (gusini(&four, &temporaries_, ier())) return 1;
        if (op_objects_ && idsimon(model_, &objects_, point1_, point2_, point3_, ier())) return 1;
        if (rtprsol(model_, view_, point1_, point2_, &temporaries_, &cut_, ier())) return 1;
        if (rtbksol(model_, view_, &temporaries_, &keep_, ier())) return 1;
        int objstk = area().objstk, size = 0, count = 0;
        if (gusinf(&objstk, &size, &count, ier())) return 1;
        for (int i = 1; i <= count; ++i) {
            ObjectRecord o{};
            if (gusrea(&objstk, &i, &o, ier())) return 1;
            const std::string type(host::rtrim({o.objtype, 8}));
            // Only extracted nozzles are clipped; other equipment keeps the drawn lists it got in
            // select().
            if (o.xflag != 1 || !is_subtype(type, "NOZZLE")) continue;
            const int obj = o.obj, members = o.members;
            int shown = 0;
            if (rtcpclp(model_, &obj, o.objtype, &members, &cut_, &keep_, &shown, ier(), 8)) return 1;
        }
        return erase_clipping();
    }

    // The pipe switches of the call; their reads failing fail the callback.
    int pipe_switches() {
        int extract = 0;
        // Unlike the per-entry flag of user content, this read has to succeed. The insulation
        // switch is read only when pipes are extracted and is otherwise 0.
        if (!patterns().read("PIPE", "O6XTRACT", &extract)) return 1;
        pipe_insulation_ = 0;
        if (extract == 1 && !patterns().read("PIPE", "RTPINSUL", &pipe_insulation_)) return 1;
        return 0;
    }

    // The piping selection of one element entry: the marker element, then the representation
    // chosen between double-line, single-line and insulation.
    int select_piping(const ElementEntry& e) {
        // Tested before the grobj check, so the marker is accepted even without a graphic object.
        // A tmpelt of 0 means there is no marker, hence the second condition.
        if (e.elem == area().tmpelt && area().tmpelt != 0) return add_marker(e.elem);
        if (e.grobj == 0) return 0;
        const std::string objtype(host::rtrim({e.objtype, 8})), grtype(host::rtrim({e.grtype, 8}));
        int xflag = 0;
        bool selected = false;
        std::string rep;
        if (area().active != 0) {
            xflag = patterns().integer(objtype, "O6XTRACT");
            selected = xflag == 1;
            if (selected) {
                rep = patterns().text(objtype, "RTPGRRTP");
                if (op_objects_ && !listed_object(e.obj)) {
                    const host::be_i32 w(e.obj);
                    int at = 0;
                    if (guspus(&objects_, &w, &at, ier())) return 1;
                }
                const bool piping = is_subtype(objtype, "SEGMNTPI") || is_subtype(objtype, "PIPEPART");
                // small_pipe_rule receives rep by pointer, so wanted_for must come after it. For
                // type PIPE the text read above is dropped: R6INSGRR takes its place only when the
                // pipe switch is 1 and the object has insulation data.
                if (rep == "DOUBLE3D" && piping) {
                    patterns().small_pipe_rule(e.obj, objtype, &rep);
                } else if (objtype == "PIPE") {
                    rep.clear();
                    if (pipe_insulation_ == 1 && insulated(e.obj)) rep = "R6INSGRR";
                }
                Wanted w = wanted_for(rep);
                // A user graphic stands in for the wanted one unless single-line was asked for.
                // With rep SINGLE3D such an entry fails the name comparison below.
                if (rep != "SINGLE3D" && grtype == "R6USRGRR") w = {"R6USRGRR", 1};
                int display = 1;
                if (w.name == "R6PHSGRR") {
                    const int elem = e.elem;
                    int type = 0, form = 0;
                    if (girtps(model_, &elem, &type, &form, ier())) return 1;
                    if (type == 64 && form == 1) {
                        int values[2] = {1, 1};
                        const int two = 2;
                        if (gj0dvr(model_, &elem, &two, values, ier())) return 1;
                        display = values[w.position - 1];
                    }
                }
                selected = host::equal({e.grtype, 8}, w.name) && display == 1;
                // A part's insulation shows when its type asks for it, whatever its drawing.
                if (!selected && grtype == "R6INSGRR" && is_subtype(objtype, "PIPEPART") &&
                    patterns().integer(objtype, "RTPINSUL") == 1)
                    selected = true;
            }
        }
        return add_member(e, xflag, rep, selected);
    }

    // A failed attribute query is treated as no insulation, and its error is dropped so that the
    // selection can continue.
    bool insulated(int object) {
        int count = 0;
        const host::Fixed<8> group("INSIDATA");
        if (gj0ati(model_, &object, group.data(), &count, ier(), group.size())) {
            gj0rjo();
            *ier() = 0;
            return false;
        }
        return count != 0;
    }

    // The marker element is hidden and stands for the symbols in an object record of its own.
    int add_marker(int elem) {
        // The drawn list made at the end starts empty, because there are no symbols yet;
        // symbols_to_marker fills it after the geometry phase. It has to be made now, since that
        // step only appends to the handle stored in the member.
        const int hidden = 0;
        if (gicsho(model_, &elem, &hidden, ier())) return 1;
        int objstk = area().objstk, at = 0;
        ObjectRecord o{};
        o.obj = kMarkerObject;
        o.xflag = 1;
        host::copy_out("*SYMMKR*", o.objtype, 8);
        host::copy_out("", o.rep, 8);
        int members = 0;
        const int member = static_cast<int>(sizeof(MemberRecord));
        if (gusini(&member, &members, ier())) return 1;
        o.members = members;
        if (guspus(&objstk, &o, &at, ier())) {
            int own = 0;
            gusend(&members, &own);
            return 1;
        }
        MemberRecord m{};
        m.elem = elem;
        m.grobj = kMarkerObject;
        host::copy_out("", m.grtype, 8);
        return push_member(members, m, true, nullptr);
    }

    // The piping geometry phase: axis and connection-point clipping, halos, connectors, bend
    // marks and flow symbols, then the symbols handed to the marker.
    int piping_geometry() {
        const int four = 4;
        if (gusini(&four, &temporaries_, ier())) return 1;
        if (op_objects_ && idsimon(model_, &objects_, point1_, point2_, point3_, ier())) return 1;
        if (rtprsol(model_, view_, point1_, point2_, &temporaries_, &cut_, ier())) return 1;
        if (rtbksol(model_, view_, &temporaries_, &keep_, ier())) return 1;
        double tolerance = kDefaultAngleTolerance;
        // A missing tolerance does not stop the callback. The condition is reported under its own
        // code, the error word is cleared, and the default is set again in case the failed read
        // altered the variable. Only a failing report ends the phase.
        if (!patterns().read("RTPIPING", "RTPTVANG", &tolerance)) {
            gj0rjo();
            *ier() = kNoAngleTolerance;
            ErrorRecord rec;
            std::memset(rec.text, ' ', sizeof rec.text);
            const host::Fixed<8> name("rtaup3d");
            if (g6auerr(model_, ier(), name.data(), &rec.nint, rec.ipar, &rec.nreal, rec.rpar, &rec.ntext, rec.ltext,
                        &rec.text[0][0], name.size(), kTextLen))
                return 1;
            *ier() = 0;
            tolerance = kDefaultAngleTolerance;
        }
        const int symbol = static_cast<int>(sizeof(SymbolRecord));
        int pcestk = 0;
        if (gusini(&symbol, &pcestk, ier())) return 1;
        // symbols_to_marker takes the symbol list from the area, so the handle must be stored
        // there before the objects are worked through.
        area().pcestk = pcestk;
        int objstk = area().objstk, patstk = area().patstk, size = 0, count = 0;
        if (gusinf(&objstk, &size, &count, ier())) return 1;
        // An exact comparison: only a view direction of precisely (0, 0, 1) gets flow symbols. A
        // direction of (0, 0, -1) or a slightly tilted one does not.
        const bool plan = direction_[0] == 0 && direction_[1] == 0 && direction_[2] == 1;
        for (int i = 1; i <= count; ++i) {
            ObjectRecord o{};
            if (gusrea(&objstk, &i, &o, ier())) return 1;
            if (o.xflag != 1) continue;
            const std::string type(host::rtrim({o.objtype, 8}));
            const bool single = host::equal({o.rep, 8}, "SINGLE3D");
            const int obj = o.obj, none = 0;
            // shown starts at 0 for each object and is set by the clipping call. Clipping
            // therefore comes first in every branch, and halos, connectors, bend marks and flow
            // symbols are added only to what is still shown.
            int members = o.members, shown = 0;
            // Both lambdas return true on failure, so they chain with || and the first failure
            // skips the next step. They capture by reference and are used only within this pass of
            // the loop.
            auto halo = [&] {
                return rtphalo(model_, &obj, o.objtype, &patstk, direction_, &scale_, &members, ier(), 8) != 0;
            };
            auto connectors = [&] {
                return rtcnctr(model_, &obj, o.objtype, direction_, &tolerance, &members, &objstk, &pcestk, &stdtab_,
                               ier(), 8) != 0;
            };
            if (type == "SEGMNTST") {
                if (rtaxclp(model_, &obj, o.objtype, &members, &cut_, &keep_, &pcestk, &shown, ier(), 8)) return 1;
                if (shown && single && (halo() || connectors())) return 1;
                if (shown && plan &&
                    rtflusy(model_, view_, &obj, o.objtype, &flow_last_, &flow_lines_, &pcestk, ier(), 8))
                    return 1;
            } else if (type == "PIPE") {
                // A pipe is clipped like a straight segment, but is handed 0 where the segment
                // passes the symbol list, and gets none of the later additions.
                if (rtaxclp(model_, &obj, o.objtype, &members, &cut_, &keep_, &none, &shown, ier(), 8)) return 1;
            } else if (type == "SEGMNTBE") {
                if (rtcpclp(model_, &obj, o.objtype, &members, &cut_, &keep_, &shown, ier(), 8)) return 1;
                if (shown && single &&
                    (rtbndin(model_, &obj, o.objtype, direction_, &tolerance, &members, ier(), 8) || halo()))
                    return 1;
            } else if (type == "SEGMNTMI" || is_subtype(type, "PIPEPART")) {
                if (rtcpclp(model_, &obj, o.objtype, &members, &cut_, &keep_, &shown, ier(), 8)) return 1;
                if (shown && single && (halo() || connectors())) return 1;
            }
        }
        // The solids are needed up to the last object, so they are erased only after the loop.
        if (erase_clipping()) return 1;
        return symbols_to_marker();
    }

    // Every element word of the symbol records joins the marker member's drawn list.
    int symbols_to_marker() {
        int objstk = area().objstk, position = 0;
        const int first = 1, length = 4, key = kMarkerObject;
        const host::Fixed<1> kind("I");
        if (rtstkfi(&objstk, kind.data(), &first, &length, &key, &position, ier(), kind.size())) return 1;
        // No marker record means that tmpelt was not among the entries; the symbols then join no
        // drawn list, and this is not an error.
        if (position == 0) return 0;
        ObjectRecord o{};
        MemberRecord m{};
        int members = 0;
        const int one = 1;
        if (gusrea(&objstk, &position, &o, ier())) return 1;
        members = o.members;
        // add_marker creates the marker's record with one member, so position 1 is the member
        // whose drawn list is extended.
        if (gusrea(&members, &one, &m, ier())) return 1;
        int drawn = m.drawn, pcestk = area().pcestk, size = 0, count = 0;
        if (gusinf(&pcestk, &size, &count, ier())) return 1;
        for (int i = 1; i <= count; ++i) {
            SymbolRecord rec{};
            if (gusrea(&pcestk, &i, &rec, ier())) return 1;
            for (const host::be_i32& w : rec.elements) {
                int at = 0;
                if (guspus(&drawn, &w, &at, ier())) return 1;
            }
        }
        return 0;
    }

    // The clipping solids and the temporary elements of the view; false only for a solid.
    int erase_clipping() {
        for (int* solid : {&cut_, &keep_}) {
            if (*solid == 0) continue;
            // The handle is cleared before the erase, so that finish() does not try the same solid
            // again if this erase fails.
            const int s = *solid;
            *solid = 0;
            if (gieras(model_, &s, ier())) return 1;
        }
        if (temporaries_ != 0) {
            int size = 0, count = 0;
            if (gusinf(&temporaries_, &size, &count, ier()) == 0) {
                for (int i = 1; i <= count; ++i) {
                    host::be_i32 w;
                    if (gusrea(&temporaries_, &i, &w, ier())) break;
                    const int elem = w;
                    // A temporary element that cannot be erased is passed over: its error is
                    // dropped and the loop goes on to the next. The list itself stays until
                    // finish() frees it.
                    if (gieras(model_, &elem, ier())) {
                        gj0rjo();
                        *ier() = 0;
                    }
                }
            }
            *ier() = 0;
        }
        return 0;
    }

    int replacement_pairs() { return append_replacement_pairs(area().objstk, outlist_, ier()); }

    // A host failure the steps do not handle.
    int stop() {
        // The failure is recorded before the cleanup, while the error word still holds the value
        // of the failing step.
        f_.fatal();
        return finish();
    }

    // The end: axis back and temporaries freed with reporting off, the area rewritten, closed.
    int finish() {
        // Cleanup errors go to the local own, so they cannot replace the error the caller is to
        // see. The previous reporting state is put back before the area is written and the frame
        // closed.
        const int off = 0;
        int previous = 0, ignored = 0, own = 0;
        gueact(&off, &previous);
        // Nonzero only when the geometry phase stopped before erase_clipping had dealt with them.
        for (int* solid : {&cut_, &keep_})
            if (*solid != 0) gieras(model_, solid, &own);
        if (saved_axis_ != 0) gicaxm(model_, &saved_axis_, &own);
        for (int* list : {&objects_, &temporaries_, &flow_lines_})
            if (*list != 0) gusend(list, &own);
        if (stdtab_ != 0) {
            int size = 0, count = 0;
            if (gusinf(&stdtab_, &size, &count, &own) == 0)
                for (int i = 1; i <= count; ++i) {
                    StandardRecord rec{};
                    if (gusrea(&stdtab_, &i, &rec, &own)) break;
                    // Each standard record holds two lists of its own. They must be freed before
                    // the table, whose records are the only place here that names them.
                    for (int h : {int(rec.ends), int(rec.symbols)})
                        if (h != 0) gusend(&h, &own);
                }
            gusend(&stdtab_, &own);
        }
        gueact(&previous, &ignored);
        if (area_read_) f_.write_back_area();
        return f_.end();
    }

    const Content3dRules& r_;
    CallbackFrame f_;
    const int* model_;
    const int* view_;
    const int* inlist_;
    int* outlist_;
    bool area_read_ = false, op_objects_ = false;
    // Zero means not made, or nothing to restore, for these handles and the saved axis. finish()
    // relies on it, so a new handle should start at 0 and be set only by the call that makes it.
    int saved_axis_ = 0, objects_ = 0, temporaries_ = 0, cut_ = 0, keep_ = 0;
    int pipe_insulation_ = 0, stdtab_ = 0, flow_last_ = 0, flow_lines_ = 0;
    double direction_[3] = {}, point1_[3] = {}, point2_[3] = {}, point3_[3] = {}, scale_ = 1;
};

const Content3dRules kUser3d{kUser, "rtauu3d", nullptr, Content3dKind::kUser, true};
const Content3dRules kRaceway3d{kRaceway, "rtaur3d", "RTRGRRTP", Content3dKind::kRaceway, true};
const Content3dRules kHvac3d{kHvac, "rtauh3d", nullptr, Content3dKind::kHvac, true};
const Content3dRules kEquipment3d{kEquipment, "rtaue3d", nullptr, Content3dKind::kEquipment, false};
const Content3dRules kConveyor3d{kConveyor, "rtauc3d", "RTCGRRTP", Content3dKind::kConveyor, true};
const Content3dRules kPiping3d{kPiping, "rtaup3d", nullptr, Content3dKind::kPiping, false};

// The state is looked up by routine name, while the Content3d object and its handles last for this
// one call.
int content_3d(const Content3dRules& r, const int* model, const int* view, const int* inlist, int* outlist, int* ier) {
    Content3d c(r, callback_state(r.routine), model, view, inlist, outlist, ier);
    return c.run();
}

}  // namespace
}  // namespace plntextr

extern "C" {

int rtauu3d(const int* model, const int* view, const int* inlist, int* outlist, int* ier) {
    return plntextr::content_3d(plntextr::kUser3d, model, view, inlist, outlist, ier);
}
int rtaur3d(const int* model, const int* view, const int* inlist, int* outlist, int* ier) {
    return plntextr::content_3d(plntextr::kRaceway3d, model, view, inlist, outlist, ier);
}
int rtauh3d(const int* model, const int* view, const int* inlist, int* outlist, int* ier) {
    return plntextr::content_3d(plntextr::kHvac3d, model, view, inlist, outlist, ier);
}
int rtaue3d(const int* model, const int* view, const int* inlist, int* outlist, int* ier) {
    return plntextr::content_3d(plntextr::kEquipment3d, model, view, inlist, outlist, ier);
}
int rtauc3d(const int* model, const int* view, const int* inlist, int* outlist, int* ier) {
    return plntextr::content_3d(plntextr::kConveyor3d, model, view, inlist, outlist, ier);
}
int rtaup3d(const int* model, const int* view, const int* inlist, int* outlist, int* ier) {
    return plntextr::content_3d(plntextr::kPiping3d, model, view, inlist, outlist, ier);
}

}  // extern "C"
