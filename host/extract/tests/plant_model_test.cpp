// A plant model's description read into the extraction stand-in: the piping tables, patterns
// and disciplines its plant statements keep in the object layer, and the element entries of each
// discipline.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "host/endian.h"
#include "host/extract/framework.h"
#include "host/extract/piping_tables.h"
#include "host/extract/plant_model.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/objects/attribute_tables.h"
#include "host/objects/objects.h"
#include "host/tests/model_fixture.h"

namespace {

namespace extract = host::extract;

// Handles are given out in the order of the statements: the two graphics take 2 and 3, the objects
// go on from 4. Later lines and the tests name them by these numbers, so a graphic or object put
// in earlier shifts every handle after it. Segment 5 runs between two nodes and segment 10 through
// three, both under pipe 4.
constexpr const char* kPlant =
    "graphic C_CYL 0 0 0 1000 0 0 0 30 0\n"      // 2
    "graphic C_CYL 5 5 -1 5 5 1 7 5 -1\n"        // 3
    "class PLTPIPE\nclass SEGMNTPI\nclass SEGMNTST SEGMNTPI\nclass EQUIP\nclass R6PHSGRR\nclass SETUP\n"
    "object PLTPIPE\n"                           // 4
    "object SEGMNTST\n"                          // 5
    "object EQUIP\n"                             // 6
    "object R6PHSGRR\nobject R6PHSGRR\n"         // 7, 8
    "object SETUP\n"                             // 9
    "segment 5 4 0 0 0 1000 0 0\n"
    "connection 5 CONNECTR R6FLUCTR 1000 0 0 1 0 0 number=2\n"
    "sizes 4 PIPESIZE PIPEOD 60.3 88.9\n"
    "represent 5 7 1 2\nrepresent 6 8 1 3\nrepresent 6 8 2 2\n"
    "discipline 9 piping 1\n"
    "extraction 9 SEGMNTST RTPGRRTP \"DOUBLE3D\"\nextraction 9 SEGMNTST O6CTLMOD 1\n"
    "extraction 9 RTPIPING RTPTVANG 0.02\n"
    "class SEGMNTBE SEGMNTPI\nclass PIPEPART\nclass FLANGE PIPEPART\nclass NOZZLE\nclass PIPE\n"
    "object SEGMNTBE\nobject FLANGE\nobject NOZZLE\nobject PIPE\n"  // 10 to 13
    "object R6PHSGRR\nobject R6PHSGRR\nobject R6PHSGRR\n"           // 14 to 16
    "segment 10 4 0 0 0 100 0 0 100 100 0\n"
    "represent 11 14 1 2\nrepresent 12 15 1 3\nrepresent 13 16 1 2\n"
    "class CABLETRY\nobject CABLETRY\nobject R6PHSGRR\nrepresent 17 18 1 3\n";  // 17, 18

// The object layer, the framework's settings and the piping tables are emptied before the
// description goes in and again afterwards. The fixture only puts the description; a test that
// needs the tables calls load_plant itself.
class PlantModel : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        host::objects::clear();
        extract::reset();
        extract::reset_piping_tables();
        put(1, kPlant);
    }
    void TearDown() override {
        extract::reset();
        extract::reset_piping_tables();
        host::journal::reset();
        host::objects::clear();
        ModelTest::TearDown();
    }
    static std::vector<std::array<int, 3>> entries(int list) {  // element, representation, object
        std::vector<std::array<int, 3>> out;
        int width = 0, count = 0, ier = 0;
        gusinf(&list, &width, &count, &ier);
        for (int i = 1; i <= count; ++i) {
            // The buffer takes entries of 28 bytes. Their words are big-endian, and the ones at
            // bytes 0, 4 and 16 are kept; positions in a list count from 1.
            unsigned char e[28];
            gusrea(&list, &i, e, &ier);
            out.push_back({int(host::load_be32(e)), int(host::load_be32(e + 4)), int(host::load_be32(e + 16))});
        }
        return out;
    }
    const int n_ = 1;
};

