// The piping panels' list reset, shared by the panel callbacks.
#include "host/callconv.h"
#include "host/dialogue/fields.h"
#include "host/piping/piping.h"
#include "pipspc/pipspc.h"

extern "C" int pclluv(const int* panel, const int* list, int* ier) {
    *ier = 0;
    char names[5 * 8];
    if (pu9nxl(panel, list, names, ier, sizeof names)) return host::kOk;
    const char* selection = names + 3 * 8;
    const int eight = 8, none = 0;
    if (pu7pvi1(selection, &eight, &none, ier, 8)) return host::kOk;
    if (hmkhlt(selection, ier, 8)) return host::kOk;
    int id = 0;
    if (gmiqid(&eight, selection, &id, ier, 8)) return host::kOk;
    gmomdr(&id, ier);
    return host::kOk;
}
