// "Parm" played as a script: the view parameters panel built and filled from the view in work,
// which gives a view without a fillet code the drawing's default, then applied as it stands.
#include <string>

#include "host/drafting/view_parameters.h"
#include "host/drafting/view_records.h"
#include "view_test_fixture.h"
#include "vlk_test_paths.h"

namespace {

using viewtest::kModel;
namespace hd = host::dialogue;

class ParametersRoad : public viewtest::ViewTest {};

TEST_F(ParametersRoad, ThePanelIsFilledFromTheViewAndApplied) {
    start("draft D1\nbplane 0 0 0 1 0 0 0 1 0\nview 1 0 0 0 -50 50 50 -50\n", {});
    int ier = 0;
    const int view = views().at(0);
    viewtest::made_from_3d(view);
    ASSERT_EQ(gicvie(&kModel, &view, &ier), 0);
    setting("I4BID2  ", 3);
    setting("ILISTVUE", 1);
    ASSERT_EQ(hd::register_module("VIEWGEN", &ier), 0) << ier;
    const std::string script = viewtest::read_script(std::string(kScriptDir) + "/view_parameters.dlg");
    ASSERT_EQ(hd::play("VIEWGEN", script, "view_parameters.dlg", &ier), 0) << host::error_message(ier);
    std::string all;
    for (const auto& m : messages_) all += m + "\n";
    EXPECT_EQ(all.find("Error 9"), std::string::npos) << all;
    int code = 0;
    ASSERT_EQ(a10rfi(&kModel, &view, &code, &ier), 0);
    EXPECT_EQ(code, 103);
}

}  // namespace
