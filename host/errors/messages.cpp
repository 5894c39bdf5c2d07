// Message texts of the host's own error numbers and the report of a pending error.
#include <algorithm>
#include <cstdio>
#include <string>

#include "host/errors/state.h"
#include "host/globals/globals.h"
#include "host/report/report.h"

namespace host {

namespace {

// A number that modules give different meanings has one text for each module that raises it;
// the others have one text, whoever raises them.
struct Message {
    // The number alone does not pick a text, because modules share numbers: 27 has entries for
    // SKNSURFC, HULGMT, HULPARTS, MULTIMDL, PDHOSTIF, PDMODSTO and VIEWGEN and none for the rest.
    // message_text therefore looks a number up together with a module name.
    int code;
    // Each kind counts from 1 by itself, so %I1 and %T1 are two different parameters. fill reads
    // one or two digits after the letter, so a text must not put a digit of its own right after a
    // one-digit marker: "%I1" followed by "0" asks for the tenth integer. An empty text would
    // count as no text at all, since message_in tests for emptiness.
    std::string_view text;  // %In, %Rn, %Tn: the n-th integer, real or text parameter
    // The default lets an entry be written with two values when its text holds for whoever raises
    // the number. A name here limits the entry to that module first; other modules get its words
    // just under the conditions at the end of message_text.
    std::string_view module = {};  // the module whose number this is, empty for every module
};

// A new entry needs no special place, with two exceptions. If a number has two entries for the
// same module, the first one is found; if it has two without a module, the last one is. The
// numbers 9440 to 9451, 9460, 9461, 14073 and 14086 stand here as plain figures that equal
// constants of host_errors.h, so a change of such a constant has to be made here too, or the
// number loses its text.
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
    {9716, "Element %I1 holds %I2 data words, %I3 were asked"},
    {9717, "A model may hold at most %I1 elements and %I2 data words"},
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
    {9701, "Library %T1 is not known: name an existing folder, or NAME=FOLDER in VELKA_LIBRARIES"},
    {9702, "Model %T1 is not in library %T2: check its name (a model is the library's file MODEL.vlm)"},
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
    {9720, "No declarations of %T1 were read (VELKA_DECL names the files that hold them, separated by \":\")"},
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
    {9479, "%T1 does not compute %T2"},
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
    {9871, "Logon of %T1 to project %T2 refused: the group, user and password match no entry of its logons file (check them; \"vlkhost logon-add FOLDER GROUP USER\" writes an entry)"},
    {9872, "Library %T1 is not allocated"},
    {9873, "File %T1 cannot be read: %T2"},
    {9874, "Logons file %T1 refused: %T2"},
    {9875, "Project folder %T1 refused: %T2"},
    {9876, "Logons file %T1 keeps a password in the old form: make its entries anew with \"vlkhost logon-add %T2 GROUP USER\""},
    {9877, "A step of the user-data output came out of its order"},
    {9878, "File %T1 cannot be written: %T2"},
    {9805, "%T1 cannot stand in a model's description: %T2"},
    // the ship services
    {9830, "Plate %I1 has no contour on its planes: %T1"},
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
    {11211, "Model %I1 keeps objects this session could not read: it takes no new ones"},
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
    {20002, "The skin is not continuous within the model tolerance, or a direction is shorter than the model tolerance", "SKINF"},
    {20003, "The fillet radius is out of its range", "SKINF"},
    {20014, "The face is selected already", "SKINF"},
    {20022, "The extrapolation reaches nothing", "SKINF"},
    {20031, "The relimitation cannot be used", "SKINF"},
    {20036, "No edge of the fillet-curve list touches the face", "SKINF"},
    {20037, "The edge has no fillet curve", "SKINF"},
    {20157, "The automatic reference surface cannot be built", "SKINF"},
    {20002, "The direction is shorter than the model tolerance", "SKNSURFC"},
    {27, "The skin or the reference element is not of an accepted type: give a skin and a face or surface", "SKNSURFC"},
    {36, "No storage for the work tables", "SKNSURFC"},
    {4206, "The deformed surface cannot be measured", "SKNSURFC"},
    {4230, "The surface cannot be fitted to the deformed mesh", "SKNSURFC"},
    {4231, "The mesh request is empty: its first word must not be 0", "SKNSURFC"},
    {4232, "The adjusted surface has fewer than three poles in one direction", "SKNSURFC"},
    {4812, "The skin cannot be meshed, or the face cannot be rebuilt on the deformed surface", "SKNSURFC"},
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
    // Numbers more than one module raises with one meaning.
    {189, "A capture record is too long"},
    {209, "The capture file holds no such record"},
    {225, "No capture file is assigned to the name"},
    {228, "The library is allocated already"},
    {406, "The capture record is not open"},
    {410, "The database refused the statement: %T1"},
    {430, "Row %I1 is not there: there are no more rows"},
    {703, "The capture file is not open"},
    {704, "The capture record has no name"},
    {855, "Group %T1 is attached already"},
    {2338, "The outline %I1 does not lie in one plane"},
    {2339, "The outline %I1 spans no plane"},
    {3231, "The placement is singular"},
    {3232, "Dimension %I1 is not 3"},
    {3552, "A wire lies inside the solid"},
    {4899, "The end of the curve is reached"},
    {5000, "The session is not remote, or the remote call failed"},
    {5001, "The database session cannot be ended"},
    {5003, "The database refused the user or the password"},
    {5004, "The database does not exist: database-create makes it"},
    {5999, "The limit is kept where it is"},
    {6011, "Library %T1 is not declared"},
    {6032, "Roll number %I1 is outside 1 to 99"},
    {6035, "The plate family of %I1 is too large"},
    {6060, "Detail %T1 is read already"},
    {6061, "Object %T1 is not in the library"},
    {6062, "Object %T1 has nothing to read"},
    {7466, "Part %I1 has no location"},
    {9470, "User value %T2 of group %T1 is not set"},
    {9471, "Routine %T1 has no declared answer for key %T2"},
    {9472, "Error record %I1 does not exist"},
    {9473, "The error record has no attribute %T1"},
    {9480, "Element %I1 cannot be prepared as a solid"},
    {9772, "Stored type %I1 (length %I2, scale %I3) has no conversion"},
    {11871, "The geometry of %I1 has no stamp"},
    {12581, "Name %T1 cannot be decoded"},
    {12582, "Model %I1 has no end axes"},
    {12583, "Object %I1 has no placement"},
    {12590, "Object %I1 has no centre"},
    {12591, "Member %I1 has no twisted trace, or lacks an attribute"},
    {12595, "Shape %T1 is not known"},
    {12596, "Section data element %I1 has no contour points"},
    {12656, "Group %T1 is not multi-valued"},
    {16103, "No project is known to the data dictionary"},
    {16126, "The descriptor area's array is too small"},
    {16137, "The element has no descriptors"},
    {16200, "The remote data cannot be reached, or the model area is damaged"},
    {16263, "Work tables or a work area cannot be allocated"},
    {16277, "The token is not known"},
    {16279, "No project is current, or the project is not known"},
    {16301, "No session entry is there"},
    {16412, "A host string routine refused a text (code %I1)"},
    {16607, "Row %T1 has no long field or no stored values"},
    {16608, "A host copy of a text or value failed (code %I1)"},
    {16609, "Work tables or a temporary table cannot be allocated"},
    {16611, "The object has no properties"},
    {16617, "The value is too long"},
    {16621, "A count, a size or a zone handle is below 1"},
    {16622, "The value zone does not exist"},
    {16624, "The value asked for is not in the set"},
    {16636, "The project has no property types"},
    {16640, "No project has that name"},
    {16641, "The property set is not loaded"},
    {16642, "The definition does not exist"},
    {16720, "There is no current session entry"},
    {20031, "The solid of part %I1 cannot be updated"},
    {20891, "The map is too large"},
    {20892, "There is no map"},
    {20893, "The map is damaged"},
    {21105, "A work table or the list area cannot be allocated"},
    {24301, "Attribute %I1 does not exist"},
    {30080, "Type %T1 has no pattern for attribute %T2"},
    {31901, "Segment %I1 is in no pipe"},
    {31902, "Node or connection point %I1 does not exist"},
    {31903, "Translation table %T1 does not exist"},
    {31904, "Representation object %I1 has no graphics"},
    {31920, "Element %I1 is not a solid"},
    {31930, "There is no set-up of kind %T1"},
    {31931, "Item %I1 has no plant data"},
    {31932, "Mode %I1 is not 2"},
    {31933, "Format %T1 is not valid"},
    {31934, "Panel variable %T1 has no value"},
    {31935, "Catalogue %I1 does not exist"},
    {31936, "Text %T1 is not a number"},
    {31937, "The compatibility table is damaged: key %T1 names rows %I1 to %I2 of %I3"},
    {31950, "Application %T1 has no set-up folder of kind %T2"},
    {31951, "The plant name %T1 is not known"},
    {31952, "File area %T1 does not exist"},
    {31953, "File %T1 cannot be used in mode %I1"},
    {31954, "Unit %I1 is not valid"},
    {31956, "Unit kind or direction %T1 is not valid"},
    {31957, "Panel %I1 has no list %I2"},
    {31958, "Field %T1 has no line %I1"},
    {31959, "The catalogue file, field or record %T1 does not exist"},
    {31960, "Element %I1 cannot be transformed"},
    {31961, "Area %T1 is not declared"},
    {31962, "The area folder %T1 is missing"},
    // The database front end's numbers, as a data-management module passes a refusal of its
    // command on.
    {303, "The command is not closed by \";;\"", "QDBFRONT"},
    {306, "The command text ends inside a quote or a comment", "QDBFRONT"},
    {310, "The command ends before it is complete: give its missing words", "QDBFRONT"},
    {311, "The words %T1 are not expected here: check the command's words up to them", "QDBFRONT"},
    {312, "No command is named %T1: check its spelling", "QDBFRONT"},
    {315, "A quote is not closed", "QDBFRONT"},
    {326, "A command reaches 32767 bytes: split it", "QDBFRONT"},
    {327, "A name is longer than the database allows", "QDBFRONT"},
    {350, "An identifier column is given twice in the WHERE clause", "QDBFRONT"},
    {352, "A WHERE column is not an identifier column", "QDBFRONT"},
    {353, "An identifier column cannot be set", "QDBFRONT"},
    {354, "An identifier column is missing from the column list", "QDBFRONT"},
    {356, "The numbers of columns and values differ", "QDBFRONT"},
    {358, "Give at least 2 columns and 2 values", "QDBFRONT"},
    {380, "This command cannot follow the one before in one command", "QDBFRONT"},
    {390, "The macro expands to nothing or to more than 131072 characters", "QDBFRONT"},
    {730, "The variable's value does not fit", "QDBFRONT"},
    {740, "\"&\" must follow a blank or a delimiter", "QDBFRONT"},
    {750, "No variable of that name: ASSIGN sets one", "QDBFRONT"},
    {767, "A variable reference is longer than 64 characters", "QDBFRONT"},
    // Detlspc's own numbers.
    {90, "The detail's placement cannot be computed", "DETLSPC"},
    // Drexim's own numbers.
    {286, "The exchange could not read the host model or write its file; see its run log", "DREXIM"},
    // Hulfpdlg's own numbers.
    {20001, "Part %T1 is not a free part: it is not switched to the manufacturing view", "HULFPDLG"},
    {20002, "Parts switched to the manufacturing view (%I1); some parts were refused", "HULFPDLG"},
    {20003, "Parts switched to the manufacturing view (%I1)", "HULFPDLG"},
    {20004, "Part %T1 is not a free part: it is not switched to the design view", "HULFPDLG"},
    {20005, "Parts switched to the design view (%I1)", "HULFPDLG"},
    {20006, "Parts switched to the design view (%I1); some parts were refused", "HULFPDLG"},
    // Hulfreep's own numbers.
    {4, "The parts cannot be put in order", "HULFREEP"},
    {1000, "No part is selected", "HULFREEP"},
    // Hulgmt's own numbers.
    {4, "The contour is too small", "HULGMT"},
    {5, "Support %I1 is in another overlay (%I2)", "HULGMT"},
    {6, "Curve %I1 has no curve data", "HULGMT"},
    {14, "No side of the iso curve is found", "HULGMT"},
    {15, "The skins have no common side", "HULGMT"},
    {18, "No components are duplicated", "HULGMT"},
    {23, "The chain of curves cannot be made", "HULGMT"},
    {27, "The curve or offset is of a kind this routine does not handle", "HULGMT"},
    {39, "Too few corners match", "HULGMT"},
    {2001, "The workspace is a detail", "HULGMT"},
    {2002, "The workspace is locked", "HULGMT"},
    {15605, "The contour cannot be closed", "HULGMT"},
    {20001, "The support is not one curve", "HULGMT"},
    {20002, "The support does not cross once", "HULGMT"},
    {20013, "No single support is found", "HULGMT"},
    // Hulparts's own numbers.
    {1, "The transformation cannot be inverted", "HULPARTS"},
    {4, "A record, a limit or a compound is missing", "HULPARTS"},
    {27, "The curve is not a point, or of a type outside the accepted set", "HULPARTS"},
    {999, "The contour stack holds no element", "HULPARTS"},
    {100010, "Field %I1 is not in the dictionary", "HULPARTS"},
    {100100, "Occurrence 0 is asked", "HULPARTS"},
    {100584, "The spaces cannot be joined", "HULPARTS"},
    {100700, "Part %I1 is a plane with slaves", "HULPARTS"},
    {101400, "The sketch plate's first limit edge carries \"F2LIHAGC\"", "HULPARTS"},
    {101602, "The arc is too steep", "HULPARTS"},
    {110106, "The angle cannot be used", "HULPARTS"},
    {110111, "The faces are too close", "HULPARTS"},
    {200308, "The first end is on a doubler", "HULPARTS"},
    // Multimdl's own numbers.
    {1, "The model shows in no visu object, or is not a model of the host", "MULTIMDL"},
    {2, "The home folder cannot be read", "MULTIMDL"},
    {4, "The exchange module is not there to export the file", "MULTIMDL"},
    {14, "The part reference names no folder", "MULTIMDL"},
    {27, "Object %I1 is not a visu object (type %I2, subtype %I3)", "MULTIMDL"},
    {216, "A PART reference is of a kind other than 2", "MULTIMDL"},
    {256, "The part program failed, or the part file cannot be removed", "MULTIMDL"},
    {790, "The unit of the model changed from %R2 to %R1", "MULTIMDL"},
    {1040, "The declaration \"VELKA.ENVTV5\" has no value", "MULTIMDL"},
    {1042, "A PART reference in \"/tmp/\" names no folder of its own", "MULTIMDL"},
    // Pdhostif's own numbers.
    {1, "The database is not connected", "PDHOSTIF"},
    {27, "Element %I1 is of type %I2 (subtype %I3), which holds no property values", "PDHOSTIF"},
    {6032, "Roll number %I1 is outside 1 to 99", "PDHOSTIF"},
    {16109, "No storage can be had for the list", "PDHOSTIF"},
    {16188, "A link row of the model cannot be written: the model is written without its link information", "PDHOSTIF"},
    {16283, "Kind %I1 is neither 1 nor 2", "PDHOSTIF"},
    {16411, "The text of column %I1 is refused", "PDHOSTIF"},
    {16420, "Kind %T1 cannot be written this way", "PDHOSTIF"},
    {16558, "Stored query %T1 is not found under any visibility", "PDHOSTIF"},
    {16561, "Line %T1 names no function, a function lacks its argument, or \"*DBRUN\" names an unknown kind", "PDHOSTIF"},
    {16565, "The panel has no rename list %T1", "PDHOSTIF"},
    {16568, "The description's sections do not name the table and the master table", "PDHOSTIF"},
    {16612, "The row's property count is below 1", "PDHOSTIF"},
    {16616, "A name given is not an attribute of the instance", "PDHOSTIF"},
    {16800, "The list routine %T2 is called without the area that its count routine %T1 leaves", "PDHOSTIF"},
    // Pdmodsto's own numbers.
    {27, "Element %I1 (type %I2, form %I3) is not of the kind to update", "PDMODSTO"},
    {203, "The current model's data area has no room for the stored model", "PDMODSTO"},
    {204, "The current model's index area has no room for the stored model", "PDMODSTO"},
    {287, "The stored model does not fit the current model's areas", "PDMODSTO"},
    {5630, "Element %I1 is a symbol or section without uses", "PDMODSTO"},
    {5632, "Tool %I1 has no data block of kind 36", "PDMODSTO"},
    {6010, "The library of element %T1 is %T2, not \"DATABASE\"", "PDMODSTO"},
    {7434, "The section was replaced, with a remark", "PDMODSTO"},
    {8157, "Tool %I1 is not found in the tool list", "PDMODSTO"},
    {8164, "The tool list cannot be opened", "PDMODSTO"},
    {16116, "Detail %T1 is in use and external: it is not updated", "PDMODSTO"},
    {16118, "The descriptor header of %T1 in library %T2 is refused", "PDMODSTO"},
    {16151, "The links cannot be stored in the catalogue", "PDMODSTO"},
    {16154, "The date %T1 cannot be written into the descriptor block", "PDMODSTO"},
    {16160, "The stored file's header or a part of it is shorter than announced: the stored model is damaged; store it again (vlkhost model-store)", "PDMODSTO"},
    {16161, "Piece 1 of the stored model is not of the size its header announces: the stored model is damaged; store it again (vlkhost model-store)", "PDMODSTO"},
    {16162, "Piece 2 of the stored model is not of the size its header announces: the stored model is damaged; store it again (vlkhost model-store)", "PDMODSTO"},
    {16163, "Piece 3 of the stored model is not of the size its header announces: the stored model is damaged; store it again (vlkhost model-store)", "PDMODSTO"},
    {16172, "Piece 1 of the detail is shorter than 24 bytes (%I1)", "PDMODSTO"},
    {16173, "The stored nickname %T1 differs from the element name %T2", "PDMODSTO"},
    {16178, "External element %T1 has no data block of kind 36", "PDMODSTO"},
    {16180, "Nickname %T1 cannot be copied into the element name", "PDMODSTO"},
    {16182, "The list of unwritten elements is full (capacity %I1) at %T1", "PDMODSTO"},
    {16186, "Some external elements were not written", "PDMODSTO"},
    {16187, "No descriptor has the key %T1", "PDMODSTO"},
    {16643, "The stored object is carried by an element in state 3", "PDMODSTO"},
    {16644, "The stored object is carried by an element in state 0", "PDMODSTO"},
    {16773, "The document has no representation of the accepted type", "PDMODSTO"},
    {30116, "The descriptor block of %T1 is not found", "PDMODSTO"},
    // Pdqryobj's own numbers.
    {1, "A statement text cannot be made", "PDQRYOBJ"},
    {110, "The statement cannot be described", "PDQRYOBJ"},
    {928, "The document lines cannot be converted", "PDQRYOBJ"},
    {16115, "No MAP_LIB row of detail %T1 matches the file or a linked library", "PDQRYOBJ"},
    {16117, "The link of detail %T1 to library %T2 is stale", "PDQRYOBJ"},
    {16166, "The row's location is not found", "PDQRYOBJ"},
    {16257, "A queued statement failed: %T1 (SQL code %I1)", "PDQRYOBJ"},
    {16258, "Statement %T1 is queued already", "PDQRYOBJ"},
    {16264, "A queued statement would write a row that exists already", "PDQRYOBJ"},
    {16267, "The counts of master and object rows are not valid", "PDQRYOBJ"},
    {16268, "The write is neither \"WRTPART \" nor \"WRTTABLE\", or there is no write context", "PDQRYOBJ"},
    {16271, "A C_NICKNAME column was given", "PDQRYOBJ"},
    {16272, "The detail type has no letter", "PDQRYOBJ"},
    {16279, "The library is not found, or its descriptor or object name is not of the form it needs", "PDQRYOBJ"},
    {16281, "Description %T1 is not in the list", "PDQRYOBJ"},
    {16285, "The row's type is not found", "PDQRYOBJ"},
    {16292, "The row exists, but the delete view deletes nothing", "PDQRYOBJ"},
    {16423, "The attribute query cannot read its context or its row", "PDQRYOBJ"},
    {16425, "A value of type %I1 cannot be formatted", "PDQRYOBJ"},
    {20707, "The part belongs to another assembly", "PDQRYOBJ"},
    {21097, "The formatted cursor answered code %I1", "PDQRYOBJ"},
    {21110, "The work area is missing, of another type or too short", "PDQRYOBJ"},
    {30380, "The model is not found", "PDQRYOBJ"},
    {30412, "The column is not listed", "PDQRYOBJ"},
    {30415, "The table is not listed", "PDQRYOBJ"},
    {777777, "The nested dittos reach the greatest depth", "PDQRYOBJ"},
    // Pdsqlcor's own numbers.
    {1, "A column value cannot be copied", "PDSQLCOR"},
    {2, "The operator code is not valid", "PDSQLCOR"},
    {105, "A token of the statement is not of the kind its grammar wants", "PDSQLCOR"},
    {106, "The statement ends before its grammar is complete", "PDSQLCOR"},
    {1001, "The list %T1 is not written as the format wants", "PDSQLCOR"},
    {6100, "The WHERE text would pass 8000 characters", "PDSQLCOR"},
    {16424, "No column is selected (%I1)", "PDSQLCOR"},
    {16608, "A host copy into a column value or the qualified name failed (code %I1)", "PDSQLCOR"},
    {16618, "Column %T3 of table %T2 in %T1 cannot be described (code %I1)", "PDSQLCOR"},
    {16619, "Internal type %I1 does not match column %T3 of table %T2 in %T1 (SQL type %I2, length %I3)", "PDSQLCOR"},
    {16621, "A word count or a zone handle is below 1", "PDSQLCOR"},
    {21005, "Window %T1 is not a query", "PDSQLCOR"},
    {21059, "An item of the query window is refused", "PDSQLCOR"},
    {30210, "The substitute character is not valid", "PDSQLCOR"},
    // Pdstream's own numbers.
    {8, "A record of the stream is too short to name a row", "PDSTREAM"},
    {6126, "The stream holds fewer projects than asked for: %I1 asked, %I2 rows", "PDSTREAM"},
    {16111, "The object's identifier has no project row", "PDSTREAM"},
    {16450, "Option code %I1 of stream %T1 is neither 1 nor 2", "PDSTREAM"},
    {16455, "Component table %T1 belongs to another complex object than %T2", "PDSTREAM"},
    {16457, "The decimal value has no decimal point", "PDSTREAM"},
    {16520, "No row of the dictionary names %T1", "PDSTREAM"},
    {16998, "The identifier store is full (100 tables): %T1", "PDSTREAM"},
    {16999, "No identifiers are recorded for table %T1", "PDSTREAM"},
    {21135, "The command failed with code 715 or 825", "PDSTREAM"},
    {21136, "The list is not sorted: the front end has no function %T1 that it can run", "PDSTREAM"},
    // Pdvarvws's own numbers.
    {1, "The environment name is too long", "PDVARVWS"},
    {2, "The table name is too long", "PDVARVWS"},
    {4, "The access mode is not valid", "PDVARVWS"},
    {105, "A token of the profile is not of the kind its grammar wants", "PDVARVWS"},
    {106, "The profile has no table token", "PDVARVWS"},
    {196, "No table entry has the reference", "PDVARVWS"},
    {16276, "The access mode is none of \"S\", \"I\", \"U\" and \"D\"", "PDVARVWS"},
    {16277, "Variable %T1 is not in pool %T2", "PDVARVWS"},
    // Pipspc's own numbers.
    {1, "The standard, or the list asked for, is not found", "PIPSPC"},
    {2, "The list has no entries", "PIPSPC"},
    {4, "The code has no design value in the encoding table", "PIPSPC"},
    {5, "The mode or the value given is not one of the list", "PIPSPC"},
    {6, "The branch table is not found", "PIPSPC"},
    {8, "The function table is not found", "PIPSPC"},
    {11, "The dimension table is not found", "PIPSPC"},
    {12, "There is no pipe-design object, or the set-up is in use", "PIPSPC"},
    // Plntextr's own numbers.
    {4, "The related object is not the structural father, or the masters conflict", "PLNTEXTR"},
    {30011, "The angle tolerance \"RTPTVANG\" of \"RTPIPING\" cannot be read", "PLNTEXTR"},
    {30270, "No representation object of type \"SKETCHGR\" or \"EXSOLGR \" is found", "PLNTEXTR"},
    {33500, "A host service failed while the pipe's halo was made", "PLNTEXTR"},
    {36111, "The end data of the connector cannot be looked up", "PLNTEXTR"},
    {36200, "A host service failed while the axis or a connector was drawn", "PLNTEXTR"},
    {36203, "The connector symbol has no name", "PLNTEXTR"},
    {36204, "The standard is not in the table", "PLNTEXTR"},
    {36205, "The end list is missing", "PLNTEXTR"},
    {36206, "The standard has no name", "PLNTEXTR"},
    {36210, "The connector symbol cannot be drawn", "PLNTEXTR"},
    {36300, "A host service failed while the bend marks were drawn", "PLNTEXTR"},
    {36301, "A node of the bend is missing", "PLNTEXTR"},
    {36302, "The bend is too small to be marked", "PLNTEXTR"},
    {36400, "A host service failed while the bend rings were drawn", "PLNTEXTR"},
    {36401, "A node of the bend ring is missing", "PLNTEXTR"},
    {38401, "The bend ring has no neighbouring node", "PLNTEXTR"},
    // Proprprt's own numbers.
    {1, "A line of the command file cannot be read", "PROPRPRT"},
    // Sessrply's own numbers.
    {1, "The capture environment cannot be read, or the routine named cannot be called by name (%T1)", "SESSRPLY"},
    {2, "The replay has come to its end, or the routine named cannot be called by name so (%T1)", "SESSRPLY"},
    {602, "Routine %T1 could not be called by name (the host answered 4)", "SESSRPLY"},
    {603, "Routine %T1 could not be called by name (the host answered 8)", "SESSRPLY"},
    {604, "Routine %T1 could not be called by name (the host answered 12, 20 or 24)", "SESSRPLY"},
    {605, "Routine %T1 could not be called by name (the host answered 16)", "SESSRPLY"},
    // Skinf's own numbers.
    {4, "A list or count is missing or of the wrong size, or an element is of the wrong type", "SKINF"},
    {20001, "The skin picked is the first element again, or a value is below 0.0 or above 90.0", "SKINF"},
    {20004, "The curve is not an edge of the first skin and does not project onto it", "SKINF"},
    {20005, "The element picked is not one of the symbols", "SKINF"},
    {20007, "The kernel gave no result and no error", "SKINF"},
    {20010, "A piece of the skin left over by the relimitation is kept", "SKINF"},
    {20011, "The two verdicts %I1 and %I2 do not go together", "SKINF"},
    {20012, "The surfaces do not meet", "SKINF"},
    {20026, "The pick made an element that is not a plane; it was deleted", "SKINF"},
    {20044, "No candidate point is on the element to fillet", "SKINF"},
    {20045, "The point is flagged by its position check on the skin", "SKINF"},
    {20046, "No face of the skin carries the point", "SKINF"},
    {20047, "There is no current radius text", "SKINF"},
    {20048, "The skin no longer exists", "SKINF"},
    {20156, "No face of the skin is kept", "SKINF"},
    // Spaceops's own numbers.
    {1, "A name is refused", "SPACEOPS"},
    {16201, "No rows are selected", "SPACEOPS"},
    {16300, "The instance has no source", "SPACEOPS"},
    {16303, "No entry is named %T1", "SPACEOPS"},
    {16731, "The entry is of a type that cannot be placed", "SPACEOPS"},
    {20003, "The current entry is not a model of the current project", "SPACEOPS"},
    {20106, "Nothing is found", "SPACEOPS"},
    {20504, "Too many boxes", "SPACEOPS"},
    {20706, "The version it is based on is missing", "SPACEOPS"},
    {21132, "The detail has no row", "SPACEOPS"},
    {101043, "The access modes given do not match the list: the default modes are used", "SPACEOPS"},
    {101044, "An access mode is neither \" RW \" nor \" RO \": the default modes are used", "SPACEOPS"},
    {101046, "The write is refused", "SPACEOPS"},
    {101050, "The list of the part-write exit changed its size: it is left as it was", "SPACEOPS"},
    {101060, "Another zone of the project is named %T1 already", "SPACEOPS"},
    {101061, "The volume's minimum is above its maximum on axis %I1", "SPACEOPS"},
    {101062, "The project has no discipline %T1", "SPACEOPS"},
    {101063, "Version %T1 of the object stands already", "SPACEOPS"},
    {101064, "Column %T1 of a content row of the basis version is empty: the version is not made", "SPACEOPS"},
    // Viewgen's own numbers.
    {1, "The section cannot be extracted", "VIEWGEN"},
    {13, "Name or identifier %T1 is borne already, or cannot be used for the kind", "VIEWGEN"},
    {27, "The plane name is not known", "VIEWGEN"},
    {20018, "The dressing is of an unknown kind", "VIEWGEN"},
    {20119, "The plane change is not confirmed", "VIEWGEN"},
    {20900, "The plane is in use", "VIEWGEN"},
    {20902, "Plane %T2 is not perpendicular to view %T1", "VIEWGEN"},
    {21110, "The view has no frame", "VIEWGEN"},
    {21111, "The scale factor is too small", "VIEWGEN"},
    {21112, "The scale factor is too large", "VIEWGEN"},
    {21113, "Not a side of the frame", "VIEWGEN"},
    {21155, "Two elements can be meant: pick again to choose", "VIEWGEN"},
    {21156, "The element picked is not one of those offered", "VIEWGEN"},
    {21157, "Nothing of the model is behind the pick", "VIEWGEN"},
    {21159, "No position is indicated", "VIEWGEN"},
    {21160, "The lines do not meet", "VIEWGEN"},
    {21173, "View %T1 could not be deleted", "VIEWGEN"},
};

// The parameters of one error, copied out of its context so that the texts can be filled without
// knowing the context's layout. The marker numbers count from 1 and the vectors from 0: %R2 is
// reals[1]. param does that shift.
struct Params {
    // Holds as many integers as the context counts, up to gm::kMaxInts. A marker beyond the last
    // one shows "?" rather than a 0 that could be taken for a real value.
    std::vector<int> ints;
    // Kept as doubles and turned into text when they are shown, by real_text, so fill and plain
    // write the same value in the same way.
    std::vector<double> reals;
    // Own copies, not views into the context, so a Params stays valid after the context's bytes
    // are gone. An empty string here means a text that was given but blank, which fill treats
    // differently from a text that is not there.
    std::vector<std::string> texts;
};

// Takes the counts and values from fixed offsets of the context, named by the gm constants. Counts
// and text lengths are forced into range before they are used, because they are plain integers in
// the context and a wrong one would otherwise steer the reads past their arrays. The context
// itself is not changed here; it is taken by plain reference because the area is built on its
// writable bytes.
Params read_params(std::vector<unsigned char>& context) {
    const HostArea g(context.data(), context.size());
    // Gives the number of parameters to read from the count stored at off: never below 0 and never
    // above the room of max entries. A stored 2 stays 2, a stored -1 gives 0, and a stored max + 5
    // gives max.
    auto count = [&g](std::size_t off, std::size_t max) {
        // The negative case has to be caught while the value is still a signed int. Cast first, -1
        // would become the largest std::size_t, and the clamp would turn it into max, so a bad
        // count would bring in a full set of meaningless parameters instead of none.
        return std::clamp<std::size_t>(static_cast<std::size_t>(std::max(g.int_at(off), 0)), 0,
                                       max);
    };
    // Starts with three empty vectors, which is also what comes back when the three counts are 0
    // or negative. The callers need no special case for that: markers then show "?" and plain
    // leaves out its brackets.
    Params p;
    // The integers lie 4 bytes apart, so the one for %I3 is read at gm::kInts + 8. The limit n is
    // worked out once, before the first read.
    for (std::size_t i = 0, n = count(gm::kIntCount, gm::kMaxInts); i < n; ++i)
        p.ints.push_back(g.int_at(gm::kInts + 4 * i));
    // The reals have their own count and their own array with a step of 8 bytes; %R2 is read at
    // gm::kReals + 8. Their number does not depend on how many integers or texts the error has.
    for (std::size_t i = 0, n = count(gm::kRealCount, gm::kMaxReals); i < n; ++i)
        p.reals.push_back(g.real_at(gm::kReals + 8 * i));
    // Each text takes two reads: its length from an array of 4-byte integers, and its characters
    // from a slot of gm::kTextLen bytes. Slots have a fixed width, so the start of text i does not
    // depend on the lengths of the texts before it.
    for (std::size_t i = 0, n = count(gm::kTextCount, gm::kMaxTexts); i < n; ++i) {
        // Keeps the read inside the text's own slot. A length of -3 gives 0 and so an empty text;
        // a length of gm::kTextLen + 4 is cut to gm::kTextLen, as the four extra characters would
        // belong to the next slot. As with the counts, the negative case is removed before the
        // cast to an unsigned type.
        const auto len = std::clamp<std::size_t>(
            static_cast<std::size_t>(std::max(g.int_at(gm::kTextLens + 4 * i), 0)), 0,
            gm::kTextLen);
        // A text that trims down to nothing is still added. Leaving it out would move the texts
        // after it forward, and %T3 would then show the fourth text. This matters for the binder's
        // errors, whose second text, the routine, may be blank while the third, the reason, is
        // filled.
        p.texts.emplace_back(rtrim(g.text(gm::kTexts + gm::kTextLen * i, len)));
    }
    // The result shares nothing with the context, so the caller may go on using the context or
    // drop it.
    return p;
}

std::string real_text(double v) {
    // Large enough for whatever %g can write for a double: the longest finite form, such as
    // "-1.79769e+308", takes 13 characters plus the closing zero. A change of the format, to %f
    // for instance, needs this size looked at again, as a large double then takes over 300
    // characters.
    char buf[32];
    // snprintf is given the size of the buffer, so it ends the text with a zero inside it, and the
    // return below can build the string from a plain pointer.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The n-th parameter (from 1) of a kind, or "?" when the error carries none.
std::string param(const Params& p, char kind, std::size_t n) {
    // A number of 0 would wrap round to the largest std::size_t, fail the size tests below and
    // give "?" instead of an index before the first element. fill does not pass 0, because its
    // markers begin with a digit from 1 to 9.
    const std::size_t i = n - 1;
    // Each branch tests the index before it touches its vector, so a text may name more parameters
    // than the raising routine supplied. With ints holding just 12, "%I1 of %I2" becomes "12 of
    // ?".
    switch (kind) {
        case 'I':
            // to_string writes the plain decimal digits with a minus sign where needed, so the
            // integer needs no buffer of its own.
            return i < p.ints.size() ? std::to_string(p.ints[i]) : "?";
        case 'R':
            // Goes through real_text and not std::to_string, which would write six decimals
            // whatever the value: 0.5 would read "0.500000".
            return i < p.reals.size() ? real_text(p.reals[i]) : "?";
        // Takes 'T', the one other letter that fill accepts as a marker. A new kind of parameter
        // needs a case here and its letter in fill's marker test; with the letter alone it would
        // be answered from the texts.
        default:
            // "?" and an empty result mean different things to the reader and to fill. "?" says
            // that the error carries no such text and is printed; an empty text was given but
            // blank, and fill then closes the gap it leaves.
            return i < p.texts.size() ? p.texts[i] : "?";
    }
}

// Builds the message in one pass from left to right, copying ordinary characters and replacing
// markers. Values go straight to the output and are not looked at again, so a file name or text
// parameter that itself contains "%T1" is shown as it is and cannot start another replacement.
std::string fill(std::string_view text, const Params& p) {
    // Besides collecting the result, out serves as the look back at what was written last: the
    // blank test after an empty value asks for its last character, which is why it checks first
    // that out is not empty.
    std::string out;
    // i also moves inside the body, where a marker skips several characters at once. The step at
    // the end of each turn is part of that reckoning.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A marker needs two more characters after the percent sign; the length test comes first
        // so that text[i + 1] and text[i + 2] exist when they are read. Other percent signs are
        // ordinary text: "100%" at the end of a message, "%X1" and "%T0" are all copied unchanged.
        const bool marker = text[i] == '%' && i + 2 < text.size() &&
                            (text[i + 1] == 'I' || text[i + 1] == 'R' || text[i + 1] == 'T') &&
                            text[i + 2] >= '1' && text[i + 2] <= '9';
        // A character that starts no marker is copied alone, also a percent sign. What follows
        // that sign is then examined afresh on the next turns, so "%%T1" gives a percent sign
        // followed by the first text.
        if (!marker) {
            out += text[i];
            continue;
        }
        // The first digit of the parameter's number; the marker test has made sure that it is 1 to
        // 9, so n is at least 1 here.
        std::size_t n = std::size_t(text[i + 2] - '0');
        // end is the place just after the marker. It starts behind the first digit and moves one
        // further when a second digit belongs to the number.
        std::size_t end = i + 3;
        // Takes in a second digit, 0 included, so numbers go up to 99. For "%T12" n goes from 1 to
        // 1 * 10 + 2 = 12 and end moves one place on. A third digit is ordinary text: "%T123" is
        // the twelfth text followed by "3".
        if (end < text.size() && text[end] >= '0' && text[end] <= '9')
            n = n * 10 + (text[end++] - '0');
        // The value is kept in a variable because it is needed twice, for the output and for the
        // blank test below. With an empty second text, "Routine %T2 not found" has a blank on both
        // sides of the marker; the one after it is skipped and the result reads "Routine not
        // found".
        const std::string value = param(p, text[i + 1], n);
        out += value;
        // Puts i on the last character of the marker, so that the loop's own step lands on end.
        // For "%I1 KB" with the marker at 0, end is 3, i becomes 2 and the next turn starts at the
        // blank. When the blank is to be dropped, the further step below makes the next turn start
        // at the "K".
        i = end - 1;
        // An empty text between two blanks leaves one of them.
        if (value.empty() && !out.empty() && out.back() == ' ' && end < text.size() && text[end] == ' ') ++i;
    }
    return out;
}

// A number without a text of ours shows its parameters as they are.
std::string plain(int code, const Params& p) {
    // The fallback wording for a number that message_text has no words for. Code 1234 with the
    // integer 5, the real 2.5 and the text AB gives: Host error 1234 (5, 2.5, "AB"). Without
    // parameters it is just: Host error 1234.
    std::string out = "Host error " + std::to_string(code);
    // The parameters are gathered apart from the heading, so that the brackets can be left out
    // when there turn out to be none.
    std::string list;
    // Puts the comma before an item and not after it, so neither end of the list carries a stray
    // one. The test for the first item relies on items not being empty, which holds for all three
    // loops: numbers have digits, and texts come with their quotation marks.
    auto add = [&list](const std::string& s) { list += (list.empty() ? "" : ", ") + s; };
    // The order is fixed, integers, then reals, then texts, and not the order in which the routine
    // may have set them. The markers' numbers can still be read off: the n-th integer shown is
    // %In.
    for (int v : p.ints) add(std::to_string(v));
    for (double v : p.reals) add(real_text(v));
    // The quotation marks let a blank text be seen as "" in its place, and they tell a text made
    // of digits from an integer.
    for (const auto& t : p.texts) add("\"" + t + "\"");
    if (!list.empty()) out += " (" + list + ")";
    return out;
}

// The shared path of error_message and report_error. The caller hands in the context, so
// report_error can take the routine's name and the parameters from the same bytes instead of
// fetching them twice.
std::string message_in(int code, std::vector<unsigned char>& context) {
    const Params p = read_params(context);
    // The words depend on the module that module_of gives for this number, so the same number can
    // read differently from one error to the next: 20037 is "The edge has no fillet curve" for
    // SKINF, while 20003 has a text of its own in five modules.
    const std::string_view text = message_text(code, module_of(code));
    // An empty text is the sign for "no words known", whichever of message_text's ways out gave
    // it. The parameters are then shown bare, so that what the routine reported is still visible.
    return text.empty() ? plain(code, p) : fill(text, p);
}

}  // namespace

