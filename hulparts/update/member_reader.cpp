// The present definition of a member (a profile or stiffener) read out of the structure objects
// into the groups of a part-data record: the member itself (34), its construction plane (40), its
// section (21), what it is attached to and limited by (1) and its welding lines (13). Temporary
// geometry made for the trace is erased before returning.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/journal/journal.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/relation_reads.h"
#include "host/objects/representation.h"
#include "host/objects/routines.h"
#include "host/kernel/curve_ends.h"
#include "host/ship/member_services.h"
#include "host/ship/plate_services.h"
#include "host/ship/pillar_services.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/ship_errors.h"
#include "hulparts/update/record_groups.h"
#include "hulparts/value_pile.h"

namespace {

using hulparts::OwnedStack;
using hulparts::RecordLists;
using Group = hulparts::RecordLists::Group;

// Zero, negative modes and this one lead sh2xrup to the reader. With another positive mode, such
// as 12, it sets kErrNotFound in ier and still returns kOk, so its caller has to look at ier.
constexpr int kCollectedMemberReader = 300;
// The group keys. A request names one of them or, with zero or less, asks for all; kEnds covers
// both the attachment pairs and the end groups, told apart by field 230.
constexpr int kWholeMember = 34, kMemberPlane = 40, kSection = 21, kEnds = 1, kWelding = 13;
constexpr int kDefaultMemberLabel = 148, kSideMemberLabel = 149;
// Compared with the code sh2ptcv gives for the type of an attached plate; attachment writes no
// groups for a connection whose plate has it.
constexpr int kSkippedKind = 23;
constexpr int kNoSweepReference = 12567;
// The relations from a member to its design object and from that to its catalogue object.
constexpr char kDesignRelation[] = "F8HASDES";
constexpr char kCatalogueRelation[] = "F8HASCAT";




// One reader serves one call. The steps share state through the fields: prepare settles which
// member is read and its flags, plane leaves the plane name and frame that orientation and trace
// use, and the attachment steps set trace_geometry_ and pending_, which tell closing whether to
// draw the contour and trace whether to hand out its fourth line. Elements made on the way are
// noted in temporaries_ so that each exit can erase them.
class MemberReader {
  public:
    // The model is kept as a pointer and must outlive the reader, while the other inputs are
    // copied. The handles behind l2, l3 and l4 are also kept apart from lists_, because closing
    // and trace pass them straight to the record routines; zero means the caller gave no such
    // list.
    MemberReader(const int* model, const int* element, const int* key, const int* l0, const int* l1, const int* l2,
                 const int* l3, const int* l4, const int* l5)
        : model_(model), member_(*element), key_(*key), keys_(*l2), values_(*l3), elements_list_(*l4),
          lists_(l0, l1, l2, l3, l4, l5) {}
    ~MemberReader() {
        // Errors go to a scratch word so that the code of the failure being reported survives.
        // After a successful erase_temporaries the entries are zero and nothing is erased twice.
        int scratch = 0;
        for (int& t : temporaries_)
            if (t) gieras(model_, &t, &scratch);
    }
    // A copy would hold the same temporary elements and erase them a second time.
    MemberReader(const MemberReader&) = delete;
    MemberReader& operator=(const MemberReader&) = delete;

    // The order matters: prepare may replace the member that the later steps read, plane fills the
    // frame that orientation compares with, and closing looks for groups the earlier steps have
    // written. A step returning nonzero stops the rest and leaves its code in ier.
    int run(int* ier) {
        if (prepare(ier)) return host::kFailed;
        if (wanted(kWholeMember) && whole_member(ier)) return host::kFailed;
        if (wanted(kMemberPlane) && plane(ier)) return host::kFailed;
        if (wanted(kSection) && section(ier)) return host::kFailed;
        // Attachments come before ends, so their paired groups precede the end groups in the
        // record. Both are left out when the caller wants no keys.
        if (wanted(kEnds) && lists_.keys_wanted() && (attachments(ier) || ends(ier))) return host::kFailed;
        if (wanted(kWelding) && twisted_ && welding_lines(ier)) return host::kFailed;
        return closing(ier);
    }

    // The background plane and view as they were, on every exit.
    void restore(int* ier) {
        // Called by closing on the normal path and by sh2xrup after a failure. Before trace has
        // run the three values are zero, and they are zeroed again at the end, so an early or a
        // repeated call changes nothing.
        if (previous_plane_ != current_plane_) gicbpl(model_, &previous_plane_, ier);
        if (view_) givras(model_, &view_, ier);
        previous_plane_ = current_plane_ = view_ = 0;
    }

  private:
    // For example, a key of 21 lets the section step alone write its group, while 0 lets them all
    // through.
    bool wanted(int key) const { return key_ <= 0 || key_ == key; }

