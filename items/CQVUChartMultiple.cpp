/*
 * Turns off chart drawing for the one subtype "Pedigree (Paged)", leaving the item's text.
 */
#include "items/CQVUChartMultiple.h"

#include "sitedef/XmlDoc.h"

#include <utility>

CQVUChartMultiple::CQVUChartMultiple(UserItemServices services)
    : CQVUChartItem(std::move(services)) {}

bool CQVUChartMultiple::HasMaker(XmlNode item) const {
    return XmlDoc::Attr(item, "st") != "Pedigree (Paged)";
}
