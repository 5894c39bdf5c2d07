// Model objects: bringing the models of a visu object into the host as its active model and
// overlays, unloading or deleting them, classifying a model object's use and adding one to a
// visu object.
#include <cstdint>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/mmsession/models.h"
#include "host/mmsession/objects.h"
#include "host/model/routines.h"
#include "multimdl/graph.h"
#include "multimdl/multimdl.h"

namespace {

using mmdl::Placement;

// The code relies on this order of a visu object's relations: position 1 leads to the host model,
// or to the visu itself while nothing is loaded, position 2 to the active model object, later ones
// to the overlays, so overlay n sits at position n + 2. A link record tells how its model object
// is loaded: 0 as the active model, n > 0 as overlay n, below 0 not at all.
const int kKeyModelObjects = mmdl::kAppKey;
constexpr int kVisuType = 40, kVisuSubtype = 3;
constexpr int kNoHostModel = 1;
constexpr int kNotVisu = 27;
constexpr int kOverlayRange = 275;
constexpr int kOverlayRefused = 282;
constexpr int kStillUsed = 6327;
// Session variables.
constexpr int kRollCreate = 19, kKillValue = 31, kBorning = 40, kLoadBits = 85;

// The assembly's visu objects (HM176) and the release of one (HM081).
const host::Bound<int(const int*, int*)> dmxdas{"HM081", "DMXDAS"};
const host::Bound<int(const int*, int*, int*, int*)> g7mlsw{"HM176", "G7MLSW"};

// number and object are taken by value so that their addresses can be passed on. The 8 is the
// length of the event name, hence the padding blank in "AFT_ADD ".
int post_model_objects(const char* event, int number, int object, int* ier) { return popevt(event, &number, &object, ier, 8); }

bool usage_of(int model_object, int* usage, int* ier) { return mmdl::usage(model_object, usage, ier); }

// A model object used elsewhere (usage 5) is released from its assembly group; 6327 when it
// stays used elsewhere.
bool release_from_assembly(int model_object, int* usage, int* ier) {
    // Other usages pass untouched. After a release usage holds the new value, which MDLKILL goes
    // on to test: a 5 that has become 1 lets the model object be deleted.
    if (*usage != 5) return false;
    if (mmdl::assembly_release(model_object, usage, ier)) return true;
    if (*usage > 2) {
        *ier = mmdl::error(kStillUsed, {model_object});
        return true;
    }
    return false;
}

// The visu object must be one (type 40, subtype 3).
bool check_visu(int visu, int* ier) {
    int type = 0, subtype = 0;
    if (girtps(&kKeyModelObjects, &visu, &type, &subtype, ier)) return true;
    if (type != kVisuType || subtype != kVisuSubtype) {
        *ier = mmdl::error(kNotVisu, {visu, type, subtype});
        return true;
    }
    return false;
}

// The first visu object (element) that has a relation to elem, 0 for none.
bool shown_in(int elem, int* visu, int* ier) {
    static const int zero = 0;
    int end = 0;
    // The search starts from 0 and so gives the first relation; MDLKCHK passes the previous result
    // instead to walk through them. Reaching the end is no failure, so visu is put to 0.
    if (gmasln(&kKeyModelObjects, &elem, &zero, &zero, visu, &end, ier)) return true;
    if (end) *visu = 0;
    return false;
}

using mmdl::delete_model_object;
using mmdl::erase;
using mmdl::unlink;

// What MDLBORN holds until it leaves: restored on every exit.
class BornState {
  public:
    // A variable the host cannot read is left as it is: writing it would lose its other bits.
    BornState() {
        int bits = 0;
        // cleared_ remembers that bit 2 was set here, so end does not take off one that was on
        // before: a value of 1 becomes 3 and later 1 again, while 3 is left alone throughout.
        if (!mmdl::read_variable(kLoadBits, &bits) && !(bits & 2)) {
            mmdl::set_variable(kLoadBits, (bits & ~(4 | 8)) | 2);
            cleared_ = true;
        }
    }
    ~BornState() { end(); }
    // MDLBORN calls this before reporting success or a warning, and the destructor then finds
    // done_ set. On a failure return the destructor does the work. Errors go to locals, so the
    // caller's ier is not overwritten.
    void end() {
        if (done_) return;
        done_ = true;
        mmdl::set_variable(kBorning, 0);
        int bits = 0;
        // The variable is read again rather than written back from a saved copy, so changes made
        // to its other bits during the load survive.
        if (cleared_ && !mmdl::read_variable(kLoadBits, &bits)) mmdl::set_variable(kLoadBits, bits & ~2);
        close_area();
    }
    bool open_area(int* ier) {
        if (mdabeg(&area_, ier)) return true;
        open_ = true;
        return false;
    }
    bool close_area() {
        if (!open_) return false;
        open_ = false;
        int e = 0;
        return mdaend(&area_, &e) != 0;
    }
    const std::int64_t& area() const { return area_; }

