#pragma once
// Tests of the structure geometry library: a current model in slot 1 with a quiet host, the
// elements of planar supports made straight in the store, and counts of what is left standing.
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <vector>

#include "../../host/tests/host_fixture.h"
#include "host/journal/journal.h"
#include "host/kernel/declared.h"
#include "host/kernel/projections.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/element_erasers.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/model/skins.h"
#include "host/objects/objects.h"
#include "host/ship/ship_services.h"
#include "hulgmt/hulgmt.h"

namespace hulgmt_test {

namespace hm = host::model;
using V3 = std::array<double, 3>;

// Two points the same to 1e-9 in each coordinate.
inline void expect_point(const V3& got, const V3& want) {
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1e-9) << k;
}

class HulgmtTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        hm::clear_all();
        hm::put(1, hm::make_model(10000.0, 1.0));
        host::journal::reset();
        host::kernel::reset();
        hm::reset_built_on();
    }
    void TearDown() override {
        host::journal::reset();
        host::kernel::reset();
        hm::reset_built_on();
        hm::reset_element_situations();
        host::ship::set_debug(false);
        hm::clear_all();
        HostTest::TearDown();
    }

    hm::Model& model() { return *hm::slot(1); }
    bool live(int e) { return hm::record(model(), e) != nullptr; }
    int type_of(int e) { return hm::header(hm::record(model(), e)).type; }
    // The live geometry elements (structure records of the store left out).
    int geometry_count() {
        int n = 0;
        for (int e = hm::next_element(model(), 0, 0); e; e = hm::next_element(model(), e, 0)) {
            const hm::Header h = hm::header(hm::record(model(), e));
            if (!hm::is_structure(h.type, h.form) && h.type < hm::kind::kWorkspace) ++n;
        }
        return n;
    }

    int point(V3 p) {
        int e = 0;
        EXPECT_EQ(hm::make_point(model(), p.data(), &e), 0);
        return e;
    }
    int line(V3 a, V3 b) {
        int e = 0;
        EXPECT_EQ(hm::make_line(model(), a.data(), 1, b.data(), 1, &e), 0);
        return e;
    }
    // A plane or planar surface through o spanned by u and v.
    int plane(V3 o, V3 u, V3 v, bool surface = false) {
        const std::array<double, 9> d{o[0], o[1], o[2], u[0], u[1], u[2], v[0], v[1], v[2]};
        int e = 0;
        EXPECT_EQ(surface ? hm::make_planar_surface(model(), d, &e) : hm::make_plane(model(), d, &e), 0);
        return e;
    }
    // The face of a basis bounded by the closed polygon of its corners.
    int face(int basis, const std::vector<V3>& corners) {
        std::vector<int> sides;
        for (std::size_t i = 0; i < corners.size(); ++i) sides.push_back(line(corners[i], corners[(i + 1) % corners.size()]));
        int e = 0;
        EXPECT_EQ(hm::make_face(model(), basis, sides, &e), 0);
        return e;
    }
    int skin(std::vector<int> faces) {
        std::vector<int> senses(faces.size(), 1);
        int e = 0;
        EXPECT_EQ(hm::make_skin(model(), faces, senses, false, &e), 0);
        return e;
    }
    int composite(std::vector<int> members) {
        int e = 0, ier = 0;
        const int n = static_cast<int>(members.size()), slot = 1;
        EXPECT_EQ(gcwccv(&slot, &n, members.data(), &e, &ier), 0);
        return e;
    }
    // A new host stack of 4-byte entries holding the elements.
    int stack_of(std::vector<int> elems) {
        const int four = 4;
        int h = 0, ier = 0;
        EXPECT_EQ(gusini(&four, &h, &ier), 0);
        for (int e : elems) {
            int at = 0;
            EXPECT_EQ(host::push_handle(h, e, &ier, &at), 0);
        }
        return h;
    }
    std::vector<int> entries(int stack) {
        std::vector<int> out;
        int size = 0, n = 0, ier = 0;
        EXPECT_EQ(gusinf(&stack, &size, &n, &ier), 0);
        for (int i = 1; i <= n; ++i) {
            int e = 0;
            EXPECT_EQ(host::read_handle(stack, i, &e, &ier), 0);
            out.push_back(e);
        }
        return out;
    }
    void free_stack(int stack) {
        int ier = 0;
        if (stack) gusend(&stack, &ier);
    }

    const int m_ = 1;
};

}  // namespace hulgmt_test
