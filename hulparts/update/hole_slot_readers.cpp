// The holes and slots of a part read out of the structure objects into record groups: a hole's
// locations and cutout design (37), an unspecified hole's limits (54), a slot's passing parts,
// cover and collar (36). The hole reader also puts midway planes in place of locations given by
// two references, and deletes such planes again.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/relation_reads.h"
#include "host/objects/representation.h"
#include "host/objects/routines.h"
#include "host/ship/cover_services.h"
#include "host/ship/part_refresh.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/neighbours/free_parts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/update/record_groups.h"
#include "hulparts/value_pile.h"

namespace {

using hulparts::OwnedStack;
using hulparts::RecordLists;

// 300 reads, -1 puts midway planes into an existing record, -2 deletes them. Mode 0 reads and then
// puts in the planes. The slot reader accepts 0 and 300 and treats them alike.
constexpr int kReadHoleSlot = 300, kMidwayHoleSlot = -1, kDeleteMidwayHoleSlot = -2;
// The caller's key selects what is read: 0 or 37 for the hole reader, which opens group 54 itself
// for unspecified holes, and 0 or 36 for the slot reader.
constexpr int kHoleGroup = 37, kUnspecifiedGroup = 54, kSlotGroup = 36;
constexpr int kFieldType = 235;
constexpr std::size_t kIdLenHoleSlot = 72, kRefLenHoleSlot = 16;

// The objects a search hands out with their classes, read into memory; the stacks are ended.
struct Found {
    // The two vectors run in parallel: classes[i] belongs to objects[i], so they have to be filled
    // and changed together.
    std::vector<int> objects;
    std::vector<host::Name8> classes;
};

// Gives n names whatever the stack holds. A zero handle leaves them blank, which keeps the names
// in step with the objects.
int read_names(int stack, std::size_t n, std::vector<host::Name8>& out, int* ier) {
    out.assign(n, host::Name8());
    for (std::size_t i = 0; i < n && stack; ++i) {
        const int at = static_cast<int>(i + 1);
        if (gusrea(&stack, &at, out[i].data(), ier)) return host::kFailed;
    }
    return host::kOk;
}

// The relation, qualifier and filter are passed with a length of 8, so each has to be at least
// eight characters long, filled up with blanks as in "HAS     ".
int related(const int* model, int object, const host::Name8& cls, const char* relation, const char* qualifier,
            const char* filter, Found& out, int* ier) {
    // OwnedStack gives both stacks back on the failure return too. What the caller needs has been
    // copied into out by then.
    OwnedStack found, classes;
    const int one = 1;
    if (gj0rse1(model, &object, cls.data(), relation, qualifier, &one, filter, &found.handle, &classes.handle, ier, 8,
                8, 8, 8) ||
        hulparts::read_words(found.handle, out.objects, ier))
        return host::kFailed;
    return read_names(classes.handle, out.objects.size(), out.classes, ier);
}

// The objects taking part in a connection, with the classes that come with them.
int participants(const int* model, int connection, Found& out, int* ier) {
    // The host hands out three stacks. The segments are not used here, but they are owned all the
    // same so that they are given back.
    OwnedStack parts, names, segments;
    if (gj7acshp(model, &connection, &parts.handle, &names.handle, &segments.handle, ier) ||
        hulparts::read_words(parts.handle, out.objects, ier))
        return host::kFailed;
    return read_names(names.handle, out.objects.size(), out.classes, ier);
}

bool quietly_a_type_of(const char* kind, const host::Name8& cls) {
    host::SilentErrors quiet;
    int answer = 0, ier = 0;
    if (gj0pto(kind, cls.data(), &answer, &ier, 8, 8)) {
        // An error counts as "no", and the pending error is dropped so that it does not surface in
        // the caller's final report.
        guerjo();
        return false;
    }
    return answer != 0;
}

// A read mode the readers refuse: 20002 with three integer parameters 0.
void refuse_mode(int* ier) {
    *ier = hulparts::kErrNotFound;
    // The counts say how many parameters of each sort follow: three integers, and none of the
    // other two sorts, whose pointers are therefore null.
    const int three = 3, zeros[3] = {0, 0, 0}, none = 0;
    guepar(ier, &three, zeros, &none, nullptr, &none, nullptr, nullptr, 0);
}

// The pending error reported at the end of a read: the routine fails when it still stands.
int finish(int* ier, const char* name) { return hulparts::report(ier, name); }

struct LocationKind {
    // Compared with class names and passed to the host with a length of 8, so each name has to
    // have exactly eight characters.
    const char* type;
    int reference_field, offset_field;
};
// F2CXLOCP and F2CXLOCH share reference field 62 and offset field 241. A count on field 62
// therefore covers both kinds, which matters in midway_planes and delete_midway_planes.
constexpr LocationKind kLocationKinds[] = {{"F2CXLOCP", 62, 241}, {"F2CXLOCO", 61, 228}, {"F2CXLOCH", 62, 241}};

// collect fills holes_ and must run before read, which goes through that list and writes one
// record group per hole through lists_.
class HoleReader {
  public:
    HoleReader(const int* model, const int* part, const int* l0, const int* l1, const int* l2, const int* l3,
               const int* l4, const int* l5)
        : model_(model), part_(*part), lists_(l0, l1, l2, l3, l4, l5) {}