  private:
    bool cleared_ = false, done_ = false, open_ = false;
    std::int64_t area_ = 0;
};

// Session variable 31 holds the caller's value while MDLKILL runs; one the host cannot read is
// not written, as it could not be given back.
class KillValue {
  public:
    explicit KillValue(int value) : saved_(!mmdl::read_variable(kKillValue, &value_)) {
        if (saved_) mmdl::set_variable(kKillValue, value);
    }
    ~KillValue() {
        if (saved_) mmdl::set_variable(kKillValue, value_);
    }
    KillValue(const KillValue&) = delete;
    KillValue& operator=(const KillValue&) = delete;

  private:
    // Must stay declared before saved_: members are initialised in declaration order, and the
    // initialiser of saved_ reads the variable into value_. The other way round, this 0 would wipe
    // out what was read.
    int value_ = 0;
    bool saved_;
};

// Runs MDLKILL on a whole visu object (overlay 0) with session variable 31 at 0. Mode 1 only
// unloads; 0 and -1 delete model objects as well.
int kill(int visu, int mode, int* ier) {
    static const int zero = 0;
    return mdlkill(&visu, &zero, &zero, &mode, ier);
}

}  // namespace

extern "C" {

// The active model comes first, because the overlays are placed relative to it; positions 3 and up
// follow as overlays. A failure of the active model ends the call, while a passive model that does
// not load is normally recorded, moved to the end and reported as a warning. With model_object 0
// nothing is activated: the host must already have a model of this number, and only links,
// visualisation and overlays are redone.
int mdlborn(const int* number, const int* visu, const int* kill_mode, const int* model_object,
            const int* activation, const int* value, int* ier) {
    mmdl::Frame f("MDLBORN", ier);
    const mmdl::Trace t("MDLBORN");
    t.line("INSTANCIATION DE VISU DU MODELE=", *number);
    BornState state;
    if (mmdl::meta_model(ier) || mmdl::open_application(ier)) return f.fail();
    mmdl::set_variable(kBorning, 1);
    if (state.open_area(ier)) return f.fail();
    int warnings = 0, activation_warning = 0, overlay_warning = 0;
    const bool activate = *model_object != 0;

    // 0 and negative values both take the model object at position 2, but only a negative one
    // activates it, since activate tests for nonzero.
    int active = *model_object, kind = 0, link = 0;
    if (active <= 0 && mmdl::relation(*visu, 2, &active, &kind, ier)) return f.fail();
    if (mmdl::find_link(active, *visu, &link, 7, 8, ier)) return f.fail();

    if (activate) {
        int flag = *activation;
        if (mmdl::rolled_out() && mmdl::variable(kRollCreate) != 0) {
            int a = 0, b = 0, c = 0, d = 0;
            if (ldmxini(&a, &b, &c, &d, ier)) return f.fail();
            static const int one = 1, two = 2;
            mmdl::set_variable(kKillValue, 1);
            const int r = mdlcre(&one, &two, &a, &c, &b, &active, ier);
            mmdl::set_variable(kKillValue, 0);
            if (r) return f.fail();
        } else {
            int host_model = 0, missing = 0;
            static const int zero = 0;
            if (mdlqry(number, &zero, &host_model, &missing, ier)) return f.fail();
            if (!missing) {
                int shower = 0;
                if (shown_in(host_model, &shower, ier)) return f.fail();
                // The host's model of this number must go before a new one is activated. This same
                // visu is only unloaded (mode 1), as its model objects are needed right after;
                // another visu gets the caller's kill_mode.
                if (shower != 0 && kill(shower, shower == *visu ? 1 : *kill_mode, ier)) return f.fail();
            }
            if (!mmdl::rolled_out() && *activation == 0) flag = 1;
            t.line("INSTANCIATION EFFECTIVE DU MODEL ACTIF");
            // Result 1 is a failure, 2 a load with a warning. The warning's code is put aside and
            // ier cleared, so that the load goes on and the code is returned at the end.
            const int r = mdlact(number, &active, &flag, value, ier);
            if (r == 1) return f.fail();
            if (r == 2) activation_warning = *ier;
            *ier = 0;
        }
        // The activated model object may stand at a later position. Swapping it into position 2
        // puts the former active one in its old place, where the overlay loop picks it up.
        int at = 0;
        if (mmdl::position_of(*visu, active, &at, &kind, ier)) return f.fail();
        if (at == 0) return f.fail(mmdl::error(mmdl::kInconsistent, {7}));
        if (mmdl::exchange(*visu, at, 2, ier)) return f.fail();
    }

    int host_model = 0, missing = 0;
    static const int zero = 0, first = 1;
    if (mdlqry(number, &zero, &host_model, &missing, ier)) return f.fail();
    if (missing) return f.fail(mmdl::error(kNoHostModel, {*number}));
    if (gmasub(&kKeyModelObjects, visu, &first, &host_model, ier)) return f.fail();

    Placement own, of_link;
    if (mmdl::read_placement(active, &own, ier) || mmdl::read_placement(link, &of_link, ier)) return f.fail();
    const Placement placement = mmdl::product(own, of_link);
    if (mmdl::write_link(link, 0, placement, ier)) return f.fail();
    int vis = 0;
    static const int apply = 2;
    if (mmdl::visualisation_of(link, &vis, ier) || mdlvis(&host_model, &apply, &vis, ier)) return f.fail();
    t.line("REMISE A JOUR DE LA VISU");
    if (activate && post_model_objects("AFT_ADD ", *number, active, ier)) return f.fail();

    int count = 0;
    if (mmdl::relation_count(*visu, &count, ier)) return f.fail();
    std::vector<int> not_loaded;
    if (count > 2) {
        Placement inverse;
        if (fmat3(placement.data(), inverse.data()))
            return f.fail(mmdl::error(host::mmsession::err::kBadPlacement, {mmdl::kPlacementRecord, active}));
        for (int p = 3; p <= count; ++p) {
            int passive = 0, plink = 0;
            if (mmdl::relation(*visu, p, &passive, &kind, ier)) return f.fail();
            if (kind != mmdl::kKindLink) return f.fail(mmdl::error(mmdl::kInconsistent, {6}));
            if (mmdl::find_link(passive, *visu, &plink, 7, 8, ier)) return f.fail();
            t.line("CHARGEMENT DE MODEL PASSIF");
            Placement p_own, p_link;
            if (mmdl::read_placement(passive, &p_own, ier) || mmdl::read_placement(plink, &p_link, ier))
                return f.fail();
            // The overlay's total placement, taken back by the inverse of the active model's. An
            // overlay placed exactly like the active model gives the identity, and mdlmov is then
            // skipped.
            const Placement relative = mmdl::product(mmdl::product(p_own, p_link), inverse);
            int pvis = 0;
            if (mmdl::visualisation_of(plink, &pvis, ier)) return f.fail();
            int overlay = 0, overlay_number = 0;
            int r = mdlovl(number, &passive, &overlay, &overlay_number, ier);
            if (r == 2) {
                // Loaded with a warning: it is kept, as the activation's is.
                if (activation_warning == 0) activation_warning = *ier;
                *ier = 0;
                r = 0;
            }
            // A model that loaded but cannot be moved is dropped again and treated as not loaded.
            // The drop reports into its own variable, so the move's code is the one recorded
            // below.
            if (r == 0 && !mmdl::is_identity(relative) && mdlmov(&overlay, relative.data(), ier)) {
                const int moved = *ier;
                int e = 0;
                mdldrp(&overlay, &e);
                *ier = moved;
                r = 1;
            } else if (r == 1 && *ier == kOverlayRefused) {
                return f.fail();
            } else if (r == 1) {
                if (t.on())
                    t.line("*** MDLOVL KO IER = " + std::to_string(*ier) + " ON OVL NUMERO " + std::to_string(p - 2));
            }
            if (r == 0) {
                // The link keeps the number mdlovl gave, not p - 2: once an overlay has been
                // refused the two can differ until the loop below has reordered the relations.
                if (mmdl::write_link(plink, overlay_number, relative, ier) ||
                    mdlvis(&overlay, &apply, &pvis, ier))
                    return f.fail();
                if (activate && post_model_objects("AFT_ADD ", *number, passive, ier)) return f.fail();
                continue;
            }
            overlay_warning = *ier;
            *ier = 0;
            // The error is stored on the host model through the area, as item 1 for the first
            // refused overlay, 2 for the second and so on. Ending the area and beginning another
            // gives the next error an area of its own.
            guemda(&state.area(), &zero, &overlay_warning);
            ++warnings;
            if (mdmdef(&host_model, &warnings, &state.area(), ier)) return f.fail();
            if (state.close_area() || state.open_area(ier)) return f.fail();
            if (mmdl::write_link(plink, mmdl::kNotUnloaded, relative, ier)) return f.fail();
            // Only noted here: moving the relation now would shift the positions behind it while
            // the loop is still counting through them.
            not_loaded.push_back(passive);
            if (activate) {
                int ignored = 0;
                post_model_objects("BEF_DROP", *number, passive, &ignored);
            }
        }
    }
    // Models that did not load go behind the loaded ones, so that those keep consecutive
    // positions: the last to fail first.
    while (!not_loaded.empty()) {
        // With A, B and C at positions 3 to 5 and A and B refused, B goes behind the last (A, C,
        // B), then A (C, B, A), which leaves C at position 3 as overlay 1. The count is read after
        // each removal, as gmalnk needs the last position left.
        const int passive = not_loaded.back();
        not_loaded.pop_back();
        int at = 0, pkind = 0;
        if (mmdl::position_of(*visu, passive, &at, &pkind, ier) || gmaunl(&kKeyModelObjects, visu, &at, ier) ||
            mmdl::relation_count(*visu, &count, ier) || gmalnk(&kKeyModelObjects, visu, &count, &passive, &pkind, ier))
            return f.fail();
    }

    // activation_warning wins and returns the host's own code; it may also come from an overlay
    // that loaded with a warning. Without one, the caller gets an error carrying the number of
    // refused overlays.
    if (activation_warning != 0 || overlay_warning != 0) {
        if (activation_warning != 0) {
            *ier = activation_warning;
        } else {
            *ier = mmdl::error(mmdl::kPassiveNotLoaded, {warnings});
            int e = 0;
            mdlwput(ier, &e);
        }
        state.end();
        t.line("INSTANCIATION KO - LABEL 2002 - IER=", *ier);
        return f.warn();
    }
    state.end();
    t.line("INSTANCIATION OK");
    return f.ok();
}

// mode chooses what goes: 0 the model objects and the visu object, -1 the model objects, another
// value just the loaded models. overlay chooses how much: 0 everything shown, k > 0 overlay k
// alone, a negative number the overlays without the active model. Relations are read and checked
// before they are changed, and the host's models are dropped last.
int mdlkill(const int* visu_arg, const int* variable, const int* overlay, const int* mode, int* ier) {
    mmdl::Frame f("MDLKILL", ier);
    const bool delete_objects = *mode == 0 || *mode == -1;
    const bool delete_visu = *mode == 0;
    const int k = *overlay;
    KillValue kill_value(*variable);
    if (mmdl::meta_model(ier) || mmdl::open_application(ier)) return f.fail();
    int visu = *visu_arg;
    // Visu 0 stands for the one that shows the current model. Having no current model, or one that
    // no visu object shows, counts as success.
    if (visu == 0) {
        int current = 0, missing = 0;
        if (mmdl::work_model(ier) || ldm4cur(&current, &missing, ier)) return f.fail();
        if (missing) return f.ok();
        if (mmdl::meta_model(ier) || shown_in(current, &visu, ier)) return f.fail();
        if (visu == 0) return f.ok();
    }
    int host_model = 0, kind = 0;
    if (mmdl::relation(visu, 1, &host_model, &kind, ier)) return f.fail();
    if (kind != mmdl::kKindOwner) return f.fail(mmdl::error(mmdl::kInconsistent, {1}));
    const bool instanced = host_model != visu;
    if (!instanced && !delete_objects) return f.ok();

    int count = 0;
    if (mmdl::relation_count(visu, &count, ier)) return f.fail();
    const bool empty = count < 2;
    // A plain unload posts no events, and neither does deleting from a visu object that is not
    // loaded. The model number is needed for the events alone.
    const bool events = instanced && delete_objects;
    int number = 0;
    if (events && mmdl::model_number(host_model, &number, ier)) return f.fail();

    int drop_overlay = 0;  // the host model's overlay k, when it has one
    if (k > 0 && !empty) {
        // Two relations are not overlays, the first and the active model's: with count 5, k may be
        // 1, 2 or 3.
        if (k > count - 2) return f.fail(mmdl::error(kOverlayRange, {k, count - 2}));
        if (instanced) {
            int end = 0;
            if (ldm4dno(&host_model, &k, &drop_overlay, &end, ier)) return f.fail();
            if (end) drop_overlay = 0;
        }
        int target = 0;
        if (mmdl::relation(visu, k + 2, &target, &kind, ier)) return f.fail();
        if (kind != mmdl::kKindLink) return f.fail(mmdl::error(mmdl::kInconsistent, {4}));
    }
    if (check_visu(visu, ier)) return f.fail();

    int default_visu = 0;
    if (delete_objects) {
        int manager = 0;
        if (mmdl::management(&manager, 2, 3, ier) || mmdl::relation(manager, 7, &default_visu, &kind, ier))
            return f.fail();
        if (k == 0 && !empty) {
            int answer = 0;
            static const int one = 1;
            if (ldmasm(&one, &answer, ier)) return f.fail();
            if (answer == 1 && mmdl::assembly_routines()) {
                int visus[2] = {}, n = 0;
                static const int room = 2;
                if (g7mlsw(&room, &n, visus, ier)) return f.fail();
                if (n == 1 && dmxdas(&visus[0], ier)) return f.fail();
            }
            int active = 0;
            if (mmdl::relation(visu, 2, &active, &kind, ier)) return f.fail();
            if (kind != mmdl::kKindLink) return f.fail(mmdl::error(mmdl::kInconsistent, {4}));
            int usage = 0;
            if (usage_of(active, &usage, ier)) return f.fail();
            static const int two = 2;
            // On MDLKCHK's scale 2 and 7 both mean two or more links, so the active model object
            // will outlive its removal from this visu object.
            if ((usage == 2 || usage == 7) && mmdl::session_step(ldmbeg(&two), "LDMBEG", ier)) return f.fail();
        } else if (k > 0 && !empty) {
            int target = 0, usage = 0;
            // Released ahead of the walk below, so that a model object which stays used elsewhere
            // stops the call while the visu's relations are still untouched.
            if (mmdl::relation(visu, k + 2, &target, &kind, ier) || usage_of(target, &usage, ier) ||
                release_from_assembly(target, &usage, ier))
                return f.fail();
        }
    }

    // Every model object treated, its link and link record, read before anything changes: a
    // damaged graph fails the call with nothing removed.
    struct Shown {
        int position, mo, link, loaded_as;
        Placement placement;
    };
    std::vector<Shown> shown;
    // Positions are walked downwards, so that taking out relation p does not shift those still to
    // come. The walk ends at overlay k, at the active model for k = 0 or at the first overlay for
    // k < 0. With k > 0 the relations behind the overlay are read too, for renumbering, and the
    // overlay itself ends up as shown.back().
    const int lowest = k > 0 ? k + 2 : k == 0 ? 2 : 3;
    for (int p = count; p >= lowest; --p) {
        Shown s{p, 0, 0, 0, {}};
        if (mmdl::relation(visu, p, &s.mo, &kind, ier)) return f.fail();
        if (kind != mmdl::kKindLink) return f.fail(mmdl::error(mmdl::kInconsistent, {6}));
        if (mmdl::find_link(s.mo, visu, &s.link, 7, 8, ier) || mmdl::read_link(s.link, &s.loaded_as, &s.placement, ier))
            return f.fail();
        // A model object used elsewhere that no assembly release can free stops the call here,
        // before any other is deleted.
        if (delete_objects && k <= 0) {
            int usage = 0;
            if (usage_of(s.mo, &usage, ier)) return f.fail();
            if (usage == 5 && !mmdl::assembly_routines()) return f.fail(mmdl::error(kStillUsed, {s.mo}));
        }
        shown.push_back(s);
    }
    // A single overlay whose model object is not loaded as that overlay (unloaded before): the
    // host's overlay k is another model's, so nothing is dropped and none behind it moves up.
    const bool renumber = !(k > 0 && !shown.empty() && shown.back().loaded_as != k);
    if (!renumber) drop_overlay = 0;
    for (Shown& s : shown) {
        int p = s.position;
        const int mo = s.mo, link = s.link, loaded_as = s.loaded_as;
        const Placement& placement = s.placement;
        if (k > 0 && p > k + 2) {
            // Dropping overlay k moves the later ones up, and their links must follow: with k = 1
            // of three, links holding 3 and 2 are rewritten to 2 and 1. Links that are not loaded
            // keep their mark.
            if (renumber && loaded_as > k && mmdl::write_link(link, loaded_as - 1, placement, ier)) return f.fail();
            continue;
        }
        const bool loaded = loaded_as >= 0;
        bool posted = false;
        if (events && loaded) {
            if (post_model_objects("BEF_DROP", number, mo, ier)) return f.fail();
            posted = true;
        }
        if (!delete_objects) {
            if (loaded) {
                // The model's present visualisation is saved on the link, from where MDLBORN or
                // MDLINST applies it at the next load. For loaded_as 0 the model is the host model
                // itself, otherwise ldm4dno finds the overlay.
                int model = host_model, end = 0, vis = 0;
                if (loaded_as > 0 && ldm4dno(&host_model, &loaded_as, &model, &end, ier)) return f.fail();
                if (!end && (mmdl::visualisation_of(model, &vis, ier) || mmdl::apply_visualisation(link, vis, ier)))
                    return f.fail();
                if (mmdl::write_link(link, mmdl::kNotUnloaded, placement, ier)) return f.fail();
            }
        } else {
            int usage = 0;
            // Usage must be read while this link still exists: 1 then means that it is the last
            // one, and the model object is deleted once unlinked. With 2 or 7 it stays for its
            // other links.
            if (usage_of(mo, &usage, ier) || release_from_assembly(mo, &usage, ier)) return f.fail();
            if (unlink(mo, link, ier) || gmaunl(&kKeyModelObjects, &visu, &p, ier) || erase(link, ier)) return f.fail();
            if (usage == 1 && delete_model_object(mo, ier)) return f.fail();
        }
        if (posted && post_model_objects("AFT_DROP", number, mo, ier)) return f.fail();
    }

    if (delete_visu) {
        if (mmdl::relation_count(visu, &count, ier)) return f.fail();
        // Deleting one overlay of several leaves relations behind, so the visu object stays; the
        // default visu object stays even when empty.
        if (count <= 1 && visu != default_visu) {
            static const int first = 1;
            if (count == 1 && gmaunl(&kKeyModelObjects, &visu, &first, ier)) return f.fail();
            if (erase(visu, ier)) {
                // A visu object that could not be erased gets its first relation back, leading to
                // itself: the form of one with nothing loaded.
                static const int none = 0, owner = mmdl::kKindOwner;
                int e = 0;
                gmalnk(&kKeyModelObjects, &visu, &none, &visu, &owner, &e);
                return f.fail();
            }
        }
    }
    if (instanced) {
        if (k > 0) {
            if (drop_overlay != 0 && mdldrp(&drop_overlay, ier)) return f.fail();
        } else if (k == 0) {
            static const int first = 1;
            // After a plain unload relation 1 is turned back to the visu itself before the host
            // model goes, so that later calls take it as not loaded.
            if (!delete_objects && gmasub(&kKeyModelObjects, &visu, &first, &visu, ier)) return f.fail();
            if (mdldrp(&host_model, ier)) return f.fail();
        } else {
            // For k < 0 the walk stopped at position 3 and left the active model object alone;
            // mdldrp accordingly gets the negated host model.
            const int all = -host_model;
            if (mdldrp(&all, ier)) return f.fail();
        }
    }
    return f.ok();
}

// Compares the elements that gmasln finds related to the model object with the link and owner
// relations it holds itself. Equal counts give the number of links, capped at 2; a difference
// means use elsewhere and gives 5 with at most one link, 7 with more. One link and one owner give
// 1 when 2 elements are found, but 5 when 3 are.
int mdlkchk(const int* model_object, int* usage, int* ier) {
    *ier = 0;
    *usage = 0;
    if (mmdl::open_application(ier)) return host::kFailed;
    int all = 0, previous = 0, end = 0;
    static const int zero = 0;
    for (;;) {
        int found = 0;
        if (gmasln(&kKeyModelObjects, model_object, &zero, &previous, &found, &end, ier)) return host::kFailed;
        if (end) break;
        ++all;
        previous = found;
    }
    int count = 0, links = 0, groups = 0;
    if (mmdl::relation_count(*model_object, &count, ier)) return host::kFailed;
    for (int p = 1; p <= count; ++p) {
        int target = 0, kind = 0;
        if (mmdl::relation(*model_object, p, &target, &kind, ier)) return host::kFailed;
        if (kind == mmdl::kKindLink) ++links;
        if (kind == mmdl::kKindOwner) ++groups;
    }
    if (links + groups == all)
        *usage = links < 2 ? links : 2;
    else
        *usage = links <= 1 ? 5 : 7;
    return host::kOk;
}

// The model becomes the active one of a visu object with nothing loaded, and a further overlay of
// a loaded one. The model object must already be among the visu's relations: its position is
// looked up, and 0 is an error.
int mdlinst(const int* number, const int* visu, const int* model_object, int* ier) {
    mmdl::Frame f("MDLINST", ier);
    if (mmdl::meta_model(ier) || mmdl::open_application(ier)) return f.fail();
    int host_model = 0, kind = 0, link = 0, warning = 0;
    if (mmdl::relation(*visu, 1, &host_model, &kind, ier)) return f.fail();
    if (kind != mmdl::kKindOwner) return f.fail(mmdl::error(mmdl::kInconsistent, {1}));
    if (mmdl::find_link(*model_object, *visu, &link, 27, 28, ier)) return f.fail();
    static const int zero = 0, first = 1, apply = 2;

    if (host_model == *visu) {
        int existing = 0, missing = 0;
        if (mdlqry(number, &zero, &existing, &missing, ier)) return f.fail();
        if (!missing) {
            int shower = 0;
            if (shown_in(existing, &shower, ier)) return f.fail();
            if (shower != 0 && kill(shower, 1, ier)) return f.fail();
        } else if (mmdl::rolled_out()) {
            return f.fail(mmdl::error(kNoHostModel, {*number}));
        }
        const int flag = mmdl::rolled_out() ? 0 : 1;
        const int r = mdlact(number, model_object, &flag, &zero, ier);
        if (r == 1) return f.fail();
        if (r == 2) warning = *ier;
        *ier = 0;
        if (mdlqry(number, &zero, &host_model, &missing, ier)) return f.fail();
        if (missing) return f.fail(mmdl::error(kNoHostModel, {*number}));
        int at = 0;
        if (gmasub(&kKeyModelObjects, visu, &first, &host_model, ier) ||
            mmdl::position_of(*visu, *model_object, &at, &kind, ier))
            return f.fail();
        if (at == 0) return f.fail(mmdl::error(mmdl::kInconsistent, {27}));
        if (mmdl::exchange(*visu, at, 2, ier) || mmdl::write_link(link, 0, mmdl::identity(), ier)) return f.fail();
    } else {
        int active = 0;
        if (mmdl::relation(*visu, 2, &active, &kind, ier)) return f.fail();
        if (active == *model_object) return f.fail(mmdl::error(mmdl::kInconsistent, {12}));
        int zone = 0, active_zone = 0;
        if (gmares(&kKeyModelObjects, model_object, &zone, ier) || gmares(&kKeyModelObjects, &active, &active_zone, ier)) return f.fail();
        if (zone == active_zone && mmdl::session_step(ldmbeg(&first), "LDMBEG", ier)) return f.fail();
        int active_link = 0;
        if (mmdl::find_link(active, *visu, &active_link, 17, 18, ier)) return f.fail();
        Placement a, a_link, own, own_link;
        if (mmdl::read_placement(active, &a, ier) || mmdl::read_placement(active_link, &a_link, ier) ||
            mmdl::read_placement(*model_object, &own, ier) || mmdl::read_placement(link, &own_link, ier))
            return f.fail();
        static const int dimension = 3, one = 1, isometry = 0x1103;
        int answer = 0;
        // wnmnmr works on a in place, and only when the test does not answer 1. This must come
        // before fmat3, which inverts the product built from a.
        ynmnmr(&dimension, &one, &isometry, a.data(), &answer);
        if (answer != 1) wnmnmr(&dimension, a.data());
        Placement inverse;
        if (fmat3(mmdl::product(a, a_link).data(), inverse.data()))
            return f.fail(mmdl::error(host::mmsession::err::kBadPlacement, {mmdl::kPlacementRecord, active}));
        const Placement relative = mmdl::product(mmdl::product(own, own_link), inverse);
        int n = 0;
        if (mmdl::model_number(host_model, &n, ier)) return f.fail();
        int overlay = 0, overlay_number = 0;
        const int r = mdlovl(&n, model_object, &overlay, &overlay_number, ier);
        if (r == 1) return f.fail();
        if (r == 2) warning = *ier;
        *ier = 0;
        int light = 0;
        mdlight(&light, &one);
        if (!mmdl::is_identity(relative) && light == 0 && mdlmov(&overlay, relative.data(), ier)) {
            const int moved = *ier;
            int e = 0;
            mdldrp(&overlay, &e);
            return f.fail(moved);
        }
        // Until its link record tells of it, a failure takes the overlay out again.
        int vis = 0, at = 0;
        if (mmdl::visualisation_of(link, &vis, ier) || mdlvis(&overlay, &apply, &vis, ier) ||
            mmdl::write_link(link, overlay_number, relative, ier)) {
            const int failed = *ier;
            int e = 0;
            mdldrp(&overlay, &e);
            return f.fail(failed);
        }
        if (mmdl::position_of(*visu, *model_object, &at, &kind, ier)) return f.fail();
        if (at == 0) return f.fail(mmdl::error(mmdl::kInconsistent, {27}));
        // Puts the model object where its overlay number belongs. With overlay 1 at position 3 and
        // unloaded models at 4 and 5, loading the one at 5 as overlay 2 swaps 5 and 4, so the
        // loaded ones stay consecutive.
        if (mmdl::exchange(*visu, at, overlay_number + 2, ier)) return f.fail();
    }
    if (post_model_objects("AFT_ADD ", *number, *model_object, ier)) return f.fail();
    if (warning != 0) {
        *ier = warning;
        return f.warn();
    }
    return f.ok();
}

// Mode 0 reads the flag into value, mode 1 stores value in it. Another index or mode sets value to
// 0 and still returns 0, so the result does not tell a refusal from a flag of 0.
int mdlflag(const int* index, const int* mode, int* value) {
    mmdl::Areas& a = mmdl::areas();
    if (*index != 1 || (*mode != 0 && *mode != 1)) {
        *value = 0;
        return 0;
    }
    if (*mode == 0)
        *value = a.flag;
    else
        a.flag = *value;
    return 0;
}

}  // extern "C"
