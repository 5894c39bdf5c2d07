// Stopping the toolkit: every label it still holds is dropped.
#include <string_view>

#include "host/callconv.h"
#include "host/dmtrace/dmtrace.h"
#include "pdstream/pdstream.h"
#include "pdstream/tables.h"
#include "pdstream/trace.h"

extern "C" {

int dmtkof() {
    using namespace pdstream;
    static host::dmtrace::Block b = host::dmtrace::block("DMTKOF");
    const Traced t(b);
    int unit = 0, in = 0, out = 0, loc = 0, dump = 0;
    dmtrqe(&unit, &in, &out, &loc, &dump);
    for (int k = 1; k <= kLabelSlots; ++k) {
        char name[kLabelName], kind[kLabelKind];
        int handle = 0, ier = 0;
        dmlico(&k, name, &handle, kind, kLabelName, kLabelKind);
        if (host::rtrim(std::string_view(name, kLabelName)).empty()) continue;
        if (t.level() > 0 && loc > 0) t.text("<LOC: DESTRUCTION LABEL >", name, kLabelName);
        // The failing label's error stays pending for the caller.
        if (dmlbde(name, &ier, kLabelName)) return t.exit(1, &ier);
    }
    const int ok = 0;
    return t.exit(0, &ok);
}

}  // extern "C"
