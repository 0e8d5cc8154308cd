// The table catalogues of the suite's other modules that the distribution
// code reads and writes: general ledger (two catalogues that declare the
// same tables with the same ids), payables, receivables, fixed assets,
// cash, notes, sales, stock, purchasing, letters of credit and tax. Each is
// a table data module (distribution/core/tables_module.h) with its company
// components; a table without a company of its own takes the module's
// default one.
//
// The catalogues of the personnel, payroll and manufacturing families are
// not declared: no code of the distribution program names their tables.
#pragma once

#include <string>
#include <vector>

#include "distribution/core/tables_module.h"

namespace vdo {

class TDM_Tables : public O_Tables_Data_Module {
 public:
  TDM_Tables();
};

class TGL_Tables : public O_Tables_Data_Module {
 public:
  TGL_Tables();
};

class TAP_Tables : public O_Tables_Data_Module {
 public:
  TAP_Tables();
};

class TAR_Tables : public O_Tables_Data_Module {
 public:
  TAR_Tables();
};

class TFA_Tables : public O_Tables_Data_Module {
 public:
  TFA_Tables();
};

class TCB_Tables : public O_Tables_Data_Module {
 public:
  TCB_Tables();
};

class TPN_Tables : public O_Tables_Data_Module {
 public:
  TPN_Tables();
};

class TSA_Tables : public O_Tables_Data_Module {
 public:
  TSA_Tables();
};

class TSt_Tables : public O_Tables_Data_Module {
 public:
  TSt_Tables();
};

class TPU_Tables : public O_Tables_Data_Module {
 public:
  TPU_Tables();
};

class TLC_TABLES : public O_Tables_Data_Module {
 public:
  TLC_TABLES();
};

class TTX_Tables : public O_Tables_Data_Module {
 public:
  TTX_Tables();
};

// Company events: the company managers of the general-ledger catalogues
// answer the company "000"; the consolidated companies of the general
// ledger and the receivables leave the company unchanged.
void Get_Comp_Manager(std::string& Text);
void Get_Cnsld_Comp(std::string& Text);
void AR_Cnsld_CompGet_Comp_Event(std::string& Text);

// The twelve catalogues, in the order the program makes them, each made
// once, on the first call, and put into the table catalogue then. They live
// to program end.
const std::vector<O_Tables_Data_Module*>& Suite_Table_Catalogues();

}  // namespace vdo