namespace {
// Declared ahead because message_text needs it, while its definition has to follow the table of
// closing numbers further down. The unnamed namespaces of one source file are one and the same, so
// the later definition belongs to this declaration.
bool closing_anywhere(int code);
}  // namespace

// Chooses the words in a fixed order: the module's own entry, for PROPRPRT the reporter's table,
// the entry without a module, the entry of the one other module that has the number, and else an
// empty view. So 36 reads "No storage for the work tables" for SKNSURFC and "Not enough host
// storage" for VIEWGEN. Texts taken from kMessages are views of literals and stay valid for the
// whole run.
std::string_view message_text(int code, std::string_view module) {
    // Remembered and not returned at once, because an entry for the asking module may still follow
    // and goes before it.
    const Message* shared = nullptr;
    const Message* only = nullptr;  // the one module's text of the number, when just one has one
    // Counts the entries of other modules for this number. At the second one, only goes back to
    // null and stays so, since the count does not come down again. 20005 has entries for SKINF and
    // HULFPDLG; a third module asking for it gets neither, as nothing tells which one is meant.
    int others = 0;
    // Runs through the whole table unless the module's own entry turns up. The entry for 36
    // without a module is the very first and the one of SKNSURFC comes much later, so stopping at
    // the first match of the number would give SKNSURFC the general words.
    for (const Message& m : kMessages) {
        // Numbers are compared before names, so module names are compared just for the few entries
        // that carry the wanted number.
        if (m.code != code) continue;
        if (m.module.empty()) shared = &m;
        else if (iequal(m.module, module)) return m.text;
        else only = ++others == 1 ? &m : nullptr;
    }
    // The reporter words its numbers in its own table.
    if (iequal(module, "PROPRPRT"))
        if (const std::string_view t = report::reporter_text(code); !t.empty()) return t;
    // Comes before the words of another single module: a text meant for whoever raises the number
    // holds for this module too, while another module's own text may describe something else.
    // 20031 asked for by VIEWGEN is about the solid of a part, not about SKINF's relimitation.
    if (shared) return shared->text;
    // A number raised in one module and reported from another's routine (a stored model's read
    // under the session's) keeps the words of the module that gives it. A number that some module
    // closes its step with means that module's own notice: it takes no other module's words.
    if (only && closing_anywhere(code)) return {};
    // For 20037, which has just the SKINF entry, another module gets SKINF's words here. The empty
    // view covers both a number in no entry and one that several other modules share; message_in
    // then falls back to the plain form.
    return only ? only->text : std::string_view{};
}

