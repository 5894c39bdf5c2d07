// Line mode and representation flag of representation objects, kept as object attributes.
#include "host/objects/representation.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/objects/objects.h"

namespace {


constexpr const char* kStateGroup = "GRPSTATE";

void declare_state_group() {
    // Declared on first use, and again after the layer was cleared.
    if (!host::objects::attribute_def(kStateGroup, "REPFLAG"))
        host::objects::define_group(kStateGroup, {{"LINEMODE", host::objects::Type::kInt, 0}, {"REPFLAG", host::objects::Type::kInt, 0}});
}

// A display state value as written (0 when never); false for a value of another kind, which a
// model read before the group was declared may keep there.
bool state_value(host::objects::Ref r, const char* attribute, std::int64_t* value) {
    *value = 0;
    const auto v = host::objects::attribute(r, kStateGroup, 1, attribute);
    if (!v) return true;
    const auto* i = std::get_if<std::int64_t>(&*v);
    if (i) *value = *i;
    return i != nullptr;
}

int wrong_kind(const char* attribute) { return host::post_error(host::objects::err::kBadValue, {attribute}); }

int write_display_state(const int* model, const int* object, const char* attribute, int value, int* ier) {
    declare_state_group();
    const host::objects::Ref r{*model, *object};
    if (!host::objects::find(r))
        return host::fail(ier, host::post_error(host::objects::err::kNoSuchObject, {}, {*object, *model}));
    // The other value decides whether the group stays: it is checked before anything changes.
    const char* other = std::string_view(attribute) == "LINEMODE" ? "REPFLAG" : "LINEMODE";
    std::int64_t kept = 0;
    if (!state_value(r, other, &kept)) return host::fail(ier, wrong_kind(other));
    int occurrence = 1;
    if (host::objects::occurrences(r, kStateGroup) == 0) {
        if (int e = host::objects::add_group(r, kStateGroup, &occurrence)) return host::fail(ier, e);
    }
    if (int e = host::objects::set_attribute(r, kStateGroup, occurrence, attribute, std::int64_t{value}))
        return host::fail(ier, e);
    // Back at the state of an object never switched: the group goes, so that undoing a switch
    // leaves the object as it was.
    if (value == 0 && kept == 0) {
        if (int e = host::objects::remove_group(r, kStateGroup, occurrence)) return host::fail(ier, e);
    }
    return host::succeed(ier);
}

// What gj2gmv or gj0gag last wrote (0 when never); false for a value of another kind.
bool read_display_state(int model, int object, const char* attribute, int* value) {
    *value = 0;
    std::int64_t v = 0;
    if (host::objects::attribute_def(kStateGroup, attribute) && !state_value({model, object}, attribute, &v))
        return false;
    *value = static_cast<int>(v);
    return true;
}

int display_state(int model, int object, const char* attribute) {
    int value = 0;
    read_display_state(model, object, attribute, &value);
    return value;
}

}  // namespace

extern "C" {

int gj2gmv(const int* model, const int* object, const char* type, const int* value, int* ier,
           std::size_t type_len) {
    if (int e = host::journal::enter("GJ2GMV", host::CharArg(type, type_len).str())) return host::fail(ier, e);
    return write_display_state(model, object, "LINEMODE", *value, ier);
}

int gj0gag(const int* model, const int* object, const char* type, const int* flag, int* ier,
           std::size_t type_len) {
    if (int e = host::journal::enter("GJ0GAG", host::CharArg(type, type_len).str())) return host::fail(ier, e);
    return write_display_state(model, object, "REPFLAG", *flag, ier);
}

int gj2grv(const int* model, const int* object, const char* type, int* value, int* ier, std::size_t type_len) {
    *value = 0;
    if (int e = host::journal::enter("GJ2GRV", host::CharArg(type, type_len).str())) return host::fail(ier, e);
    if (!host::objects::find({*model, *object}))
        return host::fail(ier, host::post_error(host::objects::err::kNoSuchObject, {}, {*object, *model}));
    if (!read_display_state(*model, *object, "LINEMODE", value)) return host::fail(ier, wrong_kind("LINEMODE"));
    return host::succeed(ier);
}

int gj0grg(const int* model, const int* object, const char* type, int* flag, int* ier, std::size_t type_len) {
    *flag = 0;
    if (int e = host::journal::enter("GJ0GRG", host::CharArg(type, type_len).str())) return host::fail(ier, e);
    if (!host::objects::find({*model, *object}))
        return host::fail(ier, host::post_error(host::objects::err::kNoSuchObject, {}, {*object, *model}));
    if (!read_display_state(*model, *object, "REPFLAG", flag)) return host::fail(ier, wrong_kind("REPFLAG"));
    return host::succeed(ier);
}

}  // extern "C"

namespace host::objects {
int line_mode(int model, int object) { return display_state(model, object, "LINEMODE"); }
int representation_flag(int model, int object) { return display_state(model, object, "REPFLAG"); }
}  // namespace host::objects

extern "C" int gj0rrr(const int* model, const int* object, const char* relation, int* related, int* ier,
                      std::size_t relation_len) {
    *related = 0;
    const host::CharArg rel(relation, relation_len);
    if (int e = host::journal::enter("GJ0RRR", rel.str())) return host::fail(ier, e);
    const host::objects::Ref r{*model, *object};
    if (!host::objects::find(r))
        return host::fail(ier, host::post_error(host::objects::err::kNoSuchObject, {}, {*object, *model}));
    const auto to = host::objects::related(r, rel.text());
    if (to.empty()) return host::fail(ier, host::post_error(host::objects::err::kBadRelation, {rel.text()}));
    *related = to.front().object;
    return host::succeed(ier);
}
