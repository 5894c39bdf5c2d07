// The drafting-view dialogue program, written once with the monitor's program builder. The
// function segments declare their variables and run their entry steps; their choices are added
// with the steps they call.
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "host/dialogue/fields.h"
#include "viewgen/viewgen.h"

namespace viewgen {

namespace {

using host::dialogue::kInteger;
using host::dialogue::kName;
using host::dialogue::kReal;
using host::dialogue::kText;
using host::dialogue::ProgramBuilder;

// The move action handed over once a view is made: the step writes the three variables.
constexpr const char* kMoveHandOver = "A1TG94  (C0M_SWIT<=,C0M_VCRE<=,C0M_LIST<=)";
// A cut made is handed to the drawing extraction when the caller's choice asks for it.
constexpr const char* kExtractionHandOver = "A1TMV8  (C0M_LAEC=>)";
// The view handed back to the caller once a move is done.
constexpr const char* kHandBack = "A1TGV4  (C0M_SWIT<=,C0M_VCRE<=,C0M_LIST<=)";

constexpr std::string_view kCommonGroup = "C0M_UPDA C0M_COTA C0M_TRAN C0M_LAEC C0M_NAME(12) C0M_JELE C0M_SWIT";

// An element-picking sub-dialogue: its result variable, the selections its steps keep between
// two prompts, its prompts and their steps.
void picking(ProgramBuilder& b, std::string_view name, std::string_view result,
             std::vector<std::pair<std::string_view, std::string_view>> prompts, std::string_view kept = "") {
    b.segment(name, 0);
    b.begin_declarations();
    b.variable(result, {kInteger});
    b.variables(kInteger, kept);
    for (const auto& [prompt, step] : prompts) b.item(prompt);
    b.end_declarations();
    b.prologue();
    b.open_block();
    for (const auto& [prompt, step] : prompts) {
        b.open_item(prompt);
        b.call(step);
        b.close_item();
    }
    b.close_block();
    b.end_body();
}

// A routine the panel machinery calls when the panel or item in work is left.
void callback(ProgramBuilder& b, std::string_view token_text) {
    const host::dialogue::CallToken c = host::dialogue::parse_call(token_text);
    if (!c.params.empty()) b.op(host::dialogue::kToken, b.token(token_text));
    b.op(host::dialogue::kCallback, b.routine_number(c.routine));
}

void function_segment(ProgramBuilder& b, std::string_view name, int reference, std::string_view integers,
                      std::string_view names, std::string_view reals, std::string_view texts,
                      std::vector<std::string> entry_calls, std::string_view prompts = "",
                      void (*choices)(ProgramBuilder&) = nullptr, std::vector<std::string> callbacks = {},
                      void (*declarations)(ProgramBuilder&) = nullptr) {
    b.segment(name, reference);
    b.begin_declarations();
    b.variables(kInteger, kCommonGroup);
    b.variables(kInteger, integers);
    b.variables(kName, "C0M_VCRE C0M_LIST");
    b.variables(kName, names);
    b.variables(kReal, reals);
    b.variables(kText, "C0M_AECP");
    b.variables(kText, texts);
    b.items(prompts);
    if (declarations) declarations(b);
    b.end_declarations();
    b.prologue();
    for (const auto& c : entry_calls) b.call(c);
    for (const auto& c : callbacks) callback(b, c);
    if (choices) choices(b);
    b.end_body();
}

void sortie_choice(ProgramBuilder& b, std::string_view evaluation, std::string_view creation, bool cut);

// The cut from a reference line: the first element picked for it, whose profile must be found,
// then further elements, the arrow turned, the line that gives its directions or the kind of cut,
// each showing the profile again; then, once it is defined, the position of the new view.
void reference_line_choices(ProgramBuilder& b, std::string_view evaluation, std::string_view creation, bool cut) {
    b.open_item("PREM_SEL");
    b.call("TGOCOP  (PREM_SEL=>,LIST_ELT=>)");
    callback(b, "A1TBS0");
    b.predicate("A1TSV0");
    b.open_answer_branch();
    const int block = b.here();
    b.open_block();
    b.open_item("LIST_ELT");
    for (const char* c : {"A1TME0", "A1TSE0", "A1TGV8  (NIVEAUX0<=>)", "A1TGG4  (NIVEAUX0=>)"}) b.call(c);
    b.call("A1TNS0", true);
    b.op(host::dialogue::kCount, block - b.here() - 1);
    b.close_item();
    b.open_item("ARROW");
    b.call("A1TSIA");
    b.call("A1TSE0");
    b.close_item();
    b.open_item("LND_REFR");
    b.call("A1TG55  (LND_REFR,REFERNCE<=>,AROW_DIR<=>)");
    b.call("A1TSE0");
    // The directions the line gave go when the branch is left; emptied at once, the view made
    // next would find none.
    callback(b, "A1TNVD");
    b.close_item();
    b.open_item("SWI1_CUT");
    b.call("A1TSE0");
    b.close_item();
    sortie_choice(b, evaluation, creation, cut);
    b.close_block();
    b.close_answer_branch();
    b.close_item();
}

// The cut path indicated element by element: each element taken into the path, its level
// counted, the directions given by the first two, its arrow drawn and the path shown; the kind's
// items are then awaited again. The arrow of the last element is set off by a distance or turned,
// as the levels allow; the path ends with its exit.
void cut_path_choices(ProgramBuilder& b, int block, std::string_view evaluation, std::string_view creation, bool cut) {
    b.open_item("PREM_IND");
    b.call("TGOCOP  (PREM_IND=>,LIST_IND=>)");
    callback(b, "A1TNV7");
    b.close_item();
    for (const auto& [list, kase, undo] : {std::tuple{"LIST_IND", "CAS_INDI", "A1TNV7"},
                                          std::tuple{"LIST_PTD", "CAS_SELE", "A1TNV8"},
                                          std::tuple{"LIST_LND", "CAS_SELE", "A1TNV9"}}) {
        b.open_item(list);
        // The undo of the level goes with the dialogue: called at once, it would take back the
        // element just given while it is the only one.
        callback(b, undo);
        // An element taken back (refused, or not taken) is no level of the path: the user picks
        // again from where the path stood.
        b.predicate(std::string("A1TGV7  (NIVEAUX0=>,") + kase + "=>," + list + "=>,SORTIE=>)");
        b.open_answer_branch();
        for (const char* c : {"A1TG53  (ARROW_DR<=>)", "A1TGV8  (NIVEAUX0<=>)", "A1TGG4  (NIVEAUX0=>)",
                              "A1TG50  (NIVEAUX0<=>,REFERNCE<=>,AROW_DIR<=>)", "A1TG54  (ARROW_DR<=>,INFO_ELT=>)"})
            b.call(c);
        b.call("A1TVV1  (NIVEAUX0=>,SORTIE=>,REFERNCE=>,AROW_DIR=>)", true);
        b.op(host::dialogue::kCount, block - b.here() - 1);
        b.close_answer_branch();
        b.close_item();
    }
    for (const char* test : {"A1TZV8  (ARROW_DR=>)", "A1TZVE  (NIVEAUX0=>)"}) {
        b.predicate(test);
        b.open_answer_branch();
        b.open_item("DISTANCE");
        b.call("A1TG52  (DISTANCE=>,ARROW_DR<=>)");
        b.close_item();
        b.close_answer_branch();
    }
    for (const char* test : {"A1TZVA  (NIVEAUX0=>,ARROW_DR=>)", "A1TZVC  (NIVEAUX0=>)"}) {
        b.predicate(test);
        b.open_answer_branch();
        b.open_item("ARROW");
        b.call("A1TG51  (ARROW=>,PILE_CUT=>,AROW_DIR<=>,ARROW_DR<=>)");
        b.close_item();
        b.close_answer_branch();
    }
    sortie_choice(b, evaluation, creation, cut);
}

// The exit of a cut path or reference line: the kind of update set, then the position of the
// new view.
void sortie_choice(ProgramBuilder& b, std::string_view evaluation, std::string_view creation, bool cut) {
    b.open_item("SORTIE");
    b.call("TGOEVT  (TYP_CREA=>)");
    b.call(evaluation);
    b.open_block();
    b.open_item("ALL_POSI");
    b.call("A1TG97");
    b.call(std::string("A1TCVC  ").append(creation.substr(8)));
    if (cut) b.call(kExtractionHandOver);
    b.call(kMoveHandOver);
    b.close_item();
    b.close_block();
    b.close_item();
}

// The section cut and section kinds: their name, options and information panels, then the cutting
// plane and the position of the new view, or the cut from a reference line.
void section_choices(ProgramBuilder& b, std::string_view kind, std::string_view evaluation, std::string_view creation,
                     bool cut) {
    b.open_item(kind);
    b.call("A1TAVI  (AFFI_NOM<=>)");
    for (const char* c : {"A1TGVI", "A1TLID", "A1TBV6"}) b.call(c);
    b.call("A1TAV3  (AFFI_SEC<=>)");
    b.call("A1TAV4  (AFFI_INF<=>,SORTIEPA<=>)");
    b.call("A1TGV0");
    // The section definition's variables, and the temporaries they hold, go with the branch.
    for (const char* c : {"A1TGG5", "A1TBV7", "A1TBVS", "A1TBVI"}) callback(b, c);
    b.call("A1TNVB");
    const int block = b.here();
    b.open_block();
    b.open_item("RG1VALU1");
    b.call("A1TGID");
    b.close_item();
    b.open_item("PLANE1");
    // The plane definition that the pick begins is ended by the cut once made, or by the item's
    // callback when the branch is left without one: ended at once, it would be gone before the
    // position is indicated.
    callback(b, "A1TNP2");
    for (const char* c : {"A1TNP2", "A1TINT", "A1TPLN", "A1TPEP"}) b.call(c);
    b.close_item();
    b.predicate("A1TEPL");
    b.open_answer_branch();
    b.open_item("ARROW_SP");
    b.call("A1TFLS");
    b.close_item();
    b.close_answer_branch();
    b.open_item("ALL_POSI");
    b.call("TGOEVT  (TYP_CREA=>)");
    b.call(evaluation);
    b.call("A1TGMM  (TYP_EVAL=>,TYP_CREA=>)");
    b.call("A1TG97");
    b.call(creation);
    if (cut) b.call(kExtractionHandOver);
    b.call(kMoveHandOver);
    b.close_item();
    reference_line_choices(b, evaluation, creation, cut);
    cut_path_choices(b, block, evaluation, creation, cut);
    b.close_block();
    b.close_item();
}

// The detail kind: the profile's points, a face to clip around, the scale and the position. A
// call marked last ends its action before the dialogue waits again; after each point of the
// profile the kind's items are awaited again. The take-back of a one-point profile, and of the
// link drawn to it, goes with the dialogue, as the levels of a cut path do: called at once, it
// would take back the first point just given.
void detail_choice(ProgramBuilder& b) {
    b.open_item("VIEW_DET");
    callback(b, "A1TBLK");
    const int block = b.here();
    b.open_block();
    struct DetailCall {
        const char* token;
        bool last;
        bool cleanup = false;
    };
    // The profile is offered until a face is picked, the face until the profile has one point,
    // its end once it has two.
    const struct {
        const char* key;
        const char* test;
        std::vector<DetailCall> calls;
    } items[] = {
        {"PROF_LST", "A1TZK2", {{"A1TALD", false}, {"A1TNL0", false, true}}},
        {"FSUR_DR0", "A1TZK1", {{"A1TLK0", false}}},
        {"YES_PROF",
         "A1TZVD",
         {{"TGKCUR0", false},
          {"TGORAZ  (TYP_CREA=>)", false},
          {"TGOSET4 (TYP_EVAL=>)", false},
          {"A1TGMM  (TYP_EVAL=>,TYP_CREA=>)", false},
          {"A1TIZ0", true}}},
        {"FSUR_DR1", nullptr, {{"A1TSLK", false}, {"A1TNLK", false, true}}},
        {"FSUR_DRS", nullptr, {{"A1TSLK", false}, {"A1TNLK", false, true}}},
        {"ECH_VALU", nullptr, {{"A1TIZ1", false}}},
        {"ALL_POSI", nullptr, {{"A1TG97", false}, {"A1TCVD", false}, {kExtractionHandOver, false}, {kMoveHandOver, false}}},
    };
    for (const auto& it : items) {
        if (it.test) {
            b.predicate(it.test);
            b.open_answer_branch();
        }
        b.open_item(it.key);
        for (const auto& c : it.calls) {
            if (c.cleanup)
                callback(b, c.token);
            else
                b.call(c.token, c.last);
        }
        if (std::string_view(it.key) == "PROF_LST") b.op(host::dialogue::kCount, block - b.here() - 1);
        b.close_item();
        if (it.test) b.close_answer_branch();
    }
    b.close_block();
    b.close_item();
}

// The auxiliary kind: the fold line picked in the defining view, then the side of it.
void auxiliary_choice(ProgramBuilder& b) {
    b.open_item("VIEW_AUX");
    b.call("A1TNVB");
    b.open_block();
    b.open_item("DROI_FSU");
    b.close_item();
    b.open_item("PTD_INDI");
    for (const char* c : {"A1TG91", "A1TG97"}) b.call(c);
    b.call("A1TCVA  (DROI_FSU=>,PTD_INDI=>)");
    b.close_item();
    b.close_block();
    b.close_item();
}

// The isometric kind: the plane of the new view, then its position. The plane's work areas go
// when the item is left, so that the creation still finds them.
void isometric_choice(ProgramBuilder& b) {
    b.open_item("VIEW_ISO");
    // The plane's prompt is the item made current.
    b.call("TGKCUR0 (PLN_NEW1=>)");
    b.call("A1TNVB");
    b.open_block();
    b.open_item("PLN_NEW1");
    for (const char* c : {"A1TBV1", "A1TNP3"}) callback(b, c);
    for (const char* c : {"A1TNP3", "A1TINT", "A1TPL2"}) b.call(c);
    b.close_item();
    b.open_item("ARROW_SP");
    b.call("A1TFL1");
    b.close_item();
    // The plane turned by a typed angle, unless the special plane service has taken it.
    b.predicate("A1TZFD");
    b.open_answer_branch();
    b.open_item("ROT_VALU");
    for (const char* c : {"A1TMR2", "A1TMR3"}) b.call(c);
    b.close_item();
    b.close_answer_branch();
    b.open_item("ALL_POSI");
    for (const char* c : {"A1TG97", "A1TCV3", kMoveHandOver}) b.call(c);
    b.close_item();
    // Where the declarations allow it, the plane of a screen window picked or of a window or
    // principal plane named, then the position of its view.
    for (const auto& [test, key, step] :
         {std::tuple{"A1TGVO", "SELWIN", "A1TSPC"}, std::tuple{"A1TGVF", "SELNAME", "A1TSP1"}}) {
        b.predicate(test);
        b.open_answer_branch();
        b.open_item(key);
        for (const char* c : {"TGORAZ  (SELSPACE=>)", "A1TBV1", "TGORAZ  (PLN_NEW1=>)", "A1TDPL"}) callback(b, c);
        for (const char* c : {"A1TG97", step, "TGOEVT  (SELSPACE=>)"}) b.call(c);
        b.close_item();
        b.close_answer_branch();
    }
    b.open_item("POS_SPCV");
    for (const char* c : {"A1TCV3", kMoveHandOver}) b.call(c);
    b.close_item();
    b.close_block();
    b.close_item();
}

// The position of a view on a plane through space elements.
void space_view_position(ProgramBuilder& b) {
    b.open_item("ALL_POSI");
    for (const char* c : {"A1TG97", "A1TCV6", kMoveHandOver}) b.call(c);
    b.close_item();
}

// The second line of two, then the position of their view.
void second_line(ProgramBuilder& b) {
    b.open_item("PRM_LN2");
    b.call("A1TGCR");
    callback(b, "A1TBCR");
    b.close_item();
    space_view_position(b);
}

// The user-defined kind: a point with a plane (turned and flipped as defined) or with two lines,
// or two lines alone, then the position of the new view.
void user_defined_choice(ProgramBuilder& b) {
    b.open_item("VIEW_PRM");
    b.call("TGKCUR0 (PRM_PTS=>)");
    b.call("A1TNVB");
    b.open_block();
    b.open_item("PRM_PTS");
    callback(b, "A1TBV1");
    b.open_block();
    b.open_item("PRM_PLN");
    callback(b, "A1TNP3");
    for (const char* c : {"A1TNP3", "A1TINT", "A1TPL1", "A1TNP3"}) b.call(c);
    b.close_item();
    b.open_item("ARROW_SP");
    b.call("A1TFL1");
    b.close_item();
    b.predicate("A1TZFD");
    b.open_answer_branch();
    b.open_item("ROT_VALU");
    for (const char* c : {"A1TMR2", "A1TMR3"}) b.call(c);
    b.close_item();
    b.close_answer_branch();
    space_view_position(b);
    b.open_item("PRM_LN1");
    b.open_block();
    second_line(b);
    b.close_block();
    b.close_item();
    b.close_block();
    b.close_item();
    b.open_item("PRM_LN1");
    b.call("A1TGCS");
    for (const char* c : {"A1TBCS", "A1TBV1"}) callback(b, c);
    b.open_block();
    second_line(b);
    b.close_block();
    b.close_item();
    b.close_block();
    b.close_item();
}

// The copy kind: its name and information panels, then its placement by an offset, an indicated
// point or a position.
void copy_choice(ProgramBuilder& b) {
    b.open_item("VIEW_SAM");
    b.call("A1TAVI  (AFFI_NOM<=>)");
    for (const char* c : {"A1TGVI", "A1TLI1", "A1TBV6"}) b.call(c);
    b.call("A1TAV4  (AFFI_INF<=>,SORTIEPA<=>)");
    b.call("A1TGV0");
    for (const char* c : {"A1TGG5", "A1TBV7", "A1TBVI"}) callback(b, c);
    b.call("A1TNVB");
    b.open_block();
    for (const char* key : {"POSI_DXY", "PTD_POSI", "ALL_POS2"}) {
        b.open_item(key);
        for (const char* c : {"A1TG97", "A1TCVI", kMoveHandOver}) b.call(c);
        b.close_item();
    }
    b.close_block();
    b.close_item();
}

// The variables and items of the view selection, the levels and attributes panels and the
// switches panel.
void view_management_declarations(ProgramBuilder& b) {
    b.variables(kName, "PAN18SW1 PAN18SW2 PAN18SW3 PAN18SW4 PAN18SW5 NIVO_DRS");
    // The view parameters panel's fields, and the filter and set-up chosen for it.
    b.variables(kInteger, "AFFI_PRM PAN20_DT PAN20_TR FIL_THK PAN20_L3 JFILTER JFILTERC JSETUP JSETUPC REFRAME");
    b.variables(kName, "PAN20_34 INTE_AXE PAN20_21 PAN20_22 PAN20_23 PAN20_24 PAN20_31 PAN20_32 PAN20_33 S_PROJGA");
    b.variables(kText, "PAN20_PA PAN20_41 LISETUPS FILTRES S_PROJVA");
    b.items("PANEL20 CGET8U GET8U CGET7U GET7U PAT_DISP NUM_PATT");
    b.items("VUES VAR_SORT AFFI_FIL PANEL19 PAN19DIS SOLI_DRS PRIM_DRS FEDG_DRS SOLID_SL SOLID_SV");
    // The dressing panels' event and the attributes panel's states, fields and choices.
    b.variables(kInteger, "AFFI_DRS ETAT_COL ETAT_LNT ETAT_THK ETAT_SHO ETAT_PIC ETAT_BLI PAN19VA1 PAN19MOT PAN19VK1 "
                          "PAN19VA2 PAN19VK2 PAN19VA3 PAN19VK3");
    b.variables(kName, "PAN19VL1 PAN19VL2 PAN19VL3 PAN19VL4 PAN19VL5 PAN19VL6 PAN19RE1 PAN19RE2 PAN19RE3 PAN19RE4 "
                       "PAN19RE5 PAN19RE6");
    b.items("PAN19C11 PAN19C21 PAN19C31 PAN19C41 PAN19C51 PAN19C61");
    // The cut path: its indicated elements (the element, its kind, two flags, then the line form
    // of its point), the first indication, the lists its elements are given in, the arrow picked
    // and the first element of a reference-line cut.
    const std::vector<int> path_item = {kInteger, kInteger, kInteger, kInteger, kReal, kReal, kReal, kReal, kReal};
    b.variable("INFO_ELT", path_item);
    b.variable("PREM_IND", path_item);
    b.variables(kInteger, "LIST_IND LIST_PTD LIST_LND");
    b.items("ARROW PREM_SEL");
}

// The variables and items of the view selection in the other functions.
void view_selection_declarations(ProgramBuilder& b) { b.items("VUES VAR_SORT"); }

// The three calls that set the kind of update of the view in work.
void update_calls(ProgramBuilder& b) {
    b.call("TGORAZ  (TYP_CREA=>)");
    b.call("TGOSET0 (TYP_EVAL=>)");
    b.call("A1TGMM  (TYP_EVAL=>,TYP_CREA=>)");
}

// A pick in the drawing before any choice: the view it names, made current.
void view_selection_choice(ProgramBuilder& b) {
    b.open_item("VUES");
    b.call("A1TG99  (VUES=>,C0M_SWIT<=,VAR_SORT<=)");
    b.open_block();
    b.open_item("VAR_SORT");
    b.call("A1TG95");
    b.call("A1TZP0");
    b.close_item();
    b.close_block();
    b.close_item();
}

// A view picked while a choice is in work becomes current and the choice is handed back, to be
// started again on it: the same action by its case numbers, or for a new view its kind as well.
// An action with no case number (an update, the key-text choice) is not handed back.
void choice_view_selection(ProgramBuilder& b, std::string_view hand_back) {
    b.open_item("VUES");
    b.call("A1TG98  (VUES=>)");
    b.call("A1TG99  (VUES=>,C0M_SWIT<=,VAR_SORT<=)");
    b.open_block();
    b.open_item("VAR_SORT");
    if (!hand_back.empty()) b.call(hand_back);
    b.call("A1TG95");
    b.call("A1TZP0");
    b.close_item();
    b.close_block();
    b.close_item();
}

// The action handed back by its case numbers: the object's kind and the action.
std::string same_action(std::string_view action_case, std::string_view object_case = "CAS_VIEW") {
    return "A1TGV3  (C0M_SWIT<=," + std::string(object_case) + "=>," + std::string(action_case) + "=>,C0M_VCRE<=)";
}


// "Dress" and "Filter" on the actions panel: the levels and attributes panels, and the switches
// panel with the elements of the chosen switch.
void view_management_choices(ProgramBuilder& b) {
    b.open_item("VDRES_C0");
    b.call("A1TAV6  (AFFI_DRS<=>)");
    b.call("A1TG60");
    update_calls(b);
    b.call("A1TGPR  (ALOC_DRE<=)");
    callback(b, "A1TGDE  (ALOC_DRE=>)");
    callback(b, "A1TG61");
    b.open_block();
    b.open_item("PAN18SW1");
    b.call("A1TG65");
    b.close_item();
    for (const char* group : {"PAN18SW2", "PAN18SW3", "PAN18SW4", "PAN18SW5"}) {
        b.open_item(group);
        b.call(std::string("A1TG62  (") + group + "=>)");
        b.close_item();
    }
    b.open_item("PAN19DIS");
    b.call("A1TG67");
    b.close_item();
    b.open_item("PANEL19");
    b.call("A1TG68");
    b.call("A1TG64");
    b.close_item();
    const std::pair<const char*, const char*> dressings[] = {
        {"PAN18SW2", "SOLI_DRS"}, {"PAN18SW3", "PRIM_DRS"}, {"PAN18SW4", "FSUR_DRS"}, {"PAN18SW5", "FEDG_DRS"}};
    for (const auto& [group, item] : dressings) {
        b.predicate(std::string("A1TG63  (") + group + "=>)");
        b.open_answer_branch();
        b.open_item(item);
        if (std::string_view(item) == "SOLI_DRS") update_calls(b);
        b.call(std::string("A1TMV6  (") + item + "=>,ALOC_DRE<=>)");
        b.call("A1TG66", true);
        b.close_item();
        b.close_answer_branch();
    }
    choice_view_selection(b, same_action("CAS_DRES"));
    b.close_block();
    b.close_item();

    b.open_item("VPROS_C0");
    b.call("A1TAV2  (AFFI_FIL<=>)");
    b.call("A1TGG1");
    update_calls(b);
    b.call("A1TG09");
    callback(b, "A1TBV2");
    b.open_block();
    const std::pair<const char*, const char*> pickings[] = {{"A1TZFV", "SOLID_SL"}, {"A1TZFV1", "SOLID_SV"}};
    for (const auto& [test, item] : pickings) {
        b.predicate(test);
        b.open_answer_branch();
        b.open_item(item);
        for (const char* c : {"A1TG12", "A1TG97"}) b.call(c);
        b.call(std::string_view(item) == "SOLID_SL" ? "A1TMV4" : "A1TMV5");
        for (const char* c : {"A1TG10", "A1TG09"}) b.call(c);
        b.call("A1TNV2", true);
        b.close_item();
        b.close_answer_branch();
    }
    b.open_item("SWI1_SEL");
    b.call("A1TG13");
    b.call("A1TG14");
    b.close_item();
    choice_view_selection(b, same_action("CAS_PROS"));
    b.close_block();
    b.close_item();
}

// "Move" on the actions panel: the view in work moved to a position, by two points when the
// drawing declares it, by an offset, or onto a line through a second element.
void move_choice(ProgramBuilder& b) {
    b.open_item("VMOVE_C0");
    callback(b, "A1TB94");
    b.open_block();
    b.predicate("A1TZ98");
    b.open_answer_branch();
    b.open_item("ALL_POSI");
    b.call("A1TMV2");
    b.call("A1TNG0", true);
    b.close_item();
    b.close_answer_branch();
    b.predicate("A1TZ99");
    b.open_answer_branch();
    b.open_item("ALL_POSI");
    b.open_block();
    b.open_item("MOVE_VU2");
    b.call("A1TM10");
    b.call("A1TNG0", true);
    b.close_item();
    b.close_block();
    b.close_item();
    b.close_answer_branch();
    for (const auto& [item, step] : {std::pair{"CONF_POS", "A1TMV2"}, std::pair{"POSI_DXY", "A1TMV9"}}) {
        b.open_item(item);
        b.call(step);
        b.call("A1TNG0", true);
        b.close_item();
    }
    b.open_item("MOVE_VU1");
    b.open_block();
    b.open_item("MOVE_VU2");
    b.call("A1TMV7");
    b.call("A1TNG0", true);
    b.close_item();
    b.close_block();
    b.close_item();
    b.predicate("A1TZ94  (EVENT_C3<=>,EVENT_C1<=)");
    b.open_answer_branch();
    b.open_item("EVENT_C1");
    b.call("A1TNG2");
    b.close_item();
    b.close_answer_branch();
    b.open_item("EVENT_C2");
    b.call(kHandBack);
    b.close_item();
    choice_view_selection(b, same_action("CAS_MOVE"));
    b.close_block();
    b.close_item();
}

// Before any choice, a view not made by the module is offered its identification records.
void identification_offer(ProgramBuilder& b) {
    b.predicate("A1TZV3");
    b.open_answer_branch();
    b.open_item("CONTINU5");
    update_calls(b);
    b.open_block();
    b.open_item("CONTINU4");
    b.call("A1TMV3");
    b.close_item();
    b.close_block();
    b.close_item();
    b.close_answer_branch();
}

// "Rotate", "Scale", "Lock" and "Drop" on the actions panel: the view in work turned, scaled,
// locked or freed, and dropped.
void view_modification_choices(ProgramBuilder& b) {
    move_choice(b);
    b.open_item("VROTA_C0");
    b.call("A1TIR0");
    b.open_block();
    b.open_item("ROT_LND1");
    b.call("A1TMRI");
    b.call("A1TIR0");
    b.close_item();
    for (const char* item : {"ROT_LND2", "ROT_VALU"}) {
        b.open_item(item);
        b.call(std::string_view(item) == "ROT_LND2" ? "A1TMR0" : "A1TMR1");
        b.call("A1TNR0", true);
        b.close_item();
    }
    choice_view_selection(b, same_action("CAS_ROTA"));
    b.close_block();
    b.close_item();

    b.open_item("VSCHE_C0");
    b.call("A1TIZ0");
    b.open_block();
    b.open_item("ZOOM_PT1");
    b.call("A1TIZ0");
    b.close_item();
    for (const char* item : {"ZOOM_PT2", "ECH_VALU"}) {
        b.open_item(item);
        b.call(std::string_view(item) == "ZOOM_PT2" ? "A1TMZ0" : "A1TMZ1");
        b.call("A1TNZ0", true);
        b.close_item();
    }
    choice_view_selection(b, same_action("CAS_SCAL"));
    b.close_block();
    b.close_item();

    b.open_item("VLINK_C0");
    b.call("A1TAV1  (AFFI_LCK<=>)");
    b.call("A1TGG0");
    callback(b, "A1TBV0");
    b.open_block();
    b.open_item("SWI1_LOC");
    b.call("A1TMV1");
    b.call("A1TG95");
    b.close_item();
    choice_view_selection(b, same_action("CAS_LINK"));
    b.close_block();
    b.close_item();

    b.open_item("VISOL_C0");
    b.open_block();
    b.open_item("CONTISOL");
    b.call("A1TMV0");
    b.close_item();
    choice_view_selection(b, same_action("CAS_ISOL"));
    b.close_block();
    b.close_item();
}

// A choice's test of the callout of the view in work, standing among the choice's alternatives
// and asked at each answer; a test is followed by its branch, here one that holds nothing.
void callout_test(ProgramBuilder& b, std::string_view test) {
    b.predicate(test);
    b.open_answer_branch();
    b.close_answer_branch();
}

// "Move_Callout": the callout's two points moved by two picks, or by one when its points record
// says so.
void callout_move_choice(ProgramBuilder& b) {
    b.open_item("PMOVC_C0");
    b.open_block();
    b.predicate("A1TZC2");
    b.open_answer_branch();
    b.open_item("MOVE_PT1");
    b.open_block();
    b.open_item("MOVE_PT2");
    b.call("A1TMC0");
    b.close_item();
    b.close_block();
    b.close_item();
    b.close_answer_branch();
    b.predicate("A1TZC3");
    b.open_answer_branch();
    b.open_item("MOVE_PT0");
    b.call("A1TMC0");
    b.close_item();
    b.close_answer_branch();
    callout_test(b, "A1TZP1");
    choice_view_selection(b, same_action("CAS_MOVC", "CAS_PLAN"));
    b.close_block();
    b.close_item();
}

// "Graph": the callout panel shown while the choice is in work, its values applied, the callout's
// text or points moved. "Del_Callout": the callout of the view deleted once confirmed.
void callout_graph_and_delete_choices(ProgramBuilder& b) {
    b.open_item("PGRAP_C0");
    b.call("A1TPC0");
    callback(b, "A1TPC1");
    b.open_block();
    b.open_item("PANEL9");
    b.call("A1TGA9");
    b.call("A1TIV9  (CAS_PLAN=>)");
    b.call("A1TNC5", true);
    b.close_item();
    // The text picked, then where it goes.
    b.open_item("MOVE_TXT");
    b.open_block();
    b.open_item("MOVE_PTT");
    b.call("A1TMC0");
    b.close_item();
    b.close_block();
    b.close_item();
    callout_test(b, "A1TZC0");
    b.close_block();
    b.close_item();
    b.open_item("PDELC_C0");
    b.open_block();
    b.open_item("CONT_CAL");
    b.call("A1TDC0");
    b.call("A1TIC0  (CAS_PLAN=>)");
    b.close_item();
    callout_test(b, "A1TZC1");
    b.close_block();
    b.close_item();
}

// The plane function's choices: the plane of the view mirrored after confirmation, or given the
// origin and axes of a picked plane; the callout moved, shown in its panel or deleted.
void plane_change_choices(ProgramBuilder& b) {
    callout_move_choice(b);
    callout_graph_and_delete_choices(b);
    b.open_item("PSWAP_C0");
    for (const char* c : {"A1TMP0", "A1TG96", "A1TG97"}) b.call(c);
    update_calls(b);
    b.open_block();
    b.open_item("CONF_INV");
    b.call("A1TMP0");
    b.call("A1TNVU", true);
    b.close_item();
    choice_view_selection(b, same_action("CAS_SWAP", "CAS_PLAN"));
    b.close_block();
    b.close_item();
    b.open_item("PMODE_C0");
    update_calls(b);
    b.open_block();
    b.open_item("PLND_CMD");
    b.call("A1TG97");
    // A window picked before no longer stands for the plane: the plane step takes this pick.
    b.call("TGORAZ  (SELSPACE=>)");
    b.call("A1TMP1");
    b.call("A1TNVU", true);
    b.close_item();
    // Where the declarations allow it, the plane of a screen window picked: the window's plane
    // and the raised SELSPACE go when the dialogue is left.
    b.predicate("A1TGVO");
    b.open_answer_branch();
    b.open_item("SELWIN");
    for (const char* c : {"TGORAZ  (SELSPACE=>)", "TGORAZ  (PLN_NEW1=>)", "A1TDPL"}) callback(b, c);
    for (const char* c : {"A1TG97", "A1TSPC", "TGOEVT  (SELSPACE=>)", "A1TMP1"}) b.call(c);
    b.call("A1TNVU", true);
    b.close_item();
    b.close_answer_branch();
    choice_view_selection(b, same_action("CAS_MODE", "CAS_PLAN"));
    b.close_block();
    b.close_item();
}

// "Update" on the actions panel: the user panel of the views to update, the views chosen by their
// lines, by a pick or as the current one, and the update once confirmed.
void update_choice(ProgramBuilder& b) {
    b.open_item("VUPDA_C0");
    b.call("A1TG97");
    b.call("A1TCUS");
    b.call("A1TIUS");
    callback(b, "A1TBUS");
    b.open_block();
    for (const auto& [item, step] : {std::pair{"LST_US", "A1TGSU"}, std::pair{"VIEW_SUP", "A1TSVU"},
                                     std::pair{"CHO1_US", "A1TSCU"}}) {
        b.open_item(item);
        b.call(step);
        b.close_item();
    }
    const auto confirmed = [&b](const char* item) {
        b.open_item(item);
        b.call("A1TCID");
        b.open_block();
        b.open_item("PRPT3_US");
        for (const char* c : {"A1TEUS", "A1TBUS"}) b.call(c);
        b.call("A1TNVU", true);
        b.close_item();
        b.close_block();
        b.close_item();
    };
    for (const auto& [test, item] : {std::pair{"A1TCP1", "PRPT1_US"}, std::pair{"A1TCP2", "PRPT2_US"}}) {
        b.predicate(test);
        b.open_answer_branch();
        confirmed(item);
        b.close_answer_branch();
    }
    confirmed("CHO2_US");
    choice_view_selection(b, "");
    b.close_block();
    b.close_item();
}

// "Parm" on the actions panel: the view parameters panel, the filter and set-up chosen for it, the
// parameters applied, and the view's default pattern shown and numbered.
void parameters_choice(ProgramBuilder& b) {
    b.open_item("VPARA_C0");
    b.call("A1TAVP  (AFFI_PRM<=>,C0M_LAEC=>)");
    b.call("A1TPV0");
    callback(b, "A1TPV1");
    b.open_block();
    for (const auto& [choice, copy, chosen, apply] :
         {std::tuple{"CGET8U", "A1TL8U", "GET8U", "A1TS8U"}, std::tuple{"CGET7U", "A1TL7U", "GET7U", "A1TS7U"}}) {
        b.open_item(choice);
        b.call(copy);
        b.call("TGKAVL0 (PANEL20=>)");
        callback(b, "TGKAVL1 (PANEL20=>)");
        b.open_block();
        b.open_item(chosen);
        b.call(apply);
        b.close_item();
        b.close_block();
        b.close_item();
    }
    b.open_item("PANEL20");
    b.call("A1TGAP  (C0M_LAEC=>)");
    b.call("A1TIVP  (C0M_LAEC=>)");
    b.call("A1TNVK", true);
    b.close_item();
    b.open_item("PAT_DISP");
    b.call("A1TPA3");
    callback(b, "A1TPA4");
    b.close_item();
    b.open_item("NUM_PATT");
    b.call("A1TPBN");
    b.close_item();
    choice_view_selection(b, same_action("CAS_PARA"));
    b.close_block();
    b.close_item();
}

// The sheet-metal kind: the flat pattern view of the current part placed at once, or of a part
// picked first.
void sheet_metal_choice(ProgramBuilder& b) {
    b.open_item("VIEW_SHM");
    b.open_block();
    b.predicate("A1TZSA");
    b.open_answer_branch();
    b.open_item("ALL_POSI");
    b.call("A1TCVU");
    b.close_item();
    b.close_answer_branch();
    b.predicate("A1TZSM");
    b.open_answer_branch();
    b.open_item("SHX_PART");
    b.open_block();
    b.open_item("ALL_POSI");
    b.call("A1TCVU");
    b.close_item();
    b.close_block();
    b.close_item();
    b.close_answer_branch();
    b.close_block();
    b.close_item();
}

// The key-text choice: the host's key-text sub-dialogue, whose end the dialogue awaits.
void key_text_choice(ProgramBuilder& b) {
    b.open_item("VAECP_C0");
    b.open_block();
    b.open_item("ACT_AECP");
    b.close_item();
    choice_view_selection(b, "");
    b.close_block();
    b.close_item();
}

// The end of a deletion: the next view is offered when the user's event says so, and a view
// picked hands the deletion back.
void deletion_end(ProgramBuilder& b) {
    b.predicate("A1TZ93  (EVENT_C3<=>,ENTIE_C1<=)");
    b.open_answer_branch();
    b.open_item("ENTIE_C1");
    b.call("A1TNG3", true);
    b.close_item();
    b.close_answer_branch();
    b.open_item("EVENT_C2");
    b.call(same_action("CAS_DELE"));
    b.close_item();
}

// "Del" on the actions panel: with the auxiliary views' feature, the views of the draft chosen in
// a list panel and deleted one by one; without it, the view in work deleted once confirmed.
void deletion_choice(ProgramBuilder& b) {
    const std::string deletion = same_action("CAS_DELE");
    b.open_item("VDELE_C0");
    b.call("TGOEVT  (PASS=>)");
    b.open_block();
    b.predicate("A1TGVO");
    b.open_answer_branch();
    b.open_item("PASS");
    for (const char* c : {"A1TAV7", "A1TIV3", "A1TID0"}) b.call(c);
    b.call("TGOMDR  (LST1=>)");
    callback(b, "A1TBVD");
    b.open_block();
    b.open_item("LST1");
    b.call("A1TID0");
    b.close_item();
    // The list stays awaited after each of its answers: what follows a pick or a deletion is
    // awaited beside the list's own items.
    b.open_item("VIEW_SUP");
    b.call("A1TIV6");
    b.call("A1TG99  (VIEW_SUP=>,C0M_SWIT<=,VAR_SORT<=)");
    b.close_item();
    b.open_item("VAR_SORT");
    b.call(deletion);
    b.call("A1TG95");
    b.close_item();
    b.open_item("CMD1CHO1");
    b.call("A1TIV7");
    b.close_item();
    b.open_item("CONTINU3");
    b.call("TGOEVT  (CMD1CHO2=>)");
    b.close_item();
    b.open_item("CMD1CHO2");
    b.call("A1TGVC");
    b.close_item();
    // Each chosen row in turn: its view made current, deleted, and the list made again.
    b.open_item("DEL_OK");
    b.call("A1TG00");
    b.call("A1TGVB");
    b.call("TGORAZ  (DEL_KO=>)");
    b.close_item();
    b.open_item("VAR_VIEW");
    b.call("TGOEVT  (SORT=>)");
    b.call("A1TDV0");
    b.call("A1TG93  (C0M_SWIT<=,C0M_VCRE<=,C0M_JELE<=)");
    for (const char* c : {"A1TG22", "A1TIV4", "A1TGVB"}) b.call(c);
    b.close_item();
    b.open_item("SORT");
    b.call("A1TGMS  (DEL_KO=>)");
    b.close_item();
    deletion_end(b);
    b.close_block();
    b.close_item();
    b.close_answer_branch();

    b.predicate("A1TGVN");
    b.open_answer_branch();
    b.open_item("PASS");
    b.call("A1TID0");
    b.open_block();
    b.open_item("CONTINU2");
    b.call("A1TG00");
    b.call("A1TDV0");
    b.call("A1TG93  (C0M_SWIT<=,C0M_VCRE<=,C0M_JELE<=)");
    b.call("A1TG22");
    b.close_item();
    deletion_end(b);
    // PASS is raised as the choice starts: the pick of another view stays open while the
    // confirmation is awaited.
    choice_view_selection(b, deletion);
    b.close_block();
    b.close_item();
    b.close_answer_branch();
    choice_view_selection(b, deletion);
    b.close_block();
    b.close_item();
}

// "New" on the actions panel: the view-kind list, the projection kind, the indicated point and
// the creation.
void view_choices(ProgramBuilder& b) {
    b.open_block();
    view_selection_choice(b);
    identification_offer(b);
    b.open_item("VCREA_C0");
    b.call("A1TIG1  (AFFI_NEW=>)");
    b.call("A1TAV0  (AFFI_NEW<=>)");
    b.call("A1TGG5");
    callback(b, "A1TBV6");
    b.open_block();
    b.open_item("VIEW_VLI");
    b.call("A1TG06");
    callback(b, "A1TBV1");
    callback(b, "A1TG08");
    b.close_item();
    b.open_item("VIEW_PRO");
    b.call("A1TAVI  (AFFI_NOM<=>)");
    for (const char* c : {"A1TGVI", "A1TLID", "A1TBV6"}) b.call(c);
    b.call("A1TAV4  (AFFI_INF<=>,SORTIEPA<=>)");
    for (const char* c : {"A1TGV0", "A1TGV1"}) b.call(c);
    for (const char* c : {"A1TGG5", "A1TBV7", "A1TBVI"}) callback(b, c);
    b.open_block();
    b.open_item("RG1VALU1");
    b.call("A1TGID");
    b.close_item();
    b.open_item("VIEW_PRI");
    b.call("A1TVV2");
    for (const char* c : {"A1TG95", "A1TBVP", "A1TBVV"}) callback(b, c);
    b.call("A1TNVB", true);
    b.close_item();
    b.open_item("PTD_INDI");
    b.call("A1TGV2  (PTD_INDI=>,CREATION<=,MODIFICA<=,QUA_INDI<=)");
    b.close_item();
    b.open_item("CREATION");
    b.call("A1TGV5  (QUA_INDI=>)");
    for (const char* c : {"A1TBVV", "A1TG97"}) b.call(c);
    b.call("A1TCVP  (PTD_INDI=>,QUA_INDI=>,VUE_CREE<=)");
    b.call("A1TLID");
    b.call("A1TVV2");
    b.call("A1TNVP", true);
    b.close_item();
    auxiliary_choice(b);
    isometric_choice(b);
    user_defined_choice(b);
    sheet_metal_choice(b);
    b.close_block();
    b.close_item();
    section_choices(b, "VIEW_COU", "TGOSET2 (TYP_EVAL=>)", "A1TCUT  (CAS_COUP=>)", true);
    section_choices(b, "VIEW_SEC", "TGOSET3 (TYP_EVAL=>)", "A1TCUT  (CAS_SECT=>)", false);
    detail_choice(b);
    copy_choice(b);
    choice_view_selection(b, kHandBack);
    b.close_block();
    b.close_item();
    view_management_choices(b);
    view_modification_choices(b);
    update_choice(b);
    parameters_choice(b);
    deletion_choice(b);
    key_text_choice(b);
    b.close_block();
}

// "Update" of the plane, text and frame functions: the view in work checked for its model link,
// then computed again once confirmed.
void segment_update_choice(ProgramBuilder& b, const char* choice) {
    b.open_item(choice);
    b.call("A1TG96");
    b.call("A1TG97");
    update_calls(b);
    b.open_block();
    b.open_item("CONF_UPD");
    b.call("A1TCV0");
    b.call("A1TNVU", true);
    b.close_item();
    choice_view_selection(b, "");
    b.close_block();
    b.close_item();
}

// The frame function's choices: the frame modified through its grips and sides, shown and
// hidden.
void frame_choices(ProgramBuilder& b) {
    b.open_block();
    view_selection_choice(b);
    b.open_item("FMODE_C0");
    b.call("A1TG32");
    callback(b, "A1TBF0");
    b.open_block();
    b.open_item("PTD_POS1");
    b.call("A1TMF6  (VAR_VIEW=>,PTD_POS1=>,SUITE001=>,C0M_PTD1<=>)");
    b.close_item();
    b.open_item("PTD_POS2");
    b.call("A1TMF1  (PTD_POS1=>,PTD_POS2=>)");
    b.call("A1TMF4");
    b.call("A1TNF0");
    b.close_item();
    b.open_item("CADRE");
    b.call("A1TMF7  (VAR_VIEW=>,CADRE=>,SUITE001=>)");
    b.call("A1TMF2  (CADRE=>)");
    b.close_item();
    b.open_item("PTD_POS3");
    b.call("A1TMF3  (CADRE=>,PTD_POS3=>)");
    b.close_item();
    b.open_item("INFINITE");
    b.call("A1TMF5  (INFINITE=>)");
    b.close_item();
    choice_view_selection(b, same_action("CAS_MODE", "CAS_FRAM"));
    b.close_block();
    b.close_item();
    // The frame filled with a window the user indicates by two corners.
    b.open_item("FSCFR_C0");
    b.open_block();
    b.open_item("SCFR_PT1");
    b.close_item();
    b.open_item("SCFR_PT2");
    b.call("A1TMSF");
    b.close_item();
    choice_view_selection(b, "");
    b.close_block();
    b.close_item();
    for (const auto& [choice, step] : {std::pair{"FVISU_C0", "A1TMF8"}, std::pair{"FNVIS_C0", "A1TMF9"}}) {
        b.open_item(choice);
        b.call(step);
        b.call("A1TGF0");
        b.close_item();
    }
    segment_update_choice(b, "FUPDA_C0");
    b.close_block();
}

// "Gaps": an element of the view in work, then the two limits of its gap picked in another view,
// after which the next element is awaited; or the gaps of the callout reset. Each stage awaits
// only its own picks: the first limit may be picked again until the second is.
void gaps_choice(ProgramBuilder& b) {
    b.open_item("PGAPS_C0");
    b.open_block();
    b.open_item("GAPS_ELT");
    b.open_block();
    b.open_item("GAPS_PT1");
    b.open_block();
    b.open_item("GAPS_PT1");
    b.close_item(3);
    b.open_item("GAPS_PT2");
    b.call("A1TGC0");
    b.close_item(1);
    b.close_block();
    b.close_item(2);
    b.close_block();
    b.close_item(1);
    b.open_item("GAPS_DEL");
    b.call("A1TGC1");
    b.close_item(1);
    choice_view_selection(b, same_action("CAS_GAPS", "CAS_PLAN"));
    b.close_block();
    b.close_item();
}

// The plane function's choices: the pick of a view in the drawing, the plane changed, the update,
// the callout added in another view, moved, shown or deleted, and the gaps of its elements.
void plane_choices(ProgramBuilder& b) {
    b.open_block();
    view_selection_choice(b);
    plane_change_choices(b);
    segment_update_choice(b, "PUPDA_C0");
    // "Add_Callout": the callout of the view in work drawn in the view picked, when it may be.
    b.open_item("PADDC_C0");
    b.open_block();
    b.open_item("VUDEF");
    b.predicate("A1TTC0  (CAS_PLAN=>,VUDEF=>)");
    b.open_answer_branch();
    b.call("A1TCC0  (CAS_PLAN=>,VUDEF=>)");
    b.call("A1TIC0  (CAS_PLAN=>)");
    b.call("A1TNC0", true);
    b.close_answer_branch();
    callout_test(b, "A1TZP1");
    b.close_item();
    choice_view_selection(b, same_action("CAS_ADDC", "CAS_PLAN"));
    b.close_block();
    b.close_item();
    gaps_choice(b);
    b.close_block();
}

// The text function's choices: the current-view panel filled and shown, the texts applied from
// it and the text moved; the text deleted.
void text_choices(ProgramBuilder& b) {
    b.open_block();
    view_selection_choice(b);
    b.open_item("TMODE_C0");
    b.call("A1TIV5", true);
    b.call("A1TPT1");
    callback(b, "A1TPT0");
    b.open_block();
    b.open_item("PANEL7");
    b.call("A1TGA7");
    b.call("A1TGT1", true);
    b.close_item();
    b.predicate("A1TZT0");
    b.open_answer_branch();
    b.open_item("TXT_POSI");
    b.call("A1TMT0");
    b.close_item();
    b.close_answer_branch();
    choice_view_selection(b, same_action("CAS_MODE", "CAS_TEXT"));
    b.close_block();
    b.close_item();
    b.open_item("TDELE_C0");
    b.call("A1TDT0");
    b.call("A1TGT1", true);
    b.close_item();
    segment_update_choice(b, "TUPDA_C0");
    b.close_block();
}

host::dialogue::Tables build() {
    ProgramBuilder b(std::vector<std::string>(std::begin(kRoutineNames), std::end(kRoutineNames)));

    b.segment("", 0);
    b.token("VIEWGEN");
    b.begin_declarations();
    b.variables(kInteger,
              "CAS_VIEW CAS_PLAN CAS_TEXT CAS_FRAM CAS_INDI CAS_SELE CAS_SECT CAS_COUP CAS_DELE CAS_CREA CAS_MOVE "
              "CAS_DRES CAS_PROS CAS_LINK CAS_ISOL CAS_PARA CAS_SCAL CAS_ROTA CAS_SWAP CAS_MODE CAS_ADDC CAS_DELC "
              "CAS_MOVC CAS_GAPS CAS_GRAP CAS_TRAN CAS_ANAL VAR_MENU VAR_MNUS VAR_VIEW VAR_SWI1 VAR_PLAN VAR_DRXE "
              "VAR_UPDA VAR_COTA VAR_SWSL VAR_PILE VAR_TRAN VAR_ICON VAR_POIN VAR_BACK VAR_SWIT VIEW_NON PLAN_NON "
              "DRXE_NON SWSL_NON FILT_NON QUAD_NON JELE_NON PROF_PIL PLN_PRO1 PLN_PRO2 VUE_PERP(2) TYP_EVAL IND_NEC "
              "DAT_NEC");
    b.variables(kReal, "PTD_POSI(2) ROT_VALU ECH_VALU VECT1 VECT2 DISTANCE PRM_SCR(3) PRM_SEL(3) MOD_RAD LONG_LAR(2) ECHELLE");
    b.variables(kName, "SELNAME");
    b.variables(kText, "IND_US LST_US VAL_US");
    b.items("PNLUS TYP_CREA CONTINU1 VAR_SAVE");
    b.end_declarations();
    b.prologue();
    b.call("A1TIG9");
    b.end_body();

    picking(b, "A1I0MP", "PLNRENDU", {{"PLN_NEUF", "A1TMP2"}});
    picking(b, "A1I0ME", "EDGRENDU", {{"DRAW_ELT", "A1TME1"}});
    picking(b, "A1I0MF", "FSURENDU", {{"DRAW_EL1", "A1TMU1"}, {"DRAW_EL2", "A1TMU2"}}, "FEDG_EL1");
    picking(b, "A1CFSU", "FSURENDU", {{"DRAW_EL1", "A1TMU3"}});
    picking(b, "A1I0MI", "PRMRENDU", {{"DRAW_EL1", "A1TMI1"}, {"DRAW_EL2", "A1TMI2"}}, "PRIM_AM1 PRIM_AM2");
    picking(b, "A1I0MS", "ELTRENDU", {{"DRAW_ELT", "A1TMS1"}});
    picking(b, "A1I0ML", "ELTRENDU", {{"SPAC_ELT", "A1TML1"}, {"DRAW_ELT", "A1TML2"}});
    picking(b, "A1I0MV", "ELTRENDU", {{"SPAC_ELT", "A1TML1"}, {"DRAW_ELT", "A1TML2"}});

    // "UPD ALL": the update of every view of the drawing.
    b.segment("A1ICUPD", 40);
    b.prologue();
    b.call("A1TSYN");
    b.call("TGORAZ  (TYP_CREA=>)");
    b.call("TGOSET9 (TYP_EVAL=>)");
    b.call("A1TGMM  (TYP_EVAL=>,TYP_CREA=>)");
    b.open_block();
    b.open_item("CONTINU1");
    b.call("A1TG97");
    b.call("A1TCV1");
    b.call("A1TNVU", true);
    b.close_item();
    b.close_block();
    b.end_body();

    function_segment(b, "VIEW", 100,
                     "VDELE_M0 VCREA_M0 VMOVE_M0 VDRES_M0 VPROS_M0 VLINK_M0 VISOL_M0 VPARA_M0 VSCHE_M0 VSCFR_M0 "
                     "VROTA_M0 VUPDA_M0 VIEW_NUM CURDRAFT QUA_INDI QUADRANT VUE_CREE DROITEMP NIVEAUX0 PILE_CUT "
                     "ARROW_DR ALOC_DRE ENTIE_C1 NSEPAR CAS_AECV PERPENDI LIST_ELT",
                     "VIEW_VLI VIEW_CLI SWI1_LOC SWI1_SEL SWI1_CUT IDENT_ST",
                     "PAN20_EC PAN20_RO REFERNCE(2) AROW_DIR(2) FRAMEVUE(4) SAVEW_DR(3) POSI_DXY(2)",
                     "VIEW_COL LST1 VAL1 CSEPAR RG1VALU1",
                     {"A1TIG4", "A1TIG8", "A1TAG0  (CAS_VIEW=>)", "A1TG02", "A1TG04", "A1TG11", "A1TG03  (CAS_VIEW=>)",
                      "A1TG19", "A1TIV1"},
                     "VCREA_C0 VIEW_PRO PTD_INDI CREATION MODIFICA DEL_KO EVENT_C3 SORTIENO AFFI_NEW AFFI_NOM "
                     "AFFI_INF SORTIEPA VIEW_PRI VIEW_PRM VIEW_COU VIEW_DET VIEW_AUX VIEW_SEC VIEW_ISO VIEW_SAM VIEW_SHM "
                     "VIEW_MUL INFO_VUE VMOVE_C0 VDELE_C0 VISOL_C0 VLINK_C0 VPROS_C0 VDRES_C0 VPARA_C0 VSCHE_C0 "
                     "VSCFR_C0 VROTA_C0 VUPDA_C0 VAECP_C0 VIEW_SUP DELPAN PLANE1 ALL_POSI "
                     "PROF_LST FSUR_DR0 YES_PROF FSUR_DR1 FSUR_DRS "
                     "DROI_FSU PLN_NEW1 ALL_POS2 POS_SPCV SELSPACE LND_REFR SORTIE AFFI_SEC "
                     "ZOOM_PT1 ZOOM_PT2 ROT_LND1 ROT_LND2 PTD_TEMP AFFI_LCK CONTISOL ARROW_SP "
                     "CHO1_US CHO2_US PRPT1_US PRPT2_US PRPT3_US SHX_PART "
                     "CONF_POS MOVE_VU1 MOVE_VU2 EVENT_C1 EVENT_C2 CONTINU4 CONTINU5 SELWIN PRM_PTS PRM_PLN PRM_LN1 PRM_LN2 "
                     "PASS CONTINU2 CONTINU3 CMD1CHO1 CMD1CHO2 DEL_OK SORT ACT_AECP",
                     view_choices, {"A1TBV4", "A1TBVC"}, view_management_declarations);
    function_segment(b, "PLANE", 200, "PSWAP_M0 PMODE_M0 PADDC_M0 PDELC_M0 PMOVC_M0 PGAPS_M0 PGRAP_M0 PUPDA_M0",
                     "PAN9_FLE PAN9_ANC PAN9_RG2", "PAN9_LNG PAN9_RAD", "PAN9_IDE",
                     {"A1TIG4", "A1TIG8", "A1TAG0  (CAS_PLAN=>)", "A1TAC0  (CAS_PLAN=>)", "A1TIC0  (CAS_PLAN=>)",
                      "A1TG03  (CAS_PLAN=>)", "A1TGP0", "A1TG19"},
                     "PUPDA_C0 CONF_UPD PADDC_C0 VUDEF PMODE_C0 PLND_CMD PSWAP_C0 CONF_INV PMOVC_C0 MOVE_PT0 MOVE_PT1 "
                     "MOVE_PT2 PANEL9 PGRAP_C0 MOVE_TXT MOVE_PTT PDELC_C0 CONT_CAL PGAPS_C0 GAPS_ELT GAPS_PT1 GAPS_PT2 GAPS_DEL "
                     "SELWIN SELSPACE PLN_NEW1",
                     plane_choices,
                     {"A1TBV4", "A1TBV9", "A1TBVU"},
                     view_selection_declarations);
    function_segment(b, "TEXT", 300, "TDELE_M0 TMODE_M0 TUPDA_M0", "PAN7_SW1 PAN7_SW2 PAN7_SW3", "",
                     "MESSAG01 MESSAG02 PAN7_NOM PAN7_PR1 PAN7_PR2",
                     {"A1TIG4", "A1TIG8", "A1TAG0  (CAS_TEXT=>)", "A1TAV5", "A1TG03  (CAS_TEXT=>)",
                      "A1TGT0  (CAS_TEXT=>)", "A1TG19"},
                     "TDELE_C0 TMODE_C0 TUPDA_C0 PANEL7 TXT_POSI CONF_UPD", text_choices, {"A1TBV4", "A1TBV5", "A1TBVU"},
                     view_selection_declarations);
    function_segment(b, "FRAME", 400, "FVISU_M0 FNVIS_M0 FMODE_M0 FSCFR_M0 FUPDA_M0", "", "", "",
                     {"A1TIG4", "A1TIG8", "A1TAG0  (CAS_FRAM=>)", "A1TG03  (CAS_FRAM=>)", "A1TG19", "A1TG30",
                      "A1TG31", "A1TG34"},
                     "FMODE_C0 FVISU_C0 FNVIS_C0 FUPDA_C0 CONF_UPD C0M_PTD1 C0M_LND1 PTD_POS1 PTD_POS2 PTD_POS3 CADRE "
                     "INFINITE SUITE001 FSCFR_C0 SCFR_PT1 SCFR_PT2",
                     frame_choices, {"A1TBV4", "A1TBVU"}, view_selection_declarations);

    // The dialogue's interface: the exported sub-dialogues with their parameters, and the menu.
    b.segment("$CATALOG", 0);
    b.begin_declarations();
    b.variables(kInteger,
              "INF_UPDA INF_TRAN INF_LAEC INF_NAME(12) INF_JELE ARG_SWIT VDELE_M0 VCREA_M0 VMOVE_M0 VDRES_M0 "
              "VPROS_M0 VLINK_M0 VISOL_M0 VPARA_M0 VSCHE_M0 VSCFR_M0 VROTA_M0 VUPDA_M0 PSWAP_M0 PMODE_M0 PADDC_M0 "
              "PDELC_M0 PMOVC_M0 PGAPS_M0 PGRAP_M0 PUPDA_M0 TDELE_M0 TMODE_M0 TUPDA_M0 FVISU_M0 FNVIS_M0 FMODE_M0 "
              "FSCFR_M0 FUPDA_M0");
    b.variables(kName, "INF_VCRE INF_LIST");
    b.variables(kText, "INF_AECP");
    b.items("INF_PTD1 INF_LND1 ARG_EXIT");
    b.end_declarations();
    const int update = b.token("A1ICUPD ");
    const int view = b.token(
        "VIEW    (INF_UPDA=>C0M_UPDA,INF_TRAN=>C0M_TRAN,INF_LAEC=>C0M_LAEC,INF_NAME=>C0M_NAME,INF_AECP=>C0M_AECP,"
        "VCREA_M0=>VCREA_M0,VDELE_M0=>VDELE_M0,VMOVE_M0=>VMOVE_M0,VDRES_M0=>VDRES_M0,VPROS_M0=>VPROS_M0,"
        "VLINK_M0=>VLINK_M0,VISOL_M0=>VISOL_M0,VPARA_M0=>VPARA_M0,VSCHE_M0=>VSCHE_M0,VSCFR_M0=>VSCFR_M0,"
        "VROTA_M0=>VROTA_M0,VUPDA_M0=>VUPDA_M0,INF_VCRE<=>C0M_VCRE,INF_LIST<=>C0M_LIST,INF_JELE<=>C0M_JELE,"
        "ARG_SWIT<=C0M_SWIT,ARG_EXIT<=$ENDCOM)");
    const int plane = b.token(
        "PLANE   (INF_UPDA=>C0M_UPDA,INF_TRAN=>C0M_TRAN,PSWAP_M0=>PSWAP_M0,PMODE_M0=>PMODE_M0,PADDC_M0=>PADDC_M0,"
        "PDELC_M0=>PDELC_M0,PMOVC_M0=>PMOVC_M0,PGAPS_M0=>PGAPS_M0,PGRAP_M0=>PGRAP_M0,PUPDA_M0=>PUPDA_M0,"
        "INF_VCRE<=>C0M_VCRE,ARG_SWIT<=C0M_SWIT,ARG_EXIT<=$ENDCOM)");
    const int text = b.token(
        "TEXT    (INF_UPDA=>C0M_UPDA,INF_TRAN=>C0M_TRAN,TDELE_M0=>TDELE_M0,TMODE_M0=>TMODE_M0,TUPDA_M0=>TUPDA_M0,"
        "ARG_SWIT<=C0M_SWIT,ARG_EXIT<=$ENDCOM)");
    const int frame = b.token(
        "FRAME   (INF_UPDA=>C0M_UPDA,INF_TRAN=>C0M_TRAN,FVISU_M0=>FVISU_M0,FNVIS_M0=>FNVIS_M0,FMODE_M0=>FMODE_M0,"
        "FUPDA_M0=>FUPDA_M0,FSCFR_M0=>FSCFR_M0,INF_PTD1<=>C0M_PTD1,INF_LND1<=>C0M_LND1,ARG_SWIT<=C0M_SWIT,"
        "ARG_EXIT<=$ENDCOM)");
    b.token("$M1");
    b.op(host::dialogue::kCallback, -9);
    b.op(host::dialogue::kCall, -8);
    b.end_body();

    b.command_group({"UPD ALL", "ACT VIEW", "ACT PLAN", "ACT TEXT", "ACT FRAM"});
    b.menu(1, 5, 1, 0, 1);
    const int base = host::dialogue::kMenuBase;
    b.menu_entries({1, -(base + update), -(base + view), -(base + plane), -(base + text), -(base + frame)});
    return b.build();
}

}  // namespace

const host::dialogue::Tables& program_tables() {
    static const host::dialogue::Tables t = build();
    return t;
}

}  // namespace viewgen
