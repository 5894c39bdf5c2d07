// The walk of the host model: which elements an export takes, with their planes, views, sets and
// placement matrices.
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "aotx/aotx.h"
#include "axtx/axtx.h"
#include "axtx/axtx_run.h"
#include "axtx/axtx_utils.h"
#include "host/model/layout.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "kxelib/gdx/gdx_kernel.h"
#include "kxelib/mpm/mpm.h"

namespace {

// The host's answer when the master workspace holds no draft to be current: element 0 does
// not exist.
constexpr int kNoDraft = 9706;

// Puts a host failure into the generic message, with the routine that failed and the function that
// called it, and returns the code the caller passes on.
KXX_CODE TraverseHostError(int ier, const char* routine, const char* caller) {
    return mpm__SetError(MPM_ISSUENOW, AOTX_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, routine, caller);
}
// Works only in a function that has a local `ier` and returns KXX_CODE, since a failure returns
// from that function. `ier` is cleared before the call is evaluated, so a code left by an earlier
// routine can't be taken for this one's. Either a nonzero result or a nonzero `ier` counts as
// failure.
#define AOTX_CALL(call, name, caller)                                             \
    do {                                                                          \
        ier = 0;                                                                  \
        if ((call) != 0 || ier != 0) return TraverseHostError(ier, name, caller); \
    } while (0)

struct View {
    int draft = 0, ws = 0, filter = 0, bplane = 0, set = 0, mirror = 0, flag = 0;
    double scale = 1.0, angle = 0.0, origin[2] = {}, window[4] = {};
};
int ReadView(int model, int view, View* v, int* ier) {
    return girvie(&model, &view, &v->draft, &v->ws, &v->filter, &v->bplane, &v->set, &v->scale,
                  &v->mirror, &v->angle, v->origin, v->window, &v->flag, ier);
}

// Asked for every element: a first byte that differs settles it without the library's compare.
bool IsWord(const char* value, const char* word) {
    // A null value matches no word, so an absent parameter is neither "yes" nor "no".
    return value != nullptr && value[0] == word[0] && std::strcmp(value, word) == 0;
}

// The cached layer filter of the last view asked about.
struct FilterCache {
    // No view has been read yet. The filter is kept until another view is asked about or a new
    // walk resets it.
    int view = -1;
    int kind = 1;
    unsigned char mask[256] = {};
    int current = 0;
} g_filter;

// The details and symbols the walk took on their own, which the drawing holds as blocks.
std::vector<int> g_details_taken, g_symbols_taken;

// The set of the plane last asked about, for the walk under way.
struct PlaneSet {
    // Plane 0 means nothing is held: aotx__AddElement looks here only for planes above 0.
    int model = 0, bplane = 0, set = 0;
} g_plane_set;

// The layer filter of a view (kind 3 reads the general filter) with the current layer shown.
int ReadFilter(int model, int view, int* kind, unsigned char* mask, int* current) {
    // Returns 0 or a nonzero code. A routine that fails without setting `ier` is reported as 1, so
    // the failure isn't lost.
    int ier = 0;
    if (gircfi(&model, &view, kind, mask, &ier) != 0 || ier != 0) return ier != 0 ? ier : 1;
    // View 0 stands for the general filter here. Its kind and mask replace those of the view, so
    // the caller gets the general filter's kind.
    if (*kind == 3) {
        const int general = 0;
        if (gircfi(&model, &general, kind, mask, &ier) != 0 || ier != 0) return ier != 0 ? ier : 1;
    }
    int ws = 0, master = 0, draft = 0, vref = 0, cview = 0;
    if (gircur(&model, &ws, &master, &draft, &vref, &cview, current, &ier) != 0 || ier != 0) {
        return ier != 0 ? ier : 1;
    }
    // Only kind 0 consults the mask, so this is what keeps the current layer shown there. With
    // current layer 12, mask[12] becomes 1 even if the filter hides it. The range test keeps the
    // write inside the 256 entries.
    if (*current >= 0 && *current < 256) mask[*current] = 1;
    return 0;
}

}  // namespace

// With current layer 5, kind 0 shows what the mask marks, kind 1 everything, kind 2 layer 5 alone,
// and any other kind layers 5 and 0. Under kind 0 a layer outside 0 to 255, say 300, is hidden and
// never used as an index.
int aotx__LayerVisible(int kind, const unsigned char* mask, int current, int layer) {
    switch (kind) {
        case 0: return layer >= 0 && layer < 256 && mask[layer] != 0;
        case 1: return 1;
        case 2: return layer == current;
        default: return layer == current || layer == 0;
    }
}

