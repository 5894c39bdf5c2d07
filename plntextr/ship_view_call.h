#pragma once
// What the ship discipline's view callbacks share: the view's preparation (axis system, plane
// element, normal, type and face-on tolerance, the new object and symbol lists of the work area),
// the ship object list built from the extraction entries, the replacement pairs handed back and
// the end (axis system restored, area rewritten, error context closed).
#include <cstddef>

#include "plntextr/extraction_records.h"
#include "plntextr/plant_frame.h"

namespace plntextr {

class ShipViewCall {
  public:
    ShipViewCall(const char* routine, const int* model, const int* view, const int* entries, int* output, int* ier);

    // The view's preparation; false when the callback is to end at once (nothing to do, or it
    // went to the error end: see ended()).
    bool prepare();
    // The ship object list from the extraction entries; the sub-plate rule takes a sub-plate's
    // extract flag from its ship type. False on a failure for the error end.
    bool build_objects(bool subplate_rule);
    // The replacement pairs, then the plane element erased. False on a failure.
    bool output_pairs();
    // The end of the callback, after a failure: reported under the routine's name.
    int error_end();
    int finish();

    bool drawing() { return area().active != 0 && !isometric_; }
    bool ended() const { return ended_; }
    int* ier() const { return f_.ier(); }
    const int* model() const { return model_; }
    const int* view() const { return view_; }
    const int& plane() const { return plane_; }
    const double* normal() const { return normal_; }
    const double& tolerance() const { return tolerance_; }
    WorkArea& area() { return f_.state().area; }

  private:
    bool select(const ElementEntry& e, bool subplate_rule);
    // The object, symbol and pattern lists this call made, freed when the area could not hold them.
    void release_made();

    CallbackFrame f_;
    const int* model_;
    const int* view_;
    const int* entries_;
    int* output_;
    bool area_read_ = false, isometric_ = false, ended_ = false, made_symbols_ = false;
    int saved_axis_ = 0, plane_ = 0, patterns_at_entry_ = 0, objects_at_entry_ = 0, symbols_at_entry_ = 0;
    double normal_[3] = {}, tolerance_ = 0.0;
    char kept_group_[8];
};

}  // namespace plntextr
