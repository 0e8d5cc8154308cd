// The voucher numbering definition screen (screen "ID_VOUCHERS", class
// TAbs_ID_Vouchers): how the numbers of a voucher dictionary (invoices,
// receipts, stock vouchers) are formed: width, zero padding, automatic
// numbering and its period, the first serial, the system prefix or the
// user's id in front, and a prefix dictionary whose code goes in front.
//
// The numbering types of AUTO_TYPE: "" not continuous, "C" continuous, "Y"
// yearly, "P" per period, "L" daily. Choosing one turns AUTO_NUMBER on and
// zero padding with it; "not continuous" turns AUTO_NUMBER off and leaves
// the padding. Saving writes a copy of the dictionary (nothing once its
// table holds vouchers: -1124); after the commit the session's entry
// numbers the next voucher by the saved definition.
#pragma once

#include <string>

#include "shell/numbering/numbering_form.h"

namespace vdo {

class TAbs_ID_Vouchers : public O_Numbering_Form {
 public:
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void Fill_Dict_List(const std::string& module) override;
  void Load_Selected_Dict() override;
  void Dict2Form(O_Dict& dict);
  void Form2Dict(O_Dict& dict) override;

  // Whether the control may be entered now.
  bool May_Enter(const std::string& control);

  void Entry_Rule(O_PreControl* sender, T_Logic& ok);
  void AUTO_TYPE_Change_Value(O_PreControl* sender);
  void Load_Form_Dict_BtnClick();
};

}  // namespace vdo
