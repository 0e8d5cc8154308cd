// The page setup of request screens (`TPAGESETUP`, "Page Setup"): paper
// size, page width and height, margins, column-header and row heights,
// table lines, whether the layout is the default one, and the two row
// counts of the output screen. Lengths are in configuration units (1/24
// inch), labelled millimetres.
//
// It works on its request screen through `O_Page_Setup_Owner`: the page
// size in screen pixels, the output screen's configuration and row counts.
// Opening (`Set_Page_data`) reads them; the found paper size is selected
// (a page of no listed size opens on "Custom Size" with its own width and
// height); OK writes them back and closes. The configuration itself is not
// saved here.
//
// Paper sizes, portrait width x height in units: 0 Letter 204 x 264, 1
// Legal 204 x 336, 2 Executive 174 x 252, 3 A4 210 x 297, 4 Custom Size.
// A listed size fills width and height (swapped in landscape) and locks
// them; Custom Size unlocks them and keeps their values.
#pragma once

#include <utility>

#include "core/enums.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_PreControl;
class TRep_Config;

// The request screen as its page setup sees it.
class O_Page_Setup_Owner {
 public:
  O_Page_Setup_Owner() = default;
  O_Page_Setup_Owner(const O_Page_Setup_Owner&) = delete;
  O_Page_Setup_Owner& operator=(const O_Page_Setup_Owner&) = delete;
  virtual ~O_Page_Setup_Owner() = default;
  // The configuration of its output screen.
  virtual TRep_Config& Rep_Config_Class() = 0;
  // The page size in screen pixels (width, height).
  virtual std::pair<int, int> PageSize() = 0;
  virtual void SetPageSize(int width, int height) = 0;
  virtual T_Logic Count_Rep_Rows() = 0;
  virtual void SetCount_Rep_Rows(T_Logic value) = 0;
  virtual T_Logic Print_Grp_Rows() = 0;
  virtual void SetPrint_Grp_Rows(T_Logic value) = 0;
};

// The paper of a page in configuration units: 0 to 3 for the listed
// sizes, 4 for any other.
int Paper_Size_Index(int width, int height);

class TPAGESETUP : public O_PForm {
 public:
  TPAGESETUP();
  const O_Form_Handlers& Form_Handlers() const override;

  // The request screen it works on (not owned); null for none.
  O_Page_Setup_Owner* Request = nullptr;

  // Fills the controls from the request screen; without one: A4 portrait.
  void Set_Page_data();
  // The size's width and height for the orientation, locked for a listed
  // size.
  void PAPERSIZE_Change_Value(O_PreControl* Sender);
  void PRINT_ORIENTATION_GRPChangeValue(O_PreControl* Sender);
  // The controls into the configuration and the request screen; closes.
  void O_PFrmProp1DoIt(QObject* Sender);

 protected:
  void After_Create_Form() override;

 private:
  int number(const char* control);
  void set_text(const char* control, const std::string& text);
  void show_orientation_picture();
};

// A new page setup of the session in the language, filled from the
// request screen and shown modally.
void Show_Page_Setup(O_Page_Setup_Owner& request, const std::string& session_id, T_Language language);

// Registers the screen.
void Register_Page_Setup();

}  // namespace vdo
