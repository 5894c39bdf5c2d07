/*
 * Drives three routines of MULTIMDL against a live scene and checks the update record (253) and
 * the origin description (item 20) they leave on a zone object. Before each test the fixture makes
 * a zone whose item 20 refers to a real file in a temporary directory. Tests add version items
 * with describe(), set the file's time with date_origin(), plant an earlier record, call the
 * routine and read the record back. Failure tests arm one host routine with journal::fail and
 * check that the earlier data survives. The helpers leave the error code in last_ier.
 */
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "host/endian.h"
#include "host/mmsession/models.h"
#include "host/mmsession/objects.h"
#include "host/mmsession/references.h"
#include "host/mmsession/update_state.h"
#include "host/model/routines.h"
#include "scene.h"

namespace {

namespace fs = std::filesystem;
namespace mm = host::mmsession;

inline const host::Bound<int(const int*, int*)> g7mupd{"MULTIMDL", "G7MUPD"};
// The trailing sizes are the lengths of the character arguments, in the same order as those
// arguments.
inline const host::Bound<int(const int*, const char*, const int*, const char*, int*, std::size_t,
                             std::size_t)>
    g7mupo{"MULTIMDL", "G7MUPO"};
inline const host::Bound<int(const int*, const int*, const char*, const int*, const char*, int*,
                             std::size_t, std::size_t)>
    g7mrorg{"MULTIMDL", "G7MRORG"};

// Written out here rather than shared with the routines, so a routine that moves the record to
// another number makes these tests fail.
constexpr int kRecordState = 253;
const int kKey = mm::kMetaModel;

// What record() read back: state is the first integer, or 0 when there is none, and words counts
// texts in units of eight characters.
struct Record {
    bool exists = false;
    int state = 0, words = 0;
    std::string texts;
};

class UpdateStateTest : public mmdl_test::SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The process id keeps test programs running at the same time out of each other's
        // directory. Tests of one process reuse the name, which works because TearDown removes the
        // directory.
        dir_ = fs::temp_directory_path() / ("g7mupd_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        origin_ = (dir_ / "origin.mdl").string();
        std::ofstream(origin_) << "model";
        zone = mm::make_object(42, 1);
        describe(20, "FILE", origin_);
    }
    void TearDown() override {
        // Checked after every test, so an area leaked on a failure path shows up even where the
        // test itself does not look.
        EXPECT_EQ(mm::open_descriptor_areas(), 0) << "a descriptor area was left open";
        fs::remove_all(dir_);
        SceneTest::TearDown();
    }

    // A description item of the zone object from a reference, with optional DATE and LOST fields.
    void describe(int item, const std::string& method, const std::string& ref,
                  const std::string& date = "", bool lost = false) {
        // The fields are gathered in a descriptor area and become the item only at mdmdef. A
        // failed ASSERT returns from this helper alone, and the calling test runs on.
        std::int64_t area = 0;
        int ier = 0, code = 0;
        char name[80];
        ASSERT_EQ(mdabeg(&area, &ier), 0);
        const int len = static_cast<int>(ref.size()), one = 1;
        ASSERT_EQ(mrefmda(method.data(), &len, ref.data(), &area, name, &code, &ier, 4, ref.size(),
                          sizeof name),
                  0);
        if (!date.empty()) {
            const int n = static_cast<int>(date.size());
            ASSERT_EQ(mdacre(&area, "DATE", "C", &one, &n, date.data(), &ier, 4, 1, date.size()),
                      0);
        }
        if (lost) {
            // Only the presence of LOST matters to g7mupd, which tests the found flag and not the
            // value.
            ASSERT_EQ(mdacre(&area, "LOST", "C", &one, &one, "1", &ier, 4, 1, 1), 0);
        }
        ASSERT_EQ(mdmdef(&zone, &item, &area, &ier), 0) << host::error_message(ier);
        ASSERT_EQ(mdaend(&area, &ier), 0);
    }
    // Dates the origin file at a UTC time given as "YYMMDDhh mm.ss" (years 00 to 64 in 2000).
    void date_origin(const std::string& d) {
        std::tm t{};
        // The pivot must match the one in century(): "26" gives tm_year 126, "99" gives 99, and 65
        // is the first year placed in the 1900s.
        const int yy = std::stoi(d.substr(0, 2));
        t.tm_year = (yy > 64 ? 1900 : 2000) + yy - 1900;
        t.tm_mon = std::stoi(d.substr(2, 2)) - 1;
        t.tm_mday = std::stoi(d.substr(4, 2));
        t.tm_hour = std::stoi(d.substr(6, 2));
        t.tm_min = std::stoi(d.substr(9, 2));
        t.tm_sec = std::stoi(d.substr(12, 2));
        // timegm reads the fields as UTC whatever the local zone, so the text expected in the
        // record does not depend on where the test runs. The second entry is the modification
        // time.
        const timeval tv[2] = {{timegm(&t), 0}, {timegm(&t), 0}};
        ASSERT_EQ(::utimes(origin_.c_str(), tv), 0);
    }
    Record record() const {
        Record r;
        // The counts go in as the room available and come back as the numbers read. 21 words is
        // the longest text g7mupo writes.
        int exists = 0, ni = 4, nr = 0, nd = 0, nt = 21, ints[4] = {}, ier = 0;
        float reals[1];
        double doubles[1];
        char texts[21 * 8];
        EXPECT_EQ(gmuppl("MULTIMOD", &ier, 8), 0);
        EXPECT_EQ(gmdrdv(&kKey, &zone, &kRecordState, &exists, &ni, ints, &nr, reals, &nd, doubles, &nt,
                         texts, &ier, 8),
                  0);
        r.exists = exists == 1;
        r.state = ni > 0 ? ints[0] : 0;
        r.words = nt;
        // A negative count would turn into a huge size in the cast, hence the lower bound of 0.
        r.texts.assign(texts, static_cast<std::size_t>(std::max(nt, 0)) * 8);
        return r;
    }
    void put_record(int state) const {
        const int ints[1] = {state};
        mm::write_record(zone, kRecordState, ints, {});
    }
    int update(int z) const {
        int ier = -1;
        const int r = g7mupd(&z, &ier);
        last_ier = ier;
        return r;
    }
    // Without a length the whole reference is meant. The routine receives this length and the
    // buffer size separately and keeps no more than the smaller.
    int upo(const std::string& method, const std::string& ref, int length = -1) const {
        const int len = length < 0 ? static_cast<int>(ref.size()) : length;
        int ier = -1;
        const int r =
            g7mupo(&zone, method.data(), &len, ref.data(), &ier, method.size(), ref.size());
        last_ier = ier;
        return r;
    }

