#pragma once

#include <cstdint>
#include <exception>
#include <string>

// The one error type of the program: a number, a description and a source chain.
// A procedure that catches an error and passes it on puts "[Class.Proc]" in front of the
// source it received (innermost last), so a report reads "[Outer.Load] [CTMGDB.OpenTable]".
class QVError : public std::exception {
public:
    QVError(int32_t number, std::string description, std::string source = {});

    int32_t Number() const { return m_number; }
    const std::string& Description() const { return m_description; }
    const std::string& Source() const { return m_source; }
    const char* what() const noexcept override { return m_description.c_str(); }

    // Returns this error with "[objectName.procName]" put in front of its source.
    QVError& PassOn(const std::string& objectName, const std::string& procName);
    // Replaces the source outright (for the few procedures that name their own).
    QVError& SetSource(std::string source);

    // The new source for an error passed on by objectName.procName.
    static std::string SourceText(const std::string& objectName, const std::string& procName,
                                  const std::string& previousSource);

private:
    int32_t m_number;
    std::string m_description;
    std::string m_source;
};

// Error numbers the program raises for itself.
namespace QVErrorNumber {
inline constexpr int32_t General = -1;
inline constexpr int32_t EscapePressed = 1;
inline constexpr int32_t SilentStop = -256;
} // namespace QVErrorNumber