    // The holes to read; none for a slot (slot set) or a part holding none.
    int collect(bool* slot, int* ier) {
        host::Name8 type;
        if (gj0erx(model_, &part_, cls_.data(), type.data(), ier, 8, 8)) return host::kFailed;
        *slot = cls_.text() == "F2SLOT";
        if (*slot) return host::kOk;
        // A part that is itself a hole is read alone. A plate or a member yields the holes it
        // contains. For other classes the list stays empty and read does nothing.
        if (hulparts::quietly_in_list("F2BAHOLE", 1, cls_)) {
            holes_.objects = {part_};
            holes_.classes = {cls_};
        } else if (hulparts::quietly_in_list("F2BPLATEF8MEMPHY", 2, cls_)) {
            if (related(model_, part_, cls_, "HAS     ", "CONTAINS", "F2BAHOLE", holes_, ier)) return host::kFailed;
        }
        return host::kOk;
    }

    int read(int* ier) {
        for (std::size_t i = 0; i < holes_.objects.size(); ++i) {
            const int hole = holes_.objects[i];
            const host::Name8& cls = holes_.classes[i];
            // The search for F2BAHOLE can hand out slots as well. They are left to the slot
            // reader.
            if (cls.text() == "F2SLOT") continue;
            if (cls.text() == "F2UNSHOL") {
                if (unspecified(hole, cls, ier)) return host::kFailed;
                continue;
            }
            // The group has to be opened before values are added to it. half_height comes last
            // because it looks through the values that the steps before it have written.
            if (lists_.open(kHoleGroup, ier) || locations(hole, cls, ier) || design(hole, ier) ||
                half_height(ier))
                return host::kFailed;
        }
        return host::kOk;
    }

  private:
    int unspecified(int hole, const host::Name8& cls, int* ier) {
        if (lists_.open(kUnspecifiedGroup, ier)) return host::kFailed;
        OwnedStack limiting, edges;
        int count = 0;
        // Hands out the limiting elements and the edges. Only the first are named in the record,
        // one value of field 187 for each.
        if (gj7rc2(model_, &hole, cls.data(), &count, &limiting.handle, &edges.handle, ier, 8)) return host::kFailed;
        std::vector<int> limits;
        if (hulparts::read_words(limiting.handle, limits, ier)) return host::kFailed;
        for (int limit : limits) {
            std::string name;
            if (hulparts::identifier_text(model_, limit, hulparts::kValueLen, &name, ier) ||
                lists_.text(187, name, ier))
                return host::kFailed;
        }
        return host::kOk;
    }

