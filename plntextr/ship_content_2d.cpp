// The ship discipline's 2D content of a view: the projected pieces handed back to their parts
// and graphic elements, hidden pieces kept or erased by class, compound webs annotated through
// their main web, centre lines, graphic replacement, ship symbols, reference lines, annotations
// and the list of everything that makes up the view.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "host/arena/arena.h"
#include "host/callconv.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/errors/host_errors.h"
#include "host/extract/framework.h"
#include "host/extract/ship_annotations.h"
#include "host/extract/view_content.h"
#include "host/kernel/vectors.h"
#include "host/lists/lists.h"
#include "host/model/definition_values.h"
#include "host/model/routines.h"
#include "host/objects/routines.h"
#include "host/ship/part_positioning.h"
#include "host/ship/ship_services.h"
#include "plntextr/extraction_patterns.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plant_frame.h"
#include "plntextr/plntextr.h"
#include "plntextr/view_content_frame.h"

namespace plntextr {
namespace {

// Builds the ship content of one 2D view for a single rtaub2d call. Incoming pieces are first
// sorted onto the area's object list, then symbols and reference lines are made, then each
// object's pieces are classified, and last annotations and pieces go to the output list. The
// object phase fills three parallel lists that the annotation phase reads, so the two cannot
// change places. Lists are integer handles, 0 for none, read from position 1. A failure normally
// ends the call through stop(), which erases elements not handed back, while symbols, reference
// lines and some class settings are optional and only have their failure cleared.
void banner(bool ok) {
    std::printf(" %21s\n %s\n %s\n %21s\n", "", ok ? "   JQR ANNOTATION OK " : "   JQR ANNOTATION KO ",
                "   ----------------- ", "");
    std::fflush(stdout);
}

class ShipContent2d : ViewContentFrame {
  public:
    ShipContent2d(CallbackState& st, const int* model, const int* view, const int* inlist, const int* grvlist,
                  int* outlist, int* ier)
        : ViewContentFrame(kShip, "rtaub2d", st, model, view, inlist, grvlist, outlist, ier) {}

    int run() {
        int size = 0, count = 0;
        // An answer from start() already settles the call and is returned as it is, without
        // passing through stop() or finish().
        if (const auto answer = start(&size, &count)) return *answer;
        // Must come first: it fills plane_ and normal_, which the reference lines and the symbols
        // use below.
        if (view_normal()) return stop();
        // The input list's record size is checked here because the loop below reads straight into
        // a PieceEntry.
        if (!record_size(size, static_cast<int>(sizeof(PieceEntry))) || !area_lists_sound()) return stop();
        for (int i = 1; i <= count; ++i) {
            PieceEntry e{};
            if (gusrea(inlist_, &i, &e, ier()) || distribute(e)) return stop();
        }
        symbols();
        {
            // Reference lines are optional: the status is cleared whatever the outcome, and lines_
            // holds the ones to hand back later.
            int objstk = area().objstk;
            rtbrefl(model_, view_, &plane_, &objstk, &lines_, ier());
            *ier() = 0;
        }
        if (object_phase()) return stop();
        const int r = annotate();
        if (r == 2) {
            // Only an annotation failure (2) prints the KO banner, and only while sh2tgen() is on;
            // a failure of 1 stops the call without a banner.
            if (sh2tgen()) banner(false);
            return stop();
        }
        if (r != 0 || output()) return stop();
        *ier() = 0;
        return finish();
    }

  private:

