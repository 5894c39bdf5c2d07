// The object layer's host routines over its store.
#include "host/objects/routines.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/model.h"
#include "host/objects/attribute_tables.h"
#include "host/objects/objects.h"

namespace objects = host::objects;
using host::CharArg;
using host::CharOut;

namespace {

// Entry of every routine: the call journal, and a fault injected for it.
#define VLK_ENTER(name)                                                   \
    do {                                                                  \
        if (int e_ = host::journal::enter(name)) return host::fail(ier, e_); \
    } while (0)

int check_object(const int* model, const int* object, int* ier) {
    if (!objects::find({*model, *object}))
        return host::fail(ier, host::post_error(objects::err::kNoSuchObject, {}, {*object, *model}));
    return host::succeed(ier);
}

// Pushes onto an output list, creating it when the handle is 0; -1 wants nothing. Handles go in
// as 4-byte big-endian words, as every host stack holds them.
int push(int* handle, int size, const void* item, int* ier) {
    if (*handle == -1) return host::kOk;
    if (*handle == 0 && gusini(&size, handle, ier)) return host::kFailed;
    // The host copies the list's own item size: a caller's list of other items is refused.
    int have = 0, count = 0;
    if (gusinf(handle, &have, &count, ier)) return host::kFailed;
    if (have != size) return host::fail(ier, host::post_error(host::err::kBadLength, {}, {have}));
    int at = 0;
    return guspus(handle, item, &at, ier);
}

int done(int* ier, int code) { return code ? host::fail(ier, code) : host::succeed(ier); }

const char* type_word(objects::Type t) {
    switch (t) {
        case objects::Type::kInt: return "INTEGER";
        case objects::Type::kReal: return "REAL";
        case objects::Type::kDouble: return "DOUBLE";
        case objects::Type::kText: return "TEXT";
    }
    return "";
}

// The related objects and their classes into the caller's lists. A list made here is freed again
// when a later push fails, so that a failure hands nothing to the caller.
int related_into(const std::vector<objects::Ref>& found, int count, const char* filter, std::size_t filter_len,
                 int* objs, int* classes, int* ier) {
    const int made_objs = *objs == 0, made_classes = *classes == 0;
    for (const objects::Ref& r : found) {
        const objects::Object* o = objects::find(r);
        if (!o) continue;
        bool wanted = count <= 0;
        for (int i = 0; i < count && !wanted; ++i)
            wanted = objects::derives_from(o->cls, CharArg(filter + std::size_t(i) * filter_len, filter_len).text());
        if (!wanted) continue;
        host::Name8 cls(o->cls);
        unsigned char handle[4];
        host::store_be32(handle, static_cast<std::uint32_t>(r.object));
        if (push(objs, 4, handle, ier) || push(classes, 8, cls.data(), ier)) {
            int e = 0;
            if (made_objs && *objs > 0) gusend(objs, &e), *objs = 0;
            if (made_classes && *classes > 0) gusend(classes, &e), *classes = 0;
            return host::kFailed;
        }
    }
    return host::succeed(ier);
}

int search(bool across, const int* model, const int* object, const char* relation, const char* qualifier,
           const int* count, const char* filter, int* objs, int* classes, int* ier, std::size_t relation_len,
           std::size_t qualifier_len, std::size_t filter_len) {
    if (check_object(model, object, ier)) return host::kFailed;
    std::vector<objects::Ref> found =
        objects::related({*model, *object}, CharArg(relation, relation_len).text(), CharArg(qualifier, qualifier_len).text());
    if (!across) std::erase_if(found, [&](const objects::Ref& r) { return r.model != *model; });
    return related_into(found, *count, filter, filter_len, objs, classes, ier);
}

}  // namespace

