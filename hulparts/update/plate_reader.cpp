// The present definition of a plate read out of the structure objects into the groups of a
// part-data record: the plate itself (34), its construction plane (40) and the descriptions of its
// limits (1): the parts it is bounded by or attached to, its plain limits and its contour limits.
#include <charconv>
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
#include "host/objects/routines.h"
#include "host/ship/plate_family.h"
#include "host/ship/plate_services.h"
#include "host/ship/ship_services.h"
#include "hulparts/hulparts.h"
#include "hulparts/neighbours/structure_geometry.h"
#include "hulparts/ship_errors.h"
#include "hulparts/update/record_groups.h"
#include "hulparts/value_pile.h"

namespace {

using hulparts::OwnedStack;
using hulparts::RecordLists;

// Reads the definition of one plate from the model and writes it as numbered fields into groups on
// the caller's lists. sh2xruv accepts the mode, builds a PlateReader and calls run, which settles
// the plate with start and then goes through whole_part, plane and limits as the key asks. The
// steps share state, so their order matters: start sets the plate and its class for all of them,
// and whole_part leaves the link type that limit_name uses. limits loads the limiting objects and
// their edges once, and boundary, plain and contour then look into those arrays. RecordLists
// decides which lists receive anything.
constexpr int kCollectedPlateReader = 300;
constexpr int kWholePartPlateReader = 34, kPlanePlateReader = 40, kLimitPlateReader = 1;
// These numbers are not written to the record; label_text turns them into text, and that text is
// what the field gets.
constexpr int kDefaultLabelPlateReader = 148, kSideLabelPlateReader = 149, kFlameBurntLabelPlateReader = 299;
constexpr std::size_t kIdLenPlateReader = 72, kNameLenPlateReader = 16;
constexpr int kDetailNameCodePlateReader = 1000;
// The two answers of the name read for a detail outside the active model.
constexpr int kNotInModelPlateReader = 402, kNotActivePlateReader = 403;

// Pairs the class name of a connection with the number of the contact label that boundary writes
// for the plate's own segments.
struct PlateLimitKind {
    const char* name;
    int label;
};
// limits walks this table from first to last, so its order is also the order of the boundary
// groups in the record. Each name must be exactly eight characters, because the host calls are
// told a length of 8.
constexpr PlateLimitKind kConnectionKindsPlateReader[] = {{"F2CXBOUN", kDefaultLabelPlateReader}, {"F2CXBOUS", kSideLabelPlateReader}, {"F2CXATTD", kDefaultLabelPlateReader}};




// An 8-byte value of a connection under a role, starting from 0.0.
int connection_value_plate(const int* model, int connection, const char* cls, const int* part, const host::Name8& part_cls,
                     const char* role, double* value, int* ier) {
    *value = 0;
    // The trailing 8s are the lengths of the three text arguments, so cls and role must each point
    // at eight characters.
    return sh2rcnxa(model, &connection, cls, part, part_cls.data(), role, value, ier, 8, 8, 8);
}

// Serves a single read: the limit arrays, the labels and renumber_ gather over the run and are not
// reset, so a second plate needs a new object.
class PlateReader {
  public:
    // l2 and l3 are read here, so both must point at a handle. The copies name the same lists that
    // lists_ writes to, which lets contour and renumbered look back at groups already written.
    PlateReader(const int* model, const int* part, const int* key, const int* l0, const int* l1, const int* l2,
                const int* l3, const int* l4, const int* l5)
        : keys_(*l2), values_(*l3), model_(model), part_(part), key_(*key), lists_(l0, l1, l2, l3, l4, l5) {}

    // Key 0 takes all the steps, while key 40, for instance, runs only start and plane. A step
    // that answers nonzero ends the run with the groups written so far still on the lists. limits
    // also needs a key list, since its groups are opened by open_keyed, which does nothing without
    // one.
    int run(int* ier) {
        if (start(ier)) return host::kFailed;
        if ((key_ == 0 || key_ == kWholePartPlateReader) && whole_part(ier)) return host::kFailed;
        if ((key_ == 0 || key_ == kPlanePlateReader) && plane(ier)) return host::kFailed;
        if ((key_ == 0 || key_ == kLimitPlateReader) && lists_.keys_wanted() && limits(ier)) return host::kFailed;
        return host::kOk;
    }

