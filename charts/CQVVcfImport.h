#pragma once

#include "platform/xml/XmlNode.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class CQVChartTable;
class QVError;

// A chart drawn with Visual Chartform, TMG's chart program, as a picture with clickable person
// areas. The program runs only on Windows, so the import reads what the user exported with it
// beside the ".vc2" chart file: "<base>.jpg" (the picture) and "<base>.htm" (its image map).
// The picture is copied into the site's input folder under a safe name; its name, size and one
// "member" per person area are stored in the chart item. At build time the stored values
// become a div with the picture as background and one positioned link per area.
class CQVVcfImport {
public:
    int32_t Quality = 80;
    // The site's input folder: the picture's copy goes there.
    std::filesystem::path InputFolder;
    // Told why an import produced nothing (a missing export); also at build time, an area that
    // is left out.
    std::function<void(const QVError&)> ReportError;
    // The address of a person's page; "" when the person has none.
    std::function<std::string(int32_t person)> PersonPage_HREF;

    // Setting the chart file reads its property block: the project it was built from.
    void SetChartFile(const std::string& path);
    // The chart file's "BuildDatabaseName" property; "" when it has none.
    const std::string& Project() const { return m_project; }

    // Copies the exported picture into the input folder and stores the chart's title, picture,
    // size and areas in the item. False (reported) when the picture or the map is missing.
    // Raises QVError -1 for a missing chart file name or chart file.
    bool ImportChart(XmlNode item);

    // The chart's markup from the item's stored values; adds a work-table row for every area
    // whose person has a page.
    std::string GetChartHtml(CQVChartTable& chartTable, XmlNode item);
    int32_t AnchorBase = 0;
    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }

    // The base name without full stops and blanks, then "." and the extension when there is
    // one, all in lower case: "My Family.Tree.vc2" gives "myfamilytree.vc2".
    static std::string SafeFileName(std::string_view path);
    // The property block at the end of a chart file: the text from "[START VCF PROPERTIES]" to
    // the end of the file; "" for a file of 500 bytes or less or without the block.
    static std::string ReadPropertyBlock(const std::string& path);
    // The last "BuildDatabaseName" of a property block; "" when none.
    static std::string ReadProperties(std::string_view block);
    // The map's title with "_" made blanks, cut to its base name; "" when it has none.
    static std::string ReadMapTitle(std::string_view html);
    // One "member" per area of the map's first map element, in map order.
    static void ParseImageMap(std::string_view html, XmlNode item);
    // "left:..px;top:..px;width:..px;height:..px;" for "x1,y1,x2,y2"; nothing unless the
    // coordinates are four whole numbers.
    static std::optional<std::string> CoordsToStyle(std::string_view coords);
    // Removes the values an import writes (title, picture, size, members).
    static void RemoveChartData(XmlNode item);

private:
    // The exported file beside the chart file: base + extension, letter case ignored in the
    // extension and name; empty when there is none.
    std::filesystem::path ExportedFile(std::string_view extension) const;
    void Report(const std::string& description) const;

    std::string m_chartFile;
    std::string m_project;
    int32_t m_width = 0;
    int32_t m_height = 0;
};
