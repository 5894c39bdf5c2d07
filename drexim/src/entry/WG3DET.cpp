// Pre-processing of a host model before an export: dittos that are flipped or rotated, or whose
// detail holds dimensions, exploded into plain elements.
#include <cstdio>

#include "entry/entry.h"
#include "host/callconv.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/model/routines.h"

namespace {

// The one gicext error that skips a detail instead of ending the run.
constexpr int kDetailNotLoadable = 5643;
// From girpgd this means there is no size to scale; its other errors end the run.
constexpr int kNoPatternData = 1726;

struct Failed {
    int ier;
};
// ier is read once the call has run.
void Check(int result, const int& ier) {
    // A call that returns non-zero but leaves ier at 0 still fails, with error 1, so a caught
    // Failed never carries 0.
    if (result != 0 || ier != 0) throw Failed{ier != 0 ? ier : 1};
}

// The layer visibilities of a ditto's or a view's filter; false when it has none.
bool Filter(int model, int element, int* kind, int* visible) {
    int filter = 0, ier = 0;
    if (gircf1(&model, &element, &filter, &ier) != 0 || filter == 0) return false;
    return girfil(&model, &filter, kind, visible, &ier) == 0;
}

// The value of an exploded dimension divided by the ditto's factor.
void ScaleDimension(int model, int dimension, double factor) {
    int format = 0, ier = 0;
    // A dimension whose format cannot be read, or is not 1, keeps its value and is no error.
    // Otherwise a value of 50 under factor 2 becomes 25.
    if (gyrdvf(&model, &dimension, &format, &ier) != 0 || format != 1) return;
    double value = 0;
    Check(gyrdvl(&model, &dimension, &value, &ier), ier);
    value /= factor;
    Check(gymdvn(&model, &dimension, &value, &ier), ier);
}

// Explosion of one ditto: the new elements keep to the layers the view shows, dimension values
// follow the ditto factor and scalable patterns the scale.
void Explode(int model, int ditto, double factor, double scale) {
    int dkind = 0, vkind = 0, ier = 0;
    int dvis[256] = {}, vvis[256] = {};
    const bool has_ditto = Filter(model, ditto, &dkind, dvis);
    int ws = 0, master = 0, draft = 0, vref = 0, view = 0, layer = 0;
    Check(gircur(&model, &ws, &master, &draft, &vref, &view, &layer, &ier), ier);
    const bool has_view = Filter(model, view, &vkind, vvis);
    int stack = 0;
    Check(gidxdi(&model, &ditto, &stack, &ier), ier);
    bool differ = false;
    int keep_ditto = -1, keep_view = -1;
    if (has_ditto && has_view && dkind != 3) {
        for (int l = 0; l < 256; ++l) differ = differ || (dvis[l] != 0) != (vvis[l] != 0);
        // Counting down leaves the lowest match in each variable: if the ditto shows layers 3 and
        // 7, keep_ditto ends at 3. Layers 0 and 255 are not candidates, and -1 means none was
        // found.
        for (int l = 254; differ && l >= 1; --l) {
            if (dvis[l]) keep_ditto = l;
            if (vvis[l] && !dvis[l]) keep_view = l;
        }
    }
    try {
        for (;;) {
            int element = 0, empty = 0;
            Check(host::pop_handle(stack, &element, &empty, &ier), ier);
            if (empty) break;
            if (differ) {
                int l = 0;
                Check(girlay(&model, &element, &l, &ier), ier);
                // If the ditto shows only layer 5 and the view only layer 8, elements on 5 move to
                // 8 and those on 8 move to 5, so the view goes on showing what the ditto showed.
                // Without a layer to move to, the element stays where it is.
                if (l >= 0 && l < 256 && dvis[l] && !vvis[l] && keep_view >= 0) {
                    Check(giclay(&model, &element, &keep_view, &ier), ier);
                } else if (l >= 0 && l < 256 && vvis[l] && !dvis[l] && keep_ditto >= 0) {
                    Check(giclay(&model, &element, &keep_ditto, &ier), ier);
                }
            }
            int type = 0, form = 0;
            Check(girtps(&model, &element, &type, &form, &ier), ier);
            if (type == 98 && factor != 1.0) {
                if (form == 2) ScaleDimension(model, element, factor);
                if (form == 3) {
                    // Form 3 is a group: gyssee walks on from the last member, starting at 0, and
                    // each member is scaled as a form 2 dimension would be.
                    int member = 0, end = 0;
                    for (;;) {
                        Check(gyssee(&model, &element, &member, &end, &ier), ier);
                        if (end) break;
                        ScaleDimension(model, member, factor);
                    }
                }
            }
            if (type == 102) {
                int kind = 0, pattern = 0;
                Check(girpsh(&model, &element, &kind, &pattern, &ier), ier);
                if (kind == 1 || kind == 2) {
                    double size = 0, units[2] = {};
                    if (girpgd(&model, &element, &size, units, &ier) == 0) {
                        // wg1wri passes a scale of 1.0 and wg3prp the master scale, by which
                        // wg3cel, when it rescales, divides again: size 5 at scale 2 becomes 10
                        // here and 5 there.
                        size *= scale;
                        Check(gicpgd(&model, &element, &size, units, &ier), ier);
                    } else if (ier != kNoPatternData) {
                        throw Failed{ier};
                    }
                }
            }
        }
    } catch (const Failed&) {
        // The list is ended on this path too, with its own error variable, and the first failure
        // is what travels on to wg3det.
        int e = 0;
        gusend(&stack, &e);
        throw;
    }
    gusend(&stack, &ier);
}

}  // namespace

