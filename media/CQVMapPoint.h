#pragma once

#include "platform/xml/XmlNode.h"

#include <string>

// The centre of a map as the map item stores it in its "point" child. Only the coordinates
// are used; the title, description and icon are carried so that saving the item keeps them.
class CQVMapPoint {
public:
    // Reads the first "point" child of element; returns it, or nothing (values unchanged) when
    // there is none.
    XmlNode ReadFrom(XmlNode element);
    // Appends a new "point" child holding the values that are not empty.
    void WriteTo(XmlNode element) const;
    // The centre as a script object, {'y':latitude,'x':longitude}. A coordinate that is not a
    // plain decimal number is written as null: the coordinates are typed by hand, and any
    // other text would break or alter the page's script.
    std::string JSPoint() const;

    const std::string& Coordinates() const { return m_coordinates; }
    void SetCoordinates(const std::string& coordinates);

    std::string Latitude;
    std::string Longitude;
    std::string Title;
    std::string Description;
    std::string Icon;

private:
    std::string m_coordinates;
};