    // The elements a stack holds, erased on a failure exit (errors of their own ignored).
    void erase_listed(int stack) {
        // Used where the elements could not be read into a vector and so never reached
        // temporaries_. Stack positions start at 1, and an entry that cannot be read is passed
        // over so that the rest are still erased.
        int scratch = 0, size = 0, n = 0;
        if (hulparts::stack_info(stack, &size, &n, &scratch)) return;
        for (int i = 1; i <= n; ++i) {
            int e = 0;
            if (!hulparts::read_word(stack, i, &e, &scratch) && e) gieras(model_, &e, &scratch);
        }
    }

  public:
    // The temporaries erased before a successful return; a failure leaves the rest to the destructor.
    int erase_temporaries(int* ier) {
        // The loop variable is a reference because the entries are zeroed in place, which is how
        // the destructor learns what has been dealt with.
        for (int& t : temporaries_) {
            if (!t) continue;
            int e = t;
            // Cleared before the erase, so that an element whose erase fails is not tried again by
            // the destructor.
            t = 0;
            if (gieras(model_, &e, ier)) return host::kFailed;
        }
        return host::kOk;
    }

  private:

    int prepare(int* ier) {
        if (gwrsgr(model_, &member_, &graphic_, ier)) return host::kFailed;
        // Without a graphic element the type stays 0, which matches neither branch of
        // trace_segment, and no trace is found there.
        if (graphic_) {
            int form = 0;
            if (girtps(model_, &graphic_, &graphic_type_, &form, ier)) return host::kFailed;
        }
        host::Name8 type;
        if (gj0erx(model_, &member_, cls_.data(), type.data(), ier, 8, 8)) return host::kFailed;
        // cls_ keeps the exact class for the relation calls, while normalised_ is the class plane
        // tests by plain comparison.
        normalised_ = cls_;
        if (hulparts::quietly_of_kind("F2BAHOLE", cls_)) {
            // A hole is read through the physical member it belongs to.
            OwnedStack found, classes;
            const int one = 1;
            if (gj0rse1(model_, &member_, cls_.data(), "BELONGS ", "CONTAINS", &one, "F8MEMPHY", &found.handle,
                        &classes.handle, ier, 8, 8, 8, 8))
                return host::kFailed;
            std::vector<int> members;
            if (hulparts::read_words(found.handle, members, ier)) return host::kFailed;
            // If no physical member is found, the hole itself remains the member. The graphic
            // element was read before this switch, so graphic_ and graphic_type_ still come from
            // the hole.
            if (!members.empty()) {
                int first = 1;
                // The two stacks run in parallel, so position 1 of the classes belongs to the
                // front of the members.
                if (gusrea(&classes.handle, &first, normalised_.data(), ier)) return host::kFailed;
                member_ = members.front();
                cls_ = normalised_;
            }
        } else if (hulparts::quietly_of_kind("F8MEMPHY", cls_)) {
            // A class derived from F8MEMPHY is reduced to that name here, so the comparison in
            // plane accepts it too.
            normalised_ = host::Name8("F8MEMPHY");
        }
        int flag = 0, word = 0;
        if (sh2twist(model_, &member_, &flag, ier)) return host::kFailed;
        twisted_ = flag != 0;
        if (gj7rptyp(model_, &member_, part_type_.data(), ier, 8)) return host::kFailed;
        const std::string_view t = part_type_.text();
        // A face reference is looked up for these two part types; others keep face_ false. The
        // type alone is not enough, the reference must also be nonzero.
        if (t == "J7FACTY0" || t == "F2FACE") {
            if (gj7rprf(model_, &member_, &face_reference_, &word, ier)) return host::kFailed;
            face_ = face_reference_ != 0;
        }
        // An F2FACE part counts as a web as well, so web_ and face_ can both be true.
        web_ = t == "F2WEB" || t == "F2FACE";
        if (sh2proct(model_, &member_, &flag, ier)) return host::kFailed;
        linked_ = flag != 0;
        return host::kOk;
    }

    int whole_member(int* ier) {
        if (lists_.open(kWholeMember, ier)) return host::kFailed;
        std::string name;
        host::Name8 link;
        int placement = 0;
        // The chain reads a value and writes its field in turn, and the first failure ends it with
        // that call's code in ier, so the group may be left partly filled.
        if (hulparts::identifier_text(model_, member_, 16, &name, ier) || lists_.text(1, name, ier) ||
            gwrlnk(model_, &member_, link.data(), ier, 8) || lists_.text(171, link.raw(), ier) ||
            gwrati(model_, &member_, "PLACEM  ", &placement, ier, 8) || lists_.integer(245, placement, ier))
            return host::kFailed;
        // Field 260 is written for twisted members alone.
        if (!twisted_) return host::kOk;
        char sweep[16];
        std::memset(sweep, ' ', sizeof sweep);
        int exists = 0;
        char type[8];
        const int first = 1;
        // A member may have no sweep reference. That one error code is taken as an answer, not a
        // failure: the recorded error is dropped, ier is cleared and the default text below is
        // used.
        if (gj0ari(model_, &member_, cls_.data(), "J7SWPGEO", &first, "SWEEPREF", sweep, &exists, type, ier, 8, 8, 8,
                   sizeof type)) {
            if (*ier != kNoSweepReference) return host::kFailed;
            gj0rjo();
            *ier = 0;
            exists = 0;
        }
        // Reached both when the read reports nothing there and when it ended with the tolerated
        // error.
        if (!exists) host::copy_out("Welded Edge", sweep, sizeof sweep);
        return lists_.text(260, {sweep, sizeof sweep}, ier);
    }

