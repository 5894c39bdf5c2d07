// Projection of a trace curve onto its support, with a second attempt on the rebuilt curve, and
// the rebuild of a curve from the pieces it was made of.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "host/errors/errors.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/projections.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/lists.h"
#include "host/model/axis_systems.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/model/space_details.h"
#include "host/objects/routines.h"
#include "hulgmt/conventions.h"
#include "hulgmt/hulgmt.h"

namespace {

// The first three codes are posted by project for a bad type, set or overlay and end the run;
// kNotThisWay is instead an answer plane_pass looks for, to try gscpcs on the same piece.
constexpr int kNotHandled = 27, kNotInSet = 15, kOtherOverlay = 5, kNotThisWay = 2365;
constexpr const char* kProjectionTrace = ">>>   gj7pmobi sort en erreur :";

bool is_trace_type(int t) {
    using namespace hulgmt::type;
    // The range test accepts each type number from kCircle up to kComposite, so a type numbered
    // between them counts as a trace curve without being named here.
    return t == kLine || t == kCurve || (t >= kCircle && t <= kComposite);
}
bool is_projection_support(int t) {
    using namespace hulgmt::type;
    return t == kPlane || t == kSurface || t == kFace || t == kSkin;
}

// What a projection holds while it runs: the temporary skin of a face, the rebuilt curve, the
// results collected in a pass.
struct ProjectionRun {
    int model;
    int given_curve;
    // Points at the caller's own variable, which project overwrites with the rebuilt curve for the
    // second pass; restore must therefore run on every way out.
    int* curve;
    hulgmt::Temporary face_skin;
    // Zero while no rebuilt curve differs from the one given.
    int rebuilt = 0;
    // Pieces of a composite projection stay listed here after a pass. There is no destructor that
    // erases them, so on success they remain in the model with the projection.
    std::vector<int> results;
    ProjectionRun(int m, int* c) : model(m), given_curve(*c), curve(c), face_skin(m) {}
    void drop_results() {
        for (int r : results) hulgmt::erase_quietly(model, r);
        results.clear();
    }
    // A projection of a pass that the next pass replaces, with the pieces it was made of; the
    // curve itself, when it was its own projection, stays.
    void drop_projection(int* projection) {
        // Both comparisons are needed: after the rebuild *curve is no longer the given curve, and
        // neither may be erased here. A rebuilt curve that is its own projection is left to
        // restore.
        if (*projection != 0 && *projection != *curve && *projection != given_curve)
            hulgmt::erase_quietly(model, *projection);
        *projection = 0;
        // The projection is erased before the pieces listed for it.
        drop_results();
    }
    // The caller's curve variable as it came, and the rebuilt curve gone unless it is kept.
    void restore(int projection) {
        *curve = given_curve;
        // The rebuilt curve survives only when it is itself the projection handed back, which
        // happens when a second pass onto a skin ends with status 2. After a failure the argument
        // is 0, so it is erased.
        if (rebuilt != 0 && rebuilt != given_curve && rebuilt != projection) hulgmt::erase_quietly(model, rebuilt);
        rebuilt = 0;
    }
};

// One pass onto a skin (a temporary one for a face): the curve wrapped in a composite curve.
bool skin_pass(ProjectionRun& run, int skin, bool from_face, int face, int type, int* projection, int& attempt,
               int* ier) {
    const int model = run.model;
    hulgmt::Temporary copy(model), wrapped(model);
    int composite = *run.curve;
    if (type != hulgmt::type::kComposite) {
        const int one = 1;
        // The duplicate is what gets wrapped, not the caller's curve. Both temporaries belong to
        // this call and are never kept, so they go when it returns.
        if (sh2gdup(&model, run.curve, copy.out(), ier) || gcwccv(&model, &one, copy.ptr(), wrapped.out(), ier))
            return true;
        composite = wrapped.get();
    }
    int count = 0, status = 0;
    const int zero = 0, two = 2;
    hulgmt::OwnedStack results;
    // The outcome is read from *ier, not from the return value. An error does not end the run: it
    // moves to attempt, which makes project try a second pass, and *ier is cleared so that the
    // calls below start without it.
    gsmpmb1(&model, &composite, &skin, &zero, &two, &count, results.out(), &status, ier);
    if (*ier != 0) {
        attempt = *ier;
        gj0rjo();
        *ier = 0;
    }
    std::vector<int> made;
    if (results.entries(made, ier)) return true;
    if (status == 1 && count >= 1 && !made.empty()) {
        *projection = made[0];
        // Only the first result is handed back. With three results, made[0] is the projection and
        // made[1] and made[2] are erased.
        for (std::size_t i = 1; i < made.size(); ++i) hulgmt::erase_quietly(model, made[i]);
        // A failure here returns with *projection already set; gj7pmobi then erases it through
        // drop_projection.
        if (from_face && gscici(&model, projection, &face, ier)) return true;
    } else if (status == 2) {
        *projection = *run.curve;
    }
    return false;
}

// One pass onto a plane or surface, piece by piece.
bool plane_pass(ProjectionRun& run, int support, int type, int* projection, int& attempt, int* ier) {
    const int model = run.model;
    std::vector<int> pieces;
    if (type == hulgmt::type::kComposite) {
        int n = 0;
        if (gsntcc(&model, run.curve, &n, ier)) return true;
        // A negative count is taken as zero before the cast, since as a size_t it would become an
        // enormous length.
        pieces.assign(static_cast<std::size_t>(n > 0 ? n : 0), 0);
        if (gsctcc(&model, run.curve, &n, pieces.data(), ier)) return true;
    } else {
        pieces.push_back(*run.curve);
    }
    run.results.clear();
    for (int piece : pieces) {
        const int whole = 0, one = 1, zero = 0;
        int indices[2] = {0, 0}, result = 0, status = 0, error = 0;
        double parameters[2] = {0, 0}, w1[2], w2[2];
        if (gslimp(&model, &piece, &whole, indices, parameters, w1, w2, ier)) return true;
        const double limits[5] = {0, 0, 1, 0, 1};
        char work[8];
        // Errors of the projection itself go to a local variable, so a piece that fails is skipped
        // and the others are still tried. Errors written to ier, as by gslimp or girtps, end the
        // whole run.
        gscpmb(&model, &piece, &support, limits, indices, parameters, &one, &zero, work, &result, &status, &error);
        if (error == kNotThisWay) {
            attempt = kNotThisWay;
            gj0rjo();
            int piece_type = 0, sub = 0;
            if (girtps(&model, &piece, &piece_type, &sub, ier)) return true;
            // Only a piece of type kCurve gets the other projection, gscpcs. Any other piece is
            // left out, and attempt keeps 2365 unless a later piece changes it.
            if (piece_type != hulgmt::type::kCurve) continue;
            error = 0;
            gscpcs(&model, &piece, &support, &result, &status, &error);
            if (error != 0) {
                gj0rjo();
                continue;
            }
            // The refusal was made good by gscpcs, so it is no longer a reason for a second pass.
            attempt = 0;
        } else if (error != 0) {
            // The piece is dropped; the pass is tried again on the rebuilt curve.
            attempt = error;
            gj0rjo();
            continue;
        }
        run.results.push_back(result);
    }
    if (type != hulgmt::type::kComposite) {
        if (!run.results.empty()) *projection = run.results[0];
        // The single result is now held by *projection alone. Left in the list too, it would be
        // erased twice by drop_projection.
        run.results.clear();
        return false;
    }
    // With no piece projected *projection stays 0. If pieces failed, attempt holds an error and a
    // second pass follows; if the composite had no pieces, attempt is still -1, which project
    // turns into 0, and the run ends without an error.
    if (run.results.empty()) return false;
    const int n = static_cast<int>(run.results.size());
    if (gcwccv(&model, &n, run.results.data(), projection, ier)) {
        // The code is saved before *ier is cleared, so that project sees the failure and goes on
        // to the second pass. The pieces are erased at once, as no composite holds them.
        attempt = *ier;
        run.drop_results();
        gj0rjo();
        *ier = 0;
        return false;
    }
    // The pieces stay listed: they go with the projection when a second pass replaces it.
    return false;
}

// Returns true only for errors that end the run. When both passes fail to project, it still
// returns false, so a caller must also look for a *projection of 0.
bool project(ProjectionRun& run, int support, int* projection, int* ier) {
    const int model = run.model;
    hulgmt::Tolerances tol;
    if (hulgmt::read_tolerances(model, tol, ier)) return true;
    int type = 0, sub = 0;
    if (girtps(&model, run.curve, &type, &sub, ier)) return true;
    // The comma operator posts the error into *ier first and then makes the return value true; the
    // checks below use the same form.
    if (!is_trace_type(type)) return *ier = host::post_error(kNotHandled, {}, {*run.curve, type, sub}), true;
    int a = 0, overlay = 0, c = 0, in_set = 0, e = 0;
    if (girele(&model, run.curve, &a, &overlay, &c, &in_set, &e, ier)) return true;
    int support_type = 0, support_sub = 0;
    if (girtps(&model, &support, &support_type, &support_sub, ier)) return true;
    if (!is_projection_support(support_type))
        return *ier = host::post_error(kNotHandled, {}, {support, support_type, support_sub}), true;
    if (girele(&model, &support, &a, &overlay, &c, &in_set, &e, ier)) return true;
    if (in_set == 0) {
        std::printf("Element not in current set. Use Sets/Link to link\nyour sets (dont link any sets of the ship grid).\n");
        return *ier = host::post_error(kNotInSet, {}, {support}), true;
    }
    if (overlay != 0) {
        std::printf("Element not in current overlay. Use Models/Copy.\n");
        return *ier = host::post_error(kOtherOverlay, {}, {support, overlay}), true;
    }
    int target = support;
    const bool from_face = support_type == hulgmt::type::kFace;
    if (from_face) {
        const int one = 1;
        const double weight = 0.0;
        // From here target is the temporary skin while support still names the face, which
        // skin_pass needs for gscici. The skin is held by run, so it lasts through both passes.
        if (gcwski(&model, &one, &support, &weight, &one, run.face_skin.out(), ier)) return true;
        target = run.face_skin.get();
        support_type = hulgmt::type::kSkin;
    }
    // A line on a plane or surface is projected directly, with no second attempt. A line on a face
    // or skin goes through the passes, since a face has its type changed to kSkin above.
    if (type == hulgmt::type::kLine && support_type == hulgmt::type::kPlane) {
        char work[8];
        return gslplp(&model, run.curve, &support, projection, work, ier) != 0;
    }
    if (type == hulgmt::type::kLine && support_type == hulgmt::type::kSurface) {
        char work[8];
        return gscpls(&model, run.curve, &support, projection, work, ier) != 0;
    }
    for (int pass = 1; pass <= 2; ++pass) {
        if (pass == 2) {
            run.drop_projection(projection);
            int rebuilt = 0;
            if (sh2cotg(&model, run.curve, &rebuilt, ier)) return true;
            // sh2cotg can succeed with 0 or with the curve it was given; the second pass then runs
            // on the same curve as the first.
            if (rebuilt != 0 && rebuilt != *run.curve) {
                // Recorded before girtps can fail, so that restore knows of the curve and can
                // erase it. The type is read again because the passes branch on it and the rebuilt
                // curve may be of another type.
                run.rebuilt = rebuilt;
                *run.curve = rebuilt;
                if (girtps(&model, run.curve, &type, &sub, ier)) return true;
            }
        }
        // The value -1 means that the pass wrote nothing, which counts as success. An error code
        // leads to the second pass, and after that one it is dropped.
        int attempt = -1;
        const bool failed = support_type == hulgmt::type::kSkin
                                ? skin_pass(run, target, from_face, support, type, projection, attempt, ier)
                                : plane_pass(run, target, type, projection, attempt, ier);
        if (failed) return true;
        if (attempt == -1) attempt = 0;
        if (attempt == 0) break;
    }
    return false;
}

}  // namespace