// Appends one entry to the end of the list. A set other than 0 is kept as given; 0 together with a
// plane asks for the set of that plane, and 0 without a plane stays 0.
KXX_CODE aotx__AddElement(int element, int bplane, int view, int set, const double* matrix,
                          OLM_LIST* list) {
    AOTX_ENTRY entry{};
    entry.element = element;
    entry.bplane = bplane;
    entry.view = view;
    if (set == 0 && bplane > 0) {
        // Every element of a plane asks for the plane's set; the walk changes no view.
        if (g_plane_set.model == axtx_VlkModel && g_plane_set.bplane == bplane) {
            set = g_plane_set.set;
        } else {
            // Only a successful answer is remembered. A failed one doesn't stop the element from
            // being added, and the next element of the plane asks again.
            int model = axtx_VlkModel, kind = 0, ier = 0;
            if (girsbw(&model, &bplane, &kind, &set, &ier) == 0 && ier == 0)
                g_plane_set = PlaneSet{model, bplane, set};
        }
    }
    entry.set = set;
    std::memcpy(entry.matrix, matrix, sizeof entry.matrix);
    if (olm_AddObject(0, list, OLM_LAST, &entry) == nullptr) {
        return mpm__SetError(0, AOTX_MEMORY_ERR, MPM_FATAL);
    }
    return 0;
}

// While a current dimension system is set, its type decides in place of the element's own. Type 30
// is excluded from the range 1 to 66 because it counts as a draw element. Type 1000 goes by form,
// and form 3 passes both this test and aotx_IsDrawElement. An element whose type can't be read is
// in neither group.
int aotx_IsSpaceElement(int model, int element) {
    int type = 0, form = 0, ier = 0;
    const int tested = aotx_Current_Dimension_System > 0 ? aotx_Current_Dimension_System : element;
    if (girtps(&model, &tested, &type, &form, &ier) != 0) return 0;
    return (type >= 1 && type <= 66 && type != 30) || (type == 1000 && (form == 3 || form == 4));
}

int aotx_IsDrawElement(int model, int element) {
    int type = 0, form = 0, ier = 0;
    if (girtps(&model, &element, &type, &form, &ier) != 0) return 0;
    return (type >= 80 && type <= 132) || type == 30 || (type == 1000 && (form == 2 || form == 3));
}

// Each pair of window bounds is judged by the sum of its absolute values, against 99% of twice
// axtx_TOLIN. With axtx_TOLIN at 100000 the limit is 198000: bounds of -500 and 500 give 1000 and
// pass, -100000 and 100000 give 200000 and make the view infinite.
int aotx__IsViewInfinite(int model, int view) {
    const double limit = axtx_TOLIN * 2.0 * 0.99;
    int ier = 0;
    View v;
    // A view that can't be read counts as infinite, which makes aotx_ProcessElement leave it out.
    if (ReadView(model, view, &v, &ier) != 0) return 1;
    if (std::fabs(v.window[0]) + std::fabs(v.window[1]) >= limit ||
        std::fabs(v.window[2]) + std::fabs(v.window[3]) >= limit) {
        return 1;
    }
    // Starts at zero, so if girdtl fills in nothing the view counts as infinite; only a first word
    // of 1 makes it finite.
    int words[3] = {};
    girdtl(&model, &view, words, &ier);
    return words[0] == 1 ? 0 : 1;
}

