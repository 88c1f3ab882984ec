/*
 * Turns words of text into calculator input and plays them on a target. A text is split at white
 * space, each word is parsed into a token, and running a token makes the matching call on the
 * target; StateTokenTarget carries these calls out on an AppState. Errors travel as optional
 * strings, where an empty optional means success. Parsing a list stops at the first word it does
 * not know.
 */
#include "app/core/KeyTokens.h"

#include <charconv>
#include <utility>

#include "app/core/AppState.h"
#include "app/core/KeyboardMap.h"
#include "engine/AsciiText.h"
#include "resources/Utf8.h"

namespace tb {

namespace {

// A whole non-negative decimal number.
std::optional<int> count(std::string_view text)
{
    int n = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, n);
    // The parser stops at the first character that is not a digit, so "12a" fails on p != end. A
    // number too large for int sets ec, and "-1" parses but is refused as negative.
    if (text.empty() || ec != std::errc() || p != end || n < 0)
        return std::nullopt;
    return n;
}

// The file command that a "name:PATH" token names, with its path.
std::optional<KeyToken::Kind> fileCommand(std::string_view text, std::string& path)
{
    static constexpr std::pair<std::string_view, KeyToken::Kind> kCommands[] = {
        {"dataset-save:", KeyToken::DataSetSave},
        {"dataset-load:", KeyToken::DataSetLoad},
        {"summary-save:", KeyToken::SummarySave},
        {"csv-import:", KeyToken::CsvImport},
        {"csv-export:", KeyToken::CsvExport},
        {"rates-import:", KeyToken::RatesImport},
    };
    for (const auto& [prefix, kind] : kCommands)
        if (text.starts_with(prefix)) {
            // The path may be empty here, as for "csv-import:" alone; parseKeyToken refuses that
            // case.
            path = std::string(text.substr(prefix.size()));
            return kind;
        }
    return std::nullopt;
}

} // namespace

std::optional<KeyToken> parseKeyToken(std::string_view text)
{
    KeyToken t;
    t.original = std::string(text);
    if (text.empty())
        return std::nullopt;

    // One character as typed, whatever its UTF-8 length.
    const std::u16string wide = res::fromUtf8(text);
    // Tested first, so a lone "#" or "7" is a typed character, not a code or a key name. The
    // length is counted in UTF-16 units: "é" is two bytes but one unit, while a character that
    // needs a surrogate pair does not match here.
    if (wide.size() == 1) {
        t.kind = KeyToken::Character;
        t.character = wide[0];
        return t;
    }
    if (text[0] == '#') {
        // "#12" gives code 12. A malformed number ends the parse instead of being tried as a key
        // name, and the code is not compared with the known keys.
        const std::optional<int> code = count(text.substr(1));
        if (!code)
            return std::nullopt;
        t.kind = KeyToken::Code;
        t.code = *code;
        return t;
    }
    if (equalsIgnoringAsciiCase(text, "undo")) {
        t.kind = KeyToken::Undo;
        return t;
    }
    if (text.starts_with("paste:")) {
        t.kind = KeyToken::Paste;
        // Everything after the six characters of the prefix is the text, which may be empty,
        // unlike the path of a file command.
        t.text = res::fromUtf8(text.substr(6));
        return t;
    }
    if (const std::optional<KeyToken::Kind> kind = fileCommand(text, t.path)) {
        if (t.path.empty())
            return std::nullopt;
        t.kind = *kind;
        return t;
    }
    if (text.starts_with("key:")) {
        const std::optional<std::string> name = canonicalKeyName(text.substr(4));
        if (!name)
            return std::nullopt;
        t.kind = KeyToken::DesktopKey;
        t.keyName = *name;
        return t;
    }
    if (text.starts_with("field:")) {
        const std::optional<int> field = count(text.substr(6));
        if (!field)
            return std::nullopt;
        t.kind = KeyToken::Field;
        t.field = *field;
        return t;
    }
    // Zero means that no key has this name. Names are tried last, so the words and prefixes above
    // take precedence.
    if (const KeyCode code = keyCodeFromName(text)) {
        t.kind = KeyToken::Code;
        t.code = code;
        return t;
    }
    return std::nullopt;
}

std::string unknownTokenMessage(std::string_view text) { return "unknown token '" + std::string(text) + "'"; }

// New tokens are appended to those already in the list. On an unknown word the ones parsed before
// it stay there, so a caller that gets a message should not run the list.
std::optional<std::string> parseKeyTokens(const std::vector<std::string>& texts, std::vector<KeyToken>& tokens)
{
    tokens.reserve(tokens.size() + texts.size());
    for (const std::string& text : texts) {
        std::optional<KeyToken> token = parseKeyToken(text);
        if (!token)
            return unknownTokenMessage(text);
        tokens.push_back(std::move(*token));
    }
    return std::nullopt;
}

// Runs of white space count as one separator: " 7  + " gives "7" and "+". There is no quoting, so
// a paste text or a path with a blank in it is cut apart; such a token has to reach the parser as
// a whole string.
std::vector<std::string> splitKeyTokens(std::string_view text)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i]))
            ++i;
        const std::size_t from = i;
        while (i < text.size() && !isSpace(text[i]))
            ++i;
        // Trailing white space leaves from at the end of the text, and no empty word is added for
        // it.
        if (i > from)
            words.emplace_back(text.substr(from, i - from));
    }
    return words;
}

