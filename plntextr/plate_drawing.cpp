// The plates of a drawing: where each extracted plate lies and whether it is seen face-on; a
// sub-plate is classified through its plate, once for all the sub-plates of that plate.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "host/binder/binder.h"
#include "host/callconv.h"
#include "host/dmhost/dmhost.h"
#include "host/endian.h"
#include "host/extract/framework.h"
#include "host/kernel/direction_classes.h"
#include "host/lists/lists.h"
#include "host/model/routines.h"
#include "host/objects/objects.h"
#include "host/objects/routines.h"
#include "host/ship/plate_family.h"
#include "host/ship/ship_services.h"
#include "plntextr/extraction_records.h"
#include "plntextr/ship_structure.h"

namespace plntextr {
namespace {

// Called in locate on the second object that gj7rsup1 may return.
const host::Bound<int(const int*, const int*, const int*, int*)> sh2eras_plate{"HULGMT", "SH2ERAS"};

// Six reals in the host's byte order. They are read straight into place from a support or copied
// one by one from j70aloc's result.
struct LocationRecord {
    host::be_f64 values[6];
};
// The lists take entries by size and address, so the layout has to match the size given to gusini.
static_assert(sizeof(LocationRecord) == 48);

// The second word is the handle of a list holding the plate's location record. Whoever frees the
// location list must free that inner list first.
struct PlateLocation {
    host::be_i32 plate, records;
};
static_assert(sizeof(PlateLocation) == 8);

// The son has to come first: the search in classify compares the first four bytes of an entry, and
// the face-on list takes only this field.
struct SonEntry {
    host::be_i32 son, plate;
};
static_assert(sizeof(SonEntry) == 8);

// The code goes to a local word, so freeing never disturbs the error being handled; the cleared
// handle makes a second call harmless.
void free_plate_list(int* h) {
    int own = 0;
    if (*h != 0) gusend(h, &own);
    *h = 0;
}

// Tells of a plate that was passed over while the pass goes on. The name stays blank when there is
// no object or its name cannot be read.
void warn_plate_failure(const int* model, int object, int code) {
    char name[host::objects::kIdentifierLen];
    std::memset(name, ' ', sizeof name);
    if (object != 0) {
        int length = 0, own = 0;
        if (gj0rid(model, &object, name, &length, &own, sizeof name)) std::memset(name, ' ', sizeof name);
    }
    const std::string dashes = "<rtbrpla> " + std::string(31, '-') + std::string(34, '-');
    std::printf(" %s\n", dashes.c_str());
    std::printf(" <rtbrpla> ***** WARNING ***** \n");
    std::printf(" <rtbrpla> non-fatal error during PNX pre-process in JQR update\n");
    std::printf(" <rtbrpla> error   : %d\n", code);
    // The name is a fixed field without a closing zero byte, hence the explicit length.
    std::printf(" <rtbrpla> on part : %.*s\n", static_cast<int>(sizeof name), name);
    std::printf(" <rtbrpla> ikode   : %d\n", 6);
    std::printf(" <rtbrpla> end of error description\n");
    std::printf(" %s\n", dashes.c_str());
    std::fflush(stdout);
}

// Goes through the extracted objects once and fills three lists: plate locations, face-on objects,
// and sub-plates with their plates. The last also serves as the memory of which plates have been
// handled.
class PlateClassification {
  public:
    PlateClassification(const int* model, const int* objects, const double* normal, const double* tolerance,
                        int* locations, int* faceon, int* submap, int* ier)
        : model_(model), objects_(objects), normal_(normal), tolerance_(tolerance), locations_(locations),
          faceon_(faceon), submap_(submap), ier_(ier) {}

    int run() {
        *ier_ = 0;
        *locations_ = *faceon_ = *submap_ = 0;
        // The entry sizes are those of PlateLocation, a single object number and SonEntry, in this
        // order.
        const int eight = 8, four = 4;
        if (gusini(&eight, locations_, ier_) || gusini(&four, faceon_, ier_) || gusini(&eight, submap_, ier_))
            return fatal();
        int size = 0, count = 0;
        // Without an object list the call succeeds, and the caller gets three empty lists.
        if (*objects_ == 0) return host::kOk;
        if (gusinf(objects_, &size, &count, ier_)) return fatal();
        for (int i = 1; i <= count; ++i) {
            ObjectRecord o{};
            if (gusrea(objects_, &i, &o, ier_)) return fatal();
            const Step s = classify(o);
            // The son lists belong to one object. They are freed here whatever classify returned,
            // so it can leave early at any point.
            free_plate_list(&sons_);
            free_plate_list(&son_classes_);
            if (s == Step::kFatal) return fatal();
            // One bad plate does not stop the drawing. The warning has to come before the code is
            // cleared, since it prints it; entries pushed before the failure stay on their lists.
            if (s == Step::kFailed) {
                warn_plate_failure(model_, o.obj, *ier_);
                gilerr(ier_);
                *ier_ = 0;
                gj0rjo();
            }
        }
        return host::kOk;
    }

