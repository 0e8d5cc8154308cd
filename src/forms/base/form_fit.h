// Fitting a screen to the display and scaling its controls, and placing a
// new panel nearest to an edge among the controls aligned to that edge.
//
// Fitting (`Fit_To_Display`): with SH, SW the display's height and width,
// a screen higher than SH - 50 becomes SH - 50 high and its controls are
// scaled by vr = -(H - SH + 50) / H in top and height; likewise the width
// with hr in left and width. A screen that fits is left alone. A screen
// that is shown is fitted by `Fit_Form_To_Screen` (abs_form.h), which also
// keeps its footer to the new bottom.
//
// Scaling (`Scale_Controls` (C, a, b)): nothing when both ratios are 0;
// otherwise every framework control below C (not those of embedded screens
// (`O_Screen_Parts`) or windows of their own) gets left += Trunc(a * left), width +=
// Trunc(a * width), top += Trunc(b * top), height += Trunc(b * height), in
// its parent's coordinates; a control's own inner widgets follow its
// layout. Pages of a page control are not scaled themselves; the controls
// on them are.
//
// Alignment: a widget's edge alignment is kept as its property "Align"; the
// child order of a container says which of the controls aligned to one edge
// lies nearest to it (the first).
#pragma once

class QWidget;

namespace vdo {

enum T_Align { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Fits the screen to a display of the given size; true when it changed.
bool Fit_To_Display(QWidget* Form, int Screen_Width, int Screen_Height);
void Scale_Controls(QWidget* Container, double Hor_Ratio, double Ver_Ratio);

T_Align Get_Align(const QWidget* Control);
void Set_Align(QWidget* Control, T_Align Align);
// The children of C aligned to Align are taken off C from the last to the
// first, P is put on C, and those children are put back in their former
// order: P becomes the first of that alignment, nearest the edge.
void Insert_Aligned_Before(QWidget* Container, QWidget* Component, T_Align Align);

}  // namespace vdo