  private:
    int start(int* ier) {
        host::Name8 type;
        if (gj0erx(model_, part_, cls_.data(), type.data(), ier, 8, 8)) return host::kFailed;
        plate_ = *part_;
        // Judged on the class of the part handed in, before a hole is exchanged for its plate
        // below. For a hole the answer therefore stays that of the hole, even when plate_ and cls_
        // go on to name the holder, and whole_part and plane choose their plate-only reads by it.
        is_plate_ = hulparts::quietly_of_kind("F2BPLATE", cls_);
        if (!hulparts::quietly_of_kind("F2BAHOLE", cls_)) return host::kOk;
        // A hole stands for the plate that holds it.
        OwnedStack found, classes;
        const int one = 1;
        if (gj0rse1(model_, part_, cls_.data(), "BELONGS ", "CONTAINS", &one, "F2BPLATE", &found.handle,
                    &classes.handle, ier, 8, 8, 8, 8))
            return host::kFailed;
        std::vector<int> plates;
        if (hulparts::read_words(found.handle, plates, ier)) return host::kFailed;
        // A hole for which no plate is found is read under its own handle and class, without an
        // error.
        if (plates.empty()) return host::kOk;
        // Host positions count from 1, so position 1 in classes belongs to plates.front(). Both
        // must be taken from the same place, or plate_ and cls_ would describe different objects.
        int first = 1;
        if (gusrea(&classes.handle, &first, cls_.data(), ier)) return host::kFailed;
        plate_ = plates.front();
        return host::kOk;
    }

    int whole_part(int* ier) {
        if (lists_.open(kWholePartPlateReader, ier)) return host::kFailed;
        std::string text;
        // The identifier is cut to 16 characters here, while the limits keep up to 72.
        if (hulparts::identifier_text(model_, plate_, kNameLenPlateReader, &text, ier) || lists_.text(1, text, ier)) return host::kFailed;
        if (is_plate_) {
            double thickness = 0;
            int orientation = 0;
            if (f2rthk(model_, &plate_, cls_.data(), &thickness, &orientation, ier, 8) ||
                lists_.real(27, thickness, ier) || lists_.integer(32, orientation, ier))
                return host::kFailed;
        }
        if (hulparts::label_text(kFlameBurntLabelPlateReader, &text, ier) || lists_.text(196, text, ier)) return host::kFailed;
        // The link type is read from the plate itself unless a different reference object turns up
        // below.
        int reference = 0, link = plate_;
        host::Name8 reference_cls;
        if (j70rfed(model_, &plate_, "        ", &reference, reference_cls.data(), ier, 8, 8)) return host::kFailed;
        // A reference of 0 or one equal to the plate counts as none: field 73 is then left out and
        // link stays on the plate.
        if (reference != 0 && reference != plate_) {
            char name[kNameLenPlateReader];
            if (gj0erd(model_, &reference, "INT_IDEN", "INT_IDEN", name, ier, 8, 8, sizeof name) ||
                lists_.text(73, {name, sizeof name}, ier))
                return host::kFailed;
            link = reference;
        }
        // The type is kept in link_type_ as well as written, because limit_name later asks whether
        // it is a web type.
        if (gwrlnk(model_, &link, link_type_.data(), ier, 8) || lists_.text(171, link_type_.raw(), ier))
            return host::kFailed;
        return host::kOk;
    }