    // Follows each kind of location connection to its participants and writes a location for each
    // one other than the hole. The order of kLocationKinds is thus the order of the locations in
    // the group.
    int locations(int hole, const host::Name8& cls, int* ier) {
        for (const LocationKind& k : kLocationKinds) {
            Found connections;
            if (related(model_, hole, cls, "BELONGS ", "LOG_LINK", k.type, connections, ier)) return host::kFailed;
            for (int c : connections.objects) {
                Found parts;
                if (participants(model_, c, parts, ier)) return host::kFailed;
                for (std::size_t j = 0; j < parts.objects.size(); ++j) {
                    int reference = parts.objects[j];
                    if (parts.classes[j].text() == "F2BPLATE") {
                        // A plate stands for the limit of it that the connection reaches.
                        Found limit;
                        if (related(model_, c, host::Name8(k.type), "HAS     ", "PHS_LINK", "F2PLIMIT", limit, ier))
                            return host::kFailed;
                        // With several limits the first is taken. With none the plate itself
                        // remains the reference.
                        if (!limit.objects.empty()) reference = limit.objects.front();
                    }
                    // The hole takes part in its own connections and must not become its own
                    // reference. When no keys are wanted, nothing is written at all.
                    if (reference == hole || !lists_.keys_wanted()) continue;
                    if (location(k, c, reference, hole, cls, ier)) return host::kFailed;
                }
            }
        }
        return host::kOk;
    }

    int location(const LocationKind& k, int connection, int reference, int hole, const host::Name8& cls, int* ier) {
        std::string name;
        // The type is written before the reference and the offset. midway_planes later finds the
        // type by its position among the values of field 235.
        if (lists_.text(kFieldType, k.type, ier) ||
            hulparts::identifier_text(model_, reference, hulparts::kValueLen, &name, ier) ||
            lists_.text(k.reference_field, name, ier))
            return host::kFailed;
        double offset = 0, angle = 0;
        // The offset is written even when it is 0, the angle only when it is not. A location with
        // offset 25 and angle 0 thus gives a type, a reference and an offset, but no value in
        // field 157.
        if (sh2rcnxa(model_, &connection, k.type, &hole, cls.data(), "F2LOPOOF", &offset, ier, 8, 8, 8) ||
            lists_.real(k.offset_field, offset, ier) ||
            sh2rcnxa(model_, &connection, k.type, &hole, cls.data(), "F2LOREAG", &angle, ier, 8, 8, 8))
            return host::kFailed;
        return angle != 0.0 ? lists_.real(157, angle, ier) : host::kOk;
    }

    int design(int hole, int* ier) {
        int section = 0, design = 0;
        if (gj0rrr(model_, &hole, "F8HASDES", &section, ier, 8) || gj0rrp(model_, &section, "F8HASCAT", &design, ier, 8))
            return host::kFailed;
        char text[hulparts::kValueLen];
        // Blanked first, since the whole buffer goes into the record and the text may be shorter
        // than its width.
        std::memset(text, ' ', sizeof text);
        int exists = 0;
        char type[8];
        const int first = 1;
        // The text goes into field 117 without a look at exists, unlike the catalogue values
        // below, which are left out when the host has none.
        if (gj0ari(model_, &section, "F8DES   ", "F8DES   ", &first, "F8DESIGN", text, &exists, type, ier, 8, 8, 8,
                   sizeof type) ||
            lists_.text(117, {text, sizeof text}, ier))
            return host::kFailed;
        std::string name;
        if (hulparts::identifier_text(model_, hole, hulparts::kValueLen, &name, ier) || lists_.text(150, name, ier))
            return host::kFailed;
        // Without a catalogue design the section's text and the hole's name are still written, and
        // just fields 234 and 231 are missing.
        if (!design) return host::kOk;
        for (auto [field, group] : {std::pair{234, "INDEX   "}, {231, "CATALOG "}}) {
            // text and exists are set back on each turn, so that the index cannot show up as the
            // catalogue.
            std::memset(text, ' ', sizeof text);
            exists = 0;
            if (gj0ari(model_, &design, "        ", group, &first, group, text, &exists, type, ier, 8, 8, 8,
                       sizeof type))
                return host::kFailed;
            if (exists == 1 && lists_.text(field, {text, sizeof text}, ier)) return host::kFailed;
        }
        return host::kOk;
    }

