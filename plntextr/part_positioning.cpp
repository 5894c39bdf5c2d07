// How a ship part is represented in a view: unchanged when it lies face-on (unless another face
// of its profile or compound web stands for it), as mark lines on the face-on parts that support
// it, or as its section by the view plane. The 3D callback decides by the face-on list of the
// plates, the graphic replacement by the direction of each object.
#include "plntextr/part_positioning.h"

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/extract/framework.h"
#include "host/kernel/curve_ends.h"
#include "host/kernel/direction_classes.h"
#include "host/kernel/projections.h"
#include "host/kernel/solid_sections.h"
#include "host/lists/handle_lists.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/part_positioning.h"
#include "host/ship/profile_cutouts.h"
#include "host/ship/ship_services.h"
#include "plntextr/extraction_patterns.h"
#include "plntextr/extraction_records.h"

namespace plntextr {
namespace {

using Name = host::Fixed<8>;

const host::Bound<int(const int*, const char*, int*, int*, int*, std::size_t)> j70rad0_ref{"HULPARTS", "J70RAD0"};
const host::Bound<int(const int*, const int*, int*, int*, int*)> sh2x3dg_ref{"HULPARTS", "SH2X3DG"};

// The reference kind that resolve follows to 3D geometry; references of other kinds leave the
// development as it is.
constexpr int kStructuralReference = 41;
constexpr int kDevelopable = 5, kFace = 6, kSolid = 17, kMesh = 18;

// Reads at most 8 characters and drops the trailing blanks, so "F2FACE  " becomes "F2FACE" and
// compares equal to the literals used in the rules.
std::string class_text(const char* cls, std::size_t len) { return std::string(host::rtrim({cls, len < 8 ? len : 8})); }

// The error code goes to a local, so freeing a list never overwrites the error that made the
// caller stop. The handle is zeroed afterwards, which makes a second call on the same variable do
// nothing.
void release(int* list) {
    int own = 0;
    if (*list != 0) gusend(list, &own);
    *list = 0;
}

// The entries of a link list (16 bytes) or of a joint link list (12 bytes: no geometry).
bool read_links(int list, std::vector<LinkEntry>* out, int* ier) {
    out->clear();
    // No list counts as an empty list, not as an error; callers then see zero entries.
    if (list == 0) return true;
    int size = 0, count = 0;
    if (gusinf(&list, &size, &count, ier)) return false;
    // The entry buffer is 16 bytes, so other sizes are refused before the first read could run
    // past it.
    if (size != 12 && size != 16) {
        *ier = host::post_error(host::err::kBadLength, {}, {size});
        return false;
    }
    unsigned char entry[16] = {};
    for (int i = 1; i <= count; ++i) {
        // Cleared for each entry: a 12-byte read fills the front part and the last four bytes stay
        // zero, instead of keeping what the previous entry left there.
        std::memset(entry, 0, sizeof entry);
        if (gusrea(&list, &i, entry, ier)) return false;
        LinkEntry e{};
        std::memcpy(&e, entry, sizeof e);
        out->push_back(e);
    }
    return true;
}

// A list whose entries are not of the record's size is refused before it is read.
bool entries_of(int list, int size, int* count, int* ier) {
    // The count is filled in even when the size is refused, so it must not be used unless the
    // result is true.
    int actual = 0;
    if (gusinf(&list, &actual, count, ier)) return false;
    if (actual == size) return true;
    *ier = host::post_error(host::err::kBadLength, {}, {actual});
    return false;
}

// The caller decides how face-on is found out, when references are followed, and whether a cut
// part gets its section made.
enum class Caller { kView, kReplacement };

// Serves one part and one run. Exactly one of by_faceon_list and by_direction has to come before
// run, matching the caller given to the constructor, because the methods use those inputs without
// testing for null.
class Positioning {
  public:
    // The part, link list handle and class name are copied; the other arguments are kept as
    // pointers and must stay valid until run has returned. Results go straight to the caller's
    // code and error variables.
    Positioning(Caller caller, const int* model, const int* part, const int* links, const char* cls,
                std::size_t cls_len, const int* elements, int* code, int* ier)
        : caller_(caller), model_(model), part_(*part), links_(*links), cls_(class_text(cls, cls_len)),
          elements_(elements), code_(code), ier_(ier) {}

    // The view's face-on list (3D callback).
    void by_faceon_list(const int* plane, const int* faceon) {
        plane_ = plane;
        faceon_ = *faceon;
    }
    // The direction table and the view normal (graphic replacement).
    void by_direction(const double* tolerance, const double* normal, const int* directions) {
        tolerance_ = tolerance;
        normal_ = normal;
        directions_ = *directions;
    }