    int plane(int* ier) {
        if (lists_.open(kPlanePlateReader, ier)) return host::kFailed;
        char slot[hulparts::kValueLen];
        // Blanks first, since a part that is not a plate skips the read below and still writes
        // field 11.
        std::memset(slot, ' ', sizeof slot);
        int connection = 0;
        host::Name8 connection_cls;
        if (is_plate_) {
            // What j70xrp6 gives besides the connection is the plane or support itself, no temporary.
            int reference = 0;
            if (j70xrp6(model_, &plate_, slot, &connection, &reference, ier, sizeof slot)) return host::kFailed;
            host::Name8 type;
            // The class is read only for a nonzero connection; otherwise connection_cls keeps its
            // initial value, and field 235 and plane_offsets receive that.
            if (connection && gj0erx(model_, &connection, connection_cls.data(), type.data(), ier, 8, 8))
                return host::kFailed;
        }
        // The design words come in a buffer of their own: their text would overwrite the plane name.
        int w[9] = {};
        char words_text[8];
        const int mode = 2, write = 0;
        if (sh2wrds(model_, &plate_, &mode, &write, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8],
                    words_text, ier, sizeof words_text))
            return host::kFailed;
        // The minus goes into the 17th character of the name, so this has to follow the read that
        // fills slot.
        if (w[1] == 1) slot[16] = '-';
        // In this case field 266 carries w[1] and the plane name is blanked, together with a minus
        // set just before. Blanking ahead of the minus would leave a lone sign in field 11.
        if (w[7] == 1) {
            if (lists_.integer(266, w[1], ier)) return host::kFailed;
            std::memset(slot, ' ', sizeof slot);
        }
        if (lists_.text(11, {slot, sizeof slot}, ier) || lists_.text(235, connection_cls.raw(), ier))
            return host::kFailed;
        // A plate with no plane connection has no offsets to read.
        return hulparts::plane_offsets(model_, connection, connection_cls, &plate_, cls_, lists_, ier);
    }

    // Closes the numbering over the gap found by sh2nlsm, so limits must make that call before a
    // number is written. With a gap from 3 to 5, number 2 stays 2, 6 becomes 3 and 7 becomes 4. A
    // first number of 0 means there is no gap.
    int compacted(int number) const {
        if (gap_first_ != 0 && number >= gap_first_) return number - (gap_last_ - gap_first_ + 1);
        return number;
    }

    // An empty NUMBER text gives 0 and succeeds. Otherwise the whole text must be one decimal
    // integer that fits an int: \"12\" gives 12, while \"12A\" fails with kErrBadRecord and leaves
    // the number at 0.
    int number_of(int object, int* number, int* ier) {
        char text[16];
        *number = 0;
        if (gj0erd(model_, &object, "NUMBER  ", "NUMBER  ", text, ier, 8, 8, sizeof text)) return host::kFailed;
        const std::string_view s = host::CharArg(text, sizeof text).text();
        if (s.empty()) return host::kOk;
        int value = 0;
        // from_chars skips no leading blanks and takes no plus sign, so a text with either is
        // refused as well. Comparing end with the end of the text catches trailing characters.
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
        if (ec != std::errc{} || end != s.data() + s.size())
            return hulparts::set_code(ier, hulparts::kErrBadRecord), host::kFailed;
        *number = value;
        return host::kOk;
    }

