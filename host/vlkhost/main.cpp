// vlkhost: the host program. It loads modules through the binder, shows their headers and calls
// their routines by name.
#include <cstdio>
#include <string_view>

#include "host/vlkhost/commands.h"

namespace vlkhost {

int usage(FILE* to) {
    std::fputs(
        "usage: vlkhost <command> ...\n"
        "  header  MODULE                   show the module's header\n"
        "  call    [--model LIBRARY MODEL | --piping FILE] MODULE ROUTINE [ARG ...]\n"
        "          [+ MODULE ROUTINE [ARG ...]] ...\n"
        "                                   call routines one after the other (each after the one\n"
        "                                   before succeeded) with their arguments and ier; shows\n"
        "                                   each one's result, ier and the arguments after the\n"
        "                                   call. A routine's arguments are integers, unless its\n"
        "                                   module's definition gives their kinds: then integers\n"
        "                                   (also @NAME, the object of that name in slot 1), reals\n"
        "                                   and texts (\"\" a blank one), an array's values\n"
        "                                   separated by commas; lists are shown by their entries.\n"
        "                                   With --model, on that host model of a library in slot\n"
        "                                   1, written back when every call succeeds; with --piping,\n"
        "                                   on the piping project FILE describes (its statements\n"
        "                                   are described in host/piping/project_file.cpp), put\n"
        "                                   into a new model in slot 1, which is not saved\n"
        "  batch   MODULE [PARAMETER]       run a batch program with its start parameter, under the\n"
        "                                   login name its header gives; its return code is\n"
        "                                   vlkhost's\n"
        "  skin-surface LIBRARY MODEL SKIN REFERENCE TOLB TOLI [STRETCH BEND]\n"
        "                                   deform the surface REFERENCE onto the mesh of the skin\n"
        "                                   SKIN within the boundary and the internal tolerance,\n"
        "                                   under the two weights (default 0 0), through module\n"
        "                                   SKNSURFC (GCSSKA), on a host model of a library; prints\n"
        "                                   the new surface, the deviations, the curvature radii and\n"
        "                                   the nodes beyond twice their tolerance, and writes the\n"
        "                                   model back\n"
        "  modules                          list the modules in the module path\n"
        "  model-build DESCRIPTION LIBRARY MODEL\n"
        "                                   build a host model from a text description and write\n"
        "                                   it into a library\n"
        "  model-print LIBRARY MODEL        print a host model's elements as text\n"
        "  model-export LIBRARY MODEL FILE  write a host model as a DXF or DWG file (by the name's\n"
        "                                   ending) through the exchange module, replacing FILE\n"
        "  model-write LIBRARY MODEL FILE   read a host model into a multi-model session and write it\n"
        "                                   through a file reference, by the name's ending (\".dxf\"\n"
        "                                   and \".dwg\" the exchange module, \".wrl\" VRML, \".vlm\" or\n"
        "                                   none the host's own, others refused), replacing FILE\n"
        "  model-import FILE LIBRARY MODEL  read a DXF or DWG file into a new host model through the\n"
        "                                   exchange module and write it into a library\n"
        "  database-create                  make the driver's schema and a project of the default\n"
        "                                   database's environment in the database VLK_DB names\n"
        "  model-store LIBRARY MODEL        read a host model into a multi-model session and store it\n"
        "                                   in the data-management database through a database\n"
        "                                   reference named as the model, then commit\n"
        "  model-find MODEL [LIBRARY COPY]  find the part and the model row that MODEL was stored\n"
        "                                   under, and print them; with LIBRARY and COPY, read the\n"
        "                                   stored model back from the database into a new host\n"
        "                                   model and write it into the library as COPY\n"
        "  model-volume [LIBRARY] MODEL     measure the model stored as MODEL and write its volume\n"
        "                                   into the volume columns of its model row and its reference\n"
        "                                   box in the database, then commit; with LIBRARY, the model\n"
        "                                   of the library it was stored from is measured, without,\n"
        "                                   the stored model is read from the database and the part's\n"
        "                                   volumes in its row of PART_LIST follow\n"
        "  db-commands FILE                 run the commands of FILE (the database front end's command\n"
        "                                   language, commands ended by \";;\") in a session of the\n"
        "                                   database VLK_DB names, printing each one's outcome\n"
        "  extract LIBRARY MODEL [DISCIPLINES]\n"
        "                                   extract the drawing of the model's current view through\n"
        "                                   the plant extraction module PLNTEXTR: the disciplines (U\n"
        "                                   user, R raceway, P piping, H HVAC, E equipment, C conveyor,\n"
        "                                   each at most once; default PE) played in turn over\n"
        "                                   the elements of the plant objects' representations, with\n"
        "                                   the piping tables, patterns and drawing setup that the\n"
        "                                   model's description gave (host/model/describe.cpp); the\n"
        "                                   model is written back when every discipline played\n"
        "  dialogue MODULE SCRIPT [LIBRARY MODEL]\n"
        "                                   register a dialogue module's program and play a dialogue\n"
        "                                   script over it (the steps are described in\n"
        "                                   host/dialogue/script.cpp), on a host model of a library\n"
        "                                   that is written back when the script has run; an error\n"
        "                                   that a step reports ends it with status 1, unsaved\n"
        "  detail-space SCRIPT LIBRARY MODEL\n"
        "                                   run the function \"DETAIL SPACE\" (module DETLSPC) on a host\n"
        "                                   model of a library over a script of interactions (the\n"
        "                                   verbs are described in host/dialogue/script.cpp); prints\n"
        "                                   its menus and messages and writes the model back; with\n"
        "                                   VLK_LIBRARY_READER=YES the host's library reader is bound\n"
        "                                   (UPDATE offered, DITTO's library source named)\n"
        "  script-capture MODULE SCRIPT FILE RECORD LIBRARY MODEL\n"
        "                                   play a dialogue script while the session recorder\n"
        "                                   captures it into record RECORD of the capture file FILE,\n"
        "                                   the session starting from a host model of a library\n"
        "  logon-add FOLDER GROUP USER      write the logons entry of a user of the batch reporter\n"
        "                                   into the project folder FOLDER, in place of the user's\n"
        "                                   earlier one; the password is asked for, or read as one\n"
        "                                   line of standard input when that is no terminal\n"
        "  script-replay MODULE FILE RECORD RESULT LIBRARY\n"
        "                                   replay a captured script over its dialogue module and\n"
        "                                   compare: the result record RESULT gets the comparison of\n"
        "                                   the environments, which is printed with the outcome\n"
        "The module path is VLK_MODULE_PATH (folders separated by ':'). A library is a directory,\n"
        "named directly or as NAME=directory in VELKA_LIBRARIES (entries separated by ':').\n",
        to);
    return to == stdout ? 0 : 2;
}

}  // namespace vlkhost

