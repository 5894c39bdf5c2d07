#pragma once
// What the files of the session services share.

#include <cstdint>
#include <memory>
#include <initializer_list>

#include "host/callconv.h"
#include "host/errors/errors.h"
#include "host/model/model.h"

namespace host::mmsession {

// Posts the error with integer parameters and fails.
inline int refuse(int* ier, int code, std::initializer_list<int> ints = {}) {
    return host::fail(ier, host::post_error(code, {}, ints));
}

// Whether a descriptor area is open; a zone object's description item defined from one.
bool area_open(std::int64_t area);
bool define_description(int zone, int item, std::int64_t area, int* ier);
// Takes out of the model table the model that the reference services loaded for a zone object,
// unless the session has since taken that number for a model of its own.
void release_zone_model(int zone);

// Whether a host model number holds a zone object's model memory that no number shows.
bool memory_model(int number);

// Puts a model into a free host model number without changing the current model; 0 when the
// table is full.
int put_loaded_model(std::unique_ptr<host::model::Model> m);

// A zone object's model brought into a host model number as its active model: a copy of the
// zone's memory when that lies in another slot, else what the zone's origin holds (nothing when
// the memory is already the number or nothing is stored). `from` is the slot the memory leaves,
// 0 when it stays (the slot is a number the session shows itself).
struct BroughtModel {
    std::unique_ptr<host::model::Model> model;
    int from = 0;
    bool settle = false;  // the number becomes the zone's memory
};
// True with the error posted when the origin is damaged.
bool bring_zone_model(int zone, int number, BroughtModel* out, int* ier);
// After the brought model is in the number: the number is the zone's memory, the slot left freed.
void settle_zone_model(int zone, int number, const BroughtModel& b);
// The zone's memory no longer names the number (its model left it, or another went in).
void forget_zone_memory(int zone, int number);
// No overlay's model object keeps a free number as memory: its copy there was deleted.
void forget_overlay_memory(int number);

void reset_session();
void reset_references();
void reset_work_area();
void reset_daemons();
void reset_trace();
void reset_objects();
void reset_models();
void reset_screens();
void reset_headers();
void reset_element_models();

}  // namespace host::mmsession