    int plane(int* ier) {
        if (lists_.open(kMemberPlane, ier)) return host::kFailed;
        char slot[hulparts::kValueLen];
        std::memset(slot, ' ', sizeof slot);
        // Zero stands for no connection. It stays so for a class other than F8MEMPHY, and the name
        // and class are then written as blanks.
        int connection = 0;
        host::Name8 connection_cls;
        if (normalised_.text() == "F8MEMPHY") {
            // What j70xrp6 gives besides the connection is the plane or support itself, no temporary.
            int reference = 0;
            host::Name8 type;
            if (j70xrp6(model_, &member_, slot, &connection, &reference, ier, sizeof slot) ||
                (connection && gj0erx(model_, &connection, connection_cls.data(), type.data(), ier, 8, 8)))
                return host::kFailed;
        }
        // The first 16 characters of the wider slot are enough for the frame lookup below and for
        // j70xpd0 in trace; field 11 gets the whole slot.
        plane_name_ = host::Fixed<16>(std::string_view(slot, 16));
        // A face or linked member gets no frame here and frame_ keeps its zeros. For a face that
        // does no harm, since orientation gives it a fixed 1.0.
        if (!face_ && !linked_) {
            host::Name8 frame_type = part_type_;
            // An untwisted member has a frame under its own part type. For a web the answer comes
            // from gj7icw instead: with a compound the frame is looked up under the compound's
            // type, and with none it is skipped, whatever twisted_ says.
            bool frame = !twisted_;
            if (web_) {
                int compound = 0, second = 0, third = 0;
                if (gj7icw(model_, &member_, &compound, &second, &third, ier)) return host::kFailed;
                frame = compound != 0;
                host::Name8 compound_cls, type;
                if (frame && (gj0erx(model_, &compound, compound_cls.data(), type.data(), ier, 8, 8) ||
                              gj7rptyp(model_, &compound, frame_type.data(), ier, 8)))
                    return host::kFailed;
            }
            int flag = 0;
            double v1[3], v2[3], v3[3];
            if (frame && j70xrp9(model_, frame_type.data(), plane_name_.data(), &flag, v1, v2, v3, frame_.data(), ier,
                                 8, plane_name_.size()))
                return host::kFailed;
        }
        if (lists_.text(11, {slot, sizeof slot}, ier) || lists_.text(235, connection_cls.raw(), ier))
            return host::kFailed;
        // A member with no plane connection has no offsets to read.
        return hulparts::plane_offsets(model_, connection, connection_cls, &member_, cls_, lists_, ier);
    }

    int section(int* ier) {
        // The path is from the member to its design and from the design to its catalogue; the
        // section name comes from the design, the index and catalogue texts from the catalogue.
        if (lists_.open(kSection, ier)) return host::kFailed;
        int design = 0, catalogue = 0;
        if (gj0rrr(model_, &member_, kDesignRelation, &design, ier, 8) ||
            gj0rrp(model_, &design, kCatalogueRelation, &catalogue, ier, 8))
            return host::kFailed;
        char name[hulparts::kValueLen];
        std::memset(name, ' ', sizeof name);
        int exists = 0;
        char type[8];
        const int first = 1;
        if (gj0ari(model_, &design, "F8DES   ", "F8DES   ", &first, "F8DESIGN", name, &exists, type, ier, 8, 8, 8,
                   sizeof type) ||
            lists_.text(31, {name, sizeof name}, ier))
            return host::kFailed;
        // Both fields are written even when the design has no catalogue object; they are blank
        // then, so the group has the same fields in either case.
        for (auto [field, data] : {std::pair{234, "INDEX   "}, {231, "CATALOG "}}) {
            char text[16];
            std::memset(text, ' ', sizeof text);
            if (catalogue && gj0erd(model_, &catalogue, data, data, text, ier, 8, 8, sizeof text)) return host::kFailed;
            if (lists_.text(field, {text, sizeof text}, ier)) return host::kFailed;
        }
        // This field 32 belongs to the section group. The one closing sets to 1 or -1 is addressed
        // through the whole-member group, so the two must not be confused.
        return lists_.integer(32, 0, ier);
    }