int main(int argc, char** argv) {
    using namespace vlkhost;
    if (argc < 2) return usage(stderr);
    const std::string_view cmd = argv[1];
    if (cmd == "help" || cmd == "--help" || cmd == "-h") return usage(stdout);
    if (cmd == "header" && argc == 3) return show_header(argv[2]);
    if (cmd == "call") return call(argc - 2, argv + 2);
    if (cmd == "detail-space" && argc == 5) return detail_space(argv[2], argv[3], argv[4]);
    if (cmd == "extract" && (argc == 4 || argc == 5)) return extract(argv[2], argv[3], argc == 5 ? argv[4] : "PE");
    if (cmd == "dialogue" && argc == 4) return dialogue(argv[2], argv[3], nullptr, nullptr);
    if (cmd == "dialogue" && argc == 6) return dialogue(argv[2], argv[3], argv[4], argv[5]);
    if (cmd == "script-capture" && argc == 8)
        return script_capture(argv[2], argv[3], argv[4], argv[5], argv[6], argv[7]);
    if (cmd == "script-replay" && argc == 7) return script_replay(argv[2], argv[3], argv[4], argv[5], argv[6]);
    if (cmd == "skin-surface" && (argc == 8 || argc == 10)) return skin_surface(argc - 2, argv + 2);
    if (cmd == "modules" && argc == 2) return list_modules();
    if (cmd == "logon-add" && argc == 5) return logon_add(argv[2], argv[3], argv[4]);
    if (cmd == "batch" && (argc == 3 || argc == 4)) return batch(argv[2], argc == 4 ? argv[3] : nullptr);
    if (cmd == "model-build" && argc == 5) return model_build(argv[2], argv[3], argv[4]);
    if (cmd == "model-print" && argc == 4) return model_print(argv[2], argv[3]);
    if (cmd == "model-export" && argc == 5) return model_export(argv[2], argv[3], argv[4]);
    if (cmd == "model-write" && argc == 5) return model_write(argv[2], argv[3], argv[4]);
    if (cmd == "model-import" && argc == 5) return model_import(argv[2], argv[3], argv[4]);
    if (cmd == "database-create" && argc == 2) return database_create();
    if (cmd == "model-store" && argc == 4) return model_store(argv[2], argv[3]);
    if (cmd == "db-commands" && argc == 3) return db_commands(argv[2]);
    if (cmd == "model-volume" && argc == 4) return model_volume(argv[2], argv[3]);
    if (cmd == "model-volume" && argc == 3) return model_volume(nullptr, argv[2]);
    if (cmd == "model-find" && argc == 3) return model_find(argv[2]);
    if (cmd == "model-find" && argc == 5) return model_find(argv[2], argv[3], argv[4]);
    return usage(stderr);
}
