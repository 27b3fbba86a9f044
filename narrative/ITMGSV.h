#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CTMGTag;
class CTMGPersonLoader;
class CTMGWitnessList;

// A sentence-variable handler: resolves the variables (and printer codes) of sentence
// templates and TMG texts that it knows by name. The sentence engine talks only to a
// dispatcher (CTMGSVD), which is itself an ITMGSV and routes each name to its handler.
class ITMGSV {
public:
    virtual ~ITMGSV() = default;

    virtual int32_t ErrorCount() const = 0;
    virtual void SetErrorCount(int32_t count) = 0;
    // The lead-in offered for the last value when it stands first in an optional group.
    virtual std::string GetPrefix() const = 0;
    virtual void SetPrefix(const std::string& prefix) = 0;
    // tag may be null (text outside a tag). index is the name's position in GetVariables,
    // -1 when the caller does not know it. conditional: the variable stands in an optional
    // group (give "" rather than a missing text). pronoun: nothing is written yet.
    virtual std::string GetValue(const CTMGTag* tag, const std::string& variable, int16_t index,
                                 bool conditional, bool pronoun) = 0;
    // Upper-case names in the handler's own order; that order defines index.
    virtual std::vector<std::string> GetVariables() const = 0;
    virtual std::string Name() const = 0;
    virtual bool NeedsContext() const = 0;
    // Forgets what is remembered across sentences (a new person or page starts).
    virtual void Reset() = 0;
    virtual void SetContext(const CTMGTag* tag, CTMGPersonLoader* person,
                            CTMGWitnessList* witnesses) = 0;
};
