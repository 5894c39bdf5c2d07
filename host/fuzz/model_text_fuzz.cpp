// Feeds arbitrary text to the model description reader; a model it builds must hold together and
// come back word for word through a model file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/model/model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    const auto m = host::model::build(std::string_view(reinterpret_cast<const char*>(data), size), &why);
    if (!m) {
        if (!why.starts_with("line ")) __builtin_trap();
        return 0;
    }
    const auto back = host::model::read_image(host::model::image(*m), &why);
    if (!back || back->ges != m->ges || back->indexe != m->indexe || back->data != m->data) __builtin_trap();
    (void)host::model::print(*back);
    return 0;
}