    // The member's section height: a keyword of its design for a class of its own, else the
    // height of the design's graphic element.
    int section_height(double* height, int* ier) {
        *height = 0;
        // The height is read through the design object, not the member, and is zero if a read
        // below fails early.
        int design = 0;
        if (gj0rrr(model_, &member_, kDesignRelation, &design, ier, 8)) return host::kFailed;
        if (cls_.text() == "F8UNS") return f8rkwd(model_, &design, "GEO     ", "D       ", height, ier, 8, 8);
        int graphic = 0;
        double values[8] = {};
        if (gwrsgr(model_, &design, &graphic, ier) || gwsan2(model_, &graphic, values, ier)) return host::kFailed;
        *height = values[3];
        return host::kOk;
    }

    // The types are 8-character names packed without a separator, and count tells how many there
    // are: the 16 characters of F2CXBOUNF2CXBOUS go with a count of 2.
    int connections_of(const char* types, int count, OwnedStack& found, OwnedStack& classes, int* ier) {
        return gj0rse1(model_, &member_, cls_.data(), "BELONGS ", "LOG_LINK", &count, types, &found.handle,
                       &classes.handle, ier, 8, 8, 8, 8);
    }

    // The contact type title of a connection and its offset factor.
    int contact_and_factor(int connection, const char* type, bool tolerate_factor, std::string* title, double* factor,
                           int* ier) {
        double code = 0;
        // The title is filled through its buffer, so it must already have its 8 characters; its
        // size is passed along as the length.
        title->assign(8, ' ');
        const int two = 2;
        if (sh2rcnxa(model_, &connection, type, &member_, cls_.data(), "F2LICOTY", &code, ier, 8, 8, 8) ||
            sh2tit(&two, &code, title->data(), ier, title->size()))
            return host::kFailed;
        *factor = 0;
        // Attachments need the factor and fail without it. Ends pass true and carry on with a
        // factor of 0 when it cannot be read.
        if (!tolerate_factor)
            return sh2rcnxa(model_, &connection, type, &member_, cls_.data(), "F2LOPOOF", factor, ier, 8, 8, 8);
        // Messages are held back while the optional factor is tried; on failure the recorded error
        // is dropped, and ier is cleared so that the caller does not see it.
        host::SilentErrors quiet;
        if (sh2rcnxa(model_, &connection, type, &member_, cls_.data(), "F2LOPOOF", factor, ier, 8, 8, 8)) {
            guerjo();
            *factor = 0;
        }
        *ier = 0;
        return host::kOk;
    }

    // The segment of the member's trace between its end points, for the second attachment group.
    int trace_segment(int* segment, int* ier) {
        *segment = 0;
        int trace = 0;
        // For this type the points and the line between them are made here and must be erased. For
        // type 17 below, the first element of the first contour is used and is not put among the
        // temporaries, so the reader leaves it alone.
        if (graphic_type_ == 18) {
            int p1 = 0, p2 = 0;
            OwnedStack others;
            if (gw3an2(model_, &graphic_, &p1, &p2, &others.handle, ier)) return host::kFailed;
            // Noted at once, before anything else can fail, so that the destructor finds them.
            temporaries_.insert(temporaries_.end(), {p1, p2});
            std::vector<int> made;
            if (hulparts::read_words(others.handle, made, ier)) {
                erase_listed(others.handle);
                return host::kFailed;
            }
            temporaries_.insert(temporaries_.end(), made.begin(), made.end());
            if (gslcoo(model_, &p1, &p2, &trace, ier)) return host::kFailed;
            temporaries_.push_back(trace);
        } else if (graphic_type_ == 17) {
            OwnedStack contours, classes;
            if (gj0rsc1(model_, &member_, cls_.data(), "F8HASCTR", &contours.handle, &classes.handle, ier, 8, 8))
                return host::kFailed;
            std::vector<int> found;
            if (hulparts::read_words(contours.handle, found, ier)) return host::kFailed;
            if (!found.empty()) {
                OwnedStack elements;
                std::vector<int> lines;
                if (gj0gsg(model_, &found.front(), &elements.handle, ier) ||
                    hulparts::read_words(elements.handle, lines, ier))
                    return host::kFailed;
                if (!lines.empty()) trace = lines.front();
            }
        }
        // Set even when no trace was found, so that closing draws the contour from the groups.
        if (!twisted_ && !linked_) trace_geometry_ = true;
        // Leaving with a zero segment is not an error: attachment then sets pending_, and trace
        // may supply a line later.
        if (twisted_ || trace == 0) return host::kOk;
        double start[3], end[3];
        const int zero = 0;
        int reflect = 0;
        // On a member with REFLECT equal to 1 the first point is made from the end and the second
        // from the start, so the segment runs the other way.
        if (gwrpts(model_, &member_, &zero, &zero, start, end, ier) ||
            gwrati(model_, &member_, "REFLECT ", &reflect, ier, 8))
            return host::kFailed;
        int a = 0, b = 0;
        if (giwpt(model_, reflect == 1 ? end : start, &a, ier)) return host::kFailed;
        temporaries_.push_back(a);
        if (giwpt(model_, reflect == 1 ? start : end, &b, ier)) return host::kFailed;
        temporaries_.push_back(b);
        return j70xof0(model_, &trace, &a, &b, segment, ier);
    }

