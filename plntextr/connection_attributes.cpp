// Attributes of ship connections by connection kind, the offset of a connection for the part it
// attaches, and the structural father of an object.
#include <array>
#include <cstring>
#include <string_view>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/globals/globals.h"
#include "host/lists/lists.h"
#include "host/objects/objects.h"
#include "host/objects/routines.h"
#include "host/ship/part_contacts.h"
#include "host/ship/ship_services.h"
#include "plntextr/ship_structure.h"

namespace plntextr {
namespace {

// The missing second object and a father count other than one share the number 12399. The first
// case also sets the soft error code to 2, so ier alone does not tell them apart.
constexpr int kNoOtherObject = 12399;
constexpr int kNotTheFather = 4;
constexpr int kNotOneFather = 12399;
// Room for a value of any kind: a table's longest text column takes 999 characters.
constexpr std::size_t kValueRoom = 1024;

// The connection kinds: per class the number of attributes it carries and the row of their names.
constexpr std::array<std::string_view, 13> kConnectionKinds{"F2CXBOUN", "F2CXBOUS", "F2CXATTD", "F2CXLOCR", "F2CXLOCP",
                                                            "F2CXLOCO", "F2CXLOSE", "F2CXLPLA", "F2CXHUPL", "F2CXLUNI",
                                                            "F2CXLINV", "F2CXLOCH", "F2CXLOCS"};
// Runs parallel to kConnectionKinds and cuts the row short: F2CXLOCP at index 4 has count 1 and
// row 6, so F2LOPOOF is its one attribute. F2CXLOSE has count 0 and can never match. A new kind
// needs an entry in all three arrays.
constexpr std::array<int, 13> kKindCounts{3, 3, 3, 2, 1, 2, 0, 1, 1, 1, 1, 2, 2};
// Rows are numbered from 1; read_attribute subtracts 1 before it indexes.
constexpr std::array<int, 13> kKindRows{1, 1, 2, 3, 6, 4, 5, 6, 6, 6, 6, 4, 7};
// The column order carries meaning: the column, counted from 1, is the element read from the value
// list of gj2xrc. F2LOPOOF is element 1 for F2CXBOUN but element 3 for F2CXATTD.
constexpr std::array<std::array<std::string_view, 3>, 7> kKindAttributes{{
    {"F2LOPOOF", "F2LOREOF", "F2LICOTY"},
    {"F2LICOTY", "F2LOREOF", "F2LOPOOF"},
    {"F2LOPOOF", "F2LOREOF", ""},
    {"F2LOPOOF", "F2LOREAG", ""},
    {"", "", ""},
    {"F2LOPOOF", "", ""},
    {"F2LOREOF", "F2LOREAG", ""},
}};

// The classes whose father is searched: position in this list is what ibipvo answers.
constexpr char kFatherClasses[] =
    "F2LINEARF2BPLATEF2BAHOLEF2PLIMITF2LINODEF8STRCTRF8MEMPHYF2INTHULF2PLNREFF2HUFORMF2CXLPLAF2SECDEF"
    "F2SECTN J7SFTYP F2SEAMS F2BUTTS F2CURSEAF2CURBUTF2CMPWEBPIPE    F2INVPLNF2CNTSLAF2CNTMAS";
constexpr int kFatherClassCount = 23;
// Each name takes 8 characters, so a short one such as PIPE keeps its blanks. A lost blank would
// shift the names behind it, and with them the positions kFatherRules depends on. The 1 taken off
// is the closing zero.
static_assert(sizeof kFatherClasses - 1 == 8 * kFatherClassCount);

struct FatherRule {
    int position;
    std::string_view relation, father_cls;
};
// Positions count from 1 in kFatherClasses: 4 is F2PLIMIT, 5 is F2LINODE, 6 is F8STRCTR. A class
// inserted ahead of them means renumbering here.
constexpr std::array<FatherRule, 3> kFatherRules{{
    {4, "HAS_SEGT", "F2BPLATE"},
    {5, "HAS_NODE", "F2BPLATE"},
    {6, "HAS_CNTR", "F8MEMPHY"},
}};

// Frees the stacks of a relation query whatever became of it.
struct RelationLists {
    int objects = 0, classes = 0;
    RelationLists() = default;
    // A copy would hold the same handles and free them a second time.
    RelationLists(const RelationLists&) = delete;
    RelationLists& operator=(const RelationLists&) = delete;
    ~RelationLists() {
        // Errors of the release go to a local code, so the ier of a call that failed earlier is
        // not overwritten.
        int own = 0;
        if (objects) gusend(&objects, &own);
        if (classes) gusend(&classes, &own);
    }
};

// Answers 0.0 with kOk when the kind is unknown or does not carry the wanted attribute, for
// example F2LOREOF asked of F2CXLOCP. The caller cannot tell that from a stored zero. Both class
// names must hold 8 characters.
int read_attribute(const int* model, const int* connection, const char* cls, const int* other, const char* other_cls,
                   std::string_view wanted, double* value, int* ier) {
    *ier = 0;
    host::clear_gmacer_params();
    *value = 0.0;
    const std::string_view kind = host::rtrim({cls, 8});
    int position = 0;
    std::string_view name;
    for (std::size_t k = 0; k < kConnectionKinds.size(); ++k) {
        if (kConnectionKinds[k] != kind) continue;
        const auto& row = kKindAttributes[static_cast<std::size_t>(kKindRows[k] - 1)];
        for (int j = 1; j <= kKindCounts[k]; ++j)
            if (row[static_cast<std::size_t>(j - 1)] == wanted) {
                position = j;
                name = row[static_cast<std::size_t>(j - 1)];
            }
    }
    if (position == 0) return host::kOk;
    const host::Fixed<8> attribute(name);
    // This kind reads the attribute off the connection itself, so it comes before the check on the
    // other object, which may be 0 here.
    if (kind == "F2CXLPLA") {
        int exists = 0;
        if (gj0ati(model, connection, attribute.data(), &exists, ier, attribute.size())) return host::kFailed;
        if (exists == 0) return host::kOk;
        // Read into room for a value of any kind: a text or an integer would be written over the
        // double, and is refused.
        alignas(double) std::array<unsigned char, kValueRoom> area{};
        const int first = 1;
        int found = 0;
        host::Name8 type;
        if (gj0ari(model, connection, cls, attribute.data(), &first, attribute.data(), area.data(),
                   &found, type.data(), ier, 8, attribute.size(), attribute.size(), type.size()))
            return host::kFailed;
        if (found && type.text() != "DOUBLE")
            return host::fail(ier,
                              host::post_error(host::objects::err::kBadValue, {attribute.text()}));
        if (found) std::memcpy(value, area.data(), sizeof *value);
        return host::kOk;
    }
    if (*other == 0) {
        host::gmacer().set_int_at(host::gm::kSoftError, 2);
        return host::fail(ier, kNoOtherObject);
    }
    int result = 0, values = 0;
    const int failed = gj2xrc(model, connection, cls, other, other_cls, &result, &values, ier, 8, 8);
    // The result of gj2xrc is held back until its list is freed, so a list handed over along with
    // a failure is released too.
    if (values != 0) {
        int own = 0, size = 0, count = 0;
        // With position 3 and a list of two elements the count test fails and value stays 0.0. An
        // element size other than 8 does not match the big-endian double and is passed over in the
        // same way, without an error.
        if (!failed && gusinf(&values, &size, &count, &own) == 0 && count >= position && size == 8) {
            host::be_f64 v;
            if (gusrea(&values, &position, &v, &own) == 0) *value = v;
        }
        gusend(&values, &own);
    }
    return failed ? host::kFailed : host::kOk;
}

// The first object a part belongs to through a relation, and its class.
int owner_through(const int* model, const int* part, const char* part_cls, std::string_view relation, int* owner,
                  char* owner_cls, RelationLists& lists, int* ier) {
    const host::Fixed<8> belongs("BELONGS"), rel(relation), filter("F2PLIMIT");
    const int none = 0, first = 1;
    if (gj0rse1(model, part, part_cls, belongs.data(), rel.data(), &none, filter.data(), &lists.objects,
                &lists.classes, ier, 8, belongs.size(), rel.size(), filter.size()))
        return host::kFailed;
    host::be_i32 o;
    // Element 1 is taken even when the part has several owners. The two lists run in parallel, so
    // the class read belongs to that same object.
    if (gusrea(&lists.objects, &first, &o, ier) || gusrea(&lists.classes, &first, owner_cls, ier)) return host::kFailed;
    *owner = o;
    return host::kOk;
}

// A failed attribute read becomes the offset 1.0 with kOk, while a failed owner search is returned
// as a failure, with value left at 1.0. An attribute the kind does not carry gives 0.0.
int connection_offset(const int* model, const int* connection, const char* cls, const int* part, const char* part_cls,
                      double* value, int* ier) {
    *ier = 0;
    *value = 1.0;
    RelationLists lists;
    int object = *part;
    char object_cls[8];
    host::copy_out(host::rtrim({part_cls, 8}), object_cls, 8);
    const std::string_view kind = host::rtrim({part_cls, 8});
    // A limit or connector is replaced by the object that holds it, and that object is what
    // read_attribute gets as the other end. Parts of other classes go through unchanged.
    if (kind == "F2PLIMIT" || kind == "CONNECTR") {
        if (owner_through(model, part, part_cls, kind == "F2PLIMIT" ? "HAS_SEGT" : "HAS_CNTR", &object, object_cls,
                          lists, ier))
            return host::kFailed;
    }
    *value = 0.0;
    const host::Fixed<8> offset("F2LOPOOF");
    if (read_attribute(model, connection, cls, &object, object_cls, offset.raw(), value, ier) || *ier != 0) {
        *value = 1.0;
        gj0rjo();
        *ier = 0;
    }
    return host::kOk;
}

// father is both input and output: 0 asks for a search, another value is tested as the father. The
// test applies to the three classes with a rule; for the rest the incoming value is overwritten.
int structural_father(const int* model, const int* object, const char* cls, int* father, char* father_cls, int* ier) {
    host::Bracket bracket("f2vfat", ier);
    RelationLists lists;
    int position = 0;
    {
        // The guard covers the class lookup alone, because a class outside the list is an ordinary
        // answer here. It is gone before the relation queries run.
        host::SilentErrors quiet;
        if (ibipvo(&kFatherClassCount, kFatherClasses, cls, &position, ier, 8, 8)) {
            if (*ier != host::objects::err::kNotInList) return bracket.fail();
            *ier = 0;
            guerjo();
            position = 0;
        }
    }
    const FatherRule* rule = nullptr;
    for (const FatherRule& r : kFatherRules)
        if (r.position == position) rule = &r;
    // A class without a rule, in the list or not, makes the object its own father. F2BPLATE, at
    // position 2, takes this way.
    if (!rule) {
        *father = *object;
        host::copy_out(host::rtrim({cls, 8}), father_cls, 8);
        return bracket.ok();
    }
    const host::Fixed<8> relation(rule->relation), wanted(rule->father_cls);
    // Fills the class for the testing branch, which reads no list; the search further down
    // replaces it with the class found.
    host::copy_out(rule->father_cls, father_cls, 8);
    if (*father != 0) {
        int related = 0;
        if (gj0rre(model, father, wanted.data(), object, cls, relation.data(), &related, ier, wanted.size(), 8,
                   relation.size()))
            return bracket.fail();
        if (related == 0) return bracket.fail(kNotTheFather);
        return bracket.ok();
    }
    const host::Fixed<8> belongs("BELONGS");
    const int one = 1;
    if (gj0rse(model, object, cls, belongs.data(), relation.data(), &one, wanted.data(), &lists.objects,
               &lists.classes, ier, 8, belongs.size(), relation.size(), wanted.size()))
        return bracket.fail();
    int size = 0, count = 0;
    // Without a list count stays 0 and ends in the same error as two fathers would.
    if (lists.objects != 0 && gusinf(&lists.objects, &size, &count, ier)) return bracket.fail();
    if (count != 1) return bracket.fail(kNotOneFather);
    const int first = 1;
    host::be_i32 f;
    if (gusrea(&lists.objects, &first, &f, ier) || gusrea(&lists.classes, &first, father_cls, ier))
        return bracket.fail();
    *father = f;
    return bracket.ok();
}

}  // namespace
}  // namespace plntextr

