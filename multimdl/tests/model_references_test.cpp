// Models written through their references: zone objects made from references of each storage
// method, the model read from its place and written to another, copies that leave the origin,
// existing places kept, names stored as given and injected host failures that leave nothing
// half-made.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/errors/errors.h"
#include "host/mmsession/models.h"
#include "host/mmsession/objects.h"
#include "host/mmsession/references.h"
#include "host/globals/globals.h"
#include "host/model/model.h"
#include "host/model/routines.h"
#include "multimdl/multimdl.h"
#include "session_fixture.h"

namespace {

using mmdl_test::events;
using mmdl_test::install_event_routine;
using mmdl_test::lines_image;
using mmdl_test::set_variable;
using mmdl_test::variable;
namespace mm = host::mmsession;
namespace hm = host::model;
namespace fs = std::filesystem;

const host::Bound<decltype(mrefcre)> create_refs{"MULTIMDL", "MREFCRE"};
const host::Bound<decltype(mrefwri)> write_refs{"MULTIMDL", "MREFWRI"};
const host::Bound<decltype(mrefext)> extend{"MULTIMDL", "MREFEXT"};
const host::Bound<decltype(mrefadr)> address_refs{"MULTIMDL", "MREFADR"};
const host::Bound<decltype(gizdeno)> clean{"MULTIMDL", "GIZDENO"};
const host::Bound<decltype(mdlsxa)> set_axis{"MULTIMDL", "MDLSXA"};
const host::Bound<decltype(mdlaxs)> read_axis{"MULTIMDL", "MDLAXS"};

// The models in the host's model table.
int models_held() {
    int count = 0;
    for (int n = 1; n <= hm::kSlots; ++n) count += n != mm::kMetaModel && hm::slot(n) != nullptr;
    return count;
}

std::string field_refs(int zone, int item, const std::string& key) {
    for (const auto& [k, v] : mm::description(zone, item))
        if (k == key) return v;
    return "<none>";
}

class ModelReferencesTest : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        install_event_routine();
        dir_ = fs::temp_directory_path() / ("mref_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        SessionTest::TearDown();
    }
    // The place of a method's model named name: a file in the test folder for "FILE".
    std::string place(const std::string& method, const std::string& name) const {
        return method == "FILE" || method == "FILX" ? (dir_ / name).string() : name;
    }
    void keep(const std::string& method, const std::string& where, const std::vector<unsigned char>& img) {
        if (method == "FILE") {
            std::ofstream(where, std::ios::binary).write(reinterpret_cast<const char*>(img.data()), img.size());
        } else {
            mm::store(method, where, img);
        }
    }
    int made(const std::string& method, const std::string& where, int* ier, int buffer = 1) {
        const int len = int(where.size()), reuse = 0, memory[3] = {0, 0, 0};
        int zone = -1;
        const int r = create_refs(method.data(), &len, where.data(), &reuse, memory, &buffer, &zone, ier, 4, where.size());
        return r == 0 ? zone : -r;
    }
    int written(int zone, const std::string& method, const std::string& where, int option, int* ier) {
        const int len = int(where.size()), number = 0;
        return write_refs(&zone, &number, method.data(), &len, where.data(), &option, ier, 4, where.size());
    }
    fs::path dir_;
};

TEST_F(ModelReferencesTest, AModelOfEachMethodIsReadFromItsPlaceAndWrittenToItsNewOrigin) {
    for (const std::string method : {"FILE", "USER", "KWIL"}) {
        SCOPED_TRACE(method);
        const std::string from = place(method, "from.vlm"), to = place(method, "to.vlm");
        keep(method, from, lines_image(3));
        int ier = 0;
        const int zone = made(method, from, &ier);
        ASSERT_GT(zone, 0) << host::error_message(ier);
        const int code = method == "FILE" ? 1 : method == "USER" ? 2 : 4;
        EXPECT_EQ(mm::record_ints(zone, 2), (std::vector<int>{1, code, 1, 1}));
        events().clear();
        host::journal::reset();
        host::journal::record(true);
        ASSERT_EQ(written(zone, method, to, 0, &ier), 0) << host::error_message(ier);
        // The product-data descriptors are cleaned after a write to any other storage.
        EXPECT_EQ(host::journal::count("LDMDEB"), method == "KWIL" ? 0 : 1);
        host::journal::record(false);

        const auto back = mm::stored(method, to);
        ASSERT_TRUE(back.has_value());
        std::string why;
        const auto model = hm::read_image(*back, &why);
        ASSERT_TRUE(model) << why;
        EXPECT_EQ(hm::next_element(*model, hm::next_element(*model, hm::next_element(*model, 0, 2), 2), 2) != 0, true);
        EXPECT_EQ(field_refs(zone, 20, "REF"), to);
        EXPECT_EQ(field_refs(zone, 25, "REF"), "<none>");
        // The zone object first, then the number of the model written.
        EXPECT_EQ(events(), std::vector<std::string>{"AFT_WRIT " + std::to_string(zone) + " " +
                                                     std::to_string(mm::record_ints(zone, 401).at(5))});
        EXPECT_EQ(mm::open_descriptor_areas(), 0);
    }
}

