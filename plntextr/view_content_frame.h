#pragma once
// The frame the 2D content callbacks of a view share around their own steps: the start opens the
// error context, reads the work area, makes the output list, reads the set-up's class and the
// graphic replacement keys and puts the current axis system aside; the end puts the axis system
// back and frees the call's lists with reporting off.
#include <functional>
#include <initializer_list>
#include <optional>

#include "plntextr/extraction_patterns.h"
#include "plntextr/extraction_records.h"
#include "plntextr/plant_frame.h"

namespace plntextr {

class ViewContentFrame {
  protected:
    ViewContentFrame(const Discipline& d, const char* routine, CallbackState& st, const int* model, const int* view,
                     const int* inlist, const int* grvlist, int* outlist, int* ier)
        : f_(d, model, routine, st, ier), model_(model), view_(view), inlist_(inlist), grvlist_(grvlist),
          outlist_(outlist) {}

    ~ViewContentFrame() = default;

    // The start of run(): the callback's answer when it ends here, or nothing with count entries of
    // size bytes to handle.
    std::optional<int> start(int* size, int* count);
    // The callback's own end after a host failure, and its end.
    virtual int stop() = 0;
    virtual int finish() = 0;
    // The axis system back and the call's lists, with those given, freed with reporting off; then
    // also, still with reporting off.
    void release(std::initializer_list<int*> more, const std::function<void()>& also = {});

    int* ier() const { return f_.ier(); }
    WorkArea& area() { return f_.state().area; }
    PatternReads patterns() { return PatternReads(model_, area().patstk, ier()); }

    // The position of the first record of a list whose first word is value; 0 when none.
    int find_by_first_word(int list, int value, int* position);
    int push_word(int list, int value);
    int count_of(int list, int* count);

    CallbackFrame f_;
    const int* model_;
    const int* view_;
    const int* inlist_;
    const int* grvlist_;
    int* outlist_;
    bool area_read_ = false;
    int patterns_at_entry_ = 0;
    char setup_class_[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    int saved_axis_ = 0, keys_ = 0, values_ = 0, visible_ = 0, hidden_ = 0;
    int annotated_ = 0, annotated_types_ = 0, annotated_firsts_ = 0, pile_ = 0;
};

}  // namespace plntextr