extern "C" {

int rtrcnxa(const int* model, const int* connection, const char* cls, const int* other, const char* other_cls,
            const char* attribute, double* value, int* ier, std::size_t cls_len, std::size_t other_cls_len,
            std::size_t attribute_len) {
    // The names as 8-character fields, whatever the lengths the caller gave.
    const host::Name8 c(host::CharArg(cls, cls_len).text()), oc(host::CharArg(other_cls, other_cls_len).text());
    return plntextr::read_attribute(model, connection, c.data(), other, oc.data(),
                                    host::CharArg(attribute, attribute_len).text(), value, ier);
}

int rtbrcxfo(const int* model, const int* connection, const char* cls, const int* part, const char* part_cls,
             double* value, int* ier, std::size_t cls_len, std::size_t part_cls_len) {
    const host::Name8 c(host::CharArg(cls, cls_len).text()), pc(host::CharArg(part_cls, part_cls_len).text());
    return plntextr::connection_offset(model, connection, c.data(), part, pc.data(), value, ier);
}

int rtvfat(const int* model, const int* object, const char* cls, int* father, char* father_cls, int* ier,
           std::size_t cls_len, std::size_t father_cls_len) {
    const host::Name8 c(host::CharArg(cls, cls_len).text());
    // The class goes through a local field and is copied out at the caller's own length, on
    // failure too. What father_cls held on entry is not read.
    host::Name8 fc;
    const int failed = plntextr::structural_father(model, object, c.data(), father, fc.data(), ier);
    host::CharOut(father_cls, father_cls_len).assign(fc.text());
    return failed;
}

}  // extern "C"
