// A member's profile changed to the contour of its section as the profile library holds it: the
// library's section read into the model as a detail, placed, exploded and chained into the new
// profile; what is no curve is dropped, the detail goes unless the model held it already, and the
// member keeps its connections.
#include <array>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/kernel/declared.h"
#include "host/kernel/parametric_solids.h"
#include "host/model/axis_systems.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/model/section_library.h"
#include "host/model/space_details.h"
#include "host/ship/member_sections.h"
#include "host/ship/member_services.h"
#include "host/ship/pillar_services.h"
#include "host/ship/ship_services.h"
#include "hulfreep/tests/ship_fixture.h"

namespace hulfreep_test {
namespace {

namespace solids = host::kernel::solids;
namespace hm = host::model;

const host::Bound<int(const int*, const int*, const char*, const int*, const int*, int*, int*, std::size_t)> library_sh2prcn{
    "HULFREEP", "SH2PRCN"};

constexpr const char* kDesignation = "T 200 X 100";

// A T member between the deck and the first frame, placed by code 2 (offsets 5, -3), whose solid
// sweeps a profile line; the library holds its section as a closed 100 by 10 contour and a point.
class ProfileLibrary : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        objects::define_class("F8T", "F8MEMPHY");
        member = object("F8T", "DECK 2 T1");
        section = object("F8T", "T 200X100");
        objects::link({kModel, member}, "F8T", "", {kModel, section});
        objects::link({kModel, section}, "F8T", "", {kModel, member});
        dependency({{deck, 1}, {member, 0}});
        connection("F2CXBOUN", {member, frame1});
        host::ship::set_member_attribute(kModel, member, "PLACEM", 2);
        const int data = element(2);
        host::ship::set_related_elements(kModel, section, "F8T", {data});
        host::ship::set_reference_offsets(kModel, data, 2, 5.0, -3.0);
        host::ship::set_section_texts(kModel, section, "TEE", kDesignation);
        hm::LibraryObject tee;
        tee.polylines = {{{0, 0, 0}, {100, 0, 0}, {100, 10, 0}, {0, 10, 0}, {0, 0, 0}}};
        tee.points = {{50, 50, 0}};
        hm::declare_library_object("CHGPROF", "section", "L 100 X 10", {});
        hm::declare_library_object("CHGPROF", "section", kDesignation, tee);
        // The host finds no outer contour among the chained curves: they are the new profile.
        host::kernel::declare("F2NDOM", "", {});
        auto& m = *hm::slot(kModel);
        const double a[3] = {0, 0, 0}, b[3] = {1000, 0, 0}, c[3] = {0, 100, 0};
        int spine = 0;
        ASSERT_EQ(hm::make_line(m, a, 1, b, 1, &spine), 0);
        ASSERT_EQ(hm::make_line(m, a, 1, c, 1, &profile), 0);
        const double origin[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        int ier = 0, axis = 0;
        const int zero = 0;
        ASSERT_EQ(gcwaxs(&kModel, origin, x, y, &zero, &axis, &ier), 0);
        ASSERT_EQ(solids::make_solid(kModel, &solid), 0);
        std::array<int, 2> faces{};
        ASSERT_EQ(solids::add_swept(kModel, solid, profile, &faces), 0);
        ASSERT_EQ(solids::set_sweep(kModel, solid, faces[0], {spine}, axis), 0);
        host::ship::set_geometry_word(kModel, member, solid);
        objects::checkpoint();
    }
    const solids::Component& sweep() const { return solids::find(kModel, solid)->components.front(); }
    int profile_now() const { return sweep().curves.empty() ? sweep().profile : sweep().curves.front(); }
    static std::vector<std::string> details() {
        std::vector<std::string> out;
        for (const auto& d : hm::space_details(*hm::slot(kModel))) out.push_back(d.name);
        return out;
    }
    // The points of the model at (x, y, 0).
    static int points_at(double x, double y) {
        const hm::Model& m = *hm::slot(kModel);
        int n = 0;
        for (int e = hm::next_element(m, 0, hm::kind::kPoint); e; e = hm::next_element(m, e, hm::kind::kPoint)) {
            const auto b = hm::block(hm::record(m, e));
            n += b.size() >= 3 && hm::get_real(b[0]) == x && hm::get_real(b[1]) == y && hm::get_real(b[2]) == 0;
        }
        return n;
    }
    std::vector<objects::Ref> connections() { return objects::related({kModel, member}, "BELONGS", "LOG_LINK"); }
    int member = 0, section = 0, profile = 0, solid = 0;
};

TEST_F(ProfileLibrary, TheLibrarysContourBecomesTheProfile) {
    struct Case {
        const char* what;
        bool model_holds_it;
    };
    for (const Case c : {Case{"read from the library", false}, Case{"the model's own copy", true}}) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        int own = 0, ier = 0;
        if (c.model_holds_it) {
            // Read once before: the model holds the detail of the designation.
            int handle = 0;
            const int six = 6;
            ASSERT_EQ(gilibr("CHGPROF ", &handle, &six, &ier, 8), 0);
            const host::Fixed<16> name(kDesignation);
            ASSERT_EQ(glrdet(&kModel, name.data(), &own, "section                 ", &ier, 16, 24), 0) << ier;
        }
        const auto linked = connections();
        int status = -1, cmptee = 0, none = 0;
        ier = -1;
        ASSERT_EQ(library_sh2prcn(&kModel, &member, "CHGPROF ", &cmptee, &none, &status, &ier, 8), 0) << ier;
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(status, 0);
        // One closed contour of four lines, placed by the offsets of the member's placement.
        const int now = profile_now();
        ASSERT_NE(now, profile);
        const hm::Word* r = hm::record(*hm::slot(kModel), now);
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(hm::header(r).type, hm::kind::kCompositeCurve);
        EXPECT_EQ(hm::get32(hm::block(r)[0], 0), 4);
        std::vector<std::array<double, 2>> starts;
        for (int k = 1; k <= 4; ++k) {
            int line = hm::get32(hm::block(r)[static_cast<std::size_t>(k)], 0), count = 8;
            double v[8] = {};
            ASSERT_EQ(girma2(&kModel, &line, &count, v, &ier), 0);
            starts.push_back({v[5] + v[0] * v[2], v[6] + v[0] * v[3]});
        }
        for (const std::array<double, 2> corner : {std::array<double, 2>{-5, 3}, {95, 3}, {95, 13}, {-5, 13}}) {
            bool found = false;
            for (const auto& s : starts) found |= std::abs(s[0] - corner[0]) < 1e-9 && std::abs(s[1] - corner[1]) < 1e-9;
            EXPECT_TRUE(found) << corner[0] << " " << corner[1];
        }
        // The exploded point went; the detail stays only when it was the model's before.
        EXPECT_EQ(points_at(45, 53), 0);
        EXPECT_EQ(details(), c.model_holds_it ? std::vector<std::string>{kDesignation} : std::vector<std::string>{});
        EXPECT_EQ(connections(), linked);
        EXPECT_EQ(objects::related({kModel, member}, "F8T").front().object, section);
    }
}

}  // namespace
}  // namespace hulfreep_test