    // Two attachment groups for a connection's attached objects; none when it attaches only the member.
    int attachment(int connection, const char* type, int* ier) {
        OwnedStack objects, classes, thirds;
        if (gj7acshp(model_, &connection, &objects.handle, &classes.handle, &thirds.handle, ier)) return host::kFailed;
        std::vector<int> attached;
        if (hulparts::read_words(objects.handle, attached, ier)) return host::kFailed;
        // The loop collects the classes for the fields written later and the kind of the attached
        // plates. When several plates are attached, the last one decides the kind.
        int kind = 0;
        std::vector<host::Name8> attached_cls(attached.size());
        for (std::size_t i = 0; i < attached.size(); ++i) {
            if (attached[i] == member_) continue;
            host::Name8 t;
            int plate = 0;
            if (gj0erx(model_, &attached[i], attached_cls[i].data(), t.data(), ier, 8, 8) ||
                gj0pto("F2BPLATE", attached_cls[i].data(), &plate, ier, 8, 8))
                return host::kFailed;
            if (!plate) continue;
            host::Name8 plate_type;
            if (gj7rptyp(model_, &attached[i], plate_type.data(), ier, 8) ||
                sh2ptcv(plate_type.data(), &kind, ier, 8))
                return host::kFailed;
        }
        // Tested before a group is opened, so nothing has to be taken back.
        if (kind == kSkippedKind) return host::kOk;
        // Two groups describe one attachment, marked 2 and 4 in field 230. Both handles are kept
        // because the writing below switches between them with use.
        if (lists_.open_keyed(kEnds, ier)) return host::kFailed;
        const Group first = lists_.current();
        if (lists_.open_keyed(kEnds, ier)) return host::kFailed;
        const Group second = lists_.current();
        int segment = 0;
        if (trace_segment(&segment, ier)) return host::kFailed;
        // Once pushed, the segment belongs to the group's element list. If the push fails, neither
        // that list nor temporaries_ holds it, so it is erased on the spot.
        if (segment) {
            if (second.elements && hulparts::push_word(second.elements, segment, ier)) {
                int scratch = 0;
                gieras(model_, &segment, &scratch);
                return host::kFailed;
            }
            // A segment no list holds is not kept.
            if (!second.elements) temporaries_.push_back(segment);
        } else {
            // Tells trace that a free edge group still lacks an element.
            pending_ = true;
        }
        double height = 0;
        bool height_read = false;
        std::string label;
        if (hulparts::label_text(kDefaultMemberLabel, &label, ier)) return host::kFailed;
        for (std::size_t i = 0; i < attached.size(); ++i) {
            if (attached[i] == member_) continue;
            std::string name, title;
            double factor = 0;
            char converted[8];
            // The height depends on the member alone, so one read serves all the attached objects,
            // and none is made when there are no others.
            if (!height_read) {
                if (section_height(&height, ier)) return host::kFailed;
                height_read = true;
            }
            if (hulparts::identifier_text(model_, attached[i], hulparts::kValueLen, &name, ier) ||
                contact_and_factor(connection, type, false, &title, &factor, ier) ||
                sh2iod(title.data(), converted, ier, title.size(), sizeof converted))
                return host::kFailed;
            // Writes one field to each group and leaves the second one current, which is why the
            // code after it selects a group again before writing.
            auto both = [&](auto write_first, auto write_second) {
                lists_.use(first);
                if (write_first()) return host::kFailed;
                lists_.use(second);
                return write_second();
            };
            // In field 228 the first group gets 0 and the second the distance: with a height of
            // 200, a factor of 0.5 gives 100, while a factor of 0 gives the full 200.
            if (both([&] { return lists_.text(12, name, ier); }, [&] { return lists_.text(12, name, ier); }) ||
                both([&] { return lists_.text(235, attached_cls[i].raw(), ier); },
                     [&] { return lists_.text(235, "", ier); }) ||
                both([&] { return lists_.text(229, title, ier); },
                     [&] { return lists_.text(229, {converted, sizeof converted}, ier); }) ||
                both([&] { return lists_.real(228, 0.0, ier); },
                     [&] { return lists_.real(228, factor != 0 ? height * factor : height, ier); }))
                return host::kFailed;
            lists_.use(first);
            if ((factor != 0 && lists_.real(179, factor, ier)) || lists_.integer(230, 2, ier) ||
                lists_.text(159, label, ier))
                return host::kFailed;
            lists_.use(second);
            if (lists_.integer(230, 4, ier) || lists_.text(159, label, ier)) return host::kFailed;
            lists_.use(first);
            // The empty fields 132 and 133 mark which side a group stands for. trace finds the
            // groups to complete by looking for 133.
            if (lists_.text(132, "", ier)) return host::kFailed;
            lists_.use(second);
            if (lists_.text(133, "", ier)) return host::kFailed;
        }
        lists_.use(first);
        int count = 0;
        if (lists_.value_count(&count, ier)) return host::kFailed;
        // With no object but the member, neither group got a value. Two groups were opened, so two
        // are taken back.
        if (count == 0 && (lists_.take_back(ier) || lists_.take_back(ier))) return host::kFailed;
        return host::kOk;
    }

