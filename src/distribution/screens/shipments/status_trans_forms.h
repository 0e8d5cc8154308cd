// The shipment status screens: one frame, a row of its member table per
// screen, and a definition file per screen (t_ds_shipment_<name>.json).
// Each screen lists shipments in GRID (DS_SHIPMENT_TRANS_DETAIL_TBL, saved
// COUNTER and DS_SHIPMENT, every other column shown from the shipment) and
// keeps a document of its step (TRANS_TYPE = its dictionary id) whose save
// and delete move the listed shipments through the status machine
// (shipment_moves.h, ship_status_docs.h):
//
//   screen                     step            search / entry              Fill Data
//   TT_DS_SHIPMENT_CANCEL      cancel          not "9" "4", not void       -
//   TT_DS_SHIPMENT_BR_RCV      branch_receive  "3", not void               "3", checked
//   TT_DS_SHIPMENT_BR_DLV      branch_deliver  "701" "704", not void       "701", checked
//   TT_DS_SHIPMENT_BR_RET_DLV  branch_return   "702" of the receiver       the same, unchecked
//   TT_DS_SHIPMENT_BR_PAY      branch_pay      "702" "704", not void       "702", checked
//   TT_DS_SHIPMENT_BR_OUT      branch_out      "704"                       "704", unchecked
//   TT_DS_SHIPMENT_BR_BACK     branch_back     "705" of the receiver       "705", unchecked
//   TT_DS_SHIPMENT_HELD        hold            not held, not void, not "3" -
//   TT_DS_SHIPMENT_UNHELD      release         held (its own check)        held, not void
//
// (The search offers "not void" as VOID "0" on BR_RCV, BR_DLV and BR_PAY;
// entry takes VOID below "1" or null.) Every value the conditions compare
// with is bound; an empty receiver matches only an empty BR_RECEIVER.
//
//   row entered   the framework's code check with the entry condition
//                 (-1225; held -1109), then -1130 for a code listed twice,
//                 then 20040 for another receiver's shipment; a refused
//                 row is emptied
//   Fill Data     checked: the grid cleared, the list loaded, each row
//                 checked in turn, stopping at the first refusal (shown;
//                 the rows stay); unchecked: the list appended as loaded
//   Before_Save   BR_PAY: Total Paid below the rows' SHIPMENT_AMOUNT, both
//                 rounded to the local currency's decimals, refuses (378);
//                 an empty grid refuses (-1188); the stored document's
//                 shipments and receiver are read
//   After_Save    the step on every row (a re-save first undoes the stored
//                 rows); a refusal is shown, naming the shipment, and
//                 fails the save: the document rolls back with it
//   After_Delete  the undo of the stored rows, refused the same way
//
// Undo targets are fixed by the machine ("9" undone is "1", a hand-over
// from "704" undone is "701"). BR_RET_DLV, BR_OUT and BR_BACK show a
// stored document only; BR_PAY clears itself after every commit; BR_BACK
// hides its receiver (a new document names none unless the receiver
// dictionary forces a default) and shows the program item counts' columns.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/lines.h"
#include "core/types.h"
#include "distribution/shipments/shipment_moves.h"
#include "forms/screens/de_form.h"