extern "C" int wg3det(const int* model_arg, const double* scale, int* ier) {
    *ier = 0;
    const int model = *model_arg;
    try {
        int ws = 0, kind = 0, end = 0, e = 0;
        Check(gisfws(&model, &ws, &kind, &end, &e), e);
        // The step to the next workspace sits in the loop header, so every continue below still
        // advances.
        for (; !end; Check(giswsp(&model, &ws, &kind, &end, &e), e)) {
            if (kind != 2) continue;
            int outside = 0;
            Check(girext(&model, &ws, &outside, &e), e);
            if (outside == 1 && gicext(&model, &ws, &e) != 0) {
                if (e == kDetailNotLoadable) {
                    // Cleared so that the old error cannot be taken for one of the next call,
                    // since Check looks at e as well as the result.
                    e = 0;
                    continue;
                }
                throw Failed{e};
            }
            Check(gicdet(&model, &ws, &e), e);
            bool texts = false, rotated = false, dimensions = false;
            int plane = 0, last = 0;
            for (;;) {
                Check(gisbpl(&model, &plane, &last, &e), e);
                // Texts alone do not stop the search, because a later plane may still hold a
                // rotated text or a dimension, which settles the matter.
                if (last || rotated || dimensions) break;
                int element = 0, done = 0;
                for (;;) {
                    Check(giselb(&model, &plane, &element, &done, &e), e);
                    if (done) break;
                    int type = 0, form = 0;
                    Check(girtps(&model, &element, &type, &form, &e), e);
                    if (type != 98) continue;
                    if (form == 1) {
                        texts = true;
                        int follows = 0;
                        Check(gyrotv(&model, &element, &follows, &e), e);
                        if (follows == 1) rotated = true;
                    } else if (form == 2 || form == 3) {
                        dimensions = true;
                    }
                    if (rotated || dimensions) break;
                }
            }
            // Flipping matters only to details with texts or dimensions; dittos of the others stay
            // whole.
            if (!texts && !dimensions) continue;
            // The scan left the detail current, and Explode takes its view from the current state,
            // so the master is set first.
            Check(gicmas(&model, &e), e);
            int stack = 0;
            Check(girocc(&model, &ws, &stack, &e), e);
            try {
                for (;;) {
                    int ditto = 0, empty = 0;
                    Check(host::pop_handle(stack, &ditto, &empty, &e), e);
                    if (empty) break;
                    int ref = 0, index = 0, size = 0;
                    const int code = kDataBlock;
                    // A ditto without a readable data block of at least 3 entries is passed over,
                    // not treated as a failure.
                    if (giucnz(&ditto, &ref, &e) != 0 || adres1(&ref, &code, &index, &size) != 1 ||
                        size < 3) {
                        e = 0;
                        continue;
                    }
                    // Fetched again for each ditto, since an explosion may move the host's tables;
                    // both values are copied out before Explode runs.
                    const auto area = host::model::data_area();
                    const double first = host::model::get_real(area[index]);
                    const double second = host::model::get_real(area[index + 1]);
                    int show = 0, pick = 0, colour = 0, reserved = 0, width = 0, line_type = 0;
                    Check(girvis(&model, &ditto, &show, &pick, &colour, &reserved, &width,
                                 &line_type, &e),
                          e);
                    // Hidden dittos stay. With dimensions in the detail every shown ditto is
                    // exploded; with texts only, a negative first is enough, while a non-zero
                    // second also needs a text for which gyrotv gave 1.
                    if (show == 1 && (dimensions || (second != 0 && rotated) || first < 0)) {
                        Explode(model, ditto, second, *scale);
                    }
                }
            } catch (const Failed&) {
                int x = 0;
                gusend(&stack, &x);
                throw;
            }
            // Outside the inner try, so a failure here does not end the same list twice.
            Check(gusend(&stack, &e), e);
        }
    } catch (const Failed& f) {
        *ier = f.ier;
        entry_ErrorBlock(nullptr, "- Error in exploding flipped/rotated dittos", *ier);
        return 1;
    }
    return 0;
}