// Decides whether an element is taken, by its show and pick state, the export options and, for a
// view, its window. Layers are not looked at here; aotx__ReadDraft tests them itself.
int aotx_ProcessElement(int model, int element) {
    const VLKCFG_EXPORT* e = axtx_CfgOutput;
    const bool no_show = e != nullptr && IsWord(e->process_no_show, "yes");
    const bool no_pick = e != nullptr && IsWord(e->process_no_pick, "yes");
    // With both parameters at "yes" neither test below could reject the element, so the attributes
    // needn't be read.
    if (!(no_show && no_pick)) {
        int show = 1, pick = 1, colour = 0, reserved = 0, width = 0, line_type = 0, ier = 0;
        girvis(&model, &element, &show, &pick, &colour, &reserved, &width, &line_type, &ier);
        // Only the exact word "no" rejects; an absent parameter or another word keeps the element.
        // Pick is tested for shown elements alone: a hidden, unpickable element that passes the
        // first test is kept even when process_no_pick is "no".
        if (show == 0 && e != nullptr && IsWord(e->process_no_show, "no")) return 0;
        if (show != 0 && pick == 0 && e != nullptr && IsWord(e->process_no_pick, "no")) return 0;
    }
    if ((aotx__IsModelOptionSet() || aotx__IsViewOptionSet()) && aotx_IsSpaceElement(model, element)) {
        return 0;
    }
    // The view option takes precedence: with it set, "nomap" no longer drops draw elements.
    if (!aotx__IsViewOptionSet() && aotx__IsNomapOptionSet() && aotx_IsDrawElement(model, element)) {
        return 0;
    }
    int type = 0, form = 0, ier = 0;
    girtps(&model, &element, &type, &form, &ier);
    if (type == 30 && aotx__IsViewInfinite(model, element)) return 0;
    return 1;
}

// Matrices are three rows of four, with the translation in the last column. The angle is in
// degrees, so 90 gives c = 0 and s = 1.
void aotx__GetViewMatrix(double angle, double scale, const double* origin, int mirror,
                         double* matrix) {
    const double a = angle * 2.0 * M_PI / 360.0;
    const double c = std::cos(a), s = std::sin(a);
    const double r[12] = {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0};
    // Mirroring negates both y and z, which is a half turn about x and keeps the matrix
    // right-handed. A scale of 2 gives the diagonal 2, -2, -2, whose product is still +8.
    const double m = mirror ? -scale : scale;
    const double st[12] = {scale, 0, 0, origin[0], 0, m, 0, origin[1], 0, 0, m, 0};
    gdx_ConcatMatrix(0, st, r, matrix);
}

// Returns 1 when the filter can't be read, so a failure shows the element rather than losing it.
int aotx_IsVisibleThroughFilters(int model, int view, int element) {
    if (g_filter.view != view) {
        // Filled apart from the cache, so a failed read leaves the entry of the former view whole.
        FilterCache fresh;
        if (ReadFilter(model, view, &fresh.kind, fresh.mask, &fresh.current) != 0) return 1;
        fresh.view = view;
        g_filter = fresh;
    }
    int type = 0, form = 0, ier = 0, layer = 0;
    girtps(&model, &element, &type, &form, &ier);
    girlay(&model, &element, &layer, &ier);
    if (type == 90) {
        // A ditto on another layer is tested as if it lay on the current layer. ReadFilter has
        // marked that layer in the mask, so the ditto shows whenever the current layer is within 0
        // to 255.
        if (layer != 255) return aotx__LayerVisible(g_filter.kind, g_filter.mask, g_filter.current,
                                                    g_filter.current);
        // A ditto on layer 255 shows as the detail it references.
        int detail = 0;
        double t[6];
        girddi(&model, &element, &detail, t, &ier);
        girlay(&model, &detail, &layer, &ier);
    }
    return aotx__LayerVisible(g_filter.kind, g_filter.mask, g_filter.current, layer);
}

// Answers 0 for hidden, 1 for shown, and 2 when the ditto's own filter is of kind 3, where no
// layer is tested. Something other than a ditto (type 90) hides nothing and gives 1.
int aotx_IsVisibleThroughDittoFilter(int model, int view, int ditto, int element) {
    (void)view;
    int* top = static_cast<int*>(olm_GetObject(0, axtx_DetailStack, OLM_FIRST));
    // The number is copied out before the entry is removed. After that `top` only tells whether
    // there was an entry to put back.
    const int detail = top != nullptr ? *top : 0;
    if (top != nullptr) olm_RemoveObject(0, axtx_DetailStack, OLM_FIRST);
    int result = 1;
    int type = 0, form = 0, ier = 0;
    girtps(&model, &ditto, &type, &form, &ier);
    if (type == 90) {
        int kind = 1, layer = 0, current = 0;
        unsigned char mask[256] = {};
        gircfi(&model, &ditto, &kind, mask, &ier);
        if (kind == 3) {
            result = 2;
        } else {
            int ws = 0, master = 0, draft = 0, vref = 0, cview = 0;
            girlay(&model, &element, &layer, &ier);
            gircur(&model, &ws, &master, &draft, &vref, &cview, &current, &ier);
            // As in every layer filter, the current layer is shown.
            if (current >= 0 && current < 256) mask[current] = 1;
            result = kind > 2 ? 1 : aotx__LayerVisible(kind, mask, current, layer);
        }
    }
    // The stack must leave here as it came, so the detail goes back on top and is handed to gicdet
    // again. With an empty stack neither step is done.
    if (top != nullptr) {
        olm_AddObject(0, axtx_DetailStack, OLM_FIRST, &detail);
        gicdet(&model, &detail, &ier);
    }
    return result;
}