    int attachments(int* ier) {
        OwnedStack found, classes;
        if (connections_of("F2CXATTD", 1, found, classes, ier)) return host::kFailed;
        std::vector<int> connections;
        if (hulparts::read_words(found.handle, connections, ier)) return host::kFailed;
        // Each connection is handled on its own and adds its own pair of groups.
        for (int c : connections)
            if (attachment(c, "F2CXATTD", ier)) return host::kFailed;
        return host::kOk;
    }

    int orientation(int* ier) {
        double direction[3];
        const int item = 12, three = 3;
        int reflect = 0;
        if (gj0irm(model_, &member_, cls_.data(), &item, &three, direction, ier, 8) || gwrati(model_, &member_, "REFLECT ", &reflect, ier, 8))
            return host::kFailed;
        // The direction is turned round for a reflected member before it is compared with the
        // frame, so the sign that closing stores takes the reflection into account.
        if (reflect == 1)
            for (double& d : direction) d = -d;
        orientation_ = face_ ? 1.0 : j70xsca(direction, frame_.data());
        // Lets closing skip a second read when ends has already been here; if ends was not asked
        // for, closing makes the call.
        oriented_ = true;
        return host::kOk;
    }

    int ends(int* ier) {
        OwnedStack end_objects;
        if (gj2sss(model_, &member_, cls_.data(), "CONNECTR", &end_objects.handle, ier, 8, 8)) return host::kFailed;
        std::vector<int> end_list;
        if (hulparts::read_words(end_objects.handle, end_list, ier)) return host::kFailed;
        // A missing end is 0, and the tests below then skip it.
        const int end1 = end_list.size() > 0 ? end_list[0] : 0, end2 = end_list.size() > 1 ? end_list[1] : 0;
        host::Name8 end1_cls, end2_cls, t;
        if ((end1 && gj0erx(model_, &end1, end1_cls.data(), t.data(), ier, 8, 8)) ||
            (end2 && gj0erx(model_, &end2, end2_cls.data(), t.data(), ier, 8, 8)) || orientation(ier))
            return host::kFailed;
        int reference = 0, word = 0;
        if (gj7rprf(model_, &member_, &reference, &word, ier)) return host::kFailed;
        OwnedStack found, classes;
        if (connections_of("F2CXBOUNF2CXBOUS", 2, found, classes, ier)) return host::kFailed;
        std::vector<int> bounding;
        if (hulparts::read_words(found.handle, bounding, ier)) return host::kFailed;
        int face_connection = 0;
        host::Name8 face_cls;
        // Counted from 1 because gusrea reads stack positions that way; the vector index is one
        // less.
        for (int i = 1; i <= static_cast<int>(bounding.size()); ++i) {
            int c = bounding[static_cast<std::size_t>(i - 1)];
            host::Name8 type;
            if (gusrea(&classes.handle, &i, type.data(), ier)) return host::kFailed;
            OwnedStack objects, object_classes, thirds;
            if (gj7acshp(model_, &c, &objects.handle, &object_classes.handle, &thirds.handle, ier))
                return host::kFailed;
            int end = 0, related = 0;
            // End 1 is tried first, so a connection related to both ends is recorded as end 1. End
            // 2 is written as 3 in field 230, since 2 and 4 are taken by the attachment pairs.
            if (end1 && gj0rre(model_, &c, type.data(), &end1, end1_cls.data(), "PHS_LINK", &related, ier, 8, 8, 8))
                return host::kFailed;
            if (related) {
                end = 1;
            } else if (end2) {
                if (gj0rre(model_, &c, type.data(), &end2, end2_cls.data(), "PHS_LINK", &related, ier, 8, 8, 8))
                    return host::kFailed;
                if (related) end = 3;
            }
            // A connection at neither end writes nothing here. If it is an F2CXBOUN of a face and
            // its objects include the face reference, it is remembered for after the loop; a later
            // match replaces an earlier one.
            if (end == 0) {
                if (type.text() == "F2CXBOUN" && face_ && j70xran(&objects.handle, &reference) > 0) {
                    face_connection = c;
                    face_cls = type;
                }
                continue;
            }
            std::vector<int> attached;
            if (hulparts::read_words(objects.handle, attached, ier) || lists_.open_keyed(kEnds, ier))
                return host::kFailed;
            std::string label;
            if (hulparts::label_text(type.text() == "F2CXBOUS" ? kSideMemberLabel : kDefaultMemberLabel, &label, ier))
                return host::kFailed;
            // All the other objects of a connection go into the same group, one set of fields
            // after another.
            for (int object : attached) {
                if (object == member_) continue;
                std::string name, title;
                double factor = 0;
                host::Name8 object_cls, object_type;
                if (hulparts::identifier_text(model_, object, hulparts::kValueLen, &name, ier) ||
                    gj0erx(model_, &object, object_cls.data(), object_type.data(), ier, 8, 8) ||
                    contact_and_factor(c, type.data(), true, &title, &factor, ier) || lists_.text(12, name, ier) ||
                    lists_.text(235, object_cls.raw(), ier) || lists_.text(229, title, ier) ||
                    lists_.real(228, factor, ier) || lists_.integer(230, end, ier) || lists_.text(159, label, ier) ||
                    lists_.text(end == 1 ? 134 : 135, "", ier))
                    return host::kFailed;
            }
            int count = 0;
            if (lists_.value_count(&count, ier)) return host::kFailed;
            // The group was opened before it was known whether another object is attached, so an
            // empty one is withdrawn.
            if (count == 0 && lists_.take_back(ier)) return host::kFailed;
        }
        // The bounding connection of a face is written as an attachment pair, not as an end, and
        // calls for the contour even where trace_segment did not ask for it.
        if (face_ && face_connection) {
            if (attachment(face_connection, face_cls.data(), ier)) return host::kFailed;
            trace_geometry_ = true;
        }
        return host::kOk;
    }

