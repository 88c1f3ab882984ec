/*
 * Keeps the chosen language in one process-wide atomic and sends id lookups to the Chinese or the
 * English table. Chinese is in force until setLanguage is called. text() follows that choice,
 * while textIds() and textIn() go by their argument and ignore it.
 */
#include "resources/Language.h"

#include <atomic>

#include "resources/Resources.h"

namespace tb::res {

std::u16string_view chineseText(int id);
std::u16string_view englishText(int id);
std::vector<int> chineseTextIds();
std::vector<int> englishTextIds();

namespace {
// Relaxed order is enough because the value guards no other data: a reader on another thread gets
// the old language or the new one, whole.
std::atomic<Language> current{Language::Chinese};
}

Language language() { return current.load(std::memory_order_relaxed); }

void setLanguage(Language language) { current.store(language, std::memory_order_relaxed); }

std::string_view languageName(Language language) { return language == Language::English ? "en" : "zh"; }

std::optional<Language> languageFromName(std::string_view name)
{
    if (name == "zh")
        return Language::Chinese;
    if (name == "en")
        return Language::English;
    return std::nullopt;
}

std::vector<int> textIds(Language language)
{
    return language == Language::English ? englishTextIds() : chineseTextIds();
}

std::u16string_view textIn(Language language, int id)
{
    return language == Language::English ? englishText(id) : chineseText(id);
}

// An English text not written yet falls back to the Chinese one, so nothing shows empty.
std::u16string_view text(int id)
{
    if (language() == Language::English) {
        if (const std::u16string_view english = englishText(id); !english.empty())
            return english;
    }
    return chineseText(id);
}

} // namespace tb::res
