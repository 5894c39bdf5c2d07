// The links of a 3D drawing: which extracted part is attached to which (a stiffener or bracket on
// a plate, a web on its partner web, a face on its reference, a sub-plate through its plate) and
// the geometry where the two meet. A failure on one part is reported and the next part follows.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/drafting/production_queries.h"
#include "host/endian.h"
#include "host/extract/framework.h"
#include "host/kernel/curve_forms.h"
#include "host/kernel/projections.h"
#include "host/lists/lists.h"
#include "host/model/layout.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host/objects/routines.h"
#include "host/ship/part_links.h"
#include "host/ship/plate_services.h"
#include "host/ship/profile_cutouts.h"
#include "host/ship/ship_services.h"
#include "host/strings/strings.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plntextr.h"
#include "plntextr/part_positioning.h"
#include "plntextr/ship_structure.h"

namespace plntextr {
namespace {

// Used by end_holder to erase the side elements that limit obtains.
const host::Bound<int(const int*, const int*, const int*, int*)> sh2eras_link{"HULGMT", "SH2ERAS"};

// The two webs of a compound pair. Field order matters: find looks for main at byte 1 and for
// second at byte 5.
struct WebPair {
    host::be_i32 main, second;
};
// Record of two lists, both keyed by slave at byte 1. In submap the companion is the plate that a
// sub-plate stands for; in the list from rtbrcon it is the object whose geometry describes the
// contact.
struct SlavePair {
    host::be_i32 slave, companion;
};
static_assert(sizeof(WebPair) == 8 && sizeof(SlavePair) == 8);

constexpr int kHullAttachment = 11;
constexpr std::size_t kFaceNameLen = 16;

// One pass over the extracted objects that fills the link list. run hands each entry to handle,
// which links second webs and faces at once and sends the remaining holders to slaves. There each
// attached part gets its geometry from subplate_slave or other_slave, and limit serves when a
// limit geometry is needed. Nearly all links go through normalise and then append, in that order,
// because append relies on made_. Links appended before a part fails stay in the list.
class PartLinks {
  public:
    PartLinks(const int* model, const int* objects, const int* faceon, const int* submap, int* links, int* ier)
        : model_(model), objects_(objects), faceon_(faceon), submap_(submap), links_(links), ier_(ier) {
        // The name is passed on with a length and no terminator, so unused places must be blanks.
        std::memset(face_name_, ' ', sizeof face_name_);
    }

    int run() {
        *links_ = 0;
        // If one of the inputs is missing, the pass succeeds with links 0 and creates no list.
        if (*objects_ == 0 || *faceon_ == 0 || *submap_ == 0) return host::kOk;
        // Record widths in bytes: four words for a link (part, linked, companion, geometry) and
        // two for a WebPair.
        const int sixteen = 16, eight = 8;
        if (gusini(&sixteen, links_, ier_) || gusini(&eight, &webs_, ier_)) return fatal();
        int size = 0, count = 0;
        if (gusinf(objects_, &size, &count, ier_)) return fatal();
        for (int i = 1; i <= count; ++i) {
            progress(i, count);
            const Step s = handle(i);
            if (s == Step::kFatal) return fatal();
            // A failure that left ier at 0 is passed over in silence. Otherwise warn has to come
            // first, since it prints ier, and ier must be 0 again before the next part starts.
            if (s == Step::kFailed && *ier_ != 0) {
                warn();
                gilerr(ier_);
                *ier_ = 0;
                gj0rjo();
            }
            // Needed after failed parts too: limit keeps any side element that is not 0, so
            // leftovers would be taken for the sides of the next holder.
            end_holder();
        }
        if (release(&limits_) || release(&webs_)) return fatal();
        return host::kOk;
    }

  private:
    enum class Step { kDone, kFailed, kFatal };

    static void progress(int i, int count) {
        // Reports the first part and then every tenth: 25 parts give lines for 1, 10 and 20.
        if (i != 1 && i % 10 != 0) return;
        // One line of 35 characters.
        char text[64];
        std::snprintf(text, sizeof text, "Processing part %4d/%4d", i, count);
        std::printf(" %-35.35s\n", text);
        std::fflush(stdout);
    }