    // A hole located on no limit stands at half height.
    int half_height(int* ier) {
        // A group without values gets no label.
        if (lists_.values() == 0) return host::kOk;
        int position = 0;
        // The search is for field 61, the reference field of F2CXLOCO. A hole located by F2CXLOCP
        // or F2CXLOCH alone has its references in field 62, so it gets the label too.
        const int field = 61, first = 1, values = lists_.values();
        char slot[hulparts::kValueLen];
        if (j70xrn2(&field, &first, &values, &position, slot, ier)) return host::kFailed;
        // A position of 0 means the field was not found.
        if (position != 0) return host::kOk;
        std::string text;
        if (hulparts::label_text(167, &text, ier)) return host::kFailed;
        return lists_.text(61, text, ier);
    }

    const int* model_;
    int part_;
    RecordLists lists_;
    host::Name8 cls_;
    Found holes_;
};

// A 16-character reference name read from a text value of a record group.
int reference_value(const int* pile, const int* stack, int group, int field, int index, std::string* name, int* ier) {
    int type = 0, length = 0, integer = 0;
    double real = 0;
    char text[hulparts::kValueLen];
    std::memset(text, ' ', sizeof text);
    const int key = kHoleGroup;
    if (j70xrea(pile, stack, &group, &key, &index, &field, &type, text, &length, &real, &integer, ier, sizeof text))
        return host::kFailed;
    // Cut to exactly 16 characters with its trailing blanks kept, because the host calls take the
    // name with that fixed length.
    name->assign(text, kRefLenHoleSlot);
    return host::kOk;
}

// Each location of a hole record given by two references becomes one by the plane midway between
// them; the location type that went with the references goes too.
int midway_planes(const int* model, const int* pile, const int* stack, int* ier) {
    // Zero handles mean that there is no record, which is not an error.
    if (*pile == 0 || *stack == 0) return host::kOk;
    int groups = 0;
    const int key = kHoleGroup;
    if (j70xnud(pile, stack, &key, &groups, ier)) return host::kFailed;
    for (int g = 1; g <= groups; ++g) {
        // c is the number of location types in the group. It is shared by the three kinds and
        // counted down when a type is removed, so that later loops stay within the values left.
        int c = 0;
        const int type_field = kFieldType;
        if (j70xnco(pile, stack, &g, &key, &type_field, &c, ier)) return host::kFailed;
        for (const LocationKind& k : kLocationKinds) {
            int n = 0;
            if (j70xnco(pile, stack, &g, &key, &k.reference_field, &n, ier)) return host::kFailed;
            // One reference needs no midway plane. When F2CXLOCP has turned two values of field 62
            // into one, F2CXLOCH finds a count of 1 in the same field and passes on.
            if (n != 2) continue;
            std::string first, second;
            if (reference_value(pile, stack, g, k.reference_field, 1, &first, ier) ||
                reference_value(pile, stack, g, k.reference_field, 2, &second, ier))
                return host::kFailed;
            char plane[kRefLenHoleSlot], text[kIdLenHoleSlot];
            if (sh2xcpt(model, first.data(), second.data(), plane, text, ier, kRefLenHoleSlot, kRefLenHoleSlot,
                        sizeof plane, sizeof text))
                return host::kFailed;
            // No plane between them: the location keeps the references it was given.
            if (host::CharArg(plane, sizeof plane).text().empty()) continue;
            const int one = 1;
            // Deletes value 1 twice, because the second reference moves up to position 1 once the
            // first is gone.
            for (int twice = 0; twice < 2; ++twice)
                if (j70xdec(pile, stack, &g, &key, &one, &k.reference_field, ier)) return host::kFailed;
            // Removes at most one type, since two locations have become one. With F2CXLOCP and
            // F2CXLOCH on field 62, the first pass deletes whichever of the two comes first, and
            // the other stays for the new plane.
            for (int i = 1; i <= c; ++i) {
                int type = 0, length = 0, integer = 0;
                double real = 0;
                char value[hulparts::kValueLen];
                if (j70xrea(pile, stack, &g, &key, &i, &type_field, &type, value, &length, &real, &integer, ier,
                            sizeof value))
                    return host::kFailed;
                const std::string_view v = host::CharArg(value, sizeof value).text();
                if (v == k.type) {
                    if (j70xdec(pile, stack, &g, &key, &i, &type_field, ier)) return host::kFailed;
                } else if (v == "F2CXLOCH") {
                    const int offset_field = 241;
                    // For F2CXLOCH the offset with the same index goes along with the type. When
                    // the type is that of the kind being handled, the offsets are left alone.
                    if (j70xdec(pile, stack, &g, &key, &i, &type_field, ier) ||
                        j70xdec(pile, stack, &g, &key, &i, &offset_field, ier))
                        return host::kFailed;
                } else {
                    continue;
                }
                --c;
                // The loop has to stop here: after the deletion the following values have moved
                // down by one, so i no longer points where it did.
                break;
            }
            char slot[hulparts::kValueLen];
            std::memset(slot, ' ', sizeof slot);
            // The plane name is 16 characters long and the field kValueLen wide, so the rest must
            // be blank. The insertion follows the two deletions and makes the plane the first
            // value of the field.
            std::memcpy(slot, plane, sizeof plane);
            if (j70xajc(pile, stack, &g, &key, &one, &k.reference_field, slot, ier)) return host::kFailed;
        }
    }
    return host::kOk;
}

// The midway planes a hole record names deleted with their connections; other references stay.
int delete_midway_planes(const int* model, const int* pile, const int* stack, int* ier) {
    if (*pile == 0 || *stack == 0) return host::kOk;
    int groups = 0;
    const int key = kHoleGroup;
    if (j70xnud(pile, stack, &key, &groups, ier)) return host::kFailed;
    // Only the model is changed. The record keeps the names of the deleted planes. Field 62
    // appears under two kinds, so its names are looked up twice, the second time after their
    // planes have gone.
    for (int g = 1; g <= groups; ++g)
        for (const LocationKind& k : kLocationKinds) {
            int n = 0;
            if (j70xnco(pile, stack, &g, &key, &k.reference_field, &n, ier)) return host::kFailed;
            for (int i = 1; i <= n; ++i) {
                std::string name;
                if (reference_value(pile, stack, g, k.reference_field, i, &name, ier)) return host::kFailed;
                int kind = 0, element = 0;
                if (j70rad0(model, name.data(), &kind, &element, ier, name.size())) return host::kFailed;
                // Anything but an existing element of kind 3 stays. The class test below narrows
                // this down further, so ordinary references in the same fields are not deleted.
                if (kind != 3 || element == 0) continue;
                host::Name8 cls, type;
                if (gj0erx(model, &element, cls.data(), type.data(), ier, 8, 8)) return host::kFailed;
                if (cls.text() != "J7UNSPRT") continue;
                const int option = 0;
                // Connections go first, then the element. A failure ends the routine, and planes
                // deleted before it stay deleted.
                if (gj7dcnx(model, &element, cls.data(), "ALL     ", ier, 8, 8) ||
                    gj0edx(model, &element, cls.data(), &option, ier, 8))
                    return host::kFailed;
            }
        }
    return host::kOk;
}

// Works like HoleReader: collect decides which slots there are, read opens one group for each, and
// lists_ takes the values.
class SlotReader {
  public:
    SlotReader(const int* model, const int* part, const int* l0, const int* l1, const int* l2, const int* l3,
               const int* l4, const int* l5)
        : model_(model), part_(*part), lists_(l0, l1, l2, l3, l4, l5) {}