extern "C" {

int gj0eci(const int* model, const char* cls, const char* type, int* object, int* ier, std::size_t cls_len,
           std::size_t type_len) {
    *object = 0;
    VLK_ENTER("GJ0ECI");
    *object = objects::create(*model, CharArg(cls, cls_len).text(), ier, CharArg(type, type_len).text());
    return *object ? host::succeed(ier) : host::kFailed;
}

int gj0edx(const int* model, const int* object, const char* cls, const int* option, int* ier, std::size_t cls_len) {
    // The option is the call's key: the journal tells the deletions of support objects apart.
    if (int e = host::journal::enter("GJ0EDX", std::to_string(*option))) return host::fail(ier, e);
    if (*option != 0 && *option != 1) return host::fail(ier, host::post_error(objects::err::kBadValue, {"OPTION  "}, {*option}));
    // A class that is not the object's own (nor one it derives from) names another object.
    const std::string named{CharArg(cls, cls_len).text()};
    const objects::Object* o = objects::find({*model, *object});
    if (o && !named.empty() && !objects::derives_from(o->cls, named))
        return host::fail(ier, host::post_error(objects::err::kNoSuchObject, {named}, {*object}));
    return done(ier, objects::remove({*model, *object}));
}

int gj0erx(const int* model, const int* object, char* cls, char* type, int* ier, std::size_t cls_len,
           std::size_t type_len) {
    CharOut(cls, cls_len).clear();
    CharOut(type, type_len).clear();
    VLK_ENTER("GJ0ERX");
    // A deleted object is told apart from one never made: callers skip a part deleted meanwhile.
    if (objects::was_removed({*model, *object}))
        return host::fail(ier, host::post_error(objects::err::kDeletedObject, {}, {*object}));
    if (check_object(model, object, ier)) return host::kFailed;
    const objects::Object* o = objects::find({*model, *object});
    CharOut(cls, cls_len).assign(o->cls);
    CharOut(type, type_len).assign(o->type);
    return host::succeed(ier);
}

int gj0ead(const int* model, const char* cls, const char* identifier, int* object, int* ier, std::size_t cls_len,
           std::size_t identifier_len) {
    *object = 0;
    VLK_ENTER("GJ0EAD");
    *object = objects::by_identifier(*model, CharArg(cls, cls_len).text(), CharArg(identifier, identifier_len).text());
    return host::succeed(ier);
}

int gj0esm2(const int* model, const char* name, int* count, int* stack, int* ier, std::size_t name_len) {
    *count = 0;
    *stack = 0;
    VLK_ENTER("GJ0ESM2");
    const std::vector<int> found = objects::by_name(*model, CharArg(name, name_len).text());
    for (int h : found) {
        unsigned char handle[4];
        host::store_be32(handle, static_cast<std::uint32_t>(h));
        if (push(stack, 4, handle, ier)) {
            int e = 0;
            if (*stack > 0) gusend(stack, &e);
            *stack = 0;
            return host::kFailed;
        }
    }
    *count = static_cast<int>(found.size());
    return host::succeed(ier);
}

int gj0rid(const int* model, const int* object, char* identifier, int* length, int* ier,
           std::size_t identifier_len) {
    CharOut(identifier, identifier_len).clear();
    *length = 0;
    VLK_ENTER("GJ0RID");
    if (check_object(model, object, ier)) return host::kFailed;
    const std::string& id = objects::find({*model, *object})->identifier;
    CharOut(identifier, identifier_len).assign(id);
    *length = static_cast<int>(std::min(id.size(), identifier_len));
    return host::succeed(ier);
}

int gj2pre(const int* model, const int* element, int* object, int* ier) {
    *object = 0;
    VLK_ENTER("GJ2PRE");
    host::model::Model* m = host::model::slot(*model);
    if (!m) return host::fail(ier, host::post_error(objects::err::kNoModel, {}, {*model}));
    if (host::model::is_kind(*m, *element, objects::kObjectType) && objects::find({*model, *element}))
        *object = *element;
    else
        *object = objects::of_element(*model, *element);
    return host::succeed(ier);
}

int gj0eox(const int* model, const int* number, int* previous, int* ier) {
    (void)model;
    *previous = objects::current_model();
    VLK_ENTER("GJ0EOX");
    if (*number != 0) objects::select_model(*number);
    return host::succeed(ier);
}

int gj0pto(const char* kind, const char* cls, int* answer, int* ier, std::size_t kind_len, std::size_t cls_len) {
    *answer = 0;
    VLK_ENTER("GJ0PTO");
    *answer = objects::derives_from(CharArg(cls, cls_len).text(), CharArg(kind, kind_len).text()) ? 1 : 0;
    return host::succeed(ier);
}

int ibipvo(const int* n, const char* names, const char* cls, int* position, int* ier, std::size_t names_len,
           std::size_t cls_len) {
    *position = 0;
    VLK_ENTER("IBIPVO");
    const std::string_view c = CharArg(cls, cls_len).text();
    for (int i = 0; i < *n; ++i)
        if (objects::derives_from(c, CharArg(names + std::size_t(i) * names_len, names_len).text())) {
            *position = i + 1;
            return host::succeed(ier);
        }
    return host::fail(ier, host::post_error(objects::err::kNotInList, {c}));
}

int gj0aii(const int* model, const int* object, const char* group, int* occurrence, int* ier,
           std::size_t group_len) {
    *occurrence = 0;
    VLK_ENTER("GJ0AII");
    return done(ier, objects::add_group({*model, *object}, CharArg(group, group_len).text(), occurrence));
}

int gj0adi(const int* model, const int* object, const char* group, const int* occurrence, int* ier,
           std::size_t group_len) {
    VLK_ENTER("GJ0ADI");
    return done(ier, objects::remove_group({*model, *object}, CharArg(group, group_len).text(), *occurrence));
}

int gj0ati(const int* model, const int* object, const char* group, int* count, int* ier, std::size_t group_len) {
    *count = 0;
    VLK_ENTER("GJ0ATI");
    if (check_object(model, object, ier)) return host::kFailed;
    *count = objects::occurrences({*model, *object}, CharArg(group, group_len).text());
    return host::succeed(ier);
}

int gj0ari(const int* model, const int* object, const char* cls, const char* group, const int* occurrence,
           const char* attribute, void* value, int* exists, char* type, int* ier, std::size_t cls_len,
           std::size_t group_len, std::size_t attribute_len, std::size_t type_len) {
    (void)cls;
    (void)cls_len;
    *exists = 0;
    CharOut(type, type_len).clear();
    VLK_ENTER("GJ0ARI");
    if (check_object(model, object, ier)) return host::kFailed;
    const std::string_view g = CharArg(group, group_len).text(), a = CharArg(attribute, attribute_len).text();
    const objects::AttributeDef* d = objects::attribute_def(g, a);
    if (!d) {
        // A plant object's table: its rows are the occurrences.
        std::string word;
        const int r = objects::table_value(*model, *object, g, *occurrence, a, value, &word);
        if (r == 0) return host::fail(ier, host::post_error(objects::err::kNoSuchAttribute, {g, a}));
        CharOut(type, type_len).assign(word);
        *exists = r == 1 ? 1 : 0;
        return host::succeed(ier);
    }
    CharOut(type, type_len).assign(type_word(d->type));
    const auto v = objects::attribute({*model, *object}, g, *occurrence, a);
    if (!v) return host::succeed(ier);
    // A value kept before its attribute was declared otherwise.
    if (!objects::fits(*d, *v)) return host::fail(ier, host::post_error(objects::err::kBadValue, {a}));
    *exists = 1;
    switch (d->type) {
        case objects::Type::kInt: *static_cast<int*>(value) = static_cast<int>(std::get<std::int64_t>(*v)); break;
        case objects::Type::kReal: *static_cast<float*>(value) = static_cast<float>(std::get<double>(*v)); break;
        case objects::Type::kDouble: *static_cast<double*>(value) = std::get<double>(*v); break;
        case objects::Type::kText: CharOut(static_cast<char*>(value), d->width).assign(std::get<std::string>(*v)); break;
    }
    return host::succeed(ier);
}

int gj0ami(const int* model, const int* object, const char* group, int* occurrence, const char* attribute,
           const char* mode, const void* value, int* ier, std::size_t group_len, std::size_t attribute_len,
           std::size_t mode_len) {
    VLK_ENTER("GJ0AMI");
    const std::string_view g = CharArg(group, group_len).text(), a = CharArg(attribute, attribute_len).text();
    const std::string m = host::upper(CharArg(mode, mode_len).text());
    const objects::AttributeDef* d = objects::attribute_def(g, a);
    if (!d) return host::fail(ier, host::post_error(objects::err::kNoSuchAttribute, {g, a}));
    if (m != "REPLACE" && m != "ADD") return host::fail(ier, host::post_error(objects::err::kBadRelation, {m}));
    objects::Value v;
    switch (d->type) {
        case objects::Type::kInt: v = std::int64_t{*static_cast<const int*>(value)}; break;
        case objects::Type::kReal: v = double{*static_cast<const float*>(value)}; break;
        case objects::Type::kDouble: v = *static_cast<const double*>(value); break;
        case objects::Type::kText: v = std::string(static_cast<const char*>(value), d->width); break;
    }
    const objects::Ref r{*model, *object};
    if (m == "ADD") {
        // The new occurrence and its value come and go together.
        if (int e = objects::add_group(r, g, occurrence)) return host::fail(ier, e);
        if (int e = objects::set_attribute(r, g, *occurrence, a, std::move(v))) {
            objects::remove_group(r, g, *occurrence);
            *occurrence = 0;
            return host::fail(ier, e);
        }
        return host::succeed(ier);
    }
    return done(ier, objects::set_attribute(r, g, *occurrence, a, std::move(v)));
}

int gj0erd(const int* model, const int* object, const char* group, const char* attribute, char* text, int* ier,
           std::size_t group_len, std::size_t attribute_len, std::size_t text_len) {
    CharOut(text, text_len).clear();
    VLK_ENTER("GJ0ERD");
    if (check_object(model, object, ier)) return host::kFailed;
    const std::string_view g = CharArg(group, group_len).text(), a = CharArg(attribute, attribute_len).text();
    if (!objects::attribute_def(g, a))
        return host::fail(ier, host::post_error(objects::err::kNoSuchAttribute, {g, a}));
    const auto v = objects::attribute({*model, *object}, g, 1, a);
    if (!v) return host::succeed(ier);
    char buf[32];
    if (const auto* i = std::get_if<std::int64_t>(&*v)) {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(*i));
        CharOut(text, text_len).assign(buf);
    } else if (const auto* d = std::get_if<double>(&*v)) {
        std::snprintf(buf, sizeof buf, "%.9g", *d);
        CharOut(text, text_len).assign(buf);
    } else {
        CharOut(text, text_len).assign(std::get<std::string>(*v));
    }
    return host::succeed(ier);
}

