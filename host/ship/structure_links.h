#pragma once
// Links of ship-structure parts that the free-part services read, as declared by a test or the
// site: the ends of a pillar (f8rpcnx: the end's connection and the object it stands on as
// declared, else as the pillar's connections hold them), the multi-model state of a link
// (shhnmml: a flag, a 16-character name and a status, zeros and blanks when none is declared) and
// the parts a link joins (shhymml). Each passes through the call journal under its name; the
// lists handed out belong to the caller.
#include <cstddef>
#include <string_view>

extern "C" {

int f8rpcnx(const int* model, const int* pillar, const int* position, int* connection, int* object, int* ier);
int shhnmml(const int* model, const int* object, const char* cls, int* flag, char* name, int* status, int* ier,
            std::size_t cls_len, std::size_t name_len);
// The objects the link has ("HAS", kind "LOG_LINK") of a class of the table (count 0: any), as a
// new list of 4-byte handles (handle 0 on entry) or appended to the caller's; the option is not read.
int shhymml(const int* model, const int* link, const char* cls, const int* count, const char* classes,
            const int* option, int* objects, int* ier, std::size_t cls_len, std::size_t classes_len);

}  // extern "C"

namespace host::ship {

void set_pillar_end(int model, int pillar, int position, int connection, int object);
void set_multimodel(int model, int object, int flag, std::string_view name, int status);
// The name declared for an object that another model shares (empty when none).
std::string_view multimodel_name(int model, int object);
// Appends a 4-byte handle to a list of them, made when the handle is 0.
int push_handle(int* list, int value, int* ier);
// Forgets the declared ends and multi-model states (reset() does it too).
void reset_structure_links();

}  // namespace host::ship
