// The master screens of what a shipment names, each a data-entry screen over
// its dictionary's table (definition <screen id>.json beside this file):
//
//   class                     screen id               key          code
//   TB_DS_SHIPMENT_RECEIVER   B_DS_SHIPMENT_RECEIVER  RECEIVER     levelled
//   TB_DS_SHIPMENT_PLACE      B_DS_SHIPMENT_PLACE     DS_SHIPMENT_PLACE  levelled
//   TB_DS_SHIPMENT_COMP       B_DS_SHIPMENT_COMP      DS_SHIPMENT_COMP   levelled
//   TB_DS_STATE               B_DS_STATE              DS_STATE     flat
//   TB_DS_SM                  B_DS_SM                 DS_SM        flat
//   TB_DS_SHIPMENT_ZONE       B_DS_SHIPMENT_ZONE      DS_SHIPMENT_ZONE   flat
//   TB_DS_SHIPMENT_TYPE       B_DS_SHIPMENT_TYPE      DS_SHIPMENT_TYPE   flat
//
// Receivers, places and companies take the codes the user types: a code of
// the second level needs its first-level code saved before it. States,
// salesmen, zones and shipment types are numbered by their dictionaries.
//
// A key is validated against its dictionary when it changes (an existing
// code loads its record; a refusal shows its message). A levelled code then
// shows its level (ID_LEVEL) and its detailed flag follows the level: the
// deepest level is always detailed, a higher one as the user ticks it; the
// save stores both again from the key. A flat master stores level 1 and
// detailed "1".
//
// Receivers carry a general-ledger account (detailed accounts only) and an
// analytical number that must suit it (accounts/gl_checks.h); the number's
// search offers only the numbers of that account.
//
// Zone owner: the parameter DS_ZONE_FOR_COMP says whether a zone belongs to
// the shipping company ("1") or to the place ("0"); the other side's
// screen hides its zone and does not save it.
//
// Shipment types: ID_LEVEL holds the category (empty, "E" supplement, "O"
// sales order, "I" stock issue, "C" catalogues, "F" fixed number of
// invoices); a supplement type takes no shipping amount: the field refuses
// entry and the save stores 0.
//
// Companies, places, states and zones saved here reach the drop-down lists
// of the invoice and shipment screens only after the program restarts: those
// lists read look-up tables loaded once when the distribution module starts
// (lookups/ship_fills.h).
//
// The zone process `TP_DS_SHIPMENT_PLACE_ZONE` (P_DS_SHIPMENT_PLACE_ZONE)
// shows a place with its zone, writes the zone chosen and clears itself for
// the next place. A place that does not exist is refused (-1106): the
// process only changes places, it never makes one without a name.
#pragma once

#include "core/types.h"
#include "forms/screens/de_form.h"
#include "forms/screens/p_form.h"

namespace vdo {

class O_Control;
class O_Flds;
class O_PreControl;

// What the receiver, place and company screens share.
class O_Ship_Level_Master_Form : public O_DEForm {
 public:
  static const O_Form_Handlers& Class_Handlers();
  const O_Form_Handlers& Form_Handlers() const override { return Class_Handlers(); }

  // The key validated; then its level and detailed flag.
  void Key_Validate(O_PreControl* Sender, T_Logic& OK);
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  void DETAILEDChangeValue(O_PreControl* Sender);

 protected:
  // ID_LEVEL from the key control's code, DETAILED from that level.
  void Set_Key_Level();
};

// What the state, salesman, zone and item classification screens share.
class O_Ship_Flat_Master_Form : public O_DEForm {
 public:
  static const O_Form_Handlers& Class_Handlers();
  const O_Form_Handlers& Form_Handlers() const override { return Class_Handlers(); }

  void Key_Validate(O_PreControl* Sender, T_Logic& OK);
  // ID_LEVEL 1, DETAILED "1".
  void O_DEFrmProp1Before_Save(T_Logic& OK);
};

class TB_DS_SHIPMENT_RECEIVER : public O_Ship_Level_Master_Form {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  // The search of GL_ID_ID offers the numbers of the GL_AC_ID account.
  void GL_ID_IDSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
  void GL_ID_IDValidate(O_PreControl* Sender, T_Logic& OK);
};

class TB_DS_SHIPMENT_PLACE : public O_Ship_Level_Master_Form {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  // STORE_ID editable; the zone combo hidden and not saved when zones
  // belong to companies.
  void O_DEFrmProp1StartForm(QObject* Sender);
};

class TB_DS_SHIPMENT_COMP : public O_Ship_Level_Master_Form {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  // The zone edit hidden and not saved when zones belong to places.
  void O_DEFrmProp1StartForm(QObject* Sender);
  // The company search hides its charge columns.
  void DS_SHIPMENT_COMPSearch_Query_Filter_Event(O_PreControl* Sender, O_Flds& Flds);
};

class TB_DS_STATE : public O_Ship_Flat_Master_Form {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
};

class TB_DS_SM : public O_Ship_Flat_Master_Form {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
};

class TB_DS_SHIPMENT_ZONE : public O_Ship_Flat_Master_Form {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
};

class TB_DS_SHIPMENT_TYPE : public O_DEForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  void DS_SHIPMENT_TYPEValidate(O_PreControl* Sender, T_Logic& OK);
  // DETAILED "1"; a supplement's SHIPPING_AMOUNT 0.
  void O_DEFrmProp1Before_Save(T_Logic& OK);
  // SHIPPING_AMOUNT takes entry only while IS_SUPPLEMENT is not ticked.
  void SHIPPING_AMOUNTPreValidate(O_PreControl* Sender, T_Logic& OK);
};

class TP_DS_SHIPMENT_PLACE_ZONE : public O_PForm {
 public:
  const O_Form_Handlers& Form_Handlers() const override;
  // The place validated and loaded with its zone; -1106 for a new code.
  void DS_SHIPMENT_PLACEValidate(O_PreControl* Sender, T_Logic& OK);
  // In the process transaction: the place's row with the chosen zone.
  void O_PFrmProp1DoIt(QObject* Sender);
  // The screen cleared for the next place.
  void O_PFrmProp1After_Commit(QObject* Sender);
};

// "1" when zones belong to shipping companies (DS_ZONE_FOR_COMP).
bool Zone_Belongs_To_Company();

}  // namespace vdo
