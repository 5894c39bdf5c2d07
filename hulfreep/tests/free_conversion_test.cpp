// The free-part conversion command on the ship fixture: what is converted, in which order, what
// the result lists and the FREESTR report say, and what is deleted at the end.
#include <array>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/decl/decl.h"
#include "host/endian.h"
#include "host/kernel/declared.h"
#include "host/kernel/parametric_solids.h"
#include "host/model/definition_values.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/face_services.h"
#include "host/ship/free_parts.h"
#include "host/ship/member_services.h"
#include "host/ship/plate_extrusions.h"
#include "host/ship/plate_family.h"
#include "host/ship/plate_solids.h"
#include "host/ship/ship_services.h"
#include "host/ship/support_objects.h"
#include "hulfreep/tests/conversion_checks.h"
#include "hulfreep/tests/module_fixture.h"
#include "hulfreep/tests/ship_fixture.h"

namespace hulfreep_test {
namespace {

namespace fs = std::filesystem;

const host::Bound<int(const int*, const int*, int*, int*, int*)> j70clas{"HULFREEP", "J70CLAS"};

void hulfreep_push(int list, int object) {
    unsigned char w[4];
    host::store_be32(w, static_cast<std::uint32_t>(object));
    int at = 0, ier = 0;
    guspus(&list, w, &at, &ier);
}

class FreeConversion : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        for (const char* c : {"F2SUBPLA", "F2COVER ", "F2COLLAR", "J7SURSUP", "J7UNSPRF", "J7SPLTRF"})
            objects::define_class(c);
        objects::define_class("F8MEMCUR", "F8MEMPHY");
        // What the conversions of a functional part and of a split read.
        for (const char* c : {"F2CXLOCR", "J7CRVSUP", "F2PLATYP", "F2LINEAR", "F8TRACE ", "J7LINEAR"})
            objects::define_class(c);
        objects::define_class("J7LINTYP", "F2LINEAR");
        objects::define_class("J7BHDTYP", "F2PLATYP");
        objects::define_group("F2THICKN", {{"F2THICKN", objects::Type::kDouble, 0}, {"F2OREXTR", objects::Type::kInt, 0}});
        objects::define_group("INT_IDEN", {{"INT_IDEN", objects::Type::kText, 16}});
        objects::define_group("LABEL", {{"LABEL", objects::Type::kText, 72}});
        objects::define_group("F2LOPOOF", {{"F2LOPOOF", objects::Type::kDouble, 0}});
        // Members have no end items but those a test declares.
        host::kernel::declare("GJ7FERP", "", {});
        // A folder of this run's own: another run of the same test (another build) may be at work.
        std::string tmpl = (fs::path(::testing::TempDir()) / "free_conversion_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        host::decl::load_files();
        ASSERT_TRUE(host::decl::load_text("[VLKAEC]\nVLKAEC.DATA.QWT.PNX.COPY_OUT STRING \"" + dir_.string() + "\"\n"));
    }
    void TearDown() override {
        fs::remove_all(dir_);
        ShipFixture::TearDown();
    }

