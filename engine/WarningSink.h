#pragma once
// Where the core posts texts that the window shows in message boxes (engine
// warnings, refused input). The window implements it with posted messages; the
// driver prints "message: TEXT"; tests record.
#include <string>
#include <string_view>

namespace tb {

enum class MessageKind { Error, Information, Question, Warning };

class WarningSink {
public:
    virtual ~WarningSink() = default;
    virtual void post(std::u16string_view text, MessageKind kind = MessageKind::Warning) = 0;
};

// A sink that drops everything, for objects built without a window.
class NullWarningSink final : public WarningSink {
public:
    void post(std::u16string_view, MessageKind) override {}
};

} // namespace tb