    // The order at the end matters: erase_marks_not_handed still needs the mark-line list, which
    // clean_up frees. On failure the code variable may already hold a representation, so callers
    // have to look at the return value first.
    int run() {
        *ier_ = 0;
        *code_ = kRepNone;
        const bool failed = decide();
        if (failed) erase_marks_not_handed();
        clean_up();
        return failed ? host::kFailed : host::kOk;
    }

  private:
    enum class Next { kSection, kUnchanged, kDone };

    // True means failure here, as with the host calls, whereas the helper methods below return
    // true on success. That is why their results are negated.
    bool decide() {
        if (girenv(&env_[0], &env_[1], &env_[2], ier_)) return true;
        char clsf[8], typef[8];
        if (gj0erx(model_, &part_, clsf, typef, ier_, 8, 8)) return true;
        if (gj7tfp(model_, &part_, &type_flag_, &type_second_, ier_)) return true;
        int support = 0;
        if (gwrsgr(model_, &part_, &support, ier_)) return true;
        // Without a support the flag stays false. It later keeps draw_unchanged from asking for an
        // element with effects when the support is a solid of form 2.
        if (support != 0) {
            int type = 0, form = 0;
            if (girtps(model_, &support, &type, &form, ier_)) return true;
            solid_support_ = type == kSolid && form == 2;
        }
        char ptype[8];
        if (gj7rptyp(model_, &part_, ptype, ier_, sizeof ptype)) return true;
        part_type_ = std::string(host::rtrim({ptype, 8}));
        bool faceon = false;
        if (!is_faceon(part_, &faceon)) return true;
        // Read once, before either branch, since the face-on rules and the mark-line pass both
        // walk these entries.
        if (!read_links(links_, &links_read_, ier_)) return true;
        Next next = Next::kDone;
        if (faceon) {
            if (!faceon_rules(&next)) return true;
            // kDone means that the rules have already dropped the part, so nothing more may be put
            // into the list.
            if (next == Next::kUnchanged && !draw_unchanged()) return true;
            return false;
        }
        if (!not_faceon(&next)) return true;
        // Cut is a provisional answer in the view: section turns it into kRepSection when at least
        // one face is handed on, and otherwise leaves it as cut. The graphic replacement never
        // computes a section.
        if (caller_ == Caller::kView && *code_ == kRepCut && !section()) return true;
        return false;
    }

    // Hands an element to the graphic-element list; zero is passed when the part is to have no
    // element. The sense is turned round: true means that the host call succeeded.
    bool replace(int element) { return rtbgrep(model_, elements_, &element, ier_) == 0; }
    bool drop() {
        *code_ = kRepNone;
        return replace(0);
    }

    // Classes are remembered by object handle, as the same support can occur in several link
    // entries and is asked for by is_faceon and again by not_faceon.
    bool class_of(int object, std::string* cls) {
        const auto it = classes_.find(object);
        if (it != classes_.end()) {
            *cls = it->second;
            return true;
        }
        char c[8], t[8];
        if (gj0erx(model_, &object, c, t, ier_, 8, 8)) return false;
        *cls = classes_[object] = std::string(host::rtrim({c, 8}));
        return true;
    }

    // Face-on: in the face-on list (a hull form always counts), or its direction parallel to the
    // view normal within the tolerance.
    bool is_faceon(int object, bool* faceon) {
        *faceon = false;
        if (caller_ == Caller::kView) {
            // The hull form exception is for supports. The part itself is judged by the list
            // alone, even when it is a hull form.
            if (object != part_) {
                std::string cls;
                if (!class_of(object, &cls)) return false;
                if (cls == "F2HUFORM") {
                    *faceon = true;
                    return true;
                }
            }
            // Without a list nothing but a hull form support is face-on; this is a valid answer,
            // not a failure.
            if (faceon_ == 0) return true;
            int position = 0;
            const int first = 1, length = 4;
            const Name kind("I");
            // Finds the entry whose first 4 bytes equal the object handle. Position 0 means not
            // found, so 1 or more is face-on.
            if (rtstkfi(&faceon_, kind.data(), &first, &length, &object, &position, ier_, 1)) return false;
            *faceon = position != 0;
            return true;
        }
        if (directions_ == 0) return true;
        // The direction table is keyed by the object handle held as an 8-byte real, so handle 120
        // is looked up as 120.0.
        const host::be_f64 key(static_cast<double>(object));
        int position = 0;
        const int first = 1, length = 8;
        const Name kind("R");
        if (rtstkfi(&directions_, kind.data(), &first, &length, &key, &position, ier_, 1)) return false;
        // An object without a direction record counts as not face-on, and the run goes on.
        if (position == 0) return true;
        int count = 0;
        // The size is checked before the read because the entry is copied into a DirectionRecord
        // on the stack; a longer entry would overrun it.
        if (!entries_of(directions_, static_cast<int>(sizeof(DirectionRecord)), &count, ier_)) return false;
        DirectionRecord r{};
        if (gusrea(&directions_, &position, &r, ier_)) return false;
        const double direction[3] = {r.direction[0], r.direction[1], r.direction[2]};
        int cls = 0;
        const int dim = 3;
        if (guvovv(&dim, direction, normal_, tolerance_, &cls, ier_)) return false;
        *faceon = cls == 1;
        return true;
    }