TEST_F(ModelReferencesTest, ACopyLeavesTheOriginAndPostsNothing) {
    const std::string from = place("FILE", "from.vlm"), to = place("FILE", "copy.vlm");
    keep("FILE", from, lines_image(3));
    int ier = 0;
    const int zone = made("FILE", from, &ier);
    ASSERT_GT(zone, 0) << host::error_message(ier);
    events().clear();
    ASSERT_EQ(written(zone, "FILX", to, 0, &ier), 0) << host::error_message(ier);
    EXPECT_TRUE(fs::exists(to));
    EXPECT_EQ(field_refs(zone, 20, "REF"), from);
    EXPECT_EQ(field_refs(zone, 3, "REF"), to);
    EXPECT_TRUE(events().empty());
}

TEST_F(ModelReferencesTest, AnExistingFileWithoutOverwriteIsLeftUntouched) {
    const std::string from = place("FILE", "from.vlm"), to = place("FILE", "there.vlm");
    keep("FILE", from, lines_image(3));
    std::ofstream(to) << "keep me";
    int ier = 0;
    const int zone = made("FILE", from, &ier);
    ASSERT_GT(zone, 0);
    EXPECT_EQ(written(zone, "FILE", to, 0, &ier), 1);
    EXPECT_EQ(ier, mm::err::kPlaceTaken);
    std::ifstream in(to);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
    EXPECT_EQ(field_refs(zone, 20, "REF"), from);
    EXPECT_EQ(mm::open_brackets(), 0);
    EXPECT_EQ(mm::open_descriptor_areas(), 0);
}

TEST_F(ModelReferencesTest, NamesWithQuotesAndBlanksAreStoredAsGiven) {
    const std::string from = "it's a \"model\"; DROP TABLE X --  ", to = "  O'Brien's copy ";
    keep("USER", from, lines_image(3));
    int ier = 0;
    const int zone = made("USER", from, &ier);
    ASSERT_GT(zone, 0) << host::error_message(ier);
    ASSERT_EQ(written(zone, "USER", to, 0, &ier), 0) << host::error_message(ier);
    EXPECT_TRUE(mm::stored("USER", to).has_value());
    EXPECT_EQ(field_refs(zone, 20, "REF"), to);
}

TEST_F(ModelReferencesTest, AReferenceThatNamesNoModelMakesNoZoneObject) {
    keep("FILE", place("FILE", "x.vlm"), lines_image(3));
    const struct {
        std::string method, reference;
        int code;
    } cases[] = {{"USER", "nowhere", 6301},
                 {"FILE", place("FILE", "x.vlm") + std::string(1, '\0') + "tail", mm::err::kBadReference},
                 {"TAPE", "x", mm::err::kBadMethod},
                 {"FILE", place("FILE", "cut.vlm"), mm::err::kDamagedPlace}};
    // A model file cut short.
    auto cut = lines_image(3);
    cut.resize(cut.size() / 2);
    keep("FILE", place("FILE", "cut.vlm"), cut);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        int ier = 0;
        EXPECT_EQ(made(c.method, c.reference, &ier), -1);
        EXPECT_EQ(ier, c.code);
        EXPECT_EQ(mm::open_descriptor_areas(), 0);
    }
}

TEST_F(ModelReferencesTest, AHeldZoneObjectIsGivenBackAsItIs) {
    const int held = 4321, len = 4, reuse = 0, memory[3] = {}, buffer = 1;
    char ref[4];
    std::memcpy(ref, &held, 4);
    int zone = 0, ier = 0;
    EXPECT_EQ(create_refs("JOBJ", &len, ref, &reuse, memory, &buffer, &zone, &ier, 4, 4), 0);
    EXPECT_EQ(zone, held);
}