TEST_F(PlantModel, TheTablesComeFromTheObjectLayer) {
    std::string why;
    // On success the answer is the handle of the SETUP object, 9, and the reason stays empty; the
    // failure tests below get 0 and a reason.
    EXPECT_EQ(extract::load_plant(n_, &why), 9);
    EXPECT_EQ(why, "");
    const int segment = 5, object = 4, zero = 0;
    int ier = 0, pipe = 0, node[3] = {};
    EXPECT_EQ(gtbssp(&n_, &segment, &pipe, &ier), 0);
    EXPECT_EQ(pipe, 4);
    ASSERT_EQ(gtbssn(&n_, &segment, &node[0], &node[1], &node[2], &ier), 0);
    // A segment given by two points has no third node, which shows as 0.
    EXPECT_EQ(node[2], 0);
    double at[3] = {};
    ASSERT_EQ(gtbrnd(&n_, &node[1], at, &ier), 0);
    EXPECT_EQ((std::array<double, 3>{at[0], at[1], at[2]}), (std::array<double, 3>{1000, 0, 0}));
    ASSERT_EQ(gtbrnd(&n_, &node[0], at, &ier), 0);
    EXPECT_EQ((std::array<double, 3>{at[0], at[1], at[2]}), (std::array<double, 3>{0, 0, 0}));
    // A bend's three nodes, each a node of its own.
    const int bend = 10;
    int bent[3] = {};
    ASSERT_EQ(gtbssn(&n_, &bend, &bent[0], &bent[1], &bent[2], &ier), 0);
    const std::array<std::array<double, 3>, 3> corners{{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}};
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(gtbrnd(&n_, &bent[k], at, &ier), 0) << k;
        EXPECT_EQ((std::array<double, 3>{at[0], at[1], at[2]}), corners[std::size_t(k)]) << k;
        // The bend starts at (0, 0, 0), the same place as segment 5, yet its node differs: nodes
        // are not merged by position.
        EXPECT_NE(bent[k], node[0]);
        EXPECT_NE(bent[k], node[1]);
    }
    int points = 0;
    ASSERT_EQ(gtbscr(&n_, &segment, &zero, "CONNECTR", &points, &ier, 8), 0);
    ASSERT_NE(points, 0);
    // List entries are big-endian words, so the entry is read into a be_i32 and turned into a
    // plain int before it is passed on as a handle.
    host::be_i32 point;
    const int first = 1;
    ASSERT_EQ(gusrea(&points, &first, &point, &ier), 0);
    gusend(&points, &ier);
    char name[8];
    double pos[3], dir[3], vec[3];
    const int p = point;
    ASSERT_EQ(gtbrcr(&n_, &p, name, pos, dir, vec, &ier, 8), 0);
    EXPECT_EQ(std::string(name, 8), "R6FLUCTR");
    EXPECT_EQ(dir[0], 1.0);
    int number = 0;
    EXPECT_EQ(pu3gsid(&n_, &p, &number, &ier), 0);
    EXPECT_EQ(number, 2);
    int sizes = 0;
    ASSERT_EQ(gtbrae(&n_, &object, "PIPESIZE", "PIPEOD  ", &sizes, &ier, 8, 8), 0);
    int width = 0, count = 0;
    gusinf(&sizes, &width, &count, &ier);
    // The two numbers of the sizes line, 60.3 and 88.9, come back as two entries of one list.
    EXPECT_EQ(count, 2);
    gusend(&sizes, &ier);
    const int setup = 9;
    int answer = 0;
    EXPECT_EQ(g6ardis(&n_, &setup, "piping  ", &answer, &ier, 8), 0);
    EXPECT_EQ(answer, 1);
    // One handle, 0 at first, serves the three queries below, so the pattern list is made once and
    // freed once at the end. Each answer goes into an area of the setting's own kind: integer,
    // real or 8 characters.
    int patterns = 0, mode = 0;
    EXPECT_EQ(rtadpat(&n_, &patterns, "SEGMNTST", "O6CTLMOD", &mode, &ier, 8, 8), 0);
    EXPECT_EQ(mode, 1);
    double angle = 0;
    EXPECT_EQ(rtadpat(&n_, &patterns, "RTPIPING", "RTPTVANG", &angle, &ier, 8, 8), 0);
    EXPECT_EQ(angle, 0.02);
    char choice[8];
    EXPECT_EQ(rtadpat(&n_, &patterns, "SEGMNTST", "RTPGRRTP", choice, &ier, 8, 8), 0);
    EXPECT_EQ(std::string(choice, 8), "DOUBLE3D");
    if (patterns) gusend(&patterns, &ier);
}

