/*
 * Thins knot runs longer than p, one knot at a time, and records a control point index for each.
 */
#include "kxelib/gdx/gdx_kernel_int.h"

void gdx__JoinBreaks(int p, int lines, std::vector<double>* U, std::vector<int>* joins) {
    joins->clear();
    for (int i = p + 1; i < lines;) {
        int j = i;
        while (j < static_cast<int>(U->size()) && (*U)[j] == (*U)[i]) ++j;
        if (j - i > p) {
            // With p = 2 and a run at 3 to 5, j is 6 and index 2 is recorded.
            joins->push_back(j - p - 2);
            U->erase(U->begin() + i);
            --lines;
            continue;  // the run may still be too long
        }
        i = j;
    }
}