std::optional<std::string> runKeyToken(const KeyToken& token, KeyTokenTarget& target)
{
    // Turns the result of a file command into the return value: nothing on success, else a message
    // such as "cannot read 'a.csv'".
    auto failed = [&token](bool ok, const char* what) -> std::optional<std::string> {
        if (ok)
            return std::nullopt;
        return std::string("cannot ") + what + " '" + token.path + "'";
    };
    // Only the file commands can return an error. The other kinds leave the switch and end at the
    // empty result below.
    switch (token.kind) {
    case KeyToken::Character: target.typeCharacter(token.character); break;
    case KeyToken::Code: target.pressKey(token.code); break;
    case KeyToken::Undo: target.undo(); break;
    case KeyToken::Paste: target.paste(token.text); break;
    case KeyToken::Field: target.selectField(token.field); break;
    case KeyToken::DesktopKey: target.pressDesktopKey(token.keyName); break;
    case KeyToken::DataSetSave: return failed(target.saveDataSet(token.path), "write");
    case KeyToken::DataSetLoad: return failed(target.loadDataSet(token.path), "read");
    case KeyToken::SummarySave: return failed(target.saveSummary(token.path), "write");
    case KeyToken::CsvImport: return failed(target.importCsv(token.path), "read");
    case KeyToken::CsvExport: return failed(target.exportCsv(token.path), "write");
    case KeyToken::RatesImport: return failed(target.importRates(token.path), "read");
    }
    return std::nullopt;
}

// A run of line breaks becomes one space, so "a\r\n\nb" gives "a b". The inBreak flag remembers
// that the space for the present run is already written.
std::u16string messageLine(std::u16string_view text)
{
    std::u16string line;
    bool inBreak = false;
    for (char16_t c : text) {
        const bool isBreak = c == u'\n' || c == u'\r';
        if (isBreak && !inBreak)
            line += u' ';
        else if (!isBreak)
            line += c;
        inBreak = isBreak;
    }
    return line;
}

void StateTokenTarget::typeCharacter(char16_t character)
{
    CoreWorld& world = state_.world();
    // A character that has no key in the present mode and logic gives zero and is ignored. The
    // code goes straight to the engines, past keypadKey and its choice of the first memory
    // register.
    if (const KeyCode code = charToKey(character, world.mode(), world.settings().logic))
        world.engines().routeKey(code);
}

// The keys that open windows do nothing here.
void StateTokenTarget::pressKey(KeyCode code) { state_.keypadKey(code); }
void StateTokenTarget::undo() { state_.world().engines().undo(); }
void StateTokenTarget::paste(const std::u16string& text) { state_.world().paste(text); }
void StateTokenTarget::selectField(int index) { state_.world().engines().selectField(index); }

void StateTokenTarget::pressDesktopKey(const std::string& name)
{
    CoreWorld& world = state_.world();
    const Settings& s = state_.settings();
    const std::optional<DesktopKeyAction> a = desktopKeyAction(name, world.mode(), s.logic, s.engineeringRadix);
    // A name without an action of its own is typed when it is a single character, and ignored when
    // it is longer.
    if (!a) {
        if (name.size() == 1)
            typeCharacter(char16_t(name[0]));
        return;
    }
    pressKey(a->code);
    // The key is pressed first, so it still acts on the old field. The step wraps around: with
    // three fields, index 2 goes on to (2 + 1) % 3 = 0.
    if (a->thenNextField) {
        EngineSet& engines = world.engines();
        selectField((engines.currentIndex() + 1) % engines.fieldCount());
    }
}
bool StateTokenTarget::saveDataSet(const std::string& path) { return state_.saveDataSet(path); }
bool StateTokenTarget::loadDataSet(const std::string& path)
{
    return state_.loadDataSet(path) == FileLoad::Loaded;
}
bool StateTokenTarget::saveSummary(const std::string& path) { return state_.saveSummary(path); }
bool StateTokenTarget::importCsv(const std::string& path)
{
    const CsvImport result = state_.importCsv(path);
    // The report is posted only for a file that was read; a failure shows only in the returned
    // false, which runKeyToken turns into its message.
    if (result.ok())
        state_.world().warnings().post(csvImportReport(result), MessageKind::Information);
    return result.ok();
}
bool StateTokenTarget::exportCsv(const std::string& path) { return state_.exportCsv(path); }
bool StateTokenTarget::importRates(const std::string& path)
{
    // Tested before the import, because AppState::importRates reads the file even without a table
    // and could then return ok() with nothing applied.
    if (!state_.currencyTable())
        return false;
    const AppState::RatesImport result = state_.importRates(path);
    WarningSink& messages = state_.world().warnings();
    // Here a failure posts its reason as well, in addition to the returned false.
    if (!result.file.ok())
        messages.post(ratesFailureText(result.file, res::fromUtf8(path)), MessageKind::Error);
    else
        messages.post(ratesReport(result.file, result.applied), MessageKind::Information);
    return result.file.ok();
}

} // namespace tb
