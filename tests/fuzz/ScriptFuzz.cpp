// Feeds arbitrary text to the script engine as code, as an expression and as a procedure to
// run. Any outcome but a crash, hang or sanitizer report is fine.
#include "platform/base/Utf8.h"
#include "platform/script/ScriptError.h"
#include "platform/script/ScriptHost.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// A host object with a property, a parameterised property and a collection.
class FuzzObject : public IScriptObject {
public:
    ScriptVariant GetMember(std::string_view name, ScriptArgs args) override {
        if (name == "title")
            return ScriptVariant(m_title);
        if (name == "count")
            return ScriptVariant(3);
        if (name.empty() || name == "item")
            return args.empty() ? ScriptVariant(m_title) : ScriptVariant(args[0].ToString());
        ScriptError::Throw(ScriptError::NoSuchMember);
    }
    void SetMember(std::string_view name, ScriptArgs, const ScriptVariant& value) override {
        if (name != "title")
            ScriptError::Throw(ScriptError::NoSuchMember);
        std::string text = value.ToString();
        if (text.size() < 4096)
            m_title = std::move(text);
    }
    bool HasMember(std::string_view name) const override {
        return name == "title" || name == "count" || name == "item";
    }

private:
    std::string m_title = "Title";
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 4096)
        return 0;
    std::string text = Utf8::Sanitize(std::string_view(reinterpret_cast<const char*>(data), size));
    ScriptHost host;
    host.SetStepLimit(3000);
    host.AddObject("Site", std::make_shared<FuzzObject>(), true);
    host.AddCode(text);
    host.Eval(text);
    host.Run("Main");
    host.Reset();
    host.Eval(text);
    return 0;
}