    // A list is read only as records of its own size: a wider one would overrun the record.
    bool record_size(int actual, int size) {
        if (actual == size) return true;
        *ier() = host::post_error(host::err::kBadLength, {}, {actual});
        return false;
    }
    // A handle of 0 passes as an empty list. For another handle the result is false both when its
    // size cannot be read and when the size differs, with ier set in the second case by
    // record_size.
    bool list_of_records(int list, int size) {
        int actual = 0, count = 0;
        return list == 0 || (gusinf(&list, &actual, &count, ier()) == 0 && record_size(actual, size));
    }
    // The area's object list, its graphic-element lists and their piece lists, before any is read.
    bool area_lists_sound() {
        // Works from the outside in: the object list is checked before its records are read, then
        // each member list, then the two piece lists of each member. Later phases read these
        // records without checking sizes again.
        int objstk = area().objstk, nobjects = 0;
        if (!list_of_records(objstk, static_cast<int>(sizeof(ObjectRecord))) || count_of(objstk, &nobjects))
            return false;
        for (int i = 1; i <= nobjects; ++i) {
            ObjectRecord o{};
            int members = 0, nmembers = 0;
            if (gusrea(&objstk, &i, &o, ier())) return false;
            members = o.members;
            if (!list_of_records(members, static_cast<int>(sizeof(MemberRecord))) || count_of(members, &nmembers))
                return false;
            for (int k = 1; k <= nmembers; ++k) {
                MemberRecord m{};
                if (gusrea(&members, &k, &m, ier()) ||
                    !list_of_records(m.aux1, static_cast<int>(sizeof(PieceRecord))) ||
                    !list_of_records(m.aux2, static_cast<int>(sizeof(PieceRecord))))
                    return false;
            }
        }
        return true;
    }

    // The normal is built from the plane's two axis vectors u and v; the other view values are
    // read only because girvie returns them together. Returns 1 when the view or its plane cannot
    // be read.
    int view_normal() {
        int draft = 0, ws = 0, filter = 0, set = 0, mirror = 0, flag = 0;
        double scale = 1, angle = 0, origin[2], window[4], p0[3], u[3], v[3];
        if (girvie(model_, view_, &draft, &ws, &filter, &plane_, &set, &scale, &mirror, &angle, origin, window, &flag,
                   ier()) ||
            gcrbpl(model_, &plane_, p0, u, v, ier()))
            return 1;
        gumvec(u, v, normal_);
        return 0;
    }

    int distribute(const PieceEntry& e) { return distribute_view_piece(area().objstk, e, ier()); }

    // The ship symbols; their failure does not stop the view.
    void symbols() {
        double value = 0;
        const host::Fixed<8> t("RTSHIPDS"), a("RTPTVANG");
        int patstk = area().patstk;
        rtadpat(model_, &patstk, t.data(), a.data(), &value, ier(), t.size(), a.size());
        // The handle is written back because rtadpat may have changed it; finish() compares it
        // with the one at entry to decide whether it has to be released.
        area().patstk = patstk;
        const int objstk = area().objstk, symbols = area().pcestk;
        rtsyb2d(model_, view_, &objstk, &symbols, normal_, &value, ier());
        *ier() = 0;
    }

    // Registers an object for annotation once, with its class and the graphic element.
    int register_annotation(int object, const char* objtype, int elem) {
        int at = 0;
        if (find_by_first_word(annotated_, object, &at)) return 1;
        if (at != 0) return 0;
        return push_word(annotated_, object) || guspus(&annotated_types_, objtype, &at, ier()) != 0 ||
               push_word(annotated_firsts_, elem);
    }