    // The 1-based entry of a list whose 4 bytes at position are value; 0 also when the search fails.
    static int find(const int* list, int position, int value) {
        const int length = 4;
        int at = 0, own = 0;
        // position counts bytes from 1, so 1 tests the first word of a record and 5 the second.
        // The status goes to own, and a search without a hit leaves ier alone.
        if (rtstkfi(list, "I", &position, &length, &value, &at, &own, 1)) return 0;
        return at;
    }
    bool is(const host::Name8& cls, const char* type) const {
        const host::Fixed<8> t(type);
        return rtsubtp(cls.data(), t.data(), 8, t.size()) != 0;
    }
    bool class_of(int object, host::Name8* cls) {
        host::Name8 type;
        return gj0erx(model_, &object, cls->data(), type.data(), ier_, 8, 8) != 0;
    }

    // Sorts an entry by class. Branches that finish the job return directly; the others set holder
    // and holder_cls and fall through to the common checks before slaves. ikode_ records the step
    // reached, for warn to print.
    Step handle(int i) {
        ikode_ = 0;
        entry_object_ = slave_ = 0;
        ObjectRecord o{};
        if (gusrea(objects_, &i, &o, ier_)) return Step::kFailed;
        entry_object_ = o.obj;
        if (o.xflag != 1) return Step::kDone;
        const host::Name8 cls(host::rtrim({o.objtype, 8}));
        int object = o.obj;
        host::Name8 holder_cls;
        bool holder = false;

        // These plates are looked up in slaves under the class name F2BPLATE instead of their own.
        if (is(cls, "J7PLATYP") && !is(cls, "J7DOUBL0")) {
            holder = true;
            holder_cls = host::Name8("F2BPLATE");
        } else if (is(cls, "J7CWETY0")) {
            // Either web of a pair may come first in the list. Take main 10 and second 20. If 20
            // comes first, it is linked to 10 and the pair is stored; 10 is later found as main
            // and becomes a holder. If 10 comes first, the pair is stored and 10 goes on as
            // holder; 20 is later found as second and linked.
            const int as_main = find(&webs_, 1, object);
            const int as_second = as_main != 0 ? 0 : find(&webs_, 5, object);
            if (as_main != 0) {
                ikode_ = 3;
                if (class_of(object, &holder_cls)) return Step::kFailed;
                holder = true;
            } else if (as_second != 0) {
                ikode_ = 3;
                WebPair pair{};
                int at = as_second;
                if (gusrea(&webs_, &at, &pair, ier_) || link_to_main(object, pair.main)) return Step::kFailed;
                return Step::kDone;
            } else {
                ikode_ = 1;
                int marker = 0, main = 0, second = 0;
                if (class_of(object, &holder_cls) || gj7icw(model_, &object, &marker, &main, &second, ier_))
                    return Step::kFailed;
                ikode_ = 2;
                // gj7icw can name the web itself as main, and a web is not linked to itself.
                if (main != object && link_to_main(object, main)) return Step::kFailed;
                WebPair pair{};
                pair.main = main;
                pair.second = second;
                int at = 0;
                if (guspus(&webs_, &pair, &at, ier_)) return Step::kFailed;
                if (main != object) return Step::kDone;
                holder = true;
            }
        } else if (cls.text() == "F2SUBPLA") {
            ikode_ = 4;
            int at = find(submap_, 1, object);
            if (at == 0) return Step::kDone;
            SlavePair entry{};
            if (gusrea(submap_, &at, &entry, ier_)) return Step::kFailed;
            // From here on the plate takes the place of its sub-plate, while cls still describes
            // the listed entry.
            object = entry.companion;
            holder_cls = host::Name8("F2BPLATE");
            // Several sub-plates can lead to one plate. If 31 and 32 both map to 30 and the turn
            // of 31 produced a link for 30, then 32 adds nothing, which avoids duplicates.
            if (find(links_, 1, object) != 0) return Step::kDone;
            holder = true;
        } else if (is(cls, "J7FACTYP")) {
            return face(object, cls);
        } else if (is(cls, "J7SFTYP")) {
            bool on = false;
            // A failure in this branch ends the whole pass, whereas elsewhere in handle it costs
            // only the current part.
            if (hull_attachment(&on)) return Step::kFatal;
            if (!on) return Step::kDone;
            if (class_of(object, &holder_cls)) return Step::kFatal;
            holder = true;
        } else {
            return Step::kDone;
        }
        if (!holder) return Step::kDone;

        ikode_ = 8;
        // A holder must be listed in faceon unless its class is J7SHETY0 or J7CUPTY0. For a
        // sub-plate it is the plate that is searched for.
        if (find(faceon_, 1, object) == 0 && !is(cls, "J7SHETY0") && !is(cls, "J7CUPTY0")) return Step::kDone;
        int member = 0;
        const host::Fixed<8> physical("F8MEMPHY");
        if (gj0pto(physical.data(), cls.data(), &member, ier_, physical.size(), 8)) return Step::kFailed;
        if (member != 0) {
            // The bend question is put for physical members only, and a bent one gets no links as
            // holder.
            int bent = 0;
            if (f2bend(model_, &object, &bent, ier_)) return Step::kFailed;
            if (bent != 0) return Step::kDone;
        }
        // The listed class decides the route, so a plate reached through its sub-plate goes to
        // subplate_slave although object is no longer the sub-plate.
        return slaves(object, holder_cls, cls.text() == "F2SUBPLA");
    }

