#pragma once

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XsltExtensions.h"

#include <string>
#include <string_view>

// Runs XSLT style sheets. An extension object's members are callable from the style sheet
// in the namespace "urn:" + extensionName. Every failure becomes error -1 whose source is the
// procedure's name and whose description says whether the processor could not be set up or
// the transformation failed.
namespace XML_Transform {

std::string XML_TransformDoc(const XmlDocument& document, const XmlDocument& styleSheet,
                             const XsltExtensionObject* extensionObject,
                             std::string_view extensionName);

} // namespace XML_Transform
