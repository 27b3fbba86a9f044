#pragma once

#include "platform/xbase/DbfWriter.h"

#include <string>
#include <vector>

// The field lists of the tables of a TMG 9 project, as the fixture writer lays them out:
// TMG's field names, types and widths (integers as type I; the FoxPro 2 form turns them into
// N 10). The person table's custom flag fields follow its built-in fields.
namespace TMGSchema {

// Every table suffix of a project, in catalogue order.
const std::vector<std::string>& Suffixes();
// The fields of the table with that suffix (upper case); extraPersonFlags are appended to "$".
std::vector<DbfWriter::Field> Fields(const std::string& suffix,
                                     const std::vector<DbfWriter::Field>& extraPersonFlags = {});
// The fields of a layout text: "NAME:TYPE[:WIDTH]" items separated by blanks.
std::vector<DbfWriter::Field> FieldsFromLayout(const std::string& layout);

} // namespace TMGSchema
