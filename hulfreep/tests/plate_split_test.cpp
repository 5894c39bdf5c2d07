// A free plate of the ship fixture split by a plane through it: two free plates, each with its
// solid on its own side of the plane, its limits and its location connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "host/model/skins.h"
#include "host/binder/binder.h"
#include "host/kernel/declared.h"
#include "host/kernel/parametric_solids.h"
#include "host/kernel/solid_sections.h"
#include "host/lists/storage.h"
#include "host/model/definition_values.h"
#include "host/model/element_erasers.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/free_parts.h"
#include "host/ship/free_plate_services.h"
#include "host/ship/plate_services.h"
#include "host/ship/ship_services.h"
#include "host/ship/support_objects.h"
#include "hulfreep/tests/ship_fixture.h"
#include "hulparts/tests/model_geometry.h"

namespace hulfreep_test {
namespace {

namespace solids = host::kernel::solids;

const host::Bound<int(const int*, const int*, const int*, int*, int*, int*, int*)> plate_sh2spl{"HULFREEP", "SH2SPL"};

// The deck as a free plate of a type, on an unspecified support plane at z 0, whose solid is a
// prism of a 2000 by 1000 rectangle from z 0 up to z 12.
class PlateSplit : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        for (const char* c : {"F2CXLOCR", "J7UNSPRF", "J7SURSUP", "J7CRVSUP", "F2PLIMIT", "F2PLAGRR", "J7PLATYP",
                              "J7PLPTY0", "J7CUPTY0", "J7FACTY0", "F3DGRAPH", "F2STRUCT"})
            objects::define_class(c);
        objects::define_class("J7DECK01", "J7PLPTY0");
        objects::define_group("F2THICKN", {{"F2THICKN", objects::Type::kDouble, 0},
                                           {"F2OREXTR", objects::Type::kInt, 0}});
        objects::define_group("F2LOPOOF", {{"F2LOPOOF", objects::Type::kDouble, 0}});
        objects::define_group("NUMBER", {{"NUMBER", objects::Type::kInt, 0}});
        host::kernel::declare("GSOPOB", "", {});
        auto& m = *host::model::slot(kModel);
        curves.clear();
        const double corners[4][3] = {{0, 0, 0}, {2000, 0, 0}, {2000, 1000, 0}, {0, 1000, 0}};
        for (int k = 0; k < 4; ++k) {
            int line = 0;
            ASSERT_EQ(host::model::make_line(m, corners[k], 1, corners[(k + 1) % 4], 1, &line), 0);
            curves.push_back(line);
        }
        ASSERT_EQ(solids::make_solid(kModel, &solid, 2), 0);
        const std::array<double, 9> low{0, 1, 0, 0, 0, 1, 0, 0, 0}, high{0, 1, 0, 0, 0, 1, 12, 0, 0};
        std::array<int, 2> faces{};
        ASSERT_EQ(solids::add_prism(kModel, solid, curves, {0, 0, 1}, low, high, low, 0.01, &faces), 0);
        host::model::set_built_on(m, solid, curves);
        objects::attach({kModel, deck}, solid);
        host::ship::set_geometry_word(kModel, deck, solid);
        host::ship::set_thickness(kModel, deck, 12, 1);
        int ier = 0, occurrence = 0;
        ASSERT_EQ(gj0aii(&kModel, &deck, "F2THICKN", &occurrence, &ier, 8), 0);
        host::ship::set_free_values(kModel, deck, 1, 0);
        type_object = object("J7PLATYP");
        objects::link({kModel, type_object}, "HAS", "INHERITS", {kModel, deck});
        support = object("J7UNSPRF");
        // The support's geometry is its plane, which it holds as a graphic.
        const int support_plane = plane({0, 0, 0, 1, 0, 0, 0, 1, 0});
        objects::adopt({kModel, support_plane}, "F3DGRAPH");
        objects::link({kModel, support}, "HAS", "HAS_GRPH", {kModel, support_plane});
        host::kernel::Answer a;
        a.ints = {support_plane};
        host::kernel::declare("F2RSGR", std::to_string(support), a);
        connection("F2CXLOCR", {deck, support});
        host::ship::set_curve_support(kModel, deck, support);
        objects::checkpoint();
    }
    static int plane(const std::array<double, 9>& d) {
        int p = 0, ier = 0;
        EXPECT_EQ(giwpln(&kModel, host::model::plane_record(host::model::origin_then_axes(d)).data(), &p, &ier), 0);
        return p;
    }
    // The x range of the corners of a plate's solid.
    std::array<double, 2> x_range(int plate) {
        const int representation = host::ship::geometry_word(kModel, plate);
        std::array<double, 3> lower{}, upper{};
        EXPECT_TRUE(solids::box(kModel, representation, &lower, &upper)) << plate;
        return {lower[0], upper[0]};
    }
    std::vector<int> location_supports(int part) {
        std::vector<int> out;
        for (const auto& c : objects::related({kModel, part}, "BELONGS", "LOG_LINK")) {
            const objects::Object* o = objects::find(c);
            if (!o || o->cls != "F2CXLOCR") continue;
            for (const auto& s : objects::related(c, "HAS", "LOG_LINK"))
                if (s.object != part) out.push_back(s.object);
        }
        return out;
    }
    // The connections a part belongs to.
    std::vector<objects::Ref> connections_of(int part) {
        return objects::related({kModel, part}, "BELONGS", "LOG_LINK");
    }
    struct Case {
        const char* what;
        std::array<double, 9> cutter;  // origin, first axis, second axis
    };
    // The elements of the model but lines and sheets: the face builder of the geometry module
    // leaves its working lines and sheet behind, whoever builds a face.
    static int elements_but_lines_and_sheets() {
        int n = 0;
        const auto& m = *host::model::slot(kModel);
        for (int e = host::model::next_element(m, 0, 0); e; e = host::model::next_element(m, e, 0)) {
            int type = 0, form = 0, ier = 0;
            EXPECT_EQ(girtps(&kModel, &e, &type, &form, &ier), 0);
            n += type != 2 && type != 6;
        }
        return n;
    }
    // A plane that leaves the plate whole gives status 3 and changes nothing. tried: the split
    // built the plate's face to see that one side of the plane keeps nothing of it.
    template <std::size_t N>
    void expect_no_split(const Case (&cases)[N], bool tried = false) {
        auto count = [&] { return tried ? elements_but_lines_and_sheets() : hulparts_test::live_elements(); };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const int cutter = plane(c.cutter);
            const int elements = count();
            const std::size_t lists = host::live_lists();
            const std::string layer = objects::print();
            const int representation = host::ship::geometry_word(kModel, deck);
            const auto before = x_range(deck);
            int kept = -1, newpart = -1, status = -1, ier = -1;
            const int r = plate_sh2spl(&kModel, &deck, &cutter, &kept, &newpart, &status, &ier);
            EXPECT_EQ(r, 0) << ier;
            EXPECT_EQ(ier, 0);
            EXPECT_EQ(status, 3);
            EXPECT_EQ(newpart, 0);
            EXPECT_EQ(host::live_lists(), lists);
            EXPECT_EQ(count(), elements);
            EXPECT_EQ(objects::print(), layer);
            EXPECT_EQ(host::ship::geometry_word(kModel, deck), representation);
            const auto after = x_range(deck);
            EXPECT_EQ(after, before);
            TearDown();
            SetUp();
        }
    }
    std::vector<int> curves;
    int solid = 0, type_object = 0, support = 0;
};

