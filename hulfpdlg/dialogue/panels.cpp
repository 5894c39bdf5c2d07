// The panels of the free part tools, built at run time: each builder creates its tree of panel
// objects in order and sets the layout attributes of the object created last. The builders differ
// only in their tree.
#include <cstring>
#include <initializer_list>
#include <vector>

#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/dialogue/information.h"
#include "host/errors/errors.h"
#include "hulfpdlg/hulfpdlg.h"

namespace {

// Size of ObjectName, and the length handed to the host with each such name. The two must stay
// equal, because the names carry no terminator.
constexpr std::size_t kObjectName = 8;
// Text attributes are copied into a buffer of this size and passed at that full length.
constexpr std::size_t kAttributeText = 80;

// One step of a builder: an object created under its parent, an attribute of the object created
// last, or a dialogue variable the panel's events rely on.
struct PanelStep {
    // The kind decides which of the fields below run_step reads; a step leaves the others null or
    // 0.
    enum Kind { kObject, kInteger, kText, kTextVariable, kIntegerVariable } kind;
    // The step keeps bare pointers and copies no text. The trees are static and live on after the
    // builder returns, so the texts must be literals or last as long.
    const char* a;  // parent; attribute; variable
    const char* b;  // class; text
    const char* c;  // name
    // Read for integer attributes and integer variables only. run_step passes its address to the
    // host, so it must be an int and not a narrower type.
    int value;
};
using Tree = std::vector<PanelStep>;

// Order matters: the parent must have been created by an earlier step of this tree or by a panel
// built before it.
PanelStep object(const char* parent, const char* cls, const char* name) {
    return {PanelStep::kObject, parent, cls, name, 0};
}
// This overload and the next differ only in the value. A literal 0, as in attribute("DSPDIR", 0),
// is an int and picks this one, although it could also be read as a null pointer. The step names
// no object, so it must directly follow the one it is meant for.
PanelStep attribute(const char* name, int value) { return {PanelStep::kInteger, name, nullptr, nullptr, value}; }
PanelStep attribute(const char* name, const char* text) { return {PanelStep::kText, name, text, nullptr, 0}; }

// Objects of one class under one parent, in order.
void add_all(Tree& t, const char* parent, const char* cls, std::initializer_list<const char*> names) {
    // An attribute that follows this call applies to the last name in the list only. Objects that
    // each need an attribute are pushed one by one or in a loop.
    for (const char* n : names) t.push_back(object(parent, cls, n));
}

// A name blank-padded to the 8 characters the host reads.
struct ObjectName {
    // A name of eight characters, such as CHO_CANC, fills the array and leaves no room for a
    // terminator, so chars must not be used as a C string.
    explicit ObjectName(const char* text) { host::copy_out(text, chars, sizeof chars); }
    char chars[kObjectName];
};

// Carries out one step and returns the host's answer, with the error code in ier. The ObjectName
// temporaries live until the end of the full call, so their chars stay valid while the host reads
// them.
int run_step(const PanelStep& s, int* ier) {
    switch (s.kind) {
        case PanelStep::kObject:
            // An empty parent, as the session has, becomes eight blanks.
            return hmkcre(ObjectName(s.a).chars, ObjectName(s.b).chars, ObjectName(s.c).chars, ier, kObjectName, kObjectName, kObjectName);
        case PanelStep::kInteger: return hmkati(ObjectName(s.a).chars, &s.value, ier, kObjectName);
        case PanelStep::kText: {
            char text[kAttributeText];
            host::copy_out(s.b, text, sizeof text);
            return hmkatt(ObjectName(s.a).chars, text, ier, kObjectName, sizeof text);
        }
        case PanelStep::kTextVariable: {
            // A text of 8 characters, under a name of its own length.
            const ObjectName text(s.b);
            const int len = int(sizeof text.chars);
            // The variable name goes over unpadded with its true length, 6 for INPTYP, while its
            // text REPORT is padded to 8 and len says 8.
            return ibokch(s.a, text.chars, &len, ier, std::strlen(s.a), sizeof text.chars);
        }
        case PanelStep::kIntegerVariable: return iboki4(ObjectName(s.a).chars, &s.value, ier, kObjectName);
    }
    // Reached only if kind holds a value outside the enumeration; the build then stops there.
    return host::kFailed;
}

// Builds the tree; the first step that fails ends it, the objects made before staying in place.
// A reporting builder reports the pending error itself.
int g_panel_ier = 0;
// Runs the steps strictly in order, since later ones refer to objects made earlier and attributes
// to the latest one. It stops at the first failure and undoes nothing.
int build(const Tree& tree, bool reports) {
    // Cleared for each build, because the panels share this one code.
    g_panel_ier = 0;
    for (const PanelStep& s : tree) {
        if (run_step(s, &g_panel_ier) == host::kOk) continue;
        // Shown before returning, while the code is still in place. A builder that doesn't report
        // hands back the failure alone.
        if (reports) gueror(&g_panel_ier);
        return host::kFailed;
    }
    return host::kOk;
}

// The session, and under it a panel laid out in one direction.
void session_panel(Tree& t, const char* panel) {
    // The blank parent makes the session the root. The results and analysis trees skip this helper
    // and hang their panel under SESSION1 directly, so they count on a session that is already
    // there.
    t.push_back(object("", "SESSION", "SESSION1"));
    t.push_back(object("SESSION1", "PANEL", panel));
}

// The menus of tools: a centred column of choices and an information line, then the Cancel.
Tree tool_menu(std::initializer_list<const char*> choices) {
    // The two tool menus differ only in the choices given here; the panel, its regions and the
    // Cancel command are the same for both.
    Tree t;
    session_panel(t, "PAN_TOOL");
    t.push_back(attribute("DSPDIR", 0));
    t.push_back(object("PAN_TOOL", "REGION", "REGION1"));
    t.push_back(attribute("DSPDIR", 0));
    t.push_back(object("REGION1", "COMMAND", "COM_MENU"));
    // Both attributes belong to COM_MENU and so come before its choices. Placed after add_all,
    // they would go to the last choice.
    t.push_back(attribute("DSPDIR", 0));
    t.push_back(attribute("CENTER", 1));
    add_all(t, "COM_MENU", "CHOICE", choices);
    t.push_back(object("REGION1", "INFO", "COMMENTS"));
    t.push_back(object("PAN_TOOL", "REGION", "REGION2"));
    t.push_back(object("REGION2", "COMMAND", "COM_CANC"));
    t.push_back(object("COM_CANC", "CHOICE", "CHO_CANC"));
    return t;
}

const Tree& conversion_tree() {
    // The tree is put together on the first call and kept for later ones. Only the list of steps
    // is kept: each build sends all of them to the host again.
    static const Tree t = [] {
        Tree t;
        session_panel(t, "PAN_SFP");
        t.push_back(object("PAN_SFP", "REGION", "REGION01"));
        // Set before the other two regions are created, so that it applies to REGION01 alone.
        t.push_back(attribute("BOXTYPE", 1));
        add_all(t, "PAN_SFP", "REGION", {"REGION02", "REGION04"});
        // The regions exist already, so their contents can be added in any order of regions; each
        // object finds its place by its parent's name.
        t.push_back(object("REGION01", "VALUE", "PART_TY1"));
        t.push_back(attribute("METHOD", "SEL_TY1"));
        t.push_back(attribute("VALWIDTH", 24));
        t.push_back(object("REGION01", "VALUE", "PART_TY2"));
        t.push_back(attribute("METHOD", "SEL_TY2"));
        t.push_back(attribute("VALWIDTH", 24));
        t.push_back(object("REGION02", "LIST", "LIST_CMP"));
        t.push_back(attribute("LSTSIZE", 10));
        t.push_back(attribute("LSTWIDTH", 60));
        // Refers by name to a column that the next step creates. The two spellings must be kept
        // the same by hand, as nothing here checks them.
        t.push_back(attribute("INDEX", "COLM_JEL"));
        // COLM_JEL stands last on purpose of the step below: DISPLAY goes to the object created
        // last, so a column added after it would take that attribute over.
        add_all(t, "LIST_CMP", "COLUMN", {"COLM_RES", "COLM_CMP", "COLM_AEC", "COLM_JEL"});
        t.push_back(attribute("DISPLAY", 1));
        t.push_back(object("REGION04", "COMMAND", "CMD_CNVT"));
        add_all(t, "CMD_CNVT", "CHOICE", {"SELECTAL", "CLEANSEL", "CONVERT", "RES_VIEW", "CANCEL"});
        return t;
    }();
    return t;
}

const Tree& results_tree() {
    static const Tree t = [] {
        Tree t;
        // Starts at the panel, with no session step, so SESSION1 must have been created before
        // this tree is built.
        t.push_back(object("SESSION1", "PANEL", "PAN_VIEW"));
        add_all(t, "PAN_VIEW", "REGION", {"REGION05", "REGION06"});
        t.push_back(object("REGION05", "LIST", "LISTVIEW"));
        t.push_back(attribute("LSTSIZE", 30));
        t.push_back(attribute("LSTWIDTH", 80));
        t.push_back(attribute("INDEX", "COL_LINE"));
        t.push_back(object("LISTVIEW", "COLUMN", "COL_LINE"));
        // Follows the column and so applies to COL_LINE, not to the list that holds it.
        t.push_back(attribute("NOTITLE", 1));
        // The file-name acquisition asks for a report file.
        t.push_back({PanelStep::kTextVariable, "INPTYP", "REPORT", nullptr, 0});
        t.push_back(object("REGION06", "VALUE", "FILENAME"));
        t.push_back(attribute("PMTWIDTH", 18));
        t.push_back(attribute("VALWIDTH", 35));
        t.push_back(attribute("METHOD", "FILE"));
        // The command comes after FILENAME and its three attributes; created earlier, it would
        // receive those attributes itself.
        t.push_back(object("REGION06", "COMMAND", "CMD_VIEW"));
        add_all(t, "CMD_VIEW", "CHOICE", {"SAVE", "VICANCEL"});
        return t;
    }();
    return t;
}

const Tree& axis_tree() {
    static const Tree t = [] {
        Tree t;
        session_panel(t, "PAN_SHA");
        add_all(t, "PAN_SHA", "REGION", {"REGION01", "REGION02"});
        // Both choices hang under the switch, while Cancel below belongs to a command of its own
        // in the same region.
        t.push_back(object("REGION01", "SWITCH", "SHOW_OPT"));
        add_all(t, "SHOW_OPT", "CHOICE", {"PERM_AXS", "TEMP_AXS"});
        t.push_back(object("REGION01", "COMMAND", "CMD_SHOW"));
        t.push_back(object("CMD_SHOW", "CHOICE", "CANCEL"));
        return t;
    }();
    return t;
}

const Tree& validation_tree() {
    static const Tree t = [] {
        Tree t;
        session_panel(t, "PAN_TOOL");
        t.push_back(attribute("DSPDIR", 0));
        t.push_back(attribute("DSPDIR", 0));
        t.push_back(object("PAN_TOOL", "REGION", "REGION3"));
        t.push_back(attribute("DSPDIR", 0));
        t.push_back(object("REGION3", "COMMAND", "CMD_SHAD"));
        t.push_back(attribute("DSPDIR", 0));
        // Choices come after the attribute of CMD_SHAD. They are created in the order written, so
        // moving a name here moves its creation as well.
        add_all(t, "CMD_SHAD", "CHOICE",
                {"BT_SHNU", "BT_SHUF", "BT_SHWB", "BT_SHER", "BT_SHIB", "BT_FOUP", "BT_SHDB", "BT_SHWS", "BT_SHRS"});
        // REGION2 is created after REGION3: the order of the steps counts, not the number in the
        // name.
        t.push_back(object("PAN_TOOL", "REGION", "REGION2"));
        t.push_back(object("REGION2", "COMMAND", "CMD_REG"));
        t.push_back(attribute("DSPDIR", 1));
        add_all(t, "CMD_REG", "CHOICE", {"BT_REPOR", "RES_VIEW"});
        t.push_back(object("REGION2", "INFO", "INFO_DUM"));
        t.push_back(object("REGION2", "COMMAND", "CMD_CANC"));
        t.push_back(attribute("DSPDIR", 0));
        t.push_back(attribute("DSPDIR", 1));
        add_all(t, "CMD_CANC", "CHOICE", {"BT_SHAL", "CHO_CANC"});
        return t;
    }();
    return t;
}

const Tree& flip_tree() {
    static const Tree t = [] {
        Tree t;
        session_panel(t, "PAN_TOOL");
        t.push_back(attribute("DSPDIR", 0));
        // The command hangs directly under the panel, as this tree has no region.
        t.push_back(object("PAN_TOOL", "COMMAND", "CMD_CANC"));
        t.push_back(attribute("DSPDIR", 0));
        add_all(t, "CMD_CANC", "CHOICE", {"RES_VIEW", "CHO_CANC"});
        return t;
    }();
    return t;
}

const Tree& validation_menu_tree() {
    static const Tree t = [] {
        Tree t;
        session_panel(t, "PAN_MENU");
        t.push_back(attribute("DSPDIR", 0));
        t.push_back(object("PAN_MENU", "REGION", "REGION3"));
        t.push_back(attribute("DSPDIR", 0));
        t.push_back(object("REGION3", "COMMAND", "CM_BATCH"));
        // Added last, with no attribute after them, so both choices keep the host's defaults.
        add_all(t, "CM_BATCH", "CHOICE", {"BT_BATCH", "BT_SINGL"});
        return t;
    }();
    return t;
}

const Tree& type_list_tree() {
    static const Tree t = [] {
        Tree t;
        session_panel(t, "PAN_LIST");
        t.push_back(object("PAN_LIST", "REGION", "REG_LIST"));
        t.push_back(object("REG_LIST", "LIST", "LIS_TYPE"));
        t.push_back(attribute("LSTSIZE", 5));
        t.push_back(attribute("LSTWIDTH", 20));
        t.push_back(attribute("INDEX", "COL_NUMB"));
        // The two columns are pushed singly because each has its own attribute: NOTITLE must reach
        // COL_TYPE before COL_NUMB is created, and DISPLAY must come after it.
        t.push_back(object("LIS_TYPE", "COLUMN", "COL_TYPE"));
        t.push_back(attribute("NOTITLE", 1));
        t.push_back(object("LIS_TYPE", "COLUMN", "COL_NUMB"));
        // Set on COL_NUMB, the same column that the INDEX attribute of the list names.
        t.push_back(attribute("DISPLAY", 0));
        t.push_back(object("REG_LIST", "COMMAND", "COM_VISU"));
        t.push_back(object("COM_VISU", "CHOICE", "SPC_RFRM"));
        t.push_back(object("REG_LIST", "COMMAND", "COM_EXIT"));
        add_all(t, "COM_EXIT", "CHOICE", {"RES_LIST", "CAN_LIST"});
        // The value a reset of the smart type sets.
        t.push_back({PanelStep::kIntegerVariable, "NEG_ONE", nullptr, nullptr, -1});
        return t;
    }();
    return t;
}

const Tree& analysis_tree() {
    static const Tree t = [] {
        Tree t;
        // Like the results panel, this one is placed under a SESSION1 that must already exist.
        t.push_back(object("SESSION1", "PANEL", "PAN_SOLI"));
        t.push_back(object("PAN_SOLI", "REGION", "REG_PRLI"));
        t.push_back(object("REG_PRLI", "INFO", "NAME_INF"));
        // Each value needs DISABLE for itself, so object and attribute are pushed in pairs. One
        // add_all with a single attribute after it would reach SOL_VIEW only.
        for (const char* v : {"SOL_NAME", "SOL_VIEW"}) {
            t.push_back(object("REG_PRLI", "VALUE", v));
            t.push_back(attribute("DISABLE", 0));
        }
        t.push_back(object("REG_PRLI", "LIST", "LIS_PRIM"));
        t.push_back(attribute("LSTSIZE", 15));
        t.push_back(attribute("LSTWIDTH", 58));
        t.push_back(attribute("INDEX", "COL_JPRI"));
        add_all(t, "LIS_PRIM", "COLUMN", {"COL_PRIM", "COL_SOTY", "COL_VIEW", "COL_ACTI", "COL_MODI", "COL_FLAG"});
        // These two columns are kept out of the list above because each gets a DISPLAY of 0.
        // COL_JPRI is also the INDEX of the list, so its name must match the one given there.
        for (const char* c : {"COL_FLNB", "COL_JPRI"}) {
            t.push_back(object("LIS_PRIM", "COLUMN", c));
            t.push_back(attribute("DISPLAY", 0));
        }
        t.push_back(object("PAN_SOLI", "REGION", "REG_CFLA"));
        t.push_back(object("REG_CFLA", "COMMAND", "COM_FLAG"));
        add_all(t, "COM_FLAG", "CHOICE", {"APP_FLAG", "CLO_FLAG", "CAN_FLAG"});
        return t;
    }();
    return t;
}

}  // namespace

