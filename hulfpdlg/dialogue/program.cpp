// The free part tools dialogue program, written once with the monitor's program builder: the
// start-up block, the seven tool dialogues, the menu that starts them and the catalogue.
//
// Declarations are records of the monitor's format: the object's name (15), its kind (21 object,
// 22 selection with its selection kind, 23 value), the attribute block (44, 9) with its attributes (133 kind, then 132
// token or 131 value), filters (50 type, 57 to 60 application name) and value kinds (33), closed
// by (0, 0). The waits are blocks of alternatives; an alternative closes on the stage the dialogue
// goes on at: its own block's stage to stay, a lower one to leave the step that opened the block.
// A wait for one event only (the end of a sub-dialogue, a confirmation) is a single awaited item.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "host/dialogue/fields.h"
#include "host/dialogue/monitor.h"
#include "hulfpdlg/hulfpdlg.h"

namespace hulfpdlg {

namespace {

using host::dialogue::kInteger;
using host::dialogue::kName;
using host::dialogue::kText;
using host::dialogue::ProgramBuilder;
namespace op = host::dialogue;

// Attribute kinds of the declarations.
constexpr int kPrompt = 46, kFormat = 18, kKeySpec = 14, kMode = 12, kModeText = 80;
// Selection kinds, and the mode of a multi-valued field (lists and their columns).
constexpr int kSingle = 1, kMultiValued = 1024, kPoints = 1028, kNextPick = 1029, kMultiPick = 1061;
constexpr std::string_view kShipObjects = "AEC_MDLR";  // application of the ship-structure objects

struct Attribute {
    int kind;
    std::string_view text;  // a token, or empty for a value
    int value = 0;
};
struct Filter {
    int type;
    bool ship = false;  // of the ship-structure application
};

std::string padded(std::string_view text, std::size_t width) {
    std::string s(text);
    s.resize(std::max(width, s.size()), ' ');
    return s;
}

class Program {
public:
    Program() : b_(std::vector<std::string>(std::begin(kRoutineNames), std::end(kRoutineNames))) {}

    ProgramBuilder& builder() { return b_; }

    // ---- Declarations --------------------------------------------------------------------------
    void declare(std::string_view name, int kind, const std::vector<Attribute>& attributes,
                 const std::vector<Filter>& filters = {}, const std::vector<int>& values = {}, int operand = 0) {
        b_.op(op::kItemName, b_.token(name));
        b_.op(kind, operand);
        b_.op(op::kTypeAt, b_.here() + 2);
        // The words that follow, the closing (0, 0) included.
        int words = 1 + 2 * int(attributes.size()) + int(values.size());
        for (const Filter& f : filters) words += f.ship ? 5 : 1;
        b_.op(op::kCount, words);
        for (const Attribute& a : attributes) {
            b_.op(op::kAttribute, a.kind);
            if (a.text.empty()) b_.op(op::kIntLiteral, a.value);
            else b_.op(op::kTextLiteral, b_.token(a.text));
        }
        for (const Filter& f : filters) {
            b_.op(op::kElementType, f.type);
            if (!f.ship) continue;
            for (int i = 0; i < 4; ++i)
                b_.op(57 + i, (int(std::uint8_t(kShipObjects[std::size_t(2 * i)])) << 8) |
                                  int(std::uint8_t(kShipObjects[std::size_t(2 * i + 1)])));
        }
        for (int v : values) b_.op(op::kField, v);
        b_.op(op::kEnd, 0);
    }
    // Sessions, panels, regions, commands, choices and information lines: a name and a prompt.
    void object(std::string_view name, std::string_view prompt = {}) {
        if (prompt.empty()) declare(name, op::kNoValueItem, {});
        else declare(name, op::kNoValueItem, {{kPrompt, prompt}});
    }
    // Each name of a blank-separated list.
    template <class F>
    static void each(std::string_view names, F declare_one) {
        std::size_t at = 0;
        while (at < names.size()) {
            const std::size_t end = std::min(names.find(' ', at), names.size());
            if (end > at) declare_one(names.substr(at, end - at));
            at = end + 1;
        }
    }
    void objects(std::string_view names) {
        each(names, [&](std::string_view n) { object(n); });
    }
    void integers(std::string_view names) {
        each(names, [&](std::string_view n) { declare(n, op::kVariable, {}, {}, {kInteger}); });
    }
    // "KEY INT" variables.
    void keys(std::string_view names) {
        each(names, [&](std::string_view n) { declare(n, op::kVariable, {{kKeySpec, "KEY INT"}}, {}, {kInteger}); });
    }
    // A value field of a format "(n)" with its prompt.
    void value(std::string_view name, std::string_view format, std::string_view prompt, int kind = kText) {
        if (prompt.empty()) declare(name, op::kVariable, {{kFormat, format}}, {}, {kind});
        else declare(name, op::kVariable, {{kFormat, format}, {kPrompt, prompt}}, {}, {kind});
    }
    // A list or list column: multi-valued, with its format or prompt where it has one.
    void column(std::string_view name, int kind, std::string_view format = {}, std::string_view prompt = {}) {
        std::vector<Attribute> a{{kMode, {}, kMultiValued}};
        if (!format.empty()) a.push_back({kFormat, format});
        if (!prompt.empty()) a.push_back({kPrompt, prompt});
        declare(name, op::kVariable, a, {}, {kind});
    }
    // A selection: its kind, its prompt (or mode text) and its filter.
    void selection(std::string_view name, int kind, std::string_view prompt, const std::vector<Filter>& filters,
                   bool mode_text = false) {
        declare(name, op::kSelection, {{mode_text ? kModeText : kPrompt, prompt}}, filters, {kInteger}, kind);
    }
    // A sub-dialogue call object: its call text, whose end is the object's event.
    void subdialogue(std::string_view name, std::string_view call) {
        declare(name, op::kNoValueItem, {{host::dialogue::kSubDialogue, call}});
    }

