// Model objects made in their zone objects, linked to visu objects and taken out of them again.
#include <vector>

#include "host/mmsession/models.h"
#include "host/mmsession/objects.h"
#include "host/model/routines.h"
#include "multimdl/graph.h"
#include "multimdl/multimdl.h"

namespace {

using mmdl::Placement;

const int kKey = mmdl::kAppKey;
constexpr int kLinkVisualisation = 227;
constexpr int kNotInVisu = 6331;
constexpr int kActiveKept = 6334;

bool link_to(int elem, int after_last_or_first, int target, int kind, int* ier) {
    int after = 0;
    if (after_last_or_first != 0 && mmdl::relation_count(elem, &after, ier)) return true;
    return gmalnk(&kKey, &elem, &after, &target, &kind, ier) != 0;
}
constexpr int kFirst = 0, kLast = 1;

// A new link object with its visualisation, its own placement and the link record of a model
// object not loaded.
bool new_link(int* link, int* ier) {
    static const int mode = 0;
    int vis = 0;
    return mmdl::need_set(mmdl::kLinkSet, "LINK", "RELT", ier) || mmdl::new_member(mmdl::kLinkSet, link, ier) ||
           defvis(&kLinkVisualisation, &mode, &vis, ier) || mmdl::apply_visualisation(*link, vis, ier) ||
           mmdl::write_placement(*link, mmdl::identity(), ier) ||
           mmdl::write_link(*link, mmdl::kNotUnloaded, mmdl::identity(), ier);
}

int post_model_object_links(const char* event, int number, int object, int* ier) { return popevt(event, &number, &object, ier, 8); }

}  // namespace

