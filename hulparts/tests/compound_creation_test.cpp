// Compound webs made from a decoded definition (a member web in production mode "PROFILE", a
// plate web in "FLAME BURNT"), filed and linked; a named compound's plate web brought up to date
// side by side; and what a failure leaves.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "definition_record.h"
#include "host/binder/binder.h"
#include "host/drafting/sections.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/storage.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/model/model.h"
#include "host/objects/objects.h"
#include "host/ship/face_services.h"
#include "host/ship/part_filing.h"
#include "host/ship/plate_family.h"
#include "host/ship/plate_services.h"
#include "host/ship/section_services.h"
#include "host/ship/ship_services.h"
#include "model_geometry.h"
#include "ship_fixture.h"

namespace hulparts_test {
namespace {

using I = const int*;
const host::Bound<int(I, I, I, I, I, I, int*, int*)> sh2comp{"HULPARTS", "SH2COMP"};

namespace objects = host::objects;
constexpr int kCode = 31;

std::string padded(std::string s) {
    s.resize(48, ' ');
    return s;
}

class CompoundCreation : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        host::ship::reset_plates();
        host::ship::reset_sections();
        for (const char* c : {"F8L", "J7CWETY0", "F2WEB", "F2FACE"}) objects::define_class(c);
        objects::define_class("J7CWWEB", "J7CWETY0");
        objects::define_class("J7DECKRF", "F2PLNREF");
        objects::define_group("SEQNUM", {{"SEQNUM", objects::Type::kText, 16}});
        objects::define_group("J7COTATI", {{"J7COTATI", objects::Type::kDouble}});
        objects::define_group("F2THICKN", {{"F2THICKN", objects::Type::kDouble, 0}, {"F2OREXTR", objects::Type::kInt, 0}});
        int ier = 0, occ = 0;
        plane_ = objects::create(kModel, "J7DECKRF", &ier, "", "DECK 3", "DECK 3");
        objects::add_group({kModel, plane_}, "SEQNUM", &occ);
        objects::set_attribute({kModel, plane_}, "SEQNUM", occ, "SEQNUM", std::string("D3"));
        objects::add_group({kModel, plane_}, "J7COTATI", &occ);
        objects::set_attribute({kModel, plane_}, "J7COTATI", occ, "J7COTATI", 5000.0);
        host::ship::set_named_plane("DECK 3", {0, 0, 5000, 1, 0, 0, 0, 1, 0}, "DECK");
        host::ship::set_section("HP200X10", "HP 200 X 10", 11);
        const int welded = space_line({0, 0, 0}, {10, 0, 0}), free = space_line({0, 5, 0}, {10, 5, 0}),
                  start = space_line({0, 0, 0}, {0, 5, 0}), end = space_line({10, 0, 0}, {10, 5, 0});
        host::ship::set_built_contour(kCode,
                                      {{"WELDED EDGE", welded}, {"START", start}, {"END", end}, {"FREE EDGE", free}});
        section_ = objects::create(kModel, "F8L", &ier);
        host::ship::set_section_element(std::string("HP") + std::string(26, ' ') + "HP200X10", section_, "HP 200");
        objects::checkpoint();
    }
    void TearDown() override {
        host::ship::reset_sections();
        host::ship::reset_plates();
        ShipFixture::TearDown();
    }
    static void definition(DefinitionRecord& d, const char* mode, std::vector<DefField> part = {}) {
        part.insert(part.end(), {text(171, "J7CWWEB"), text(196, mode), integer(245, 7)});
        d.group(34, part);
        d.group(21, {text(231, "HP"), text(234, "HP200X10")});
        d.group(40, {text(11, "DECK 3"), real(228, 0)});
    }
    int make(DefinitionRecord& d, int* compound, int* ier) {
        objects::checkpoint();
        return sh2comp(&kModel, &kCode, &d.pile, &d.stack, &d.list1, &d.list2, compound, ier);
    }
    // The objects a relation links from an object, in the order linked.
    static std::vector<int> linked(int from, const char* relation) {
        std::vector<int> out;
        for (const auto& l : objects::links())
            if (l.from.object == from && l.relation == relation) out.push_back(l.to.object);
        return out;
    }
    // The type object a part is filed under (its class), "" when none.
    static std::string filed_under(int part) {
        for (const auto& l : objects::links())
            if (l.to.object == part && l.relation == "HAS" && l.kind.empty())
                if (const objects::Object* o = objects::find(l.from)) return o->cls;
        return {};
    }
    // A compound's plate web "name" of thickness 12 on four limiting plates, each side joined to
    // its plate by a connection of type "WELD" and offset 3.5; and four lines for a definition to
    // give as its limit elements.
    struct NamedWeb {
        int web = 0, compound = 0;
        std::array<int, 4> limiting{}, edges{}, connection{}, limits{};
    };
    NamedWeb named_web(const std::string& name) {
        NamedWeb w;
        int ier = 0;
        w.web = objects::create(kModel, "F2BPLATE", &ier, "", name, name);
        w.compound = object("F2CMPWEB", "CW-" + name);
        // A part with a graphic: its name resolves to it.
        objects::link({kModel, w.web}, "HAS", "HAS_GRPH", {kModel, object("F2PLAGRR")});
        int occ = 0;
        objects::add_group({kModel, w.web}, "F2THICKN", &occ);
        host::ship::set_thickness(kModel, w.web, 12.0, 1);
        host::ship::set_compound_parts(kModel, w.web, w.compound, w.web, 0);
        for (std::size_t k = 0; k < 4; ++k) {
            w.limiting[k] = object("F2BPLATE", name + "-FR" + std::to_string(10 + k));
            w.edges[k] = object("F2PLIMIT");
            w.connection[k] = object("F2CXBOUN");
            host::ship::set_connection_between(kModel, w.web, w.limiting[k], w.connection[k]);
            set_double(w.connection[k], "F2LICOTY", 2.0);
            set_double(w.connection[k], "F2LOPOOF", 3.5);
            w.limits[k] = space_line({double(k), 0, 0}, {double(k), 1, 0});
        }
        host::ship::set_sides(kModel, w.web, {w.limiting[0], w.limiting[1], w.limiting[2], w.limiting[3]},
                              {w.edges[0], w.edges[1], w.edges[2], w.edges[3]});
        host::ship::set_link_title(2.0, "WELD");
        host::ship::set_link_title(5.0, "FLUSH");
        objects::checkpoint();
        return w;
    }
    int plane_ = 0, section_ = 0;
};