    fs::path dir_;
    std::string origin_;
    int zone = 0;
    mutable int last_ier = 0;
};

// The cases reach each branch of origin_newer. For 99123123 against 03010100 the values are
// 99123.123 and 3010.1: the centuries differ, so the smaller number is the later date.
TEST_F(UpdateStateTest, UpdateRecordsTheOriginWhenNewer) {
    struct Case {
        const char *model, *origin;
        bool newer;
    } cases[] = {
        {"26122722 09.59", "26122722 10.00", true},   // same first eight: the minutes decide
        {"26122722 10.00", "26122722 10.00", false},  // the same date
        {"26122722 10.01", "26122722 10.00", false},
        {"26122621 10.00", "26122722 09.00", true},   // an earlier day
        {"99123123 00.00", "03010100 00.00", true},   // 1999 against 2003
        {"03010100 00.00", "99123123 00.00", false},  // 2003 against 1999
        {"99123123 59.59", "00010100 00.00", true},   // across the turn of the century
        {"64123123 00.00", "65010100 00.00", false},  // 65 is the first year read as 1900s
        {"65010100 00.00", "64123123 00.00", true},
    };
    for (const Case& c : cases) {
        put_record(7);  // an earlier state, replaced or removed
        describe(6, "FILE", "/v/6", c.model);
        date_origin(c.origin);
        ASSERT_EQ(update(zone), 0) << c.model << " " << host::error_message(last_ier);
        const Record r = record();
        // An origin that is not newer must remove the record, so the planted state 7 may not
        // survive either outcome.
        EXPECT_EQ(r.exists, c.newer) << c.model << " / " << c.origin;
        if (c.newer) {
            EXPECT_EQ(r.state, 1);
            ASSERT_EQ(r.words, 2);
            // The date has 14 characters and two words hold 16, which leaves two blanks.
            EXPECT_EQ(r.texts, std::string(c.origin) + "  ");
        }
    }
}

// Each wrong choice would show: the dates of items 6 and 8 are both later than the origin, so only
// item 7's date makes the origin newer.
TEST_F(UpdateStateTest, UpdateTakesTheFirstVersionNotLost) {
    date_origin("26122722 10.00");
    describe(6, "FILE", "/v/6", "26122723 00.00", true);  // lost: not the model's date
    describe(7, "FILE", "/v/7", "26122721 00.00");
    describe(8, "FILE", "/v/8", "26122800 00.00");  // a later version is not read
    ASSERT_EQ(update(zone), 0);
    EXPECT_EQ(record().state, 1);
}