extern "C" {

int mdlocre(const int* container, const int* drawing, const double* placement, int* model_object, int* ier) {
    mmdl::Frame f("MDLOCRE", ier);
    if (mmdl::meta_model(ier) || mmdl::open_application(ier)) return f.fail();
    // What the creation made, erased again when it fails: no model object is left half made.
    std::vector<int> made;
    const auto undo = [&] {
        const int code = *ier;
        for (auto e = made.rbegin(); e != made.rend(); ++e) {
            int ignored = 0;
            mmdl::erase(*e, &ignored);
        }
        return f.fail(code);
    };
    static const int in_zone = 1, zero = 0, two = 2;
    int mo = 0;
    if (gmaces(&kKey, container, &in_zone, &zero, &zero, &zero, &mo, ier)) return f.fail();
    made.push_back(mo);
    if (mmdl::session_step(ldm1sta(&two), "LDM1STA", ier)) return undo();
    int len = 0;
    host::Fixed<80> name;
    if (mdlname(&mo, container, &zero, " ", &len, name.data(), ier, 1, name.size())) return undo();
    Placement p;
    std::copy(placement, placement + mmdl::kPlacementDoubles, p.begin());
    if (mmdl::write_placement(mo, p, ier)) return undo();
    static const int one = 1;
    if (*drawing == 0 && mmdl::write_integers(mo, 414, &one, 1, ier)) return undo();

    int manager = 0, group = 0, kind = 0;
    if (mmdl::management(&manager, 4, 5, ier) || mmdl::relation(manager, 9, &group, &kind, ier)) return undo();
    if (kind != mmdl::kKindLink) {
        *ier = mmdl::error(mmdl::kInconsistent, {6});
        return undo();
    }
    if (group == manager) {
        if (mmdl::need_set(mmdl::kGroupSet, "HIER", "GROU", ier) || mmdl::new_member(mmdl::kGroupSet, &group, ier))
            return undo();
        made.push_back(group);
    }
    int link = 0;
    const bool failed = new_link(&link, ier);
    if (link != 0) made.push_back(link);
    if (failed || link_to(mo, kLast, link, mmdl::kKindOwner, ier) ||
        link_to(link, kLast, group, mmdl::kKindOwner, ier) || link_to(group, kLast, mo, mmdl::kKindOwner, ier))
        return undo();
    *model_object = mo;
    return f.ok();
}

int mdlolnk(const int* visu, const int* model_object, const int*, int* ier) {
    mmdl::Frame f("MDLOLNK", ier);
    if (mmdl::meta_model(ier) || mmdl::open_application(ier)) return f.fail();
    int link = 0;
    if (new_link(&link, ier) || link_to(*model_object, kLast, link, mmdl::kKindLink, ier) ||
        link_to(link, kFirst, *visu, mmdl::kKindLink, ier) ||
        link_to(*visu, kLast, *model_object, mmdl::kKindLink, ier)) {
        // No link half made: the model object's relation to it goes, and the link object.
        const int code = *ier;
        int ignored = 0;
        if (link != 0 && !mmdl::unlink(*model_object, link, &ignored)) mmdl::erase(link, &ignored);
        return f.fail(code);
    }
    return f.ok();
}

int mdlodel(const int* visu_arg, const int* model_object, const int* mode, int* ier) {
    mmdl::Frame f("MDLODEL", ier);
    const int mo = *model_object;
    if (mmdl::meta_model(ier)) return f.fail();
    if (mmdl::session_step(slureset(), "SLURESET", ier) || mmdl::open_application(ier)) return f.fail();

    std::vector<int> visus;
    int at = 0, kind = 0;
    if (*visu_arg == 0) {
        static const int zero = 0;
        int missing = 0;
        if (gmasst(&kKey, &mmdl::kStructure, &zero, &mmdl::kVisuSet, &missing, ier)) return f.fail();
        for (int n = 1; !missing; ++n) {
            int v = 0, end = 0;
            static const int members = 3;
            if (gmasel(&kKey, &mmdl::kVisuSet, &members, &zero, &n, &v, &end, ier)) return f.fail();
            if (end) break;
            if (mmdl::position_of(v, mo, &at, &kind, ier)) return f.fail();
            if (at != 0) visus.push_back(v);
        }
    } else {
        if (mmdl::position_of(*visu_arg, mo, &at, &kind, ier)) return f.fail();
        if (at == 0) return f.fail(mmdl::error(kNotInVisu, {mo, *visu_arg}));
        visus.push_back(*visu_arg);
    }

    std::vector<int> dropped_from;  // host model numbers that were told of the drop
    for (const int visu : visus) {
        int host_model = 0;
        if (mmdl::relation(visu, 1, &host_model, &kind, ier)) return f.fail();
        if (kind != mmdl::kKindOwner) return f.fail(mmdl::error(mmdl::kInconsistent, {1}));
        const bool instanced = host_model != visu;
        int number = 0, overlays = 0;
        if (instanced) {
            if (mmdl::model_number(host_model, &number, ier)) return f.fail();
            for (int end = 0; !end;) {
                int n = overlays + 1, overlay = 0;
                if (ldm4dno(&host_model, &n, &overlay, &end, ier)) return f.fail();
                if (!end) ++overlays;
            }
        }
        int link = 0, loaded_as = 0;
        Placement placement;
        if (mmdl::find_link(mo, visu, &link, 7, 8, ier) || mmdl::read_link(link, &loaded_as, &placement, ier))
            return f.fail();
        if (instanced && loaded_as == 0) return f.fail(mmdl::error(kActiveKept, {mo, visu}));
        if (instanced && loaded_as > 0 && loaded_as <= overlays) {
            if (post_model_object_links("BEF_DROP", number, mo, ier)) return f.fail();
            dropped_from.push_back(number);
            // The overlays behind it are found by their link records: a model object unloaded
            // before keeps its place, so the positions need not follow the overlay numbers.
            int count = 0;
            if (mmdl::relation_count(visu, &count, ier)) return f.fail();
            for (int p = 3; p <= count; ++p) {
                int other = 0, other_link = 0, other_as = 0;
                Placement other_placement;
                if (mmdl::relation(visu, p, &other, &kind, ier)) return f.fail();
                if (other == mo) continue;
                if (mmdl::find_link(other, visu, &other_link, 7, 8, ier) ||
                    mmdl::read_link(other_link, &other_as, &other_placement, ier))
                    return f.fail();
                if (other_as > loaded_as && mmdl::write_link(other_link, other_as - 1, other_placement, ier))
                    return f.fail();
            }
            int overlay = 0, end = 0;
            if (ldm4dno(&host_model, &loaded_as, &overlay, &end, ier) || (!end && mdldrp(&overlay, ier)))
                return f.fail();
        }
        if (mmdl::unlink(mo, link, ier) || mmdl::unlink(visu, mo, ier) || mmdl::erase(link, ier)) return f.fail();
    }

    if (*mode >= 0) {
        int usage = 0;
        if (mmdl::usage(mo, &usage, ier)) return f.fail();
        if ((usage == 5 || usage == 7) && mmdl::assembly_release(mo, &usage, ier)) return f.fail();
        if (usage == 0) {
            // The management object must not lead to what is erased; it gets its targets back where
            // they still exist.
            int manager = 0;
            if (mmdl::management(&manager, 2, 3, ier)) return f.fail();
            const int kept[] = {5, 4, 6};
            int noted[3] = {};
            for (int i = 0; i < 3; ++i) {
                if (mmdl::relation(manager, kept[i], &noted[i], &kind, ier) ||
                    gmasub(&kKey, &manager, &kept[i], &manager, ier))
                    return f.fail();
            }
            // Also when the deletion fails: the management object does not lose its current
            // objects; the deletion's error is the routine's.
            const bool failed = mmdl::delete_model_object(mo, ier);
            const int code = *ier;
            for (int i = 0; i < 3; ++i) {
                int graphic = 0, gone = 0;
                if (noted[i] != manager && giucnz(&noted[i], &graphic, &gone) != 0) {
                    guerjo();  // gone with the model object: the management object keeps itself
                    continue;
                }
                if (gmasub(&kKey, &manager, &kept[i], &noted[i], ier)) return f.fail();
            }
            if (failed) return f.fail(code);
        }
    }
    for (const int number : dropped_from)
        if (post_model_object_links("AFT_DROP", number, mo, ier)) return f.fail();
    return f.ok();
}

}  // extern "C"
