// The distributor screen `TB_DS_DISTR` (screen B_DS_DISTR, dictionary
// DS_DISTR, master DS_DISTR_TBL updated by its key; definition
// b_ds_distr.json): a distributor registered under a sponsor and later
// maintained. Two pages: "Basic Information" and "A/R - A/P Information".
//
// A new distributor, in the save's one transaction:
//   Before_Save  the parameters read again when they were saved since;
//                the service centre (the default one; 20020 without it,
//                never stored empty); the sponsor's row locked (distribution/network/
//                distr_register.h), then the order (the lowest free one
//                among the sponsor's sons at the service centre), code and
//                level; the paid fee (cash: the fee); the year status "N"
//                at the join month; the id (typed, or the next of the
//                branch prefix; one more draw when another station took
//                it); the starter kit when DS_ALLOW_STARTER_KIT is "1"
//                (distribution/network/starter_kit.h); the bank account
//                into the extra data.
//   After_Save   -1174 for an empty id; the extra data saved; the branch
//                prefix test (20056, 20057); the membership-fee invoice
//                (distribution/network/fee_invoice.h).
//   after commit the invoice joins the open shipment screen's grid and is
//                printed on "DISTR_INVOICE"; the screen's own layout when
//                DS_PRN_DISTR_REG is "1" (forms/base/report_services.h).
// Any refusal rolls all of it back and keeps the screen's contents; nothing
// is printed.
//
// An existing distributor keeps its place: its save never writes ICODE,
// DISTR_LEVEL, DISTR_ORDER or SPONSOR_ID (the maintenance runs own them).
// It is deleted only without sons, checked inside the delete's
// transaction (20087); its extra data goes with it.
//
// The status line of a new distributor shows the prefix a new number
// starts with, or where that prefix is set; 20056 and 20057 say the same
// beside their own text.
//
// DISTR_STATUS holds the bonus run's letters N, C, R, A, I, T, shown as
// "New Recruit" ... "Terminated"; a new distributor holds "N".
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/decimal.h"
#include "core/types.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Control;
class O_PageControl;
class O_PreControl;
class O_UserBtn;
class TC_SA_Params;
class TDS_DISTR_EXTRA_Data;

class TB_DS_DISTR : public O_DEForm {
 public:
  TB_DS_DISTR();
  ~TB_DS_DISTR() override;

  // The engine's creation, the two pages, the status list, the extra-data
  // button and screen, the parameters and the open shift.
  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;
  void Set_Lang(T_Language ALang) override;
  // 20056 and 20057 say where the prefix is set (and which it is), and
  // 20020 for a new distributor without a service centre where the
  // default centre is set; the rest as every screen shows them.
  T_Logic Execute_Error(int Error_No) override;
  // The parameters again when they were saved since the screen read them
  // (another screen saved them in this run): a new distributor's empty
  // service centre takes the new default, and the prefix hint follows.
  void Refresh_Params();

  // ---- Form-property events
  void O_DEFrmProp1StartForm(QObject* Sender);
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  void O_DEFrmProp1After_Save(T_Logic& OK);
  void O_DEFrmProp1After_Commit(QObject* Sender);
  // A refused registration gives back its order, code, level, kit voucher
  // and a drawn id; the typed contents stay.
  void O_DEFrmProp1After_Rollback(QObject* Sender);
  void O_DEFrmProp1Before_Delete(T_Logic& OK);
  void O_DEFrmProp1After_Delete(T_Logic& OK);
  void O_DEFrmProp1Clear(QObject* Sender);
  // A new distributor without a sponsor stores an empty one.
  void O_DEFrmProp1Saved_Flds_Event(O_Flds& Flds);
  // The engine's header write without the columns this save must not
  // write: an existing distributor's SPONSOR_ID, ICODE, DISTR_LEVEL and
  // DISTR_ORDER, a new one's padded empty sponsor.
  int Save_Header_Data() override;

