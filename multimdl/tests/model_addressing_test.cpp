// A model addressed by its zone object: a routine run on a temporary copy written back, or on the
// model itself when it only consults; temporary models made and freed on every way out.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/journal/journal.h"
#include "host/mmsession/headers.h"
#include "host/mmsession/models.h"
#include "host/mmsession/objects.h"
#include "host/mmsession/references.h"
#include "host/mmsession/temporaries.h"
#include "host/model/model.h"
#include "multimdl/frame.h"
#include "multimdl/multimdl.h"
#include "scene.h"

namespace {

using mmdl_test::kIdentity;
using mmdl_test::lines_image;
using mmdl_test::SceneTest;
using mmdl_test::set_variable;
using mmdl_test::variable;
namespace mm = host::mmsession;
namespace hm = host::model;

const host::Bound<decltype(g7mrea)> read_model_addressing{"MULTIMDL", "G7MREA"};
const host::Bound<decltype(g7mswa)> swap_in_addressing{"MULTIMDL", "G7MSWA"};
const host::Bound<decltype(g7madr)> address_addressing{"MULTIMDL", "G7MADR"};

constexpr int kNumberAddressing = 5;

int lines_of(int n) {
    const hm::Model* m = hm::slot(n);
    if (!m) return -1;
    int count = 0;
    for (int e = hm::next_element(*m, 0, 2); e != 0; e = hm::next_element(*m, e, 2)) ++count;
    return count;
}

// What the routine saw, and what it is to do.
struct Seen {
    int calls = 0, number = 0, current = 0, variable = 0;
} seen;
int give_status = 0, give_error = 0;

// Adds a line to the current model, as a routine that changes the model it is given.
int add_line(const int* number, const int*, const std::int64_t*, int* status, int* ier) {
    ++seen.calls;
    seen.number = *number;
    seen.current = hm::current();
    seen.variable = variable(85);
    *status = give_status;
    if (give_error) {
        *ier = host::post_error(give_error);
        return 1;
    }
    hm::Model* m = hm::slot(hm::current());
    const double a[3] = {5, 5, 0}, b[3] = {6, 6, 0};
    int e = 0;
    *ier = m ? hm::make_line(*m, a, 0, b, 0, &e) : 1;
    return *ier != 0;
}

class ModelAddressing : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        seen = {};
        give_status = give_error = 0;
        int ier = 0;
        ASSERT_EQ(mdabeg(&area_, &ier), 0);
    }
    void TearDown() override {
        int ier = 0;
        mdaend(&area_, &ier);
        SceneTest::TearDown();
    }
    // Reads a stored model of n lines into the work area of kNumberAddressing; its model object.
    int read(const std::string& place, int lines, int kind = 0) {
        mm::store("USER", place, lines_image(lines));
        std::string ref = place;
        int len = int(ref.size()), number = kNumberAddressing, model_object = 0, ident_len = 0, ier = 0;
        const int reuse = 0, draw = 1, image = 0, options[5] = {};
        char ident[80];
        EXPECT_EQ(read_model_addressing(&number, "USER", &len, ref.data(), &reuse, options, kIdentity.data(),
                             &draw, &kind, &image, &model_object, &ident_len, ident, &ier, 4,
                             ref.size(), sizeof ident),
                  0)
            << host::error_message(ier);
        return model_object;
    }
    static int zone_of(int model_object) {
        const int key = mm::kMetaModel;
        int zone = 0, ier = 0;
        EXPECT_EQ(gmares(&key, &model_object, &zone, &ier), 0);
        return zone;
    }
    // A model object read, then put behind another one swapped in, so that its zone object has no
    // model in memory and none shows it as the active model.
    int behind() {
        const int first = read("first", 2);
        const int second = read("second", 3, 2);
        const int image = 0, axis = 0, number = kNumberAddressing;
        int ier = 0;
        EXPECT_EQ(swap_in_addressing(&number, &second, &image, &axis, &ier), 0) << host::error_message(ier);
        return zone_of(first);
    }
    static int memory_lines(int zone) {
        int type = 0, number = 0, overlays = 0, rank = 0, ier = 0;
        if (mdlinf(&zone, &type, &number, &overlays, &rank, &ier) || type != 1) return -1;
        return lines_of(number);
    }
    int run(int zone, std::array<int, 3> mode, int* ier) {
        return address_addressing(&zone, mode.data(), add_line, &area_, ier);
    }

    std::int64_t area_ = 0;
};

