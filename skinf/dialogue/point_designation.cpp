// The EDGE fillet's designation of a point: an indicated sight line turned into the nearest point
// on the element to fillet, and a point made a radius point with the radius there (or the radius
// point already standing at it made current).
#include <cstdint>
#include <vector>

#include "host/errors/errors.h"
#include "host/drafting/services.h"
#include "host/endian.h"
#include "host/dialogue/fields.h"
#include "host/kernel/curve_evaluation.h"
#include "host/kernel/skin_kernels.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/radius_texts.h"
#include "host/model/routines.h"
#include "host/model/skin_topology.h"
#include "skinf/dialogue/dialogue.h"
#include "skinf/engine/engine.h"
#include "skinf/engine/radius_points.h"
#include "skinf/skinf.h"
#include "skinf/work_areas.h"

namespace {

using namespace skinf::area;

constexpr int kPointNoCandidate = 20044, kPointFlagged = 20045, kPointOnNoFace = 20046, kPointNoText = 20047,
              kPointAwayFromEdges = 20054, kPointAwayOnManySkins = 20055;
// kIndicatedPoint, stored as kHow2, marks the point in kElem2 as one made by sktind, which sktdpt
// deletes when it ends. kCandidateBytes is the entry size sktdpt requires of the boundary list.
constexpr int kIndicatedLine = 2, kIndicatedPoint = 8, kCandidateBytes = 32;

// Only reports: a caller that holds a temporary element must still call done() after it.
void report_point_error(int code, int* ier) {
    *ier = code;
    gueror(ier);
}

}  // namespace

