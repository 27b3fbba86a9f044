#pragma once

#include <string>

// A project description with one data set and one name style (display "[SURNAME],
// [GIVENNAME]", sort "[SORTSURNAME], [SORTGIVEN]"), holding the rows given of the name tables N
// (RECNO | NPER | ALTYPE | PRIMARY | INFS | INFG | DSID | STYLEID | NDATE | SRTDATE |
// SRNAMESORT | NNOTE), ND (UID | VALUE) and NPV (RECNO | UID | TYPE).
inline std::string NameProjectText(const std::string& names, const std::string& values,
                                   const std::string& parts) {
    return R"(project names
version 9.05
format vfp
names lower

table D
columns DSID | DSNAME
1 | Main

table ST
columns STYLEID | STYLENAME | GROUP | ST_OUTPUT | SRNAMESORT | SRNAMEDISP | GVNAMESORT | GVNAMEDISP | DSID | ST_DISPLAY
1 | Name | N | [GIVENNAME] [SURNAME] | [SORTSURNAME], [SORTGIVEN] | [SURNAME], [GIVENNAME] | [GIVENNAME] [SURNAME] | [GIVENNAME] [SURNAME] | 0 | Title, Prefix, GivenName, SurnamePrefix, Surname, Suffix, OtherName, SortSurname, SortGiven

table N
columns RECNO | NPER | ALTYPE | PRIMARY | INFS | INFG | DSID | STYLEID | NDATE | SRTDATE | SRNAMESORT | NNOTE
)" + names +
           R"(
table ND
columns UID | VALUE
)" + values +
           R"(
table NPV
columns RECNO | UID | TYPE
)" + parts;
}