// Piping gets the cylinders of the segment, the flange and the pipe, equipment the pump's first
// variant only and the nozzle's element; the other disciplines get the objects of neither, so
// that no object is drawn twice.
TEST_F(PlantModel, EachDisciplineGetsTheElementsOfItsObjects) {
    int ier = 0;
    // Each row is element, representation, object. From "represent 5 7 1 2" comes {2, 7, 5}:
    // object 5, representation 7, variant 1, element 2. Object 6 has variant 1 with element 3 and
    // variant 2 with element 2, and just {3, 8, 6} is expected. Object 17, the CABLETRY, is
    // neither piping nor equipment, so both U and H list it.
    for (const auto& [d, want] : std::vector<std::pair<char, std::vector<std::array<int, 3>>>>{
             {'P', {{2, 7, 5}, {2, 14, 11}, {2, 16, 13}}},
             {'E', {{3, 8, 6}, {3, 15, 12}}},
             {'U', {{3, 18, 17}}},
             {'H', {{3, 18, 17}}}}) {
        SCOPED_TRACE(d);
        int list = 0;
        ASSERT_EQ(extract::plant_entries(n_, d, &list, &ier), 0);
        EXPECT_EQ(entries(list), want);
        gusend(&list, &ier);
    }
}

TEST_F(PlantModel, AnIncompleteGroupIsNamed) {
    // A quoted text stands where the coordinate X needs a number, which counts as an incomplete
    // group.
    put(1, std::string(kPlant) + "value 5 R6NODE X \"x\"\n");
    std::string why;
    EXPECT_EQ(extract::load_plant(n_, &why), 0);
    EXPECT_EQ(why, "object 5: group R6NODE is incomplete");
}

// A number that is no handle, count or answer (out of range or not whole), however it came into
// the object layer, is named as the incomplete group it is in.
TEST_F(PlantModel, AWholeNumberOutOfRangeIsNamed) {
    // The rows miss in different ways: far beyond int (1e300), nearer to its limit of 2147483647
    // (3e9), a fraction (4.5) and a negative handle (-4).
    for (const auto& [line, group] : std::vector<std::pair<std::string, std::string>>{
             {"value 5 R6SEGMNT PIPE 1e300", "R6SEGMNT"},
             {"value 5 R6SEGMNT PIPE 99999999999", "R6SEGMNT"},
             {"value 5 R6SEGMNT PIPE 4.5", "R6SEGMNT"},
             {"value 5 R6SEGMNT PIPE -4", "R6SEGMNT"},
             {"value 5 R6CONPT NUMBER 1e40", "R6CONPT"},
             {"value 7 R6GRAPH ELEMENT 1e20", "R6GRAPH"},
             {"value 7 R6GRAPH VARIANT -1e20", "R6GRAPH"},
             {"value 9 O6DISCIP ANSWER 3e9", "O6DISCIP"}}) {
        SCOPED_TRACE(line);
        // SetUp runs once per test, not once per row, so each row clears the earlier load itself.
        host::objects::clear();
        extract::reset();
        extract::reset_piping_tables();
        put(1, std::string(kPlant) + line + "\n");
        std::string why;
        EXPECT_EQ(extract::load_plant(n_, &why), 0);
        // The object's number is the one character after "value ": in "value 5 R6CONPT NUMBER
        // 1e40" character 6 is 5. This works for one-digit handles only.
        EXPECT_EQ(why, "object " + line.substr(6, 1) + ": group " + group + " is incomplete");
    }
}