    // The reference of a link entry; a structural reference's 3D geometry gives the development.
    bool resolve(const LinkEntry& e) {
        char name[16];
        {
            // Only the message is held back, and only for this call: a failure still ends the run.
            // The guard's scope closes before the next call so that its errors are reported as
            // usual.
            host::SilentErrors quiet;
            if (j70xrp5(model_, &e, name, ier_, sizeof name)) return false;
        }
        int kind = 0, element = 0;
        if (j70rad0_ref(model_, name, &kind, &element, ier_, sizeof name)) return false;
        // The view follows references while sh2tgen is nonzero, the graphic replacement while the
        // third environment value is zero.
        const bool follow = caller_ == Caller::kView ? sh2tgen() != 0 : env_[2] == 0;
        if (kind != kStructuralReference || !follow) return true;
        int geometry = 0, count = 0;
        if (sh2x3dg_ref(model_, &element, &geometry, &count, ier_)) return false;
        int first = 0;
        if (geometry != 0 && count > 0) {
            const int one = 1;
            host::be_i32 w;
            if (gusrea(&geometry, &one, &w, ier_)) {
                release(&geometry);
                return false;
            }
            // The element is taken out before the list is freed; only the first of the geometry
            // entries is used.
            first = w;
        }
        release(&geometry);
        if (first == 0) return true;
        const int mode = 1;
        int copies = 0;
        if (gcwdup(model_, &first, &mode, &copies, ier_)) return false;
        // The list of copies is freed whether or not the walk succeeded, so the result is kept
        // until after the release.
        const bool walked = walk_copies(copies);
        release(&copies);
        return walked;
    }

    // The copies come after their sources: a developable copy with a development is kept, every
    // other copy without related data is erased.
    bool walk_copies(int copies) {
        int size = 0, count = 0;
        if (gusinf(&copies, &size, &count, ier_)) return false;
        // Sources stand at odd positions and copies at even ones: with a count of 4, positions 2
        // and 4 are visited. Starting at 1 would erase the model's own elements.
        for (int i = 2; i <= count; i += 2) {
            int copy = 0;
            if (host::read_handle(copies, i, &copy, ier_)) return false;
            int type = 0, form = 0;
            if (girtps(model_, &copy, &type, &form, ier_)) return false;
            if (type == kDevelopable) {
                int development = 0, status = 0;
                if (dvgtde(model_, &copy, &development, &status, ier_)) return false;
                if (status == 0) {
                    // One development is held at a time. The previous one is erased before the
                    // handle is overwritten, since clean_up knows only the last.
                    erase_quietly(&development_);
                    development_ = copy;
                    continue;
                }
            }
            // A developable without a development also comes here. A copy with related data is
            // left in the model.
            int related = 0, second = 0;
            if (girele(model_, &copy, &related, &second, ier_)) return false;
            if (related == 0) erase_quietly(&copy);
        }
        return true;
    }