TEST_F(ModelReferencesTest, InjectedHostFailuresLeaveNothingHalfMade) {
    const struct {
        const char *method, *routine;
    } creations[] = {{"USER", "MREFMDA"}, {"USER", "MDMDEF"}, {"USER", "GMDWRI"},
                     {"USER", "MREFGEN"}, {"DBMS", "MDMLEC"}, {"USER", "MDAEND"}};
    for (const auto& c : creations) {
        SCOPED_TRACE(std::string(c.method) + " " + c.routine);
        keep(c.method, "a", lines_image(3));
        const int held = models_held();
        host::journal::fail(c.routine, 77);
        int ier = 0;
        EXPECT_LT(made(c.method, "a", &ier), 0);
        EXPECT_EQ(ier, 77);
        EXPECT_EQ(models_held(), held) << "a model loaded for the zone object goes with it";
        for (int e = 1; e < 40; ++e) {
            if (mm::object_live(e)) {
                EXPECT_TRUE(mm::description(e, 20).empty()) << e;
            }
        }
        // An area the host failed to end stays open.
        EXPECT_EQ(mm::open_descriptor_areas(), std::string(c.routine) == "MDAEND" ? 1 : 0);
        EXPECT_EQ(mm::open_brackets(), 0);
    }
    mm::reset();
    for (const char* routine : {"MREFMDA", "MDLWRI", "MDMDEF"}) {
        SCOPED_TRACE(routine);
        keep("USER", "b", lines_image(3));
        int ier = 0;
        const int zone = made("USER", "b", &ier);
        ASSERT_GT(zone, 0);
        host::journal::fail(routine, 78);
        EXPECT_EQ(written(zone, "USER", "c", 1, &ier), 1);
        EXPECT_EQ(ier, 78);
        EXPECT_EQ(field_refs(zone, 20, "REF"), "b");
        EXPECT_EQ(mm::open_descriptor_areas(), 0);
        EXPECT_EQ(mm::open_brackets(), 0);
    }
}

// A database reference opens the data-management session before the model is written: when that
// cannot be done (no database here), nothing is written and the origin stays.
TEST_F(ModelReferencesTest, ADatabaseWriteThatCannotOpenItsSessionWritesNothing) {
    for (const std::string method : {"DBMS", "DBMX"}) {
        SCOPED_TRACE(method);
        mm::store("DBMS", "wheel", lines_image(3));
        int ier = 0;
        const int zone = made("DBMS", "wheel", &ier);
        ASSERT_GT(zone, 0) << host::error_message(ier);
        host::journal::reset();
        host::journal::record(true);
        EXPECT_EQ(written(zone, method, "axle", 1, &ier), 1);
        EXPECT_NE(ier, 0);
        // The session was asked for before the model was written.
        EXPECT_EQ(host::journal::count("MDLWRI"), 0) << host::error_message(ier);
        EXPECT_EQ(host::journal::count("MREFMDA"), 0);
        EXPECT_FALSE(mm::stored("DBMS", "axle").has_value());
        EXPECT_EQ(field_refs(zone, 20, "REF"), "wheel");
        EXPECT_EQ(mm::open_descriptor_areas(), 0);
    }
}