// The extraction reads each of its settings into an area of the setting's kind: a value of
// another kind (or a text longer than 8) is refused by name, a whole number for a real setting
// reads as that real.
TEST_F(PlantModel, ASettingOfAnotherKindIsNamed) {
    // O6OTHER has no kind that a message could name, so its number beyond int is reported as an
    // incomplete O6PATTRN group instead.
    for (const auto& [line, why] : std::vector<std::pair<std::string, std::string>>{
             {"extraction 9 SEGMNTST O6XTRACT \"x\"",
              "the setting O6XTRACT of SEGMNTST takes an integer"},
             {"extraction 9 SEGMNTST O6CTLMOD 1.5",
              "the setting O6CTLMOD of SEGMNTST takes an integer"},
             {"extraction 9 SEGMNTST O6CTLMOD 99999999999",
              "the setting O6CTLMOD of SEGMNTST takes an integer"},
             {"extraction 9 SEGMNTST O6OTHER 99999999999", "group O6PATTRN is incomplete"},
             {"extraction 9 RTPIPING RTPTVANG \"x\"",
              "the setting RTPTVANG of RTPIPING takes a real"},
             {"extraction 9 SEGMNTST RTPGRRTP 5",
              "the setting RTPGRRTP of SEGMNTST takes a text of 8 characters"},
             {"extraction 9 SEGMNTST RTPGRRTP \"DOUBLE3DX\"",
              "the setting RTPGRRTP of SEGMNTST takes a text of 8 characters"}}) {
        SCOPED_TRACE(line);
        host::objects::clear();
        extract::reset();
        put(1, std::string(kPlant) + line + "\n");
        std::string got;
        EXPECT_EQ(extract::load_plant(n_, &got), 0);
        EXPECT_EQ(got, "object 9: " + why);
    }
    host::objects::clear();
    extract::reset();
    // The description already sets RTPTVANG to 0.02; the added line comes later, and its value is
    // the one read back.
    put(1, std::string(kPlant) + "extraction 9 RTPIPING RTPTVANG 3\n");
    std::string got;
    EXPECT_EQ(extract::load_plant(n_, &got), 9);
    int patterns = 0, ier = 0;
    double angle = 0;
    EXPECT_EQ(rtadpat(&n_, &patterns, "RTPIPING", "RTPTVANG", &angle, &ier, 8, 8), 0);
    EXPECT_EQ(angle, 3.0);
    if (patterns) gusend(&patterns, &ier);
}

// A model file's object layer may hold a group without occurrences.
TEST_F(PlantModel, AGroupWithoutOccurrencesIsNamed) {
    std::map<int, host::objects::Object> objects;
    for (int h : host::objects::objects_of(n_)) objects.emplace(h, *host::objects::find({n_, h}));
    // The group keeps its key in the map and loses its occurrences, which differs from an object
    // without the group. The changed objects go back through an image, and read_image answers an
    // empty string when it took them.
    objects.at(5).groups[extract::kSegmentGroup].clear();
    ASSERT_EQ(host::objects::read_image(n_, host::objects::image_of(objects, {})), "");
    std::string why;
    EXPECT_EQ(extract::load_plant(n_, &why), 0);
    EXPECT_EQ(why, "object 5: group R6SEGMNT is incomplete");
}

TEST_F(PlantModel, TheListingNamesTheGraphicsAndThePlantGroups) {
    const std::string listing = host::model::print(*host::model::slot(n_)) + host::objects::print();
    // The expected counts match the description: two nodes of segment 5, one connection, and two
    // types with extraction settings (SEGMNTST and RTPIPING), although SEGMNTST has two settings.
    // The newline after each number makes sure that it prints as 60.3, with no further digits.
    for (const char* line : {"| C_CYL points (0 0 0) (1000 0 0) (0 30 0)", " 64:1 graphic ", "R6NODE(2)",
                             "R6CONPT(1)", "O6PATTRN(2)", "VALUE=60.3\n", "VALUE=88.9\n", "VALUE=0.02\n"})
        EXPECT_NE(listing.find(line), std::string::npos) << line << "\n" << listing;
}

}  // namespace