    // Whether the part is a hole (nothing to read, nothing handed on); the slots to read.
    int collect(bool* hole, int* ier) {
        *hole = false;
        host::Name8 type;
        if (gj0erx(model_, &part_, cls_.data(), type.data(), ier, 8, 8)) return host::kFailed;
        // Tested before F2BAHOLE, because a slot can count as a hole there, as the skipping of
        // F2SLOT in HoleReader::read shows. In the other order such a slot would be taken for a
        // hole and not read.
        if (hulparts::quietly_in_list("F2SLOT  ", 1, cls_)) {
            slots_.objects = {part_};
            slots_.classes = {cls_};
        } else if (quietly_a_type_of("F2BAHOLE", cls_)) {
            *hole = true;
        } else if (hulparts::quietly_in_list("F2BPLATE", 1, cls_)) {
            // Only plates are searched for slots. A member, which the hole reader does accept,
            // leaves the list empty here.
            if (related(model_, part_, cls_, "HAS     ", "CONTAINS", "F2SLOT  ", slots_, ier)) return host::kFailed;
        }
        return host::kOk;
    }

    int read(int* ier) {
        for (std::size_t i = 0; i < slots_.objects.size(); ++i) {
            // Unspecified holes belong to the hole reader's group 54.
            if (slots_.classes[i].text() == "F2UNSHOL") continue;
            if (lists_.open(kSlotGroup, ier) || slot(slots_.objects[i], slots_.classes[i], ier)) return host::kFailed;
        }
        return host::kOk;
    }

