// Dimension sets that list other sets, exported through WG1WRI in the concept mode: every
// dimension is written once, whether its set lies within another or two sets list each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "host/model/model.h"
#include "host/model/routines.h"
#include "import_fixture.h"

namespace {

namespace hm = host::model;

// The two points have to stay the last statements, because Dimensions finds them by counting back
// from the number of elements. The parameters are the state the dimensions are created with.
constexpr const char* kDrawing = R"(model 100000 1
draft A
bplane 0 0 0 1 0 0 0 1 0
view 1 0 0 0 -500 500 -400 400
param SPELRB real 2
param SDEPLR real 1
param SINNEN real 1 2
param UNBWHO int 0
param SPLCLB real 1
param SMODO6 int 1
param UVAPRE real 0.05 0.05 0.5 0.05 0.05 0.05
param SCHOA2 int 2 2 2 2 2 2 2 2
param SSYLO1 real 2.5 3 3.5 4 4.5 5 5.5 6 6.5 7 7.5 8 8.5
param SECHE1 real 1 1 1 1 1 1 1 1
param UGEHAU real 3.5
dpoint 0 0
dpoint 50 0
)";

// A test calls Dimensions, then Sets with the numbers returned, then Written. All three work on
// model 1, and Sets has to come directly before the export because it predicts element numbers
// from the current count.
class ExportDimensionSets : public export_test::ExportFixture {
  protected:
    ExportDimensionSets() : ExportFixture("dimsets") {}

    // Three distance dimensions between the two points, 8, 16 and 24 above them.
    std::vector<int> Dimensions() {
        Model(kDrawing);
        // Taken before any dimension is added, while the points at (0, 0) and (50, 0) are still
        // the last two elements.
        const int n = 1, zero = 0, p1 = hm::slot(1)->elements() - 1, p2 = p1 + 1;
        const double o[2] = {0, 0}, angle = 0.0;
        int kind[2] = {4, 3}, ier = 0;
        std::vector<int> dims(3);
        for (std::size_t k = 0; k < dims.size(); ++k) {
            const double at[2] = {25, 8.0 * static_cast<double>(k + 1)};
            // EXPECT, since ASSERT needs a function returning void.
            EXPECT_EQ(gycdbe(&n, &zero, kind, &zero, &angle, &zero, at, o, &zero, &p1, &p2, o, o,
                             &dims[k], &ier),
                      0);
        }
        return dims;
    }
    // Two sets of two members each; a member 0 stands for the other set.
    static void Sets(std::vector<int> first, std::vector<int> second) {
        hm::Model& m = *hm::slot(1);
        // The first set may list the second before that exists, so both numbers are worked out
        // ahead: with 20 elements in the model the sets become 21 and 22.
        const int a = m.elements() + 1, b = a + 1;
        for (auto* members : {&first, &second}) {
            // Word 0 stays zero, word 1 holds the member count and one word per member follows, so
            // two members take four words.
            std::vector<hm::Word> set(2 + members->size());
            hm::set32(set[1], 0, static_cast<int>(members->size()));
            // For {d[0], d[1]} and {0, d[2]} the 0 is in the second set and becomes a; a 0 in the
            // first set becomes b.
            for (std::size_t k = 0; k < members->size(); ++k)
                hm::set32(set[2 + k], 0, (*members)[k] ? (*members)[k] : members == &first ? b : a);
            int made = 0;
            ASSERT_EQ(
                hm::add_element(m, hm::kind::kAnnotation, hm::kind::kDimensionSetForm, set, &made),
                0);
        }
    }
    // The DIMENSIONs of the file written, by their definition points.
    std::vector<std::string> Written() {
        // The mode "concept" keeps dimensions as DIMENSION entities, which is what the reading
        // script lists.
        WriteDeclarations("VLKDXF.INITIALIZE.DLNAME STRING \"" + dir_ + "\"\n" +
                          "VLKDXF.INITIALIZE.LOG_DIRECTORY STRING \"" + dir_ + "\"\n" +
                          export_test::kTables + export_test::kStartModel +
                          "VLKDXF.GENERAL.MODE STRING \"concept\"\n"
                          "VLKDXF.EXPORT.DRAFT STRING \"model\"\n");
        const std::string file = dir_ + "/sets.dxf";
        Export(file);
        const std::string text = import_test::Output(
            ENTRY_PYTHON " " ENTRY_TEST_DIR "/dxf_dimensions.py '" + file + "'");
        EXPECT_NE(text.find("AUDIT 0\n"), std::string::npos) << text;
        std::vector<std::string> out;
        std::istringstream in(text);
        // Thirty characters from "def=" reach into the z value, enough to tell the three heights
        // apart.
        for (std::string line; std::getline(in, line);)
            if (line.rfind("DIM ", 0) == 0) out.push_back(line.substr(line.find(" def=") + 1, 30));
        // Sorting makes the comparison independent of the order in which the dimensions are
        // written.
        std::sort(out.begin(), out.end());
        return out;
    }
};

// In text order, so 8 comes after 16 and 24. Its shorter y leaves room for one more digit of z
// within the thirty characters.
const std::vector<std::string> kEachOnce = {"def=(50.000000,16.000000,0.000",
                                            "def=(50.000000,24.000000,0.000",
                                            "def=(50.000000,8.000000,0.0000"};

TEST_F(ExportDimensionSets, SetsListingEachOtherWriteEachDimensionOnce) {
    const std::vector<int> d = Dimensions();
    if (HasFatalFailure()) return;
    // Each set holds one dimension and the other set, so following members without end is possible
    // here. The third dimension is in neither set and still has to appear once.
    Sets({d[0], 0}, {d[1], 0});
    EXPECT_EQ(Written(), kEachOnce);
}

TEST_F(ExportDimensionSets, SetWithinASetWritesEachDimensionOnce) {
    const std::vector<int> d = Dimensions();
    if (HasFatalFailure()) return;
    // The first set is reached both on its own and through the second, which could write its two
    // dimensions twice.
    Sets({d[0], d[1]}, {0, d[2]});
    EXPECT_EQ(Written(), kEachOnce);
}

}  // namespace