    // The link of a web to the main web of its compound pair, through the main web's free geometry.
    bool link_to_main(int web, int main) {
        // A geometry of 0 passes normalise unchanged, and the link is still appended with it.
        int geometry = 0;
        if (gj7free(model_, &main, &geometry, ier_) || normalise(&geometry)) return true;
        return append(web, main, 0, geometry);
    }

    // The link always names the reference. Its geometry is the reference's free geometry, or, when
    // gj7rprf gives a support, that of the support. A face without a reference is printed as
    // invalid and gets no link, but does not count as a failure.
    Step face(int object, const host::Name8& cls) {
        ikode_ = 5;
        int reference = 0, support = 0;
        if (gj7rprf(model_, &object, &reference, &support, ier_)) return Step::kFailed;
        if (reference == 0) return invalid_face(object, cls);
        int geometry = 0;
        if (support == 0) {
            if (gj7free(model_, &reference, &geometry, ier_)) return Step::kFailed;
        } else {
            host::Name8 support_cls;
            if (class_of(support, &support_cls)) return Step::kFailed;
            if (geometry_of(support, is(support_cls, "F8MEMPHY"), &geometry)) return Step::kFailed;
        }
        ikode_ = 6;
        // With true, a composite that cannot be erased does not cost the face its link.
        if (normalise(&geometry, true) || append(object, reference, 0, geometry)) return Step::kFailed;
        return Step::kDone;
    }

    Step invalid_face(int object, const host::Name8& cls) {
        ikode_ = 7;
        // gj0eri receives room for three identifiers in a row; the third is the one used below.
        char names[3][host::objects::kIdentifierLen];
        char text[80];
        if (gj0eri(model_, &object, &names[0][0], text, ier_, sizeof names[0], sizeof text)) return Step::kFailed;
        const int length = sizeof names[2];
        int first = 0, last = 0;
        if (gumchn(names[2], &length, &first, &last, ier_, sizeof names[2])) return Step::kFailed;
        std::memset(face_name_, ' ', sizeof face_name_);
        if (first >= 1 && last >= first) {
            // first and last are 1-based and inclusive: 3 and 10 copy 8 characters starting at
            // offset 2. Longer names are cut at 16, and a range that is empty leaves the field
            // blank.
            const std::size_t n = std::min<std::size_t>(kFaceNameLen, std::size_t(last - first + 1));
            std::memcpy(face_name_, names[2] + first - 1, n);
        }
        std::printf(" %16s\n", "");
        std::printf(" Invalid Part for JQR = %.*s%.*s\n", int(kFaceNameLen), face_name_, 8, cls.data());
        std::printf(" ====================               \n");
        std::fflush(stdout);
        return Step::kDone;
    }