    // Walks the link entries in order and builds up the code as it goes, so the order of the
    // entries affects the result. Once a mark line has been drawn, neither kind of entry that can
    // set cut does so any more.
    bool not_faceon(Next* next) {
        *next = Next::kDone;
        const int none = 0;
        if (gidelt(model_, &none, ier_)) return false;
        // With no links there is no support to carry mark lines: the view tries a section, the
        // graphic replacement shows nothing.
        if (links_read_.empty()) {
            if (caller_ == Caller::kView) *code_ = kRepCut;
            else return drop();
            return true;
        }
        // Counted in a pass of its own, because code_marks must know while handling one support
        // whether face-on supports are still to come.
        int remaining = 0;
        for (const LinkEntry& e : links_read_) {
            if (e.linked != part_) continue;
            bool faceon = false;
            if (!is_faceon(e.part, &faceon)) return false;
            if (faceon) ++remaining;
        }
        bool drawn = false;
        for (std::size_t i = 0; i < links_read_.size(); ++i) {
            const LinkEntry& e = links_read_[i];
            const bool last = i + 1 == links_read_.size();
            // An entry that links some other part makes the answer cut as long as nothing is
            // drawn, whatever its position. A support that is not face-on does so below only as
            // the last entry.
            if (e.linked != part_) {
                if (!drawn) *code_ = kRepCut;
                continue;
            }
            bool faceon = false;
            if (!is_faceon(e.part, &faceon)) return false;
            std::string support_cls;
            if (!class_of(e.part, &support_cls)) return false;
            // Done before the face-on test, so a support that is not face-on can still supply the
            // development used for a later one. In the view a hull form support is not resolved.
            if ((caller_ == Caller::kReplacement || support_cls != "F2HUFORM") && !resolve(e)) return false;
            if (!faceon) {
                if (last && !drawn) *code_ = kRepCut;
                continue;
            }
            // In the view an entry without a companion ends the whole walk. Later entries are not
            // looked at, and the code stays as the earlier ones left it, for example cut.
            if (caller_ == Caller::kView && e.companion == 0) return true;
            --remaining;
            const int support = e.part, companion = e.companion;
            // Adds to the same marks_ list for each support; the list is created on the first
            // append. The development may come from this entry or from an earlier one.
            if (rtbmkln(model_, &support, &part_, &companion, &links_, &development_, &marks_, ier_)) return false;
            if (!code_marks(&remaining, &drawn)) return false;
        }
        return true;
    }

    // The whole mark-line list goes into the graphic-element list again after each support.
    bool code_marks(int* remaining, bool* drawn) {
        if (marks_ == 0) return true;
        int size = 0, count = 0;
        if (gusinf(&marks_, &size, &count, ier_)) return false;
        for (int i = 1; i <= count; ++i) {
            host::be_i32 w;
            if (gusrea(&marks_, &i, &w, ier_)) return false;
            const int item = w;
            if (item != 0) {
                *code_ = kRepMarks;
                *remaining = -1;
                if (!replace(item)) return false;
                // Remembers what the graphic-element list now holds, so that a later failure does
                // not erase it. Being a set, it takes the repeats of the next pass without harm.
                handed_.insert(item);
                *drawn = true;
            } else if (*remaining == 0) {
                *code_ = kRepNone;
                if (!replace(0)) return false;
            }
        }
        return true;
    }

    // A face whose profile is shown by another face-on face, a compound web, a second web whose
    // main web shows: dropped. Anything else is drawn unchanged.
    bool faceon_rules(Next* next) {
        *next = Next::kUnchanged;
        // For a face type, looks for another part linked to the same profile reference. The first
        // such part that is face-on stands for this one, which is then dropped.
        if (is_subtype(cls_, "J7FACTYP")) {
            int reference = 0, word = 0;
            if (gj7rprf(model_, &part_, &reference, &word, ier_)) return false;
            const LinkEntry* last_match = nullptr;
            for (const LinkEntry& e : links_read_) {
                if (e.linked != reference || e.part == part_) continue;
                bool faceon = false;
                if (!is_faceon(e.part, &faceon)) return false;
                if (faceon) {
                    *next = Next::kDone;
                    return drop();
                }
                // The graphic replacement is content with the first match: if that one is not
                // face-on, this part is drawn and the web rules below are skipped. The view goes
                // on through the other matches.
                if (caller_ == Caller::kReplacement) return true;
                last_match = &e;
            }
            // Compares addresses, not contents: the web rules are skipped only if the match is the
            // very last link entry. This relies on links_read_ not being changed after it was
            // read.
            if (last_match != nullptr && last_match == &links_read_.back()) return true;
        }
        if (part_type_ == "F2CMPWEB") {
            *next = Next::kDone;
            return drop();
        }
        if (part_type_ == "F2FACE") {
            int first = 0, main = 0, second = 0;
            if (gj7icw(model_, &part_, &first, &main, &second, ier_)) return false;
            // Only the second web can give way; any other face of the compound web is drawn.
            if (part_ != second) return true;
            for (const LinkEntry& e : links_read_) {
                // Looks for a part other than the second web that is linked to the main web's
                // handle; one that is face-on is enough to drop this part.
                if (e.linked != main || e.part == second) continue;
                bool faceon = false;
                if (!is_faceon(e.part, &faceon)) return false;
                if (faceon) {
                    *next = Next::kDone;
                    return drop();
                }
            }
        }
        return true;
    }

