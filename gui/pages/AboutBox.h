#pragma once
// The About box: the program's name and version, a line about it, and the data
// folder, in an information box over the window.
#include <QString>

namespace tb {

class PageContext;
class UiTexts;

class AboutBox {
public:
    static QString text(const UiTexts& texts, const QString& dataFolder);
    static void run(PageContext& context);
};

} // namespace tb