// A model in the work area is worked on through a copy that is written back, with bit 64 of
// session variable 85 set only while the routine runs.
TEST_F(ModelAddressing, AModelInTheWorkAreaIsChangedThroughATemporaryCopy) {
    struct Case {
        std::array<int, 3> mode;
        int status, added;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0, 1}, {{2, 10, 20}, 0, 1}, {{3, 2, 0}, 0, 1},
        {{4, 0, 0}, 0, 1}, {{0, 0, 0}, 2, 0},  // status 2: the copy is not written back
        {{7, 0, 0}, 0, 1},                     // a mode without a size record of its own
    };
    const int zone = zone_of(read("here", 1));
    set_variable(85, 3);
    const int entry = hm::current();
    for (const Case& c : cases) {
        const int before = lines_of(kNumberAddressing);
        SCOPED_TRACE(testing::Message() << "mode " << c.mode[0] << " status " << c.status);
        give_status = c.status;
        seen = {};
        int ier = -1;
        ASSERT_EQ(run(zone, c.mode, &ier), 0) << host::error_message(ier);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(seen.calls, 1);
        EXPECT_EQ(seen.number, mmdl::kTemporaryMarker);
        EXPECT_NE(seen.current, kNumberAddressing) << "the routine works on the copy";
        EXPECT_EQ(seen.variable, 3 | 64);
        EXPECT_EQ(variable(85), 3);
        EXPECT_EQ(lines_of(kNumberAddressing), before + c.added);
        EXPECT_EQ(hm::current(), entry);
        EXPECT_EQ(mm::open_temporaries(), 0);
        EXPECT_EQ(mm::open_brackets(), 0);
    }
}

// Mode 3 asks for room for the lines in use times mode(2); mode 4 for the model's capacity.
TEST_F(ModelAddressing, TheTemporaryIsSizedFromTheModel) {
    const int zone = zone_of(read("sized", 4));
    host::journal::record(true);
    int ier = 0;
    ASSERT_EQ(run(zone, {3, 2, 0}, &ier), 0) << host::error_message(ier);
    EXPECT_EQ(host::journal::count("MDLSWA"), 2) << "the model, then its copy";
    // A factor that takes the sizes past an integer is refused before a copy is made.
    EXPECT_EQ(run(zone, {3, 1 << 30, 0}, &ier), 1);
    EXPECT_EQ(ier, hm::err::kBadValue);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(mm::open_temporaries(), 0);
}

TEST_F(ModelAddressing, AConsultingRoutineWorksOnTheModelItself) {
    const int zone = zone_of(read("looked", 1));
    host::journal::record(true);
    set_variable(85, 1);
    int ier = 0;
    const int before = lines_of(kNumberAddressing);
    ASSERT_EQ(run(zone, {1, 0, 0}, &ier), 0) << host::error_message(ier);
    EXPECT_EQ(seen.number, kNumberAddressing);
    EXPECT_EQ(seen.current, kNumberAddressing);
    EXPECT_EQ(seen.variable, 1) << "no temporary, no bit";
    EXPECT_EQ(lines_of(kNumberAddressing), before + 1);
    EXPECT_EQ(host::journal::count("TEMPCRE") + host::journal::count("TEMPDEL"), 0);

    // Outside the work area: the consult marker, the model loaded from its reference and freed.
    const int away = behind();
    ASSERT_EQ(memory_lines(away), -1);
    host::journal::reset();
    host::journal::record(true);
    seen = {};
    ASSERT_EQ(run(away, {1, 0, 0}, &ier), 0) << host::error_message(ier);
    EXPECT_EQ(seen.number, mmdl::kConsultMarker);
    EXPECT_EQ(host::journal::count("MREFGEN"), 1);
    EXPECT_EQ(host::journal::count("TEMPCRE") + host::journal::count("TEMPDEL"), 0);
    EXPECT_EQ(memory_lines(away), -1);
    EXPECT_EQ(mm::open_brackets(), 0);
}