    // Whether the hull attachment setting of the current view is on.
    bool hull_attachment(bool* on) {
        // rtbstup gives four lists, all of them to be released here. Only the first word of the
        // fourth is read; without that list, or with an empty one, on keeps the false set by the
        // caller.
        int view = 0, lists[4] = {};
        const int selector = kHullAttachment, spare = 0;
        bool failed = rtbstup(model_, &view, &selector, &spare, &lists[0], &lists[1], &lists[2], &lists[3], ier_);
        int size = 0, count = 0;
        if (!failed && lists[3] != 0) {
            failed = gusinf(&lists[3], &size, &count, ier_);
            host::be_i32 w;
            const int first = 1;
            if (!failed && count >= 1) {
                failed = gusrea(&lists[3], &first, &w, ier_);
                *on = !failed && w != 0;
            }
        }
        // Freed each with a status of its own, so that ier keeps the first failure.
        for (int& l : lists) {
            int own = 0;
            if (l != 0 && gusend(&l, &own) && !failed) {
                *ier_ = own;
                failed = true;
            }
        }
        return failed;
    }

    // A part's geometry through a physical member's gap or its limit geometry.
    bool geometry_of(int part, bool member, int* geometry) {
        const host::Fixed<8> blank("");
        if (member) {
            const double gap = 0.0;
            int a = 0, b = 0;
            // For a member the geometry may come back as 0 without a failure; subplate_slave and
            // other_slave then make no link.
            return sh2rgap(model_, &part, &gap, geometry, &a, &b, ier_) != 0;
        }
        return f2rligrr(model_, &part, blank.data(), geometry, ier_, blank.size()) != 0;
    }

    // rtbrcon lists the parts attached to the holder, and each one that passes the filters is
    // linked. The list is kept in a field, so that end_holder can free it when a step fails
    // halfway.
    Step slaves(int holder, const host::Name8& holder_cls, bool through_subplate) {
        if (rtbrcon(model_, &holder, holder_cls.data(), submap_, &slaves_, ier_, 8)) return Step::kFailed;
        int size = 0, count = 0;
        if (slaves_ != 0 && gusinf(&slaves_, &size, &count, ier_)) return Step::kFailed;
        for (int j = 1; j <= count; ++j) {
            ikode_ = 8;
            // Cleared before the read, so that a failing read leaves no earlier slave recorded as
            // the current one.
            slave_ = 0;
            SlavePair pair{};
            if (gusrea(&slaves_, &j, &pair, ier_)) return Step::kFailed;
            slave_ = pair.slave;
            int companion = pair.companion;
            int at = find(objects_, 1, slave_);
            // An attached part that is not among the extracted objects gets no link.
            if (at == 0) continue;
            ObjectRecord entry{};
            if (gusrea(objects_, &at, &entry, ier_)) return Step::kFailed;
            const host::Name8 listed_cls(host::rtrim({entry.objtype, 8}));
            // The slave must carry the same xflag that handle demands of a holder.
            if (entry.xflag != 1 || is(listed_cls, "J7PILLAR") || is(listed_cls, "J7DOUBL0")) continue;
            const bool ok = through_subplate ? subplate_slave(holder, listed_cls, companion)
                                             : other_slave(holder, companion);
            if (!ok) return Step::kFailed;
        }
        ikode_ = 18;
        if (release(&slaves_)) return Step::kFailed;
        return Step::kDone;
    }

    // True means that this slave is dealt with, with or without a link, and false a failure.
    // append, normalise and limit report the other way round, hence the negated chains here and in
    // other_slave.
    bool subplate_slave(int holder, const host::Name8& listed_cls, int companion) {
        const host::Fixed<8> blank("");
        if (int at = find(submap_, 1, slave_); at != 0) {
            ikode_ = 9;
            SlavePair entry{};
            if (gusrea(submap_, &at, &entry, ier_)) return false;
            // A sub-plate is not linked to the plate it belongs to: with 41 mapped to 40, holder
            // 40 passes over 41.
            if (entry.companion == holder) return true;
            int geometry = 0;
            return !(f2rligrr(model_, &companion, blank.data(), &geometry, ier_, blank.size()) ||
                     normalise(&geometry) || append(holder, slave_, companion, geometry));
        }
        ikode_ = 10;
        host::Name8 slave_cls;
        if (class_of(slave_, &slave_cls)) return false;
        if (is(listed_cls, "J7BRACY0")) {
            ikode_ = 11;
            host::Name8 holder_cls;
            // Zero elements are asked for, so this kind of slave can get links that carry no
            // geometry.
            return !(class_of(holder, &holder_cls) || limit(holder, holder_cls, slave_cls, companion, true));
        }
        int geometry = 0;
        if (is(slave_cls, "F8MEMPHY")) {
            ikode_ = 12;
            if (geometry_of(companion, true, &geometry)) return false;
            return geometry == 0 || !(normalise(&geometry) || append(holder, slave_, companion, geometry));
        }
        ikode_ = 13;
        // Unlike the member case above, a geometry of 0 is appended here.
        return !(geometry_of(companion, false, &geometry) || normalise(&geometry) ||
                 append(holder, slave_, companion, geometry));
    }

