// vlkmhdr: writes the source of a module's header from its module definition.
//   vlkmhdr <module.def> <output.cpp>
// The output defines, with C linkage, the header image `vlk_module_header`, its size, the
// symbol of the start routine (start and batch modules) and the table of the routines the
// definition names with their argument counts (`vlk_module_routines`). The build time is SOURCE_DATE_EPOCH when
// that is set.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "host/frame/module_header.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vlkmhdr <module.def> <output.cpp>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "vlkmhdr: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto spec = host::frame::parse_definition(text.str(), &error);
    if (!spec) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 1;
    }
    spec->built = host::frame::build_time();
    const auto image = host::frame::build_header(*spec);

    std::ostringstream out;
    auto bytes = [&](const char* symbol, const std::vector<std::uint8_t>& b) {
        out << "VLK_MODULE_DATA extern const unsigned char " << symbol << "["
            << b.size() << "] = {";
        for (std::size_t i = 0; i < b.size(); ++i) out << (i % 16 ? " " : "\n    ") << unsigned(b[i]) << ",";
        out << "\n};\n";
    };
    out << "// Module header of " << spec->name.text() << ", written by vlkmhdr from "
        << argv[1] << ". Do not edit.\n#include <cstddef>\n\n"
        // The binder reads each symbol's size: clang's AddressSanitizer would pad these with
        // its red zones.
        << "#if defined(__clang__)\n"
        << "#define VLK_MODULE_DATA __attribute__((visibility(\"default\"), no_sanitize(\"address\")))\n"
        << "#else\n#define VLK_MODULE_DATA __attribute__((visibility(\"default\")))\n#endif\n\n"
        << "extern \"C\" {\n";
    bytes("vlk_module_header", image);
    out << "VLK_MODULE_DATA extern const std::size_t vlk_module_header_size = "
        << image.size() << ";\n"
        << "VLK_MODULE_DATA extern const char vlk_module_start[] = \""
        << spec->start << "\";\n";
    bytes("vlk_module_routines", host::frame::build_routine_table(*spec));
    out << "}\n";

    // Write only when changed, so an unchanged module does not relink.
    std::ifstream old(argv[2]);
    std::stringstream prev;
    if (old) prev << old.rdbuf();
    if (!old || prev.str() != out.str()) {
        std::ofstream o(argv[2], std::ios::trunc);
        o << out.str();
        if (!o) {
            std::cerr << "vlkmhdr: cannot write " << argv[2] << "\n";
            return 1;
        }
    }
    return 0;
}