    // Element 0 is not an error: the list is then left as it is and the code still becomes
    // unchanged.
    bool draw_unchanged() {
        if (caller_ == Caller::kReplacement) {
            int element = 0;
            if (sh2csex(model_, &part_, &element, ier_)) return false;
            if (element != 0 && !replace(element)) return false;
            *code_ = kRepUnchanged;
            return true;
        }
        // A substitute element is asked for only if rtbadp is nonzero, the type flag is zero and
        // the support is not a solid of form 2. Otherwise the part keeps the element already in
        // the list.
        if (rtbadp() != 0 && type_flag_ == 0 && !solid_support_) {
            const int mode = 1;
            int element = 0;
            if (sh2csex2(model_, &part_, &mode, &element, &effects_, ier_)) return false;
            if (element != 0 && !replace(element)) return false;
            // The effects list is kept in a member, so clean_up frees it even when one of the
            // calls in the loop fails.
            if (effects_ != 0) {
                int size = 0, count = 0;
                if (gusinf(&effects_, &size, &count, ier_)) return false;
                for (int i = 1; i <= count; ++i) {
                    host::be_i32 w;
                    if (gusrea(&effects_, &i, &w, ier_)) return false;
                    const int item = w, two = 2;
                    if (item != 0 && a1effp(model_, &two, &item, ier_)) return false;
                }
            }
        }
        *code_ = kRepUnchanged;
        // A failure of rtbcupr does not count: the error code is reset and the part stays
        // unchanged. The tests stand first so that the call is made for this class alone.
        if (type_flag_ == 0 && cls_ == "F8MEMPHY" && rtbcupr(model_, &part_, plane_, elements_, ier_)) {
            gj0rjo();
            *ier_ = 0;
        }
        return true;
    }

    // The section of the part's drawn element by the view plane, when the plane meets it.
    bool section() {
        int elements = *elements_, size = 0, count = 0;
        if (elements == 0) return true;
        if (!entries_of(elements, static_cast<int>(sizeof(MemberRecord)), &count, ier_)) return false;
        if (count == 0) return true;
        const int one = 1;
        MemberRecord m{};
        if (gusrea(&elements, &one, &m, ier_)) return false;
        int element = m.elem, cut = 0;
        if (rtcutpl(model_, &element, plane_, &cut, ier_)) return false;
        if (cut != 1) return true;
        int type = 0, form = 0;
        if (girtps(model_, &element, &type, &form, ier_)) return false;
        // A mesh is first turned into a solid through an expansion. Both are temporary and held in
        // members, so clean_up erases them on success as well as on failure. Type and form are
        // read again because the tests below must apply to the solid.
        if (type == kMesh) {
            const double tolerances[2] = {0, 0};
            const Name mode("DEFAULT");
            if (gbsexp(model_, &element, tolerances, mode.data(), &expansion_, ier_, mode.size())) return false;
            if (gbstip(model_, &expansion_, &expansion_solid_, ier_)) return false;
            element = expansion_solid_;
            if (girtps(model_, &element, &type, &form, ier_)) return false;
        }
        if (type != kSolid) return true;
        if (girbrp(model_, &saved_plane_, ier_)) return false;
        plane_saved_ = true;
        // Sets plane 2 for solids of form 1 unless it is already set. The flag is raised only
        // after the change succeeded, so the old plane is put back only when there is something to
        // undo.
        if (form == 1 && saved_plane_ != 2) {
            const int two = 2;
            if (gicbrp(model_, &two, ier_)) return false;
            plane_changed_ = true;
        }
        // If gbsspc finds no section, gbssac gets a second try; any other error is a failure. The
        // list is released in between because the second call writes to the same handle. If both
        // find none, the code stays cut and clean_up puts the plane back.
        if (gbsspc(model_, &element, plane_, &sections_, ier_)) {
            if (*ier_ != kNoSection) return false;
            release(&sections_);
            *ier_ = 0;
            if (gbssac(model_, &element, plane_, &sections_, ier_)) {
                if (*ier_ != kNoSection) return false;
                gj0rjo();
                *ier_ = 0;
                return true;
            }
        }
        if (!restore_plane()) return false;
        if (sections_ == 0) return true;
        if (gusinf(&sections_, &size, &count, ier_)) return false;
        const host::Fixed<16> attribute("VISUALIZATION");
        for (int i = 1; i <= count; ++i) {
            int piece = 0;
            if (host::read_handle(sections_, i, &piece, ier_)) return false;
            if (girtps(model_, &piece, &type, &form, ier_)) return false;
            // section_next_ is the first position clean_up still has to erase. It passes this
            // piece while it is erased here, goes back to i while a face is being handed on, and
            // moves on once the list has it. If replace fails for piece 2 of 3, it is 2, so
            // clean_up erases 2 and 3 and leaves 1.
            section_next_ = i + 1;
            // Only the faces are drawn: nothing else holds the section's other elements.
            if (type != kFace) {
                erase_quietly(&piece);
                continue;
            }
            section_next_ = i;
            int value = 0;
            // The piece takes over the attribute value of the element that was cut, which for a
            // mesh is the temporary solid.
            if (girgra(model_, &element, attribute.data(), &value, ier_, attribute.size())) return false;
            if (gicgra(model_, &piece, attribute.data(), &value, ier_, attribute.size())) return false;
            *code_ = kRepSection;
            if (!replace(piece)) return false;
            section_next_ = i + 1;
        }
        return true;
    }

