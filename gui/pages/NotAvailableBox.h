#pragma once
// The box of a command whose page is not built yet: "NAME: 此功能尚未提供。", the
// name being the command's menu text.
#include <QString>

namespace tb {

class PageContext;
class UiTexts;

class NotAvailableBox {
public:
    static QString text(const UiTexts& texts, int command);
    static void run(PageContext& context, int command);
};

} // namespace tb