  private:
    // Done also covers objects that were passed over; failed costs only the current object; fatal
    // ends the pass and releases the locations.
    enum class Step { kDone, kFailed, kFatal };

    Step classify(const ObjectRecord& o) {
        host::Name8 cls(host::rtrim({o.objtype, 8}));
        const host::Fixed<8> structural("J7SFTYP"), spaces("R6USRSPC");
        if (rtsubtp(cls.data(), structural.data(), 8, structural.size())) return Step::kDone;
        int user_space = 0;
        if (gj0pto(spaces.data(), cls.data(), &user_space, ier_, spaces.size(), 8)) return Step::kFatal;
        // Types under the first class above, user spaces and records whose flag is not 1 are left
        // out without a warning.
        if (user_space != 0 || o.xflag != 1) return Step::kDone;

        const int object = o.obj;
        int plate = object;
        bool through_subplate = false;
        if (cls.text() == "F2SUBPLA") {
            // The first sub-plate met enters all the sub-plates of its plate. If plate 100 has 101
            // and 102, handling 101 lists both, and 102 is then found here and skipped. A failed
            // search counts as not found.
            const int first = 1, length = 4;
            int position = 0, own = 0;
            if (rtstkfi(submap_, "I", &first, &length, &object, &position, &own, 1)) position = 0;
            if (position != 0) return Step::kDone;
            host::Name8 plate_cls;
            const host::Fixed<8> blank("");
            // From here the work is done on the plate: its number and type replace those of the
            // sub-plate, so locate chooses its method by the plate's type.
            if (j70rfed(model_, &object, blank.data(), &plate, plate_cls.data(), ier_, blank.size(), 8) ||
                gj7rtyp(model_, &plate, cls.data(), ier_, 8) ||
                j70rson(model_, &plate, blank.data(), &sons_, &son_classes_, ier_, blank.size()))
                return Step::kFailed;
            // Entered before the plate is located, so a plate that then fails is not tried again,
            // nor warned about again, for each further sub-plate.
            if (append_sons(submap_)) return Step::kFailed;
            through_subplate = true;
        } else {
            host::Name8 type;
            // Only a failure of this call matters; the type it gives is not used.
            if (gj0erx(model_, &object, cls.data(), type.data(), ier_, 8, 8)) return Step::kFailed;
        }

        double direction[3] = {};
        const Step s = locate(plate, cls, direction);
        // A plate without a location has no direction to compare, so it ends here as done.
        if (s != Step::kDone || skipped_) return s;

        int flag = 0;
        const int dim = 3;
        if (guvovv(&dim, direction, normal_, tolerance_, &flag, ier_)) return Step::kFailed;
        // Only the flag value 1 counts as face-on. Other plates keep their entry on the location
        // list.
        if (flag != 1) return Step::kDone;
        int at = 0;
        const host::be_i32 p(plate);
        if (guspus(faceon_, &p, &at, ier_)) return Step::kFailed;
        // The face-on list names the plate first and then its sub-plates: 100, 101, 102 in the
        // example above.
        if (through_subplate && append_sons(faceon_, true)) return Step::kFailed;
        return Step::kDone;
    }

    // The son entries onto a list: whole, or their first field only.
    bool append_sons(int* list, bool first_field = false) {
        int size = 0, count = 0;
        if (sons_ == 0) return false;
        if (gusinf(&sons_, &size, &count, ier_)) return true;
        for (int i = 1; i <= count; ++i) {
            SonEntry e{};
            int at = 0;
            if (gusrea(&sons_, &i, &e, ier_)) return true;
            if (first_field ? guspus(list, &e.son, &at, ier_) : guspus(list, &e, &at, ier_)) return true;
        }
        return false;
    }

    // The first two types are compared exactly, the other three by type descent. The base names
    // fill 8 characters because that length is passed with them.
    bool located_by_support(const host::Name8& cls) const {
        const std::string_view c = cls.text();
        if (c == "F2COLLAR" || c == "F2COVER") return true;
        for (const char* base : {"J7LONGI ", "J7SHETY0", "J7CUPTY0"})
            if (rtsubtp(cls.data(), base, 8, 8)) return true;
        return false;
    }