namespace vdo {

class O_Column;
class O_Flds;
class O_Grid;
class O_PreControl;

// One screen of the frame.
struct Ship_Status_Member {
  const char* class_name;
  const char* dict;  // the number control's name and dictionary, TRANS_TYPE
  Ship_Step step;
  TStringList search, search_not;  // statuses offered: these, or (empty) all but search_not
  bool search_void_zero;           // the search wants VOID "0" (else below "1" or null; else none)
  bool search_void;
  TStringList valid, valid_not;  // statuses accepted at entry, as above
  bool valid_void;               // entry wants VOID below "1" or null
  bool by_receiver;              // search and entry: BR_RECEIVER = the receiver
  TStringList fill;              // statuses Fill Data loads; empty: no Fill Data
  bool fill_by_receiver;
  bool fill_checked;
  bool receiver;                 // a RECEIVER control
  bool receiver_must_exist;      // RECEIVERValidate refuses an unknown one
  bool view_only;                // a stored document is only shown
  bool fill_ret, total_paid, programs, short_grid;
  bool not_held;      // search and entry: HELD below "1" or null (the hold screen)
  bool remarks_kept;  // REMARKS stored in the document's ANAME / LNAME
};

// The member table, in the order above.
const std::vector<Ship_Status_Member>& Ship_Status_Members();
const Ship_Status_Member* Find_Ship_Status_Member(const std::string& class_name);

class TT_Ship_Status_Form : public O_DEForm {
 public:
  explicit TT_Ship_Status_Form(const Ship_Status_Member& member) : f_member(member) {}

  void Create(QWidget* owner) override;
  const O_Form_Handlers& Form_Handlers() const override;

  void O_DEFrmProp1StartForm(QObject* Sender);
  void TRANS_TYPEInitData(O_PreControl* Sender);
  void DS_SHIPMENT_CANCELValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENT_BR_RCVValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENT_BR_DLVValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENT_RET_DLVValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENT_BR_PAIDValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENT_BR_OUTValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIPMENT_BR_BACKValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIP_HELDValidate(O_PreControl* Sender, T_Logic& OK);
  void DS_SHIP_UNHELDValidate(O_PreControl* Sender, T_Logic& OK);
  void RECEIVERValidate(O_PreControl* Sender, T_Logic& OK);
  void PROGRAM_ITEMInitData(O_PreControl* Sender);
  void PROGRAM_ITEM2InitData(O_PreControl* Sender);
  void PROGRAM_ITEM3InitData(O_PreControl* Sender);
  void PROGRAM_ITEM4InitData(O_PreControl* Sender);
  void DS_SHIPMENTSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void DS_SHIPMENTvalid_Filter_Event(O_PreControl* Sender);
  void DS_SHIPMENT_Valid(O_Column* Col, int Row_No, T_Logic& OK);
  void Fill_BtnClick(QObject* Sender);
  void Fill_RET_BtnClick(QObject* Sender);
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  void O_DEFrmProp1After_Save(T_Logic& OK);
  void O_DEFrmProp1Before_Delete(T_Logic& OK);
  void O_DEFrmProp1After_Delete(T_Logic& OK);
  void O_PFrmProp1After_Commit(QObject* Sender);

  // The refusal of the row's shipment at entry (see the header comment),
  // its cells filled when accepted; 0 when accepted.
  virtual int Check_Row(O_Column* Col, int Row_No);
  // The row's shown cells from the shipment record, whatever its state;
  // the read's status (-1225 for an unknown code).
  int Fill_Row(int Row_No);
  // Each code not yet listed gets a row (an empty last row first), filled
  // unchecked.
  void Add_Rows(const TStringList& codes);
  // What the screen does to its rows before the save looks at them.
  virtual void Before_Save_Rows() {}
  // The step (`saved`) or its undo on the document's shipments; 0 or the
  // refusal's number, shown naming the shipment.
  int Move_Shipments(bool saved);

  // The picker of "Fill Ret. Data" (tests give one instead of the dialog):
  // the receiver in, the ticked codes out.
  std::function<TStringList(const std::string&)> f_picker;

  const Ship_Status_Member& Member() const { return f_member; }
  O_Grid* Grid() const { return f_grid; }
  std::string Receiver();

 protected:
  std::string text_of(const char* name);
  std::string receiver_code(const std::string& text);
  void number_validate(T_Logic& OK);
  // The refusal shown and the save or delete failed.
  void refuse(int rc, T_Logic& OK);

  const Ship_Status_Member& f_member;
  O_Grid* f_grid = nullptr;
  bool f_loading = false;
  TStringList f_stored;
  std::string f_stored_receiver;
};

}  // namespace vdo