    // ---- Code ----------------------------------------------------------------------------------
    void call(std::string_view token) { b_.call(token); }
    void calls(std::initializer_list<std::string_view> tokens) {
        for (std::string_view t : tokens) b_.call(t);
    }
    // A step that runs when the current step is left.
    void on_leaving(std::string_view token) {
        const host::dialogue::CallToken c = host::dialogue::parse_call(token);
        if (!c.params.empty()) b_.op(op::kToken, b_.token(token));
        b_.op(op::kCallback, b_.routine_number(c.routine));
    }
    // The task routine `routine` on one variable: "TGKOBV0 (PAN_TOOL)".
    void task(std::string_view routine, std::string_view variable) { call(token_of(routine, variable)); }
    void task_on_leaving(std::string_view routine, std::string_view variable) {
        on_leaving(token_of(routine, variable));
    }
    // Sets an integer variable to 0 to 10.
    void set(std::string_view variable, int value) {
        if (value <= 9) {
            task("TGOSET" + std::to_string(value), variable);
            return;
        }
        // No task routine sets 10: the value is made of its tens and units digits.
        task("TGOSET1", "DIZAINE");
        task("TGOSET0", "UNITE");
        call(token_of("IBYVINT", std::string("DIZAINE,UNITE,").append(variable)));
    }

    void open(std::string_view item) { b_.open_item(item); }
    void close(int stage) { b_.close_item(stage); }
    void open_wait() { b_.open_block(); }
    void close_wait() { b_.close_block(); }
    // A dialogue: its block and then its declarations.
    void dialogue(std::string_view name) {
        b_.segment(name, 0);
        b_.begin_declarations();
    }
    // The declarations done, the monitor's standard opening.
    void opening() {
        b_.end_declarations();
        b_.prologue();
    }
    // The dialogue's top wait closed, the end of its code.
    void close_dialogue() {
        b_.close_block();
        b_.end_body();
    }
    // A Cancel or Exit choice of the wait.
    void cancel(std::string_view choice) {
        open(choice);
        end_sequence();
        close(1);
    }
    // Waits for the user to end a highlight; the step is left on any other event.
    void until_highlight_ends() {
        open("YESANA");
        close(0);
    }
    // The end sequence of a Cancel or Exit choice: -4, then -5 when it succeeds, then the end of
    // the dialogue when that succeeds.
    void end_sequence() {
        b_.op(op::kCall, -4);
        b_.open_answer_branch();
        b_.op(op::kCall, -5);
        b_.open_answer_branch();
        b_.op(op::kDialogueEnd, 0);
        b_.close_answer_branch();
        b_.close_answer_branch();
    }
    // A guard: the alternatives that `alternatives` writes are awaited only while the test succeeds.
    template <class F>
    void guarded(std::string_view test, F alternatives) {
        b_.predicate(test);
        b_.open_answer_branch();
        alternatives();
        b_.close_answer_branch();
    }

