#pragma once
// The mode object of a converter or finance mode, as the engine set sees it.
#include <cstdint>

namespace tb {

class FieldListener {
public:
    virtual void setInput(std::int32_t /*fieldIndex*/, double /*value*/) {}
    virtual double getInput(std::int32_t /*fieldIndex*/) { return 0; }
    virtual void recalculate() {}
    virtual void writeResultText() {}
    virtual ~FieldListener() = default;
};

} // namespace tb