TEST_F(CompoundCreation, AProfileWebIsAMemberNamedInTheDefinitionAndLinkedToItsCompound) {
    DefinitionRecord d;
    definition(d, "PROFILE");
    const int made_for_end = space_line({0, -1, 0}, {0, 1, 0});
    d.group(1, {text(134, "START")}, {made_for_end});
    int compound = 0, ier = 0;
    ASSERT_EQ(make(d, &compound, &ier), 0) << ier;
    ASSERT_NE(compound, 0);
    EXPECT_EQ(objects::find({kModel, compound})->cls, "F2CMPWEB");
    const std::vector<int> webs = linked(compound, "F2CWHAWF");
    ASSERT_EQ(webs.size(), 1u);
    const host::ship::MemberMade* member = host::ship::member_made(kModel, webs[0]);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->cls, "F2WEB");
    // The web's name, 16 characters of it, in place of the member's own 48.
    const std::string id = objects::find({kModel, webs[0]})->identifier;
    EXPECT_EQ(d.texts(34, 1), std::vector<std::string>{padded(id.substr(0, std::min<std::size_t>(16, id.size())))});
    EXPECT_EQ(filed_under(compound), "J7CWWEB");
    EXPECT_EQ(filed_under(webs[0]), "");
    // The temporaries made for the definition are gone, and the lists no longer hold their stacks.
    int type = 0, form = 0;
    EXPECT_EQ(girtps(&kModel, &made_for_end, &type, &form, &ier), 1);
    guerjo();
    for (int s : DefinitionRecord::words(d.list1)) EXPECT_EQ(s, 0);
}

