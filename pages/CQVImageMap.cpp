#include "pages/CQVImageMap.h"

CQVImageMap::CQVImageMap(Services services, std::string tagClose)
    : m_services(std::move(services)), m_tagClose(std::move(tagClose)) {}

std::string CQVImageMap::Exh_ImageMap(const std::string&, const std::string&,
                                      const CTMGWitnessList*) const {
    return {};
}
