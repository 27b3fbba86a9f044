// The language's named constants (vbCrLf, vbTextCompare, vbSunday ...). They are read-only
// names: assigning to one fails with Illegal assignment, as for any built-in.
#include "platform/script/ScriptBuiltinSupport.h"

using namespace ScriptBuiltinSupport;

namespace {

using Interp = ScriptInterpreter;

template <int32_t Value>
ScriptVariant Long(Interp&, Args) {
    return ScriptVariant(Value);
}

ScriptVariant CrLf(Interp&, Args) {
    return ScriptVariant("\r\n");
}
ScriptVariant Cr(Interp&, Args) {
    return ScriptVariant("\r");
}
ScriptVariant Lf(Interp&, Args) {
    return ScriptVariant("\n");
}
ScriptVariant Tab(Interp&, Args) {
    return ScriptVariant("\t");
}
ScriptVariant NullChar(Interp&, Args) {
    return ScriptVariant(std::string(1, '\0'));
}
ScriptVariant EmptyText(Interp&, Args) {
    return ScriptVariant("");
}
ScriptVariant FormFeed(Interp&, Args) {
    return ScriptVariant("\f");
}
ScriptVariant VerticalTab(Interp&, Args) {
    return ScriptVariant("\v");
}

constexpr ScriptBuiltin Constants[] = {
    {"vbcrlf", 0, 0, CrLf},
    {"vbnewline", 0, 0, CrLf},
    {"vbcr", 0, 0, Cr},
    {"vblf", 0, 0, Lf},
    {"vbtab", 0, 0, Tab},
    {"vbnullchar", 0, 0, NullChar},
    {"vbnullstring", 0, 0, EmptyText},
    {"vbformfeed", 0, 0, FormFeed},
    {"vbverticaltab", 0, 0, VerticalTab},
    {"vbtrue", 0, 0, Long<-1>},
    {"vbfalse", 0, 0, Long<0>},
    {"vbusedefault", 0, 0, Long<-2>},
    {"vbbinarycompare", 0, 0, Long<0>},
    {"vbtextcompare", 0, 0, Long<1>},
    {"vbobjecterror", 0, 0, Long<-2147221504>},
    {"vbsunday", 0, 0, Long<1>},
    {"vbmonday", 0, 0, Long<2>},
    {"vbtuesday", 0, 0, Long<3>},
    {"vbwednesday", 0, 0, Long<4>},
    {"vbthursday", 0, 0, Long<5>},
    {"vbfriday", 0, 0, Long<6>},
    {"vbsaturday", 0, 0, Long<7>},
    {"vbusesystemdayofweek", 0, 0, Long<0>},
    {"vbfirstjan1", 0, 0, Long<1>},
    {"vbfirstfourdays", 0, 0, Long<2>},
    {"vbfirstfullweek", 0, 0, Long<3>},
    {"vbgeneraldate", 0, 0, Long<0>},
    {"vblongdate", 0, 0, Long<1>},
    {"vbshortdate", 0, 0, Long<2>},
    {"vblongtime", 0, 0, Long<3>},
    {"vbshorttime", 0, 0, Long<4>},
    {"vbempty", 0, 0, Long<0>},
    {"vbnull", 0, 0, Long<1>},
    {"vbinteger", 0, 0, Long<2>},
    {"vblong", 0, 0, Long<3>},
    {"vbsingle", 0, 0, Long<4>},
    {"vbdouble", 0, 0, Long<5>},
    {"vbcurrency", 0, 0, Long<6>},
    {"vbdate", 0, 0, Long<7>},
    {"vbstring", 0, 0, Long<8>},
    {"vbobject", 0, 0, Long<9>},
    {"vberror", 0, 0, Long<10>},
    {"vbboolean", 0, 0, Long<11>},
    {"vbvariant", 0, 0, Long<12>},
    {"vbdataobject", 0, 0, Long<13>},
    {"vbdecimal", 0, 0, Long<14>},
    {"vbbyte", 0, 0, Long<17>},
    {"vbarray", 0, 0, Long<8192>},
    {"vbblack", 0, 0, Long<0x000000>},
    {"vbred", 0, 0, Long<0x0000FF>},
    {"vbgreen", 0, 0, Long<0x00FF00>},
    {"vbyellow", 0, 0, Long<0x00FFFF>},
    {"vbblue", 0, 0, Long<0xFF0000>},
    {"vbmagenta", 0, 0, Long<0xFF00FF>},
    {"vbcyan", 0, 0, Long<0xFFFF00>},
    {"vbwhite", 0, 0, Long<0xFFFFFF>},
};

} // namespace

std::span<const ScriptBuiltin> ScriptBuiltins::ConstantFunctions() {
    return Constants;
}