TEST_F(CompoundCreation, AFlameBurntWebIsAPlateOfItsThicknessFiledAsAWeb) {
    const struct {
        bool sub_part;
        const char* cls;
    } cases[] = {{false, "F2BPLATE"}, {true, "F2SUBPLA"}};
    for (const auto& c : cases) {
        DefinitionRecord d;
        std::vector<DefField> part = {real(27, 11.5), integer(32, -1)};
        if (c.sub_part) part.push_back(text(73, "SUB"));
        definition(d, "FLAME BURNT", part);
        int compound = 0, ier = 0;
        ASSERT_EQ(make(d, &compound, &ier), 0) << ier;
        const std::vector<int> webs = linked(compound, "F2CWHAWF");
        ASSERT_EQ(webs.size(), 1u);
        const int web = webs[0];
        EXPECT_EQ(objects::find({kModel, web})->cls, c.cls);
        EXPECT_EQ(objects::attribute({kModel, web}, "F2THICKN", 1, "F2THICKN"), objects::Value{11.5});
        // A new web is extruded one way whatever the definition says.
        EXPECT_EQ(objects::attribute({kModel, web}, "F2THICKN", 1, "F2OREXTR"), objects::Value{std::int64_t{1}});
        EXPECT_EQ(filed_under(web), "F2WEB");
        EXPECT_EQ(filed_under(compound), "J7CWWEB");
        const std::string id = objects::find({kModel, web})->identifier;
        EXPECT_EQ(d.texts(34, 1), std::vector<std::string>{padded(id.substr(0, std::min<std::size_t>(16, id.size())))});
    }
}

TEST_F(CompoundCreation, AnUnknownProductionModeMakesNoWebAndNoLinkToIt) {
    DefinitionRecord d;
    definition(d, "CAST");
    int compound = 0, ier = 0;
    ASSERT_EQ(make(d, &compound, &ier), 0) << ier;
    EXPECT_NE(compound, 0);
    EXPECT_TRUE(linked(compound, "F2CWHAWF").empty());
    EXPECT_TRUE(host::ship::members_made().empty());
}

// A named compound's plate web: thickness and orientation as the definition has them, each side's
// link type and offset brought in line, its limits moved, its graphic rebuilt.
TEST_F(CompoundCreation, ANamedFlameBurntCompoundBringsItsPlateWebUpToDate) {
    const NamedWeb w = named_web("WEB-1");
    const int web = w.web, compound = w.compound;
    const auto& limiting = w.limiting;
    const auto& connection = w.connection;
    int ier = 0;
    DefinitionRecord d;
    definition(d, "FLAME BURNT", {text(1, "WEB-1"), real(27, 12.0 + 1e-9), integer(32, -1)});
    // Sides in the order of their numbers, one written in entry order 3, 1, 2, 4. The limit
    // elements go with the entries in the order written: side s takes the s-th of them.
    d.group(1, {integer(230, 3), text(229, "FLUSH   TAIL"), real(228, 7.0)}, {w.limits[0]});
    d.group(1, {integer(230, 1), text(229, "WELD"), real(228, 3.5 + 1e-9)}, {w.limits[1]});
    d.group(1, {integer(230, 2), text(229, "WELD"), real(228, 3.5)}, {w.limits[2]});
    d.group(1, {integer(230, 4), text(229, "WELD"), real(228, 3.5)}, {w.limits[3]});
    int made = 0;
    ASSERT_EQ(make(d, &made, &ier), 0) << ier;
    EXPECT_EQ(made, compound);
    // Within the tolerance the thickness stays; the orientation follows the definition.
    EXPECT_FALSE(objects::attribute({kModel, web}, "F2THICKN", 1, "F2THICKN").has_value());
    EXPECT_EQ(objects::attribute({kModel, web}, "F2THICKN", 1, "F2OREXTR"), objects::Value{std::int64_t{-1}});
    const std::array<double, 4> type = {2.0, 2.0, 5.0, 2.0}, offset = {3.5, 3.5, 7.0, 3.5};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(objects::attribute({kModel, connection[k]}, "F2LICOTY", 1, "F2LICOTY"), objects::Value{type[k]}) << k;
        EXPECT_EQ(objects::attribute({kModel, connection[k]}, "F2LOPOOF", 1, "F2LOPOOF"), objects::Value{offset[k]}) << k;
        // The side's limit now lies along the definition's k-th limit element.
        const auto line = host::model::element_polyline(*host::model::slot(kModel),
                                                        host::ship::limit_geometry(kModel, limiting[k]));
        ASSERT_EQ(line.size(), 2u) << k;
        EXPECT_EQ(line[0][0], double(k)) << k;
        EXPECT_EQ(line[1][1], 1.0) << k;
    }
    EXPECT_EQ(host::ship::regenerations(kModel, web), 2);
    EXPECT_EQ(host::ship::dependents_followed(kModel, web), 1);
    // Nothing new is made, filed or linked for a compound that was there.
    EXPECT_TRUE(linked(compound, "F2CWHAWF").empty());
    EXPECT_EQ(filed_under(compound), "");
}

