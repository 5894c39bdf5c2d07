#include "session_fixture.h"

namespace mmdl_test {
namespace {

int event_failure = 0;

extern "C" int fake_ofmevt(const char* event, const int* number, const int* object, int* ier) {
    events().push_back(std::string(event, 8) + " " + std::to_string(*number) + " " + std::to_string(*object));
    *ier = event_failure;
    return event_failure != 0;
}

}  // namespace

std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}

void install_event_routine(int fail_with) {
    event_failure = fail_with;
    host::binder::register_routine("HMZ17G", "OFMEVT", reinterpret_cast<void*>(&fake_ofmevt));
}

}  // namespace mmdl_test
