#include "kxelib/mda/mda_int.h"

void mda__CallEntityCallbacks(const MDA_MODEL& model, int event, MDA_PTR ptr) {
    for (const MDA_CALLBACK_NODE* node = model.entity_callbacks[event]; node != nullptr;
         node = node->next) {
        node->function(event, &ptr);
    }
}
