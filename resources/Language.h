#pragma once
// The language of the user-interface texts. One per run, chosen by the program at start
// (and again when the user picks another); the string table answers in it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb::res {

enum class Language { Chinese, English };

Language language();
void setLanguage(Language language);

// "zh" and "en", as the command line and the preferences file name them.
std::string_view languageName(Language language);
std::optional<Language> languageFromName(std::string_view name);

// The ids of one language's table, and its own text of an id (empty when it has none,
// with no fallback): for checking that the tables agree.
std::vector<int> textIds(Language language);
std::u16string_view textIn(Language language, int id);

} // namespace tb::res
