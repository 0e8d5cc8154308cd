// The distribution search screens: each a paged search screen
// (`O_Query_Search_Form`) with one grid "QUERY_SEARCH_GRID", declared by its
// definition (search/<class>.json: screen id, dictionary, caption, master
// table, search boxes, distribution flag) and by its class, which lays out
// the grid's columns, the statement and the order. A control opens one
// through its dictionary's search id ("T" + id is the class); the chosen
// row's key column goes back into it.
//
//   class                 screen id          rows of                  order
//   TS_DS_DISTR           S_DS_DISTR         the control's dictionary DISTR_ID
//   TS_ST_ITEM            ITEM_SEARCH        ST_ITEM_TBL              ITEM_ID
//   TS_DS_GIFT_ITEM_INV   S_ST_ITEM_INV      items with alternatives  A.ITEM_ID
//   TS_GL_AC              (none)             ACC_TABLE                GL_AC_ID
//   TS_GL_ID              ID_QUERY_SEARCH    WHEEL_NO_TBL             ID_ID
//   TS_ST_ITEM_GROUP      GROUP_SEARCH       ST_GROUP_TBL             (first column)
//   TS_ST_STORE           STORE_SEARCH       ST_STORES_TBL            (first column)
//   TS_ST_VOUCH           ST_VOU_SEARCH      stock vouchers           VOU_ID
//   TS_AR_INV, TS_SA_AR_INV  S_AR_INV        invoices with the distributor's name   A.DOC_ID, A.FLAG_TYPE
//   TS_DS_INV             S_DS_INV           invoices not yet fully issued          A.DOC_ID, A.FLAG_TYPE
//
// Four screens set a column on start: the gift-item search gives its
// columns their table letters (GIFT_TYPE, whose table the statement does
// not hold, stays empty and is neither ordered by nor filtered); the
// account search hides REF_NO while the system parameter GL_USE_AC_REF_NO
// is false; the invoice searches name A.DOC_ID and the letter "A" for the
// invoice's own columns and B.ANAME / B.LNAME for the distributor's name,
// so that a filter on any column names one table only.
//
// The invoices still to issue are grouped per invoice (type and number): a
// cash and a credit invoice of one number are two rows with their own
// quantities. What the user types into a search box reaches the database
// as a bound value (forms/search/search_form.h).
#pragma once

#include "forms/search/search_form.h"

namespace vdo {

// The screens' common part: the grid made and laid out from the class's
// columns when the screen is created; opened by no control, the grid reads
// the definition's master table.
class O_Distr_Search_Form : public O_Query_Search_Form {
 public:
  void Create(QWidget* owner) override;
  int Activate_Form() override;

 protected:
  // The columns, statement and order of the grid.
  virtual void Build_Grid(O_Query_Search_Grid& grid) = 0;
  // The grid as wide as its shown columns, centred.
  void Fit_Grid();
};

class TS_DS_DISTR : public O_Distr_Search_Form {
 protected:
  void Build_Grid(O_Query_Search_Grid& grid) override;
};

class TS_ST_ITEM : public O_Distr_Search_Form {
 protected:
  void Build_Grid(O_Query_Search_Grid& grid) override;
};

class TS_DS_GIFT_ITEM_INV : public O_Distr_Search_Form {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  void O_IFFrmProp1StartForm(QObject* Sender);

 protected:
  void Build_Grid(O_Query_Search_Grid& grid) override;
};

class TS_GL_AC : public O_Distr_Search_Form {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  // The start adjustment before the grid loads, so that the search boxes
  // are made over the columns shown.
  int Activate_Form() override;
  void O_IFFrmProp1StartForm(QObject* Sender);

 protected:
  void Build_Grid(O_Query_Search_Grid& grid) override;
};

class TS_GL_ID : public O_Distr_Search_Form {
 protected:
  void Build_Grid(O_Query_Search_Grid& grid) override;
};

class TS_ST_ITEM_GROUP : public O_Distr_Search_Form {
 protected:
  void Build_Grid(O_Query_Search_Grid& grid) override;
};

class TS_ST_STORE : public O_Distr_Search_Form {
 protected:
  void Build_Grid(O_Query_Search_Grid& grid) override;
};

class TS_ST_VOUCH : public O_Distr_Search_Form {
 protected:
  void Build_Grid(O_Query_Search_Grid& grid) override;
};

// The three invoice searches share their columns and start adjustment.
class O_Inv_Search_Form : public O_Distr_Search_Form {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  void O_IFFrmProp1StartForm(QObject* Sender);

 protected:
  void Build_Grid(O_Query_Search_Grid& grid) override;
  virtual TStringList Statement() const = 0;
};

class TS_AR_INV : public O_Inv_Search_Form {
 protected:
  TStringList Statement() const override;
};

class TS_SA_AR_INV : public O_Inv_Search_Form {
 protected:
  TStringList Statement() const override;
};

class TS_DS_INV : public O_Inv_Search_Form {
 protected:
  TStringList Statement() const override;
};

// The statements of the screens that bring their own, as stored.
TStringList Gift_Item_Search_Sql();
TStringList Stock_Voucher_Search_Sql();
TStringList Invoice_Search_Sql();
TStringList Invoice_To_Issue_Search_Sql();

// Registers the eleven screens' classes and definitions; a second call
// changes nothing.
void Register_Search_Screens();

}  // namespace vdo