    using Vec = std::array<double, 3>;
    static int line(Vec a, Vec b) {
        int e = 0;
        EXPECT_EQ(host::model::make_line(*host::model::slot(kModel), a.data(), 1, b.data(), 1, &e), 0);
        return e;
    }
    // A functional bulkhead: its face at x = 0, its functional contour and thickness 12. Its
    // conversion replaces it by a free plate.
    int functional_bulkhead(const char* name) {
        const int p = instance("F2BPLATE", name);
        const int face = element(18);
        host::ship::set_geometry_word(kModel, p, face);
        host::ship::FaceContour fc;
        fc.count = 2;
        fc.plane = {0, 0, 0, 0, 1, 0, 0, 0, 1};
        host::ship::set_face_contour(kModel, face, fc);
        host::ship::set_face_plane(kModel, face, fc.plane);
        host::ship::set_plate_axes(kModel, p, fc.plane);
        host::ship::set_functional_contour(kModel, p, {line({0, 0, 0}, {0, 100, 0}), line({0, 100, 0}, {0, 100, 50})});
        int occurrence = 0;
        objects::add_group({kModel, p}, "F2THICKN", &occurrence);
        objects::set_attribute({kModel, p}, "F2THICKN", occurrence, "F2THICKN", 12.0);
        objects::set_attribute({kModel, p}, "F2THICKN", occurrence, "F2OREXTR", std::int64_t{-1});
        return p;
    }
    // A functional stiffener on a plate, its slave. Its conversion replaces it by a free member.
    int functional_stiffener(const char* name, int on) {
        const int m = instance("F8MEMPHY", name);
        objects::link({kModel, object("J7LINTYP")}, "HAS", "INHERITS", {kModel, m});
        objects::link({kModel, m}, "F8MEMPHY", "", {kModel, object("F8TRACE ")});
        host::ship::set_geometry_word(kModel, m, element(2));
        host::ship::set_location(kModel, m, {0, 0, 1, 1, 0, 0}, {0, 1, 0});
        // The end points of the member and of the members still to be made.
        for (int k = m; k < m + 96; ++k) host::ship::set_end_points(kModel, k, {0, 0, 0}, {100, 0, 0});
        dependency({{on, 1}, {m, 0}});
        return m;
    }
    // A plate on a support plane with its sub-plates, each with a contour and thickness 8: a
    // selected sub-plate splits the plate into pieces named after its sub-plates.
    struct SplitPlate {
        int owner = 0;
        std::vector<int> subs;
    };
    SplitPlate split_plate(const char* name, std::initializer_list<const char*> subs) {
        const double plane[9] = {0, 1, 0, 0, 0, 1, 0, 0, 0};
        int ier = 0, support = 0;
        EXPECT_EQ(giwpln(&kModel, plane, &support, &ier), 0);
        SplitPlate sp;
        sp.owner = instance("F2BPLATE", name);
        host::ship::set_support_element(kModel, sp.owner, support);
        for (const char* sub : subs) {
            sp.subs.push_back(instance("F2SUBPLA", sub));
            objects::link({kModel, sp.owner}, "HAS", "CONTAINS", {kModel, sp.subs.back()});
            host::ship::set_contour(kModel, sp.subs.back(), {{1, element(2)}, {2, element(2)}});
            host::ship::set_thickness(kModel, sp.subs.back(), 8.0);
        }
        return sp;
    }
    // The parts of a result list in their order (its markers left out).
    static std::vector<int> parts_of(const std::vector<int>& result) {
        std::vector<int> out;
        for (int p : result)
            if (p > 0 && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
        return out;
    }
    static bool gone(int o) { return objects::find({kModel, o}) == nullptr; }

    // A part the command takes: an object of type "INSTANCE".
    int instance(const char* cls, const char* identifier) {
        int ier = 0;
        const int o = objects::create(kModel, cls, &ier, "INSTANCE", {}, identifier);
        EXPECT_NE(o, 0) << cls;
        return o;
    }

    struct Run {
        int status = 0, ier = 0;
        std::vector<int> result, failed;
        std::string out;
    };
    Run convert(int selection) {
        Run r;
        int result = -1, failed = -1;
        r.ier = -1;
        // What the test made is accepted: a roll-back in the run drops only what the run did.
        objects::checkpoint();
        ::testing::internal::CaptureStdout();
        r.status = j70clas(&kModel, &selection, &result, &failed, &r.ier);
        r.out = ::testing::internal::GetCapturedStdout();
        r.result = handles(result);
        r.failed = handles(failed);
        free_list(&result);
        free_list(&failed);
        return r;
    }
    Run convert(std::initializer_list<int> parts) {
        int selection = list_of(parts);
        Run r = convert(selection);
        free_list(&selection);
        return r;
    }

    std::vector<std::string> report() const {
        std::ifstream in(dir_ / "FREESTR");
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(std::string(host::trim(l)));
        return lines;
    }
    // The report's lines after its seven header lines, blanks at the end dropped.
    std::vector<std::string> body() const {
        auto lines = report();
        return lines.size() > 7 ? std::vector<std::string>(lines.begin() + 7, lines.end()) : lines;
    }
    static int count(const std::vector<int>& v, int x) { return static_cast<int>(std::count(v.begin(), v.end(), x)); }
    static std::size_t at(const std::vector<int>& v, int x) {
        return static_cast<std::size_t>(std::find(v.begin(), v.end(), x) - v.begin());
    }

    fs::path dir_;
};

// No selection fails at once, with the failed list still handed over and nothing written.
TEST_F(FreeConversion, NoSelectionFailsWithItsError) {
    int selection = 0, result = -1, failed = -1, ier = 0;
    EXPECT_EQ(j70clas(&kModel, &selection, &result, &failed, &ier), 1);
    EXPECT_EQ(ier, 1000);
    EXPECT_EQ(result, 0);
    EXPECT_NE(failed, 0);
    EXPECT_TRUE(handles(failed).empty());
    free_list(&failed);
    EXPECT_FALSE(fs::exists(dir_ / "FREESTR"));
}

// Slaves are converted before their masters and a compound's members before the part heading
// it; each part once, however often it was selected; each converted part is reported alone.
// Members of no functional type are finished in place: the result lists every part in the order
// converted.
TEST_F(FreeConversion, SlavesBeforeMastersEachOnce) {
    const int deck2 = instance("F8MEMPHY", "DECK 3");
    const int beam = instance("F8MEMCUR", "DECK 3 BEAM");
    const int bracket2 = instance("F8MEMPHY", "BRACKET 3");
    const int web = instance("F8MEMPHY", "COMPOUND WEB");
    const int flange = instance("F8MEMPHY", "COMPOUND FLANGE");
    dependency({{deck2, 1}, {beam, 0}});
    dependency({{beam, 1}, {bracket2, 0}});
    host::ship::set_compound_members(kModel, web, {flange});
    const Run r = convert({deck2, web, beam, deck2, bracket2});
    ASSERT_EQ(r.status, 0) << r.ier;
    EXPECT_TRUE(r.failed.empty());
    const std::vector<int> order = parts_of(r.result);
    ASSERT_EQ(order.size(), 5u);
    for (int p : {deck2, beam, bracket2, web, flange}) EXPECT_EQ(count(order, p), 1) << p;
    EXPECT_LT(at(order, bracket2), at(order, beam));
    EXPECT_LT(at(order, beam), at(order, deck2));
    EXPECT_LT(at(order, flange), at(order, web));
    // Part, name, end of part, for each in the order converted.
    std::vector<int> want;
    for (int p : order) want.insert(want.end(), {p, -1});
    EXPECT_EQ(r.result, want);
    EXPECT_TRUE(r.failed.empty());
    const std::map<int, std::string> names = {{deck2, "DECK 3"}, {beam, "DECK 3 BEAM"}, {bracket2, "BRACKET 3"},
                                               {web, "COMPOUND WEB"}, {flange, "COMPOUND FLANGE"}};
    std::vector<std::string> lines;
    for (int p : order)
        lines.insert(lines.end(), {"/ Part :", "/       " + names.at(p), "/       ----> Correctly converted to Free Part",
                                   "/"});
    lines.insert(lines.end(), {"/ Part :", "/", "/", "/ " + std::string(52, '-'), "/",
                               "/     0 part(s) failed during conversion", "/"});
    EXPECT_EQ(body(), lines);
    EXPECT_NE(r.out.find("Processing part  1 / 5"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Processing part  2 /"), std::string::npos) << r.out;
}

// Parts the host marks as done are refreshed, not converted (covers and collars not even that);
// objects that are no instances, and other classes, are left alone. The report lists no part.
TEST_F(FreeConversion, DonePartsRefreshedOthersLeft) {
    const int done = instance("F2BPLATE", "DONE PLATE");
    const int done_cover = instance("F2COVER ", "DONE COVER");
    const int cover = instance("F2COVER ", "COVER");
    const int frame = instance("F2PLNREF", "FR30");
    const int template_plate = object("F2BPLATE", "NO INSTANCE");
    for (int p : {done, done_cover}) host::ship::set_design_words(kModel, p, 11, {0, 0, 0, 0, 0, 0, 1, 0, 0});
    host::journal::record(true);
    const Run r = convert({done, done_cover, cover, frame, template_plate});
    ASSERT_EQ(r.status, 0) << r.ier;
    EXPECT_TRUE(r.result.empty());
    EXPECT_TRUE(r.failed.empty());
    std::vector<std::string> refreshed;
    for (const auto& c : host::journal::calls())
        if (c.routine == "SH2CDAT" || c.routine == "SH2SDRG" || c.routine == "SH2DATE") refreshed.push_back(c.routine + " " + c.key);
    EXPECT_EQ(refreshed, (std::vector<std::string>{"SH2CDAT " + std::to_string(done), "SH2SDRG " + std::to_string(done)}));
    EXPECT_EQ(body(), (std::vector<std::string>{"/", "/", "/ " + std::string(52, '-'), "/",
                                                "/     0 part(s) failed during conversion", "/"}));
}

// A done part's refresh stands when a later part's conversion fails and is rolled back.
TEST_F(FreeConversion, RefreshSurvivesALaterRollBack) {
    for (const char* c : {"F2CXLOCR", "J7SHETY0"}) objects::define_class(c);
    objects::define_class("J7SHETY1", "J7SHETY0");
    objects::define_group("F2LOPOOF", {{"F2LOPOOF", objects::Type::kDouble, 0}});
    const int done = instance("F2BPLATE", "DONE SHEET");
    host::ship::set_part_type(kModel, done, "J7SHETY1");
    host::ship::set_support_element(kModel, done, element(4));
    host::ship::set_design_words(kModel, done, 11, {0, 0, 0, 0, 0, 0, 1, 0, 0});
    // A plate of no geometry cannot be converted.
    const int failing = instance("F2BPLATE", "FAILING PLATE");
    auto located = [&] {
        int n = 0;
        for (const auto& r : objects::related({kModel, done}, "BELONGS", "LOG_LINK"))
            n += objects::find(r)->cls == "F2CXLOCR";
        return n;
    };
    ASSERT_EQ(located(), 0);
    const Run r = convert({done, failing});
    ASSERT_EQ(r.status, 0) << r.ier;
    EXPECT_EQ(r.failed, std::vector<int>{failing});
    EXPECT_EQ(located(), 1) << "the refresh made the sheet's location connection";
}

// The conversion of a sub-plate with the split of its plate as the module makes it: the driver
// deletes what the split made pieces for, and a part that only depends on the plate stays.
class SplitConversion : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        for (const char* c : {"F2CXLOCR", "J7CRVSUP", "J7SURSUP", "J7UNSPRF", "J7SPLTRF", "F2COVER ", "F2COLLAR"})
            objects::define_class(c);
        objects::define_class("F2SUBPLA", "F2BPLATE");
        objects::define_group("INT_IDEN", {{"INT_IDEN", objects::Type::kText, 16}});
        objects::define_group("LABEL", {{"LABEL", objects::Type::kText, 72}});
        objects::define_group("F2LOPOOF", {{"F2LOPOOF", objects::Type::kDouble, 0}});
        std::string tmpl = (fs::path(::testing::TempDir()) / "hulfreep_plate_split_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        host::decl::load_files();
        ASSERT_TRUE(host::decl::load_text("[VLKAEC]\nVLKAEC.DATA.QWT.PNX.COPY_OUT STRING \"" + dir_.string() + "\"\n"));
    }
    void TearDown() override {
        fs::remove_all(dir_);
        ShipFixture::TearDown();
    }
    int instance(const char* cls, const char* identifier) {
        int ier = 0;
        const int o = objects::create(kModel, cls, &ier, "INSTANCE", {}, identifier);
        EXPECT_NE(o, 0) << cls;
        return o;
    }
    fs::path dir_;
};

TEST_F(SplitConversion, APartThatDependsOnTheSplitPlateStays) {
    const double plane[9] = {0, 1, 0, 0, 0, 1, 0, 0, 0};
    int ier = 0, support = 0;
    ASSERT_EQ(giwpln(&kModel, plane, &support, &ier), 0);
    const int owner = instance("F2BPLATE", "OWNER PLATE");
    host::ship::set_support_element(kModel, owner, support);
    const int sub = instance("F2SUBPLA", "OWNER PLATE S1");
    objects::link({kModel, owner}, "HAS", "CONTAINS", {kModel, sub});
    host::ship::set_contour(kModel, sub, {{1, element(2)}, {2, element(2)}});
    host::ship::set_thickness(kModel, sub, 8.0);
    const int bracket = instance("F2BPLATE", "OWNER PLATE BRACKET");
    host::ship::set_dependent_parts(kModel, owner, {bracket});
    objects::checkpoint();
    int selection = 0, result = -1, failed = -1;
    const int four = 4;
    ASSERT_EQ(gusini(&four, &selection, &ier), 0);
    hulfreep_push(selection, sub);
    ier = -1;
    ::testing::internal::CaptureStdout();
    const int status = j70clas(&kModel, &selection, &result, &failed, &ier);
    ::testing::internal::GetCapturedStdout();
    const std::vector<int> made = handles(result);
    for (int* l : {&selection, &result, &failed})
        if (*l > 0) gusend(l, &ier);
    ASSERT_EQ(status, 0) << ier;
    ASSERT_EQ(made.size(), 4u) << "the plate, -2, its one piece, -1";
    EXPECT_EQ(objects::find({kModel, sub}), nullptr);
    EXPECT_EQ(objects::find({kModel, owner}), nullptr);
    EXPECT_NE(objects::find({kModel, made[2]}), nullptr) << "the piece";
    EXPECT_NE(objects::find({kModel, bracket}), nullptr);
}

// The module's own finishing of a split: the pieces it was given, and which of the objects
// watched were still there when it ran. The tap passes every call on.
struct Finishing {
    using Finish = int (*)(const int*, const int*, const int*, const int*, int*);
    static Finish& own() {
        static Finish f = nullptr;
        return f;
    }
    static std::vector<int>& pieces() {
        static std::vector<int> p;
        return p;
    }
    static std::vector<int>& watched() {
        static std::vector<int> w;
        return w;
    }
    static std::vector<int>& present() {
        static std::vector<int> p;
        return p;
    }
    static int tap(const int* model, const int* made, const int* designations, const int* names, int* ier) {
        int size = 0, n = 0, e = 0, list = *made;
        if (list != 0 && gusinf(&list, &size, &n, &e) == 0)
            for (int i = 1; i <= n; ++i) {
                unsigned char w[4];
                gusrea(&list, &i, w, &e);
                pieces().push_back(static_cast<int>(host::load_be32(w)));
            }
        for (int w : watched())
            if (objects::find({*model, w})) present().push_back(w);
        return own()(model, made, designations, names, ier);
    }
    static bool install(std::vector<int> watch) {
        pieces().clear();
        present().clear();
        watched() = std::move(watch);
        host::binder::unregister_module("HULFREEP");
        int e = 0;
        own() = reinterpret_cast<Finish>(host::binder::resolve("HULFREEP", "SH2CUFP", &e));
        if (!own()) return false;
        host::binder::register_routine("HULFREEP", "SH2CUFP", reinterpret_cast<void*>(&tap));
        return true;
    }
    static void remove() { host::binder::unregister_module("HULFREEP"); }
};

// A part replaced by its conversion, one whose conversion fails and a plate split through its
// selected sub-plates (selected itself too): the result lists, the report and what goes.
TEST_F(FreeConversion, ReplacedFailedAndSplitParts) {
    const int old_plate = functional_bulkhead("OLD PLATE");
    // A plate of no geometry cannot be converted.
    const int failing = instance("F2BPLATE", "FAILING PLATE");
    const SplitPlate sp = split_plate("OWNER PLATE", {"OWNER PLATE S1", "OWNER PLATE S2"});
    const int owner = sp.owner, sub1 = sp.subs[0], sub2 = sp.subs[1];
    // A bracket declared dependent on the plate is one of the plate's sons, not a sub-plate.
    const int bracket = instance("F2BPLATE", "OWNER PLATE BRACKET");
    host::ship::set_dependent_parts(kModel, owner, {bracket});
    int previous = 0, ier = 0;
    const int seven = 7;
    ibawmm("DELTA   ", &seven, &previous, &ier, 8);
    ASSERT_TRUE(Finishing::install({owner, sub1, sub2}));
    const Run r = convert({sub1, old_plate, failing, owner, sub2});
    Finishing::remove();
    ASSERT_EQ(r.status, 0) << r.ier << r.out;
    EXPECT_EQ(r.failed, std::vector<int>{failing});
    // The first pass replaces the old plate; the split comes last, the plate not converted alone.
    ASSERT_EQ(r.result.size(), 4u + 5u);
    const int new_plate = r.result[0];
    EXPECT_NE(new_plate, old_plate);
    EXPECT_EQ(std::vector<int>(r.result.begin(), r.result.begin() + 4), (std::vector<int>{new_plate, -3, new_plate, -1}));
    const int piece1 = r.result[6], piece2 = r.result[7];
    EXPECT_EQ(std::vector<int>(r.result.begin() + 4, r.result.end()), (std::vector<int>{owner, -2, piece1, piece2, -1}));
    // The old plate, the split plate and its sub-plates go; the pieces are marked. The bracket,
    // which no piece replaces, stays.
    for (int o : {old_plate, owner, sub1, sub2}) EXPECT_TRUE(gone(o)) << o;
    EXPECT_FALSE(gone(bracket));
    for (int p : {piece1, piece2}) {
        ASSERT_FALSE(gone(p)) << p;
        EXPECT_EQ(objects::find({kModel, p})->marks.count("PHYSFREE"), 1u) << p;
    }
    // The pieces are finished once the plate and its sub-plates are deleted.
    EXPECT_EQ(Finishing::pieces(), (std::vector<int>{piece1, piece2}));
    EXPECT_EQ(Finishing::present(), std::vector<int>{});
    int now = 0;
    ibawmm("DELTA   ", &previous, &now, &ier, 8);
    EXPECT_EQ(now, 7) << "DELTA put back";
    const std::string new_name = objects::find({kModel, new_plate})->identifier;
    EXPECT_EQ(body(), (std::vector<std::string>{
                          "/ Part :", "/       OLD PLATE", "/       was a KVF part converted into a PNX part  :",
                          std::string(host::trim("/       " + new_name)), "/       ----> Correctly converted to Free Part",
                          "/", "/ Part :", "/       OWNER PLATE", "/       was a functional part converted in part(s):",
                          "/       OWNER PLATE S1", "/       OWNER PLATE S2", "/       end of functional part conversion",
                          "/", "/ Part :", "/", "/", "/ " + std::string(52, '-'), "/",
                          "/     1 part(s) failed during conversion", "/", "/ Part :", "/       FAILING PLATE",
                          "/       ----> Failed"}));
}

// The module's own conversion of one part, after which a part of the selection may be deleted
// from the object layer, as a conversion that takes another part along deletes it.
struct TakesAlong {
    using Conversion = int (*)(const int*, int*, int*, int*);
    static Conversion& own() {
        static Conversion c = nullptr;
        return c;
    }
    static std::pair<int, int>& along() {
        static std::pair<int, int> a;
        return a;
    }
    static int tap(const int* model, int* part, int* solid, int* ier) {
        const int converted = *part;
        const int r = own()(model, part, solid, ier);
        if (r == 0 && converted == along().first) {
            int e = 0;
            const int zero = 0;
            EXPECT_EQ(gj0edx(model, &along().second, "", &zero, &e, 0), 0) << e;
        }
        return r;
    }
    // Puts the tap in front of the module's conversion; false when the module's is not found.
    static bool install(int part, int deleted) {
        along() = {part, deleted};
        host::binder::unregister_module("HULFREEP");
        int e = 0;
        own() = reinterpret_cast<Conversion>(host::binder::resolve("HULFREEP", "SH2LIBR", &e));
        if (!own()) return false;
        host::binder::register_routine("HULFREEP", "SH2LIBR", reinterpret_cast<void*>(&tap));
        return true;
    }
    static void remove() { host::binder::unregister_module("HULFREEP"); }
};

// A part that an earlier conversion deleted is skipped without a trace; a part that fails is
// listed as failed and the run goes on; progress lines come for the first part and every tenth,
// counted over all, failed and skipped parts printing none.
TEST_F(FreeConversion, SkippedPartsAndProgressLines) {
    std::vector<int> parts;
    for (int i = 1; i <= 21; ++i)
        parts.push_back(instance(i == 10 ? "F2BPLATE" : "F8MEMPHY", ("PART " + std::to_string(i)).c_str()));
    // Independent parts come back from the ordering in their order: the first converted is
    // parts[0]; parts[9], a plate of no geometry, fails; parts[19] goes with parts[12].
    int selection = 0, ier = 0;
    const int four = 4;
    gusini(&four, &selection, &ier);
    for (int p : parts) hulfreep_push(selection, p);
    ASSERT_TRUE(TakesAlong::install(parts[12], parts[19]));
    const Run r = convert(selection);
    TakesAlong::remove();
    free_list(&selection);
    ASSERT_EQ(r.status, 0) << r.ier;
    EXPECT_EQ(r.failed, std::vector<int>{parts[9]});
    ASSERT_EQ(r.result.size(), 2u * 19u);
    const std::vector<int> converted = parts_of(r.result);
    EXPECT_EQ(converted.front(), parts[0]);
    EXPECT_EQ(count(converted, parts[9]), 0);
    EXPECT_EQ(count(converted, parts[19]), 0);
    for (const std::string& line : body()) EXPECT_EQ(line.find("PART 20"), std::string::npos) << line;
    std::vector<std::string> lines;
    for (std::size_t at = r.out.find("Processing part"); at != std::string::npos; at = r.out.find("Processing part", at + 1))
        lines.push_back(r.out.substr(at, r.out.find('\n', at) - at));
    EXPECT_EQ(lines, (std::vector<std::string>{"Processing part  1 / 21"}));
}

// A large selection, every part in it twice, is sorted, ordered and converted in time that grows
// with its size, not with its square: four times the parts take about four times as long. The
// time is the thread's processor time, which other work on the machine does not lengthen.
TEST_F(FreeConversion, LargeSelectionStaysLinear) {
    const auto cpu_now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
    };
    auto seconds = [&](int n) {
        int selection = 0, ier = 0;
        const int four = 4;
        gusini(&four, &selection, &ier);
        std::vector<int> parts;
        for (int i = 0; i < n; ++i) parts.push_back(instance(i % 2 ? "F8MEMCUR" : "F8MEMPHY", ""));
        for (int round = 0; round < 2; ++round)
            for (int p : parts) hulfreep_push(selection, p);
        const double start = cpu_now();
        const Run r = convert(selection);
        const double took = cpu_now() - start;
        free_list(&selection);
        EXPECT_EQ(r.status, 0) << r.ier;
        EXPECT_EQ(parts_of(r.result), parts);
        return took;
    };
    const double small = seconds(4000), large = seconds(16000);
    // Scanning the lists once per part makes the ratio well above ten.
    EXPECT_LT(large, 8 * small) << small << " s, then " << large << " s";
}

// The model is compacted after each part while its storage runs short.
TEST_F(FreeConversion, ShortStorageCompactsTheModel) {
    const int a = instance("F2BPLATE", "A"), b = instance("F8MEMPHY", "B");
    host::model::slot(kModel)->free_space = {2000000000, 999999999};
    host::journal::record(true);
    const Run r = convert({a, b});
    ASSERT_EQ(r.status, 0) << r.ier;
    EXPECT_EQ(host::journal::count("GIMPLA"), 2);
    EXPECT_EQ(host::journal::count("GIDELT"), 2);
    EXPECT_EQ(host::journal::count("GIMTAS"), 2);
    host::model::slot(kModel)->free_space = {1000000000, 1000000000};
    host::journal::reset();
    host::journal::record(true);
    ASSERT_EQ(convert({a}).status, 0);
    EXPECT_EQ(host::journal::count("GIDELT"), 0);
}

// Supports and reference planes that no part depends on any more go at the end; one a part still
// stands on stays, and so does one that is no instance.
TEST_F(FreeConversion, UnusedSupportsDeleted) {
    const int used = instance("J7SURSUP", "USED SUPPORT");
    const int unused = instance("J7SURSUP", "UNUSED SUPPORT");
    const int plane = instance("J7UNSPRF", "UNUSED PLANE");
    const int split_plane = instance("J7SPLTRF", "UNUSED SPLIT");
    const int kept = object("J7SURSUP", "NO INSTANCE SUPPORT");
    const int plate = instance("F2BPLATE", "ON SUPPORT");
    dependency({{used, 1}, {plate, 0}});
    const Run r = convert({plate});
    ASSERT_EQ(r.status, 0) << r.ier;
    for (int o : {unused, plane, split_plane}) EXPECT_TRUE(gone(o)) << o;
    EXPECT_NE(objects::find({kModel, used}), nullptr);
    EXPECT_NE(objects::find({kModel, kept}), nullptr);
}

// A host call failing anywhere ends the command with its error: the failed list is handed over,
// the result list freed, no list left behind, and DELTA put back.
TEST_F(FreeConversion, EachHostFailureEndsTheCommand) {
    const int plate = instance("F2BPLATE", "PLATE");
    const int owner = instance("F2BPLATE", "OWNER");
    const int sub = instance("F2SUBPLA", "OWNER S1");
    objects::link({kModel, owner}, "HAS", "CONTAINS", {kModel, sub});
    // A split of a plate on no support makes no piece: nothing of the second pass is dated, so
    // each run's changes are rolled back whole.
    instance("J7SURSUP", "SUPPORT");
    int previous = 0, e = 0;
    const int five = 5;
    ibawmm("DELTA   ", &five, &previous, &e, 8);
    objects::checkpoint();
    int selection = list_of({plate, sub});
    const std::size_t lists = host::live_lists();
    each_call_failing([&](const std::string& routine, int nth) {
        SCOPED_TRACE(routine + " " + std::to_string(nth));
        int result = -1, failed = -1, ier = 0;
        ::testing::internal::CaptureStdout();
        const int status = j70clas(&kModel, &selection, &result, &failed, &ier);
        call_made();
        ::testing::internal::GetCapturedStdout();
        if (routine.empty()) {
            EXPECT_EQ(status, 0) << ier;
        } else if (status) {
            EXPECT_TRUE(reported_for(routine, ier)) << ier;
            EXPECT_EQ(result, 0);
        }
        // Only a failed list that could not be made is not handed over.
        if (!(routine == "GUSINI" && nth <= 3)) {
            EXPECT_NE(failed, 0);
        }
        free_list(&result);
        free_list(&failed);
        EXPECT_EQ(host::live_lists(), lists);
        // Only a failing restore leaves it, as the restore's failure is ignored.
        int now = 0;
        ibawmm("DELTA   ", &five, &now, &e, 8);
        if (!(routine == "IBAWMM" && nth == 2)) {
            EXPECT_EQ(now, 5);
        }
        gj0rjo();
    });
    free_list(&selection);
}

// ---- the whole command on functional parts

// A functional bulkhead and a functional stiffener on it (its slave), each converted into a free
// part by the module's own conversions.
class ConversionCommand : public FreeConversion {
protected:
    void SetUp() override {
        FreeConversion::SetUp();
        plate = functional_bulkhead("BULKHEAD FR30");
        member = functional_stiffener("BULKHEAD FR30 L1", plate);
    }
    // The name line of an object as the report writes it (blank-trimmed as read back).
    static std::string name_line(int o) {
        return std::string(host::trim("/       " + objects::find({kModel, o})->identifier));
    }
    int plate = 0, member = 0;
};

// The stiffener is converted before the bulkhead; each is replaced by a free part, finished,
// dated and reported, and the functional parts go.
TEST_F(ConversionCommand, SlaveThenMasterReplacedByFreeParts) {
    host::journal::record(true);
    const Run r = convert({plate, member});
    ASSERT_EQ(r.status, 0) << r.ier;
    EXPECT_TRUE(r.failed.empty());
    ASSERT_EQ(r.result.size(), 8u);
    const int new_member = r.result[0], new_plate = r.result[4];
    EXPECT_EQ(r.result, (std::vector<int>{new_member, -3, new_member, -1, new_plate, -3, new_plate, -1}));
    for (int o : {member, plate}) EXPECT_TRUE(gone(o)) << o;
    ASSERT_EQ(host::ship::members_made().size(), 1u);
    EXPECT_EQ(host::ship::members_made().front().member, new_member);
    ASSERT_EQ(host::ship::free_plates().size(), 1u);
    EXPECT_EQ(host::ship::free_plates().front().plate, new_plate);
    EXPECT_EQ(host::ship::free_plates().front().thickness, 12);
    for (int p : {new_member, new_plate}) EXPECT_TRUE(objects::marked({kModel, p}, "KVF2FREE")) << p;
    // The member is finished with its solid, which dates it; the plate's conversion gives its
    // solid to the new plate itself, and the plate is dated without one.
    const int solid = host::ship::geometry_word(kModel, new_member);
    EXPECT_NE(solid, 0);
    std::vector<std::string> dated;
    for (const auto& c : host::journal::calls())
        if (c.routine == "SH2DATE") dated.push_back(c.key);
    EXPECT_EQ(dated, (std::vector<std::string>{host::kernel::key_of({new_member, solid}), host::kernel::key_of({new_plate, 0})}));
    const auto b = body();
    ASSERT_GE(b.size(), 12u);
    EXPECT_EQ(std::vector<std::string>(b.begin(), b.begin() + 12),
              (std::vector<std::string>{"/ Part :", "/       BULKHEAD FR30 L1",
                                        "/       was a KVF part converted into a PNX part  :",
                                        name_line(new_member), "/       ----> Correctly converted to Free Part",
                                        "/", "/ Part :", "/       BULKHEAD FR30",
                                        "/       was a KVF part converted into a PNX part  :",
                                        name_line(new_plate), "/       ----> Correctly converted to Free Part",
                                        "/"}));
}

// The stiffener's conversion failing is reported, rolled back (the stiffener stays, no free
// member is left), and the bulkhead is converted all the same.
TEST_F(ConversionCommand, AFailedConversionIsReportedAndRolledBack) {
    host::journal::fail("GWWMEM3", 9100);
    const Run r = convert({plate, member});
    ASSERT_EQ(r.status, 0) << r.ier;
    EXPECT_EQ(r.failed, std::vector<int>{member});
    ASSERT_EQ(r.result.size(), 4u);
    EXPECT_EQ(r.result[1], -3);
    EXPECT_NE(objects::find({kModel, member}), nullptr);
    EXPECT_EQ(objects::find({kModel, plate}), nullptr);
    EXPECT_NE(objects::find({kModel, r.result[0]}), nullptr);
    EXPECT_TRUE(gone(plate));
    const auto b = body();
    ASSERT_GE(b.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(b.end() - 5, b.end()),
              (std::vector<std::string>{"/     1 part(s) failed during conversion", "/", "/ Part :",
                                        "/       BULKHEAD FR30 L1", "/       ----> Failed"}));
}

// A selection of every kind the command converts, in one run: the functional bulkhead and its
// stiffener replaced, a detail plate with a covered and collared hole finished in place, and a
// plate split through its sub-plate.
class WholeSelection : public ConversionCommand {
protected:
    void SetUp() override {
        ConversionCommand::SetUp();
        for (const char* c : {"J7PLATYP", "F2CXCOVE", "F2CXCOLL", "F2COLLAR", "J7SHETY0"}) objects::define_class(c);
        objects::define_class("J7SHETY1", "J7SHETY0");
        host::kernel::declare("GIWBOP", "", {});
        // The detail plate: 12 thick on a level face, with a 10 m by 4 m outline, located on its
        // support as a sheet.
        detail = instance("F2BPLATE", "DECK 3 DETAIL");
        objects::link({kModel, object("J7PLATYP")}, "HAS", "INHERITS", {kModel, detail});
        int occurrence = 0;
        objects::add_group({kModel, detail}, "F2THICKN", &occurrence);
        objects::set_attribute({kModel, detail}, "F2THICKN", occurrence, "F2THICKN", 12.0);
        objects::set_attribute({kModel, detail}, "F2THICKN", occurrence, "F2OREXTR", std::int64_t{1});
        const host::ship::PlaneData level{0, 1, 0, 0, 0, 1, 0, 0, 0};
        const int face = element(18);
        host::ship::set_geometry_word(kModel, detail, face);
        host::ship::set_plate_axes(kModel, detail, level);
        host::ship::set_face_contour(kModel, face, {4, level, 0, 1});
        host::ship::set_face_plane(kModel, face, level);
        host::ship::set_plate_contour(kModel, detail, {line({0, 0, 0}, {10000, 0, 0}), line({0, 0, 0}, {0, 4000, 0})});
        host::ship::set_part_box(kModel, detail, {0, 0, 0}, {10000, 4000, 12});
        host::ship::set_part_type(kModel, detail, "J7SHETY1");
        host::ship::set_support_element(kModel, detail, element(4));
        // Its hole, closed by a cover already a solid and ringed by a collar without representation.
        const int edge = line({1000, 1000, 0}, {1200, 1000, 0});
        int ier = 0;
        hole = objects::create(kModel, "F2BAHOLE", &ier, {}, {}, {}, edge);
        objects::link({kModel, detail}, "HAS", "CONTAINS", {kModel, hole});
        host::ship::set_contour_curves(kModel, hole, {edge});
        cover = object("F2COVER ", "DECK 3 COVER");
        cover_solid = element(17);
        host::ship::set_geometry_word(kModel, cover, cover_solid);
        collar = object("F2COLLAR", "DECK 3 COLLAR");
        cover_link = connection("F2CXCOVE", {hole});
        host::ship::set_reference_context(kModel, cover_link, {{cover, "F2COVER", 0}});
        collar_link = connection("F2CXCOLL", {hole});
        host::ship::set_reference_context(kModel, collar_link, {{collar, "F2COLLAR", 0}});

        // The plate split through its sub-plate, which carries a user attribute.
        const double plane[9] = {0, 1, 0, 0, 0, 1, 0, 0, 0};
        int support = 0;
        ASSERT_EQ(giwpln(&kModel, plane, &support, &ier), 0);
        owner = instance("F2BPLATE", "OWNER PLATE");
        host::ship::set_support_element(kModel, owner, support);
        sub = instance("F2SUBPLA", "OWNER PLATE S1");
        objects::link({kModel, owner}, "HAS", "CONTAINS", {kModel, sub});
        host::ship::set_contour(kModel, sub, {{1, element(2)}, {2, element(2)}});
        host::ship::set_thickness(kModel, sub, 8.0);
        objects::define_user_group("UHULL", "HULL DATA OF THE PART", "MONOVAL", {{"WEIGHT", "R", "Weight", "", {}}});
        objects::attach_user_group(kModel, sub, "UHULL");
        objects::set_user_value(kModel, sub, "UHULL", "WEIGHT", 250.0);
    }
    // The refresh a cover or collar was given (the first nine words of its ship-structure data).
    static std::vector<int> refreshed(int part) {
        int w[9] = {}, ier = 0;
        const int option = 11, read = 0;
        char text[8];
        sh2wrds(&kModel, &part, &option, &read, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8], text,
                &ier, sizeof text);
        return {w, w + 9};
    }
    // A prism of one component along a direction between limit planes whose origins lie at the
    // two ends given.
    static void expect_prism(int solid, const Vec& direction, const Vec& from, const Vec& to, const std::string& what) {
        const host::kernel::solids::Solid* s = host::kernel::solids::find(kModel, solid);
        ASSERT_NE(s, nullptr) << what;
        ASSERT_EQ(s->components.size(), 1u) << what;
        const auto& c = s->components[0];
        EXPECT_EQ(c.kind, host::kernel::solids::kPrism) << what;
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(c.direction[k], direction[k], 1e-12) << what;
            EXPECT_NEAR(c.limits[0][3 * k], from[k], 1e-12) << what;
            EXPECT_NEAR(c.limits[1][3 * k], to[k], 1e-12) << what;
        }
    }
    static bool contains(const std::vector<std::string>& lines, const std::vector<std::string>& block) {
        return std::search(lines.begin(), lines.end(), block.begin(), block.end()) != lines.end();
    }
    int detail = 0, hole = 0, cover = 0, cover_solid = 0, collar = 0, cover_link = 0, collar_link = 0, owner = 0,
        sub = 0;
};

