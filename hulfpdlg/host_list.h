#pragma once
// A host list one routine holds: freed whatever path the routine leaves by, unless handed on.
#include <vector>

namespace hulfpdlg {

class HostList {
public:
    HostList() = default;
    // Takes over a list made elsewhere.
    explicit HostList(int handle) : handle_(handle) {}
    HostList(const HostList&) = delete;
    HostList& operator=(const HostList&) = delete;
    ~HostList() { reset(); }
    // Where a routine that makes a list puts it; a list held before is freed first.
    int* out() {
        reset();
        return &handle_;
    }
    int handle() const { return handle_; }
    // The list as an argument that is only read.
    const int* in() const { return &handle_; }
    // Hands the list on: the caller owns it from now on.
    int release() {
        const int h = handle_;
        handle_ = 0;
        return h;
    }
    // Frees the list now; a failure to free is dropped, the routine's error word is left alone.
    void reset();
    // The number of entries, 0 for no list, -1 when the host cannot tell.
    int count(int* ier) const;
    // Every handle of the list in order; none for no list.
    int handles(std::vector<int>& out, int* ier) const;

private:
    int handle_ = 0;
};

}  // namespace hulfpdlg
