// Message texts of the host's own error numbers and the report of a pending error.
#include <algorithm>
#include <cstdio>
#include <string>

#include "host/errors/state.h"
#include "host/globals/globals.h"

namespace host {

namespace {

// A number that modules give different meanings has one text for each module that raises it;
// the others have one text, whoever raises them.
struct Message {
    int code;
    std::string_view text;  // %In, %Rn, %Tn: the n-th integer, real or text parameter
    std::string_view module = {};  // the module whose number this is, empty for every module
};

constexpr Message kMessages[] = {
    {err::kNoStorage, "Not enough host storage"},
    {err::kModuleNotFound, "Module %T1 not found: %T3"},
    {err::kModuleNotLoadable, "Module %T1 cannot be loaded from %T4: %T3"},
    {err::kBadModuleHeader, "Module %T1 has no valid module header in %T4: %T3"},
    {err::kRoutineNotFound, "Routine %T2 not found in module %T1: %T3"},
    {err::kUnreadableNumber, "Text \"%T1\" cannot be read as a number of its type"},
    {err::kPastText, "Length %I1 reaches outside the text \"%T1\""},
    {err::kBadAreaName, "Invalid work area name \"%T1\""},
    {err::kAreaExists, "Work area %T1 exists already"},
    {err::kAreaRange, "Offset %I1 and length %I2 reach outside work area %T1 of %I3 bytes"},
    {err::kBadLength, "Invalid length or count %I1"},
    {err::kNoSuchArea, "Work area %T1 does not exist"},
    {err::kNoSuchList, "List %I1 does not exist"},
    {err::kListPosition, "Position %I1 is outside list %I2 of %I3 elements"},
    {err::kNoSuchTable, "Dynamic table %I1 does not exist"},
    {err::kBadTableKind, "Invalid element kind %I1 of a dynamic table"},
    {err::kTableBase, "The base of a dynamic table lies outside host storage"},
    {600, "The %I2 bytes at address %I1 lie outside host storage"},
    // Host models.
    {7, "The model is full"},
    {1997, "A coordinate lies outside the model dimension"},
    {9715, "Detail %I1 cannot be placed in workspace %I2, which it holds or is"},
    {1726, "The pattern has no data"},
    {188, "No element of the classes asked for was found"},
    {3999, "NO INTERSECTION"},
    {3554, "The mesh and the solid do not meet"},
    {3571, "No component of solid %I1 holds face %I2"},
    {3572, "The component on face %I1 is of construction kind %I2"},
    {3573, "Limit side %I1 of a component is neither 1 nor 2"},
    {5101, "The line cannot be made: its two points coincide"},
    {5347, "The two points of the line coincide"},
    {5348, "The two lines do not meet"},
    {5643, "The detail cannot be loaded"},
    {9701, "Library %T1 is not known"},
    {9702, "Model %T1 is not in library %T2"},
    {9703, "Model file %T1 is damaged: %T2"},
    {9704, "Model file %T1 cannot be written: %T2"},
    {9705, "No model in slot %I1, or slot out of range"},
    {9706, "Element %I1 does not exist"},
    {9707, "Element %I1 is of type %I2, not the kind asked for"},
    {9708, "Value %I1 refused"},
    {9709, "Current-state parameter %T1 is not set"},
    {9710, "File type %T1 is not known: a library holds files of type MODEL"},
    {9711, "Host resource %T1 does not exist"},
    {9712, "The model in slot %I1 does not hold together: %T1"},
    {9713, "File %T1 exists and is not replaced"},
    {9714, "File %T1 cannot be written: %T2"},
    // Skins.
    {20039, "Reading the fillet-curve table of the skin failed"},
    // The exchange module's runs; their run log tells why.
    {19901, "The exchange failed on its paging file; see its run log"},
    {19902, "The exchange ran out of memory; see its run log"},
    {19903, "The exchange could not open its file or host model; see its run log"},
    {19904, "The exchange failed; see its run log"},
    {err::kExchangeLeftOut, "Entities left out by the exchange: %I1; see its run log"},
    // Numbers of the modules that reach the user of the host program, where no other module gives
    // the number another meaning.
    {16275, "Environment %T1 belongs to no project of the table of projects"},
    // The extraction callbacks of the plant-extraction module; the text of the first four is the
    // discipline word.
    {30000, "An entry of the extraction's lists cannot be read, handled or released"},
    {30010, "Discipline %T1: the setup cannot be added to the model"},
    {30030, "Discipline %T1: the extraction framework's setup cannot be read"},
    {30040, "Discipline %T1 cannot be found in the extraction framework's setup"},
    {30050, "Discipline %T1: the extraction framework's registration failed"},
    {39000, "The extraction's work area or its lists cannot be read or released"},
    {39010, "The extraction's reset cannot go on"},
    // Declarations.
    {9720, "No declarations of %T1 were read"},
    {9721, "Declaration file error: %T1"},
    // The data-management dictionary.
    {9740, "Environment name %T1 is not valid"},
    {9741, "Dictionary mode %I1 is not valid"},
    {9742, "More than %I1 project names"},
    // The query panel.
    {9760, "Query result or part %T1 not found"},
    {9761, "Part number %I1 is not in the result"},
    {9762, "Panel argument %I1 is not valid"},
    {9763, "Row %I1 is not in the table of the part"},
    {9764, "Stored query %T1 not found"},
    {9765, "Work identifier %T1 not found"},
    {9766, "No relation from table %T1"},
    {9767, "Panel list %T1 not found"},
    {9768, "Library member %T1 not found"},
    // Details of a host model.
    {9770, "Model %I1 has no detail %I2"},
    {9771, "No translation from page code %I1 to page code %I2"},
    // The dialogue monitor.
    {9440, "Dialogue variable %T1 is not declared in the running dialogue"},
    {9441, "Dialogue variable id %I1 does not exist"},
    {9442, "Position %I1 is outside the values of dialogue variable %T1"},
    {9443, "Value kind %I1 is not valid for dialogue variable %T1"},
    {14073, "Dialogue variable %T1 is a multiple selection"},
    {14086, "Dialogue variable %T1 is a selected element"},
    {9444, "Panel object %T1 does not exist"},
    {9445, "Panel object %T1 exists already"},
    {9446, "No panel object was created before attribute %T1"},
    {9447, "The compiled dialogue program is refused: %T1"},
    {9448, "No dialogue program is registered for %T1"},
    {9449, "Routine %T1 has no address in the function table"},
    {9450, "Dialogue script %T1, line %I1: %T2"},
    {9451, "Key %T1 of length %I1 is not a dialogue key"},
    {9460, "Drafting standard setting %T1 is not valid"},
    {9461, "Declaration %T1 is not there or not of its type"},
    {9773, "There is no current model"},
    // Surfaces of the analytic kernel.
    {9474, "Surface %I1 (type %I2, form %I3) is of a kind this host does not keep"},
    {9475, "No surface position is held for result %I1"},
    {9476, "Element %I1 does not cross the surface"},
    {9477, "Surface %I1 has no record of patches this host reads"},
    // Batch requests.
    {9730, "Keyword %T1 is not in the batch request"},
    {9731, "Batch request %T1"},
    {9732, "Keyword %T1 has no value %I1"},
    // The multi-model session.
    {275, "Overlay %I1 is not one of the %I2 overlays"},
    {280, "The multi-model objects are inconsistent (check %I1)"},
    {282, "The model cannot be loaded as an overlay"},
    {285, "%I1 passive models were not loaded"},
    {6327, "Model object %I1 is still used elsewhere"},
    {9780, "Application key %I1 is not the session's"},
    {9781, "The multi-model application is not open"},
    {9782, "Multi-model object %I1 does not exist"},
    {9783, "Position %I1 is not a relation of element %I2 (%I3 relations)"},
    {9784, "Data record %I1 of element %I2 does not fit the room given"},
    {9785, "Data record %I1 refused: count %I2"},
    {9786, "Model %I1 is not loaded"},
    {9787, "Model %I1 has no room for a further overlay"},
    {9788, "The model descriptor area is not open"},
    {9789, "The meta model or the work model cannot be made current"},
    {9790, "The session step %T1 of the host failed"},
    {9791, "The placement in data record %I1 of element %I2 cannot be used"},
    {9792, "Model reference length %I1 is not valid"},
    {9793, "Zone object %I1 has no description %I2"},
    {9794, "Place %T1 holds a model and is not replaced"},
    {9795, "Place %T1 cannot be written: %T2"},
    {9796, "The model at %T1 is damaged: %T2"},
    {9797, "Model %I1 has no zone object"},
    {9798, "Storage method %T1 cannot be written"},
    {9799, "No session roll %T1 is held"},
    {9800, "Model %I1 is not a temporary model"},
    {9801, "Storage method %T1 is not known"},
    {9870, "Project %T1 is not known to this host"},
    {9871, "Logon of %T1 to project %T2 refused"},
    {9872, "Library %T1 is not allocated"},
    {9873, "File %T1 cannot be read: %T2"},
    {9874, "Logons file %T1 refused: %T2"},
    {9875, "Project folder %T1 refused: %T2"},
    {9876, "Logons file %T1 keeps a password in the old form: make its entries anew with \"vlkhost logon-add %T2 GROUP USER\""},
    {9877, "A step of the user-data output came out of its order"},
    {9878, "File %T1 cannot be written: %T2"},
    {9805, "%T1 cannot stand in a model's description: %T2"},
    // the object layer
    {3, "Object %I1 was deleted"},
    {11201, "Object %I1 of model %I2 does not exist"},
    {11202, "Class %T1 is not known"},
    {11203, "Attribute %T2 of group %T1 is not known"},
    {11204, "The value of attribute %T1 is of the wrong type or too long"},
    {11205, "Group %T1 has no occurrence %I1"},
    {11206, "Relation or edit word %T1 is not valid"},
    {11207, "An object with identifier %T1 already exists"},
    {11208, "Name %T1 is longer than %I1 characters"},
    {11209, "Model %I1 is not loaded"},
    {11210, "Class %T1 is none of the classes asked"},
    {12541, "Object %I1 is held by a local connection"},
    {9820, "Descriptor kind %I1 is neither new (1) nor update (2)"},
    {9821, "Library %T1 is not the one the library catalogue names"},
    {9822, "Library entry %T1 is damaged"},
    // The drafting-view module's generation and update of views.
    {21003, "All views of the drawing were updated"},
    {21008, "The view kind or the choice is not one this step offers"},
    {21017, "View %T1 cannot take this callout, or was picked as its own defining view"},
    {21019, "The line picked cannot be used: it runs on without a place picked, or the cut refuses it"},
    {21024, "The two lines are parallel"},
    {21154, "A value outside its range: the field shows the value kept"},
    {21158, "Scale of the view: %T1"},
    {21161, "Rotation angle of the view: %T1"},
    {21191, "Rotation angles of the view and of its section callout: %T1, %T2 and %T3"},
    {21163, "Identifier %T1 (%I1 characters) is refused"},
    {21166, "The view name is blank"},
    {21169, "The view's identifier is now %T1"},
    {21171, "The view is linked to another view"},
    {21174, "The drawing holds no view after its first one"},
    {21175, "Views are marked for deletion"},
    {21178, "The view is of a kind that cannot be listed here"},
    {21189, "The drawing holds views after its first one"},
    {21214, "Identifier %T1 is borne by view %T2 already"},
    {21022, "View %T1 was created"},
    {21023, "View %T1 was created and computed"},
    {21181, "Not enough memory: index %I1 KB and data %I2 KB for a need of %I3 KB and %I4 KB"},
    {21213, "The drawing holds NURBS elements"},
    {21215, "A model of the session was read with DRAFT on"},
    // The drafting-view module's link of a view to its model element.
    {20115, "View %T2 is linked to model element %T1"},
    {20116, "View %T2 is now linked to model element %T1"},
    {20117, "The part has no flat pattern to draw", "VIEWGEN"},
    {20118, "The flat pattern has no plane to draw it in", "VIEWGEN"},
    {21036, "The view belongs to another drawing"},
    {21100, "Value %R1 is outside %R2 to %R3"},
    {21101, "The pattern name is not found and is not \"NO SHAPE\""},
    {21102, "Layer %I1 is outside 0 to 254"},
    {21164, "No element of the face can be drawn"},
    {21195, "The profile of the view cannot be made"},
    // The data-management modules. One meaning whichever of them raises the number.
    {16106, "Finished: some external objects were not found"},
    {16123, "The connect file cannot be read"},
    {16125, "The descriptor area holds no column, or the model's storage reference is not of kind 2"},
    {16128, "There is no usable write context"},
    {16130, "A capacity or component below 1, or a mode other than 0, 1 and 2"},
    {16150, "A host table cannot be created or grown"},
    {16156, "The stream cannot be opened, read or closed (code %I1)"},
    {16157, "Table %T1 or column %T2 is not found, or the stream is not a description, a descriptor area and a data record in that order"},
    {16176, "The front end reported local status 90 for a command"},
    {16184, "The detail is not named"},
    {16259, "The memory environment \"DATMGT02\" cannot be obtained"},
    {16274, "More than one object row matches the object's significant attributes"},
    {16278, "The object does not exist"},
    {16284, "The memory environment \"DATMGT02\" cannot be found"},
    {16294, "The lock is held by %T1, who is not the current database user"},
    {16410, "A host string or name routine refused \"%T1\" (code %I1)"},
    {16456, "A type that cannot be stored in a data area"},
    {16460, "The front end knows the label name, the label table does not"},
    {16465, "The label table knows the name, the front end does not"},
    {16470, "The label table is full (200 labels)"},
    {16480, "Storage for the label cannot be allocated"},
    {16481, "The component lies beyond the data area's rows"},
    {16482, "Label %T1 is not a descriptor-area label"},
    {16483, "Label %T1 is not a data label"},
    {16485, "The front end reported local status 905 for a command"},
    {16490, "No label is named %T1"},
    {16491, "More attributes asked than are in use"},
    {16492, "An attribute name is not in the descriptor area"},
    {16494, "Label %T1 has more entries than its capacity"},
    {16500, "The label's storage cannot be freed: its slot is free already"},
    {16510, "A work table or a memory stream cannot be allocated"},
    {16515, "Stream %T1: the kind is out of range"},
    {16552, "Argument %T1 is refused"},
    {16554, "Table %T1: the component has no access row"},
    {16600, "A label of the property set cannot be prepared (code %I1)"},
    {16602, "No project is current in the property memory"},
    {16620, "The project name is empty"},
    {16628, "No property session is open"},
    {16651, "Column %T1 is not the \"$COID\" or \"$COMPID\" column a long field needs"},
    {16758, "No new identification can be made for \"ROVODAD\""},
    {21127, "A column that is kept cannot be updated"},
    {23410, "Label %T1: a count below 1"},
    {23420, "A count above the number of entries"},
    {23430, "Label %T1: an entry of the area is not among the names"},
    {30253, "Table %T1 is not an object table"},
    {30381, "Model %T1 is not found"},
    // The multi-model session.
    {756, "Element %I1: its number, version, workspace or overlay is not found"},
    {6301, "The model was not loaded from its reference"},
    {6323, "Model object %I1 is not in visu object %I2"},
    {6324, "Model object %I1 is active already"},
    {6326, "Model %I1 cannot be used so: its access state or kind refuses it"},
    {6330, "Model object %I1 is in visu object %I2 already"},
    {6331, "Model object %I1 is not in visu object %I2"},
    {6334, "Model object %I1 is the active model of visu object %I2"},
    {20001, "File type %T1 is none of \".dxf\", \".dwg\", \".wrl\"", "MULTIMDL"},
    // The skin modules.
    {20002, "The skin is not continuous within the model tolerance", "SKINF"},
    {20003, "The fillet radius is out of its range", "SKINF"},
    {20014, "The face is selected already", "SKINF"},
    {20022, "The extrapolation reaches nothing", "SKINF"},
    {20031, "The relimitation cannot be used", "SKINF"},
    {20036, "No edge of the fillet-curve list touches the face", "SKINF"},
    {20037, "The edge has no fillet curve", "SKINF"},
    {20157, "The automatic reference surface cannot be built", "SKINF"},
    {20002, "The direction is shorter than the model tolerance", "SKNSURFC"},
    // The ship-structure modules.
    {12399, "A record or entry is not found"},
    {7971, "Parts %T1 and %T2 depend on each other in a cycle"},
    {20002, "A name, title or record is not found, or a field is of the wrong type", "HULPARTS"},
    {20003, "An argument is out of range, or a stack holds the wrong items", "HULPARTS"},
    {20004, "A record or field is not as stored or expected", "HULPARTS"},
    {20014, "The limit list is not found", "HULPARTS"},
    {20015, "A reference resolves to a kind outside the accepted ones", "HULPARTS"},
    {55555, "The support is of a kind this step does not take", "HULPARTS"},
    {55556, "The contour's side count differs from the part's side count", "HULPARTS"},
    {20003, "The report holds no lines of the expected length", "HULFREEP"},
    {20008, "Part %T1 (%T2) cannot be switched to the view: code %I1", "HULFPDLG"},
    {20009, "Nothing was reframed", "HULFPDLG"},
    {142, "No start point of the solver converges", "HULGMT"},
    {202, "A parameter record is attached without its values", "HULGMT"},
    {500, "Option %I2 of %T1 is outside %I3 to %I4", "HULGMT"},
    {2653, "The skins cannot be joined now", "HULGMT"},
    // The piping modules.
    {20002, "The list has no names, or the standard has no dimension table", "PIPSPC"},
    {20040, "The export-name field cannot be read, or its name is blank"},
    {20041, "The file area cannot be determined"},
    {20042, "The panel's list has no rows"},
    {20043, "The export file was written"},
    {20044, "The copy to the export file failed", "PIPSPC"},
    {20301, "The source catalogue cannot be opened", "PIPSPC"},
    {20302, "The target catalogue cannot be opened", "PIPSPC"},
    {20301, "No model of the session can be made active", "SPACEOPS"},
    {31234, "The object's size is not known"},
    {31500, "The centre line cannot be made (code %I1)"},
    {31501, "The object's geometry does not give its centre line"},
    {33001, "The connector symbol is not known"},
    {33050, "A standard lacks one of the six columns of its project translation tables"},
    {36110, "There is no project setup object, or no end data for the end"},
    {36220, "A host service failed while a standard's tables were read (code %I1)"},
};

struct Params {
    std::vector<int> ints;
    std::vector<double> reals;
    std::vector<std::string> texts;
};

Params read_params(std::vector<unsigned char>& context) {
    const HostArea g(context.data(), context.size());
    auto count = [&g](std::size_t off, std::size_t max) {
        return std::clamp<std::size_t>(static_cast<std::size_t>(std::max(g.int_at(off), 0)), 0,
                                       max);
    };
    Params p;
    for (std::size_t i = 0, n = count(gm::kIntCount, gm::kMaxInts); i < n; ++i)
        p.ints.push_back(g.int_at(gm::kInts + 4 * i));
    for (std::size_t i = 0, n = count(gm::kRealCount, gm::kMaxReals); i < n; ++i)
        p.reals.push_back(g.real_at(gm::kReals + 8 * i));
    for (std::size_t i = 0, n = count(gm::kTextCount, gm::kMaxTexts); i < n; ++i) {
        const auto len = std::clamp<std::size_t>(
            static_cast<std::size_t>(std::max(g.int_at(gm::kTextLens + 4 * i), 0)), 0,
            gm::kTextLen);
        p.texts.emplace_back(rtrim(g.text(gm::kTexts + gm::kTextLen * i, len)));
    }
    return p;
}

std::string real_text(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The n-th parameter (from 1) of a kind, or "?" when the error carries none.
std::string param(const Params& p, char kind, std::size_t n) {
    const std::size_t i = n - 1;
    switch (kind) {
        case 'I':
            return i < p.ints.size() ? std::to_string(p.ints[i]) : "?";
        case 'R':
            return i < p.reals.size() ? real_text(p.reals[i]) : "?";
        default:
            return i < p.texts.size() ? p.texts[i] : "?";
    }
}

std::string fill(std::string_view text, const Params& p) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool marker = text[i] == '%' && i + 2 < text.size() &&
                            (text[i + 1] == 'I' || text[i + 1] == 'R' || text[i + 1] == 'T') &&
                            text[i + 2] >= '1' && text[i + 2] <= '9';
        if (!marker) {
            out += text[i];
            continue;
        }
        std::size_t n = std::size_t(text[i + 2] - '0');
        std::size_t end = i + 3;
        if (end < text.size() && text[end] >= '0' && text[end] <= '9')
            n = n * 10 + (text[end++] - '0');
        const std::string value = param(p, text[i + 1], n);
        out += value;
        i = end - 1;
        // An empty text between two blanks leaves one of them.
        if (value.empty() && !out.empty() && out.back() == ' ' && end < text.size() && text[end] == ' ') ++i;
    }
    return out;
}

// A number without a text of ours shows its parameters as they are.
std::string plain(int code, const Params& p) {
    std::string out = "Host error " + std::to_string(code);
    std::string list;
    auto add = [&list](const std::string& s) { list += (list.empty() ? "" : ", ") + s; };
    for (int v : p.ints) add(std::to_string(v));
    for (double v : p.reals) add(real_text(v));
    for (const auto& t : p.texts) add("\"" + t + "\"");
    if (!list.empty()) out += " (" + list + ")";
    return out;
}

std::string message_in(int code, std::vector<unsigned char>& context) {
    const Params p = read_params(context);
    const std::string_view text = message_text(code, module_of(code));
    return text.empty() ? plain(code, p) : fill(text, p);
}

}  // namespace

