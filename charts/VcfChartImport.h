#pragma once

#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

class QVError;

// Importing a Visual Chartform chart into a chart item while the user edits it. The window
// asks for the chart file and the JPEG quality and hands in how to ask and tell the user; the
// import itself needs no display.
namespace VcfChartImport {

struct Request {
    // The chosen ".vc2" file; empty when the user chose none.
    std::string ChartPath;
    // The JPEG quality confirmed in the quality dialog.
    int32_t Quality = 80;
    // The open TMG project's file path as the site file keeps it; "" when none is open.
    std::string ProjectPath;
    // The site file's folder: a project path relative to it, or written the Windows way, is
    // named in the question as the file it stands for on this system.
    std::filesystem::path SiteFolder;
    // The site's input folder, where the picture is copied.
    std::filesystem::path InputFolder;
    // An OK/Cancel question (text, title); true for OK. Without it the import goes on, as the
    // default button does.
    std::function<bool(const std::string&, const std::string&)> AskOkCancel;
    // Tells the user about a finished import (text, title).
    std::function<void(const std::string&, const std::string&)> Inform;
    // Reports an error that ended the import, or a part of the chart that was left out.
    std::function<void(const QVError&)> ReportError;
};

// The item's stored JPEG quality (80 when it has none), to preset the quality dialog. Raises
// QVError 13 when the stored text is not a number.
int32_t StoredQuality(XmlNode item);

// Imports the chart into the item: stores the confirmed quality, checks that the chart was
// built from the open project (asking when not), then copies the picture and stores the
// chart's values. True when the chart was imported; false when the user chose no file or
// cancelled the question, or after an error was reported.
bool Chart_ImportVCF(XmlNode item, const Request& request);

} // namespace VcfChartImport