    int object_phase() {
        const int four = 4, eight = 8;
        if (gusini(&four, &visible_, ier()) || gusini(&four, &hidden_, ier()) || gusini(&four, &annotated_, ier()) ||
            gusini(&eight, &annotated_types_, ier()) || gusini(&four, &annotated_firsts_, ier()))
            return 1;
        int objstk = area().objstk, nobjects = 0;
        if (count_of(objstk, &nobjects)) return 1;
        for (int i = 1; i <= nobjects; ++i) {
            ObjectRecord o{};
            // Both piece lists are reused, so they are emptied for each object; otherwise the
            // replacement below would also take the previous object's pieces.
            if (gusrea(&objstk, &i, &o, ier()) || gusemp(&visible_, ier()) || gusemp(&hidden_, ier())) return 1;
            int value = 0;
            // keys_ and values_ run in parallel: the position where the object is found in keys_
            // is the position of its value. An object that is not found keeps 0, which means no
            // replacement.
            if (keys_ != 0) {
                int at = 0;
                if (find_by_first_word(keys_, o.obj, &at)) return 1;
                host::be_i32 v;
                if (at != 0 && gusrea(&values_, &at, &v, ier())) return 1;
                if (at != 0) value = v;
            }
            const std::string_view type(o.objtype, 8);
            int hidden_mode = 0;
            // A class without a readable setting is treated as mode 0, so its hidden pieces are
            // erased; only mode 1 keeps them. The error is rolled back so that it does not end the
            // call.
            if (!patterns().read(type, "O6HIDMOD", &hidden_mode)) {
                gj0rjo();
                *ier() = 0;
                hidden_mode = 0;
            }
            const bool web = rtsubtp(o.objtype, host::Fixed<8>("J7CWETY0").data(), 8, 8) != 0;
            int members = o.members, nmembers = 0;
            if (count_of(members, &nmembers)) return 1;
            for (int k = 1; k <= nmembers; ++k) {
                MemberRecord m{};
                if (gusrea(&members, &k, &m, ier())) return 1;
                int nvisible = 0, nhidden = 0;
                if (count_of(m.aux1, &nvisible) || count_of(m.aux2, &nhidden)) return 1;
                // Skipping elements without pieces also means that the element registered for
                // annotation is one that has graphics in this view.
                if (nvisible == 0 && nhidden == 0) continue;
                if (web) {
                    int obj = o.obj, compound = 0, main = 0, second = 0;
                    if (gj7icw(model_, &obj, &compound, &main, &second, ier())) return 1;
                    // Only the main web registers its compound, so the compound is annotated once
                    // however many of its webs are in the view. If compound 50 has main web 7 and
                    // second web 8, object 7 registers 50 and object 8 registers nothing. A web
                    // for which no compound is returned is not registered either. The class stored
                    // is that of the web.
                    if (main == obj && compound != 0 && register_annotation(compound, o.objtype, m.elem)) return 1;
                } else if (register_annotation(o.obj, o.objtype, m.elem)) {
                    return 1;
                }
                for (int p = 1; p <= nvisible; ++p) {
                    PieceRecord r{};
                    int aux1 = m.aux1;
                    if (gusrea(&aux1, &p, &r, ier()) || push_word(visible_, r.piece)) return 1;
                }
                for (int p = 1; p <= nhidden; ++p) {
                    PieceRecord r{};
                    int aux2 = m.aux2;
                    if (gusrea(&aux2, &p, &r, ier())) return 1;
                    int piece = r.piece;
                    if (hidden_mode == 1) {
                        if (push_word(hidden_, piece)) return 1;
                    } else if (gieras(model_, &piece, ier())) {
                        return 1;
                    }
                }
                int aux2 = m.aux2;
                // The hidden pieces were just erased from the model, so their list is emptied too;
                // otherwise the object list would still hold handles of erased elements.
                if (hidden_mode != 1 && aux2 != 0 && gusemp(&aux2, ier())) return 1;
            }
            int nvisible = 0, nhidden = 0;
            if (count_of(visible_, &nvisible) || count_of(hidden_, &nhidden)) return 1;
            if (nvisible > 0) {
                int obj = o.obj, patstk = area().patstk;
                const int failed = rtobjcl(model_, &obj, o.objtype, &patstk, &members, ier(), sizeof o.objtype);
                // Written back before the failure test, so that finish() sees the current handle
                // even when rtobjcl fails.
                area().patstk = patstk;
                if (failed) return 1;
            }
            // Replacement needs a nonzero value and at least one piece left. Outside mode 1
            // hidden_ stays empty, so an object with hidden pieces only is then passed over.
            if (value != 0 && (nvisible > 0 || nhidden > 0)) {
                char objclass[8], objtype[8];
                int obj = o.obj, out1 = 0, out2 = 0;
                if (gj0erx(model_, &obj, objclass, objtype, ier(), sizeof objclass, sizeof objtype) ||
                    g6agrvh(model_, &visible_, &hidden_, &value, objclass, grvlist_, &out1, &out2, ier(),
                            sizeof objclass))
                    return 1;
            }
        }
        int own = 0;
        // A status of its own is used here, so that releasing the lists cannot turn a successful
        // phase into a failure.
        gusend(&visible_, &own);
        gusend(&hidden_, &own);
        visible_ = hidden_ = 0;
        return 0;
    }

    // An element with no part behind it goes out with blank class names and visibility -1.
    int push_output(int element) {
        PieceEntry e{};
        std::memset(e.element.grtype, ' ', 8);
        std::memset(e.element.objtype, ' ', 8);
        e.piece = element;
        e.vis = -1;
        int at = 0;
        return guspus(outlist_, &e, &at, ier());
    }

