// Class labels and class flags of objects.
#include "host/objects/class_labels.h"

#include <map>
#include <string>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/objects/objects.h"

namespace {

// Keeps the labels of classes in one process-wide map and answers two questions: the name a class
// goes by, and whether an object's class is or derives from a given one. set_class_label fills the
// map that gj0puo reads, while gtbrob leaves it alone and asks the object store about the current
// object model.
std::map<std::string, std::string, std::less<>>& class_labels() {
    static std::map<std::string, std::string, std::less<>> labels;
    return labels;
}

}  // namespace

namespace host::objects {

void set_class_label(std::string_view cls, std::string_view label) {
    // Trailing blanks are cut but case is kept, so "Process" and "PROCESS" are separate entries. A
    // second label for a class replaces the first.
    class_labels()[std::string(host::rtrim(cls))] = std::string(label);
}

void clear_class_labels() { class_labels().clear(); }

}  // namespace host::objects

extern "C" {

int gj0puo(const char* cls, char* name, int* ier, std::size_t cls_len, std::size_t name_len) {
    host::CharOut(name, name_len).clear();
    const std::string_view c = host::CharArg(cls, cls_len).text();
    if (int e = host::journal::enter("GJ0PUO", c)) return host::fail(ier, e);
    const auto& labels = class_labels();
    const auto it = labels.find(c);
    host::CharOut(name, name_len).assign(it != labels.end() ? std::string_view(it->second) : c);
    return host::succeed(ier);
}

// The answer is 0 on failure too, so ier is what tells a plain no from a missing object.
int gtbrob(const int* object, const char* flag, int* answer, int* ier, std::size_t flag_len) {
    *answer = 0;
    const std::string_view f = host::CharArg(flag, flag_len).text();
    if (int e = host::journal::enter("GTBROB", f)) return host::fail(ier, e);
    const int model = host::objects::current_model();
    const host::objects::Object* o = host::objects::find({model, *object});
    if (!o) return host::fail(ier, host::post_error(host::objects::err::kNoSuchObject, {}, {*object, model}));
    *answer = host::objects::derives_from(o->cls, f) ? 1 : 0;
    return host::succeed(ier);
}

}  // extern "C"
