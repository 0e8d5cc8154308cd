// The session subsystem's answers to what the core and the database layer
// ask of a session, and their registration.
//
// Answered from the basic records and the session list:
//   - session values (core/session_info.h): company, user, consolidated
//     company, site prefix, default account, native driver, data path,
//     program folder, unique ids, error number and system parameters;
//   - transaction state (data/session_trans.h): depth, the connections a
//     transaction covers, whether a forced connection is set, and the
//     session lock around a start and an end;
//   - connections (data/session_connections.h): the forced, system, local
//     and module connections of session/session_db.h;
//   - session records (data/session_records.h): the session's dictionary
//     cache and new lists of a company's cached entries (session/dicts.h),
//     the super-user question from the session's security record
//     (session/session.h), the caption store (session/captions.h), the
//     company records' system prefixes (session/companies.h) and the fiscal
//     periods (session/periods.h).
// A transaction start reads the data path's connection file into an empty
// system connection.
// The text scrambling and the error-log writer are registered by the
// start-up as well (session/startup.h).
//
// The values the database layer asks on every statement (company, error
// number, depth, driver, unique id) go to the remembered default record in
// single-session mode: no scan, and no allocation beyond the short texts
// themselves.
#pragma once

namespace vdo {

// Registers the session services, remembering the ones registered before.
void Register_Session_Services();
// Puts back the services registered before `Register_Session_Services`.
void Unregister_Session_Services();

}  // namespace vdo
