// tallybrook-keys: builds the program state for one mode, feeds it key
// tokens and prints the texts its read-outs would show.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/AppState.h"
#include "app/core/KeyTokens.h"
#include "app/keys/KeysOptions.h"
#include "engine/CalcTape.h"
#include "engine/FileIo.h"
#include "engine/KeyCode.h"
#include "engine/RandomSource.h"
#include "engine/WarningSink.h"
#include "resources/Language.h"
#include "resources/Resources.h"

namespace {

using namespace tb;

constexpr const char* kProgram = "tallybrook-keys";

// Message boxes become lines on standard error, one line each.
class StderrSink final : public WarningSink {
public:
    void post(std::u16string_view text, MessageKind) override
    {
        std::cerr << "message: " << res::toUtf8(messageLine(text)) << '\n';
    }
};

std::string utf8(const std::u16string& s) { return res::toUtf8(s); }

// The read-out of `--print main`.
const std::u16string& mainText(CoreWorld& world)
{
    const SharedTexts& t = world.texts();
    return isConverterMode(world.mode()) ? t.resultText : t.fieldText[0];
}

void printAll(CoreWorld& world, std::ostream& out)
{
    const SharedTexts& t = world.texts();
    const Mode mode = world.mode();
    for (int i = 0; i < world.engines().fieldCount(); ++i)
        out << "field" << i << '=' << utf8(t.fieldText[static_cast<std::size_t>(i)]) << '\n';
    // The result panels each mode shows (the Statistics counts are results 2 and 3).
    const bool result = isConverterMode(mode);
    const bool moreResults = mode == Mode::Statistics || mode == Mode::Tip;
    if (result)
        out << "result=" << utf8(t.resultText) << '\n';
    if (moreResults)
        out << "result2=" << utf8(t.resultText2) << '\n' << "result3=" << utf8(t.resultText3) << '\n';
    if (world.stackShown()) {
        out << "stackY=" << utf8(t.stackText[0]) << '\n'
            << "stackZ=" << utf8(t.stackText[1]) << '\n'
            << "stackT=" << utf8(t.stackText[2]) << '\n';
    }
    if (mode == Mode::Simple)
        out << "rate=" << utf8(t.rateText) << '\n';
    if (mode == Mode::Engineering && !world.isRpn())
        out << "parens=" << int(world.engineState().openParenCount) << '\n';
    if (mode != Mode::Tip)
        out << "memory=" << (world.memory().isInUse() ? "on" : "off") << '\n';
}

void printTape(CoreWorld& world, std::ostream& out)
{
    TapeLineList lines;
    world.engines().buildRecentList(lines);
    for (const TapeLine& line : lines) {
        out << utf8(line.text);
        if (line.kind == TapeLine::Value)
            out << '\t' << utf8(line.operatorText);
        out << '\n';
    }
}

// Fails the run (status 2) with a message naming what was wrong.
struct RunError {
    std::string message;
};

[[noreturn]] void refuse(std::string message) { throw RunError{std::move(message)}; }

void printLines(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        std::cout << line << '\n';
}

// --list: the built-in tables, whatever the state files hold.
void printListing(const keys::Options& o)
{
    switch (o.list) {
    case keys::Listing::Categories:
    case keys::Listing::Units: {
        UnitDatabase units;
        units.create();
        if (o.list == keys::Listing::Categories) {
            printLines(units.categoryLines());
            return;
        }
        if (o.category.empty())
            refuse("--list units needs --category");
        const std::u16string name = res::fromUtf8(o.category);
        for (std::size_t i = 0; i < units.categoryCount(); ++i)
            if (units.categories()[i].name == name) {
                printLines(units.unitLines(static_cast<int>(i)));
                return;
            }
        refuse("unknown category '" + o.category + "'");
    }
    case keys::Listing::Currencies: {
        CurrencyTable table;
        table.create();
        printLines(table.listLines());
        return;
    }
    case keys::Listing::Constants: {
        ConstantLibrary constants;
        constants.loadBuiltIn();
        printLines(constants.listLines());
        return;
    }
    case keys::Listing::None: return;
    }
}

// Without a data folder every option applies with its default; with one only
// the options given override what "set.dat" holds.
void applyOptions(const keys::Options& o, AppState& state, const RegionalInfo& regional)
{
    Settings& s = state.settings();
    const bool all = o.dataDir.empty();
    auto wanted = [&](const char* name) { return all || o.has(name); };
    if (wanted("--mode"))
        s.currentMode = o.mode;
    if (wanted("--logic"))
        s.logic = o.logic;
    if (wanted("--format"))
        s.displayMode = o.format;
    if (wanted("--precision"))
        s.precision = o.precision;
    if (wanted("--base"))
        s.engineeringRadix = o.base;
    if (wanted("--word"))
        s.wordSize = o.wordSize;
    if (wanted("--angle"))
        s.angleUnit = o.angleUnit;
    if (wanted("--grouping"))
        s.grouping = o.grouping;
    if (wanted("--show-stack"))
        s.showStack = o.showStack;
    if (wanted("--tax-rate"))
        s.taxRate = o.taxRate;
    // A separator given on the command line is the user's own choice.
    if (all || o.has("--decimal-sep") || o.has("--group-sep"))
        s.regional = false;
    if (wanted("--decimal-sep"))
        s.decimalSeparator = o.decimalSeparator;
    if (wanted("--group-sep"))
        s.groupSeparator = o.groupSeparator;
    if (!s.regional && s.decimalSeparator == s.groupSeparator)
        refuse("the decimal and group separators must differ");

    Separators separators = computeSeparators(s, regional);
    if (wanted("--money-style"))
        separators.negativeMoneyStyle = o.moneyStyle;
    state.world().reloadSettings();
    state.world().setSeparators(separators);
}

// Position of a tip-list entry given as shown ("8.5") or as a number ("8.50").
int tipEntry(const ChoiceList& list, const std::string& text)
{
    const int byText = list.indexOfText(res::fromUtf8(text));
    if (byText >= 0)
        return byText;
    double v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end)
        return -1;
    for (int i = 0; i < list.count(); ++i)
        if (list.value(i) == v)
            return i;
    return -1;
}

