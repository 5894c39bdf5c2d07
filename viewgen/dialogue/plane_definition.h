#pragma once
// Steps of the plane definition and of the panels shown for a choice.

extern "C" {

// The plane picked in "PLANE1  " (section functions), "PRM_PLN " (user-defined view), "PLN_NEW1"
// (isometric view) or "FRT_PLN ", shown and kept in "**VLKPL1" and "**VLKPL2"; always 0.
int a1tpln();
int a1tpl1();
int a1tpl2();
int a1tpl3();
// 1 after reporting 20902 when the picked plane is not perpendicular to the current view.
int a1tpep();
// Show and hide the view parameters, current-view and callout panels; panel 20 with the actions
// panel around the pattern choice.
int a1tpv0();
int a1tpv1();
int a1tpt1();
int a1tpt0();
int a1tpc0();
int a1tpc1();
int a1tpa3();
int a1tpa4();
// Shows the pattern chosen in "NUM_PATT" in "PAN20_PA" and makes it the current view's default.
int a1tpbn();

}  // extern "C"
