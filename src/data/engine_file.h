// The database engine of the whole process, chosen from the engine file
// "OrvaneDBE.Cfg" in the program folder. The engines dbeFDAC and dbeSqlite
// have connections (both reach the drivers of the database layer; a
// connection file naming the driver SQLITE chooses dbeSqlite): under any
// other engine every open fails with "no database".
#pragma once

#include "core/enums.h"

namespace vdo {

// Reads the engine file (its name found without regard to case in
// `Get_Main_Path`) and stores its engine in the application data: the first
// line, trimmed and upper-cased, names FDAC, ADO, EXPRESS or SQLITE; any other
// text (BDE included) stores dbeBDE, which the application data keeps as
// dbeFDAC. Later lines are ignored. A missing or empty file leaves the engine
// as it was.
void Read_DBE_File();
// Runs `Read_DBE_File` once per process, at the first call; the connections
// call it before their first open.
void Read_DBE_File_Once();

// Whether the process engine is that one.
bool DBE_Is_FDAC();
bool DBE_Is_ADO();
bool DBE_Is_BDE();
bool DBE_Is_Express();
bool DBE_Is_Sqlite();
// Whether the process engine opens connections: dbeFDAC or dbeSqlite.
bool DBE_Has_Connections();

}  // namespace vdo
