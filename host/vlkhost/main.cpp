// vlkhost: the host program. It loads modules through the binder, shows their headers and calls
// their routines by name, and runs the host's own commands on models, exchange files, the
// database, dialogues and reports. This is the table of its commands; each family's are in the
// file of its name.
#include <span>
#include <string>
#include <string_view>

#include "host/vlkhost/commands.h"

namespace vlkhost {

namespace {

// Each row holds the family heading, the command name, its argument pattern, a one-line summary,
// the full help text and the function that runs it. The handlers get the number of arguments after
// the command name and the arguments themselves. Handlers that leave the count unnamed index a[]
// straight away, so they rely on being called with exactly as many arguments as their pattern
// shows. A change to a pattern therefore has to go together with its handler's indices. For
// example, model-import takes FILE LIBRARY MODEL as a[0] to a[2], while model-export takes LIBRARY
// MODEL FILE.
constexpr Command kCommands[] = {
    // models.cpp
    {"models", "model-build", "DESCRIPTION LIBRARY MODEL", "build a host model from a text description into a library",
     "build a host model from a text description and write it into a library",
     [](int, char** a) { return model_build(a[0], a[1], a[2]); }},
    {"models", "model-print", "[--description|--listing] LIBRARY MODEL", "print a host model's elements as text",
     "print a host model and the objects of its object layer as text: with --description (the default) the "
     "description statements that build it again (model-build reads them back), texts as text and a label on "
     "each element a later statement names; with --listing each element's number, type, attributes and data "
     "words, a line each",
     [](int n, char** a) {
         // The count alone tells whether an option was given, since LIBRARY and MODEL are both
         // required: three arguments mean an option in front, which moves the library to a[1] and
         // the model to a[2]. With "--listing PLANT PUMP", n is 3, a[1] is PLANT and a[2] is PUMP.
         if (n == 3) {
             const std::string_view option = a[0];
             // The option has to match whole and in lower case. The call below compares with
             // "--listing" only, so without this check a mistyped "--list" would quietly print the
             // description instead of being refused. The name is copied into a std::string because
             // a string_view cannot be joined to a literal with +.
             if (option != "--listing" && option != "--description")
                 return command_line_error("model-print", "unknown option '" + std::string(option) + "'");
             // Past the check only two options remain, so one flag carries the choice. Both
             // outputs start with the model being read into slot 1. True prints the elements and
             // then the object layer, which is taken from that slot; false prints the description
             // statements, which cover the objects too.
             return model_print(a[1], a[2], option == "--listing");
         }
         // Two arguments are normally LIBRARY MODEL, but "--listing PUMP" also counts two. Without
         // this test "--listing" would be looked up as a library, and the user would get an error
         // about a library never named. The test looks at the prefix only, so an unknown option
         // such as "--foo PUMP" is told of the missing MODEL as well. A library whose name begins
         // with "--" can still be given after an explicit option, because a[1] is not tested in
         // the three-argument form.
         if (std::string_view(a[0]).starts_with("--"))
             return command_line_error("model-print", "missing argument MODEL");
         // With no option given, false selects the description, the same output as
         // "--description", and the library and model stay at a[0] and a[1].
         return model_print(a[0], a[1], false);
     }},
    // exchange.cpp
    {"exchange", "model-export", "LIBRARY MODEL FILE", "write a host model as a DXF or DWG file",
     "write a host model as a DXF or DWG file (by the name's ending \".dxf\" or \".dwg\", others refused) "
     "through the exchange module, replacing FILE",
     [](int, char** a) { return model_export(a[0], a[1], a[2]); }},
    {"exchange", "model-write", "LIBRARY MODEL FILE", "write a host model through a session, by the file's ending",
     "read a host model into a multi-model session and write it through a file reference, by the name's ending "
     "(\".dxf\" and \".dwg\" the exchange module, \".wrl\" VRML, \".vlm\" or none the host's own, others "
     "refused), replacing FILE",
     [](int, char** a) { return model_write(a[0], a[1], a[2]); }},
    {"exchange", "model-import", "FILE LIBRARY MODEL", "read a DXF or DWG file into a new host model",
     "read a DXF or DWG file into a new host model through the exchange module and write it into a library",
     [](int, char** a) { return model_import(a[0], a[1], a[2]); }},
    // database.cpp
    {"database", "database-create", "", "make the schema in the database VLK_DB names",
     "make the driver's schema and a project of the default database's environment in the database VLK_DB names",
     [](int, char**) { return database_create(); }},
    {"database", "model-store", "LIBRARY MODEL", "store a host model in the data-management database",
     "read a host model into a multi-model session and store it in the data-management database through a "
     "database reference named as the model, then commit",
     [](int, char** a) { return model_store(a[0], a[1]); }},
    {"database", "model-find", "MODEL [LIBRARY COPY]", "find a stored model; with LIBRARY and COPY, read it back",
     "find the part and the model row that MODEL was stored under, and print them; with LIBRARY and COPY, read "
     "the stored model back from the database into a new host model and write it into the library as COPY",
     [](int n, char** a) { return n == 3 ? model_find(a[0], a[1], a[2]) : model_find(a[0]); }},
    {"database", "model-volume", "[LIBRARY] MODEL", "measure a stored model and write its volume into the database",
     "measure the model stored as MODEL and write its volume into the volume columns of its model row and its "
     "reference box in the database, then commit; with LIBRARY, the model of the library it was stored from is "
     "measured, without, the stored model is read from the database and the part's volumes in its row of "
     "PART_LIST follow",
     [](int n, char** a) { return n == 2 ? model_volume(a[0], a[1]) : model_volume(nullptr, a[0]); }},
    {"database", "db-commands", "FILE", "run the database front end's commands of FILE",
     "run the commands of FILE (the database front end's command language, commands ended by \";;\") in a "
     "session of the database VLK_DB names, printing each one's outcome",
     [](int, char** a) { return db_commands(a[0]); }},
    // dialogues.cpp
    {"dialogues and scripts", "dialogue", "MODULE SCRIPT [LIBRARY MODEL]",
     "play a dialogue script over a dialogue module",
     "register a dialogue module's program and play a dialogue script over it (the steps are described in "
     "host/dialogue/script.cpp), on a host model of a library that is written back when the script has run; an "
     "error that a step reports ends it with status 1, unsaved",
     [](int n, char** a) {
         // LIBRARY and MODEL come as a pair or not at all. With four arguments the script plays on
         // that model; otherwise both are passed as nullptr, which stands for a dialogue without a
         // library model, so a[2] and a[3] are not read when they were not given.
         return n == 4 ? dialogue(a[0], a[1], a[2], a[3]) : dialogue(a[0], a[1], nullptr, nullptr);
     }},
    {"dialogues and scripts", "detail-space", "SCRIPT LIBRARY MODEL",
     "run the detail space (DETLSPC) over a script on a host model",
     "run the function \"DETAIL SPACE\" (module DETLSPC) on a host model of a library over a script of "
     "interactions (the verbs are described in host/dialogue/script.cpp); prints its menus and messages and "
     "writes the model back; with VLK_LIBRARY_READER=YES the host's library reader is bound (UPDATE offered, "
     "DITTO's library source named)",
     [](int, char** a) { return detail_space(a[0], a[1], a[2]); }},
    {"dialogues and scripts", "script-capture", "MODULE SCRIPT FILE RECORD LIBRARY MODEL",
     "play a dialogue script and capture it into a record",
     "play a dialogue script while the session recorder captures it into record RECORD of the capture file "
     "FILE, the session starting from a host model of a library",
     [](int, char** a) { return script_capture(a[0], a[1], a[2], a[3], a[4], a[5]); }},
    {"dialogues and scripts", "script-replay", "MODULE FILE RECORD RESULT LIBRARY",
     "replay a captured script and compare the environments",
     "replay a captured script over its dialogue module and compare: the result record RESULT gets the "
     "comparison of the environments, which is printed with the outcome",
     [](int, char** a) { return script_replay(a[0], a[1], a[2], a[3], a[4]); }},
    {"dialogues and scripts", "extract", "LIBRARY MODEL [DISCIPLINES]",
     "extract the drawing of a plant model's current view",
     "extract the drawing of the model's current view through the plant extraction module PLNTEXTR: the "
     "disciplines (U user, R raceway, P piping, H HVAC, E equipment, C conveyor, each at most once; default PE) "
     "played in turn over the elements of the plant objects' representations, with the piping tables, patterns "
     "and drawing setup that the model's description gave (host/model/describe.cpp); the model is written back "
     "when every discipline played; a discipline already extracted into the view (its parameter EXTRACT) is "
     "refused",
     [](int n, char** a) { return extract(a[0], a[1], n == 3 ? a[2] : "PE"); }},
    {"dialogues and scripts", "skin-surface", "LIBRARY MODEL SKIN REFERENCE TOLB TOLI [STRETCH BEND]",
     "deform a surface onto the mesh of a skin",
     "deform the surface REFERENCE onto the mesh of the skin SKIN within the boundary and the internal "
     "tolerance (above 0), under the two weights (0 or above, default 0 0), through module SKNSURFC (GCSSKA), on a host model of a "
     "library; prints the new surface, the deviations, the curvature radii and the nodes beyond twice their "
     "tolerance, and writes the model back",
     [](int n, char** a) { return skin_surface(n, a); }},
    // reports.cpp
    {"reports and logons", "batch", "MODULE [PARAMETER]", "run a batch program",
     "run a batch program with its start parameter, under the login name its header gives; its return code is "
     "vlkhost's",
     [](int n, char** a) { return batch(a[0], n == 2 ? a[1] : nullptr); }},
    {"reports and logons", "logon-add", "FOLDER GROUP USER", "write a batch reporter user's logons entry",
     "write the logons entry of a user of the batch reporter into the project folder FOLDER, in place of the "
     "user's earlier one; the password is asked for, or read as one line of standard input when that is no "
     "terminal",
     [](int, char** a) { return logon_add(a[0], a[1], a[2]); }},
    // calls.cpp
    {"calls", "header", "MODULE", "show the module's header", "show the module's header",
     [](int, char** a) { return show_header(a[0]); }},
    {"calls", "call",
     "[--model LIBRARY MODEL | --piping FILE] MODULE ROUTINE [ARG ...] [+ MODULE ROUTINE [ARG ...]] ...",
     "call routines of modules by name, one after the other",
     "call routines one after the other (each after the one before succeeded) with their arguments and ier; "
     "shows each one's result, ier and the arguments after the call. A routine's arguments are integers, unless "
     "its module's definition gives their kinds: then integers (also @NAME, the object of that name in slot 1), "
     "reals and texts (\"\" a blank one), an array's values separated by commas; lists are shown by their "
     "entries. With --model, on that host model of a library in slot 1, written back when every call succeeds; "
     "with --piping, on the piping project FILE describes (its statements are described in "
     "host/piping/project_file.cpp), put into a new model in slot 1, which is not saved",
     [](int n, char** a) { return call(n, a); }},
    {"calls", "modules", "", "list the modules in the module path", "list the modules in the module path",
     [](int, char**) { return list_modules(); }},
    // command_line.cpp; not in the list, whose first line names it
    {"", "help", "[COMMAND]", "list the commands, or tell all of one",
     "list the commands with a line of help each, or with COMMAND, show its usage and all that it does",
     [](int n, char** a) { return help(n, a); }},
};

}  // namespace

// The table itself is private to this source, and other code reaches it through this view. The
// span takes its length from the array's type, so a new row needs no count kept in step. It stays
// valid for the whole run because the array has static storage, and it yields the rows in the
// order they are written above.
std::span<const Command> commands() { return kCommands; }

}  // namespace vlkhost

// The value returned here becomes the exit status of the process. The model and exchange commands
// return 0 when done and 1 when they refuse their input, while batch passes on the return code of
// its program. A POSIX parent waiting in the usual way sees only the low eight bits, so a code of
// 256 would look like 0. Returning from main also flushes what the commands left buffered in
// stdout.
int main(int argc, char** argv) { return vlkhost::run_command_line(argc, argv); }
