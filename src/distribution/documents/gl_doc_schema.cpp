// The columns and indexes of the journal voucher's tables.
#include "distribution/documents/gl_doc_schema.h"

#include <string>
#include <vector>

#include "data/schema.h"
#include "distribution/core/ds_widths.h"

namespace vdo {
namespace {

// Declares the tables a journal voucher is stored in, and those its posting uses, to the shared
// schema registry. Stored vouchers and preview drafts take their columns from the same two builder
// functions, so a draft has the shape of a real voucher and one save can write either. The unique
// indexes carry the rules on numbering and posting, because they hold between stations where a
// check in code would not.
constexpr int kGL_Name = 100;
constexpr int kGL_Descr = 255;
constexpr int kGL_Short = 10;

std::vector<Schema_Column> jvr_header_columns() {
  return {Text_Col("JVR_TYPE", kDistr_Id_Width), Text_Col("TRANS_NO", kDistr_Id_Width), Date_Col("TRANS_DATE"),
          Text_Col("ANAME", kGL_Descr),          Text_Col("LNAME", kGL_Descr),          Logic_Col("VOID"),
          Logic_Col("POSTED"),                   Text_Col("CNSLD_JVR", kDistr_Id_Width), Text_Col("RECUR_ID", kDistr_Id_Width),
          Text_Col("CONSLD", 1),                 Text_Col("PERIOD", kGL_Short),         Text_Col("JVR_SOURCE", 50),
          Text_Col("REF_NO", 50),                Text_Col("OWNER", kDistr_Id_Width),    Text_Col("DISTR_ID", kDistr_Id_Width),
          Text_Col("REC_OWNER", 1)};
}

// The date, period, void, posted and consolidated columns repeat the header's, so a change to one
// of them on a stored voucher has to reach its lines too, as `set_posted` in gl_jvr.cpp does for
// POSTED.
std::vector<Schema_Column> jvr_line_columns() {
  return {Text_Col("JVR_TYPE", kDistr_Id_Width), Text_Col("TRANS_NO", kDistr_Id_Width),
          Date_Col("TRANS_DATE"),                Text_Col("PERIOD", kGL_Short),
          Logic_Col("VOID"),                     Logic_Col("POSTED"),
          Text_Col("CONSLD", 1),                 Text_Col("GL_AC_ID", kDistr_Id_Width),
          Text_Col("ID_ID", kDistr_Id_Width),    Text_Col("CC_ID", kDistr_Id_Width),
          Num_Col("DEBIT"),                      Num_Col("CREDIT"),
          Num_Col("CUR_CREDIT"),                 Num_Col("CUR_DEBIT"),
          Text_Col("CURR_ID", kGL_Short),        Num_Col("CURR_RATE"),
          Text_Col("ADESCR", kGL_Descr),         Text_Col("LDESCR", kGL_Descr),
          Text_Col("COUNTER", kGL_Short),        Text_Col("DOC_TYPE", kDistr_Id_Width),
          Text_Col("DOC_NO", kDistr_Id_Width),   Date_Col("DOC_DATE"),
          Num_Col("DOC_AMOUNT"),                 Text_Col("DOC_ADESCR", kGL_Descr),
          Text_Col("DOC_LDESCR", kGL_Descr),     Text_Col("PRJ_ID", kDistr_Id_Width),
          Text_Col("ORG_DOC_TYPE", kDistr_Id_Width), Text_Col("ORG_DOC_NO", kDistr_Id_Width),
          Logic_Col("APPLY2DOC"),                Text_Col("CURR_DIFF_ID", kGL_Short)};
}

}  // namespace

void Register_GL_Doc_Schema() {
  Add_Table_Schema_Columns(
      "JVR_TYPE_TBL",
      {Text_Col("JVR_TYPE", kDistr_Id_Width), Text_Col("ANAME", kGL_Name), Text_Col("LNAME", kGL_Name),
       Logic_Col("PAD_ZERO"), Logic_Col("CURR_JVR"), Logic_Col("AUTO_NUM"), Text_Col("AUTO_TYPE", kGL_Short),
       Text_Col("AUTO_PRE", kGL_Short), Text_Col("AUTO_POST", kGL_Short), Text_Col("START_NUM", kDistr_Id_Width),
       Text_Col("CNSLD_ID", kDistr_Id_Width), Logic_Col("OPEN_JV"), Text_Col("CC_ID", kDistr_Id_Width),
       Text_Col("PRJ_ID", kDistr_Id_Width), Num_Col("WIDTH"), Text_Col("REC_OWNER", 1)},
      {"JVR_TYPE"});
  Add_Table_Schema_Index("JVR_TYPE_TBL", {"JVR_TYPE"}, true);
  // One list serves both tables, so a column added to it reaches the stored and the preview header
  // together.
  for (const char* header : {"JVR_HEADER_TBL", "JVR_HEADER_PREVIEW_TBL"})
    Add_Table_Schema_Columns(header, jvr_header_columns(), {"JVR_TYPE", "TRANS_NO"});
  // Indexed for the stored table alone: with number 15 of a type already there, a second insert of
  // the same pair fails and the first voucher stays as it was.
  Add_Table_Schema_Index("JVR_HEADER_TBL", {"JVR_TYPE", "TRANS_NO"}, true);
  for (const char* lines : {"TRANSACTION_TBL", "TRANSACTION_PREVIEW_TBL"})
    Add_Table_Schema_Columns(lines, jvr_line_columns(), {"JVR_TYPE", "TRANS_NO"});

  Add_Table_Schema_Columns(
      "DS_SHIPMENT_POST_TBL",
      {Text_Col("TRANS_TYPE", kDistr_Id_Width), Text_Col("DS_SHIPMENT_TRANS", kDistr_Id_Width),
       Text_Col("JVR_TYPE", kDistr_Id_Width), Text_Col("TRANS_NO", kDistr_Id_Width),
       Text_Col("GL_AC_ID", kDistr_Id_Width), Text_Col("GL_ID_ID", kDistr_Id_Width), Date_Col("TRANS_DATE"),
       Num_Col("GL_AMOUNT")},
      {"TRANS_TYPE", "DS_SHIPMENT_TRANS"});
  Add_Table_Schema_Index("DS_SHIPMENT_POST_TBL", {"TRANS_TYPE", "DS_SHIPMENT_TRANS"}, true);
  // Not unique, since the documents posted in one run share its last date.
  Add_Table_Schema_Index("DS_SHIPMENT_POST_TBL", {"TRANS_DATE"}, false);
  // Declares just the three columns the posting reads, with no index of its own.
  Add_Table_Schema_Columns("AR_INV_TBL",
                           {Text_Col("FLAG_TYPE", kGL_Short), Text_Col("DOC_ID", kDistr_Id_Width), Num_Col("NET_VAL")},
                           {});
}

}  // namespace vdo