    // The limit's name, its flange and, for a web type, its group of the web rule.
    int limit_name(int segment, int* ier) {
        std::string name;
        // Adds to whichever group is open, so the caller must have opened its limit group first.
        if (hulparts::identifier_text(model_, segment, kIdLenPlateReader, &name, ier) || lists_.text(82, name, ier)) return host::kFailed;
        int flange = 0;
        if (gj0ati(model_, &segment, "J7FGHEI ", &flange, ier, 8)) return host::kFailed;
        // A positive J7FGHEI value writes the same name a second time, under field 81 beside field
        // 82.
        if (flange > 0 && lists_.text(81, name, ier)) return host::kFailed;
        if (link_type_.text().empty()) return host::kOk;
        int web = 0;
        if (gj0pto("J7WEBTY0", link_type_.data(), &web, ier, 8, 8)) return host::kFailed;
        if (!web) return host::kOk;
        int w[9] = {};
        char text[8];
        const int mode = 8, write = 0;
        if (sh2wrds(model_, &segment, &mode, &write, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8],
                    text, ier, sizeof text))
            return host::kFailed;
        // Only a segment with w[6] equal to 1 takes part in the web rule. Then w[1] picks the
        // field: 1 gives 263, 2 gives 264, and another value adds nothing.
        if (w[6] != 1) return host::kOk;
        if (hulparts::identifier_text(model_, segment, kIdLenPlateReader, &name, ier)) return host::kFailed;
        if (w[1] == 1) return lists_.text(263, name, ier);
        if (w[1] == 2) return lists_.text(264, name, ier);
        return host::kOk;
    }

    // Describes one connection in one group. A first pass decides whether the plate really takes
    // part through one of its own segments, a second writes the fields, and a group that ends up
    // empty is taken off again.
    int boundary(const PlateLimitKind& kind, int connection, int* ier) {
        OwnedStack parts, segment_classes, segments;
        if (gj7acshp(model_, &connection, &parts.handle, &segment_classes.handle, &segments.handle, ier))
            return host::kFailed;
        std::vector<int> p, s;
        if (hulparts::read_words(parts.handle, p, ier) || hulparts::read_words(segments.handle, s, ier))
            return host::kFailed;
        if (lists_.open_keyed(kLimitPlateReader, ier)) return host::kFailed;
        // Parts and segments belong together by index, so the shorter length bounds both loops.
        const std::size_t n = std::min(p.size(), s.size());
        bool found = false;
        for (std::size_t i = 0; i < n && !found; ++i) {
            if (s[i] == 0 || p[i] != plate_) continue;
            host::Name8 segment_cls, type;
            if (gj0erx(model_, &s[i], segment_cls.data(), type.data(), ier, 8, 8)) return host::kFailed;
            int role = 0, links = -1;
            {
                // A failure of this read is dropped on purpose: guerjo is called, ier goes back to
                // 0, and role, which starts at 0, decides what happens next.
                host::SilentErrors quiet;
                if (gj2xrc(model_, &connection, kind.name, &plate_, cls_.data(), &role, &links, ier, 8, 8)) guerjo();
                *ier = 0;
            }
            // Only role 0 goes on to the HAS_SEGT test. One segment that passes both is enough,
            // and the loop then stops.
            if (role != 0) continue;
            int related = 0;
            if (gj0rre(model_, &plate_, cls_.data(), &s[i], segment_cls.data(), "HAS_SEGT", &related, ier, 8, 8, 8))
                return host::kFailed;
            found = related == 1;
        }
        // With found false the loop body never runs, so the group opened above stays empty and is
        // removed at the end.
        for (std::size_t i = 0; found && i < n; ++i) {
            if (p[i] != plate_) {
                // The other side is named by its segment where it has one, and by the part itself
                // when the segment is 0.
                const int other = s[i] ? s[i] : p[i];
                std::string name, title(8, ' ');
                double code = 0, offset = 0;
                if (lists_.text(235, kind.name, ier) || hulparts::identifier_text(model_, other, kIdLenPlateReader, &name, ier) ||
                    lists_.text(12, name, ier) ||
                    connection_value_plate(model_, connection, kind.name, &plate_, cls_, "F2LICOTY", &code, ier))
                    return host::kFailed;
                const int two = 2;
                // The code read as F2LICOTY is turned into an eight-character title, and field 229
                // gets the title, not the number.
                if (sh2tit(&two, &code, title.data(), ier, title.size()) || lists_.text(229, title, ier) ||
                    connection_value_plate(model_, connection, kind.name, &plate_, cls_, "F2LOPOOF", &offset, ier) ||
                    lists_.real(228, offset, ier))
                    return host::kFailed;
            } else if (s[i] != 0) {
                int number = 0, position = 0;
                std::string contact;
                if (number_of(s[i], &number, ier) || lists_.integer(230, compacted(number), ier) ||
                    hulparts::label_text(kind.label, &contact, ier) || lists_.text(159, contact, ier))
                    return host::kFailed;
                unsigned char key[4];
                // The handle is searched for as four raw bytes, so it is laid out big-endian, as
                // store_be32 writes it, to match the entries of the edge stack.
                host::store_be32(key, static_cast<std::uint32_t>(s[i]));
                const int four = 4;
                if (j70tii(&edges_.handle, reinterpret_cast<const char*>(key), &four, &position, ier, sizeof key))
                    return host::kFailed;
                // Position 0 means that the segment is not among the plate's edges. Its number and
                // contact text are already written and stay; only the limiting element and the
                // name are left out.
                if (position == 0) continue;
                // Positions count from 1 and limits_ from 0, so position 3 takes limits_[2]. This
                // relies on limits_ and edges_ coming from the same gj7rc3 call.
                if (lists_.elements() &&
                    hulparts::push_word(lists_.elements(), limits_[static_cast<std::size_t>(position - 1)], ier))
                    return host::kFailed;
                if (limit_name(s[i], ier)) return host::kFailed;
            }
        }
        int values = 0;
        if (lists_.value_count(&values, ier)) return host::kFailed;
        // take_back removes the last entry of each list, so it must run before another group is
        // opened.
        if (values == 0 && lists_.take_back(ier)) return host::kFailed;
        return host::kOk;
    }

    int plain(int index, int* ier) {
        int edge = edge_list_[index], limit = limits_[index];
        int type = 0, number = 0;
        if (sh2ltyp(model_, &edge, &type, &number, ier)) return host::kFailed;
        // An edge of another type opens no group at all, and that still counts as success.
        if (type != 3) return host::kOk;
        char id[kIdLenPlateReader];
        int length = 0;
        if (giride(model_, &limit, &length, id, ier, sizeof id) || lists_.open_keyed(kLimitPlateReader, ier) ||
            lists_.text(12, {id, hulparts::kValueLen}, ier) || lists_.real(228, 0.0, ier) ||
            lists_.text(159, "DEFAULT", ier) || lists_.integer(230, compacted(number), ier) ||
            lists_.text(229, "", ier))
            return host::kFailed;
        return limit_name(edge, ier);
    }

    // A detail the host marks as named goes by its code-1000 name; one that name does not reach in
    // the active model is brought into it.
    int detail_name(int detail, std::string* name, int* ier) {
        int first = 0, named = 0;
        if (girele(model_, &detail, &first, &named, ier)) return host::kFailed;
        // An unnamed detail leaves the caller's name, its identifier, as it was.
        if (named == 0) return host::kOk;
        const int one = 1, code = kDetailNameCodePlateReader, len = static_cast<int>(kNameLenPlateReader);
        const std::string short_name = name->substr(0, kNameLenPlateReader);
        int found = 0;
        if (!girad1(&one, &code, &len, short_name.data(), &found, ier, short_name.size())) {
            *name = short_name;
            // The 16-character name is padded back to 72, so contour gets the same length
            // whichever way the name was found.
            name->resize(kIdLenPlateReader, ' ');
            return host::kOk;
        }
        // Only these two answers lead on to the copy; another error ends the read with its code
        // still in ier.
        if (*ier != kNotInModelPlateReader && *ier != kNotActivePlateReader) return host::kFailed;
        *ier = 0;
        gj0rjo();
        int copy = 0;
        // The name is not changed on this path, so the contour keeps the identifier, and the
        // handle of the copy is not used further.
        return hulparts::geometry::sh2gdup(model_, &detail, &copy, ier);
    }

    int contour(int index, int* ier) {
        int edge = edge_list_[index];
        // The blank name and the 0.0 offset are what gets written when the edge has no graphics
        // group, since the limit group is opened all the same.
        std::string name(kIdLenPlateReader, ' ');
        double offset = 0;
        host::Name8 edge_cls, type;
        if (gj0erx(model_, &edge, edge_cls.data(), type.data(), ier, 8, 8)) return host::kFailed;
        OwnedStack groups, group_classes;
        const int one = 1;
        if (gj0rse(model_, &edge, edge_cls.data(), "HAS     ", "HAS_GRPH", &one, "F2CTRGR2", &groups.handle,
                   &group_classes.handle, ier, 8, 8, 8, 8))
            return host::kFailed;
        std::vector<int> found;
        if (hulparts::read_words(groups.handle, found, ier)) return host::kFailed;
        std::vector<int> graphics;
        if (!found.empty()) {
            OwnedStack elements;
            if (gj0gsg(model_, &found.front(), &elements.handle, ier) ||
                hulparts::read_words(elements.handle, graphics, ier))
                return host::kFailed;
        }
        // Looks at no more than two elements of the first graphics group. An element of type 28
        // supplies the name and one of type 1 the offset, in either order.
        for (std::size_t g = 0; g < std::min<std::size_t>(graphics.size(), 2); ++g) {
            int element = graphics[g], element_type = 0, form = 0;
            if (girtps(model_, &element, &element_type, &form, ier)) return host::kFailed;
            if (element_type == 28) {
                int detail = 0, length = 0;
                double placement[12];
                char id[kIdLenPlateReader];
                if (girwdi(model_, &element, &detail, placement, ier) ||
                    giride(model_, &detail, &length, id, ier, sizeof id))
                    return host::kFailed;
                name.assign(id, sizeof id);
                if (detail_name(detail, &name, ier)) return host::kFailed;
            } else if (element_type == 1) {
                unsigned char data[24];
                const int words = 3;
                if (girmat(model_, &element, &words, data, ier)) return host::kFailed;
                // The three words fill 24 bytes, eight each, so byte 16 is where the third begins;
                // it is read as a big-endian double.
                offset = host::load_be_f64(data + 16);
            }
        }
        if (lists_.open_keyed(kLimitPlateReader, ier) || lists_.text(12, name, ier) || lists_.real(228, offset, ier) ||
            lists_.text(265, name, ier) || lists_.text(159, "DEFAULT", ier))
            return host::kFailed;
        // Every contour group repeats the full set of labels, which limits must have loaded before
        // the first contour.
        for (const std::string& label : labels_)
            if (lists_.text(259, label, ier)) return host::kFailed;
        int groups_now = 0, number = 0;
        const int four = 4, key = kLimitPlateReader;
        // Counted after open_keyed, so this group's own key is already on the list when the result
        // is compared with the compacted number.
        if (j70tin(&keys_, &key, &four, &groups_now, ier) || number_of(edge, &number, ier)) return host::kFailed;
        number = compacted(number);
        // One mismatch is enough, and the flag is not cleared again. The number is still written
        // as it stands, because renumbered works from the values in the groups.
        if (groups_now != number) renumber_ = true;
        return lists_.integer(230, number, ier) || lists_.text(229, "", ier);
    }

    int limits(int* ier) {
        int n = 0;
        if (gj7rc3(model_, &plate_, cls_.data(), &n, &limiting_.handle, &edges_.handle, ier, 8) ||
            hulparts::read_words(limiting_.handle, limits_, ier) || hulparts::read_words(edges_.handle, edge_list_, ier))
            return host::kFailed;
        // Must come before the loops below, as boundary, plain and contour all pass their numbers
        // through compacted.
        if (sh2nlsm(model_, &plate_, &edges_.handle, &gap_first_, &gap_last_, ier)) return host::kFailed;
        for (const PlateLimitKind& kind : kConnectionKindsPlateReader) {
            OwnedStack connections;
            if (gj7sco(model_, &plate_, cls_.data(), kind.name, &connections.handle, ier, 8, 8)) return host::kFailed;
            std::vector<int> found;
            if (hulparts::read_words(connections.handle, found, ier)) return host::kFailed;
            for (int c : found)
                if (boundary(kind, c, ier)) return host::kFailed;
        }
        // Index j has to be valid in both arrays, so the shorter one sets the count.
        const std::size_t count = std::min(limits_.size(), edge_list_.size());
        for (std::size_t j = 0; j < count; ++j)
            if (plain(static_cast<int>(j), ier)) return host::kFailed;
        if (count > 0) {
            if (sh2flbl(model_, &plate_, &edges_.handle, &labels_list_.handle, ier)) return host::kFailed;
            int size = 0, n_labels = 0;
            if (hulparts::stack_info(labels_list_.handle, &size, &n_labels, ier)) return host::kFailed;
            for (int i = 1; i <= n_labels; ++i) {
                char label[hulparts::kValueLen];
                // gusrea copies a whole element into label, so the element size must equal the
                // buffer before the first read.
                if (size != static_cast<int>(sizeof label))
                    return hulparts::set_code(ier, hulparts::kErrBadRequest), host::kFailed;
                if (gusrea(&labels_list_.handle, &i, label, ier)) return host::kFailed;
                labels_.emplace_back(label, sizeof label);
            }
        }
        for (std::size_t j = 0; j < count; ++j)
            if (contour(static_cast<int>(j), ier)) return host::kFailed;
        // Turning the numbers needs the final number of groups, so it waits until the last contour
        // is written.
        return renumber_ ? renumbered(ier) : host::kOk;
    }

    // The order numbers turned round when the contour limits did not count up as numbered.
    int renumbered(int* ier) {
        // Without a value list there are no order numbers to rewrite.
        if (values_ == 0) return host::kOk;
        int n = 0;
        const int four = 4, key = kLimitPlateReader;
        if (j70tin(&keys_, &key, &four, &n, ier)) return host::kFailed;
        const int group_key = kLimitPlateReader, first = 1, field = 230;
        for (int j = n; j >= 1; --j) {
            int type = 0, length = 0, value = 0;
            char text[hulparts::kValueLen];
            double real = 0;
            if (j70xrea(&keys_, &values_, &j, &group_key, &first, &field, &type, text, &length, &real, &value, ier,
                        sizeof text))
                return host::kFailed;
            // Mirrors the number within 1 to n: with n at 4, 1 becomes 4, 2 becomes 3 and 4
            // becomes 1. The loop takes in the boundary and plain groups too, not the contours
            // alone.
            const int turned = n - value + 1;
            if (j70xmaf(&keys_, &values_, &j, &group_key, &first, &field, &turned, ier)) return host::kFailed;
        }
        return host::kOk;
    }

    int keys_, values_;
    const int* model_;
    const int* part_;
    int key_;
    RecordLists lists_;
    host::Name8 cls_, link_type_;
    // Handle of the object being read, which for a hole is the plate that holds it; cls_ must
    // always be the class of this handle.
    int plate_ = 0;
    bool is_plate_ = false, renumber_ = false;
    // First and last number of the gap, both inclusive.
    int gap_first_ = 0, gap_last_ = 0;
    OwnedStack limiting_, edges_, labels_list_;
    // Parallel arrays: the limiting object and the edge at one index describe the same limit.
    std::vector<int> limits_, edge_list_;
    std::vector<std::string> labels_;
};

}  // namespace

extern "C" {

int sh2xruv(const int* model, const int* part, const int* mode, const int* key, const int* l0, const int* l1,
            const int* l2, const int* l3, const int* l4, const int* l5, int* result, int* ier) {
    *result = 0;
    if (int e = host::journal::enter("SH2XRUV")) return host::fail(ier, e);
    *ier = 0;
    if (*mode != 0 && *mode != kCollectedPlateReader) {
        // An unsupported mode returns kOk with kErrNotFound in ier, so a caller has to look at ier
        // and not only at the return value.
        hulparts::set_code(ier, hulparts::kErrNotFound);
        return host::kOk;
    }
    PlateReader reader(model, part, key, l0, l1, l2, l3, l4, l5);
    if (reader.run(ier)) {
        // Printed before failed is called, so the line shows the code as the reader left it.
        if (f2tdbg()) std::printf(">>>   sh2xruv sort en erreur :%d\n", *ier);
        return hulparts::failed(ier, "SH2XRUV ");
    }
    return host::kOk;
}

}  // extern "C"