// Lists the current draft of the master workspace view by view: first the view itself if it is
// taken, then the elements of its plane that pass the options and the view's filter. The first
// failing host call ends the reading, and entries already added stay in the list.
KXX_CODE aotx__ReadDraft(int model, OLM_LIST* list) {
    int ier = 0, draft = 0;
    AOTX_CALL(gicmas(&model, &ier), "gicmas", "aotx__ReadDraft");
    if (gircdr(&model, &draft, &ier) != 0 || ier != 0) {
        // A model without drafting has no current draft: nothing to read here, no failure.
        if (ier == kNoDraft) return 0;
        return TraverseHostError(ier, "gircdr", "aotx__ReadDraft");
    }
    AOTX_CALL(gicdrf(&model, &draft, &ier), "gicdrf", "aotx__ReadDraft");
    int view = 0, end = 0;
    const int any_plane = 0;
    for (;;) {
        // `view` is both where the search goes on from and where the next view is put, so it must
        // start at 0 and not be changed in the loop.
        AOTX_CALL(gisvi1(&model, &any_plane, &draft, &view, &view, &end, &ier), "gisvi1", "aotx__ReadDraft");
        if (end) break;
        View v;
        AOTX_CALL(ReadView(model, view, &v, &ier), "girvie", "aotx__ReadDraft");
        AOTX_CALL(gicbpl(&model, &v.bplane, &ier), "gicbpl", "aotx__ReadDraft");
        // Governs the view's own entry only. A view left out here still has the elements of its
        // plane read below.
        if (v.flag && aotx_ProcessElement(model, view)) {
            if (KXX_CODE code = aotx__AddElement(view, 0, 0, v.set, gdx__IdentityMatrix, list)) {
                return code;
            }
        }
        double matrix[12];
        aotx__GetViewMatrix(v.angle, v.scale, v.origin, v.mirror, matrix);
        int kind = 1, current = 0;
        unsigned char mask[256];
        // Read once for each view, ahead of its elements, since all of them share it.
        if (int failed = ReadFilter(model, view, &kind, mask, &current)) {
            return TraverseHostError(failed, "gircfi", "aotx__ReadDraft");
        }
        int element = 0, last = 0;
        for (;;) {
            AOTX_CALL(giselb(&model, &v.bplane, &element, &last, &ier), "giselb", "aotx__ReadDraft");
            if (last) break;
            if (!aotx_ProcessElement(model, element)) continue;
            int layer = 0, type = 0, form = 0;
            AOTX_CALL(girlay(&model, &element, &layer, &ier), "girlay", "aotx__ReadDraft");
            AOTX_CALL(girtps(&model, &element, &type, &form, &ier), "girtps", "aotx__ReadDraft");
            // A ditto on layer 255 is let through whatever the filter says, because its visibility
            // depends on the detail it references, which aotx_IsVisibleThroughFilters looks up.
            const bool visible = (type == 90 && layer == 255) ||
                                 aotx__LayerVisible(kind, mask, current, layer);
            if (!visible) continue;
            // The set is passed as 0 so that aotx__AddElement finds the plane's.
            if (KXX_CODE code = aotx__AddElement(element, v.bplane, view, 0, matrix, list)) {
                return code;
            }
        }
    }
    return 0;
}