// The list choices of the unit, currency and tip modes, made as on the screen.
void applyChoices(const keys::Options& o, AppState& state)
{
    const Mode mode = state.settings().currentMode;
    auto only = [&](const char* name, bool allowed, const char* modes) {
        if (o.has(name) && !allowed)
            refuse(std::string("option '") + name + "' needs --mode " + modes);
    };
    const bool unitsOrCurrency = mode == Mode::Units || mode == Mode::Currency;
    only("--category", mode == Mode::Units, "units");
    only("--from", unitsOrCurrency, "units or currency");
    only("--to", unitsOrCurrency, "units or currency");
    for (const char* name : {"--persons", "--tax", "--tip", "--basis"})
        only(name, mode == Mode::Tip, "tip");

    // A position found for a name, or the run ends with "unknown <what> '<name>'".
    auto found = [](int position, const char* what, const std::string& name) {
        if (position < 0)
            refuse(std::string("unknown ") + what + " '" + name + "'");
        return position;
    };
    if (UnitDatabase* units = state.unitDatabase()) {
        if (!o.category.empty())
            state.chooseCategory(
                found(units->findCategoryPosition(res::fromUtf8(o.category)), "category", o.category));
        if (!o.from.empty())
            state.chooseUnitFrom(found(units->findUnitPosition(res::fromUtf8(o.from)), "unit", o.from));
        if (!o.to.empty())
            state.chooseUnitTo(found(units->findUnitPosition(res::fromUtf8(o.to)), "unit", o.to));
    }
    if (CurrencyTable* table = state.currencyTable()) {
        if (!o.from.empty())
            state.chooseCurrencyFrom(
                found(table->findVisiblePosition(res::fromUtf8(o.from)), "currency", o.from));
        if (!o.to.empty())
            state.chooseCurrencyTo(
                found(table->findVisiblePosition(res::fromUtf8(o.to)), "currency", o.to));
    }
    if (mode == Mode::Tip) {
        TipLists& lists = state.tipLists();
        const std::pair<TipLists::Kind, const std::string*> choices[] = {
            {TipLists::Persons, &o.persons}, {TipLists::Tax, &o.tax}, {TipLists::Tip, &o.tip}};
        static const char* const kListNames[] = {"persons", "tax", "tip"};
        for (auto [kind, text] : choices) {
            if (text->empty())
                continue;
            const int index = tipEntry(lists.list(kind), *text);
            if (index < 0)
                refuse("'" + *text + "' is not in the " + kListNames[kind] + " list");
            lists.choose(kind, index, state.tipMode());
        }
        if (o.basis >= 0)
            lists.chooseBasis(o.basis, state.tipMode());
    }
}