  private:
    int slot(int s, const host::Name8& cls, int* ier) {
        Found passing;
        if (related(model_, s, cls, "BELONGS ", "LOG_LINK", "F2CXLOSE", passing, ier)) return host::kFailed;
        for (int c : passing.objects) {
            Found parts;
            if (participants(model_, c, parts, ier)) return host::kFailed;
            for (int p : parts.objects) {
                // The slot is itself a participant of its connection and is passed over.
                if (p == s || !lists_.keys_wanted()) continue;
                std::string name, detail;
                char plane[kRefLenHoleSlot];
                int connection = 0, temporary = 0;
                // Each passing part gets a full set of values: type, name, plane and detail. The
                // detail is that of the slot s, so it is repeated for each part. The order within
                // the condition matters, since plane is filled by j70xrp6 before it is written.
                if (lists_.text(kFieldType, "F2CXLOSE", ier) ||
                    hulparts::identifier_text(model_, p, hulparts::kValueLen, &name, ier) ||
                    lists_.text(119, name, ier) ||
                    j70xrp6(model_, &p, plane, &connection, &temporary, ier, sizeof plane) ||
                    lists_.text(195, {plane, sizeof plane}, ier) || detail_name(s, cls, &detail, ier) ||
                    lists_.text(168, detail, ier))
                    return host::kFailed;
            }
        }
        // The cover comes before the collar. Each has its own field for the name and for the side,
        // and both add their type to field 235.
        return fitting(s, cls, "F2CXCOVE", 65, 169, ier) || fitting(s, cls, "F2CXCOLL", 250, 257, ier);
    }

    // The slot's cover or collar: its detail name, the connection type and its inverted side.
    int fitting(int s, const host::Name8& cls, const char* type, int name_field, int side_field, int* ier) {
        Found connections;
        if (related(model_, s, cls, "BELONGS ", "LOG_LINK", type, connections, ier)) return host::kFailed;
        for (int c : connections.objects) {
            Found parts;
            if (participants(model_, c, parts, ier)) return host::kFailed;
            for (std::size_t j = 0; j < parts.objects.size(); ++j) {
                // The slot is recognised by its class here, not by its handle as in slot, so other
                // slots in the connection are skipped too.
                if (parts.classes[j].text() == "F2SLOT" || !lists_.keys_wanted()) continue;
                int p = parts.objects[j];
                std::string detail;
                const int code = 3;
                int work = 0, first = 0, inverted = 0;
                // The name is written ahead of the type here, the other way round from slot. Of
                // the three values sh2rpco gives back, only inverted is kept.
                if (detail_name(p, parts.classes[j], &detail, ier) || lists_.text(name_field, detail, ier) ||
                    lists_.text(kFieldType, type, ier) ||
                    sh2rpco(model_, &p, &code, &work, &first, &inverted, ier) ||
                    lists_.integer(side_field, inverted, ier))
                    return host::kFailed;
            }
        }
        return host::kOk;
    }

