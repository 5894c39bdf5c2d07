#pragma once
// Parameter CCOs of polyline cells through (u, v) points, and lists and CCOs that free themselves.
#include <algorithm>
#include <vector>

#include "kxelib/gcc/gcc.h"
#include "kxelib/gdx/tests/cbs_fixture.h"

struct ListGuard {
    CCO_LIST list{};
    ~ListGuard() { gcc__CCOListFree(0, &list); }
};
struct CcoGuard {
    CCO cco{};
    ~CcoGuard() { gcc__CCOFree(0, &cco); }
};

class CcoFixture : public CbsFixture {
  protected:
    // A forward cell on a polyline through (u, v) pairs.
    CCO_CELL Cell(const std::vector<double>& uv) {
        std::vector<double> xyz;
        for (std::size_t i = 0; i + 1 < uv.size(); i += 2)
            xyz.insert(xyz.end(), {uv[i], uv[i + 1], 0});
        CCO_CELL c{};
        std::copy(xyz.begin(), xyz.begin() + 3, c.start_pnt);
        std::copy(xyz.end() - 3, xyz.end(), c.end_pnt);
        c.curve = Poly(xyz);
        c.cell_sense = 1, c.ec_sense = 1;
        return c;
    }
    // A CCO of one cell per entry.
    CCO Chain(const std::vector<std::vector<double>>& cells, MDA_PTR parent = 0) {
        std::vector<CCO_CELL> cs;
        for (const auto& c : cells) cs.push_back(Cell(c));
        CCO cco{};
        EXPECT_EQ(gcc__CCOCreate(0, parent, int(cs.size()), cs.data(), &cco), 0);
        return cco;
    }
    // A list of copies of the CCOs, which are freed.
    static CCO_LIST ListOf(std::vector<CCO> ccos, MDA_PTR parent = 0) {
        CCO_LIST list{};
        for (CCO& c : ccos) {
            EXPECT_EQ(gcc__CCOListAddCCO(0, parent, &c, &list), 0);
            gcc__CCOFree(0, &c);
        }
        return list;
    }
};
