#pragma once
// The language of the user-interface texts. One per run, chosen by the program at start
// (and again when the user picks another); the string table answers in it.
#include <optional>
#include <string_view>

namespace tb::res {

enum class Language { Chinese, English };

Language language();
void setLanguage(Language language);

// "zh" and "en", as the command line and the preferences file name them.
std::string_view languageName(Language language);
std::optional<Language> languageFromName(std::string_view name);

} // namespace tb::res