// The web's dependent parts are brought up to date after it: one that cannot be fails the
// compound with the update's error, once the web itself is rebuilt, and leaves no stack behind.
TEST_F(CompoundCreation, ADependentPartThatCannotBeUpdatedFailsTheCompound) {
    const NamedWeb w = named_web("WEB-3");
    // A bare sub-plate on the construction plane: not moved, but there is nothing to update it from.
    const int sub = object("F2SUBPLA", "SUB-3");
    objects::link({kModel, w.web}, "HAS", "CONTAINS", {kModel, sub});
    host::ship::set_current_support(kModel, sub, plane_, 0.0);
    objects::checkpoint();
    DefinitionRecord d;
    definition(d, "FLAME BURNT", {text(1, "WEB-3"), real(27, 12.0), integer(32, 1)});
    for (int side = 1; side <= 4; ++side)
        d.group(1, {integer(230, side), text(229, "WELD"), real(228, 3.5)}, {w.limits[std::size_t(side - 1)]});
    const std::size_t lists = host::live_lists();
    int made = 0, ier = 0;
    EXPECT_EQ(make(d, &made, &ier), 1);
    EXPECT_NE(ier, 0);
    EXPECT_EQ(host::ship::regenerations(kModel, w.web), 2);
    EXPECT_EQ(host::ship::dependents_followed(kModel, w.web), 1);
    EXPECT_EQ(host::live_lists(), lists);
    guerjo();
}

// A named compound with no face yet: only the face is made (a flame-burnt strip across the web's
// free edge), filed as a face and linked; the web is left as it was.
TEST_F(CompoundCreation, ANamedCompoundWithoutAFaceOnlyGetsItsFace) {
    objects::define_class("F2CXLOCO");
    int ier = 0;
    const int web = objects::create(kModel, "F2BPLATE", &ier, "", "WEB-2", "WEB-2");
    objects::link({kModel, web}, "HAS", "HAS_GRPH", {kModel, object("F2PLAGRR")});
    const int compound = object("F2CMPWEB", "CW-2");
    lay_web(web);
    host::ship::set_compound_parts(kModel, web, compound, web, 0);
    objects::checkpoint();
    DefinitionRecord d;
    definition(d, "FLAME BURNT", {text(1, "WEB-2"), real(27, 16.0)});
    d.group(1, {text(229, "SNIPED")});
    d.group(1, {text(229, "")});
    d.group(1, {text(229, "WELDED")});
    d.group(52, {text(196, "FLAME BURNT"), real(185, 5), real(186, 0), real(94, 12), real(95, 100)});
    int made = 0;
    ASSERT_EQ(make(d, &made, &ier), 0) << ier;
    EXPECT_EQ(made, compound);
    const std::vector<int> faces = linked(compound, "F2CWHAWF");
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(objects::find({kModel, faces[0]})->cls, "F2BPLATE");
    EXPECT_EQ(filed_under(faces[0]), "F2FACE");
    EXPECT_EQ(objects::attribute({kModel, faces[0]}, "F2THICKN", 1, "F2THICKN"), objects::Value{12.0});
    // The web: its thickness not set from the definition, its graphic not rebuilt.
    EXPECT_FALSE(objects::attribute({kModel, web}, "F2THICKN", 1, "F2THICKN").has_value());
    EXPECT_EQ(host::ship::regenerations(kModel, web), 0);
}