// An origin without a date is a success that leaves the record alone, unlike an origin that is not
// newer, which removes it.
TEST_F(UpdateStateTest, UpdateOfAnUndatedOriginChangesNothing) {
    put_record(1);
    describe(6, "FILE", "/v/6", "26122722 10.00");
    fs::remove(origin_);  // the origin's place holds no file, hence no date
    ASSERT_EQ(update(zone), 0);
    const Record r = record();
    EXPECT_TRUE(r.exists);
    EXPECT_EQ(r.state, 1);
}

// With zone 0 the routine goes from the current model to its zone object, so the set-up needs a
// model, an object under the zone, and that model made current.
TEST_F(UpdateStateTest, UpdateOfTheCurrentModelUsesItsZoneObject) {
    host::model::put(1, host::model::make_model(1000.0, 1.0));
    const int mo = mm::make_object(43, 1, 0, 0, zone);
    int number = 1, ier = 0;
    ASSERT_EQ(host::mmsession::create_active(number, mo, &ier), 0);
    ASSERT_EQ(giuchg(&number, &ier), 0);
    describe(6, "FILE", "/v/6", "26122721 00.00");
    date_origin("26122722 10.00");
    ASSERT_EQ(update(0), 0) << host::error_message(last_ier);
    EXPECT_EQ(record().state, 1);
}

TEST_F(UpdateStateTest, UpdateOfADamagedDateFailsAndKeepsTheRecord) {
    put_record(1);
    // The X makes read_fixed give up, and this is found before record_state is reached, so the
    // planted state stays.
    describe(6, "FILE", "/v/6", "26X22722 10.00");
    date_origin("26122722 10.00");
    EXPECT_EQ(update(zone), 1);
    EXPECT_EQ(last_ier, 280);
    EXPECT_EQ(record().state, 1);
    EXPECT_EQ(mm::open_brackets(), 0);
}

TEST_F(UpdateStateTest, UpdateHostFailuresPassThroughAndKeepTheRecord) {
    describe(6, "FILE", "/v/6", "26122721 00.00");
    date_origin("26122722 10.00");
    // The routines stand in the order g7mupd reaches them. The test needs each armed failure to
    // hit one call only: the second MDAEND, from the destructor, and the second GMDWRI, which
    // restores the record, have to succeed.
    for (const char* routine : {"GMUPPL", "MDMSCA", "MDABEG", "MDMLEC", "MDAVAL", "MDMDAT",
                                "MDAEND", "GMDRDL", "GMDRDV", "GMDDEL", "GMDWRI"}) {
        // State 3 is one g7mupd does not write, so finding it afterwards proves that the old
        // record is back. It is planted before the failure is armed.
        put_record(3);
        host::journal::fail(routine, 9999);
        EXPECT_EQ(update(zone), 1) << routine;
        EXPECT_EQ(last_ier, 9999) << routine;
        EXPECT_EQ(mm::open_descriptor_areas(), 0) << routine;
        // A failing write puts the earlier record back.
        EXPECT_EQ(record().state, 3) << routine;
    }
}

TEST_F(UpdateStateTest, OriginStateRecordsAKeptOrLostReference) {
    // A file name of 100 characters takes the path past the 88 kept, however short the temporary
    // directory's own path is. The file must exist, or the reference would count as lost.
    const std::string long_ref = (dir_ / std::string(100, 'r')).string();
    std::ofstream(long_ref) << "model";
    struct Case {
        std::string method, ref;
        int state;
        std::string kept;  // the reference text the record keeps
    } cases[] = {
        {"FILE", origin_, 2, origin_},
        {"FILE", (dir_ / "gone.mdl").string(), 3, ""},
        {"FILE", long_ref, 2, long_ref.substr(0, 88)},
        {"USER", "nowhere", 3, ""},
    };
    for (const Case& c : cases) {
        put_record(1);
        ASSERT_EQ(upo(c.method, c.ref), 0) << c.ref << " " << host::error_message(last_ier);
        const Record r = record();
        EXPECT_EQ(r.state, c.state) << c.ref;
        if (c.state == 3) {
            EXPECT_EQ(r.words, 0) << c.ref;
            continue;
        }
        // The 168 characters are the method in bytes 0 to 3, the length in 4 to 7, the text from 8
        // on, and blanks to the end.
        ASSERT_EQ(r.words, 21) << c.ref;
        EXPECT_EQ(r.texts.substr(0, 4), c.method);
        // The stored length is that of the cut text, so the long reference gives 88 and not its
        // full length.
        EXPECT_EQ(host::load_be32(r.texts.data() + 4), c.kept.size()) << c.ref;
        EXPECT_EQ(r.texts.substr(8, c.kept.size()), c.kept);
        EXPECT_EQ(r.texts.find_first_not_of(' ', 8 + c.kept.size()), std::string::npos) << c.ref;
    }
}

