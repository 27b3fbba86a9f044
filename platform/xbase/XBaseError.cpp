/*
 * Turns the table layer's error codes into short phrases and raises failures as QVError. The two
 * functions don't call each other: Raise hands its description on unchanged, so a caller who wants
 * the phrase in the message must add CodeText itself.
 */
#include "platform/xbase/XBaseError.h"

namespace XBaseError {

std::string CodeText(int32_t code) {
    switch (code) {
    case Create:
        return "Creating File";
    case Open:
        return "Opening File";
    case Access:
        return "File is in use by another program";
    case Read:
        return "Reading File";
    case Data:
        return "File is not a data file";
    case FieldType:
        return "Unrecognized field";
    case FieldName:
        return "Field name not found";
    case Memo:
        return "Memo file";
    case Expression:
        return "Expression";
    case TagName:
        return "Tag name not found";
    case Seek:
        return "Seek key";
    default:
        return "Unknown error";
    }
}

void Raise(int32_t code, const std::string& description) {
    throw QVError(code, description, SourceName);
}

} // namespace XBaseError
