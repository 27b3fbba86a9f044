/*
 * Looks up columns as alias plus name, so "P." and "ID" ask for "P.ID"; the list forms call the
 * single-name forms for each pair.
 */
#include "tmg/TableFields.h"

#include "tmg/CTMGDB.h"

// Keeps a reference to db, which must outlive this object.
TableFields::TableFields(CTMGDB& db, std::string alias) : m_db(db), m_alias(std::move(alias)) {}

void TableFields::Required(std::initializer_list<Binding> fields) const {
    for (const auto& [field, name] : fields)
        *field = Required(name);
}

void TableFields::Optional(std::initializer_list<Binding> fields) const {
    for (const auto& [field, name] : fields)
        *field = Optional(name);
}

DbfField TableFields::Required(std::string_view name) const {
    return m_db.GetField(m_alias + std::string(name));
}

DbfField TableFields::Optional(std::string_view name) const {
    return m_db.GetFieldIfExists(m_alias + std::string(name));
}
