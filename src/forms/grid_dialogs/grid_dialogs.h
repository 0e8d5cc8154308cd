// The grid's two dialogs, the column chooser and the find dialog, as
// screens of the forms engine: their definitions, classes and the panel
// order list's control class, registered once at start-up. The grid's
// pop-up and search button open them through the controls' process
// services (forms/utilities/drill_down.h forwards to the two functions
// below).
#pragma once

class QWidget;

namespace vdo {

// Registers the definitions and classes; again changes nothing.
void Register_Grid_Dialogs();

// The chooser for a table-bound grid; nothing for any other widget.
void Show_Grid_Load_Columns(QWidget* grid);
// The find dialog for a grid on the column of that index; nothing for any
// other widget.
void Show_Grid_Search(QWidget* grid, int column);

}  // namespace vdo
