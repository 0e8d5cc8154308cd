// The search screens over shipments and their documents, each a paged
// search screen (`O_Query_Search_Form`) whose grid is built here and whose
// definition (<screen id>.json beside this file) gives the screen id,
// dictionary, caption and master table:
//
//   class                   screen id              rows
//   TS_DS_SHIPMENT          S_DS_SHIPMENT          shipments with their distributor,
//                                                  company, place, state and delivery count
//   TS_DS_Shipment_TRANS    S_DS_Shipment_TRANS    shipment transaction documents
//   TS_DS_PREV_DISTR        S_DS_PREV_DISTR        distributors with old items left to collect
//   TS_DS_SHIPMENT_PAYMENT  S_DS_SHIPMENT_PAYMENT  receivables documents of a shipment receiver
//
// The shipment search: a status of 4 (paid) whose amount exceeds the paid
// amount shows as 5, "Partaily Paid" / "مسددة جزئيا", an item added after
// the status list for that purpose. What is typed into a column searches
// the joined table it shows (B the distributor, COMP the company, PLACE the
// place, STATE the state); the shipment's own columns search A. The
// delivery count (DLV_COUNT, the "DLV" transaction rows that carried the
// shipment) is computed and cannot be searched.
//
// The old-items search runs its grouped statement as it stands, read as a
// table (Select * From (statement) A): what is typed into a column filters
// the statement's own columns, so the name columns search its aliases
// (`ANAME`/`LNAME` for the distributor, `ITEM_ANAME`/`ITEM_LNAME` for the
// item) on every engine, where the joined tables' names would be ambiguous
// or unknown. The payment-document search lists only documents whose
// SM_ID names a shipment receiver.
#pragma once

#include "core/decimal.h"
#include "core/lines.h"
#include "forms/search/search_form.h"

namespace vdo {

class O_Column;

class TS_DS_SHIPMENT : public O_Query_Search_Form {
 public:
  void Create(QWidget* owner) override;
  int Activate_Form() override;
  const O_Form_Handlers& Form_Handlers() const override;

  // The status list into the status column; the columns' search fields.
  void O_IFFrmProp1StartForm(QObject* Sender);
  // The shown status from the hidden one: 5 for a paid shipment not paid
  // in full.
  void HIDDEN_STATUSCellChange(O_Column* Col, int Row_No);
};

class TS_DS_Shipment_TRANS : public O_Query_Search_Form {
 public:
  void Create(QWidget* owner) override;
  int Activate_Form() override;
  const O_Form_Handlers& Form_Handlers() const override;
  // TRANS_TYPE, DS_SHIPMENT_TRANS and TRANS_DATE search A.
  void O_IFFrmProp1StartForm(QObject* Sender);
};

class TS_DS_PREV_DISTR : public O_Query_Search_Form {
 public:
  void Create(QWidget* owner) override;
  int Activate_Form() override;
};

class TS_DS_SHIPMENT_PAYMENT : public O_Query_Search_Form {
 public:
  void Create(QWidget* owner) override;
  int Activate_Form() override;
  const O_Form_Handlers& Form_Handlers() const override;
  // The document number searches A.DOC_ID; the receiver A.
  void O_IFFrmProp1StartForm(QObject* Sender);
};

// The delivery documents ("DLV" rows of DS_SHIPMENT_TRANS_TBL) with their
// receiver's names.
class TS_DS_SHIPMENT_DLV : public O_Query_Search_Form {
 public:
  void Create(QWidget* owner) override;
  int Activate_Form() override;
  const O_Form_Handlers& Form_Handlers() const override;
  // The receiver searches A.RECEIVER, its name B.ANAME / B.LNAME.
  void O_IFFrmProp1StartForm(QObject* Sender);

 protected:
  // The document number's dictionary and the statement of the documents.
  virtual const char* Doc_Dict() const { return "DS_SHIPMENT_DLV"; }
  virtual TStringList Search_Sql() const;
};

// The return documents of undelivered shipments ("RET_DLV"): the same
// columns, the number in the return's dictionary.
class TS_DS_SHIPMENT_RET_DLV : public TS_DS_SHIPMENT_DLV {
 protected:
  const char* Doc_Dict() const override { return "DS_SHIPMENT_RET_DLV"; }
  TStringList Search_Sql() const override;
};

// The fixed statements, as the grids run them.
TStringList Shipment_Search_Sql();
TStringList Prev_Distr_Search_Sql();
TStringList Shipment_Payment_Search_Sql();
TStringList Shipment_Dlv_Search_Sql();
TStringList Shipment_Ret_Dlv_Search_Sql();

// The shown status of a shipment: 5 when the status is 4 and the amount
// exceeds the paid amount, else the status.
int Shown_Shipment_Status(int status, Decimal amount, Decimal paid);

}  // namespace vdo
