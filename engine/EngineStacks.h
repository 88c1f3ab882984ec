#pragma once
// The pending work of an algebraic calculation: the left operands waiting for
// their operators, and the operators with their priority levels.
#include <cstdint>
#include <vector>

#include "engine/DisplayNumber.h"
#include "engine/KeyCode.h"

namespace tb {

// Pending left operands (normalised copies).
class OperandStack {
public:
    void push(const DisplayNumber& value)
    {
        items_.push_back(value);
        items_.back().normalise();
    }
    DisplayNumber pop() // callers check empty() first
    {
        DisplayNumber v = items_.back();
        items_.pop_back();
        return v;
    }
    const DisplayNumber& top() const { return items_.back(); }
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    void clear() { items_.clear(); }
    std::vector<DisplayNumber>& items() { return items_; }
    const std::vector<DisplayNumber>& items() const { return items_; }

private:
    std::vector<DisplayNumber> items_;
};

struct PendingOperator {
    KeyCode code = 0;
    std::int8_t level = 0;
};

class OperatorStack {
public:
    void push(KeyCode code, std::int8_t level) { items_.push_back({code, level}); }
    PendingOperator pop() // callers check empty() first
    {
        PendingOperator p = items_.back();
        items_.pop_back();
        return p;
    }
    const PendingOperator& peek() const { return items_.back(); }
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    void clear() { items_.clear(); }
    const std::vector<PendingOperator>& items() const { return items_; }

private:
    std::vector<PendingOperator> items_;
};

} // namespace tb
