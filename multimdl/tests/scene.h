#pragma once
// A small multi-model scene built directly in the host's object graph, as the creation routines
// leave it: the management object, visu objects, model objects in their zone objects and the
// link objects between them (overlay -1, not loaded).
#include <array>
#include <vector>

#include "host/mmsession/models.h"
#include "host/mmsession/objects.h"
#include "host/mmsession/session_start.h"
#include "session_fixture.h"

namespace mmdl_test {

using Placement = std::array<double, 12>;
inline constexpr Placement kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
inline Placement shifted(double x, double y, double z) { return {1, 0, 0, 0, 1, 0, 0, 0, 1, x, y, z}; }

inline const host::Bound<int(const int*, const int*, const int*, const int*, const int*, const int*, int*)>
    mdlborn{"MULTIMDL", "MDLBORN"};
inline const host::Bound<int(const int*, const int*, const int*, const int*, int*)> mdlkill{"MULTIMDL", "MDLKILL"};
inline const host::Bound<int(const int*, int*, int*)> mdlkchk{"MULTIMDL", "MDLKCHK"};
inline const host::Bound<int(const int*, const int*, const int*, int*)> mdlinst{"MULTIMDL", "MDLINST"};
inline const host::Bound<int(const int*, const int*, int*)> mdlflag{"MULTIMDL", "MDLFLAG"};
inline const host::Bound<int(const int*, const int*, const double*, int*, int*)> mdlocre{"MULTIMDL", "MDLOCRE"};
inline const host::Bound<int(const int*, const int*, const int*, int*)> mdlolnk{"MULTIMDL", "MDLOLNK"};
inline const host::Bound<int(const int*, const int*, const int*, int*)> mdlodel{"MULTIMDL", "MDLODEL"};

inline int born(int number, int visu, int model_object, int* ier, int kill_mode = 1, int activation = 1) {
    const int value = 0;
    return mdlborn(&number, &visu, &kill_mode, &model_object, &activation, &value, ier);
}
inline int kill(int visu, int overlay, int mode, int* ier, int variable = 0) {
    return mdlkill(&visu, &variable, &overlay, &mode, ier);
}

namespace mm = host::mmsession;

struct Scene {
    static constexpr int kVisuType = 40, kVisuSubtype = 3;
    int manager = 0, default_visu = 0;

    Scene() {
        const mm::SessionFrame f = mm::start_session();
        manager = f.manager;
        default_visu = f.visu;
    }
    // A visu object that no host model shows yet.
    int visu() const { return mm::make_visu(); }
    // A zone object with its model memory.
    static int zone() {
        const int z = mm::make_object(42, 1);
        const int memory[1] = {7};
        mm::write_record(z, 401, memory, {});
        return z;
    }

    // A model object in a zone object of its own, with its placement.
    int model_object(const Placement& p = kIdentity) const {
        const int zone = mm::make_object(42, 1);
        const int memory[1] = {7};
        mm::write_record(zone, 401, memory, {});
        const int mo = mm::make_object(43, 1, 0, 0, zone);
        mm::write_record(mo, 2, {}, p);
        return mo;
    }

    // Links a model object into a visu object (after its last relation), not loaded.
    int link(int visu, int mo, const Placement& p = kIdentity) const {
        const int l = mm::make_object(44, 1, 4, 1000);
        mm::add_relation(l, visu, 3);
        mm::add_relation(mo, l, 3);
        mm::add_relation(visu, mo, 3);
        mm::write_record(l, 2, {}, p);
        const int minus_one = -1;
        mm::write_record(l, 3, std::span(&minus_one, 1), kIdentity);
        return l;
    }

    static std::vector<int> targets(int elem) {
        std::vector<int> t;
        for (const auto& [target, kind] : mm::relations(elem)) t.push_back(target);
        return t;
    }
    static int overlay_of(int link) {
        const auto v = mm::record_ints(link, 3);
        return v.empty() ? -99 : v[0];
    }
    static Placement placement_of(int link) {
        const auto d = mm::record_doubles(link, 3);
        Placement p{};
        if (d.size() == 12) std::copy(d.begin(), d.end(), p.begin());
        return p;
    }
};

// An event as the fake event routine records it.
inline std::string ev(const char* name, int number, int object) {
    return std::string(name) + " " + std::to_string(number) + " " + std::to_string(object);
}

// A session with the site's event routine in place and the management object made.
class SceneTest : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        install_event_routine();
        scene = Scene();
    }

    Scene scene;
};

}  // namespace mmdl_test