extern "C" {

// Leaves its result in the selection words for sktdpt, which the dialogue program runs right after
// it: kElem2 holds the nearest point and kHow2 its origin. From then on the point is sktdpt's to
// delete.
int sktind() {
    return skinf::dialogue::debug_step([](int* ier) {
        const int model = 1;
        int sight = 0;
        skinf::engine::OwnedList candidates;
        // The sight line is a temporary element, deleted on every path once it exists. The
        // deletion has its own status, so it cannot overwrite the error in *ier.
        const auto done = [&] {
            int dropped = 0;
            if (sight) gidelt(&model, &sight, &dropped);
        };
        // The traced number joins the call's place in the step and its error: call 6 failing with
        // 4 gives 60004. sktdpt numbers its failures the same way.
        const auto failed = [&](int call) {
            skinf::engine::trace(10000 * call + *ier, "SKTIND;");
            done();
        };
        std::int32_t text = 0, element = 0;
        if (read(kSelection, selection::kPick1, text, ier)) return failed(1);
        // Nothing has been created yet, so this return needs no done().
        if (text == 0) return report_point_error(kPointNoText, ier);
        const int latest = 0;
        double screen[2] = {};
        if (gmiind(&latest, &sight, screen, ier)) return failed(2);
        int type = 0, form = 0;
        if (girtps(&model, &sight, &type, &form, ier)) return failed(3);
        // An indication that is not a line ends the step without a message and leaves the
        // selection unchanged.
        if (type != kIndicatedLine) return done();
        if (read(kSelection, selection::kElem1, element, ier)) return failed(4);
        int count = 0;
        if (gictem(&model, ier)) return failed(5);
        if (gsoxmb(&model, &sight, &element, &count, candidates.handle(), ier)) return failed(6);
        if (count == 0) return report_point_error(kPointNoCandidate, ier), done();
        int best = 0;
        double nearest = 0;
        // Handles in the list are numbered from 1.
        for (int i = 1; i <= count; ++i) {
            int candidate = 0, hit = 0, segment = 0;
            double parameter = 0, distance = 0;
            if (host::read_handle(*candidates.handle(), i, &candidate, ier)) return failed(7);
            if (gsoiom(&model, &candidate, &sight, &hit, &segment, &parameter, &distance, ier)) return failed(8);
            // The first of equally near candidates stays; the loser is deleted.
            int loser = candidate;
            // best == 0 takes the first candidate whatever its distance, and the loser is then 0,
            // so nothing is deleted. With distances 5, 3, 3 the second replaces the first, which
            // is deleted, and the third is deleted as the loser. Only best is left after the loop.
            if (best == 0 || distance < nearest) {
                loser = best;
                best = candidate;
                nearest = distance;
            }
            if (loser && gidelt(&model, &loser, ier)) return failed(9);
        }
        std::int32_t shown = 0;
        if (write(kSelection, selection::kElem2, best, ier) ||
            write(kSelection, selection::kHow2, kIndicatedPoint, ier))
            return failed(10);
        if (read(kStacks, stacks::kRadShown, shown, ier) || gusemp(&shown, ier)) return failed(11);
        done();
    });
}

// Two ways lead to a radius point: one already standing at the designated point is found through
// the crossings, or a new one is placed on the boundary with its own radius text. Both set index
// and text, and the common end reads the point, switches the texts and makes the new one current.
int sktdpt() {
    return skinf::dialogue::debug_step([](int* ier) {
        const int model = 1, on = 1, off = 0, found_mode = 1;
        std::int32_t how = 0, point = 0, skin = 0;
        skinf::engine::OwnedList boundary, crossings, by_text;
        // Only a point made by sktind is deleted; an element the user picked stays in the model.
        const auto done = [&] {
            int dropped = 0;
            if (how == kIndicatedPoint && point) gidelt(&model, &point, &dropped);
        };
        const auto failed = [&](int call) {
            skinf::engine::trace(10000 * call + *ier, "SKTDPT;");
            done();
        };
        if (read(kSelection, selection::kHow2, how, ier) || read(kSelection, selection::kElem2, point, ier) ||
            read(kSelection, selection::kElem1, skin, ier))
            return failed(1);
        int flag = 0;
        if (gswhpb(&model, &point, &skin, &flag, boundary.handle(), crossings.handle(), ier)) return failed(2);
        if (flag == 1) return report_point_error(kPointFlagged, ier), done();
        std::int32_t current = 0;
        if (read(kSelection, selection::kPick1, current, ier)) return failed(3);
        int text_skin = 0;
        double value = 0;
        // The current text supplies the skin and the radius with which the lookup below starts.
        if (skqimp(&current, &text_skin, by_text.handle(), &value, ier)) return failed(4);
        int text = 0, index = 0;
        // Without a crossings list the lookup is skipped, index stays 0 and a new point is made.
        if (crossings.get() && skgcip(&text_skin, &point, &found_mode, &value, &text, &index, ier)) return failed(5);
        if (index == 0) {
            // A new radius point on the boundary nearest the point.
            unsigned char entry[kCandidateBytes] = {};
            int empty = 0, size = 0, n = 0;
            if (gusinf(boundary.handle(), &size, &n, ier)) return failed(6);
            // The size must be checked before the pop, because entry has room for exactly 32
            // bytes. gusinf itself succeeded, so *ier gets its error here.
            if (size != kCandidateBytes) return *ier = 4, failed(6);
            if (guspop(boundary.handle(), entry, &empty, ier)) return failed(6);
            if (empty) return report_point_error(kPointOnNoFace, ier), done();
            // The entry is big-endian: two reals at bytes 0 and 8, then three integers at 16, 20
            // and 24. The last four bytes are not used.
            const double c = host::load_be_f64(entry), d = host::load_be_f64(entry + 8);
            const auto a = static_cast<int>(host::load_be32(entry + 16));
            const auto b = static_cast<int>(host::load_be32(entry + 20));
            const auto on_element = static_cast<int>(host::load_be32(entry + 24));
            int face_skin = text_skin, placed = 0, away = 0, temporary = 0;
            double radius = 0;
            // The result is kept and tested only after the temporary element is erased, so that
            // element goes on failure as well.
            const int placing = skgbtg(&point, &on_element, &c, &d, &a, &b, &face_skin, &placed, &away, &temporary,
                                       &radius, ier);
            int dropped = 0;
            if (temporary) gieras(&model, &temporary, &dropped);
            if (placing) return failed(7);
            // For the refusals below: the placed point goes, and the status of its deletion stays
            // out of *ier.
            const auto drop_placed = [&] {
                if (placed) gidelt(&model, &placed, &dropped);
            };
            const auto refuse_placed = [&](int code) {
                drop_placed();
                report_point_error(code, ier);
                done();
            };
            // face_skin went in as the skin of the current text and may come back changed; 0 means
            // there is no face to carry the point.
            if (face_skin == 0) return refuse_placed(kPointOnNoFace);
            // A point away from the edges is kept only in mode 2 with exactly one skin. Mode 1 is
            // refused with kPointAwayFromEdges whatever the number of skins; mode 2 with three
            // skins gives kPointAwayOnManySkins.
            if (away == 1) {
                std::int32_t mode = 0, skins = 0;
                if (read(kSettings, settings::kNonAdjacentMode, mode, ier)) return failed(8);
                skins = host::skin_topology::get(host::skin_topology::word::kSkins);
                if (mode != 2) return refuse_placed(kPointAwayFromEdges);
                if (skins != 1) return refuse_placed(kPointAwayOnManySkins);
            }
            int invalid = 0;
            if (skgard(&radius, &invalid, ier)) return failed(9);
            // A refused radius ends the step without a message; the point placed for it goes.
            if (invalid) return drop_placed(), done();
            host::model::Word place[3] = {};
            const int words = 3;
            // The three words read from the placed point tell gicast where to put the text of the
            // new radius.
            if (girmat(&model, &placed, &words, place, ier)) return failed(10);
            if (gicast(&model, &radius, place, &text, ier)) return failed(11);
            // The same routine as in the lookup above, now with the placed point, its skin and the
            // new text; it sets the index read below.
            if (skgcip(&face_skin, &placed, &found_mode, &radius, &text, &index, ier)) return failed(12);
        }
        std::int32_t points = 0;
        skinf::engine::RadiusPoint r;
        if (read(kStacks, stacks::kRadPts, points, ier)) return failed(13);
        if (skinf::engine::read_radius_point(points, index, r, ier)) return failed(13);
        // The skin comes from the radius point itself, so it holds for a point found as well as
        // for a new one.
        const int shown_skin = r.skin;
        if (skgvsa(&shown_skin, ier)) return failed(14);
        // Off comes before on: when the point found is already the current one, both calls get the
        // same text, and the reverse order would leave it off.
        if (current && skghtx(&current, &off, ier)) return failed(15);
        if (skghtx(&text, &on, ier)) return failed(16);
        // Written last, so a failure in any earlier call leaves the previous text as the current
        // one.
        if (write(kSelection, selection::kPick1, text, ier)) return failed(17);
        done();
    });
}

}  // extern "C"