// A model out of the work area is loaded from its reference, changed through a copy and freed,
// unless the routine's status bit 1 keeps it; the loaded models are shown again after.
TEST_F(ModelAddressing, AModelOutsideTheWorkAreaIsLoadedAndFreed) {
    const int zone = behind();
    host::journal::record(true);
    int ier = 0;
    const int entry = hm::current();
    ASSERT_EQ(run(zone, {0, 0, 0}, &ier), 0) << host::error_message(ier);
    EXPECT_EQ(seen.number, mmdl::kTemporaryMarker);
    EXPECT_EQ(memory_lines(zone), -1) << "freed";
    // Each loaded model of the chain visited, the model current on entry current again.
    EXPECT_GE(host::journal::count("LDMBEG"), 1);
    EXPECT_EQ(host::journal::count("GIUCHG"), host::journal::count("LDMBEG") + 1);
    EXPECT_EQ(hm::current(), entry);

    give_status = 1;
    ASSERT_EQ(run(zone, {0, 0, 0}, &ier), 0) << host::error_message(ier);
    EXPECT_EQ(memory_lines(zone), 3) << "kept, with the routine's line written back";
    EXPECT_EQ(mm::open_temporaries(), 0);
    EXPECT_EQ(mm::open_brackets(), 0);
}

TEST_F(ModelAddressing, ModeFiveKeepsTheTemporaryAndNamesItInTheArea) {
    const int zone = zone_of(read("kept", 1));
    const int before = lines_of(kNumberAddressing);
    int ier = 0;
    ASSERT_EQ(run(zone, {5, 10, 10}, &ier), 0) << host::error_message(ier);
    ASSERT_EQ(mm::open_temporaries(), 1);
    char value[16];
    int found = 0;
    ASSERT_EQ(mdaval(&area_, "JTMP", value, &found, &ier, 4, sizeof value), 0);
    ASSERT_EQ(found, 1);
    const int temporary = std::stoi(std::string(value, sizeof value));
    EXPECT_EQ(lines_of(temporary), before + 1);
    EXPECT_EQ(lines_of(kNumberAddressing), before + 1);
    ASSERT_EQ(tempdel(&temporary, &ier), 0);

    // A temporary the area cannot name is not kept.
    host::journal::fail("MDACRE", 93);
    EXPECT_EQ(run(zone, {5, 10, 10}, &ier), 1);
    EXPECT_EQ(ier, 93);
    EXPECT_EQ(mm::open_temporaries(), 0);
}

TEST_F(ModelAddressing, ZoneObjectsThatCannotBeAddressedAreRefused) {
    const int zone = zone_of(read("refused", 1));
    const int before = lines_of(kNumberAddressing);
    struct Case {
        const char* what;
        std::vector<int> record;  // record 2 of the zone object, empty: none
        int ier, param;
    };
    const Case cases[] = {
        {"no reference record", {}, 280, 10},
        {"instantiated read-only", {0, 0, 2}, 6326, zone},
    };
    const auto saved = mm::record_ints(zone, 2);
    // Entered from a drawing model: every exit makes it current again.
    const int entry = kNumberAddressing;
    ASSERT_EQ(mdlswa(&entry), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.record.empty())
            mm::erase_record(zone, 2);
        else
            mm::write_record(zone, 2, c.record, {});
        int ier = 0;
        EXPECT_EQ(run(zone, {0, 0, 0}, &ier), 1);
        EXPECT_EQ(ier, c.ier);
        EXPECT_EQ(host::gmacer().int_at(host::gm::kInts), c.param);
        EXPECT_EQ(seen.calls, 0);
        EXPECT_EQ(lines_of(kNumberAddressing), before);
        EXPECT_EQ(hm::current(), entry);
        EXPECT_EQ(mm::open_temporaries(), 0);
        EXPECT_EQ(mm::open_brackets(), 0);
    }
    mm::write_record(zone, 2, saved, {});

    // A zone object whose reference holds a damaged model.
    const int away = behind();
    mm::store("USER", "first", {1, 2, 3});
    int ier = 0;
    EXPECT_EQ(run(away, {0, 0, 0}, &ier), 1);
    EXPECT_NE(ier, 0);
    EXPECT_EQ(seen.calls, 0);
    EXPECT_EQ(mm::open_temporaries(), 0);
}