    // The location of a plate onto the location list, with its direction.
    Step locate(int plate, const host::Name8& cls, double* direction) {
        // Two ways lead to a location: through a temporary support object, or directly from
        // j70aloc. Both push one record and set the direction that classify compares with the view
        // normal.
        skipped_ = false;
        LocationRecord record{};
        if (located_by_support(cls)) {
            int support = 0, second = 0;
            if (gj7rsup1(model_, &plate, &support, &second, direction, ier_)) return Step::kFailed;
            Step s = Step::kDone;
            if (support != 0) {
                const int six = 6;
                // The record must be read before the support is erased just below.
                if (girmat(model_, &support, &six, &record, ier_) || add_location(plate, record)) s = Step::kFailed;
                int own = 0;
                // The support is erased even when reading it failed. An error in erasing counts
                // only if nothing failed earlier, so the first cause is the one reported.
                if (gieras(model_, &support, &own) && s == Step::kDone) {
                    *ier_ = own;
                    s = Step::kFailed;
                }
            }
            // The second object is disposed of on the same terms, also after a failure above.
            if (second != 0) {
                const int with_geometry = 1;
                int own = 0;
                if (sh2eras_plate(model_, &second, &with_geometry, &own) && s == Step::kDone) {
                    *ier_ = own;
                    s = Step::kFailed;
                }
            }
            return s;
        }
        double values[6] = {}, other[3] = {};
        int word = 0;
        const int selector = 1;
        if (j70aloc(model_, &plate, cls.data(), &selector, values, direction, other, &word, ier_, 8)) {
            // Having no location is an expected answer: the error is cleared and the plate skipped
            // silently. Any other code from this routine ends the whole pass.
            if (*ier_ != host::ship::kNoLocation) return Step::kFatal;
            gj0rjo();
            *ier_ = 0;
            skipped_ = true;
            return Step::kDone;
        }
        // Copied value by value, because the assignment converts each real to the host's byte
        // order.
        for (int i = 0; i < 6; ++i) record.values[i] = values[i];
        return add_location(plate, record) ? Step::kFailed : Step::kDone;
    }

    // A stack of the one location record, onto the location list.
    bool add_location(int plate, const LocationRecord& record) {
        // Until the push onto the location list succeeds, the new inner list belongs to this
        // method, which frees it on failure; afterwards the location list owns it.
        const int size = static_cast<int>(sizeof record);
        int records = 0, at = 0;
        if (gusini(&size, &records, ier_) || guspus(&records, &record, &at, ier_)) {
            free_plate_list(&records);
            return true;
        }
        PlateLocation p{};
        p.plate = plate;
        p.records = records;
        if (guspus(locations_, &p, &at, ier_)) {
            free_plate_list(&records);
            return true;
        }
        return false;
    }

    // The error code is left as it was, since the releases use codes of their own.
    int fatal() {
        release_locations();
        free_plate_list(faceon_);
        return host::kFailed;
    }

    // Frees the inner lists before the list that holds their handles, which would otherwise be
    // lost. If an entry cannot be read the loop stops, but the outer list is still freed.
    void release_locations() {
        if (*locations_ == 0) return;
        int size = 0, count = 0, own = 0;
        if (gusinf(locations_, &size, &count, &own) == 0)
            for (int i = 1; i <= count; ++i) {
                PlateLocation p{};
                if (gusrea(locations_, &i, &p, &own)) break;
                int records = p.records;
                free_plate_list(&records);
            }
        free_plate_list(locations_);
    }

    const int* model_;
    const int* objects_;
    const double* normal_;
    const double* tolerance_;
    int* locations_;
    int* faceon_;
    int* submap_;
    int* ier_;
    // Filled by classify for a sub-plate and freed by run after each object; 0 when there is none.
    int sons_ = 0, son_classes_ = 0;
    // Tells a plate without a location from one that was located, since locate returns done for
    // both.
    bool skipped_ = false;
};

}  // namespace
}  // namespace plntextr

// After success the three lists belong to the caller, including the inner list behind each
// location entry.
extern "C" int rtbrpla(const int* model, const int* objects, const double* normal, const double* tolerance,
                       int* locations, int* faceon, int* submap, int* ier) {
    plntextr::PlateClassification pass(model, objects, normal, tolerance, locations, faceon, submap, ier);
    return pass.run();
}