// Takes the space elements of each set, with the set's number, no plane or view, and the identity
// matrix, so they stay where the model has them.
KXX_CODE aotx__ReadGeometricSets(int model, OLM_LIST* list) {
    int ier = 0, set = 0, end = 0;
    for (;;) {
        AOTX_CALL(gisset(&model, &set, &end, &ier), "gisset", "aotx__ReadGeometricSets");
        if (end) break;
        int element = 0, last = 0;
        for (;;) {
            AOTX_CALL(gisels(&model, &set, &element, &last, &ier), "gisels",
                      "aotx__ReadGeometricSets");
            if (last) break;
            if (!aotx_IsSpaceElement(model, element) || !aotx_ProcessElement(model, element)) continue;
            if (KXX_CODE code = aotx__AddElement(element, 0, 0, set, gdx__IdentityMatrix, list)) {
                return code;
            }
        }
    }
    return 0;
}

// Symbols are taken whole, without the show, pick or layer tests. Each is noted only once its
// entry is in the list, for aotx__UnplacedBlocksTaken.
KXX_CODE aotx__ReadSymbols(int model, OLM_LIST* list) {
    int ier = 0, symbol = 0, end = 0;
    for (;;) {
        AOTX_CALL(gissym(&model, &symbol, &end, &ier), "gissym", "aotx__ReadSymbols");
        if (end) break;
        if (KXX_CODE code = aotx__AddElement(symbol, 0, 0, 0, gdx__IdentityMatrix, list)) {
            return code;
        }
        g_symbols_taken.push_back(symbol);
    }
    return 0;
}

// Counts the details and symbols of the last walk that nothing in the model places. It reads lists
// that aotx_TraverseVELKA fills, so it must run after that walk and on the same model.
int aotx__UnplacedBlocksTaken(int model) {
    if (g_details_taken.empty() && g_symbols_taken.empty()) return 0;
    const host::model::Model* m = host::model::slot(model);
    if (m == nullptr) return 0;
    // The details and symbols some ditto or occurrence places, whether the walk reached it or not.
    std::unordered_set<int> placed;
    // Element numbers start at 1 and include the last; a number without a record is skipped.
    for (int e = 1; e <= m->elements(); ++e) {
        const host::model::Word* r = host::model::record(*m, e);
        if (r == nullptr) continue;
        const int type = host::model::header(r).type;
        int what = 0, ier = 0;
        // Only `what` is used. The buffer is shared by the three routines and has more than the
        // six values that girddi is given room for elsewhere.
        double t[12];
        if (type == host::model::kind::kDrawDitto) girddi(&model, &e, &what, t, &ier);
        else if (type == host::model::kind::kSpaceDitto) girwdi(&model, &e, &what, t, &ier);
        else if (type == host::model::kind::kSymbolOccurrence) girdsy(&model, &e, &what, t, &ier);
        else continue;
        if (ier == 0) placed.insert(what);
    }
    int unplaced = 0;
    for (const std::vector<int>* taken : {&g_details_taken, &g_symbols_taken})
        for (int b : *taken) unplaced += placed.count(b) == 0 ? 1 : 0;
    return unplaced;
}

// Adds to axtx_EntityList without emptying it, so a second walk appends after the entries of the
// first.
KXX_CODE aotx_TraverseVELKA() {
    int model = axtx_VlkModel, ier = 0, ws = 0, kind = 0, end = 0;
    // What was remembered holds only for the model as it stood at the last walk. Without these
    // resets a view given another set, or changed filters, would be answered from old values, and
    // the blocks of the former walk would be counted again.
    g_filter = FilterCache{};
    g_plane_set = PlaneSet{};
    g_details_taken.clear();
    g_symbols_taken.clear();
    for (;;) {
        AOTX_CALL(giswsp(&model, &ws, &kind, &end, &ier), "giswsp", "aotx_TraverseVELKA");
        if (end) break;
        if (kind == 1) {
            if (KXX_CODE code = aotx__ReadDraft(model, axtx_EntityList)) return code;
            if (!aotx__IsModelOptionSet() && !aotx__IsViewOptionSet()) {
                if (KXX_CODE code = aotx__ReadGeometricSets(model, axtx_EntityList)) return code;
            }
        } else if (aotx__IsProcessUnusedDetailOptionSet()) {
            // Any workspace not of kind 1 becomes a single entry under its own number; its
            // contents are not walked here.
            if (KXX_CODE code = aotx__AddElement(ws, 0, 0, 0, gdx__IdentityMatrix, axtx_EntityList)) {
                return code;
            }
            g_details_taken.push_back(ws);
        }
    }
    if (aotx__IsProcessUnusedSymbolOptionSet()) return aotx__ReadSymbols(model, axtx_EntityList);
    return 0;
}