TEST_F(WholeSelection, EachPartGetsItsSolidConnectionsCoversAndAttributes) {
    host::journal::record(true);
    const Run r = convert({plate, detail, sub, member});
    ASSERT_EQ(r.status, 0) << r.ier << r.out;
    EXPECT_TRUE(r.failed.empty());
    ASSERT_EQ(r.result.size(), 4u + 4u + 2u + 4u);
    std::map<int, std::size_t> first;  // each part's first entry in the result list
    std::vector<int> replacing;        // the new objects, in the order converted
    for (std::size_t i = r.result.size(); i-- > 0;) {
        if (r.result[i] > 0) first[r.result[i]] = i;
        if (r.result[i] == -3) replacing.insert(replacing.begin(), r.result[i + 1]);
    }
    ASSERT_EQ(replacing.size(), 2u);
    const int new_member = replacing[0], new_plate = replacing[1];
    ASSERT_EQ(host::ship::members_made().size(), 1u);
    EXPECT_EQ(host::ship::members_made().front().member, new_member);
    EXPECT_LT(first.at(new_member), first.at(new_plate)) << "slave first";
    ASSERT_EQ(first.count(detail), 1u);
    ASSERT_EQ(first.count(owner), 1u);
    const std::size_t split = first.at(owner);
    ASSERT_EQ(split, r.result.size() - 4);
    EXPECT_EQ(r.result[split + 1], -2);
    const int piece = r.result[split + 2];
    EXPECT_EQ(r.result[split + 3], -1);

    // The replaced bulkhead's free plate carries the bulkhead's solid: its contour between its
    // faces, 12 thick along the bulkhead's normal.
    expect_prism(host::ship::geometry_word(kModel, new_plate), {1, 0, 0}, {0, 0, 0}, {12, 0, 0}, "free plate");
    // The detail plate keeps its object and is finished with its own solid, its hole cut out, and
    // dated with it.
    EXPECT_EQ(r.result[first.at(detail) + 1], -1) << "not replaced";
    const int detail_solid = host::ship::geometry_word(kModel, detail);
    expect_prism(detail_solid, {0, 0, 1}, {0, 0, 0}, {0, 0, 12}, "detail plate");
    std::vector<std::string> dated;
    for (const auto& c : host::journal::calls())
        if (c.routine == "SH2DATE") dated.push_back(c.key);
    EXPECT_NE(std::find(dated.begin(), dated.end(), host::kernel::key_of({detail, detail_solid})), dated.end());
    EXPECT_EQ(host::journal::count("GIWBOP"), 1) << "the hole cut";

    // The detail plate's connections are put in order: it is located on its support.
    int located = 0;
    for (const auto& l : objects::related({kModel, detail}, "BELONGS", "LOG_LINK"))
        located += objects::find(l)->cls == "F2CXLOCR";
    EXPECT_EQ(located, 1);
    // Its hole's cover and collar are refreshed and freed of their cross-links; the cover keeps
    // its solid, the collar stays without representation.
    for (int l : {cover_link, collar_link}) EXPECT_EQ(objects::find({kModel, l}), nullptr) << l;
    for (int p : {cover, collar}) {
        EXPECT_NE(objects::find({kModel, p}), nullptr) << p;
        EXPECT_EQ(refreshed(p), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0, 0})) << p;
    }
    EXPECT_EQ(host::ship::geometry_word(kModel, cover), cover_solid);
    EXPECT_EQ(host::ship::geometry_word(kModel, collar), 0);
    EXPECT_NE(r.out.find(" <sh2cvso> GRR not a ditto :  " + std::to_string(cover_solid) + "\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(" <sh2cvso> GRR emptr\n"), std::string::npos) << r.out;

    // The piece of the split plate carries its sub-plate's user attribute; plate and sub-plate go.
    EXPECT_EQ(objects::user_value(kModel, piece, "UHULL", "WEIGHT"), objects::Value(250.0));
    EXPECT_TRUE(objects::find({kModel, piece})->marks.count("PHYSFREE"));
    for (int gone : {owner, sub, plate, member}) EXPECT_EQ(objects::find({kModel, gone}), nullptr) << gone;

    const auto b = body();
    EXPECT_TRUE(contains(b, {"/ Part :", "/       BULKHEAD FR30 L1", "/       was a KVF part converted into a PNX part  :",
                             name_line(new_member), "/       ----> Correctly converted to Free Part", "/"}));
    EXPECT_TRUE(contains(b, {"/ Part :", "/       BULKHEAD FR30", "/       was a KVF part converted into a PNX part  :",
                             name_line(new_plate), "/       ----> Correctly converted to Free Part", "/"}));
    EXPECT_TRUE(contains(b, {"/ Part :", "/       DECK 3 DETAIL", "/       ----> Correctly converted to Free Part", "/"}));
    EXPECT_TRUE(contains(b, {"/ Part :", "/       OWNER PLATE", "/       was a functional part converted in part(s):",
                             "/       OWNER PLATE S1", "/       end of functional part conversion", "/"}));
    ASSERT_GE(b.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(b.end() - 3, b.end()),
              (std::vector<std::string>{"/", "/     0 part(s) failed during conversion", "/"}));
}

// The object layer's DELTA value the command started with is the one it leaves, whether the
// conversions under it succeed or fail.
struct DeltaCase {
    const char* what;
    const char* failing;  // the host call that fails, none for a clean run
    std::size_t failed;   // parts that fail
};
void PrintTo(const DeltaCase& c, std::ostream* os) { *os << c.what; }
class DeltaKept : public ConversionCommand, public testing::WithParamInterface<DeltaCase> {};

TEST_P(DeltaKept, DeltaComesBackToWhatItWas) {
    const DeltaCase& k = GetParam();
    int previous = 0, ier = 0;
    const int one = 1;
    ibawmm("DELTA   ", &one, &previous, &ier, 8);
    if (k.failing) host::journal::fail(k.failing, 9100);
    const Run r = convert({plate, member});
    ASSERT_EQ(r.status, 0) << r.ier;
    EXPECT_EQ(r.failed.size(), k.failed);
    int now = 0;
    ibawmm("DELTA   ", &previous, &now, &ier, 8);
    EXPECT_EQ(now, 1);
}

INSTANTIATE_TEST_SUITE_P(Runs, DeltaKept,
                         testing::Values(DeltaCase{"converted", nullptr, 0}, DeltaCase{"member_failing", "GWWMEM3", 1},
                                         DeltaCase{"plate_failing", "GJ7CPL", 1}),
                         [](const testing::TestParamInfo<DeltaCase>& i) { return std::string(i.param.what); });

}  // namespace
}  // namespace hulfreep_test
