// Events: simple events go to the site's event routine, called by name; a model swap goes to
// every module registered for it with the daemon service.
#include <cstring>

#include "host/binder/call_by_name.h"
#include "host/callconv.h"
#include "multimdl/frame.h"
#include "multimdl/multimdl.h"

namespace {

constexpr int kEventsOff = 78;  // session variable: 1 once the event routine was not reachable
const host::Name8 kLibrary("STEPLIB");

}  // namespace

extern "C" {

int popevt(const char* event, const int* number, const int* object, int* ier, std::size_t event_len) {
    mmdl::Frame f("POPEVT", ier);
    static const int kRead = 1, kWrite = 2, kOne = 1;
    int off = 0;
    ldmvdyn(&kEventsOff, &kRead, &off);
    if (off != 0) return f.ok();
    // The event routine reads its 8 characters; a shorter argument is passed padded.
    host::Name8 name(host::CharArg(event, event_len).raw());
    static const host::Name8 load("HMZ17G"), entry("OFMEVT");
    static const int nargs = 4;
    void* const args[] = {name.data(), const_cast<int*>(number), const_cast<int*>(object), ier};
    int called = 0;
    lmcall(load.data(), &called, kLibrary.data(), entry.data(), &nargs, args, load.size(), kLibrary.size(),
           entry.size());
    if (called != 0) {
        ldmvdyn(&kEventsOff, &kWrite, const_cast<int*>(&kOne));
        *ier = 0;
        return f.ok();
    }
    return *ier != 0 ? f.fail() : f.ok();
}

int evtswpx(const int* phase, const int* number, const int* overlay, const double* placement, const int* value,
            int* called, int* ier) {
    mmdl::Frame f("EVTSWPX", ier);
    mmdl::SwapEvent& e = mmdl::areas().evtswpd;
    e.called = 0;
    *called = 0;
    e.overlay = *overlay;
    e.number = *number;
    const char* name = *phase == 0 ? "SWAP_BEFOR" : *phase == 1 ? "SWAP_AFTER" : nullptr;
    if (!name) return f.ok();
    std::memcpy(e.event, name, sizeof e.event);
    for (int i = 0; i < mmdl::kPlacementDoubles; ++i) e.placement[i] = placement[i];
    static const host::Name8 daemon("MDLSWAP");
    if (demons(daemon.data(), phase, swpdem, value, ier, daemon.size())) return f.fail();
    *called = e.called;
    return f.ok();
}

int swpdem(const char* module, const int*, int* reached, int* ier, std::size_t module_len) {
    *ier = 0;
    *reached = 1;
    mmdl::SwapEvent& e = mmdl::areas().evtswpd;
    // The swap routine takes native words: the area's values are copied out for the call.
    int number = e.number, overlay = e.overlay;
    double placement[mmdl::kPlacementDoubles];
    for (int i = 0; i < mmdl::kPlacementDoubles; ++i) placement[i] = e.placement[i];
    // A name longer than a load name is no module's: cut, it could name another one.
    const auto load = host::Name8::make(host::CharArg(module, module_len).raw());
    if (!load) {
        *reached = 0;
        return host::kOk;
    }
    static const host::Name8 entry("EVTSWP");
    static const int nargs = 5;
    void* const args[] = {&number, e.event, &overlay, placement, ier};
    int code = 0;
    lmcall(load->data(), &code, kLibrary.data(), entry.data(), &nargs, args, load->size(), kLibrary.size(),
           entry.size());
    if (code != 0)
        *reached = 0;
    else
        e.called = e.called + 1;
    return *ier != 0 ? host::kFailed : host::kOk;
}

}  // extern "C"