    // Pushes the list's elements onto the output; pushed counts those handed back.
    int push_all(int list, bool banners, int* pushed) {
        int count = 0, address = 0;
        if (list == 0) return 0;
        if (egpilc(&list, &count, &address, ier())) return 1;
        const auto* items = count ? host::ptr_as<const host::be_i32>(static_cast<host::A32>(address)) : nullptr;
        for (int k = 0; k < count; ++k) {
            if (push_output(items[k])) return 1;
            ++*pushed;
            if (banners) banner(true);
        }
        return 0;
    }

    // After a failure, the annotations and reference lines not handed back are erased: nothing
    // else holds them.
    void erase_unreturned(int list, int pushed) {
        int count = 0, own = 0, width = 0;
        if (list == 0 || gusinf(&list, &width, &count, &own)) return;
        for (int k = pushed + 1; k <= count; ++k) {
            host::be_i32 w;
            if (gusrea(&list, &k, &w, &own)) continue;
            int element = w;
            gieras(model_, &element, &own);
        }
    }

    int associations() {
        int items = 0;
        const int one = 1;
        r9mmlc(&one, &items);
        int n = 0;
        const int failed = count_of(items, &n);
        for (int i = 1; !failed && i <= n; ++i) {
            host::be_i32 w;
            if (gusrea(&items, &i, &w, ier())) break;
            int item = w, handle = 0, records = 0, nrec = 0;
            char c[8], t[8];
            if (gj0erx(model_, &item, c, t, ier(), sizeof c, sizeof t) || r9rsht(view_, &handle, ier()) ||
                r9rats0(model_, &handle, &item, &records, ier()))
                break;
            bool bad = count_of(records, &nrec) != 0;
            for (int r = 1; !bad && r <= nrec; ++r) {
                host::be_i32 rec;
                const double pair[2] = {0.0, 0.0};
                int record = 0;
                bad = gusrea(&records, &r, &rec, ier()) != 0;
                if (!bad) record = rec;
                bad = bad || r9updat(model_, &record, pair, ier()) != 0;
            }
            int own = 0;
            // Released before a bad record leaves the loop, so the list of the current item does
            // not outlive it.
            if (records != 0) gusend(&records, &own);
            if (bad) break;
        }
        int own = 0;
        if (items != 0) gusend(&items, &own);
        // The result comes from ier alone, since the loop ends by break on a failure and the
        // releases above use their own status.
        return *ier() != 0;
    }

    // The pairs of annotation elements and annotated objects handed to the ship objects: each
    // object takes the next annotations of the list in order.
    int pairs() {
        int count = 0;
        if (count_of(pile_, &count)) return 1;
        int address = 0, n = 0;
        if (annotated_ != 0 && pile_ != 0 && count > 0) {
            if (egpilc(&pile_, &n, &address, ier())) return 1;
            const auto* items = host::ptr_as<const host::be_i32>(static_cast<host::A32>(address));
            int nobj = 0, next = 0;
            if (count_of(annotated_, &nobj)) return 1;
            // The class setting RTANNNAM tells how many annotations each object takes. With
            // objects A, B and C taking 2, 0 and 1 and annotations 11, 12 and 13, the pairs are
            // (11, A), (12, A) and (13, C). The walk stops when the annotations run out, and
            // objects left over get no pair.
            for (int k = 1; k <= nobj && next < n; ++k) {
                host::be_i32 obj;
                char objtype[8];
                if (gusrea(&annotated_, &k, &obj, ier()) || gusrea(&annotated_types_, &k, objtype, ier())) return 1;
                int c = 0;
                // A class whose count cannot be read takes no annotation, and the following
                // objects go on from the same position.
                if (g6arnv(objtype, host::Fixed<8>("RTANNNAM").data(), &c, ier(), 8, 8)) {
                    gj0rjo();
                    *ier() = 0;
                    c = 0;
                }
                for (int j = 0; j < c && next < n; ++j, ++next) {
                    const int eight = 8;
                    // The pair list is made only when there is a first pair, so sh2ccp below may
                    // be called with a handle of 0.
                    if (pairs_ == 0 && gusini(&eight, &pairs_, ier())) return 1;
                    const host::be_i32 pair[2] = {items[next], obj};
                    int at = 0;
                    if (guspus(&pairs_, pair, &at, ier())) return 1;
                }
            }
        }
        int objstk = area().objstk;
        if (sh2ccp(model_, &objstk, &pairs_, ier())) return 1;
        int own = 0;
        if (pairs_ != 0) gusend(&pairs_, &own);
        pairs_ = 0;
        return 0;
    }