// Tokens that work on one mode's table are refused in the others, as the
// options of a mode are.
void checkTokenMode(const KeyToken& token, Mode mode)
{
    if (token.kind == KeyToken::RatesImport && mode != Mode::Currency)
        refuse("token '" + token.original + "' needs --mode currency");
}

void printSummary(StatDataSet& statistics)
{
    const std::u16string text = statistics.summaryText();
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find(u"\r\n", from);
        if (end == std::u16string::npos)
            end = text.size();
        std::cout << utf8(text.substr(from, end - from)) << '\n';
        from = end + 2;
    }
}

int run(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    keys::Options options;
    std::string error;
    if (!keys::parseOptions(args, options, error)) {
        std::cerr << kProgram << ": " << error << '\n';
        return 2;
    }
    if (options.help) {
        std::cout << keys::usageText();
        return 0;
    }
    res::setLanguage(options.language);
    // Every token of the arguments is checked before the first key is processed;
    // those of standard input are checked as they stream.
    std::vector<KeyToken> tokens;
    if (const std::optional<std::string> refused = parseKeyTokens(options.tokens, tokens)) {
        std::cerr << kProgram << ": " << *refused << '\n';
        return 2;
    }

    bool fileFailed = false;
    try {
        if (options.list != keys::Listing::None) {
            printListing(options);
            return 0;
        }

        // Held until the state is saved: a window or another driver on the same
        // folder would overwrite what this run stores.
        std::unique_ptr<FileLock> lock;
        bool saving = true;
        if (!options.dataDir.empty()) {
            // The program makes its data folder on first use; so does the driver.
            std::error_code ec;
            std::filesystem::create_directories(options.dataDir, ec);
            lock = std::make_unique<FileLock>(StateFilePaths::lockFileIn(options.dataDir));
            switch (lock->state()) {
            case FileLock::State::Busy:
                std::cerr << kProgram << ": the data folder '" << options.dataDir
                          << "' is in use by a Tallybrook window or another tallybrook-keys\n";
                return 1;
            case FileLock::State::Unavailable:
                std::cerr << kProgram << ": cannot lock or write the data folder '" << options.dataDir
                          << "'; nothing will be saved\n";
                saving = false;
                break;
            case FileLock::State::Held: StateFilePaths::inFolder(options.dataDir).removeStaleTemporaries(); break;
            }
        }
        StderrSink sink;
        DefaultRandomSource random;
        AppState state(options.dataDir, sink, random);
        state.setSavingAllowed(saving);
        state.load();
        applyOptions(options, state, options.dataDir.empty() ? RegionalInfo{} : readSystemRegionalInfo());
        state.enterMode(state.settings().currentMode);
        applyChoices(options, state);
        const Mode mode = state.settings().currentMode;
        for (const KeyToken& token : tokens)
            checkTokenMode(token, mode);

        StateTokenTarget target(state);
        auto play = [&](const KeyToken& token) {
            checkTokenMode(token, mode);
            // A failed file command ends the run with status 1, after the rest.
            if (const std::optional<std::string> failure = runKeyToken(token, target)) {
                std::cerr << kProgram << ": " << *failure << '\n';
                fileFailed = true;
            }
            if (options.trace)
                std::cout << token.original << '\t' << utf8(mainText(state.world())) << '\n';
        };
        for (const KeyToken& token : tokens)
            play(token);
        // Standard input is taken a token at a time, so that memory stays flat
        // however long it is; a bad token ends the run there, and nothing is saved.
        if (options.readStdin) {
            std::string word;
            while (std::cin >> word) {
                const std::optional<KeyToken> token = parseKeyToken(word);
                if (!token) {
                    std::cerr << kProgram << ": " << unknownTokenMessage(word) << '\n';
                    return 2;
                }
                play(*token);
            }
        }

        if (options.printAll)
            printAll(state.world(), std::cout);
        else
            std::cout << utf8(mainText(state.world())) << '\n';
        if (options.tape)
            printTape(state.world(), std::cout);
        if (options.summary)
            printSummary(state.statistics());
        // As the window does when it is destroyed.
        state.shutdown();
    } catch (const RunError& e) {
        std::cerr << kProgram << ": " << e.message << '\n';
        return 2;
    }
    return fileFailed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    return run(argc, argv);
}
