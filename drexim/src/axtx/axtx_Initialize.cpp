// Start of a translator run: the library, the configuration, the models, the working lists and
// the mapping tables. A message of a trapped class ends it with the class's status.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "axtx/axtx_map.h"
#include "axtx/axtx_run.h"
#include "aopr/aopr.h"
#include "axtx/axtx_utils.h"
#include "dxf/dxfi.h"
#include "host/model/routines.h"
#include "kxelib/cfg/cfg.h"
#include "kxelib/fmt/fmt.h"
#include "kxelib/gdx/gdx.h"
#include "kxelib/ugn/ugn.h"

int axtx_DXFModel = -1;
int axtx_VELKAModel = -1;
int axtx_GDXModel = -1;
char axtx_ConfigFile[256] = "";
// An import replaces all eight values in SetTolerances; an export replaces the first six and
// leaves the two arc limits as they are.
double axtx_TOLCV = 0.1, axtx_TOLPT = 0.001, axtx_TOLIN = 100000.0, axtx_SAG = 0.03,
       axtx_DIST = 20.0, axtx_MDLDIM = 100000.0, axtx_MinArcRad = 0.05, axtx_MinArcLen = 0.01;
OLM_LIST* axtx_EntityList = nullptr;
OLM_LIST* axtx_ModelEntityList = nullptr;
OLM_LIST* axtx_ModelLeaderList = nullptr;
OLM_LIST* axtx_PaperEntityList = nullptr;
OLM_LIST* axtx_ViewportList = nullptr;
OLM_LIST* axtx_LayerList = nullptr;
OLM_LIST* axtx_MapInfo = nullptr;
OLM_LIST* axtx_BlockList = nullptr;
OTM_TREE* axtx_BlockTree = nullptr;

