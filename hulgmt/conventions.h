#pragma once
// What every routine of the library shares: the failure trace, host stacks and temporary
// elements released on every path, and the host codes of elements already gone.
#include <string_view>
#include <vector>

namespace hulgmt {

// Host element type codes the library dispatches on.
namespace type {
inline constexpr int kPoint = 1, kLine = 2, kCurve = 3, kPlane = 4, kSurface = 5, kFace = 6, kVolume = 7,
                     kSkin = 13, kSolidSurface = 16, kSolid = 17, kCircle = 20, kEllipse = 21, kParabola = 22,
                     kHyperbola = 23, kComposite = 24, kBodySolid = 36, kSupport47 = 47, kDrawCurve = 89;
}  // namespace type

// The relation selector of the elements built on an element (girprs, gircas).
inline constexpr int kBuiltOn = 4;

// The trace line of a failing routine ("literal" then ier), written only while the ship-structure
// debug switch is on.
void trace_failure(const char* literal, int ier);

// Codes of an element already gone: when its type is read, and when it is erased. This host
// reports a vanished element as its own "no such element" besides the codes named for it.
bool gone_when_read(int ier) noexcept;
bool gone_when_erased(int ier) noexcept;

// The name of a transformation element made for one move: 72 blanks.
inline constexpr std::string_view kUnnamedTransformation =
    "                                                                        ";

// The size of an element handle in a host stack.
inline constexpr int kHandleBytes = 4;

// The entry count of a host stack of 4-byte entries (handle 0: none, count 0); a stack of another
// entry size is refused (kBadLength), its entries would not fit a handle.
bool handle_stack_count(int handle, int* count, int* ier);

// The entries of a host stack of 4-byte entries that the caller keeps (handle 0: none); a stack of
// another entry size is refused (kBadLength), its entries would not fit a handle.
bool stack_entries(int handle, std::vector<int>& out, int* ier);

// A host stack of 4-byte entries owned by the routine that made it, freed (scratch error) when it
// goes out of scope unless released to a callee that frees it.
class OwnedStack {
public:
    OwnedStack() = default;
    explicit OwnedStack(int handle) noexcept : handle_(handle) {}
    OwnedStack(const OwnedStack&) = delete;
    OwnedStack& operator=(const OwnedStack&) = delete;
    ~OwnedStack() { free(); }
    int* out() noexcept { return &handle_; }
    int handle() const noexcept { return handle_; }
    const int* get() const noexcept { return &handle_; }
    // The handle, no longer owned here.
    int release() noexcept {
        const int h = handle_;
        handle_ = 0;
        return h;
    }
    void free() noexcept;
    // Its entries (a failing read fails with the host code).
    bool entries(std::vector<int>& out, int* ier) const;

private:
    int handle_ = 0;
};

// An element the routine made for its own use, erased (scratch error) on every path unless kept.
class Temporary {
public:
    explicit Temporary(int model) noexcept : model_(model) {}
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary() { erase(); }
    int* out() noexcept { return &elem_; }
    int get() const noexcept { return elem_; }
    const int* ptr() const noexcept { return &elem_; }
    int keep() noexcept {
        const int e = elem_;
        elem_ = 0;
        return e;
    }
    void erase() noexcept;

private:
    int model_;
    int elem_ = 0;
};

// Erases an element (0 is passed by) with a scratch error variable.
void erase_quietly(int model, int elem) noexcept;

// The curve a routine works on: the given one, or a temporary single curve that the host makes
// from it (gsctmp) and that is erased on every path. With kComposite only a composite curve is
// replaced; with kAllButCurve every element but a curve (3) is.
class WorkCurve {
public:
    enum Policy { kComposite, kAllButCurve };
    explicit WorkCurve(int model) noexcept : temporary_(model), model_(model) {}
    // True on failure (ier set).
    bool make(int curve, Policy policy, int* ier);
    int get() const noexcept { return curve_; }
    const int* ptr() const noexcept { return &curve_; }
    int type() const noexcept { return type_; }
    void erase() noexcept { temporary_.erase(); }

private:
    Temporary temporary_;
    int model_;
    int curve_ = 0, type_ = 0;
};

// The three coordinates of a point element.
bool read_point(int model, int point, double* xyz, int* ier);

// The model tolerances in the host's order.
struct Tolerances {
    double curve = 0, point = 0, infinite = 0, sag = 0, distance = 0;
};
bool read_tolerances(int model, Tolerances& t, int* ier);

// The middle between a curve's start and end positions (span index and parameter each): across
// spans half the sum of index plus parameter, split into its whole span and the rest.
void middle_position(const int spans[2], const double parameters[2], int& span, double& parameter);

}  // namespace hulgmt