int gj0ecd(const int* model, const int* object, const char* group, const char* attribute, const char* text,
           int* ier, std::size_t group_len, std::size_t attribute_len, std::size_t text_len) {
    VLK_ENTER("GJ0ECD");
    if (check_object(model, object, ier)) return host::kFailed;
    const std::string_view g = CharArg(group, group_len).text(), a = CharArg(attribute, attribute_len).text();
    const objects::AttributeDef* d = objects::attribute_def(g, a);
    if (!d) return host::fail(ier, host::post_error(objects::err::kNoSuchAttribute, {g, a}));
    const objects::Value v = CharArg(text, text_len).str();
    if (!objects::fits(*d, v)) return host::fail(ier, host::post_error(objects::err::kBadValue, {a}));
    int occurrence = 1;
    if (objects::occurrences({*model, *object}, g) == 0)
        if (int e = objects::add_group({*model, *object}, g, &occurrence)) return host::fail(ier, e);
    if (int e = objects::set_attribute({*model, *object}, g, occurrence, a, v)) return host::fail(ier, e);
    return host::succeed(ier);
}

int gj0rse(const int* model, const int* object, const char* cls, const char* relation, const char* qualifier,
           const int* count, const char* filter, int* objects, int* classes, int* ier, std::size_t cls_len,
           std::size_t relation_len, std::size_t qualifier_len, std::size_t filter_len) {
    (void)cls;
    (void)cls_len;
    VLK_ENTER("GJ0RSE");
    return search(false, model, object, relation, qualifier, count, filter, objects, classes, ier, relation_len,
                  qualifier_len, filter_len);
}