namespace {

// Turns the class of a trapped message into the status that axtx_Initialize returns. A step that
// fails without a trap returns its own message code instead, so callers can meet both kinds of
// number.
int TrapStatus(KXX_CODE exception) {
    switch (exception) {
        case KXX_EXC_MEMORY: return 2;
        case KXX_EXC_FILEIO: return 1;
        case AXTX_EXC_FILE: return 3;
        default: return 4;
    }
}

// The recovery point exists only while initialisation runs; later the classes are not trapped.
bool g_recovery = false;

// Leaves the message call by an exception that axtx_Initialize catches. With g_recovery off it
// returns normally, because no catch would be waiting for the jump.
int Trap(KXX_CODE exception, KXX_CODE code) {
    if (!g_recovery) return 0;
    throw MPM_JUMP{exception, code};
}

void RegisterTraps() {
    // Without the tree no handler is installed, and a failing step then reports through its return
    // code alone.
    if (!mpm__ExceptionTree) return;
    for (KXX_CODE e : {KXX_EXC_MEMORY, KXX_EXC_FILEIO, AXTX_EXC_FILE, AXTX_EXC_SETUP}) {
        // The shared mpm__Exception only serves as the template for the insertion; the handler is
        // set on the record that otm_AddObject hands back.
        mpm__Exception.exception = e;
        if (auto* r = static_cast<MPM_EXCEPTION*>(
                otm_AddObject(0, mpm__ExceptionTree, &mpm__Exception))) {
            r->handler = Trap;
        }
    }
}

// A named list of 4-byte items: its name lives in a buffer in the user slot.
OLM_LIST* NamedList(std::size_t size, const char* name) {
    OLM_LIST* list = olm_CreateList(0, size, 10, nullptr);
    // A null list is passed on unnamed, for CreateLists to report.
    if (list != nullptr && name != nullptr) list->user = strdup(name);
    return list;
}

// Texts the configuration routines hand over, freed however the parse ends (a trapped message
// leaves it by an exception).
struct FreeText {
    void operator()(char* p) const { std::free(p); }
};
using OwnedText = std::unique_ptr<char, FreeText>;
// The temporary configuration text is removed however the parse ends.
struct RemoveFile {
    // Set only for the file this run generates, so that a configuration file named on the command
    // line is not deleted.
    bool armed = false;
    ~RemoveFile() {
        if (armed) std::remove(axtx_ConfigFile);
    }
};

// Rewrites the argument words and parses them after the declarations or the named file.
KXX_CODE ParseConfiguration(int argc, const char* const* argv) {
    // An option's value is written between quotes into the configuration text: a quote, a line
    // break or a final backslash would end it early and let the rest be read as other parameters.
    for (int i = 1; i + 1 < argc; ++i) {
        // A word beginning with '-' is an option and the word after it its value, which is then
        // skipped. In "-mode -a -b" the word "-a" is checked as a value and the scan goes on at
        // "-b".
        if (argv[i] == nullptr || argv[i][0] != '-' || argv[i + 1] == nullptr) continue;
        const std::string_view value(argv[i + 1]);
        if (value.find_first_of("\"\r\n") != std::string_view::npos ||
            (!value.empty() && value.back() == '\\')) {
            return mpm__SetError(MPM_ISSUENOW, AXTX_PARAM_ERR, MPM_ERROR, argv[i]);
        }
        ++i;
    }
    char* command_raw = nullptr;
    char* file_raw = nullptr;
    const KXX_CODE processed =
        cfg_ProcessCommandLine(0, argc, argv, &vlkcfg_ddf, &command_raw, &file_raw);
    // Ownership is taken before the status is tested, so that both texts are freed on the failing
    // return too.
    const OwnedText command_text(command_raw), file_words(file_raw);
    if (processed != 0) return processed;
    RemoveFile temporary;
    KXX_CODE code = 0;
    // With no file named, the declarations are written to a temporary file that is parsed in its
    // place.
    if (file_words == nullptr) {
        std::snprintf(axtx_ConfigFile, sizeof axtx_ConfigFile, "%s", ugn_TempFile());
        // Armed before the text is written, so that a failed or trapped write also removes what it
        // left.
        temporary.armed = true;
        code = axtx_GetDclsParameters(axtx_ConfigFile);
    } else {
        std::snprintf(axtx_ConfigFile, sizeof axtx_ConfigFile, "%s", file_words.get());
    }
    std::int32_t model = 0;
    if (code == 0) {
        code = cfg_ParseFile(0, &vlkcfg_ddf, axtx_ConfigFile, command_text.get(), &model);
    }
    // Published only after a successful parse; until then the slot keeps the -1 from
    // axtx__InitGlobalVars.
    if (code == 0) axtx_CfgModel = model;
    return code;
}

// Returns the record of the section of kind tf, or null when it is absent or cannot be locked. The
// entity's handle goes to *ptr, because the import and export checks take it beside the record.
// Record must be the type belonging to tf, since the cast is unchecked.
template <typename Record>
Record* SectionOf(MDA_TF tf, MDA_PTR* ptr) {
    *ptr = 0;
    void* entity = nullptr;
    if (cfg_GetConfigEntity(axtx_CfgModel, tf, ptr) != 0 || *ptr == 0) return nullptr;
    if (mda_LockEntity(0, *ptr, &entity) != 0) return nullptr;
    mda_UnlockEntity(0, *ptr);  // the parser keeps its entities in memory
    return static_cast<Record*>(entity);
}

KXX_CODE ReadSections() {
    MDA_PTR ptr = 0;
    // Static because axtx_CfgInitialize goes on pointing at it after the return; it is cleared at
    // each use so that nothing from an earlier run shows through.
    static VLKCFG_INITIALIZE empty_init{};
    axtx_CfgInitialize = SectionOf<VLKCFG_INITIALIZE>(AXTX_TF_INITIALIZE, &ptr);
    if (axtx_CfgInitialize == nullptr) {
        empty_init = VLKCFG_INITIALIZE{};
        axtx_CfgInitialize = &empty_init;  // counts as a section without parameters
    }
    if (KXX_CODE code = axtx__InitializeInitParams(axtx_CfgInitialize); code != 0) return code;
    axtx_CfgGeneral = SectionOf<VLKCFG_GENERAL>(AXTX_TF_GENERAL, &ptr);
    // The general section is the one without a fallback: a missing initialize section is replaced
    // by an empty record, and a missing import or export section by its defaults.
    if (axtx_CfgGeneral == nullptr) {
        return mpm__SetError(MPM_ISSUENOW, AXTX_MISSING_CONFIGURATION, MPM_FATAL);
    }
    if (KXX_CODE code = axtx__InitializeGeneralParams(axtx_CfgGeneral); code != 0) return code;
    // One of the input and output records is set and the other is null. A direction other than
    // "import" takes the export path below.
    if (axtx__CheckDirection("import")) {
        axtx_CfgOutput = nullptr;
        axtx_CfgInput = SectionOf<VLKCFG_IMPORT>(AXTX_TF_IMPORT, &ptr);
        // The default routine also points axtx_CfgInput at the section it creates; SetTolerances
        // later reads curve_tol through that pointer without a null test.
        if (axtx_CfgInput == nullptr) return axtx__UseDefaultImportParams(&ptr);
        return axtx__InitializeImportParams(ptr, axtx_CfgInput);
    }
    axtx_CfgInput = nullptr;
    axtx_CfgOutput = SectionOf<VLKCFG_EXPORT>(AXTX_TF_EXPORT, &ptr);
    if (axtx_CfgOutput == nullptr) return axtx__UseDefaultExportParams(&ptr);
    return axtx__InitializeExportParams(ptr, axtx_CfgOutput);
}

KXX_CODE AllocateModels() {
    MDA_MODEL_INFO info{};
    mda_GetModelDefaults(0, &info);
    dxfi_InitModelInfo(0, &info);
    info.backptrs = 1;
    std::snprintf(info.name, sizeof info.name, "DXF Model");
    mda_AllocateModel(0, &info, &axtx_DXFModel);
    MDA_MODEL_INFO velka{};
    mda_GetModelDefaults(0, &velka);
    velka.ddf = &vlkdat_ddf;
    velka.backptrs = 1;
    std::snprintf(velka.name, sizeof velka.name, "VELKA Model");
    mda_AllocateModel(0, &velka, &axtx_VELKAModel);
    // The GDX library is initialised before its model is described and allocated, and the
    // tolerances come last because they need the slot number just assigned.
    if (KXX_CODE code = gdx_Initialize(); code != 0) return code;
    MDA_MODEL_INFO gdx{};
    mda_GetModelDefaults(0, &gdx);
    if (KXX_CODE code = gdx_InitModelInfo(0, &gdx); code != 0) return code;
    if (KXX_CODE code = mda_AllocateModel(0, &gdx, &axtx_GDXModel); code != 0) return code;
    return gdx_InitTolerances(0, axtx_GDXModel);
}

KXX_CODE SetTolerances() {
    if (axtx__CheckDirection("import")) {
        // Import tolerances are all scaled from curve_tol: 0.1 gives 0.001 for axtx_TOLPT, 100000
        // for axtx_TOLIN, 0.03 for axtx_SAG and 10000 for axtx_MDLDIM. The last is a tenth of
        // axtx_TOLIN, as in the export branch.
        const double t = axtx_CfgInput->curve_tol;
        axtx_TOLCV = t;
        axtx_TOLPT = t * 0.01;
        axtx_TOLIN = t * 1000000;
        axtx_SAG = t * 0.3;
        axtx_DIST = t * 200;
        axtx_MDLDIM = t * 100000;
        axtx_MinArcRad = t * 0.5;
        axtx_MinArcLen = t * 0.1;
        return 0;
    }
    // A scratch model has to be loaded before girtol asks for its tolerances; otherwise girtol
    // reads the model already in axtx_VlkModel.
    if (axtx_Deallocate == 1) {
        if (KXX_CODE code = axtx__LoadVELKA(axtx_VlkModel, axtx_CfgInitialize->dlname,
                                            axtx_CfgInitialize->velka_model);
            code != 0) {
            return code;
        }
    }
    int ier = 0;
    if (girtol(&axtx_VlkModel, &axtx_TOLCV, &axtx_TOLPT, &axtx_TOLIN, &axtx_SAG, &axtx_DIST,
               &ier) != 0 ||
        ier != 0) {
        return mpm__SetError(MPM_ISSUENOW, AXTX_VLKGEO_GENERIC_ERROR, MPM_ERROR, ier, "girtol",
                             "axtx_Initialize");
    }
    axtx_MDLDIM = axtx_TOLIN * 0.1;
    return 0;
}

KXX_CODE CreateLists() {
    axtx_DetailStack = olm_CreateList(0, 4, 1, nullptr);
    axtx_DittoStack = olm_CreateList(0, 96, 1, nullptr);
    axtx_EntityList = olm_CreateList(0, 112, 10, nullptr);
    axtx_ModelEntityList = NamedList(4, "MODEL_SPACE");
    axtx_ModelLeaderList = NamedList(4, "MODEL_SPACE");
    axtx_PaperEntityList = NamedList(4, "PAPER_SPACE");
    axtx_ViewportList = NamedList(4, "VIEWPORTS");
    axtx_LayerList = NamedList(16, "LAYERS");
    axtx_MapInfo = olm_CreateList(0, 4, 10, nullptr);
    // Here the user slot carries a zeroed block of 96 bytes, not a name as in the lists from
    // NamedList.
    if (axtx_MapInfo != nullptr) axtx_MapInfo->user = std::calloc(1, 96);
    // axtx_CmpBlock reads bytes 12 to 15 of each record, so the 16-byte record size and that
    // offset must change together.
    axtx_BlockTree = otm_CreateTree(0, 16, axtx_CmpBlock, nullptr);
    // Creation runs through without tests, and the ten results are checked here together.
    // axtx_BlockList is not among them, as it is not made here.
    for (const void* made : {static_cast<const void*>(axtx_DetailStack),
                             static_cast<const void*>(axtx_DittoStack),
                             static_cast<const void*>(axtx_EntityList),
                             static_cast<const void*>(axtx_ModelEntityList),
                             static_cast<const void*>(axtx_ModelLeaderList),
                             static_cast<const void*>(axtx_PaperEntityList),
                             static_cast<const void*>(axtx_ViewportList),
                             static_cast<const void*>(axtx_LayerList),
                             static_cast<const void*>(axtx_MapInfo),
                             static_cast<const void*>(axtx_BlockTree)}) {
        if (made == nullptr) return mpm__SetError(MPM_ISSUENOW, AXTX_MALLOC_ERR, MPM_ERROR);
    }
    return 0;
}

// Runs the steps in order of dependence and stops at the first nonzero code. The sections come
// from the parsed model, and the overwrite check, the log and the tolerances all read the
// sections.
KXX_CODE Steps(int argc, const char* const* argv) {
    if (KXX_CODE code = ParseConfiguration(argc, argv); code != 0) return code;
    if (KXX_CODE code = ReadSections(); code != 0) return code;
    if (KXX_CODE code = axtx__CheckOverwrite(); code != 0) return code;
    // A log that cannot be opened does not stop the run; the no-console option is set only once
    // the log is open.
    if (axtx_CfgGeneral->log_file != nullptr &&
        mpm_OpenLog(0, axtx_CfgGeneral->log_file) == 0) {
        mpm__Option |= MPM_NOCONSOLE;
    }
    if (KXX_CODE code = AllocateModels(); code != 0) return code;
    if (KXX_CODE code = SetTolerances(); code != 0) return code;
    // Needs the slot from AllocateModels and the value from SetTolerances, so it cannot move above
    // either.
    mda_SetTol2(axtx_GDXModel, "MODEL_SPACE_PNT_TOL", axtx_TOLPT);
    // An absent (0) or negative count sets no limit: a limit of 0 would silence every message.
    mpm__MaxError = axtx_CfgGeneral->max_error > 0 ? axtx_CfgGeneral->max_error : -1;
    if (KXX_CODE code = CreateLists(); code != 0) return code;
    return axtx__ReadMappingTables();
}

}  // namespace