    int welding_lines(int* ier) {
        OwnedStack found, classes;
        if (connections_of("F2CXLRST", 1, found, classes, ier)) return host::kFailed;
        std::vector<int> connections;
        if (hulparts::read_words(found.handle, connections, ier)) return host::kFailed;
        for (int c : connections) {
            OwnedStack objects, object_classes, thirds;
            std::vector<int> attached;
            if (gj7acshp(model_, &c, &objects.handle, &object_classes.handle, &thirds.handle, ier) ||
                hulparts::read_words(objects.handle, attached, ier))
                return host::kFailed;
            // One object or none cannot give a partner. Testing this before the group is opened
            // avoids an empty group.
            if (attached.size() <= 1) continue;
            if (lists_.open_without_lists(kWelding, ier)) return host::kFailed;
            for (int object : attached) {
                if (object == member_) continue;
                std::string name;
                host::Name8 object_cls, object_type;
                if (hulparts::identifier_text(model_, object, hulparts::kValueLen, &name, ier) ||
                    gj0erx(model_, &object, object_cls.data(), object_type.data(), ier, 8, 8) ||
                    lists_.text(71, name, ier) || lists_.text(235, object_cls.raw(), ier))
                    return host::kFailed;
            }
        }
        return host::kOk;
    }

    int closing(int* ier) {
        if (!oriented_ && orientation(ier)) return host::kFailed;
        int groups = 0;
        const int four = 4, whole = kWholeMember;
        // Counts the whole-member groups in the caller's lists, so the direction is stored only
        // where there is one to hold it, such as when a single other key was asked for and none
        // was there before.
        if (keys_ && values_ && j70tin(&keys_, &whole, &four, &groups, ier)) return host::kFailed;
        if (groups > 0) {
            unsigned char slot[hulparts::kValueLen];
            std::memset(slot, ' ', sizeof slot);
            // Only the sign is kept, as a big-endian word at the start of a blank slot: -0.3 is
            // stored as -1, while 0 and 0.7 are stored as 1.
            host::store_be32(slot, static_cast<std::uint32_t>(orientation_ < 0 ? -1 : 1));
            const int entry = 1, occurrence = 1, field = 32;
            if (j70xajc(&keys_, &values_, &entry, &whole, &occurrence, &field, slot, ier)) return host::kFailed;
        }
        // Runs after the direction has been stored, because the contour is worked out from these
        // same lists.
        if (trace_geometry_ && keys_ && values_ && trace(ier)) return host::kFailed;
        // restore returns nothing, so its failure is read from ier.
        restore(ier);
        return *ier ? host::kFailed : host::kOk;
    }