extern "C" {

int shhfpp() {
    // The braced list is gone once tool_menu returns, but the steps point at the literals
    // themselves, which last for the whole run.
    static const Tree t = tool_menu({"BT_SOLFP", "BT_AECFP", "BT_TWEBS", "BT_SHOWA", "BT_MNGVW", "BT_FLGTL",
                                     "BT_CHKTL", "BT_FLIP"});
    return build(t, false);
}
int shhpmv() {
    static const Tree t = tool_menu({"BT_SWDES", "BT_SWMAN", "BT_ANDES", "BT_ANMAN", "BT_ANFRE", "BT_ANPNX",
                                     "BT_ANALL", "BT_CVIEW"});
    return build(t, false);
}
// The second argument decides who reports a failure: with true, build shows the error itself; with
// false, the caller gets only the failed return.
int shhsfpp() { return build(conversion_tree(), true); }
int shhsfp1() { return build(results_tree(), true); }
int shhsfp2() { return build(axis_tree(), true); }
int shhpflt() { return build(validation_tree(), false); }
int shhpfsp() { return build(flip_tree(), false); }
int shhftm() { return build(validation_menu_tree(), false); }
int shhtl() { return build(type_list_tree(), true); }
int shhasf() { return build(analysis_tree(), true); }

}  // extern "C"