TEST_F(ModelReferencesTest, AReferenceShownInTheWorkAreaIsReusedAndItsModelMadeCurrent) {
    keep("USER", "shown", lines_image(3));
    int ier = 0;
    const int zone = made("USER", "shown", &ier);
    ASSERT_GT(zone, 0) << host::error_message(ier);
    // A model object of the zone object is the active model of a number.
    const int model_object = mm::make_object(43, 1, 0, 0, zone), number = 3, flag = 0, value = 0;
    ASSERT_EQ(mdlact(&number, &model_object, &flag, &value, &ier), 0);
    const int other = 2;
    const double dimension = 1000, unit = 1;
    const int zero = 0;
    ASSERT_EQ(gimcrd(&other, &dimension, &unit, &zero, &zero, &zero, &ier), 0);
    ASSERT_EQ(hm::current(), other);

    const std::string where = "shown";
    const int len = int(where.size()), reuse = 1, memory[3] = {}, buffer = 1;
    int again = 0;
    const int last = hm::slot(mm::kMetaModel)->elements();
    ASSERT_EQ(create_refs("USER", &len, where.data(), &reuse, memory, &buffer, &again, &ier, 4, where.size()), 0);
    EXPECT_EQ(again, zone);
    EXPECT_EQ(hm::current(), number);
    EXPECT_EQ(hm::slot(mm::kMetaModel)->elements(), last) << "nothing is created";

    // A model that cannot be made current fails the reuse with an error of its own.
    host::journal::fail("MDLSWA", 1);
    EXPECT_EQ(create_refs("USER", &len, where.data(), &reuse, memory, &buffer, &again, &ier, 4, where.size()), 1);
    EXPECT_EQ(ier, mm::err::kNoHostModel);
    EXPECT_EQ(again, 0);
    EXPECT_EQ(hm::slot(mm::kMetaModel)->elements(), last);
}

// A model loaded only to be written is taken out of the model table again: writes of a model
// that is not loaded do not fill the table.
TEST_F(ModelReferencesTest, AModelLoadedForAWriteIsTakenOutAgain) {
    keep("USER", "cold", lines_image(3));
    int ier = 0;
    const int zone = made("USER", "cold", &ier, 0);
    ASSERT_GT(zone, 0) << host::error_message(ier);
    const int held = models_held();
    for (int i = 0; i < 2 * hm::kSlots; ++i) {
        ASSERT_EQ(written(zone, "USER", "w" + std::to_string(i), 1, &ier), 0) << i << " " << host::error_message(ier);
        EXPECT_EQ(models_held(), held) << i;
    }
    EXPECT_TRUE(mm::stored("USER", "w" + std::to_string(2 * hm::kSlots - 1)).has_value());
}

// The routine named in the error context stays the caller's; the allocation leaves the context's
// parameters alone too.
TEST_F(ModelReferencesTest, TheCallersNameStaysInTheErrorContext) {
    keep("USER", "m", lines_image(3));
    int ier = 0;
    const int zone = made("USER", "m", &ier, 0);
    ASSERT_GT(zone, 0) << host::error_message(ier);
    host::set_gmacer_name("G7MREA  ");
    host::gmacer().set_int_at(host::gm::kIntCount, 1);
    const int first = 5, second = 6;
    ASSERT_EQ(extend(&zone, &first, &second, &ier), 0) << host::error_message(ier);
    EXPECT_EQ(host::gmacer_name(), "G7MREA  ");
    EXPECT_EQ(host::gmacer().int_at(host::gm::kIntCount), 1);
    EXPECT_LT(made("USER", "nowhere", &ier), 0);
    EXPECT_EQ(ier, 6301);
    EXPECT_EQ(host::gmacer_name(), "G7MREA  ");
    EXPECT_EQ(written(zone, "USER", "m", 0, &ier), 1);
    EXPECT_EQ(ier, mm::err::kPlaceTaken);
    EXPECT_EQ(host::gmacer_name(), "G7MREA  ");
}

TEST_F(ModelReferencesTest, AllocatingRecordsTheMemoryValuesAndRestoresTheSessionVariable) {
    keep("USER", "m", lines_image(3));
    int ier = 0;
    const int zone = made("USER", "m", &ier, 0);
    ASSERT_GT(zone, 0) << host::error_message(ier);
    set_variable(31, 9);
    const int first = 5, second = 6;
    ASSERT_EQ(extend(&zone, &first, &second, &ier), 0) << host::error_message(ier);
    EXPECT_EQ(mm::record_ints(zone, 1)[0], 5);
    EXPECT_EQ(mm::record_ints(zone, 1)[1], 6);
    EXPECT_EQ(variable(31), 9);

    // A zone object without its allocation record.
    const int bare = mm::make_object(42, 1);
    EXPECT_EQ(extend(&bare, &first, &second, &ier), 1);
    EXPECT_EQ(ier, 280);
    EXPECT_EQ(host::gmacer().int_at(host::gm::kSoftError), 1);
    EXPECT_EQ(variable(31), 9);
    EXPECT_EQ(mm::open_descriptor_areas(), 0);
}

