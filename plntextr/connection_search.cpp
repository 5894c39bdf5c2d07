// The parts attached to a link holder of a 3D drawing: the masters of its bounding and attached
// connections (associative search), or the parts that touch it within a gap (free parts).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/callconv.h"
#include "host/decl/pool.h"
#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/extract/framework.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host/objects/routines.h"
#include "host/ship/part_contacts.h"
#include "host/ship/ship_services.h"
#include "plntextr/plntextr.h"
#include "plntextr/ship_structure.h"

namespace plntextr {
namespace {

constexpr int kConflictingMasters = 4;
constexpr int kSettingAttachmentLine = 3;
// Multiplied by the first tolerance of the model: a tolerance of 0.1 gives a gap of 2.0.
constexpr double kDefaultGapFactor = 20.0;

// One element of the result list: the attached part, and the limit, segment or other object
// through which it is attached. A part that is attached directly carries its own handle in both
// fields.
struct SlavePair {
    host::be_i32 slave, through;
};
// The result lists are created with an element size of 8, so the pair must stay two 4-byte words
// without padding.
static_assert(sizeof(SlavePair) == 8);

void debug_line(const std::string& text) {
    if (!f2tdbg()) return;
    std::printf(" %s\n", text.c_str());
    std::fflush(stdout);
}

int append_slave(int* slaves, int slave, int through, int* ier) {
    SlavePair p{};
    p.slave = slave;
    p.through = through;
    int at = 0;
    return guspus(slaves, &p, &at, ier);
}

// Indexes count from 1. The word is converted from big-endian, and value keeps its old content
// when the read fails.
int read_word(const int* list, int i, int* value, int* ier) {
    host::be_i32 w;
    if (gusrea(list, &i, &w, ier)) return host::kFailed;
    *value = w;
    return host::kOk;
}

// One declaration of a root, as text; false when it cannot be read.
bool declared_text(std::string_view root, std::string_view key, std::string_view type, std::string* value) {
    const host::Fixed<host::kDeclRootLen> r(root);
    const host::Fixed<host::kDeclKeyLen> k(key), t(type);
    const int one = 1, maxlen = static_cast<int>(host::kDeclKeyLen), maxcount = 1;
    int count = 0, keylen = 0, vallen = 0, ier = 0;
    char keys[host::kDeclKeyLen], values[host::kDeclKeyLen];
    // An answer without an entry counts as unreadable, like a failed query. The error code is
    // local, so the caller's ier is untouched and the caller picks the default.
    if (g7aqry(r.data(), k.data(), t.data(), &one, &maxlen, &maxcount, &count, keys, &keylen, values, &vallen, &ier,
               r.size(), k.size(), t.size(), sizeof keys, sizeof values) ||
        count < 1)
        return false;
    *value = std::string(host::trim({values, static_cast<std::size_t>(std::max(vallen, 0))}));
    return true;
}

// flag is written on a recognised text alone. The comma expression sets it first and then returns
// true, so a value of false is still reported as read.
bool parse_logical(const std::string& text, bool* flag) {
    const std::string u = host::upper(text);
    if (u == ".TRUE." || u == "TRUE" || u == "T" || u == "1") return *flag = true, true;
    if (u == ".FALSE." || u == "FALSE" || u == "F" || u == "0") return *flag = false, true;
    return false;
}

bool parse_real(const std::string& text, double* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The whole text has to be a number: "2.5mm" stops early and is refused, as is an exponent
    // written with D, such as "1.0D3". Infinity and NaN parse in full but fail the finite test.
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

// Everything the search holds; released on every way out.
class ConnectionSearch {
  public:
    // The pointers are kept, not copied, so the arguments must outlive the object.
    ConnectionSearch(const int* model, const int* holder, const char* holder_cls, const int* submap, int* slaves,
                     int* ier)
        : model_(model), holder_(holder), holder_cls_(holder_cls), submap_(submap), slaves_(slaves), ier_(ier) {}
    // The destructor frees the handles held in the members; a copy would free them again.
    ConnectionSearch(const ConnectionSearch&) = delete;
    ConnectionSearch& operator=(const ConnectionSearch&) = delete;
    ~ConnectionSearch() { release(); }

    // Settles which search applies, then runs it. The VLKJQR declarations give the first answer,
    // the setting read by rtbstup can replace it or stop the search, and the gate of gj7ffp has
    // the last word. slaves is set to 0 first and stays 0 on the early ways out, so the caller
    // must accept a missing list as no slaves.
    int run() {
        *slaves_ = 0;
        *ier_ = 0;
        double t[5] = {};
        if (girtol(model_, &t[0], &t[1], &t[2], &t[3], &t[4], ier_)) return host::kFailed;
        // The second tolerance decides in associative whether an offset counts as zero; the first
        // one scales the default gap.
        const double zero_offset = t[1];

        const host::Fixed<host::kDeclRootLen> jqr("VLKJQR");
        const int mode = 2;
        int handle = 0;
        // Comes before the query of VLKJQR.FREE_PART, which reads from the declarations loaded
        // here.
        if (g7alod(&mode, jqr.data(), &handle, ier_, jqr.size())) return host::kFailed;
        std::string text;
        bool free_part = false;
        const bool readable = declared_text("VLKJQR", "VLKJQR.FREE_PART", "LOGICAL", &text) &&
                              parse_logical(text, &free_part);
        debug_line("<rtbrcon> ier gj7aqry vlkjqr.free_part: " + std::to_string(readable ? 0 : 1));
        // A missing or malformed declaration does not end the search: it falls back to associated
        // parts alone.
        if (!readable) {
            gj0rjo();
            free_part = false;
        }
        debug_line(std::string("VLKJQR.FREE_PART in rtbrcon = ") + (free_part ? "T" : "F"));

        double gap = kDefaultGapFactor * t[0];
        if (!declared_text("VLKAEC", "VLKAEC.SETUP.QWT.PNX.SLAV_GAP", "REAL", &text) || !parse_real(text, &gap)) {
            gj0rjo();
            gap = kDefaultGapFactor * t[0];
        }
        // A negative gap is reported but kept, and goes on to gj7atpt as it is.
        if (gap < 0.0) {
            std::printf("Warning : Negative gap in JQR_EXTR for Free Part\n");
            std::fflush(stdout);
        }

        int view = 0;
        const int selector = kSettingAttachmentLine, spare = 0;
        // The call gives no result to test; ier is its one sign of failure.
        rtbstup(model_, &view, &selector, &spare, &stup_[0], &stup_[1], &stup_[2], &stup_[3], ier_);
        if (*ier_ != 0) return host::kFailed;
        if (stup_[3] != 0) {
            // value starts at 1, so a setting list that exists but is empty turns the free part
            // search on.
            int size = 0, count = 0, value = 1;
            if (gusinf(&stup_[3], &size, &count, ier_)) return host::kFailed;
            if (count > 0 && read_word(&stup_[3], 1, &value, ier_)) return host::kFailed;
            // A setting of 0 means no attached parts at all: the result is kOk with slaves still
            // 0, and the associative search is not tried either.
            if (value == 0) return host::kOk;
            free_part = true;
            debug_line(std::string("VLKJQR.FREE_PART override = ") + (free_part ? "T" : "F"));
        }

        int gate = 0;
        if (gj7ffp(model_, &gate, &ffp_, ier_)) return host::kFailed;
        // Both conditions are needed. With the gate at 0 the associative search runs even if the
        // declaration or the setting asked for free parts.
        if (gate != 0 && free_part) return free_parts(gap);
        return associative(zero_offset);
    }

  private:
    int associative(double zero_offset) {
        debug_line("<rtbrcon> look for associative slave only");
        const int word = 0, two = 2;
        // Two class names of 8 characters run together, matching the count of two passed with
        // them.
        const char kinds[] = "F2CXBOUNF2CXATTD";
        const host::Fixed<8> slave_role("SLAVE");
        // The four lists run in parallel, one element per connection. The elements of the two
        // master lists are themselves list handles, which is why release treats them differently.
        if (gj7rcxms(model_, holder_, holder_cls_, &word, &two, kinds, slave_role.data(), &connections_, &classes_,
                     &masters_, &master_classes_, ier_, 8, 8, slave_role.size()))
            return host::kFailed;
        int size = 0, count = 0;
        if (connections_ != 0 && gusinf(&connections_, &size, &count, ier_)) return host::kFailed;
        if (count == 0) return host::kOk;
        const int eight = 8;
        // Created before a slave is known, so the result can be an existing list with no elements.
        if (gusini(&eight, slaves_, ier_)) return host::kFailed;
        for (int i = 1; i <= count; ++i) {
            int connection = 0, masters = 0, master_classes = 0;
            host::Name8 cls;
            if (read_word(&connections_, i, &connection, ier_) || gusrea(&classes_, &i, cls.data(), ier_) ||
                read_word(&masters_, i, &masters, ier_) || read_word(&master_classes_, i, &master_classes, ier_))
                return host::kFailed;
            int n = 0;
            if (masters != 0 && gusinf(&masters, &size, &n, ier_)) return host::kFailed;
            // A connection that holds no master attaches nothing.
            if (n == 0) continue;
            int first = 0;
            host::Name8 first_cls;
            const int one = 1;
            if (read_word(&masters, 1, &first, ier_) || gusrea(&master_classes, &one, first_cls.data(), ier_))
                return host::kFailed;
            double offset = 0.0;
            // The offset is asked for the first master alone and stands for the whole connection.
            if (rtbrcxfo(model_, &connection, cls.data(), &first, first_cls.data(), &offset, ier_, 8, 8))
                return host::kFailed;
            // A connection with a real offset does not attach the part. An unreadable offset
            // arrives as 1.0 and is skipped too as long as the tolerance is not above 1.0.
            if (std::fabs(offset) >= zero_offset) continue;

            // master is the part to report, last the final entry of the master list whatever its
            // class. Together they form the pair that is appended.
            int master = 0, last = 0;
            host::Name8 master_cls, last_cls;
            for (int j = 1; j <= n; ++j) {
                int o = 0;
                host::Name8 c;
                if (read_word(&masters, j, &o, ier_) || gusrea(&master_classes, &j, c.data(), ier_))
                    return host::kFailed;
                last = o;
                last_cls = c;
                const std::string_view k = c.text();
                if (k == "F2BPLATE" || k == "F2WEB") {
                    // The first plate or web is kept. A second one is an error when both object
                    // and class differ, as with an F2BPLATE followed by an F2WEB; a second
                    // F2BPLATE is passed over.
                    if (master == 0 && master_cls.text().empty()) {
                        master = o;
                        master_cls = c;
                    } else if (o != master && k != master_cls.text()) {
                        *ier_ = kConflictingMasters;
                        return host::kFailed;
                    }
                } else if (k == "F2PLIMIT" || k == "F2PLIMWE") {
                    // master goes in as it stands: at 0 the plate of the limit is searched,
                    // otherwise rtvfat tests that the earlier master is its father and fails if
                    // not. F2PLIMWE has no father rule, so such a limit becomes the master itself.
                    if (rtvfat(model_, &o, c.data(), &master, master_cls.data(), ier_, 8, 8)) return host::kFailed;
                } else if (k != "F8CNTRS") {
                    const int one_name = 1;
                    int position = 0;
                    const host::Fixed<8> physical("F8MEMPHY");
                    host::SilentErrors quiet;
                    // Other classes count when they are found under F8MEMPHY, and the latest one
                    // replaces an earlier master. Not being in the list is an expected answer, so
                    // that error is cleared and the loop goes on.
                    if (ibipvo(&one_name, physical.data(), c.data(), &position, ier_, physical.size(), 8)) {
                        if (*ier_ != host::objects::err::kNotInList) return host::kFailed;
                        *ier_ = 0;
                        guerjo();
                    } else if (position == 1) {
                        master = o;
                        master_cls = c;
                    }
                }
            }
            if (master == 0) continue;
            // A plate reached through a limit may be divided. If it is found in the submap, its
            // sub-plates are listed instead of the plate.
            if (master_cls.text() == "F2BPLATE" && last_cls.text() == "F2PLIMIT") {
                const int plate_field = 5, length = 4;
                int position = 0, own = 0;
                // A failed lookup is treated as not found, so the plate itself is then reported.
                if (*submap_ != 0 && rtstkfi(submap_, "I", &plate_field, &length, &master, &position, &own, 1))
                    position = 0;
                if (position != 0) {
                    if (rtbrphys(model_, &master, &last, last_cls.data(), slaves_, ier_, 8)) return host::kFailed;
                    // The plate gets no pair of its own here, even when rtbrphys appends nothing.
                    continue;
                }
            }
            if (append_slave(slaves_, master, last, ier_)) return host::kFailed;
        }
        return host::kOk;
    }

    int free_parts(double gap) {
        debug_line("<rtbrcon> look for free & associative slave");
        // The list that came with the gate is not used by this search.
        free_list(&ffp_);
        int a = 0, b = 0, c = 0;
        const int failed = gj7atpt(model_, holder_, &gap, &a, &b, &c, ier_);
        debug_line("<rtbrcon> ier gj7atpt: " + std::to_string(*ier_));
        // A failed contact search is taken as no contacts: the lists are freed and zeroed, count
        // stays 0, and the method returns kOk with slaves at 0.
        if (failed || *ier_ != 0) {
            gj0rjo();
            *ier_ = 0;
            for (int* h : {&a, &b, &c}) free_list(h);
            char name[host::objects::kIdentifierLen];
            int length = 0, own = 0;
            // The name serves the debug line alone, so its error code is a local that is not
            // tested.
            gj0rid(model_, holder_, name, &length, &own, sizeof name);
            debug_line("<rtbrcon> ---> for plate: " + std::string(name, sizeof name));
        }
        // The three lists are locals that release does not know of, so the returns below go
        // through this helper.
        auto done = [&](int result) {
            for (int* h : {&a, &b, &c}) free_list(h);
            return result;
        };
        int size = 0, count = 0;
        if (a != 0) {
            if (gusinf(&a, &size, &count, ier_)) return done(host::kFailed);
            const int eight = 8;
            if (gusini(&eight, slaves_, ier_)) return done(host::kFailed);
        }
        debug_line("<rtbrcon> nbslave free part case: " + std::to_string(count));
        for (int i = 1; i <= count; ++i) {
            int s = 0, t = 0;
            // The first and third lists are read at the same index. The third may be missing,
            // which leaves t at 0.
            if (read_word(&a, i, &s, ier_) || (c != 0 && read_word(&c, i, &t, ier_))) return done(host::kFailed);
            host::Name8 cls, type;
            if (gj0erx(model_, &s, cls.data(), type.data(), ier_, 8, 8)) return done(host::kFailed);
            const host::Fixed<8> physical("F8MEMPHY");
            int is_physical = 0;
            if (gj0pto(physical.data(), cls.data(), &is_physical, ier_, physical.size(), 8)) return done(host::kFailed);
            if (is_physical == 0) {
                // An object that is not physical needs a through object to be listed; without one
                // it is dropped.
                if (t != 0 && append_slave(slaves_, s, t, ier_)) return done(host::kFailed);
                continue;
            }
            int kind = 0;
            if (gj7twcx(model_, holder_, &s, &kind, ier_)) return done(host::kFailed);
            // A kind of 2 leaves the part out; other kinds list it with itself as the through
            // object.
            if (kind != 2 && append_slave(slaves_, s, s, ier_)) return done(host::kFailed);
        }
        return done(host::kOk);
    }

    static void free_list(int* h) {
        int own = 0;
        // The handle is zeroed after the release, so a later call on it, as from release after
        // free_parts, does nothing.
        if (*h != 0) gusend(h, &own);
        *h = 0;
    }

    void release() {
        int own = 0;
        // finppl takes the lists whose elements are lists, gusend the flat ones below. The slaves
        // list is left alone, since it goes to the caller even after a failure.
        if (masters_ != 0) finppl(&masters_, &own);
        if (master_classes_ != 0) finppl(&master_classes_, &own);
        masters_ = master_classes_ = 0;
        for (int* h : {&connections_, &classes_, &ffp_, &stup_[0], &stup_[1], &stup_[2], &stup_[3]}) free_list(h);
    }

    const int* model_;
    const int* holder_;
    const char* holder_cls_;
    const int* submap_;
    int* slaves_;
    int* ier_;
    int ffp_ = 0, connections_ = 0, classes_ = 0, masters_ = 0, master_classes_ = 0;
    int stup_[4] = {};
};

// The sub-plates of a plate found through one of its limits: those holding a segment that a
// bounding connection of the limit links physically.
int physical_subplates(const int* model, const int* part, const char* part_cls, int* slaves, int* ier) {
    *ier = 0;
    // Holds the object and class lists of one query. Declared inside the loops below, it frees
    // them at the end of each pass instead of piling them up until the return.
    struct Pair {
        int objects = 0, classes = 0;
        ~Pair() {
            int own = 0;
            if (objects) gusend(&objects, &own);
            if (classes) gusend(&classes, &own);
        }
    };
    const host::Fixed<8> belongs("BELONGS"), has("HAS"), phs("PHS_LINK"), log("LOG_LINK"), segt("HAS_SEGT"),
        boun("F2CXBOUN"), blank("");
    const int one = 1, none = 0;
    Pair connections;
    // Starts from the F2CXBOUN connections the limit belongs to through PHS_LINK; none at all is a
    // normal, empty answer.
    if (gj0rse1(model, part, part_cls, belongs.data(), phs.data(), &one, boun.data(), &connections.objects,
                &connections.classes, ier, 8, 8, 8, 8))
        return host::kFailed;
    if (connections.objects == 0) return host::kOk;
    int size = 0, count = 0;
    if (gusinf(&connections.objects, &size, &count, ier)) return host::kFailed;
    for (int i = 1; i <= count; ++i) {
        int x = 0;
        host::Name8 xcls;
        if (read_word(&connections.objects, i, &x, ier) || gusrea(&connections.classes, &i, xcls.data(), ier))
            return host::kFailed;
        Pair p, l;
        // Two queries on one connection: p takes what it links physically, l what it links
        // logically. The sub-plates come from l and are matched against the segments in p.
        if (gj0rse1(model, &x, xcls.data(), has.data(), phs.data(), &none, blank.data(), &p.objects, &p.classes, ier, 8,
                    8, 8, 1) ||
            gj0rse1(model, &x, xcls.data(), has.data(), log.data(), &none, blank.data(), &l.objects, &l.classes, ier, 8,
                    8, 8, 1))
            return host::kFailed;
        int np = 0, nl = 0;
        if ((p.objects != 0 && gusinf(&p.objects, &size, &np, ier)) ||
            (l.objects != 0 && gusinf(&l.objects, &size, &nl, ier)))
            return host::kFailed;
        for (int k = 1; k <= nl; ++k) {
            int y = 0;
            host::Name8 ycls;
            if (read_word(&l.objects, k, &y, ier) || gusrea(&l.classes, &k, ycls.data(), ier)) return host::kFailed;
            if (ycls.text() != "F2SUBPLA") continue;
            Pair s;
            if (gj0rse1(model, &y, ycls.data(), has.data(), segt.data(), &none, blank.data(), &s.objects, &s.classes,
                        ier, 8, 8, 8, 1))
                return host::kFailed;
            // Suppose the connection links segments 70 and 71 physically and sub-plate 40
            // logically, and 40 holds segments 69 and 70. Then the pair 40, 70 is appended and 71
            // gives nothing.
            for (int m = 1; m <= np; ++m) {
                int segment = 0;
                if (read_word(&p.objects, m, &segment, ier)) return host::kFailed;
                const int first = 1, length = 4;
                int position = 0, own = 0;
                // A failed lookup counts as no match, and the search goes on with the next
                // segment.
                if (s.objects != 0 && rtstkfi(&s.objects, "I", &first, &length, &segment, &position, &own, 1))
                    position = 0;
                // Pairs are not checked for repeats: a sub-plate holding two of the linked
                // segments appears twice, once with each segment.
                if (position != 0 && append_slave(slaves, y, segment, ier)) return host::kFailed;
            }
        }
    }
    return host::kOk;
}

}  // namespace
}  // namespace plntextr

extern "C" {

int rtbrcon(const int* model, const int* holder, const char* holder_cls, const int* submap, int* slaves, int* ier,
            std::size_t holder_cls_len) {
    const host::Name8 cls(host::CharArg(holder_cls, holder_cls_len).text());
    plntextr::ConnectionSearch search(model, holder, cls.data(), submap, slaves, ier);
    // The working lists are freed when search goes out of scope, after the result is taken; the
    // list in slaves passes to the caller.
    return search.run();
}

// The second argument, where associative passes the plate, is ignored: the sub-plates are found
// from the limit alone. Pairs are added to the list in slaves, which associative creates before it
// calls.
int rtbrphys(const int* model, const int*, const int* part, const char* part_cls, int* slaves, int* ier,
             std::size_t part_cls_len) {
    const host::Name8 cls(host::CharArg(part_cls, part_cls_len).text());
    return plntextr::physical_subplates(model, part, cls.data(), slaves, ier);
}

}  // extern "C"