    // The flag goes down before the call, so clean_up does not try a second time if putting the
    // plane back fails.
    bool restore_plane() {
        if (!plane_changed_) return true;
        plane_changed_ = false;
        return gicbrp(model_, &saved_plane_, ier_) == 0;
    }

    // After a failure, the mark lines that no graphic-element list holds: nothing else does.
    void erase_marks_not_handed() {
        // Works with its own error code, so the error that ended the run still reaches the caller.
        // An entry that cannot be read is skipped and the rest are still handled.
        host::SilentErrors quiet;
        int size = 0, count = 0, own = 0;
        if (marks_ == 0 || gusinf(&marks_, &size, &count, &own)) return;
        for (int i = 1; i <= count; ++i) {
            host::be_i32 w;
            if (gusrea(&marks_, &i, &w, &own)) continue;
            int item = w;
            // An item listed twice is erased once.
            if (item != 0 && handed_.insert(item).second) erase_quietly(&item);
        }
    }

    // Zero is accepted, and the variable is zeroed after the erase, so a member passed here cannot
    // be erased again by clean_up.
    void erase_quietly(int* element) {
        if (*element == 0) return;
        host::SilentErrors quiet;
        int own = 0;
        gieras(model_, element, &own);
        *element = 0;
    }

    // On every way out: the temporary elements erased, the work lists freed, the background
    // plane back; errors of the clean-up are not reported and change no result.
    void clean_up() {
        host::SilentErrors quiet;
        erase_quietly(&development_);
        erase_quietly(&expansion_solid_);
        erase_quietly(&expansion_);
        // The section's elements not handed on when a failure came.
        int size = 0, count = 0, own = 0;
        // After a complete section run section_next_ is count + 1 and the loop does nothing;
        // otherwise it erases the pieces that were not handed on.
        if (sections_ != 0 && gusinf(&sections_, &size, &count, &own) == 0)
            for (int i = section_next_; i <= count; ++i) {
                int piece = 0;
                if (host::read_handle(sections_, i, &piece, &own) == 0) erase_quietly(&piece);
            }
        // This frees the lists, not the elements named in them: mark lines already handed on stay
        // in the model.
        for (int* list : {&marks_, &effects_, &sections_}) release(list);
        // Still set when section left between changing the plane and restore_plane.
        if (plane_changed_) {
            int own = 0;
            gicbrp(model_, &saved_plane_, &own);
        }
    }

    Caller caller_;
    const int* model_;
    int part_;
    int links_;
    std::string cls_;
    const int* elements_;
    int* code_;
    int* ier_;
    // Set by by_faceon_list and null for the graphic replacement, so code that uses it must stay
    // on paths reserved for the view.
    const int* plane_ = nullptr;
    int faceon_ = 0, directions_ = 0;
    const double* tolerance_ = nullptr;
    const double* normal_ = nullptr;
    int env_[3] = {};
    int type_flag_ = 0, type_second_ = 0;
    bool solid_support_ = false;
    std::string part_type_;
    std::vector<LinkEntry> links_read_;
    std::set<int> handed_;  // mark lines put into the graphic-element list
    std::map<int, std::string> classes_;
    // Handles owned by this object, zero meaning none. Erasing or freeing one also zeroes it.
    int development_ = 0, marks_ = 0, effects_ = 0, sections_ = 0, expansion_ = 0, expansion_solid_ = 0;
    int saved_plane_ = 0, section_next_ = 1;
    bool plane_saved_ = false, plane_changed_ = false;
};

// The mark lines of a part on one support.
class MarkLines {
  public:
    // The list belongs to the caller: it is created here when the handle is zero, otherwise
    // extended, and it is not freed here even after a failure.
    MarkLines(const int* model, int* marks, int* ier) : model_(model), marks_(marks), ier_(ier) {}