// A routine that fails, and each host call made to fail in turn: the error reaches the caller,
// nothing temporary stays, the model loaded for the call is freed and the variable is put back.
TEST_F(ModelAddressing, EveryFailureLeavesNoTemporaryBehind) {
    const int zone = behind();
    const int entry = hm::current();
    set_variable(85, 0);
    give_error = 91;
    int ier = 0;
    EXPECT_EQ(run(zone, {0, 0, 0}, &ier), 1);
    EXPECT_EQ(ier, 91);
    EXPECT_EQ(variable(85), 0);
    EXPECT_EQ(mm::open_temporaries(), 0);
    EXPECT_EQ(memory_lines(zone), -1);
    give_error = 0;

    for (const char* routine :
         {"MDLAQRY", "MDLINF", "MREFGEN", "GMDRDV", "TEMPCRE", "TEMPUPD", "MDLSWA", "GIUCHG",
          "MDLQRY", "LDMBEG", "MDLWA", "TEMPDEL", "MDLDAL"}) {
        // The call's own last use of the routine.
        host::journal::reset();
        host::journal::record(true);
        ASSERT_EQ(run(zone, {0, 0, 0}, &ier), 0) << routine << ": " << host::error_message(ier);
        const int nth = host::journal::count(routine);
        SCOPED_TRACE(testing::Message() << routine << " call " << nth);
        ASSERT_GT(nth, 0);
        host::journal::reset();
        host::journal::fail(routine, 93, nth);
        const int r = run(zone, {0, 0, 0}, &ier);
        EXPECT_EQ(r, 1);
        EXPECT_NE(ier, 0);
        EXPECT_EQ(mm::open_temporaries(), 0);
        EXPECT_EQ(memory_lines(zone), -1);
        EXPECT_EQ(variable(85), 0);
        EXPECT_EQ(hm::current(), entry);
        EXPECT_EQ(mm::open_brackets(), 0);
    }
}

// The host failing to read or write session variable 85 around the routine fails the call,
// rather than running the routine without the bit or leaving the bit set unseen.
TEST_F(ModelAddressing, AVariableTheHostCannotKeepFailsTheCall) {
    const int zone = zone_of(read("bit", 1));
    struct Case {
        const char* what;
        int nth, result, calls, after;
    };
    const Case cases[] = {
        {"the read before", 1, 1, 0, 3},
        {"the write before", 2, 1, 0, 3},
        // The routine reads it once in between.
        {"the read after", 4, 0, 1, 3},
        {"the write after", 5, 1, 1, 3 | 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_variable(85, 3);
        seen = {};
        host::journal::reset();
        host::journal::fail("LDMVDYN", 93, c.nth, "85");
        int ier = 0;
        EXPECT_EQ(run(zone, {0, 0, 0}, &ier), c.result);
        EXPECT_EQ(ier, c.result ? mm::err::kSessionStep : 0);
        EXPECT_EQ(seen.calls, c.calls);
        EXPECT_EQ(variable(85), c.after);
        EXPECT_EQ(mm::open_temporaries(), 0);
        EXPECT_EQ(mm::open_brackets(), 0);
    }
}

// The header chain is read as outside input: links out of the area and rings that never come back
// to the first header are refused.
TEST(HeaderChain, ADamagedChainIsRefused) {
    constexpr std::size_t kWords = 4 * hm::kModelHeaderWords;
    const auto chain = [](std::vector<std::array<std::int64_t, 2>> headers, std::int64_t first,
                          std::vector<int>* numbers) {
        std::vector<hm::Word> vir(kWords);
        for (std::size_t i = 0; i < headers.size(); ++i) {
            hm::set_int(vir[i * hm::kModelHeaderWords + mm::header::kNext - 1], headers[i][0]);
            hm::set_int(vir[i * hm::kModelHeaderWords + mm::header::kNumber - 1], headers[i][1]);
        }
        return mm::header_chain(vir, first, numbers);
    };
    const std::int64_t h = hm::kModelHeaderWords;
    struct Case {
        const char* what;
        std::vector<std::array<std::int64_t, 2>> headers;  // next offset, number
        std::int64_t first;
        bool ok;
        std::vector<int> numbers;
    };
    const Case cases[] = {
        {"one model", {{0, 3}}, 0, true, {3}},
        {"a ring of three", {{h, 2}, {2 * h, 7}, {0, 4}}, 0, true, {2, 7, 4}},
        {"started inside", {{h, 2}, {2 * h, 7}, {0, 4}}, h, true, {7, 4, 2}},
        {"a loop that misses the first", {{h, 2}, {2 * h, 7}, {h, 4}}, 0, false, {}},
        {"past the end", {{h, 2}, {int64_t(kWords), 7}}, 0, false, {}},
        {"a negative offset", {{-8, 2}}, 0, false, {}},
        {"the first out of the area", {}, int64_t(kWords) - 8, false, {}},
        {"no slot number", {{0, 0}}, 0, false, {}},
        {"a number past the slots", {{0, hm::kSlots + 1}}, 0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> numbers;
        EXPECT_EQ(chain(c.headers, c.first, &numbers), c.ok);
        if (c.ok) {
            EXPECT_EQ(numbers, c.numbers);
        }
    }
}

}  // namespace