    // The member's contour drawn from the groups in record order: its fourth line goes to the free
    // edge groups when an attachment found no trace segment; the rest is erased.
    int trace(int* ier) {
        // The previous plane, the current plane and the view go into fields, not locals, so that
        // restore can put them back after a failure further down.
        if (j70xpd0(model_, plane_name_.data(), &previous_plane_, &current_plane_, &view_, ier, plane_name_.size()))
            return host::kFailed;
        if (elements_list_ ? sh2ctri2(&keys_, &values_, &elements_list_, ier) : sh2ctri(&keys_, &values_, ier))
            return host::kFailed;
        int code = 0;
        if (sh2ptcv(part_type_.data(), &code, ier, 8)) return host::kFailed;
        OwnedStack objects, contour, further;
        int sides = 0;
        const int mode = 2;
        if (sh2cont(model_, &mode, &code, &keys_, &values_, &objects.handle, &sides, &contour.handle, &further.handle,
                    ier))
            return host::kFailed;
        std::vector<int> lines;
        if (hulparts::read_words(contour.handle, lines, ier)) {
            // The lines cannot be listed: they go with their stack.
            erase_listed(contour.handle);
            return host::kFailed;
        }
        // Remembers where the contour lines begin in temporaries_, so that the fourth can be found
        // again after points are added behind them: with 5 held before, it is entry 8.
        const std::size_t held = temporaries_.size();
        temporaries_.insert(temporaries_.end(), lines.begin(), lines.end());
        // A contour of fewer than four lines has no fourth to hand over; what was drawn is erased
        // with the other temporaries.
        if (lines.size() < 4) return host::kOk;
        for (int other : {lines[0], lines[2]}) {
            int found = 0, second = 0, point = 0;
            if (j70xin2(model_, &lines[1], &other, &found, &second, &point, ier)) return host::kFailed;
            if (!point) continue;
            // Noted before the read that follows, so that a failure there still erases the point.
            temporaries_.push_back(point);
            unsigned char data[24];
            const int words = 3;
            if (girmat(model_, &point, &words, data, ier)) return host::kFailed;
        }
        // Needed only when an attachment found no segment, and possible only when the caller keeps
        // element lists.
        if (!pending_ || !elements_list_) return host::kOk;
        int n = 0;
        const int four = 4, ends = kEnds, free_edge = 133;
        if (j70tin(&keys_, &ends, &four, &n, ier)) return host::kFailed;
        bool given = false;
        for (int k = 1; k <= n; ++k) {
            int count = 0, position = 0;
            // Groups without field 133 are not free edges and are passed over. The same line may
            // be handed to several groups.
            if (j70xnco(&keys_, &values_, &k, &ends, &free_edge, &count, ier)) return host::kFailed;
            if (count == 0) continue;
            if (j70ti3(&keys_, &ends, &four, &k, &position, ier)) return host::kFailed;
            int list = 0;
            // The position of a group in the keys is also its position in the elements list, where
            // the handle of its own element stack is stored.
            if (position == 0 || hulparts::read_word(elements_list_, position, &list, ier)) return host::kFailed;
            if (hulparts::push_word(list, lines[3], ier)) return host::kFailed;
            given = true;
        }
        // Handed to the groups, the fourth line is the caller's.
        if (given) temporaries_[held + 3] = 0;
        return host::kOk;
    }

    const int* model_;
    // For a hole this changes in prepare to the physical member, so later steps must use it and
    // not the element passed in.
    int member_;
    int key_, keys_, values_, elements_list_;
    RecordLists lists_;
    host::Name8 cls_, normalised_, part_type_;
    host::Fixed<16> plane_name_;
    int graphic_ = 0, graphic_type_ = 0, face_reference_ = 0;
    bool twisted_ = false, face_ = false, web_ = false, linked_ = false;
    bool trace_geometry_ = false, pending_ = false, oriented_ = false;
    // Stays zero unless plane looks up a frame.
    std::array<double, 3> frame_{};
    double orientation_ = 1.0;
    int previous_plane_ = 0, current_plane_ = 0, view_ = 0;
    // Zero entries are skipped: they mark elements already erased, handed to a group or never
    // made.
    std::vector<int> temporaries_;
};

}  // namespace

extern "C" {

// Returns kOk with ier zero once the groups are written and the temporaries are gone. Groups
// already written before a failure are not withdrawn here.
int sh2xrup(const int* model, const int* element, const int* mode, const int* key, const int* l0, const int* l1,
            const int* l2, const int* l3, const int* l4, const int* l5, int* result, int* word1, int* word2,
            int* ier) {
    (void)word1, (void)word2;
    *result = 0;
    if (int e = host::journal::enter("SH2XRUP")) return host::fail(ier, e);
    *ier = 0;
    // Decided before a reader exists, so a refused mode touches neither the lists nor the model.
    if (*mode > 0 && *mode != kCollectedMemberReader) {
        hulparts::set_code(ier, hulparts::kErrNotFound);
        return host::kOk;
    }
    MemberReader reader(model, element, key, l0, l1, l2, l3, l4, l5);
    // The temporaries are erased as part of the successful path so that a failing erase is
    // reported too.
    if (reader.run(ier) || reader.erase_temporaries(ier)) {
        // restore gets a scratch word so that ier keeps the first error. The destructor erases
        // what is left on return, after the plane and view have been put back.
        int scratch = 0;
        reader.restore(&scratch);
        if (f2tdbg()) std::printf(">>>   sh2xrup sort en erreur :%d\n", *ier);
        return hulparts::failed(ier, "SH2XRUP ");
    }
    return host::kOk;
}

}  // extern "C"