    // 0, 1 on a failure, 2 on an annotation failure.
    int annotate() {
        int label_mode = 0, drawing_type = 0;
        // Unlike the hidden mode of a class, this setting is required: if it cannot be read, the
        // call fails.
        if (!patterns().read(std::string_view(setup_class_, 8), "O6LABMOD", &label_mode)) return 1;
        const host::Fixed<8> att("O6DRWTYP"), name("O6INTDRW");
        const int one = 1;
        if (g6arat(att.data(), name.data(), name.data(), &one, &drawing_type, ier(), att.size(), name.size(),
                   name.size()))
            return 1;
        // Annotation runs for label mode 1 or for drawing type 2; in other cases the step ends
        // here as a success.
        if (label_mode != 1 && drawing_type != 2) return 0;
        if (rtannot(model_, &annotated_, &annotated_types_, &annotated_firsts_, &pile_, ier())) return 2;
        if (associations()) return 1;
        const bool generation = sh2tgen() != 0;
        if (generation) {
            // The pairs are handed over before rtablim works on the annotation list, and both
            // steps run only while generation is on.
            if (pairs()) return 1;
            int value = 0;
            sh2mgen1(&one, &value);
            if (value != 0 && rtablim(model_, &pile_, &value, ier())) return 2;
        }
        if (push_all(lines_, false, &lines_pushed_)) return 1;
        int count = 0;
        if (count_of(pile_, &count)) return 1;
        // For drawing type 2 the annotations stay in the model but are not put in the output.
        // Marking them as kept stops a later failure from erasing them.
        if (drawing_type == 2) {
            annotations_kept_ = true;
            return 0;
        }
        if (push_all(pile_, generation && count > 0, &annotations_pushed_)) return 1;
        annotations_kept_ = true;
        return 0;
    }

    int output() {
        int own = 0;
        // Each handle is set to 0 once released, so that no later step can use or release it
        // again.
        for (int* list : {&annotated_, &annotated_types_, &annotated_firsts_})
            if (*list != 0) gusend(list, &own), *list = 0;
        return append_view_pieces(area().objstk, outlist_, ier());
    }

    int stop() override {
        // Runs before finish(), which releases the list of reference lines that is still needed
        // here to find the elements. The gueact setting is switched to 0 for the erasures and then
        // put back to its previous value.
        if (!annotations_kept_) {
            const int off = 0;
            int previous = 0, ignored = 0;
            gueact(&off, &previous);
            erase_unreturned(pile_, annotations_pushed_);
            erase_unreturned(lines_, lines_pushed_);
            gueact(&previous, &ignored);
        }
        f_.fatal();
        return finish();
    }

    int finish() override {
        // Releases the list handles only; the elements they name stay in the model, because
        // erasing is left to stop().
        release({&pairs_, &lines_});
        // The pattern list this call made cannot stay when the area could not take it.
        if (area_read_ && !f_.write_back_area()) {
            int patterns = area().patstk, own = 0;
            if (patterns != 0 && patterns != patterns_at_entry_) gusend(&patterns, &own);
            area().patstk = patterns_at_entry_;
        }
        return f_.end();
    }

    // Set once annotate() has handed over what it should; from then on stop() erases nothing,
    // since the output or the model holds the elements.
    bool annotations_kept_ = false;
    // How many leading elements of pile_ and lines_ are already in the output.
    int annotations_pushed_ = 0, lines_pushed_ = 0;
    double normal_[3] = {};
    int plane_ = 0, pairs_ = 0, lines_ = 0;
};

}  // namespace
}  // namespace plntextr

extern "C" {

int rtaub2d(const int* model, const int* view, const int* inlist, const int* grvlist, int* outlist, int* ier) {
    // The object lives for this one call, so its handles and counts start from zero each time;
    // what carries over between calls is the callback state passed in.
    plntextr::ShipContent2d c(plntextr::callback_state("rtaub2d"), model, view, inlist, grvlist, outlist, ier);
    return c.run();
}

}  // extern "C"