TEST_F(ModelReferencesTest, AZoneObjectNotLoadedIsLoadedWhenAddressed) {
    keep("USER", "far", lines_image(3));
    int ier = 0;
    const int zone = made("USER", "far", &ier, 0);
    ASSERT_GT(zone, 0);
    const int none = 0;
    int zone_out = 0, number = 0, current = 0, loaded = 0;
    ASSERT_EQ(address_refs(&none, &zone, &zone_out, &number, &current, &loaded, &ier), 0) << host::error_message(ier);
    EXPECT_EQ(zone_out, zone);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(hm::current(), number);
    EXPECT_NE(hm::slot(number), nullptr);
}

TEST_F(ModelReferencesTest, AWriteOutsideTheControlledPathIsWarnedOf) {
    keep("USER", "u", lines_image(3));
    int ier = 0;
    const int zone = made("USER", "u", &ier);
    ASSERT_GT(zone, 0);
    mm::uncontrolled_next_write();
    testing::internal::CaptureStdout();
    EXPECT_EQ(written(zone, "USER", "v", 1, &ier), 0) << host::error_message(ier);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("**  UNCONTROLLED METHOD ACCESS OF MODEL WRITING  "), std::string::npos);
    EXPECT_EQ(mm::messages(), (std::vector<std::pair<int, int>>{{669, 3}}));
}

TEST_F(ModelReferencesTest, ProductDataDescriptorsOfTheKnownTypesAreRemoved) {
    const int n = 4;
    const double dimension = 1000, unit = 1, a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    const int zero = 0;
    int ier = 0, line = 0, plain = 0;
    ASSERT_EQ(gimcrd(&n, &dimension, &unit, &zero, &zero, &zero, &ier), 0);
    ASSERT_EQ(hm::make_line(*hm::slot(n), a, 0, b, 0, &line), 0);
    ASSERT_EQ(hm::make_line(*hm::slot(n), b, 0, a, 0, &plain), 0);
    hm::set_product_descriptors(*hm::slot(n), line, {173, 199, 500});
    EXPECT_EQ(clean(&line, &ier), 0);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(hm::product_descriptors(*hm::slot(n), line), (std::vector<int>{500}));
    // A failing removal ends the routine with 0 and that removal's error; nothing else goes.
    hm::set_product_descriptors(*hm::slot(n), line, {174, 275});
    host::journal::fail("GIZDDEO", 77);
    EXPECT_EQ(clean(&line, &ier), 0);
    EXPECT_EQ(ier, 77);
    EXPECT_EQ(hm::product_descriptors(*hm::slot(n), line), (std::vector<int>{174, 275}));
    host::journal::record(true);
    // An element without descriptors ends through the failure exit, its error word untouched.
    EXPECT_EQ(clean(&plain, &ier), 1);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(host::journal::count("GIZDDEO"), 0);
}

int axis_elements(const hm::Model& m) {
    int count = 0;
    for (int e = hm::next_element(m, 0, 8); e != 0; e = hm::next_element(m, e, 8)) ++count;
    return count;
}

TEST_F(ModelReferencesTest, AKeptAxisIsLeftOutOfTheWrittenModelAndPutBack) {
    keep("USER", "axed", lines_image(3));
    int ier = 0;
    const int zone = made("USER", "axed", &ier, 0);
    ASSERT_GT(zone, 0);
    const int none = 0;
    int zone_out = 0, number = 0, current = 0, loaded = 0;
    ASSERT_EQ(address_refs(&none, &zone, &zone_out, &number, &current, &loaded, &ier), 0) << host::error_message(ier);
    const int before = axis_elements(*hm::slot(number));
    const double turned[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 0};
    const int unfixed = 0;
    ASSERT_EQ(set_axis(&number, mm::kIdentityPlacement, turned, &unfixed, &ier), 0) << host::error_message(ier);

    ASSERT_EQ(written(zone, "USER", "axed2", 1, &ier), 0) << host::error_message(ier);
    std::string why;
    const auto model = hm::read_image(*mm::stored("USER", "axed2"), &why);
    ASSERT_TRUE(model) << why;
    EXPECT_EQ(axis_elements(*model), before) << "the kept axis is not written";

    static const int kept = 2;
    int found = 0, fixed = -1;
    double axis[12] = {};
    ASSERT_EQ(read_axis(&number, &kept, &found, axis, &fixed, &ier), 0);
    EXPECT_EQ(found, 1);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(axis[i], turned[i], 1e-12) << i;
}

}  // namespace