    // Zero is a valid entry: it records that a support gave no mark line, which code_marks needs
    // in order to tell a finished support from an untouched one.
    bool append(int polyline) {
        if (*marks_ == 0) {
            const int four = 4;
            if (gusini(&four, marks_, ier_)) return false;
        } else {
            int count = 0;
            // An existing list must have 4-byte entries, as the push below copies exactly one
            // handle.
            if (!entries_of(*marks_, 4, &count, ier_)) return false;
        }
        const host::be_i32 w(polyline);
        int at = 0;
        return guspus(marks_, &w, &at, ier_) == 0;
    }

    // A polyline the list cannot take is erased: nothing else holds it.
    bool append_or_erase(int polyline) {
        if (append(polyline)) return true;
        erase(polyline);
        return false;
    }
    void erase(int element) {
        if (element == 0) return;
        host::SilentErrors quiet;
        int own = 0;
        gieras(model_, &element, &own);
    }

    // The link pass's own mark curve of the first entry of the support, part and companion.
    int from_links(int support, int part, int companion, int links) {
        std::vector<LinkEntry> entries;
        if (!read_links(links, &entries, ier_)) return host::kFailed;
        int size = 0, count = 0;
        if (links != 0 && gusinf(&links, &size, &count, ier_)) return host::kFailed;
        int curve = 0;
        for (const LinkEntry& e : entries)
            if (e.part == support && e.linked == part && e.companion == companion) {
                // A joint link carries no geometry.
                curve = size == 16 ? int(e.geometry) : 0;
                break;
            }
        int polyline = 0;
        if (curve != 0) {
            // A failed conversion is not passed on; the polyline then normally stays zero and is
            // recorded as no mark line.
            int own = 0;
            rtbzpll(model_, &curve, &polyline, &own);
        }
        return append_or_erase(polyline) ? host::kOk : host::kFailed;
    }

    // The mark curves the ship generation gives, each made a polyline in the development.
    int generated(int support, int part, int companion, int development) {
        char scls[8], pcls[8], ccls[8], type[8];
        if (gj0erx(model_, &companion, ccls, type, ier_, 8, 8) || gj0erx(model_, &support, scls, type, ier_, 8, 8) ||
            gj0erx(model_, &part, pcls, type, ier_, 8, 8))
            return host::kFailed;
        int curves = 0;
        if (f2rligr2(model_, &support, scls, &part, pcls, &companion, ccls, &curves, ier_, 8, 8, 8))
            return host::kFailed;
        // Unlike from_links this appends nothing, so code_marks sees no new entry for the support
        // and the code may stay as it was.
        if (curves == 0) return host::kOk;
        const bool made = polylines(curves, development);
        // The curves are only intermediate: they are erased and their list freed whether or not
        // the polylines were made. Erasing comes first, as it reads the list.
        erase_curves(curves);
        release(&curves);
        return made ? host::kOk : host::kFailed;
    }

  private:
    // Each curve may be replaced several times on its way to a polyline, and each time put stores
    // the new handle at the same position. If 70 at position 3 becomes 71, then 70 is erased here
    // and position 3 names 71, which erase_curves removes at the end.
    bool polylines(int curves, int development) {
        int size = 0, count = 0;
        if (gusinf(&curves, &size, &count, ier_)) return false;
        for (int i = 1; i <= count; ++i) {
            host::be_i32 w;
            if (gusrea(&curves, &i, &w, ier_)) return false;
            int curve = w;
            // A zero is carried over as a zero, keeping the record of a mark that yields nothing.
            if (curve == 0) {
                if (!append(0)) return false;
                continue;
            }
            int type = 0, form = 0;
            if (girtps(model_, &curve, &type, &form, ier_)) return false;
            // Elements of type 2 are taken as they are. For others j70xctl may give a replacement;
            // zero means that the curve itself is used further.
            if (type != 2) {
                int line = 0;
                if (j70xctl(model_, &curve, &line, ier_)) return false;
                if (line != 0) {
                    if (gieras(model_, &curve, ier_) || !put(curves, i, line)) return false;
                    curve = line;
                    if (girtps(model_, &curve, &type, &form, ier_)) return false;
                }
            }
            // Needs both a development and an element of type 2; other curves are converted where
            // they lie.
            if (development != 0 && type == 2 && !develop(curves, i, development, &curve)) return false;
            if (type == 2 || type == 24) {
                int approximation = 0;
                if (j70xapp(model_, &curve, &approximation, ier_)) return false;
                // The approximation stands in the list for the curve, so that it goes at the end.
                if (approximation != curve) {
                    // The original is erased only if it has no related data. Otherwise it stays in
                    // the model and drops out of the curve list, so erase_curves does not touch it
                    // either.
                    int related = 0, second = 0;
                    if (girele(model_, &curve, &related, &second, ier_)) return false;
                    if (related == 0 && gieras(model_, &curve, ier_)) return false;
                    if (!put(curves, i, approximation)) return false;
                    curve = approximation;
                }
            }
            int saved = 0;
            // The polyline is made with plane 1 set, and the former plane is put back straight
            // afterwards, before anything else can fail. If it was already 1 there is nothing to
            // put back.
            if (girbrp(model_, &saved, ier_)) return false;
            const int first = 1;
            if (gicbrp(model_, &first, ier_)) return false;
            int polyline = 0, own = 0;
            j70zpll(model_, &curve, &polyline, &own);
            if (saved != 1 && gicbrp(model_, &saved, ier_)) {
                // At this moment no list holds the polyline yet, so it has to be erased here.
                erase(polyline);
                return false;
            }
            if (!append_or_erase(polyline)) return false;
        }
        return true;
    }

