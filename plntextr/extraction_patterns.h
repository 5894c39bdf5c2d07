#pragma once
// Extraction settings per object type, read through the framework with the discipline's pattern
// list, and the rules built on them that several callbacks share.
#include <string>
#include <string_view>

#include "host/endian.h"

namespace plntextr {

class PatternReads {
  public:
    PatternReads(const int* model, host::be_i32& patstk, int* ier) : model_(model), patstk_(patstk), ier_(ier) {}
    // The value; false with ier set when the read failed.
    bool read(std::string_view type, std::string_view attribute, void* value);
    // Reads that the callbacks survive: a failure is rolled back, ier cleared, the default taken.
    int integer(std::string_view type, std::string_view attribute);
    double real(std::string_view type, std::string_view attribute);
    std::string text(std::string_view type, std::string_view attribute);
    // The small-pipe rule: with "RTPSMLPI" 1, an object whose size is below "RTPSMLSZ" is drawn
    // single line; a size that cannot be read is taken as the limit.
    void small_pipe_rule(int object, std::string_view type, std::string* rep);

  private:
    void tolerate();
    const int* model_;
    host::be_i32& patstk_;
    int* ier_;
};

// Whether a type name is base or one of its subtypes.
bool is_subtype(std::string_view type, std::string_view base);

}  // namespace plntextr