std::string_view message_text(int code, std::string_view module) {
    const Message* shared = nullptr;
    for (const Message& m : kMessages) {
        if (m.code != code) continue;
        if (m.module.empty()) shared = &m;
        else if (iequal(m.module, module)) return m.text;
    }
    return shared ? shared->text : std::string_view{};
}

std::string error_message(int code) {
    std::vector<unsigned char> context = context_of(code);
    return message_in(code, context);
}

void report_error(int code) {
    ErrorState& st = error_state();
    st.reported.push_back(code);
    if (!st.sink) return;
    std::vector<unsigned char> context = context_of(code);
    const HostArea g(context.data(), context.size());
    // Outside any routine (a top-level command) there is no routine to name.
    const std::string routine(rtrim(g.text(gm::kName, kNameLen)));
    st.sink("*** Error " + std::to_string(code) + (routine.empty() ? " - " : " (" + routine + "): ") +
            message_in(code, context));
    for (const TraceRecord& r : st.trace)
        st.sink("    at " + r.text + " code " + std::to_string(r.code));
}

namespace {

struct Closing {
    std::string_view module;
    int code;
};
// Numbers that a module reports through the error word when its step has done its work (a view
// made, updated, changed, deleted, linked or dressed; views marked; parts switched): shown as the
// others are, but no error.
constexpr Closing kClosingMessages[] = {
    {"VIEWGEN", 20116}, {"VIEWGEN", 21002}, {"VIEWGEN", 21003}, {"VIEWGEN", 21004}, {"VIEWGEN", 21005},
    {"VIEWGEN", 21006}, {"VIEWGEN", 21007}, {"VIEWGEN", 21015}, {"VIEWGEN", 21016}, {"VIEWGEN", 21018},
    {"VIEWGEN", 21020}, {"VIEWGEN", 21021}, {"VIEWGEN", 21022}, {"VIEWGEN", 21023}, {"VIEWGEN", 21150},
    {"VIEWGEN", 21151}, {"VIEWGEN", 21152}, {"VIEWGEN", 21153}, {"VIEWGEN", 21158}, {"VIEWGEN", 21161},
    {"VIEWGEN", 21187}, {"VIEWGEN", 21191}, {"HULFPDLG", 20003}, {"HULFPDLG", 20005},
};

}  // namespace

bool closing_message(std::string_view module, int code) {
    return std::any_of(std::begin(kClosingMessages), std::end(kClosingMessages),
                       [&](const Closing& c) { return c.code == code && iequal(c.module, module); });
}

}  // namespace host
