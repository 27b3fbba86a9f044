#pragma once

#include <libxml/relaxng.h>

#include <filesystem>
#include <memory>

// tests/pages/person-entry.rng, loaded and ready to validate person-entry documents. Schema()
// is null when the schema file does not load.
class PersonEntrySchema {
public:
    PersonEntrySchema() {
        const auto path = std::filesystem::path(QV_SOURCE_DIR) / "tests/pages/person-entry.rng";
        m_parser.reset(xmlRelaxNGNewParserCtxt(path.c_str()));
        m_schema.reset(xmlRelaxNGParse(m_parser.get()));
        m_validator.reset(xmlRelaxNGNewValidCtxt(m_schema.get()));
    }

    xmlRelaxNGPtr Schema() const { return m_schema.get(); }
    xmlRelaxNGValidCtxtPtr Validator() const { return m_validator.get(); }
    bool Valid(xmlDocPtr doc) const {
        return doc && xmlRelaxNGValidateDoc(m_validator.get(), doc) == 0;
    }

private:
    template <auto Free>
    struct Freer {
        template <typename T>
        void operator()(T* p) const {
            Free(p);
        }
    };
    // Declared in the order of their making, so that they are freed in reverse.
    std::unique_ptr<xmlRelaxNGParserCtxt, Freer<xmlRelaxNGFreeParserCtxt>> m_parser;
    std::unique_ptr<xmlRelaxNG, Freer<xmlRelaxNGFree>> m_schema;
    std::unique_ptr<xmlRelaxNGValidCtxt, Freer<xmlRelaxNGFreeValidCtxt>> m_validator;
};