namespace {

// The chain of kind 122 of a reference leads to its base; a reference without one is its own.
bool chain_base(int ref, int* base, int* ier) {
    const int chain = 122, after = 0;
    int link = 0;
    if (lecchn(&ref, &chain, &after, &link, ier)) return true;
    *base = link != 0 ? link : ref;
    return false;
}

}  // namespace

extern "C" {

// While it runs, *curve may hold the rebuilt curve, but it has its first value again on return,
// whether the call succeeds or fails.
int gj7pmobi(const int* model, int* curve, const int* support, int* projection, int* ier) {
    host::Bracket bracket("GJ7PMOBI", ier);
    *projection = 0;
    ProjectionRun run(*model, curve);
    if (!project(run, *support, projection, ier)) {
        run.restore(*projection);
        return bracket.ok();
    }
    hulgmt::trace_failure(kProjectionTrace, *ier);
    // drop_projection must come before restore: it compares the projection with *curve while that
    // still names the rebuilt curve. In the other order a rebuilt curve that is its own projection
    // would be erased twice.
    run.drop_projection(projection);
    run.restore(0);
    return bracket.fail();
}

// Hands back the given curve itself for a line or when fr1vco counts no pieces, a single element
// for one rebuilt piece, and a new composite for more. A caller must compare the result with its
// own curve before erasing it.
int sh2cotg(const int* model, const int* curve, int* result, int* ier) {
    *ier = 0;
    *result = 0;
    int type = 0, sub = 0;
    if (girtps(model, curve, &type, &sub, ier)) return 1;
    if (type == hulgmt::type::kLine) {
        *result = *curve;
        return 0;
    }
    // The rebuild works on this temporary, not on the given curve. Each return before a keep()
    // lets it be erased.
    hulgmt::Temporary temp(*model);
    if (type == hulgmt::type::kComposite) {
        if (gsctmp(model, curve, temp.out(), ier)) return 1;
    } else if (type == hulgmt::type::kCurve) {
        if (sh2gdup(model, curve, temp.out(), ier)) return 1;
    }
    int ref = 0;
    if (temp.get() != 0 && giucnz(temp.ptr(), &ref, ier)) return 1;
    int base = 0, size = 0;
    const int one = 1;
    if (chain_base(ref, &base, ier) || prxmjo(&base, &one, &size, ier)) return 1;
    // Three integers per unit of size: a size of 40 gives 120, and a negative one gives an empty
    // array.
    std::vector<int> work(3 * static_cast<std::size_t>(std::max(size, 0)), 0);
    int start1 = 1, start2 = 1, start3 = 1, count1 = 0, count2 = 0, count3 = 0, pieces = 0;
    if (fr1vco(&ref, &start1, &start2, &start3, &count1, &count2, &count3, &pieces, ier)) return 1;
    if (pieces == 0) {
        *result = *curve;
        return 0;
    }
    // Length of both arrays given to fr1rco. With start1 at 1 and counts of 4, 2 and 3 it is 1 + 4
    // + 2 + 2 * 3 = 13.
    const int m = start1 + count1 + count2 + 2 * count3;
    std::vector<int> rebuilt(static_cast<std::size_t>(std::max(m, 0)), 0), second(rebuilt.size(), 0);
    int k = 0;
    if (fr1rco(&ref, work.data(), &m, rebuilt.data(), second.data(), &k, ier)) return 1;
    // Once rebuilt the temporary curve stays: the rebuilt pieces hang on it.
    if (k < 1) return temp.keep(), 0;
    std::vector<int> elements(static_cast<std::size_t>(k));
    for (int i = 0; i < k; ++i) {
        int piece = 0;
        // fr1rco gives references; each is taken to its base and then to the element that gcwccv
        // needs.
        if (chain_base(rebuilt[static_cast<std::size_t>(i)], &piece, ier) ||
            giurec(&piece, &elements[static_cast<std::size_t>(i)], ier))
            return 1;
    }
    if (k == 1) {
        *result = elements.front();
        return temp.keep(), 0;
    }
    // The temporary is kept only after this succeeds, so a failure still erases it.
    if (gcwccv(model, &k, elements.data(), result, ier)) return 1;
    return temp.keep(), 0;
}

}  // extern "C"