    // A line projected onto the development's transformation and carried into the development.
    bool develop(int curves, int position, int development, int* curve) {
        int transformation = 0;
        if (lectra(model_, &development, &transformation, ier_)) return false;
        if (transformation == 0) return true;
        int projection = 0;
        char work[64];
        if (gscpls(model_, curve, &transformation, &projection, work, ier_)) return false;
        // The projection can be the curve itself; erasing it then would destroy the input of the
        // next step.
        if (projection != 0 && projection != *curve) {
            if (gieras(model_, curve, ier_) || !put(curves, position, projection)) return false;
            *curve = projection;
        }
        static const int options[4] = {0, 1, 1, 0};
        int moved = 0;
        if (sh2gtra(model_, curve, &transformation, options, &moved, ier_)) return false;
        if (gieras(model_, curve, ier_) || !put(curves, position, moved)) return false;
        *curve = moved;
        return true;
    }

    // The curve list holds what stands for each mark curve now, so that what is left is erased.
    bool put(int curves, int position, int element) {
        int x = 0;
        return egmpil(&curves, &position, &element, &x, ier_) == 0;
    }

    // Zero entries are passed over. The error code is local, so a failure in polylines still
    // reaches the caller unchanged.
    void erase_curves(int curves) {
        host::SilentErrors quiet;
        int size = 0, count = 0, own = 0;
        if (gusinf(&curves, &size, &count, &own)) return;
        for (int i = 1; i <= count; ++i) {
            host::be_i32 w;
            if (gusrea(&curves, &i, &w, &own)) return;
            int curve = w;
            if (curve != 0) gieras(model_, &curve, &own);
        }
    }

    const int* model_;
    int* marks_;
    int* ier_;
};

}  // namespace
}  // namespace plntextr

extern "C" {

// Entry for the 3D callback. The length of the class name follows the other arguments by value;
// the name needs no terminating zero.
int rtbposi(const int* model, const int* plane, const int* part, const int* links, const char* cls,
            const int* faceon, const int* elements, int* code, int* ier, std::size_t cls_len) {
    plntextr::Positioning p(plntextr::Caller::kView, model, part, links, cls, cls_len, elements, code, ier);
    p.by_faceon_list(plane, faceon);
    return p.run();
}

// Entry for the graphic replacement. The joint list takes the place of the link list, which
// read_links allows with its 12-byte entries; the second argument is not used.
int rtbpoge(const int* model, const int*, const double* tolerance, const double* normal, const int* part,
            const int* joints, const char* cls, const int* directions, const int* elements, int* code, int* ier,
            std::size_t cls_len) {
    plntextr::Positioning p(plntextr::Caller::kReplacement, model, part, joints, cls, cls_len, elements, code, ier);
    p.by_direction(tolerance, normal, directions);
    return p.run();
}

// Also called by not_faceon, once per face-on support, with a list that grows from call to call. A
// caller starts with a zero handle and frees the list itself.
int rtbmkln(const int* model, const int* support, const int* part, const int* companion, const int* links,
            const int* development, int* marks, int* ier) {
    *ier = 0;
    plntextr::MarkLines m(model, marks, ier);
    // The two sources use different inputs: the generated curves need the development and ignore
    // the links, the link pass reads the links and ignores the development.
    if (sh2tgen() != 0) return m.generated(*support, *part, *companion, *development);
    return m.from_links(*support, *part, *companion, *links);
}

}  // extern "C"