int gj0rse1(const int* model, const int* object, const char* cls, const char* relation, const char* qualifier,
            const int* count, const char* filter, int* objects, int* classes, int* ier, std::size_t cls_len,
            std::size_t relation_len, std::size_t qualifier_len, std::size_t filter_len) {
    (void)cls;
    (void)cls_len;
    VLK_ENTER("GJ0RSE1");
    return search(true, model, object, relation, qualifier, count, filter, objects, classes, ier, relation_len,
                  qualifier_len, filter_len);
}

int gj2sss(const int* model, const int* object, const char* cls, const char* relation, int* objects, int* ier,
           std::size_t cls_len, std::size_t relation_len) {
    (void)cls;
    (void)cls_len;
    VLK_ENTER("GJ2SSS");
    int none = -1;
    const int count = 0;
    return search(false, model, object, relation, "", &count, "", objects, &none, ier, relation_len, 0, 0);
}

int gj2crd(const int* model, const int* object, const char* cls, const char* attribute, char* value, int* ier,
           std::size_t cls_len, std::size_t attribute_len, std::size_t value_len) {
    (void)cls;
    (void)cls_len;
    CharOut(value, value_len).clear();
    VLK_ENTER("GJ2CRD");
    if (check_object(model, object, ier)) return host::kFailed;
    const std::string name(host::CharArg(attribute, attribute_len).text());
    // The first occurrence of any group that holds the attribute as a text.
    for (const auto& [group, occurrences] : objects::find({*model, *object})->groups)
        for (const auto& occurrence : occurrences) {
            const auto it = occurrence.find(name);
            if (it == occurrence.end()) continue;
            if (const auto* text = std::get_if<std::string>(&it->second)) CharOut(value, value_len).assign(*text);
            return host::succeed(ier);
        }
    return host::succeed(ier);
}