    static std::string token_of(std::string_view routine, std::string_view variables) {
        return padded(routine, 8).append("(").append(variables).append(")");
    }

private:
    ProgramBuilder b_;
};

// ---- Shared groups --------------------------------------------------------------------------------

enum class Tool { kTWeb, kViews, kOther };

// The objects of the host's multi-selection services.
void multi_selection_objects(Program& p, Tool tool) {
    const bool tweb = tool == Tool::kTWeb;
    const std::vector<Filter> filter{{181, true}, {tweb ? 176 : 180, true}};
    p.selection("MSTR1", kMultiPick, tweb ? "MSel PNX Members" : "MSel Free Part", filter);
    p.selection("MSTR2", kNextPick, tweb ? "Next members" : "Next Free Part", filter);
    p.object("SESSION2");
    p.selection("PNX_PROF", kMultiPick, tweb ? "Sel/Msel PNX shapes" : "Sel/Msel Free Part", filter);
    p.object("STOP_END", "YES:End");
    p.keys("STSE_PIL");
    p.object("STR2_MUL", tweb ? "Sel/Msel PNX Members" : "Sel/Msel Free Part");
    p.integers("MULTISEL NBSELECT NBTOTAL");
    if (!tweb) p.integers("MODE_SEL");
    p.declare("PILVTMP", op::kVariable, {{kKeySpec, "KEY IPILV1,IPILV2"}}, {}, {kInteger, kInteger});
    p.declare("PILVTMPS", op::kVariable, {{kKeySpec, "KEY IPILV1,IPILV2"}}, {}, {kInteger, kInteger});
    p.object("YESALL", "YES:ALL");
    if (tweb) return;
    p.object("YESANA", "Yes: Exit Highlight");
    p.object("YESMODEL", tool == Tool::kViews ? "Yes: All model will be switched $" : "Yes: All model will be analyed");
    p.integers("ANA_MODE PILE_HLT");
}

// The results panel and its report file.
void results_objects(Program& p, bool conversion, bool validation) {
    p.object("RES_VIEW", validation ? "View Results    " : "View Results");
    p.keys("RESULTOK");
    p.object("PAN_VIEW", conversion ? "Conversion Results" : "Flagging Results");
    p.column("LISTVIEW", kText, {}, "Conversion Results");
    p.column("COL_LINE", kText);
    p.object("CMD_VIEW");
    p.object("VICANCEL", "Cancel");
    p.value("EX_DIR", "(80)", "Input directory");
    p.value("FILENAME", "(80)", "File name");
    p.keys("WRITOP");
    p.declare("INPTYP", op::kVariable, {{kFormat, "(8)"}, {kKeySpec, "KEY TEXT"}}, {}, {kText});
    p.subdialogue("REPT_FIL", "HM566.ACQ_FN(WRITOP=>OPTION,INPTYP=>TYPE,FILENAME<=FILNAM,REPT_FIL<=$ENDCOM)");
    p.object("FILE");
    p.object("SAVE", "Save");
}

// The results view, an alternative of the tool's top wait (stage 1): PAN_VIEW shown and the tool's
// panel unavailable while the user saves the report lines to a file.
void results_view(Program& p, std::string_view tool_panel) {
    p.open("RES_VIEW");
    p.task("TGKOBV1", "PAN_VIEW");
    p.task("TGKAVL0", tool_panel);
    p.task_on_leaving("TGKAVL1", tool_panel);
    p.task_on_leaving("TGKOBV0", "PAN_VIEW");
    p.open_wait();
    p.open("FILE");
    p.open("REPT_FIL");
    p.task("TGKHLT", "FILENAME");
    p.close(0);
    p.close(2);
    p.open("SAVE");
    p.call("SHHSREP (FILENAME,COL_LINE)");
    p.close(2);
    p.open("VICANCEL");
    p.close(1);
    p.close_wait();
    p.close(1);
}

// The selection loop, as alternatives of the wait at `stage`: picks taken by MSTR1 then MSTR2;
// STOP_END runs the tool on the picked elements and YESALL (confirmed by YESMODEL where the tool
// asks it) on the whole model, both going on at `home`.
template <class Stop, class All>
void selection_loop(Program& p, int stage, int home, bool confirm, Stop stop, All all) {
    auto ends = [&] {
        p.open("STOP_END");
        stop();
        p.close(home);
        p.open("YESALL");
        if (confirm) {
            p.open("YESMODEL");
            all();
            p.close(0);
        } else {
            all();
        }
        p.close(home);
    };
    p.open("MSTR1");
    p.call("F4PMSL");
    p.on_leaving("F4VMSL");
    p.open_wait();
    p.open("MSTR2");
    p.call("F4PMSL");
    p.builder().op(op::kCallLast, p.builder().routine_number("F4NMSL"));
    p.close(stage + 1);
    ends();
    p.close_wait();
    p.close(stage);
    ends();
}

// ---- The dialogues ------------------------------------------------------------------------------

// Conversion of solids into free plates.
void conversion(Program& p) {
    p.dialogue("SHHSFP");
    p.object("PAN_SFP", "Solide To Free Plate");
    p.object("REGION01", "Free Plate Definition");
    p.objects("REGION02 REGION03 REGION04 REGION05 REGION06");
    results_objects(p, true, false);
    p.value("PART_TY1", "(30)", "Planar  Part Type");
    p.value("PART_TY2", "(30)", "Surface Part Type");
    p.column("PARTTYPE", kText, "(8)");
    p.value("PTYPESEL", "(8)", {});
    p.integers("PNL_LOC OFFSET");
    p.keys("LST_SIZ LST_WID DIZAINE UNITE");
    p.objects("SEL_TY1 SEL_TY2");
    p.subdialogue("CHO_TYP",
                  "HM565.CHAPTY(PNL_LOC=>PNL_LOC,LST_SIZ=>LST_SIZ,LST_WID=>LST_WID,OFFSET=>OFFSET,PARTTYPE=>KCLAC,"
                  "PTYPESEL<=MTYSEL,CHO_TYP<=$ENDCOM)");
    p.object("OPERATIO", "Operations to deactivate");
    p.object("OPE_FILL", "Fillet");
    p.object("OPE_DRAF", "Draft");
    p.object("OPE_CHAM", "Chamfer");
    p.object("OPE_THIC", "Thickness");
    p.selection("COMP_SOL", kNextPick, "Sel/Msel Solid/FreePlate/UserPart", {{33}});
    p.selection("EQU_SOL", kNextPick, "MSELW SOL", {{33}}, true);
    p.column("LIST_CMP", kInteger, {}, "Selected Solids");
    p.column("COLM_RES", kText, "(1)", "Results");
    p.column("COLM_CMP", kText, "(25)", "Solid Names");
    p.column("COLM_JEL", kInteger);
    p.column("COLM_AEC", kText, {}, "Corresponding PNX Free Plates");
    p.object("CMD_CNVT");
    p.object("CONVERT", "Convert");
    p.object("CANCEL", "Cancel");
    p.object("SELECTAL", "Select All");
    p.object("CLEANSEL", "Deselect All");
    p.opening();
    p.calls({"SHHSFPP", "SHHSFP1"});
    p.task("TGKOBV0", "PAN_VIEW");
    p.set("PNL_LOC", 2);
    p.set("OFFSET", 9);
    p.set("LST_SIZ", 7);
    p.set("DIZAINE", 3);
    p.set("UNITE", 0);
    p.set("WRITOP", 1);
    p.set("RESULTOK", 0);
    p.call("IBYVINT (DIZAINE,UNITE,LST_WID)");
    for (const char* c : {"COLM_CMP", "COLM_JEL", "COLM_AEC", "COLM_RES"}) p.task("TGORAL", c);
    p.task("TGORAZ", "FILENAME");
    p.task("TGKAVL0", "CONVERT");
    p.task("TGKAVL0", "RES_VIEW");

    constexpr const char* kColumns = "(EQU_SOL,COLM_CMP,COLM_JEL,COLM_AEC,COLM_RES)";
    p.open_wait();
    for (const auto& [choice, fill, target] : {std::tuple{"SEL_TY1", "SHHVTFP", "PART_TY1"},
                                               std::tuple{"SEL_TY2", "SHHVTFS", "PART_TY2"}}) {
        p.open(choice);
        p.call(fill);
        p.open("CHO_TYP");
        p.call(Program::token_of("SHHFCUO", std::string("PTYPESEL,").append(target)));
        p.task("TGKHLT", target);
        p.close(0);
        p.close(1);
    }
    for (const auto& [choice, first] : {std::pair{"SELECTAL", "SHHSSOL"}, std::pair{"CLEANSEL", "SHHDSOL"}}) {
        p.open(choice);
        p.call(std::string(first).append(" ").append(kColumns));
        p.call(std::string("SHHSLIS ").append(kColumns));
        for (const char* c : {"COLM_AEC", "COLM_RES", "COLM_CMP", "COLM_JEL"}) p.task("TGKHLT", c);
        p.close(1);
    }
    p.open("COMP_SOL");
    p.call("SHHSLIS (COMP_SOL,COLM_CMP,COLM_JEL,COLM_AEC,COLM_RES)");
    for (const char* c : {"COLM_CMP", "COLM_JEL", "COLM_AEC", "COLM_RES", "LIST_CMP"}) p.task("TGKHLT", c);
    p.close(1);
    p.open("LIST_CMP");
    p.task("TGORAL", "EQU_SOL");
    p.call("IBYOCJS (LIST_CMP,EQU_SOL)");
    p.call(std::string("SHHSLIS ").append(kColumns));
    p.task("TGKHLT", "COLM_CMP");
    p.task("TGORAZ", "EQU_SOL");
    for (const char* c : {"COLM_AEC", "COLM_RES", "COLM_JEL", "LIST_CMP"}) p.task("TGKHLT", c);
    p.close(1);
    p.guarded("SHHOKC", [&] {
        p.open("CONVERT");
        p.call("SHHSOFP (PART_TY1,PART_TY2,COLM_RES,COLM_JEL,COLM_AEC,COLM_CMP,COL_LINE)");
        p.task("TGKAVL1", "RES_VIEW");
        p.close(1);
    });
    results_view(p, "PAN_SFP");
    p.cancel("CANCEL");
    p.close_dialogue();
}

// T-web members from centre to side placement: no panel and no Cancel of its own.
void tweb_side(Program& p) {
    p.dialogue("SHHTWS");
    multi_selection_objects(p, Tool::kTWeb);
    p.opening();
    p.call("F4IMSL");
    p.on_leaving("F4DMSL");
    p.open_wait();
    selection_loop(p, 1, 1, false, [&] { p.call("SHHTWS"); }, [&] { p.call("SHHTWA"); });
    p.close_dialogue();
}

// Display of the placement axis of members and free shapes.
void placement_axis(Program& p) {
    p.dialogue("SHHSHA");
    p.object("PAN_SHA", "Show Axis");
    p.objects("REGION01 REGION02 CMD_SHOW");
    p.declare("SHOW_OPT", op::kVariable, {{kPrompt, "Axis Option:"}}, {}, {kName});
    p.object("PERM_AXS", "Permanent");
    p.object("TEMP_AXS", "Temporary");
    p.object("CANCEL", "Cancel");
    p.selection("PROF_SEL", kNextPick, "Sel/Msel Member/Free Shape", {{181, true}, {33}});
    p.opening();
    p.task("TGORAZ", "PROF_SEL");
    p.call("SHHSFP2");
    p.open_wait();
    // The switch changes with the user's choice; the step reads it when members are picked.
    p.builder().open_field("SHOW_OPT");
    p.builder().close_item(1);
    p.open("PROF_SEL");
    p.call("SHHMSHA (PROF_SEL,SHOW_OPT)");
    p.close(1);
    p.cancel("CANCEL");
    p.close_dialogue();
}

constexpr const char* kViewButtons[] = {"BT_SWDES", "BT_SWMAN", "BT_ANDES", "BT_ANMAN",
                                        "BT_ANFRE", "BT_ANPNX", "BT_ANALL", "BT_CVIEW"};

// The other buttons made unavailable for the step of `button`, available again when it is left.
template <class Range>
void lock_others(Program& p, std::string_view button, const Range& buttons) {
    for (std::string_view b : buttons)
        if (b != button) p.task("TGKAVL0", b);
    for (std::string_view b : buttons)
        if (b != button) p.task_on_leaving("TGKAVL1", b);
}

// Design and manufacturing view management.
void view_management(Program& p) {
    p.dialogue("SHHMNV");
    p.object("PAN_TOOL", "PNX Manage View");
    p.objects("REGION1 REGION2 COM_MENU COM_CANC");
    p.object("COMMENTS", padded("", 25));
    const std::pair<const char*, const char*> buttons[] = {
        {"BT_SWDES", "Switch to Design View"},     {"BT_SWMAN", "Switch to Manuf. View"},
        {"BT_ANMAN", "Shade only Manuf.   Parts"}, {"BT_ANDES", "Shade only Design   Parts"},
        {"BT_ANFRE", "Shade only Free     Parts"}, {"BT_ANPNX", "Shade only Associat Parts"},
        {"BT_ANALL", "Shade all           Parts"}, {"BT_CVIEW", "Compare view"}};
    for (const auto& [name, prompt] : buttons) p.object(name, padded(prompt, 25));
    p.object("CHO_CANC", "Cancel");
    multi_selection_objects(p, Tool::kViews);
    p.opening();
    p.calls({"SHHPMV", "F4IMSL"});
    p.open_wait();
    for (const auto& button_step : {std::pair{"BT_SWMAN", "SHHSWM"}, std::pair{"BT_SWDES", "SHHSWD"}}) {
        const char* button = button_step.first;
        const char* step = button_step.second;
        p.open(button);
        lock_others(p, button, kViewButtons);
        p.call("F4IMSL");
        p.open_wait();
        selection_loop(
            p, 2, 1, true,
            [&] {
                p.set("MODE_SEL", 0);
                p.call(step);
            },
            [&] {
                p.set("MODE_SEL", 1);
                p.call(step);
            });
        p.close_wait();
        p.close(1);
    }
    for (const auto& [button, mode] : {std::pair{"BT_ANDES", 1}, std::pair{"BT_ANMAN", 2}, std::pair{"BT_ANFRE", 3},
                                       std::pair{"BT_ANPNX", 4}, std::pair{"BT_ANALL", 5}}) {
        p.open(button);
        lock_others(p, button, kViewButtons);
        p.set("PILE_HLT", 0);
        p.set("ANA_MODE", mode);
        p.call("SHHSWR");
        p.on_leaving("SHHSWB");
        // The shading stands until the user ends the highlight.
        p.until_highlight_ends();
        p.close(1);
    }
    p.open("BT_CVIEW");
    lock_others(p, "BT_CVIEW", kViewButtons);
    p.open("PNX_PROF");
    p.call("SHHVCMP (PNX_PROF)");
    p.close(0);
    p.close(1);
    p.cancel("CHO_CANC");
    p.close_dialogue();
}

// The smart type list panel and the selections of the smart feature tool, which the validation
// tool declares as well.
void smart_type_objects(Program& p) {
    p.object("PAN_LIST", "Primitive type list");
    p.column("LIS_TYPE", kInteger, {}, "Allowed smart type");
    p.column("COL_TYPE", kText, "(16)");
    p.column("COL_NUMB", kInteger);
    p.object("COM_EXIT");
    p.object("CAN_LIST", " Cancel ");
    p.object("RES_LIST", " Reset current flag ");
    p.object("COM_VISU");
    p.object("SPC_RFRM", " Space reframe ");
    p.keys("NEG_ONE");
}
void smart_selections(Program& p) {
    const std::vector<Filter> parts = {{33}, {180, true}, {181, true}};
    p.selection("SEL_SOL", kSingle, "SEL SOL/ASKN/ASTG", parts, true);
    p.selection("VAR_SOL", kSingle, "Sel Free Part", parts);
    p.selection("VAR_PRM", kSingle, "Sel feature", {{124}});
    p.selection("RMVPOINT", kPoints, "MSELW PT", {{20}}, true);
}
void smart_options(Program& p) {
    p.object("OPTIONS", "Smart feature conversion options:");
    p.object("SUBASCUT", "Identify subtract operations as cutout");
    p.object("SPLASEND", "Identify split operations as cutback plane");
}

// Solid analysis into smart features.
void smart_features(Program& p) {
    p.dialogue("SHHFLT");
    smart_type_objects(p);
    p.object("PAN_SOLI", "Solide primitive analysis");
    p.object("NAME_INF", "Analysis of Part :");
    p.value("SOL_NAME", "(40)", "Name");
    p.value("SOL_VIEW", "(40)", "View");
    p.column("LIS_PRIM", kInteger, {}, "Solide analysis");
    p.column("COL_PRIM", kText, "(16)", "Feature name");
    p.column("COL_JPRI", kInteger);
    p.column("COL_SOTY", kText, "(16)", "SolidE type");
    p.column("COL_ACTI", kText, "(1)", "A");
    p.column("COL_FLAG", kText, "(16)", "Smart type");
    p.column("COL_VIEW", kText, "(1)", "V");
    p.column("COL_MODI", kText, "(1)", "M");
    p.column("COL_FLNB", kInteger);
    p.object("COM_FLAG");
    p.object("CLO_FLAG", " Close ");
    p.object("APP_FLAG", " Apply Flags");
    p.object("CAN_FLAG", " Cancel ");
    p.keys("PTEMP INT_ZERO");
    smart_selections(p);
    multi_selection_objects(p, Tool::kOther);
    results_objects(p, false, false);
    p.object("PAN_MENU", "Flag Tool Menu");
    p.object("BT_BATCH", "Batch Check");
    p.object("BT_SINGL", "Manual Flag");
    p.object("PAN_TOOL", "Solid_E to PNX Smart Feature");
    smart_options(p);
    p.object("CHO_CANC", "Cancel");
    p.opening();
    p.call("SHHTL");
    p.task("TGKOBV0", "PAN_LIST");
    p.task("TGKAVL0", "RES_LIST");
    p.call("SHHASF");
    p.task("TGKOBV0", "PAN_SOLI");
    constexpr const char* kRecord = "SHHSST  (SEL_SOL,LIS_TYPE,LIS_PRIM,COL_JPRI,COL_FLNB,COL_FLAG,COL_MODI)";
    p.open_wait();
    p.open("VAR_SOL");
    p.call("TGOCOP  (VAR_SOL,SEL_SOL)");
    p.call("SHHFSAP (SEL_SOL,SOL_NAME,COL_JPRI,COL_PRIM,COL_VIEW,COL_FLAG,COL_SOTY,COL_FLNB,COL_ACTI,COL_MODI)");
    p.task("TGKOBV1", "PAN_SOLI");
    p.on_leaving("IBLFHLT (SEL_SOL,INT_ZERO)");
    p.open_wait();
    p.open("LIS_PRIM");
    p.task("TGKAVL0", "RES_LIST");
    p.call("SHHCTP  (SEL_SOL,LIS_PRIM,RMVPOINT)");
    p.call("SHHSPL  (LIS_PRIM,SEL_SOL,PTEMP,COL_TYPE,COL_NUMB,COL_JPRI,COL_VIEW,COL_MODI)");
    p.task("TGKOBV1", "PAN_LIST");
    p.on_leaving("SHHDHP  (COL_JPRI,PTEMP)");
    p.on_leaving("SHHERA  (RMVPOINT)");
    p.task_on_leaving("TGKOBV0", "PAN_LIST");
    p.open_wait();
    p.open("LIS_TYPE");
    p.call(kRecord);
    p.task("TGKOBV0", "PAN_LIST");
    p.close(2);
    p.open("RES_LIST");
    p.call("TGOSET  (LIS_TYPE,NEG_ONE)");
    p.call(kRecord);
    p.task("TGKOBV0", "PAN_LIST");
    p.close(2);
    p.open("CAN_LIST");
    p.task("TGKOBV0", "PAN_LIST");
    p.close(2);
    p.open("SPC_RFRM");
    p.call("SHHSPR  (SEL_SOL,LIS_PRIM)");
    p.close(3);
    p.close_wait();
    p.close(2);
    p.open("VAR_PRM");
    p.task("TGORAZ", "LIS_PRIM");
    p.call("IBYOCSJ (VAR_PRM,LIS_PRIM)");
    p.task("TGKHLT", "LIS_PRIM");
    p.close(2);
    p.open("APP_FLAG");
    p.call("SHHAFP  (SEL_SOL,COL_JPRI,COL_FLNB,COL_MODI)");
    p.close(2);
    for (const char* c : {"CAN_FLAG", "CLO_FLAG"}) {
        p.open(c);
        p.task("TGKOBV0", "PAN_SOLI");
        p.close(1);
    }
    p.close_wait();
    p.close(1);
    p.close_dialogue();
}

// The shading buttons of the validation tool, with their analysis modes.
struct Shading {
    const char* button;
    const char* prompt;
    int mode;
};
constexpr Shading kShadings[] = {
    {"BT_SHNU", "Shade free parts with non updated solid", 1},
    {"BT_SHUF", "Shade free parts with unknown features", 2},
    {"BT_SHER", "Shade free parts with erroneous features", 4},
    {"BT_SHWB", "Shade free parts with incorrect bevel", 3},
    {"BT_SHIB", "Shade free parts with incorrect branch", 7},
    {"BT_SHDB", "Force delete manually created branch", 8},
    {"BT_SHWS", "Shade free parts with incorrect support", 9},
    {"BT_SHRS", "Repair free parts with incorrect support", 10},
    {"BT_SHAL", "Shade / Unhighlight All", 5},
    {"BT_FOUP", "Force update non updated free parts", 6},
};
// The shading buttons that each shading step locks.
constexpr const char* kShadeLocked[] = {"BT_SHNU", "BT_SHUF", "BT_SHWB", "BT_SHER", "BT_SHAL"};

// Validation of free parts and the checking report.
void validation(Program& p) {
    p.dialogue("SHHCFT");
    p.object("PAN_TOOL", "Free Part Validation Tool");
    p.object("CHO_CANC", "Exit");
    p.object("CMD_SHAD");
    multi_selection_objects(p, Tool::kOther);
    results_objects(p, false, true);
    p.object("INFO_DUM", " ");
    for (const Shading& s : kShadings) p.object(s.button, padded(s.prompt, 41));
    p.object("BT_REPOR", padded("Run checking report", 21));
    smart_type_objects(p);
    p.keys("PTEMP INT_ZERO");
    smart_selections(p);
    smart_options(p);
    // The tens and units digits that make the analysis mode 10.
    p.keys("DIZAINE UNITE");
    p.opening();
    p.call("SHHPFLT");
    p.task("TGKOBV1", "PAN_TOOL");
    p.call("SHHSFP1");
    p.task("TGKOBV0", "PAN_VIEW");
    p.call("F4IMSL");
    p.set("WRITOP", 1);
    p.task("TGORAZ", "FILENAME");
    p.task("TGKAVL0", "RES_VIEW");
    p.set("INT_ZERO", 0);
    p.open_wait();
    p.cancel("CHO_CANC");
    p.open("BT_REPOR");
    p.call("F4IMSL");
    p.open_wait();
    auto report = [&](int mode_sel) {
        p.set("MODE_SEL", mode_sel);
        p.set("ANA_MODE", 0);
        p.call("SHHFLG  (ANA_MODE,COL_LINE)");
        p.task("TGKAVL1", "RES_VIEW");
    };
    selection_loop(p, 2, 1, true, [&] { report(0); }, [&] { report(1); });
    p.close_wait();
    p.close(1);
    results_view(p, "PAN_TOOL");
    for (const Shading& s : kShadings) {
        p.open(s.button);
        if (std::string_view(s.button) == "BT_SHNU") {
            lock_others(p, s.button, std::initializer_list<std::string_view>{"BT_SHUF", "BT_SHWB", "BT_SHER", "BT_SHAL"});
        } else {
            lock_others(p, s.button, kShadeLocked);
            p.set("PILE_HLT", 0);
        }
        p.set("ANA_MODE", s.mode);
        p.set("MODE_SEL", 1);
        p.call("SHHFLG  (ANA_MODE,COL_LINE)");
        // The shading stands until the user ends the highlight.
        p.until_highlight_ends();
        p.close(1);
    }
    p.close_dialogue();
}

// Flip of the support plane of free parts.
void flip(Program& p) {
    p.dialogue("SHHFSP");
    p.object("PAN_TOOL", "Flip Part Support Plane");
    p.objects("REGION1 REGION2 REGION05 REGION06 CMD_CANC");
    p.object("CHO_CANC", "Exit");
    p.keys("PTEMP INT_ZERO SHOW_RES");
    multi_selection_objects(p, Tool::kOther);
    results_objects(p, false, false);
    p.opening();
    p.call("F4IMSL");
    p.set("WRITOP", 1);
    p.task("TGORAZ", "FILENAME");
    p.set("INT_ZERO", 0);
    p.set("SHOW_RES", 0);
    p.call("SHHPFSP");
    p.task("TGKOBV1", "PAN_TOOL");
    p.call("SHHSFP1");
    p.task("TGKOBV0", "PAN_VIEW");
    p.on_leaving("SHHRPIL (STSE_PIL)");
    auto flip_parts = [&] {
        p.call("SHHFSP  (INT_ZERO,COL_LINE)");
        p.set("SHOW_RES", 1);
        p.on_leaving("F4IMSL");
    };
    p.open_wait();
    selection_loop(
        p, 1, 1, true,
        [&] {
            p.set("MODE_SEL", 0);
            flip_parts();
        },
        [&] {
            p.set("MODE_SEL", 1);
            flip_parts();
        });
    p.cancel("CHO_CANC");
    p.guarded("TGIOK1  (SHOW_RES)", [&] { results_view(p, "PAN_TOOL"); });
    p.close_dialogue();
}

// The menu "PNX Free Part Tools": each tool runs as a sub-dialogue while PAN_TOOL is hidden.
void menu(Program& p) {
    p.dialogue("SHHFPM");
    p.object("SESSION1");
    p.object("PAN_TOOL", "PNX Free Part Tools");
    p.objects("REGION1 REGION2");
    const std::pair<const char*, const char*> tools[] = {
        {"BT_SOLFP", "SO_TO_FP"}, {"BT_AECFP", "PNXTO_FP"}, {"BT_TWEBS", "TWEBSIDE"}, {"BT_SHOWA", "SHOWAXIS"},
        {"BT_MNGVW", "MNGTVW"},   {"BT_FLGTL", "FLAGTL"},   {"BT_CHKTL", "CHECKTL"},  {"BT_FLIP", "FLIP"}};
    p.subdialogue("SO_TO_FP", "HULFPDLG.SHHSFP(SO_TO_FP<=$ENDCOM)");
    p.subdialogue("PNXTO_FP", "HM564.STRFREE(PNXTO_FP<=$ENDCOM)");
    p.subdialogue("TWEBSIDE", "HULFPDLG.SHHTWS(TWEBSIDE<=$ENDCOM)");
    p.subdialogue("SHOWAXIS", "HULFPDLG.SHHSHA(SHOWAXIS<=$ENDCOM)");
    p.subdialogue("MNGTVW", "HULFPDLG.SHHMNV(MNGTVW<=$ENDCOM)");
    p.subdialogue("FLAGTL", "HULFPDLG.SHHFLT(FLAGTL<=$ENDCOM)");
    p.subdialogue("CHECKTL", "HULFPDLG.SHHCFT(CHECKTL<=$ENDCOM)");
    p.subdialogue("FLIP", "HULFPDLG.SHHFSP(FLIP<=$ENDCOM)");
    p.objects("COM_MENU COM_CANC");
    p.object("COMMENTS", padded("", 23));
    p.object("BT_AECFP", padded("Associative to Free Part", 28));
    p.object("BT_SOLFP", padded("Solid_E   to Free Plate", 28));
    p.object("BT_SHOWA", padded("Show Placement Axis", 28));
    p.object("BT_TWEBS", padded("T-Web Ctr to T-Web Side", 28));
    p.object("BT_MNGVW", padded("Design/Manuf View Management", 28));
    p.object("BT_FLGTL", padded("Solid_E to Smart Feature", 28));
    p.object("BT_CHKTL", padded("Free Part Validation Tool", 28));
    p.object("BT_FLIP", padded("Flip support Plane Tool", 28));
    p.object("CHO_CANC", "Cancel");
    p.opening();
    p.call("SHHFPP");
    p.open_wait();
    for (const auto& [choice, tool] : tools) {
        p.open(choice);
        p.task("TGKOBV0", "PAN_TOOL");
        p.task_on_leaving("TGKOBV1", "PAN_TOOL");
        p.open(tool);
        p.close(0);
        p.close(1);
    }
    p.cancel("CHO_CANC");
    p.close_dialogue();
}

host::dialogue::Tables build() {
    Program p;
    ProgramBuilder& b = p.builder();

    // Start-up: the options, then the object layer of the tools.
    b.segment("", 0);
    b.call("IBLXOPT");
    b.call("SHHFPIN");
    b.end_body();

    conversion(p);
    tweb_side(p);
    placement_axis(p);
    view_management(p);
    smart_features(p);
    validation(p);
    flip(p);
    menu(p);

    // The catalogue: the entry dialogue SHHFPM, which the command word "item" starts.
    b.segment("$CATALOG", 0);
    const int entry = b.token("SHHFPM  ");
    b.begin_declarations();
    b.variables(kInteger, "$M1");
    b.end_declarations();
    b.prologue();
    b.op(op::kCallback, -9);
    b.op(op::kCall, -8);
    b.end_body();

    b.command_group({"item"});
    b.menu(1, 1, 1, 0, 0);
    b.menu_entries({1, -(host::dialogue::kMenuBase + entry)});
    return b.build();
}

}  // namespace

const host::dialogue::Tables& program_tables() {
    static const host::dialogue::Tables t = build();
    // Called while the module registers: the guards SHHOKC and TGIOK1 decide which events are
    // taken, and what a tool registers for leaving runs when the user leaves that step.
    host::dialogue::test_guards();
    host::dialogue::step_cleanups();
    return t;
}

}  // namespace hulfpdlg
