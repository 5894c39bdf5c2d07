#pragma once
// What every routine of the module shares: its areas in host storage, the routine frame (the
// work-area mark inside the trace bracket) and the trace.
#include <cstddef>
#include <string_view>

#include "host/endian.h"
#include "host/errors/errors.h"
#include "host/mmsession/mmsession.h"

namespace mmdl {

// The one application key of the module's relation, data-record and meta-element calls: the
// meta model's number.
inline constexpr int kAppKey = host::mmsession::kMetaModel;
// The model numbers G7MADR hands its routine in place of a host model number: a model consulted
// outside the work area, and a temporary copy made current.
inline constexpr int kConsultMarker = -101, kTemporaryMarker = -102;

inline constexpr int kPlacementDoubles = 12;
inline constexpr double kIdentity[kPlacementDoubles] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// The swap-event area.
struct SwapEvent {
    host::be_f64 placement[kPlacementDoubles];
    host::be_i32 overlay;
    host::be_i32 number;
    host::be_i32 called;
    char event[10];
};
static_assert(sizeof(SwapEvent) == 118 && offsetof(SwapEvent, overlay) == 96 && offsetof(SwapEvent, event) == 108);

// The trace area: the switch, then the line.
struct TraceArea {
    host::be_i32 on;
    char line[128];
};
static_assert(sizeof(TraceArea) == 132);

// The initialised area list, carried for the host.
struct AreaList {
    host::be_i32 sizes[3];
    host::be_i32 spare[3];
    char names[80];
};
static_assert(sizeof(AreaList) == 104);

struct Areas {
    SwapEvent evtswpd;
    TraceArea trace;
    AreaList ldm3pa;
    host::be_i32 flag;  // the one slot of MDLFLAG
};

// The module's areas, made in host storage when the module is loaded.
Areas& areas() noexcept;

// The frame of a routine the host calls:
//   Frame f("MDLBORN", ier);
//   if (call(..., ier)) return f.fail();
//   return f.ok();
// fail() and warn() let the host decide (giufin): a withdrawn error gives 0.
class Frame {
  public:
    // options as the host bracket takes them: by default the name goes into the error context
    // and its parameters are cleared.
    Frame(std::string_view name, int* ier, unsigned options = host::Bracket::kNone) noexcept;
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    int ok() noexcept;
    // The failure exit: 1 when it stands, else 0.
    int fail() noexcept;
    int fail(int code) noexcept;
    // Done with the warning in ier: 2 when it stands, else 0.
    int warn() noexcept;

    std::string_view name() const noexcept { return bracket_.name().text(); }

  private:
    struct Mark {
        explicit Mark() noexcept;
        char bytes[host::mmsession::kMarkLen];
    };
    Mark mark_;
    host::Bracket bracket_;
    int* ier_;
};

// The trace of a routine: on() sets the switch from the host's debug service; line() prints a
// text while the switch is on.
class Trace {
  public:
    explicit Trace(std::string_view routine) noexcept;
    void line(std::string_view text) const noexcept;
    // The text followed by a number, as the trace shows codes.
    void line(std::string_view text, int value) const noexcept;
    bool on() const noexcept;

  private:
    host::Name8 routine_;
};

// Posts the error code with integer parameters and gives it (for `return f.fail(...)`).
int error(int code, std::initializer_list<int> ints) noexcept;

}  // namespace mmdl
