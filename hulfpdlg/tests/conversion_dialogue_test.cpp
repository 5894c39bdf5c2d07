// The conversion tool played from the menu over solids of the ship fixture: Convert is taken only
// while the listed solids have the part types they need, and its results come after it.
#include <algorithm>
#include <string>

#include "host/journal/journal.h"

#include "hulfpdlg/tests/conversion_fixture.h"

namespace conversion_test {
namespace {

class ConversionDialogue : public ConversionFixture {
protected:
    void SetUp() override {
        ConversionFixture::SetUp();
        // The program's own variables and panels only.
        dlg::fields().clear();
        dlg::panels().clear();
        int ier = 0;
        ASSERT_EQ(dlg::register_module("HULFPDLG", &ier), 0) << host::error_message(ier);
    }
    std::string play(const std::string& script) {
        int ier = 0;
        if (dlg::play("HULFPDLG", script, "convert.dlg", &ier) == host::kOk) return {};
        const std::string why = host::error_message(ier);
        guerjo();
        return why;
    }
};

struct ConvertCase {
    const char* what;
    const char* types;  // the script's steps choosing part types
    bool taken;
};

TEST_F(ConversionDialogue, ConvertIsTakenOnlyWhileThePartTypesItNeedsAreGiven) {
    const ConvertCase cases[] = {
        {"no part type", "", false},
        {"a planar part type", "choose SEL_TY1\nanswer CHO_TYP PTYPESEL=J7PLPTY0\n", true},
        {"a surface part type", "choose SEL_TY2\nanswer CHO_TYP PTYPESEL=J7CUPTY0\n", true},
    };
    for (const ConvertCase& c : cases) {
        SCOPED_TRACE(c.what);
        host::journal::reset();
        host::journal::record(true);
        const int solid = prism("SOLID A");
        const std::string listed =
            std::string("menu item\nchoose BT_SOLFP\n") + c.types + "add COMP_SOL " + std::to_string(solid) + "\n";
        const std::string why = play(listed + "choose CONVERT\nchoose RES_VIEW\nchoose VICANCEL\nchoose CANCEL\n");
        std::size_t converted = 0;
        for (const auto& e : host::journal::calls()) converted += e.routine == "STEP" && e.key == "SHHSOFP";
        EXPECT_EQ(converted, c.taken ? 1u : 0u);
        if (c.taken) {
            EXPECT_EQ(why, "");
            const auto m = messages();
            EXPECT_NE(std::find(m.begin(), m.end(), line80("    1 CONVERTED PARTS").substr(0, 35)), m.end());
        } else {
            EXPECT_NE(why.find("CONVERT is not awaited here"), std::string::npos) << why;
        }
    }
}

}  // namespace
}  // namespace conversion_test