TEST_F(CompoundCreation, ANamedPartThatBelongsToNoCompoundFailsAndMakesNothing) {
    // The name resolves, but to a plate of no compound: there is nothing to bring up to date.
    objects::define_class("F2CXLOCO");
    int ier = 0;
    const int plate = objects::create(kModel, "F2BPLATE", &ier, "", "LONE-1", "LONE-1");
    objects::link({kModel, plate}, "HAS", "HAS_GRPH", {kModel, object("F2PLAGRR")});
    lay_web(plate);
    objects::checkpoint();
    const struct {
        const char* what;
        const char* mode;
        bool face;
    } cases[] = {{"a profile web", "PROFILE", false},
                 {"a plate web", "FLAME BURNT", false},
                 {"no web work", "NONE", false},
                 {"a face wanted", "FLAME BURNT", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DefinitionRecord d;
        definition(d, c.mode, {text(1, "LONE-1"), real(27, 16.0)});
        d.group(1, {text(229, "SNIPED")});
        d.group(1, {text(229, "")});
        d.group(1, {text(229, "WELDED")});
        if (c.face) d.group(52, {text(196, "FLAME BURNT"), real(185, 5), real(186, 0), real(94, 12), real(95, 100)});
        const std::size_t before = objects::objects_of(kModel).size();
        int compound = -1;
        EXPECT_EQ(make(d, &compound, &ier), 1);
        EXPECT_EQ(ier, 4);
        EXPECT_EQ(compound, 0);
        EXPECT_EQ(objects::objects_of(kModel).size(), before);
        guerjo();
        objects::rollback();
    }
}

TEST_F(CompoundCreation, AnUnresolvedPartOrPlaneNameFailsWith20015) {
    const struct {
        const char* part;
        const char* plane;
    } cases[] = {{"NO SUCH PART", "DECK 3"}, {"", "NO SUCH PLANE"}};
    for (const auto& c : cases) {
        DefinitionRecord d;
        d.group(34, {text(1, c.part), text(171, "J7CWWEB"), text(196, "PROFILE"), integer(245, 7)});
        d.group(21, {text(231, "HP"), text(234, "HP200X10")});
        d.group(40, {text(11, c.plane)});
        int compound = -1, ier = 0;
        EXPECT_EQ(make(d, &compound, &ier), 1) << c.part;
        EXPECT_EQ(ier, 20015) << c.part;
        EXPECT_TRUE(host::ship::members_made().empty());
        guerjo();
        objects::rollback();
    }
}

// A new compound (its part name blank, so one is made each time) and a named one brought up to
// date, each definition used for every run.
TEST_F(CompoundCreation, AFailureAtEachHostCallFailsAndLeavesNoStack) {
    const NamedWeb w = named_web("WEB-4");
    DefinitionRecord made, updated;
    definition(made, "FLAME BURNT", {text(1, ""), real(27, 10.0)});
    definition(updated, "FLAME BURNT", {text(1, "WEB-4"), real(27, 14.0), integer(32, -1)});
    for (int side = 1; side <= 4; ++side)
        updated.group(1, {integer(230, side), text(229, side == 3 ? "FLUSH" : "WELD"), real(228, 7.0)},
                      {w.limits[std::size_t(side - 1)]});
    objects::checkpoint();
    for (DefinitionRecord* d : {&made, &updated}) {
        each_call_failing([&](const std::string& routine, int nth) {
            const std::size_t lists = host::live_lists();
            int compound = 0, ier = 0;
            const int failed = make(*d, &compound, &ier);
            call_made();
            if (failed) {
                EXPECT_NE(ier, 0) << routine << " " << nth;
            }
            EXPECT_EQ(host::live_lists(), lists) << routine << " " << nth;
            objects::rollback();
        });
    }
}

}  // namespace
}  // namespace hulparts_test