    // Tries the slave's own geometry first. If there is none, a member is left without a link, and
    // other slaves fall back on the limit geometry, except where the holder's class is exactly
    // F2HUFORM.
    bool other_slave(int holder, int companion) {
        ikode_ = 14;
        host::Name8 slave_cls;
        if (class_of(slave_, &slave_cls)) return false;
        const bool member = is(slave_cls, "F8MEMPHY");
        if (!member) ikode_ = 15;
        int geometry = 0;
        if (geometry_of(companion, member, &geometry)) return false;
        if (geometry != 0) {
            // normalise and append have separate step numbers, so the warning shows which of them
            // failed.
            ikode_ = 16;
            if (normalise(&geometry)) return false;
            ikode_ = 17;
            return !append(holder, slave_, companion, geometry);
        }
        if (member) return true;
        ikode_ = 15;
        host::Name8 holder_cls;
        if (class_of(holder, &holder_cls)) return false;
        if (holder_cls.text() == "F2HUFORM") return true;
        return !limit(holder, holder_cls, slave_cls, companion, false);
    }

    // The limit geometry between a holder and a slave, through the holder's two sides; each
    // element is a link (a zero one only when asked).
    bool limit(int holder, const host::Name8& holder_cls, const host::Name8& slave_cls, int companion,
               bool with_zero) {
        const host::Fixed<8> blank("");
        // The sides depend on the holder alone, so they are fetched for the first slave that needs
        // them and reused for the others until end_holder erases them.
        for (auto [side, element] : {std::pair{1, &side1_}, std::pair{0, &side0_}})
            if (*element == 0 &&
                sh2rpfc(model_, &holder, face_name_, &side, element, ier_, sizeof face_name_))
                return true;
        if (f2rlimon(model_, &holder, holder_cls.data(), &slave_, slave_cls.data(), &companion, blank.data(), &side1_,
                     &side0_, &limits_, ier_, 8, 8, blank.size()))
            return true;
        int size = 0, count = 0;
        if (limits_ != 0 && gusinf(&limits_, &size, &count, ier_)) return true;
        for (int k = 1; k <= count; ++k) {
            host::be_i32 w;
            if (gusrea(&limits_, &k, &w, ier_)) return true;
            int geometry = w;
            // Elements 0 and 55 give two links when with_zero is set, and only the one for 55
            // otherwise.
            if (geometry == 0 && !with_zero) continue;
            if (normalise(&geometry) || append(holder, slave_, companion, geometry)) return true;
        }
        return false;
    }

    // A composite curve stands in the link as the single curve that replaces it; the composite is
    // erased when nothing else uses it.
    bool normalise(int* geometry, bool keep_erase_failure = false) {
        // Nothing to replace, and no failure: callers may pass a geometry they did not obtain.
        if (*geometry == 0) return false;
        int type = 0, form = 0;
        if (girtps(model_, geometry, &type, &form, ier_)) return true;
        // Any other type is used as it is; made_ stays untouched, which tells append that the
        // element is not ours to erase.
        if (type != host::model::kind::kCompositeCurve) return false;
        int single = 0;
        if (gsctmp(model_, geometry, &single, ier_)) return true;
        int a = 0, b = 0, c = 0, uses = 0, e = 0, own = 0;
        bool failed = girele(model_, geometry, &a, &b, &c, &uses, &e, ier_) != 0;
        // The erase status goes to own and reaches ier only if the failure counts. A composite
        // still in use is left alone, and the link takes the replacement all the same.
        if (!failed && uses == 0 && gieras(model_, geometry, &own) && !keep_erase_failure) {
            *ier_ = own;
            failed = true;
        }
        if (failed) {
            // The replacement is no one's yet.
            gieras(model_, &single, &own);
            return true;
        }
        *geometry = single;
        // From here until append the replacement has no owner but this pass.
        made_ = single;
        return false;
    }

