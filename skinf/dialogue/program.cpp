// The form tools' dialogue program, written once with the monitor's program builder. Each
// command's segment declares its variables, runs its start step, its stages as nested blocks of
// alternatives, and names the exit step. A stage that several alternatives lead to is written
// into each of them.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "host/dialogue/fields.h"
#include "skinf/dialogue/dialogue.h"

namespace skinf::dialogue {

namespace {

using host::dialogue::kContinuation;
using host::dialogue::kEndStep;
using host::dialogue::kExitStep;
using host::dialogue::kInteger;
using host::dialogue::kName;
using host::dialogue::kReal;
using host::dialogue::ProgramBuilder;

// What sets one fillet or relimit segment apart from the others.
struct Variant {
    const char* name;
    int reference;
    const char* start;   // start step
    const char* skins;   // selection variables of the main skins
    const char* answer;  // the final answer
    bool limits;         // the relimiting elements and curves
};

const Variant kVariants[] = {
    {"SKGCAI", 110, "SKUCAI", "SKIN1 SKIN2", "YES_RELI", false},
    {"SKGC1I", 120, "SKUC1I", "SKIN1", "YES_RELI", false},
    {"SKGCNI", 130, "SKUCNI", "SKIN1", "YES_END", false},
    {"SKGRAI", 210, "SKURAI", "SKIN1 SKIN2", "YES_RELI", true},
    {"SKGR1I", 220, "SKUR1I", "SKI", "YES_RELI", true},
    {"SKGBRK", 300, "SKUBRK", "SKIN1", "YES_BRK", true},
};

void exit_with(ProgramBuilder& b, const char* step) { b.op(kExitStep, b.routine_number(step)); }

using Steps = std::initializer_list<const char*>;
using Stage = std::function<void()>;

void run(ProgramBuilder& b, Steps steps) {
    for (const char* s : steps) b.call(s);
}

// The step that undoes an alternative when the user backs out of it, named after its steps.
void back_step(ProgramBuilder& b, const char* back) {
    if (back) b.op(host::dialogue::kCallLast, b.routine_number(back));
}

// An alternative that runs its steps and goes on at a stage of its own level.
void stay(ProgramBuilder& b, std::string_view key, Steps steps, int stage, const char* back = nullptr) {
    b.open_item(key);
    run(b, steps);
    back_step(b, back);
    b.op(kContinuation, 2);
    b.close_item(stage);
}

// An alternative that runs its steps and opens the next stage; when that ends, the steps after
// it run and stage 1 follows.
void into(ProgramBuilder& b, std::string_view key, Steps steps, const Stage& next, Steps after = {},
          const char* back = nullptr) {
    b.open_item(key);
    run(b, steps);
    back_step(b, back);
    b.open_block();
    next();
    b.close_block();
    run(b, after);
    b.op(kContinuation, 1);
    b.close_item(1);
}

// An option field: its steps, without moving the dialogue.
void option(ProgramBuilder& b, std::string_view key, Steps steps) {
    b.open_field(key);
    run(b, steps);
    b.close_item(0);
}

// A panel field whose change runs its steps and keeps the stage.
void field(ProgramBuilder& b, std::string_view key, Steps steps, int stage) {
    b.open_field(key);
    run(b, steps);
    b.op(kContinuation, 2);
    b.close_item(stage);
}

// An alternative offered only when the test step before it answers 0.
void guarded(ProgramBuilder& b, const char* test, const Stage& alternative) {
    b.predicate(test);
    b.open_answer_branch();
    alternative();
    b.close_answer_branch();
}

// The face loop of a selection: first face, next faces, the last one ending the loop.
void face_loop(ProgramBuilder& b, const char* first, const char* next, const char* end, Steps end_steps,
               int stage, const Stage& after, const char* end_back = "SKNCSK") {
    into(
        b, first, {"SKTSF1"},
        [&] {
            stay(b, next, {"SKTSF2"}, stage, "SKNSF2");
            into(b, end, end_steps, after, {}, end_back);
        },
        {}, "SKNSF1");
}

// The result stage: the extrapolations offered while symbols stand, and the final answer.
void result_stage(ProgramBuilder& b, const Variant& v, int stage) {
    guarded(b, "SKBEXX", [&] { stay(b, "SEL_EXTR", {"SKTSSY", "SKTEST"}, stage, "SKNEXT"); });
    guarded(b, "SKBEXX", [&] { stay(b, "KEY_EXTR", {"SKTKSY", "SKTEST"}, stage, "SKNEXT"); });
    stay(b, v.answer, {"SKTEEX", "SKTEST"}, stage);
}

// The first stage of every skin command: the options, the first skin, the current skin or faces.
void first_stage(ProgramBuilder& b, const char* skin, Steps picked, Steps current, Steps faces_end,
                 const Stage& second) {
    option(b, "CONCATEN", {"SKTUVW"});
    option(b, "EXTRAPOL", {"SKTEXT"});
    into(b, skin, picked, second, {}, "SKNSSK");
    guarded(b, "SKTSKI", [&] { into(b, "YES_CURR", current, second, {}, "SKNSSK"); });
    face_loop(b, "FST_FAC", "NXT_FAC", "END_FAC", faces_end, 1, second);
}

// The stages of a skin fillet: first element, second element, radius, result.
void fillet_stages(ProgramBuilder& b, const Variant& v) {
    const Stage result = [&] { result_stage(b, v, 4); };
    const Stage radius = [&] {
        stay(b, "INVVEC", {"SKTIVC"}, 3);
        into(b, "YES_STD", {"SKTCRW", "SKTCCP", "SKTEST"}, result, {}, "SKNCPT");
        into(b, "KEY_RAD", {"SKTCR2", "SKTCRW", "SKTCCP", "SKTEST"}, result, {}, "SKNCPT");
    };
    const Stage second = [&] {
        stay(b, "INVVEC", {"SKTIVC"}, 2);
        if (std::string_view(v.skins).find("SKIN2") != std::string_view::npos)
            into(b, "SKIN2", {"SKTSSK", "SKTCVC"}, radius, {}, "SKNSSK");
        else
            into(b, "BIPAR", {"SKTSBP", "SKTCVC"}, radius, {}, "SKNSBP");
        face_loop(b, "FST_FAC2", "NXT_FAC2", "END_FAC2", {"SKTSF3", "SKTCVC"}, 2, radius);
    };
    b.open_block();
    first_stage(b, "SKIN1", {"SKTSSK", "SKTCVC"}, {"SKTSK2", "SKTCVC"}, {"SKTSF3", "SKTCVC"}, second);
    b.close_block();
}

// The stages of a relimit or break: the skin, the limiting elements, the computation (not for
// BREAK, whose limits compute at once) and the result.
void relimit_stages(ProgramBuilder& b, const Variant& v) {
    const bool all = v.reference == 210, breaking = v.reference == 300;
    const Stage result = [&] { result_stage(b, v, breaking ? 3 : 4); };
    const Stage compute = [&] {
        if (all) stay(b, "INVVEC", {"SKTIVC"}, 3);
        into(b, "YES_COMP", {"SKTRCP", "SKTEST"}, result, all ? Steps{"SKURAI"} : Steps{}, "SKNCPT");
    };
    // The limits of a break compute at once and lead to the result.
    const Stage& next = breaking ? result : compute;
    const Stage limits = [&] {
        if (all) stay(b, "INVVEC", {"SKTIVC"}, 2);
        into(
            b, "FRST_MNP", all ? Steps{"SKTSM1", "SKTSMA"} : Steps{"SKTSM1"},
            [&] {
                stay(b, "NEXT_MNP", {"SKTSM2"}, 2, "SKNSM2");
                into(b, "END_MNP", breaking ? Steps{"SKTRCP", "SKTEST"} : Steps{"SKTCVC"}, next, {},
                     breaking ? "SKNCPT" : "SKNCVC");
            },
            {}, all ? "SKNSMA" : "SKNSM1");
        guarded(b, "SKBCCV", [&] {
            if (breaking) into(b, "CCV", {"SKTSCV", "SKTRCP", "SKTEST"}, next, {}, "SKNCPT");
            else if (all) into(b, "CCV", {"SKTSCC", "SKTCVC"}, next, {}, "SKNSCC");
            else into(b, "CCV", {"SKTSCV", "SKTCVC"}, next, {}, "SKNSCV");
        });
        if (all) into(b, "SKIN2", {"SKTSSK", "SKTCVC"}, next, {}, "SKNSSK");
        else if (breaking) into(b, "BIPAR", {"SKTSBP", "SKTRCP", "SKTEST"}, next, {}, "SKNCPT");
        else into(b, "BIPAR", {"SKTSBP", "SKTCVC"}, next, {}, "SKNSBP");
        face_loop(b, "FST_FAC2", "NXT_FAC2", "END_FAC2",
                  breaking ? Steps{"SKTSF3", "SKTRCP", "SKTEST"} : Steps{"SKTSF3", "SKTCVC"}, 2, next,
                  breaking ? "SKNCPT" : "SKNCSK");
    };
    b.open_block();
    if (all)
        first_stage(b, "SKIN1", {"SKTSSK", "SKTCVC"}, {"SKTSK2", "SKTCVC"}, {"SKTSF3", "SKTCVC"}, limits);
    else
        first_stage(b, v.skins, {"SKTSSK"}, {"SKTSK2"}, {"SKTSF3"}, limits);
    b.close_block();
}

void skin_segment(ProgramBuilder& b, const Variant& v) {
    b.segment(v.name, v.reference);
    b.begin_declarations();
    b.items(v.skins);
    b.items("SUR SUR2 FST_FAC NXT_FAC FST_FAC2 NXT_FAC2 END_FAC END_FAC2 SEL_EXTR BIPAR");
    if (v.limits) b.items("FRST_MNP NEXT_MNP END_MNP CCV");
    b.items(v.answer);
    b.variables(kInteger, "KEY_EXTR");
    // The options panel and its two switches.
    b.items("SESSFRMT MODES");
    b.variables(kName, "CONCATEN EXTRAPOL");
    b.items("YES NO BOTH NEEDED ALL");
    b.end_declarations();
    b.prologue();
    b.call(v.start);
    if (v.limits) relimit_stages(b, v);
    else fillet_stages(b, v);
    exit_with(b, "SKUMEX");
    b.end_body();
}

host::dialogue::Tables build() {
    ProgramBuilder b(std::vector<std::string>(std::begin(kRoutineNames), std::end(kRoutineNames)));

    // The common part: the radius values shared by every command, the module's start and end.
    b.segment("", 0);
    b.begin_declarations();
    b.items("STD_RAD MSG_NOC MSG_ISO YES_CURR CUR_SKI INVVEC YES_COMP YES_STD KEY_RAD");
    b.variables(kReal, "VALST LSTRAD");
    b.end_declarations();
    b.prologue();
    b.call("SKUINI");
    b.op(kEndStep, b.routine_number("SKUFIN"));
    b.end_body();

    for (const Variant& v : kVariants) skin_segment(b, v);

    b.segment("SKGSTD", 400);
    b.begin_declarations();
    b.items("SESSFRMT STANDARD CRV CURVES CREATION SHOW REGCOLOR OPTCOLOR STDCOLOR REGLAYER OPTLAYER CURLAYER");
    b.items("SUR SURFACES SHOWSUR REGCOLSU OPTCOLSU STDCOLSU REGLAYSU OPTLAYSU CURLAYSU");
    b.variables(kInteger, "COLOR LAYER COLORSUR LAYERSUR");
    b.end_declarations();
    b.prologue();
    b.call("SKUSTD");
    b.open_block();
    stay(b, "STANDARD", {"SKTSMP"}, 1);
    field(b, "COLOR", {"SKTCOL  (COLOR)"}, 1);
    field(b, "LAYER", {"SKTLAY  (LAYER)"}, 1);
    field(b, "COLORSUR", {"SKTCOL  (COLORSUR)"}, 1);
    field(b, "LAYERSUR", {"SKTLAY  (LAYERSUR)"}, 1);
    b.close_block();
    exit_with(b, "SKUMEX");
    b.end_body();

    b.segment("SKGCST", 450);
    b.begin_declarations();
    b.items("BIPAR MONOP1 MONOP2 PT PT_IND SYMB FAC1 FAC2 YES_END JELTXTA FIN SESSION2 PROPAG");
    b.variables(kName, "MOD_SEL MOD_RELF");
    b.items("AUTO MANU UV_LINE CONNECT1 CONNECT2");
    b.end_declarations();
    b.prologue();
    run(b, {"SKUCST", "SKTPAN"});
    b.open_block();
    option(b, "MOD_SEL", {"SKTPRO  (MOD_SEL)"});
    option(b, "MOD_RELF", {"SKTPRO  (MOD_RELF)", "SKTCHA"});
    stay(b, "KEY_RAD", {"SKTCR2", "SKTIMP", "SKTMOD", "SKTCHA"}, 1, "SKNIMP");
    into(b, "BIPAR", {"SKTSVL", "SKTFVE"}, [&] {
        guarded(b, "SKBFIN", [&] { stay(b, "YES_END", {"SKTFIN"}, 1); });
        guarded(b, "SKBSFA", [&] { stay(b, "FAC1", {"SKTMOD", "SKTCHA", "SKTSFA", "SKTDFA"}, 2, "SKNIMP"); });
        stay(b, "MONOP1", {"SKTMOD", "SKTCHA", "SKTSCT", "SKTDCT"}, 2, "SKNIMP");
        guarded(b, "SKBSPT", [&] { stay(b, "PT", {"SKTMOD", "SKTCHA", "SKTSPT", "SKTDPT"}, 2); });
        stay(b, "PT_IND", {"SKTMOD", "SKTCHA", "SKTIND", "SKTDPT"}, 2);
        guarded(b, "SKBFSS", [&] { stay(b, "SYMB", {"SKTCHA", "SKTSTX"}, 2, "SKNSTX"); });
        guarded(b, "SKBFCA", [&] { stay(b, "YES_COMP", {"SKTFCV"}, 2, "SKNFCA"); });
    }, {}, "SKNFVE");
    b.close_block();
    exit_with(b, "SKUMEX");
    b.end_body();

    // THIN OFS and SIMPLIFY have no start or exit step of the common kind: THIN OFS names its
    // clean-up step once the skin is given, SIMPLIFY at its start.
    b.segment("SKGOFF", 470);
    b.begin_declarations();
    b.items("SKIN SOU_SKIN FACE_DEL FACENDEL VECT_VU VECTEUR ERREUR YES_END YES_STD STD_THK");
    b.variables(kInteger, "NB_FIELD SENSVECT ERR_OFFS PILDIAG1 PILDIAG2 PILDIAG3");
    b.variables(kReal, "OFFSET");
    b.end_declarations();
    b.prologue();
    b.open_block();
    const Stage thickness = [&] {
        guarded(b, "SKBERR", [&] { stay(b, "FACE_DEL", {"SKTDEL"}, 3, "SKNDEL"); });
        guarded(b, "SKBERR", [&] { stay(b, "YES_END", {"SKTDSU", "TGOSET0 (ERR_OFFS)"}, 2); });
    };
    b.open_item("SKIN");
    run(b, {"SKTVEC", "TGOSET1 (SENSVECT)", "TGORAZ  (SOU_SKIN)", "TGORAZ  (PILDIAG1)", "TGORAZ  (PILDIAG2)",
            "TGORAZ  (PILDIAG3)", "SKTOFF"});
    b.op(host::dialogue::kCallback, b.routine_number("SKTNET"));
    b.open_block();
    stay(b, "VECTEUR", {"SKTINV"}, 2, "SKTINV");
    into(b, "OFFSET", {"SKTMUS", "SKTEXE"}, thickness, {}, "SKTDSU");
    into(b, "YES_STD", {"SKTOFF", "SKTEXE"}, thickness, {}, "SKTDSU");
    b.close_block();
    b.op(kContinuation, 1);
    b.close_item(1);
    b.close_block();
    b.end_body();

    b.segment("SKNCUR", 110);
    b.begin_declarations();
    b.items("PANEL1 PANEL2 PANEL3 REGION1 REGION2 REGION3 REGION4 REGION5 REGION6 TITRE TITRE2 TITRE3");
    b.variables(kReal, "PT0_1 PT0_2 PT0_3 OFSET VALX VALY VALZ TOLI TOLB STRET BEND DEV_I DEV_B RAY_P RAY_N CKOFF");
    b.variables(host::dialogue::kText, "PILE");
    b.items("VAROK CHOIX1 CHOIX2 DIROLD D_VECT D_SKIN REFSUR DIRDEM D_REF D_END");
    b.variables(kName, "VAREF");
    b.end_declarations();
    b.prologue();
    run(b, {"SKNINT", "SKNINI"});
    b.op(host::dialogue::kCallback, b.routine_number("SKNBAK"));
    run(b, {"SKNPNL", "SKNDMA"});
    b.open_block();
    field(b, "OFSET", {"SKNMVA"}, 1);
    field(b, "VALX", {"SKNMVX", "SKNMVE"}, 1);
    field(b, "VALY", {"SKNMVY", "SKNMVE"}, 1);
    field(b, "VALZ", {"SKNMVZ", "SKNMVE"}, 1);
    stay(b, "D_VECT", {"SKNINV"}, 1);
    stay(b, "DIRDEM", {"SKVECT"}, 1);
    into(b, "D_SKIN", {"SKNDEC", "SKNAUT"}, [&] {
        field(b, "VAREF", {}, 2);
        into(b, "REFSUR", {"SKNSUR"}, [&] {
            for (const char* f : {"TOLB", "TOLI", "STRET", "BEND"}) field(b, f, {}, 3);
            stay(b, "VAROK", {"SKNRES"}, 3);
            stay(b, "D_END", {"SKNEND"}, 1);
        }, {}, "SKNTNO");
    }, {}, "SKNTNO");
    b.close_block();
    b.end_body();

    // The catalogue: the dialogues the menu starts, by the position of their names, and one
    // variable per word group.
    b.segment("$CATALOG", 0);
    int at[kCatalogueEntries];
    const char* const kCatalogue[kCatalogueEntries] = {"SKGCAI  ", "SKGC1I  ", "SKGCNI  ", "SKGCST  ", "SKGOFF  ",
                                                       "SKGRAI  ", "SKGR1I  ", "SKGBRK  ", "SKGSTD  ", "SKNCUR  "};
    for (int k = 0; k < kCatalogueEntries; ++k) at[k] = b.token(kCatalogue[k]);
    b.begin_declarations();
    b.variables(kInteger, "$M1 $M2 $M3 $M4");
    b.end_declarations();
    b.op(host::dialogue::kCallback, -9);
    b.op(host::dialogue::kCall, -8);
    b.end_body();

    b.command_group({"TRIM ALL", "TRIM EL1", "NO TRIM"});
    b.command_group({"SKINSKIN", "EDGE"});
    b.command_group({"TRIM ALL", "TRIM EL1"});
    b.command_group({"FILLET", "THIN OFS", "RELIMIT", "BREAK", "STANDARD", "SIMPLIFY"});
    b.menu(1, 6, 4, 0, 10);
    b.menu(7, 2, 2, 1, 50);
    b.menu(9, 3, 1, 2, 100);
    b.menu(12, 2, 3, 1, 200);
    auto start = [&](int k) { return -(host::dialogue::kMenuBase + at[k]); };
    b.menu_entries({1, 2, start(4), 4, start(7), start(8), start(9),  // root
                    3, start(3),                                        // FILLET
                    start(0), start(1), start(2),                       // SKINSKIN
                    start(5), start(6),                                 // RELIMIT
                    0, 0});
    return b.build();
}

}  // namespace

const host::dialogue::Tables& program_tables() {
    static const host::dialogue::Tables t = build();
    return t;
}

}  // namespace skinf::dialogue