int gj0rsc(const int* model, const int* object, const char* cls, const char* relation, int* objects, int* classes,
           int* ier, std::size_t cls_len, std::size_t relation_len) {
    (void)cls;
    (void)cls_len;
    VLK_ENTER("GJ0RSC");
    const int count = 0;
    return search(false, model, object, relation, "", &count, "", objects, classes, ier, relation_len, 0, 0);
}

int gj2xse(const int* model, const int* connection, const char* cls, const int* count, const char* filter,
           int* objects, int* classes, int* ier, std::size_t cls_len, std::size_t filter_len) {
    (void)cls;
    (void)cls_len;
    VLK_ENTER("GJ2XSE");
    return search(false, model, connection, "CONNECTR", "", count, filter, objects, classes, ier, 8, 0, filter_len);
}

int gj0gsg(const int* model, const int* object, int* elements, int* ier) {
    VLK_ENTER("GJ0GSG");
    int none = -1;
    const int count = 0;
    return search(false, model, object, "HAS", "HAS_GRPH", &count, "", elements, &none, ier, 3, 8, 0);
}

int gj0rce(const int* model, const int* object, const char* relation, const char* kind, const char* edit,
           const int* other, int* ier, std::size_t relation_len, std::size_t kind_len, std::size_t edit_len) {
    VLK_ENTER("GJ0RCE");
    const std::string e = host::upper(CharArg(edit, edit_len).text());
    const std::string_view r = CharArg(relation, relation_len).text(), k = CharArg(kind, kind_len).text();
    if (e == "LINK") return done(ier, objects::link({*model, *object}, r, k, {*model, *other}));
    if (e == "UNLINK") return done(ier, objects::unlink({*model, *object}, r, k, {*model, *other}));
    return host::fail(ier, host::post_error(objects::err::kBadRelation, {e}));
}

int gj0pvr(const char* class1, const char* class2, const char* inheritance, const char* relation_word,
           char* relation, int* o1, int* o2, int* o3, int* o4, int* o5, int* ier, std::size_t class1_len,
           std::size_t class2_len, std::size_t, std::size_t relation_word_len, std::size_t relation_len) {
    (void)inheritance;
    CharOut(relation, relation_len).clear();
    for (int* o : {o1, o2, o3, o4, o5}) *o = 0;
    VLK_ENTER("GJ0PVR");
    for (const CharArg c : {CharArg(class1, class1_len), CharArg(class2, class2_len)})
        if (!objects::class_known(c.text()))
            return host::fail(ier, host::post_error(objects::err::kNoSuchClass, {c.text()}));
    // The stand-in's classes hold one another under the relation asked for.
    CharOut(relation, relation_len).assign(CharArg(relation_word, relation_word_len).text());
    return host::succeed(ier);
}

int gj0cop(const int* model, const int* mode, const char* option, const int* objects_list, const int* classes,
           const int* types, const int* copies, int* out, int* ier, std::size_t option_len) {
    (void)mode;
    (void)types;
    *out = 0;
    VLK_ENTER("GJ0COP");
    if (!host::equal(CharArg(option, option_len).text(), "NOREF"))
        return host::fail(ier, host::post_error(objects::err::kBadValue, {CharArg(option, option_len).text()}));
    int size = 0, count = 0, copy_size = 0, copy_count = 0;
    if (gusinf(objects_list, &size, &count, ier) || gusinf(copies, &copy_size, &copy_count, ier)) return host::kFailed;
    if (copy_count < count)
        return host::fail(ier, host::post_error(objects::err::kBadValue, {"COPIES  "}, {copy_count, count}));
    std::vector<int> made;
    auto undo = [&] {
        for (int o : made) objects::remove({*model, o});
        return host::kFailed;
    };
    for (int i = 1; i <= count; ++i) {
        unsigned char word[4];
        std::array<char, 8> cls{};
        if (gusrea(objects_list, &i, word, ier) || gusrea(classes, &i, cls.data(), ier)) return undo();
        const int object = static_cast<int>(host::load_be32(word));
        const objects::Object* o = objects::find({*model, object});
        if (!o) {
            host::fail(ier, host::post_error(objects::err::kNoSuchObject, {}, {object}));
            return undo();
        }
        const objects::Object source = *o;
        const int copy = objects::create(*model, source.cls, ier, source.type, {}, {}, 0);
        if (copy == 0) return undo();
        made.push_back(copy);
        for (const auto& [group, occurrences] : source.groups)
            for (const auto& values : occurrences) {
                int at = 0;
                if (int e = objects::add_group({*model, copy}, group, &at)) {
                    host::fail(ier, e);
                    return undo();
                }
                for (const auto& [attribute, value] : values)
                    if (int e = objects::set_attribute({*model, copy}, group, at, attribute, value)) {
                        host::fail(ier, e);
                        return undo();
                    }
            }
        host::store_be32(word, static_cast<std::uint32_t>(copy));
        if (eglpil(copies, &i, word, ier)) return undo();
    }
    return host::succeed(ier);
}