    bool append(int part, int linked, int companion, int geometry) {
        LinkEntry e{};
        e.part = part;
        e.linked = linked;
        e.companion = companion;
        e.geometry = geometry;
        int at = 0;
        // The comparison with made_ limits the erase to an element created by normalise; geometry
        // that came from the model is left in place. The erase has its own status, so ier keeps
        // the failure of guspus.
        const bool failed = guspus(links_, &e, &at, ier_) != 0;
        // A replacement made for this link and left out of the list would be no one's.
        if (failed && geometry != 0 && geometry == made_) {
            int own = 0;
            gieras(model_, &geometry, &own);
        }
        // Cleared on success as well, because the link list now refers to the element and a later
        // failure must not erase it.
        made_ = 0;
        return failed;
    }

    // What one link holder held: its slave list and the two side elements.
    void end_holder() {
        // Statuses are dropped here, since fatal also calls this while ier holds the error to be
        // returned.
        int own = 0;
        if (slaves_ != 0) gusend(&slaves_, &own);
        slaves_ = 0;
        for (int* side : {&side1_, &side0_}) {
            if (*side == 0) continue;
            const int with_geometry = 1;
            sh2eras_link(model_, side, &with_geometry, &own);
            *side = 0;
        }
    }

    bool release(int* h) {
        // A handle of 0 is no failure. If gusend fails, the handle is kept, and fatal tries it
        // once more.
        if (*h == 0) return false;
        if (gusend(h, ier_)) return true;
        *h = 0;
        return false;
    }

    void name_line(const char* label, int object) {
        char name[host::objects::kIdentifierLen];
        std::memset(name, ' ', sizeof name);
        if (object != 0) {
            int length = 0, own = 0;
            // A failed lookup prints a blank name; its status stays out of ier, which still holds
            // the error being reported.
            if (gj0rid(model_, &object, name, &length, &own, sizeof name)) std::memset(name, ' ', sizeof name);
        }
        std::printf(" <rtblink1> %s%.*s\n", label, static_cast<int>(sizeof name), name);
    }

    void warn() {
        const std::string dashes = "<rtblink1> " + std::string(30, '-') + std::string(34, '-');
        std::printf(" %s\n", dashes.c_str());
        std::printf(" <rtblink1> ***** WARNING ***** \n");
        std::printf(" <rtblink1> non-fatal error during PNX pre-process in JQR update\n");
        std::printf(" <rtblink1> error   : %d\n", *ier_);
        name_line("on part : ", entry_object_);
        // Below step 9 the failure concerns the entry itself or the reading of its slave list, so
        // no slave is named.
        if (ikode_ >= 9 && slave_ != 0) name_line("slave   :", slave_);
        std::printf(" <rtblink1> ikode   :%d\n", ikode_);
        std::printf(" <rtblink1> end of error description\n");
        std::printf(" %s\n", dashes.c_str());
        std::fflush(stdout);
    }

    // The link list goes too, so a failed pass returns links 0 and never a partial list. Each
    // release reports into own, and ier still tells the caller what went wrong.
    int fatal() {
        end_holder();
        int own = 0;
        for (int* h : {&limits_, &webs_, links_, &slaves_})
            if (*h != 0) gusend(h, &own);
        limits_ = webs_ = slaves_ = *links_ = 0;
        return host::kFailed;
    }

    const int* model_;
    const int* objects_;
    const int* faceon_;
    const int* submap_;
    int* links_;
    int* ier_;
    // webs_ and limits_ last for the whole pass, while slaves_ and the two sides belong to one
    // holder. A value of 0 means nothing is held.
    int webs_ = 0, slaves_ = 0, limits_ = 0, side1_ = 0, side0_ = 0;
    int ikode_ = 0, entry_object_ = 0, slave_ = 0;
    int made_ = 0;  // the replacement the last normalising made, until its link is appended
    char face_name_[kFaceNameLen];
};

}  // namespace
}  // namespace plntextr

// The object lives for this one call, and the finished list stays with the caller through links.
// The result is kOk even if parts were reported on the way, so success does not prove that every
// part was linked.
extern "C" int rtblink1(const int* model, const int* objects, const int* faceon, const int* submap, int* links,
                        int* ier) {
    plntextr::PartLinks pass(model, objects, faceon, submap, links, ier);
    return pass.run();
}
