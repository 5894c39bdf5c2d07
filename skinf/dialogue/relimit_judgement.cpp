// The verdict table of the relimit and break computation.
#include "skinf/dialogue/relimit_judgement.h"

namespace skinf::dialogue {

RelimitJudgement judge_relimit(int v1, int v2, int i, int command) {
    RelimitJudgement out;
    const bool all = command == 11;
    // A pair judged again has a 10 in it, which no row judges again: at most one round more.
    for (;;) {
        const auto pair = [&](int a, int b) { return v1 == a && v2 == b; };
        if (pair(1, 2)) {
            out.orders = {{i, 1, all ? 2 : 0}};
        } else if (pair(1, 10)) {
            out.orders = {{i, 1, 0}};
        } else if (pair(2, 1)) {
            out.orders = {{i, all ? 2 : 0, 1}};
        } else if (pair(2, 10)) {
            out.orders = {{i, 0, 1}};
        } else if (pair(3, 10)) {
            out.orders = {{i, 1, 1}};
        } else if (pair(10, 1) || pair(10, 2) || pair(10, 3)) {
            if (all) out.orders = {{i, v2 == 2 ? 0 : 2, v2 == 1 ? 0 : 2}};
        } else if (pair(10, 10) || pair(11, 11)) {
        } else if (pair(1, 1) || pair(2, 2) || pair(3, 3)) {
            ++out.rejections;
        } else if (pair(3, 1) || pair(1, 3)) {
            ++out.rejections;
            if (v1 == 3) v1 = 2, v2 = 10;
            else v1 = 10, v2 = 2;
            continue;
        } else if (pair(3, 2) || pair(2, 3)) {
            ++out.rejections;
            if (v1 == 3) v1 = 1, v2 = 10;
            else v1 = 10, v2 = 1;
            continue;
        } else {
            out.unexpected = true;
        }
        out.verdicts = {v1, v2};
        return out;
    }
}

}  // namespace skinf::dialogue