    // The name of the detail that the first element of an object's representation places (blank
    // when it has none).
    int detail_name(int object, const host::Name8& cls, std::string* name, int* ier) {
        // Set first, so an object without representation elements ends with 16 blanks and not with
        // an error.
        name->assign(kRefLenHoleSlot, ' ');
        host::Name8 given = cls;
        int elements = 0, count = 0;
        if (hulparts::free_parts::f2rgrr(model_, &object, given.data(), &elements, &count, ier, 8)) return host::kFailed;
        OwnedStack held;
        // The stack is owned from here on, so each return below gives it back.
        held.handle = elements;
        std::vector<int> first;
        if (hulparts::read_words(held.handle, first, ier)) return host::kFailed;
        if (first.empty()) return host::kOk;
        int detail = 0;
        double placement[12];
        // Only the first element is looked at. The placement has to be received but is not used.
        if (girwdi(model_, &first.front(), &detail, placement, ier)) return host::kFailed;
        std::string text;
        if (hulparts::identifier_text(model_, detail, kIdLenHoleSlot, &text, ier)) return host::kFailed;
        // The identifier is read at up to 72 characters and cut to 16, so two details that differ
        // only further on give the same text.
        name->assign(text, 0, kRefLenHoleSlot);
        return host::kOk;
    }

    const int* model_;
    int part_;
    RecordLists lists_;
    host::Name8 cls_;
    Found slots_;
};

}  // namespace

extern "C" {

int sh2xrut(const int* model, const int* part, const int* mode, const int* key, const int* l0, const int* l1,
            const int* l2, const int* l3, const int* l4, const int* l5, int* result, int* ier) {
    *result = 0;
    // The journal entry comes before the mode test, so a refused mode is journalled as well.
    if (int e = host::journal::enter("SH2XRUT")) return host::fail(ier, e);
    *ier = 0;
    const int m = *mode;
    // An unknown mode is refused before the model or the record is touched.
    if (m != kReadHoleSlot && m != 0 && m != kMidwayHoleSlot && m != kDeleteMidwayHoleSlot) {
        refuse_mode(ier);
        return finish(ier, "SH2XRUT ");
    }
    // For errors met on the way, as opposed to finish, which closes a run that got through. The
    // trace line appears only when f2tdbg says so.
    const auto fail = [&] {
        if (f2tdbg()) std::printf(">>>   sh2xrut sort en erreur :%d\n", *ier);
        return hulparts::failed(ier, "SH2XRUT ");
    };
    if (m == kReadHoleSlot || m == 0) {
        HoleReader reader(model, part, l0, l1, l2, l3, l4, l5);
        bool slot = false;
        if (reader.collect(&slot, ier)) return fail();
        // A slot ends the call without an error. In mode 0 this also skips the midway planes and
        // the closing j70dcy.
        if (slot) return finish(ier, "SH2XRUT ");
        if ((*key == 0 || *key == kHoleGroup) && reader.read(ier)) return fail();
    }
    // l2 and l3 are the pile and stack of the record. In mode 0 this must follow the reading,
    // which fills the groups that are worked on here.
    if ((m == 0 || m == kMidwayHoleSlot) && midway_planes(model, l2, l3, ier)) return fail();
    if (m == kDeleteMidwayHoleSlot && delete_midway_planes(model, l2, l3, ier)) return fail();
    if (j70dcy("SH2XRUT ", l2, l3, ier, 8)) return fail();
    return finish(ier, "SH2XRUT ");
}

int sh2xrus(const int* model, const int* part, const int* mode, const int* key, const int* l0, const int* l1,
            const int* l2, const int* l3, const int* l4, const int* l5, int* result, int* ier) {
    *result = 0;
    if (int e = host::journal::enter("SH2XRUS")) return host::fail(ier, e);
    *ier = 0;
    if (*mode != 0 && *mode != kReadHoleSlot) {
        refuse_mode(ier);
        return finish(ier, "SH2XRUS ");
    }
    const auto fail = [&] {
        if (f2tdbg()) std::printf(">>>   sh2xrus sort en erreur :%d\n", *ier);
        return hulparts::failed(ier, "SH2XRUS ");
    };
    SlotReader reader(model, part, l0, l1, l2, l3, l4, l5);
    bool hole = false;
    if (reader.collect(&hole, ier)) return fail();
    // A hole is the other reader's business: the call ends without an error and leaves the record
    // as it was.
    if (hole) return finish(ier, "SH2XRUS ");
    // With another key the slots are collected but not read, and j70dcy is still called on the
    // record.
    if ((*key == 0 || *key == kSlotGroup) && reader.read(ier)) return fail();
    if (j70dcy("SH2XRUS ", l2, l3, ier, 8)) return fail();
    return finish(ier, "SH2XRUS ");
}

}  // extern "C"