// Gives the text of an error without reporting it: this function adds nothing to the list of
// reported numbers and writes nothing to the sink. The result has neither the heading nor the
// routine's name that report_error puts before it.
std::string error_message(int code) {
    // The context needs a name of its own, since message_in takes it by a reference that cannot
    // bind to a temporary.
    std::vector<unsigned char> context = context_of(code);
    return message_in(code, context);
}

// Records the number, then writes it to the sink as one heading line followed by the trace. It
// works on the shared error state: the number's context and module are looked up while it runs, so
// it has to be called while they still belong to this error.
void report_error(int code) {
    // A reference, not a copy: the number added below has to reach the shared state, and the trace
    // is read from it at the end.
    ErrorState& st = error_state();
    // Done before the test for a sink, so the list is complete also when nothing is shown.
    // Repeated numbers are added again, and closing messages go in like errors; whoever reads the
    // list has to use closing_message to tell the two apart.
    st.reported.push_back(code);
    // With no sink set there is nothing to write to, and the work of fetching the context and
    // making the text is left out.
    if (!st.sink) return;
    // One context serves for the routine's name here and for the parameters in message_in, so the
    // heading and the words describe the same error.
    std::vector<unsigned char> context = context_of(code);
    const HostArea g(context.data(), context.size());
    // Outside any routine (a top-level command) there is no routine to name.
    const std::string routine(rtrim(g.text(gm::kName, kNameLen)));
    // A module's closing message says its step did its work: shown with the errors, but not as one.
    std::string module = module_of(code);
    // reporting_module fills in when no module is known for the number. It bears on the choice
    // between message and error below; message_in asks module_of by itself and does not see this
    // value.
    if (module.empty()) module = st.reporting_module;
    // The module decides together with the number. 20003 from HULFPDLG is headed "*** Message ",
    // as parts were switched; 20003 from SKINF is headed "*** Error ", as it refuses a fillet
    // radius.
    const char* kind = closing_message(module, code) ? "*** Message " : "*** Error ";
    // The heading, the number and the words go out in one call, as one line. Number 21022 from
    // VIEWGEN in a routine ROUT with the text V1 gives "*** Message 21022 (ROUT): View V1 was
    // created". With a blank routine name the brackets are left out, as in "*** Error 36 - Not
    // enough host storage".
    st.sink(kind + std::to_string(code) + (routine.empty() ? " - " : " (" + routine + "): ") +
            message_in(code, context));
    // One call of the sink for each trace record, indented under the heading, in the order the
    // trace holds them. This happens after closing messages as well. The records are read in place
    // and not cleared here, so the sink must not change the trace while it is being written out.
    for (const TraceRecord& r : st.trace)
        st.sink("    at " + r.text + " code " + std::to_string(r.code));
}

