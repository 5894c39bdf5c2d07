// Command texts from outside through the analysis of a command: sub-commands cut out, variables
// substituted, tokens found and each analysed by its command word, with no database behind.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "qdbfront/cmdlang/cmdlang.h"
#include "qdbfront/cmdlang/internal.h"
#include "qdbfront/cmdlang/tests/command_fixture.h"
#include "qdbfront/runtime/runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 20000) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    cmdtest::CurrentCommand cmd(text, cmdtest::count_subcommands(text));
    int ier = 0;
    gsordi(&ier);
    gsorda(&ier);
    gspltc(&ier);
    gsacmd(&ier);
    gspltd(&ier);
    // The temporary global pools are promoted only by an execution: each input starts without them.
    for (const char* p : {"$GLOBAL_TEMP               ", "$GLOBAL_DM_TEMP            "}) {
        int rc = 0;
        dbswdr(p, &rc, 27);
    }
    gsclr1();
    return 0;
}
