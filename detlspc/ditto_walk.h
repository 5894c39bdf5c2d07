#pragma once
// The walk of the dittos of a scope that VERIFY and LAYER share.
#include <array>
#include <vector>

#include "host/model/internal.h"
#include "host/model/space_details.h"

namespace detlspc {

// Every selectable ditto in the scope (1: the current workspace; else every workspace, in the
// order of their chain) whose detail is `detail` (0: any), given to f.
template <class F>
inline void walk_dittos(int detail, int scope, F&& f) {
    int ier = 0;
    const host::model::Model* m = host::model::current_model(&ier);
    if (!m) return;
    std::vector<int> spaces;
    if (scope == 1) {
        spaces.push_back(int(m->g(host::model::ges::kWorkspace)));
    } else {
        const int anchor = 0, chain = 122;
        for (int ws = 0;;) {
            int next = 0;
            if (lecchn(&anchor, &chain, &ws, &next, &ier) || next == 0) break;
            spaces.push_back(next);
            ws = next;
        }
    }
    for (int ws : spaces) {
        for (int e = host::model::next_element(*m, 0, host::model::kind::kSpaceDitto); e;
             e = host::model::next_element(*m, e, host::model::kind::kSpaceDitto)) {
            const host::model::Word* r = host::model::record(*m, e);
            if (host::model::header(r).workspace != ws) continue;
            int selectable = 0, of = 0;
            lelsel(&e, &selectable);
            if (!selectable || lecdpa(&e, &of, &ier)) continue;
            if (detail == 0 || of == detail) f(e, host::model::ditto_matrix(host::model::block(r)));
        }
    }
}

// The ditto of the last pick, in the scope of the scope word (1: the current workspace): false
// after message 27 for no ditto, or numbered message 30010 for one outside the current workspace.
bool ditto_pick_in_scope(int* ditto);

}  // namespace detlspc
