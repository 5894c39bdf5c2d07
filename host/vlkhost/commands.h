// What the command files of vlkhost share: the table of commands (main.cpp) and the command line's
// errors (command_line.cpp), the host's report of an error, the argument parse, and the library
// helpers (models.cpp); and the commands, one family a file.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unistd.h>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/errors/errors.h"

namespace vlkhost {

// The host reports the error that ended a command.
inline int report(int ier) {
    if (ier == 0) ier = host::pending_error();
    if (ier) gueror(&ier);
    return 1;
}

// A command of vlkhost. Its usage line's arguments give the words it takes: a group in brackets
// may be left out; a command whose arguments repeat ("...") checks its words itself.
struct Command {
    std::string_view family;     // the heading it is listed under (none: not listed)
    std::string_view name;
    std::string_view arguments;  // as its usage line shows them
    std::string_view summary;    // its line in the list of commands
    std::string_view help;       // what `vlkhost help NAME` says of it
    int (*run)(int argc, char** argv);  // given the words after its name
};
std::span<const Command> commands();

// The command line run: the command its first word names, given the words after it.
int run_command_line(int argc, char** argv);
// Says what is wrong with a command's words, then its usage line; gives the status of a
// command-line error (2).
int command_line_error(std::string_view command, const std::string& what);
// vlkhost help [COMMAND]
int help(int argc, char** argv);

bool parse_int(const char* s, int* out);

// A library's folder held for this process alone while it lives: calls on the models of one library
// wait for each other, each reading its model after the one before wrote it, so no change is lost.
struct LibraryHold {
    int fd = -1;
    LibraryHold() = default;
    LibraryHold(const LibraryHold&) = delete;
    LibraryHold& operator=(const LibraryHold&) = delete;
    ~LibraryHold() {
        if (fd >= 0) ::close(fd);
    }
};

bool hold_library(const char* library, LibraryHold& hold);
int write_back(const host::Name8& ddn, const char* library, const char* name);
bool library_ddn(const char* library, host::Name8& ddn, int* ier);
bool model_name_fits(const char* name);
bool read_model(const char* library, const char* name, host::Name8& ddn);
bool read_into_session(const char* library, const char* name, int* number, int* ier);
extern const host::Bound<int(const int*, const int*, const char*, const int*, const char*, const int*, int*,
                             std::size_t, std::size_t)>
    g7mwri;

// models.cpp
int model_build(const char* description, const char* library, const char* name);
int model_print(const char* library, const char* name, bool listing);
// exchange.cpp
int model_export(const char* library, const char* name, const char* file);
int model_write(const char* library, const char* name, const char* file);
int model_import(const char* file, const char* library, const char* name);
// database.cpp
int database_create();
int model_store(const char* library, const char* name);
int db_commands(const char* file);
int model_find(const char* name, const char* library = nullptr, const char* into = nullptr);
int model_volume(const char* library, const char* name);
// dialogues.cpp
int skin_surface(int argc, char** argv);
int extract(const char* library, const char* name, const char* disciplines);
int dialogue(const char* module, const char* script, const char* library, const char* name);
int detail_space(const char* script, const char* library, const char* name);
int script_capture(const char* module, const char* script, const char* file, const char* record,
                   const char* library, const char* model);
int script_replay(const char* module, const char* file, const char* record, const char* result,
                  const char* library);
// reports.cpp
int batch(const char* module, const char* parameter);
int logon_add(const char* folder, const char* group, const char* user);
// calls.cpp
int show_header(const char* name);
int call(int argc, char** argv);
int list_modules();

}  // namespace vlkhost
