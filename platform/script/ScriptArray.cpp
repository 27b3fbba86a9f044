/*
 * Keeps a multi-dimensional script array in one flat vector, sized by ElementCount and addressed
 * through Offset. The bounds and the vector must change together, or Offset would compute
 * positions outside the storage. Lock objects raise a shared counter, and while it is above zero
 * Redim and Erase throw.
 */
#include "platform/script/ScriptArray.h"

#include "platform/script/ScriptError.h"

namespace {

// Arrays past this many elements fail with Out of memory rather than exhausting the machine.
constexpr std::size_t MaxElements = 2 * 1024 * 1024;

// Multiplies the dimension sizes: bounds {2, 3} give 3 * 4 = 12, and a bound of -1 makes the
// product 0. The limit is tested after each factor, before the product can grow further.
std::size_t ElementCount(const std::vector<int32_t>& upper) {
    std::size_t count = 1;
    for (int32_t u : upper) {
        if (u < -1)
            ScriptError::Throw(ScriptError::SubscriptOutOfRange);
        count *= static_cast<std::size_t>(u + 1);
        if (count > MaxElements)
            ScriptError::Throw(ScriptError::OutOfMemory);
    }
    return count;
}

} // namespace

ScriptArray::Lock::Lock(std::shared_ptr<ScriptArray> array) : m_array(std::move(array)) {
    ++m_array->m_locks;
}

ScriptArray::Lock::~Lock() {
    // A moved-from Lock holds null, so each lock is released once.
    if (m_array)
        --m_array->m_locks;
}

ScriptArray::ScriptArray(std::vector<int32_t> upperBounds, bool fixed)
    : m_upper(std::move(upperBounds)), m_fixed(fixed) {
    if (m_upper.empty() || m_upper.size() > 60)
        ScriptError::Throw(ScriptError::SubscriptOutOfRange);
    m_values.resize(ElementCount(m_upper));
}

std::shared_ptr<ScriptArray> ScriptArray::FromValues(std::vector<ScriptVariant> values) {
    if (values.size() > MaxElements)
        ScriptError::Throw(ScriptError::OutOfMemory);
    auto array = std::make_shared<ScriptArray>();
    // An empty list gets the bound -1, the same form Erase leaves.
    array->m_upper = {static_cast<int32_t>(values.size()) - 1};
    array->m_values = std::move(values);
    return array;
}

int32_t ScriptArray::UpperBound(int dimension) const {
    if (dimension < 1 || dimension > Dimensions())
        ScriptError::Throw(ScriptError::SubscriptOutOfRange);
    return m_upper[dimension - 1];
}

std::size_t ScriptArray::Offset(std::span<const int32_t> indexes) const {
    if (indexes.size() != m_upper.size())
        ScriptError::Throw(ScriptError::SubscriptOutOfRange);
    std::size_t offset = 0;
    std::size_t stride = 1;
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        if (indexes[i] < 0 || indexes[i] > m_upper[i])
            ScriptError::Throw(ScriptError::SubscriptOutOfRange);
        // With bounds {2, 3}, indexes (1, 2) give 1 * 1 + 2 * 3 = 7.
        offset += static_cast<std::size_t>(indexes[i]) * stride;
        stride *= static_cast<std::size_t>(m_upper[i] + 1);
    }
    return offset;
}

ScriptVariant& ScriptArray::At(std::span<const int32_t> indexes) {
    return m_values[Offset(indexes)];
}

void ScriptArray::Redim(std::vector<int32_t> upperBounds, bool preserve) {
    if (m_fixed || m_locks > 0)
        ScriptError::Throw(ScriptError::ArrayFixedOrLocked);
    if (upperBounds.empty() || upperBounds.size() > 60)
        ScriptError::Throw(ScriptError::SubscriptOutOfRange);
    // Runs before any member changes, so rejected bounds leave the array as it was.
    std::size_t count = ElementCount(upperBounds);
    if (preserve && !m_upper.empty()) {
        if (upperBounds.size() != m_upper.size())
            ScriptError::Throw(ScriptError::SubscriptOutOfRange);
        // The earlier bounds set the strides, so they must stay equal for old offsets to remain
        // valid. The last bound only adds or drops elements at the end.
        for (std::size_t i = 0; i + 1 < m_upper.size(); ++i)
            if (upperBounds[i] != m_upper[i])
                ScriptError::Throw(ScriptError::SubscriptOutOfRange);
        m_values.resize(count);
    } else {
        m_values.assign(count, ScriptVariant());
    }
    m_upper = std::move(upperBounds);
}

void ScriptArray::Erase() {
    if (m_locks > 0)
        ScriptError::Throw(ScriptError::ArrayFixedOrLocked);
    if (m_fixed) {
        for (auto& v : m_values)
            v = ScriptVariant();
        return;
    }
    // One empty dimension remains, so UpperBound(1) returns -1 instead of throwing.
    m_upper = {-1};
    m_values.clear();
}
