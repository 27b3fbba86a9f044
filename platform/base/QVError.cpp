/*
 * Carries an error's number, description and source chain; PassOn extends the chain through
 * SourceText, while SetSource discards it. Both change the error in place and return a reference
 * to it, so calls can be chained.
 */
#include "platform/base/QVError.h"

#include <utility>

QVError::QVError(int32_t number, std::string description, std::string source)
    : m_number(number), m_description(std::move(description)), m_source(std::move(source)) {}

QVError& QVError::PassOn(const std::string& objectName, const std::string& procName) {
    m_source = SourceText(objectName, procName, m_source);
    return *this;
}

QVError& QVError::SetSource(std::string source) {
    m_source = std::move(source);
    return *this;
}

std::string QVError::SourceText(const std::string& objectName, const std::string& procName,
                                const std::string& previousSource) {
    std::string text = "[" + objectName + "." + procName + "]";
    // An empty earlier source adds no trailing space.
    if (!previousSource.empty()) {
        text += ' ';
        text += previousSource;
    }
    return text;
}
