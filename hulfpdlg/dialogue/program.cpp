// The free part tools dialogue program, written once with the monitor's program builder.
#include <iterator>
#include <string>
#include <vector>

#include "host/dialogue/fields.h"
#include "hulfpdlg/hulfpdlg.h"

namespace hulfpdlg {

namespace {

using host::dialogue::ProgramBuilder;

host::dialogue::Tables build() {
    ProgramBuilder b(std::vector<std::string>(std::begin(kRoutineNames), std::end(kRoutineNames)));

    // Start-up: the options, then the object layer of the tools.
    b.segment("", 0);
    b.begin_declarations();
    b.end_declarations();
    b.call("IBLXOPT");
    b.call("SHHFPIN");
    b.end_body();

    // The menu of the tools.
    b.segment("SHHFPM", 0);
    b.begin_declarations();
    b.items("SESSION1 PAN_TOOL REGION1 REGION2 COM_MENU COM_CANC COMMENTS BT_AECFP BT_SOLFP BT_SHOWA BT_TWEBS");
    b.items("BT_MNGVW BT_FLGTL BT_CHKTL BT_FLIP CHO_CANC");
    b.end_declarations();
    b.prologue();
    b.call("SHHFPP");
    b.end_body();

    b.segment("$CATALOG", 0);
    const int entry = b.token("SHHFPM  ");
    b.begin_declarations();
    b.variables(host::dialogue::kInteger, "$M1");
    b.end_declarations();
    b.op(host::dialogue::kCallback, -9);
    b.op(host::dialogue::kCall, -8);
    b.end_body();

    b.command_group({"item"});
    b.menu(1, 1, 1, 0, 1);
    b.menu_entries({1, -(host::dialogue::kMenuBase + entry)});
    return b.build();
}

}  // namespace

const host::dialogue::Tables& program_tables() {
    static const host::dialogue::Tables t = build();
    return t;
}

}  // namespace hulfpdlg