TEST_F(UpdateStateTest, OriginStateHostFailuresKeepTheRecord) {
    // MREFMDA is not in the list because g7mupo puts its error aside and lets the lost check
    // decide.
    for (const char* routine :
         {"GMUPPL", "MDABEG", "MDAEND", "GMDRDL", "GMDRDV", "GMDDEL", "GMDWRI"}) {
        put_record(1);
        host::journal::fail(routine, 9999);
        EXPECT_EQ(upo("FILE", origin_), 1) << routine;
        EXPECT_EQ(last_ier, 9999) << routine;
        EXPECT_EQ(record().state, 1) << routine;
    }
    // A lost check that fails counts as lost.
    host::journal::fail("MDMLOST", 9999);
    EXPECT_EQ(upo("FILE", origin_), 0);
    EXPECT_EQ(record().state, 3);
}

TEST_F(UpdateStateTest, ADamagedUpdateRecordIsReplacedOrPutBackWhole) {
    // Record 253 as no routine writes it: no state first, and more values than it ever holds.
    const std::vector<int> ints(600, 0);
    const std::vector<double> doubles(700, 2.5);
    for (bool fails : {true, false}) {
        // Written afresh in each round, as the second round replaces it for good.
        mm::write_record(zone, kRecordState, ints, doubles);
        if (fails) host::journal::fail("GMDWRI", 9999);
        EXPECT_EQ(upo("FILE", origin_), fails ? 1 : 0);
        int exists = 0, ni = 0, nr = 0, nd = 0, nt = 0, ier = 0;
        // Only the counts are asked for, since record() has room for four integers and one double.
        ASSERT_EQ(gmdrdl(&kKey, &zone, &kRecordState, &exists, &ni, &nr, &nd, &nt, &ier), 0);
        EXPECT_EQ(exists, 1);
        EXPECT_EQ(ni, fails ? 600 : 1) << fails;
        EXPECT_EQ(nd, fails ? 700 : 0) << fails;
        if (!fails) {
            EXPECT_EQ(record().state, 2);
        }
    }
}

TEST_F(UpdateStateTest, NewOriginReplacesTheOriginDescription) {
    struct Case {
        std::string method, ref, title;
    } cases[] = {
        {"FILE", "/data/new.mdl", ""},
        {"KWIL", "lib/hull/block12", "block12"},
    };
    for (const Case& c : cases) {
        const int len = static_cast<int>(c.ref.size()), unused = 0;
        int ier = -1;
        ASSERT_EQ(
            g7mrorg(&zone, &unused, c.method.data(), &len, c.ref.data(), &ier, 4, c.ref.size()), 0)
            << host::error_message(ier);
        const auto d = mm::description(zone, 20);
        std::map<std::string, std::string> fields(d.begin(), d.end());
        EXPECT_EQ(fields["TYPE"], c.method);
        EXPECT_EQ(fields["REF"], c.ref);
        if (!c.title.empty()) {
            EXPECT_EQ(fields["TITL"], c.title + std::string(80 - c.title.size(), ' '));
        } else {
            // count() is used because operator[] would insert the missing field.
            EXPECT_EQ(fields.count("TITL"), 0u);
        }
    }
}

TEST_F(UpdateStateTest, NewOriginFailsAtTheFirstFailingCallKeepingTheOld) {
    const std::string ref = "lib/hull/block12";
    const int len = static_cast<int>(ref.size()), unused = 0;
    // The method is KWIL because G7MQNM is called for no other, and the title is added only there.
    // The old reference survives each failure since item 20 is replaced by MDMDEF, the last call
    // listed.
    for (const char* routine :
         {"MDABEG", "MDMLEC", "MDAVAL", "MREFMDA", "G7MQNM", "MDACRE", "MDMDEF"}) {
        host::journal::fail(routine, 9999);
        int ier = 0;
        EXPECT_EQ(g7mrorg(&zone, &unused, "KWIL", &len, ref.data(), &ier, 4, ref.size()), 1)
            << routine;
        EXPECT_EQ(ier, 9999) << routine;
        const auto d = mm::description(zone, 20);
        std::map<std::string, std::string> fields(d.begin(), d.end());
        EXPECT_EQ(fields["REF"], origin_) << routine;
        EXPECT_EQ(mm::open_descriptor_areas(), 0) << routine;
    }
    // A zone object without an origin description.
    const int bare = mm::make_object(42, 1);
    int ier = 0;
    EXPECT_EQ(g7mrorg(&bare, &unused, "KWIL", &len, ref.data(), &ier, 4, ref.size()), 1);
    EXPECT_NE(ier, 0);
}

}  // namespace