TEST_F(PlateSplit, APlaneThroughThePlateLeavesTwoPlatesEachWithItsConnections) {
    struct Case {
        const char* what;
        std::array<double, 9> cutter;  // origin, first axis, second axis
        std::array<double, 2> kept, made;
    };
    // The cutter's normal is its first axis crossed with its second: the kept piece lies on its
    // side of sign +1.
    const Case cases[] = {
        {"normal along +x", {800, 0, 0, 0, 1, 0, 0, 0, 1}, {800, 2000}, {0, 800}},
        {"normal along -x", {800, 0, 0, 0, 0, 1, 0, 1, 0}, {0, 800}, {800, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int cutter = plane(c.cutter);
        const std::size_t deck_links = connections_of(deck).size();
        int kept = -1, newpart = -1, status = -1, ier = -1;
        ASSERT_EQ(plate_sh2spl(&kModel, &deck, &cutter, &kept, &newpart, &status, &ier), 0) << ier;
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(kept, deck);
        ASSERT_NE(newpart, 0);
        const objects::Object* made = objects::find({kModel, newpart});
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->cls, "F2BPLATE");
        // Each plate has its own solid on its side of the plane.
        const int deck_solid = host::ship::geometry_word(kModel, deck);
        const int new_solid = host::ship::geometry_word(kModel, newpart);
        EXPECT_NE(deck_solid, new_solid);
        const auto k = x_range(deck), n = x_range(newpart);
        EXPECT_NEAR(k[0], c.kept[0], 1e-9);
        EXPECT_NEAR(k[1], c.kept[1], 1e-9);
        EXPECT_NEAR(n[0], c.made[0], 1e-9);
        EXPECT_NEAR(n[1], c.made[1], 1e-9);
        // Both stay of the type, stand on the support, and are free plates done with the split.
        const auto typed = objects::related({kModel, type_object}, "HAS");
        for (int plate : {deck, newpart}) {
            SCOPED_TRACE(plate == deck ? "the deck" : "the new plate");
            EXPECT_NE(std::find_if(typed.begin(), typed.end(), [&](const objects::Ref& r) { return r.object == plate; }),
                      typed.end());
            EXPECT_EQ(location_supports(plate).size(), 1u);
            EXPECT_EQ(host::ship::free_part(kModel, plate)->state, 2);
            int limits = 0;
            for (const auto& r : objects::related({kModel, plate}, "HAS", "HAS_LIMT")) limits += r.object != 0;
            EXPECT_EQ(limits, 4);
        }
        EXPECT_EQ(host::ship::free_part(kModel, newpart)->copied_from, deck);
        // The deck keeps its connections and its support; the new plate stands on a copy of it.
        EXPECT_EQ(connections_of(deck).size(), deck_links);
        EXPECT_EQ(location_supports(deck), std::vector<int>{support});
        const auto copied = location_supports(newpart);
        ASSERT_EQ(copied.size(), 1u);
        EXPECT_NE(copied.front(), support);
        EXPECT_EQ(connections_of(newpart).size(), 1u);
        for (int plate : {deck, newpart}) {
            const auto t = objects::attribute({kModel, plate}, "F2THICKN", 1, "F2THICKN");
            ASSERT_TRUE(t.has_value());
            EXPECT_NEAR(std::get<double>(*t), 12, 1e-9);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(PlateSplit, AFailingHostCallEndsTheSplitWithoutLeaks) {
    const std::size_t lists = host::live_lists();
    int mode = -1, e = 0;
    girbrp(&kModel, &mode, &e);
    int cutter = plane({800, 0, 0, 0, 1, 0, 0, 0, 1});
    // The objects of the kinds the split itself makes (the plate copy, the support copy and its
    // connection), one a line. What rebuilding the first piece made is not among them: a failure
    // past it leaves the first piece cut.
    auto objects_now = [] {
        std::string out, line;
        std::istringstream in(objects::print());
        while (std::getline(in, line))
            if (line.rfind("object ", 0) == 0 &&
                (line.find(" F2BPLATE ") != std::string::npos || line.find(" J7SURSUP ") != std::string::npos ||
                 line.find(" F2CXLOCR ") != std::string::npos))
                out += line + "\n";
        return out;
    };
    const std::string before = objects_now();
    // The plate's limits and its support's graphic as they are.
    auto limits_and_graphic = [&] {
        std::ostringstream out;
        out << "limits";
        for (const auto& r : objects::related({kModel, deck}, "HAS", "HAS_LIMT")) out << " " << r.object;
        out << "\ngraphic";
        for (const auto& r : objects::related({kModel, support}, "HAS", "HAS_GRPH")) out << " " << r.object;
        return out.str();
    };
    const std::string plate = limits_and_graphic();
    // Where the failing call stands in the split that succeeds.
    auto position = [&](const std::string& routine, int nth) {
        for (std::size_t i = 0; i < swept_.size(); ++i)
            if (swept_[i].routine == routine && --nth == 0) return i;
        return swept_.size();
    };
    each_call_failing([&](const std::string& routine, int nth) {
        SCOPED_TRACE(routine + " " + std::to_string(nth));
        int kept = -1, newpart = -1, status = -1, ier = -1;
        const int r = plate_sh2spl(&kModel, &deck, &cutter, &kept, &newpart, &status, &ier);
        call_made();
        EXPECT_EQ(host::live_lists(), lists);
        int now = -1;
        girbrp(&kModel, &now, &e);
        EXPECT_EQ(now, mode);
        if (r != 0) {
            EXPECT_EQ(ier, 9100);
            EXPECT_EQ(newpart, 0);
            // What the split undid itself is accepted: no object it made stays.
            objects::checkpoint();
            EXPECT_EQ(objects_now(), before);
            // The plate keeps or gets back its whole solid. A list call failing inside the
            // kernel's own intersection or face cut makes the model's solids unreadable (the
            // kernel's roll-back of the model): there is nothing of the split's to look at.
            std::array<double, 3> lower{}, upper{};
            const bool readable = solids::box(kModel, host::ship::geometry_word(kModel, deck), &lower, &upper);
            if (readable || (routine != "GUSINI" && routine != "GUSPUS")) {
                EXPECT_NEAR(lower[0], 0, 1e-9);
                EXPECT_NEAR(upper[0], 2000, 1e-9);
                EXPECT_NEAR(upper[2], 12, 1e-9);
            }
            // Up to the plate's own cut (the second solid put in place) its limits and graphic
            // are untouched; from its rebuild on they are fitted to the whole solid again.
            if (position(routine, nth) <= position("GJ7FPMF", 2)) {
                EXPECT_EQ(limits_and_graphic(), plate);
            }
            // The deck is still of its type.
            const auto typed = objects::related({kModel, type_object}, "HAS");
            EXPECT_NE(std::find_if(typed.begin(), typed.end(), [&](const objects::Ref& t) { return t.object == deck; }),
                      typed.end());
        }
        // The next run starts from the whole plate.
        TearDown();
        SetUp();
        cutter = plane({800, 0, 0, 0, 1, 0, 0, 0, 1});
    });
}

TEST_F(PlateSplit, APlaneBesideThePlateOrAlongItSplitsNothing) {
    const Case cases[] = {
        {"beside the plate", {3000, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"along its end face, the plate on the kept side", {0, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"along its base", {0, 0, 0, 1, 0, 0, 0, 1, 0}},
    };
    expect_no_split(cases);
}

// These planes meet the plate, but only on its boundary: one side keeps nothing.
TEST_F(PlateSplit, APlaneTouchingThePlateOnlyOnItsBoundarySplitsNothing) {
    const Case cases[] = {
        {"along its end face, the plate on the other side", {0, 0, 0, 0, 0, 1, 0, 1, 0}},
        {"along its top", {0, 0, 12, 1, 0, 0, 0, 1, 0}},
        {"through one vertical edge only", {0, 0, 0, 0.7071067811865476, -0.7071067811865476, 0, 0, 0, 1}},
    };
    expect_no_split(cases, true);
}

}  // namespace
}  // namespace hulfreep_test
