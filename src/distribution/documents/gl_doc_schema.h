// The columns of the general-ledger tables the journal voucher writes,
// under their catalogue names (distribution/core/suite_tables.h):
//   JVR_TYPE_TBL (7A)           voucher types: JVR_TYPE, names, numbering
//                               (PAD_ZERO, AUTO_NUM, AUTO_TYPE, AUTO_PRE,
//                               AUTO_POST, START_NUM, WIDTH), CURR_JVR,
//                               CNSLD_ID, OPEN_JV, CC_ID, PRJ_ID; one row
//                               per type (unique index).
//   JVR_HEADER_TBL (7B)         voucher headers: JVR_TYPE, TRANS_NO,
//                               TRANS_DATE, ANAME, LNAME, VOID, POSTED,
//                               CNSLD_JVR, RECUR_ID, CONSLD, PERIOD,
//                               JVR_SOURCE, REF_NO, OWNER, DISTR_ID; one row
//                               per type and number (unique index), so that
//                               two stations numbering at once cannot store
//                               one number twice.
//   TRANSACTION_TBL (7C)        voucher lines: the voucher key and the
//                               header's TRANS_DATE, PERIOD, VOID, POSTED
//                               and CONSLD, then account, analytical number,
//                               cost centre, project, DEBIT, CREDIT, the
//                               currency amounts and rate, descriptions,
//                               COUNTER and the document columns.
//   JVR_HEADER_PREVIEW_TBL (7P) and TRANSACTION_PREVIEW_TBL (7P1): the same
//                               columns for preview vouchers (no unique
//                               index: previews are drafts of one station).
//   DS_SHIPMENT_POST_TBL (DSSHPOST) posting records of shipment documents:
//                               TRANS_TYPE, DS_SHIPMENT_TRANS (the document),
//                               JVR_TYPE, TRANS_NO (the voucher made),
//                               GL_AC_ID, GL_ID_ID, GL_AMOUNT (its driver
//                               line), TRANS_DATE (the run's last date); one
//                               row per document (unique index), so that a
//                               document is posted once whatever two
//                               stations do.
// With the posting, the columns it reads of the collection receipts
// (FLAG_TYPE, DOC_ID, NET_VAL of AR_INV_TBL).
// The analysis columns ("DA_" + dictionary id) are added to the two lines
// tables at run time, when a voucher is made (distribution/documents/gl_jvr.h).
#pragma once

namespace vdo {

// Declares the six tables; a second call changes nothing.
void Register_GL_Doc_Schema();

}  // namespace vdo