  // ---- Controls
  void Distr_IdValidate(O_PreControl* Sender, T_Logic& OK);
  void SPONSOR_IDValidate(O_PreControl* Sender, T_Logic& OK);
  void Valid_Foreign_Key(O_PreControl* Sender, T_Logic& OK);
  void Long_NameValidate(O_PreControl* Sender, T_Logic& OK);
  void FAMILY_NAMEValidate(O_PreControl* Sender, T_Logic& OK);
  void TELEPHONEValidate(O_PreControl* Sender, T_Logic& OK);
  void DISTR_IDENTValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENTValidate(O_PreControl* Sender, T_Logic& OK);
  void Credit_LimitChangeValue(O_PreControl* Sender);
  void REG_FEESChangeValue(O_PreControl* Sender);
  void EXTRA_DATA_BTNClick(QObject* Sender);
  void SERVICE_CENTERInitData(O_PreControl* Sender);
  void JOIN_DATEInitData(O_PreControl* Sender);
  void LAST_RENEWAL_DATEInitData(O_PreControl* Sender);
  void SHIFT_IDInitData(O_PreControl* Sender);
  void REG_FEESInitData(O_PreControl* Sender);
  void HELDInitData(O_PreControl* Sender);
  void DETAILED_CTRLInitData(O_PreControl* Sender);
  void SPONSOR_IDInitData(O_PreControl* Sender);
  void FEES_TYPEInitData(O_PreControl* Sender);
  void DISTR_STATUSInitData(O_PreControl* Sender);

  // The fee tax: REG_FEES_TAX = REG_FEES x DS_INV_TAX_PERCENT / 100 and
  // REG_FEES_AFTER_TAX their sum.
  void Calc_Fee_Tax();
  // TOTAL_BP and TOTAL_BV of the distributor's code with its downline in
  // the last open "SA" period, PD_RATIO from the BP ladder.
  void Show_Period_Points();
  // DS_SHIPMENT from the open shipment screen (form id "T_DS_SHIPMENT"),
  // then FEES_TYPE initialised again.
  void Link_Shipment_Screen();

  // The screen's own parameter object (made and loaded with the screen).
  TC_SA_Params* Sa_Params() const { return f_Sa_Params.get(); }
  TDS_DISTR_EXTRA_Data* Extra_Data_Form() const { return f_distr_extra_data.get(); }
  O_PageControl* Pages() const { return f_pages; }
  const std::string& Shift_Date() const { return F_Shift_Date; }
  const std::string& Shift_Id() const { return F_Shift_Id; }
  // The fee invoice of the last committed registration ("" none).
  const std::string& Last_Fee_Inv_Type() const { return f_inv_type; }
  const std::string& Last_Fee_Inv_Id() const { return f_inv_id; }

  // Test seam: run inside the save's transaction once the distributor's
  // place and id are taken, before the row is written.
  static void Set_Before_Save_Seam(std::function<void()> seam);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // The status line of a new distributor: the prefix a new number starts
  // with (an empty number takes the next free one), or where to set it.
  void Show_Prefix_Hint();
  O_Control* ctrl(const char* name) const;
  std::string text(const char* name) const;
  void set_text(const char* name, const std::string& value);
  std::string param(const char* name) const;
  bool extra_table() const;
  bool is_new() const { return RecExist() != kLogicTrue; }
  // Refuses the running save: the number becomes the session's error, so
  // the transaction rolls back and the save shows it once.
  void refuse(int error_no);
  int issue_starter_kit();
  int save_fee_invoice();
  // Another distributor (not the one shown) with the value in the column.
  bool other_has(const char* column, const std::string& value);

  std::unique_ptr<TC_SA_Params> f_Sa_Params;
  int f_params_saves = 0;
  std::string F_Shift_Date;
  std::string F_Shift_Id;
  std::unique_ptr<TDS_DISTR_EXTRA_Data> f_distr_extra_data;
  O_PageControl* f_pages = nullptr;
  O_UserBtn* f_extra_btn = nullptr;
  // Of the running save: whether it registers a new distributor, and the
  // invoice it raised (kept for the after-commit work).
  bool f_saving_new = false;
  bool f_id_drawn = false;
  std::string f_inv_type;
  std::string f_inv_id;
  std::string f_pending_type;
  std::string f_pending_id;
};

// Registers the screen's class and definition.
void Register_Distr_Screen();

}  // namespace vdo