namespace {

// One notice that is no error. The pair is the key: a number is a notice for the module named
// beside it, and the same number from another module remains an error.
struct Closing {
    // Has to be spelt like the module's name in kMessages, since both are compared with names from
    // the same source, module_of.
    std::string_view module;
    // Listing a number here changes its heading, not its words; those come from kMessages.
    // HULFPDLG's 20002 and 20006, where some parts were refused, are not in the list and so are
    // shown as errors, unlike 20003 and 20005.
    int code;
};
// Numbers that a module reports through the error word when its step has done its work (a view
// made, updated, changed, renamed, deleted, linked or dressed; views marked; parts switched):
// shown as messages, no error.
constexpr Closing kClosingMessages[] = {
    {"VIEWGEN", 20116}, {"VIEWGEN", 21002}, {"VIEWGEN", 21003}, {"VIEWGEN", 21004}, {"VIEWGEN", 21005},
    {"VIEWGEN", 21006}, {"VIEWGEN", 21007}, {"VIEWGEN", 21015}, {"VIEWGEN", 21016}, {"VIEWGEN", 21018},
    {"VIEWGEN", 21020}, {"VIEWGEN", 21021}, {"VIEWGEN", 21022}, {"VIEWGEN", 21023}, {"VIEWGEN", 21150},
    {"VIEWGEN", 21151}, {"VIEWGEN", 21152}, {"VIEWGEN", 21153}, {"VIEWGEN", 21158}, {"VIEWGEN", 21161},
    {"VIEWGEN", 21169}, {"VIEWGEN", 21187}, {"VIEWGEN", 21191}, {"HULFPDLG", 20003}, {"HULFPDLG", 20005},
};

// Asks whether the number is a notice for some module, whichever that is. message_text uses it to
// hold back the single other module's words: telling the user that a step of another module has
// done its work would mislead where this module means a failure.
bool closing_anywhere(int code) {
    // Goes by the number alone, so 20005 gives true through its HULFPDLG entry although it is an
    // error number for SKINF. A number in no entry gives false.
    return std::any_of(std::begin(kClosingMessages), std::end(kClosingMessages),
                       [&](const Closing& c) { return c.code == code; });
}

}  // namespace

// Tells whether this number from this module reports a finished step and not a failure. It needs
// the module, unlike closing_anywhere: 20003 is true for HULFPDLG and false for SKINF, HULPARTS,
// HULFREEP and SPACEOPS.
bool closing_message(std::string_view module, int code) {
    // The number is compared first, so names are compared just for entries with that number. The
    // list is short and searched from the start, so a new notice can be added at any place in it.
    return std::any_of(std::begin(kClosingMessages), std::end(kClosingMessages),
                       [&](const Closing& c) { return c.code == code && iequal(c.module, module); });
}

}  // namespace host
