#pragma once
// A small ship model for the drawing routines: a view plane (z = 0), curves of known shape, and
// readers of the polylines and lines they make.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/tests/model_fixture.h"
#include "plntextr/extraction_records.h"
#include "plntextr/ship_drawing.h"
#include "plntextr/tests/ship_lists.h"

namespace hm = host::model;

using P3 = std::array<double, 3>;

class ShipDrawingTest : public ModelTest, protected ShipLists {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        host::journal::reset();
        host::objects::clear();
        guerjo();
    }
    void TearDown() override {
        release_lists();
        host::journal::reset();
        host::objects::clear();
        guerjo();
        ModelTest::TearDown();
    }

    // The model of slot 1 from a description; its elements are numbered in the order given.
    void model(const std::string& text) { put(1, text); }
    hm::Model& m() { return *hm::slot(1); }

    // The live elements of the model.
    int live() {
        int n = 0;
        for (int e = 1; e <= m().elements(); ++e) n += hm::record(m(), e) != nullptr;
        return n;
    }
    int last_element() { return m().elements(); }

    // The points of a polyline (a wire: its point count, then three reals a point).
    std::vector<P3> polyline(int elem) {
        std::vector<P3> out;
        const hm::Word* r = hm::record(m(), elem);
        if (!r) return out;
        const auto b = hm::block(r);
        const int np = std::uint16_t(hm::get16(b[0], 0));
        for (int i = 0; i < np; ++i)
            out.push_back({hm::get_real(b[1 + 3 * i]), hm::get_real(b[2 + 3 * i]), hm::get_real(b[3 + 3 * i])});
        return out;
    }
    // The two ends of a bounded space line.
    std::array<P3, 2> line_ends(int elem) {
        const auto b = hm::block(hm::record(m(), elem));
        const double t0 = hm::get_real(b[0]), t1 = hm::get_real(b[1]);
        P3 v{}, o{};
        for (int k = 0; k < 3; ++k) {
            v[k] = hm::get_real(b[2 + k]);
            o[k] = hm::get_real(b[5 + k]);
        }
        return {P3{o[0] + t0 * v[0], o[1] + t0 * v[1], o[2] + t0 * v[2]},
                P3{o[0] + t1 * v[0], o[1] + t1 * v[1], o[2] + t1 * v[2]}};
    }
    static double dist(const P3& a, const P3& b) {
        return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
    }

    using ShipLists::list_of;
    // A host list of 4-byte values, freed at the end of the test.
    int list_of(const std::vector<int>& values, int size = 4) {
        int handle = 0, ier = 0, at = 0;
        EXPECT_EQ(gusini(&size, &handle, &ier), 0);
        for (int v : values) {
            host::be_i32 w = v;
            EXPECT_EQ(guspus(&handle, &w, &at, &ier), 0);
        }
        lists_.push_back(handle);
        return handle;
    }
    // Whether the routine's name stands on the ship error stack.
    static bool on_error_stack(const char* routine) {
        for (const auto& t : host::error_trace())
            if (t.text.rfind(routine, 0) == 0) return true;
        return false;
    }

    const int n_ = 1;
};
