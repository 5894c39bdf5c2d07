// The EDGE fillet's steps around its computation: after the element to fillet is designated its
// fillet curves are recorded and the next designation is pre-answered with the face or edge the
// element was designated through.
#include <cstdint>
#include <vector>

#include "host/dialogue/fields.h"
#include "host/errors/errors.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "skinf/dialogue/dialogue.h"
#include "skinf/engine/engine.h"
#include "skinf/engine/fillet_records.h"
#include "skinf/work_areas.h"

namespace {
using namespace skinf::area;
constexpr int kNoFilletCurve = 20037;
}  // namespace

extern "C" {

int sktfve() {
    return skinf::dialogue::debug_step([](int* ier) {
        const int model = 1, latest = 0;
        // Done: the designation pre-answered; the pick point is kept for it.
        const auto preselected = [&]() -> bool {
            std::int32_t element = 0, how = 0, edges = 0;
            if (read(kSelection, selection::kElem1, element, ier) || read(kSelection, selection::kHow1, how, ier))
                return false;
            const int mode = 1;
            if (skgfve(&element, &mode, ier)) return false;
            std::vector<std::vector<int>> records;
            if (read(kStacks, stacks::kEdges, edges, ier) || skinf::engine::stack_records(edges, 5, records, ier))
                return false;
            if (records.empty()) {
                *ier = kNoFilletCurve;
                if (gueror(ier)) return false;
            }
            int picked = 0, second = 0, id = 0;
            if (how == 6) {
                const int len = 4;
                if (gmisel(&latest, &picked, &second, ier) || gmiqid(&len, "FAC1", &id, ier, 4) ||
                    gmosel(&id, &picked, ier))
                    return false;
                return true;
            }
            if (how != 5) return false;
            if (gmisel(&latest, &picked, &second, ier)) return false;
            const int one = 1;
            for (const auto& r : records) {
                int parent = 0;
                if (girmnp(&model, &r[1], &one, &parent, ier)) return false;
                if (r[1] != picked && parent != picked) continue;
                const int len = 6;
                if (gmiqid(&len, "MONOP1", &id, ier, 6) || gmosel(&id, &r[0], ier)) return false;
                return true;
            }
            return false;
        };
        if (preselected()) return;
        if (*ier) skinf::engine::trace(*ier, "SKTFVE;");
        // Tried once, also after a failure, which stays the one pending.
        std::int32_t pick2 = 0;
        int own = 0;
        if (read(kSelection, selection::kPick2, pick2, &own) || pick2 == 0) return;
        if (gieras(&model, &pick2, &own)) return;
        write(kSelection, selection::kPick2, 0, &own);
    });
}

}  // extern "C"