// Forgets the state of an earlier run without freeing it, so lists, trees and models must have
// been released before. The tolerances are not reset here.
void axtx__InitGlobalVars() {
    axtx_CfgModel = -1;
    axtx_CfgInitialize = nullptr;
    axtx_CfgGeneral = nullptr;
    axtx_CfgInput = nullptr;
    axtx_CfgOutput = nullptr;
    axtx_DXFModel = axtx_VELKAModel = axtx_GDXModel = -1;
    axtx_ColorTable = axtx_LineTypeTable = axtx_LineWidthTable = axtx_CharacterFontTable =
        axtx_LayerTable = axtx_PatternTable = axtx_ColorWidthTable = nullptr;
    axtx_DetailStack = axtx_DittoStack = axtx_EntityList = nullptr;
    axtx_ModelEntityList = axtx_ModelLeaderList = axtx_PaperEntityList = nullptr;
    axtx_ViewportList = axtx_LayerList = axtx_MapInfo = nullptr;
    axtx_BlockList = nullptr;
    axtx_BlockTree = nullptr;
}

// Returns 0 on success, the code of the first failing step, or 1 to 4 from TrapStatus when a
// trapped message ended the run. The libraries and the module are registered before Steps, which
// already issues messages.
KXX_CODE axtx_Initialize(int argc, const char* const* argv) {
    kxx_Initialize();
    dxfi_Initialize();
    zfmt_Initialize();
    kxx__Register(axtx);
    mpm__Option |= MPM_ISSUENOW;
    RegisterTraps();
    axtx__RegisterVLKGEOError();
    axtx__InitGlobalVars();
    g_recovery = true;
    KXX_CODE status = 0;
    try {
        status = Steps(argc, argv);
    } catch (const MPM_JUMP& jump) {
        status = TrapStatus(jump.exception);
    }
    // Reached after a trapped message too, since the catch ends the jump; from here on Trap lets
    // such messages return to their callers.
    g_recovery = false;
    return status;
}
