// The joints between the extracted plates and webs of a drawing, for the graphic replacement: a
// sub-plate is joined where its plate is, and each joint between two extracted parts is listed once.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "host/callconv.h"
#include "host/endian.h"
#include "host/extract/framework.h"
#include "host/lists/lists.h"
#include "host/objects/routines.h"
#include "host/ship/part_contacts.h"
#include "host/ship/plate_family.h"
#include "host/ship/ship_services.h"
#include "plntextr/extraction_records.h"
#include "plntextr/ship_structure.h"

namespace plntextr {
namespace {

struct JointLink {
    host::be_i32 part, partner, value;
};
static_assert(sizeof(JointLink) == 12);

struct Extracted {
    int object, flag;
};

// The joint families the host hands over, freed whatever becomes of the scan.
struct JointFamilies {
    int partners1 = 0, values1 = 0, present1 = 0, partners2 = 0, values2 = 0, present2 = 0;
    JointFamilies() = default;
    JointFamilies(const JointFamilies&) = delete;
    JointFamilies& operator=(const JointFamilies&) = delete;
    ~JointFamilies() {
        for (int* h : {&partners1, &values1, &partners2, &values2}) {
            int own = 0;
            if (*h != 0) gusend(h, &own);
        }
    }
};

class JointScan {
  public:
    JointScan(const int* model, const int* objects, int* joints, int* ier)
        : model_(model), objects_(objects), joints_(joints), ier_(ier) {}

    int run() {
        *ier_ = 0;
        *joints_ = 0;
        const int size = static_cast<int>(sizeof(JointLink));
        if (gusini(&size, joints_, ier_) || read_objects()) return failed();
        for (const Extracted& e : extracted_) {
            int part = e.object;
            host::Name8 cls, second, type;
            if (gj0erx(model_, &part, cls.data(), second.data(), ier_, 8, 8)) return failed();
            int subplate = 0;
            if (cls.text() == "F2SUBPLA") {
                subplate = part;
                int parent = 0;
                host::Name8 parent_cls;
                if (j70rfed(model_, &subplate, cls.data(), &parent, parent_cls.data(), ier_, 8, 8)) return failed();
                part = parent;
                cls = parent_cls;
            } else if (cls.text() != "F2HUFORM") {
                if (gj7rptyp(model_, &part, type.data(), ier_, 8)) return failed();
            }
            // A face part gives no joints; the parts after it still do.
            if (!type.text().empty() && rtsubtp(type.data(), "J7FACTYP", 8, 8)) continue;
            if (type.text() == "F2FACE") cls = type;
            if (cls.text() != "F2BPLATE" && cls.text() != "F2WEB") continue;
            if (part == 0) continue;
            JointFamilies f;
            if (gj7rpjnt(model_, &part, cls.data(), &f.partners1, &f.values1, &f.present1, &f.partners2, &f.values2,
                         &f.present2, ier_, 8))
                return failed();
            const int first = subplate != 0 ? subplate : part;
            if ((f.present1 != 0 && add_family(first, f.partners1, f.values1)) ||
                (f.present2 != 0 && add_family(first, f.partners2, f.values2)))
                return failed();
        }
        return host::kOk;
    }

  private:
    int failed() {
        int own = 0;
        if (*joints_ != 0) gusend(joints_, &own);
        *joints_ = 0;
        return host::kFailed;
    }

    bool read_objects() {
        int size = 0, count = 0;
        if (*objects_ == 0) return false;
        if (gusinf(objects_, &size, &count, ier_)) return true;
        for (int i = 1; i <= count; ++i) {
            ObjectRecord o{};
            if (gusrea(objects_, &i, &o, ier_)) return true;
            extracted_.push_back({o.obj, o.xflag});
            if (o.xflag == 1) flagged_.insert(o.obj);
        }
        return false;
    }

    // An object of the list with the extract flag set; an object listed twice counts when any of
    // its entries has the flag.
    bool is_extracted(int object) const { return flagged_.contains(object); }

    // A joint is known by its two parts, in either order.
    static std::uint64_t joint_key(int a, int b) {
        const auto lo = static_cast<std::uint32_t>(std::min(a, b)), hi = static_cast<std::uint32_t>(std::max(a, b));
        return std::uint64_t(lo) << 32 | hi;
    }
    // A joint counts as listed when the same two parts are there, in either order.
    bool listed(int a, int b) const { return listed_.contains(joint_key(a, b)); }

    bool add_family(int first, int partners, int values) {
        int size = 0, count = 0, nvalues = 0;
        if (partners == 0) return false;
        if (gusinf(&partners, &size, &count, ier_) || (values != 0 && gusinf(&values, &size, &nvalues, ier_)))
            return true;
        for (int m = 1; m <= count; ++m) {
            host::be_i32 partner, value;
            if (gusrea(&partners, &m, &partner, ier_) || (m <= nvalues && gusrea(&values, &m, &value, ier_)))
                return true;
            if (!is_extracted(partner) || listed(first, partner)) continue;
            JointLink j{};
            j.part = first;
            j.partner = partner;
            j.value = value;
            int at = 0;
            if (guspus(joints_, &j, &at, ier_)) return true;
            listed_.insert(joint_key(first, partner));
        }
        return false;
    }

    const int* model_;
    const int* objects_;
    int* joints_;
    int* ier_;
    std::vector<Extracted> extracted_;
    std::unordered_set<int> flagged_;
    std::unordered_set<std::uint64_t> listed_;
};

}  // namespace
}  // namespace plntextr

extern "C" int rtblink(const int* model, const int* objects, int* joints, int* ier) {
    plntextr::JointScan scan(model, objects, joints, ier);
    return scan.run();
}