int gj0wmm(const char* mode, const int* value, int* previous, int* ier, std::size_t mode_len) {
    *previous = 0;
    VLK_ENTER("GJ0WMM");
    *previous = objects::set_work_mode(CharArg(mode, mode_len).text(), *value);
    return host::succeed(ier);
}

int gj0wce(const int* model, int* ier) {
    VLK_ENTER("GJ0WCE");
    return done(ier, objects::open_work(*model));
}

int gj0slc(const int* model, const char* scope, const char*, int* list, const char*, int* ier, std::size_t scope_len,
           std::size_t, std::size_t) {
    VLK_ENTER("GJ0SLC");
    if (!objects::work_open(*model))
        return host::fail(ier, host::post_error(objects::err::kNoModel, {}, {*model}));
    // The caller works on the list whatever the scope gives: an empty one is still made.
    const int size = static_cast<int>(objects::kClassLen);
    if (*list == 0 && gusini(&size, list, ier)) return host::kFailed;
    for (const std::string& n : objects::setups(CharArg(scope, scope_len).text())) {
        char word[objects::kClassLen];
        host::copy_out(n, word, sizeof word);
        if (push(list, objects::kClassLen, word, ier)) return host::kFailed;
    }
    return host::succeed(ier);
}

int gj0psv(const int* list, int* ier) {
    VLK_ENTER("GJ0PSV");
    int size = 0, count = 0;
    if (gusinf(list, &size, &count, ier)) return host::kFailed;
    if (size != static_cast<int>(objects::kClassLen))
        return host::fail(ier, host::post_error(host::err::kBadLength, {}, {size}));
    return host::succeed(ier);
}

int gj0wmv(const int* model, const char* operation, const int* count, const char* names, int* ier,
           std::size_t operation_len, std::size_t names_len) {
    VLK_ENTER("GJ0WMV");
    const std::string op(CharArg(operation, operation_len).text());
    if (op != "ADD") return host::fail(ier, host::post_error(objects::err::kBadRelation, {op}));
    if (*count < 0) return host::fail(ier, host::post_error(host::err::kBadLength, {}, {*count}));
    // Every name is checked before any is recorded: a refused call records nothing.
    std::vector<std::string> taken;
    for (int i = 0; i < *count; ++i) {
        std::string name(CharArg(names + std::size_t(i) * names_len, names_len).text());
        if (name.size() > objects::kClassLen)
            return host::fail(ier, host::post_error(objects::err::kTooLong, {name}, {int(objects::kClassLen)}));
        taken.push_back(std::move(name));
    }
    for (const std::string& name : taken)
        if (int e = objects::add_work_setup(*model, name)) return host::fail(ier, e);
    return host::succeed(ier);
}

int ibhcmo(const int* model, const int* object, const char* cls, const char* mark, const char* first,
           const char* second, int* ier, std::size_t cls_len, std::size_t mark_len, std::size_t first_len,
           std::size_t second_len) {
    (void)cls, (void)first, (void)second, (void)cls_len, (void)first_len, (void)second_len;
    VLK_ENTER("IBHCMO");
    return done(ier, objects::mark({*model, *object}, CharArg(mark, mark_len).text()));
}

int gj0rjo() {
    host::journal::enter("GJ0RJO");
    objects::rollback();
    guerjo();
    return host::kOk;
}

}  // extern "C"
#undef VLK_ENTER
