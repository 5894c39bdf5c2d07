#pragma once
// Labels of classes and class flags of objects (HM029, HM031): the 72-character name the object
// layer gives a class (the name of its current object, for a class such as "PROCESS"), and
// whether an object carries a flag, that is, whether its class is or derives from the flag's class
// ("NOZZLE", "PIPEPART").
#include <cstddef>
#include <string_view>

extern "C" {

// The 72-character name of a class (8): its label when one is set, else the class name itself.
int gj0puo(const char* cls, char* name, int* ier, std::size_t cls_len, std::size_t name_len);
// Whether an object of the current object model carries a flag (8): answer 1 or 0.
int gtbrob(const int* object, const char* flag, int* answer, int* ier, std::size_t flag_len);

}  // extern "C"

namespace host::objects {

void set_class_label(std::string_view cls, std::string_view label);
void clear_class_labels();

}  // namespace host::objects
