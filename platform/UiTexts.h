#pragma once
// The user-interface texts, loaded once from the string table into buffers of fixed
// capacity (a longer text is cut to fit). Owned by the application.
#include <map>
#include <string>
#include <string_view>
#include <QString>

namespace tb {

class UiTexts {
public:
    // Loads every buffered text.
    UiTexts();

    // Capacity of a text's buffer in characters, the terminator included; 0 when the
    // text has no buffer.
    static int capacity(int id);

    // The buffered text; a text without a buffer comes straight from the string table.
    std::u16string_view text(int id) const;
    QString qtext(int id) const;

private:
    std::map<int, std::u16string> buffers_;
};

} // namespace tb
