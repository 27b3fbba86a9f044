// Math built-ins.
#include "platform/script/ScriptBuiltinSupport.h"

#include <cmath>
#include <ctime>

using namespace ScriptBuiltinSupport;

namespace {

using Interp = ScriptInterpreter;

// Applies a rounding to a number, keeping integer types as they are.
template <typename Round>
ScriptVariant RoundKeepingType(const ScriptVariant& in, Round round) {
    if (in.IsNull())
        return ScriptVariant::Null();
    ScriptVariant v = in.IsObject() ? in.ToValue() : in;
    switch (v.Type()) {
    case ScriptType::Empty:
        return ScriptVariant::Integer(0);
    case ScriptType::Boolean:
        return ScriptVariant::Integer(static_cast<int16_t>(v.RawInt()));
    case ScriptType::Byte:
    case ScriptType::Integer:
    case ScriptType::Long:
        return v;
    case ScriptType::Currency:
        return ScriptVariant::Currency(static_cast<int64_t>(round(v.RawInt() / 10000.0)) * 10000);
    case ScriptType::Date:
        return ScriptVariant::Date(round(v.RawDouble()));
    case ScriptType::Single:
        return ScriptVariant::Single(static_cast<float>(round(v.RawDouble())));
    default:
        return ScriptVariant(round(v.ToDouble()));
    }
}

ScriptVariant Int(Interp&, Args a) {
    return RoundKeepingType(a[0], [](double d) { return std::floor(d); });
}

ScriptVariant Fix(Interp&, Args a) {
    return RoundKeepingType(a[0], [](double d) { return std::trunc(d); });
}

ScriptVariant Round(Interp&, Args a) {
    int32_t digits = LongOr(a, 1, 0);
    if (digits < 0)
        ScriptError::Throw(ScriptError::InvalidCall);
    if (a[0].IsNull())
        return ScriptVariant::Null();
    if (digits == 0)
        return RoundKeepingType(a[0], [](double d) { return std::nearbyint(d); });
    ScriptVariant v = a[0].IsObject() ? a[0].ToValue() : a[0];
    if (v.Type() == ScriptType::Integer || v.Type() == ScriptType::Long ||
        v.Type() == ScriptType::Byte)
        return v;
    double d = v.ToDouble();
    if (digits > 15)
        return ScriptVariant(d);
    double scale = std::pow(10.0, digits);
    double scaled = d * scale;
    // Guard against representation noise: 2.675 * 100 is 267.49999999999997.
    double nearest = std::nearbyint(scaled);
    if (std::fabs(scaled - nearest) > 0.5 - 1e-9 && std::fabs(scaled - nearest) < 0.5 + 1e-9) {
        double half = std::floor(scaled) + 0.5;
        scaled = half;
        nearest = std::nearbyint(scaled);
    }
    double result = nearest / scale;
    if (v.Type() == ScriptType::Currency)
        return ScriptVariant::Currency(ScriptVariant(result).ToCurrency());
    if (v.Type() == ScriptType::Single)
        return ScriptVariant::Single(static_cast<float>(result));
    return ScriptVariant(result);
}

ScriptVariant Abs(Interp&, Args a) {
    if (a[0].IsNull())
        return ScriptVariant::Null();
    ScriptVariant v = a[0].IsObject() ? a[0].ToValue() : a[0];
    switch (v.Type()) {
    case ScriptType::Empty:
        return ScriptVariant::Integer(0);
    case ScriptType::Boolean:
    case ScriptType::Byte:
    case ScriptType::Integer:
        return v.RawInt() == -32768
                   ? ScriptVariant(32768)
                   : ScriptVariant::Integer(static_cast<int16_t>(std::llabs(v.RawInt())));
    case ScriptType::Long:
        return v.RawInt() == INT32_MIN
                   ? ScriptVariant(2147483648.0)
                   : ScriptVariant(static_cast<int32_t>(std::llabs(v.RawInt())));
    case ScriptType::Currency:
        return ScriptVariant::Currency(std::llabs(v.RawInt()));
    default:
        return ScriptVariant(std::fabs(v.ToDouble()));
    }
}

ScriptVariant Sgn(Interp&, Args a) {
    if (a[0].IsNull())
        return ScriptVariant::Null();
    double d = a[0].ToDouble();
    return ScriptVariant::Integer(static_cast<int16_t>(d > 0 ? 1 : d < 0 ? -1 : 0));
}

double Number(const ScriptVariant& v) {
    if (v.IsNull())
        ScriptError::Throw(ScriptError::InvalidUseOfNull);
    return v.ToDouble();
}

ScriptVariant Sqr(Interp&, Args a) {
    double d = Number(a[0]);
    if (d < 0)
        ScriptError::Throw(ScriptError::InvalidCall);
    return ScriptVariant(std::sqrt(d));
}

ScriptVariant Exp(Interp&, Args a) {
    double r = std::exp(Number(a[0]));
    if (!std::isfinite(r))
        ScriptError::Throw(ScriptError::Overflow);
    return ScriptVariant(r);
}

ScriptVariant Log(Interp&, Args a) {
    double d = Number(a[0]);
    if (d <= 0)
        ScriptError::Throw(ScriptError::InvalidCall);
    return ScriptVariant(std::log(d));
}

ScriptVariant Sin(Interp&, Args a) {
    return ScriptVariant(std::sin(Number(a[0])));
}
ScriptVariant Cos(Interp&, Args a) {
    return ScriptVariant(std::cos(Number(a[0])));
}
ScriptVariant Tan(Interp&, Args a) {
    return ScriptVariant(std::tan(Number(a[0])));
}
ScriptVariant Atn(Interp&, Args a) {
    return ScriptVariant(std::atan(Number(a[0])));
}

ScriptVariant Rnd(Interp& interp, Args a) {
    double n = Has(a, 0) ? Number(a[0]) : 1.0;
    return ScriptVariant::Single(interp.NextRandom(n == 0, n < 0, n));
}

ScriptVariant Randomize(Interp& interp, Args a) {
    interp.Randomize(Has(a, 0) ? Number(a[0]) : static_cast<double>(std::time(nullptr)));
    return {};
}

constexpr ScriptBuiltin Functions[] = {
    {"int", 1, 1, Int},     {"fix", 1, 1, Fix},
    {"round", 1, 2, Round}, {"abs", 1, 1, Abs},
    {"sgn", 1, 1, Sgn},     {"sqr", 1, 1, Sqr},
    {"exp", 1, 1, Exp},     {"log", 1, 1, Log},
    {"sin", 1, 1, Sin},     {"cos", 1, 1, Cos},
    {"tan", 1, 1, Tan},     {"atn", 1, 1, Atn},
    {"rnd", 0, 1, Rnd},     {"randomize", 0, 1, Randomize},
};

} // namespace

std::span<const ScriptBuiltin> ScriptBuiltins::MathFunctions() {
    return Functions;
}
