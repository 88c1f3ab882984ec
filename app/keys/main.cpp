// tallybrook-keys: builds the calculator core for one mode, feeds it key
// tokens and prints the texts its read-outs would show.
#include <iostream>
#include <string>
#include <vector>

#include "app/core/CoreWorld.h"
#include "app/keys/KeysOptions.h"
#include "engine/CalcTape.h"
#include "engine/KeyCode.h"
#include "engine/RandomSource.h"
#include "engine/WarningSink.h"
#include "resources/Resources.h"

namespace {

using namespace tb;

constexpr const char* kProgram = "tallybrook-keys";

// Message boxes become lines on standard error; a text's own line breaks are
// folded so that each message stays one line.
class StderrSink final : public WarningSink {
public:
    void post(std::u16string_view text, MessageKind) override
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
        std::cerr << "message: " << res::toUtf8(line) << '\n';
    }
};

std::string utf8(const std::u16string& s) { return res::toUtf8(s); }

// The read-out of `--print main`.
const std::u16string& mainText(CoreWorld& world)
{
    const SharedTexts& t = world.texts();
    return world.mode() <= 2 ? t.fieldText[0] : t.resultText;
}

void printAll(CoreWorld& world, std::ostream& out)
{
    const SharedTexts& t = world.texts();
    const int mode = world.mode();
    for (int i = 0; i < world.engines().fieldCount(); ++i)
        out << "field" << i << '=' << utf8(t.fieldText[static_cast<std::size_t>(i)]) << '\n';
    // The result panels each mode shows (the Statistics counts are results 2 and 3).
    const bool result = mode >= 3;
    const bool moreResults = mode == 2 || mode == 6;
    if (result)
        out << "result=" << utf8(t.resultText) << '\n';
    if (moreResults)
        out << "result2=" << utf8(t.resultText2) << '\n' << "result3=" << utf8(t.resultText3) << '\n';
    if (world.stackShown()) {
        out << "stackY=" << utf8(t.stackText[0]) << '\n'
            << "stackZ=" << utf8(t.stackText[1]) << '\n'
            << "stackT=" << utf8(t.stackText[2]) << '\n';
    }
    if (mode == 0)
        out << "rate=" << utf8(t.rateText) << '\n';
    if (mode == 1 && !world.isRpn())
        out << "parens=" << int(world.engineState().openParenCount) << '\n';
    if (mode != 6)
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

void runToken(CoreWorld& world, const keys::Token& token)
{
    EngineSet& engines = world.engines();
    switch (token.kind) {
    case keys::Token::Character:
        if (KeyCode code = charToKey(token.character, world.mode(), world.settings().logic))
            engines.routeKey(code);
        break;
    case keys::Token::Code: engines.routeKey(token.code); break;
    case keys::Token::Undo: engines.undo(); break;
    case keys::Token::Paste: world.paste(token.text); break;
    case keys::Token::Field: engines.selectField(token.field); break;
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
    if (options.readStdin) {
        std::string word;
        while (std::cin >> word)
            options.tokens.push_back(word);
    }

    // Every token is checked before the first key is processed.
    std::vector<keys::Token> tokens;
    tokens.reserve(options.tokens.size());
    for (const std::string& text : options.tokens) {
        keys::Token token;
        if (!keys::parseToken(text, token)) {
            std::cerr << kProgram << ": unknown token '" << text << "'\n";
            return 2;
        }
        tokens.push_back(std::move(token));
    }

    Settings settings;
    settings.currentMode = options.mode;
    settings.logic = options.logic;
    settings.displayMode = options.format;
    settings.precision = options.precision;
    settings.engineeringRadix = options.base;
    settings.wordSize = options.wordSize;
    settings.angleUnit = options.angleUnit;
    settings.grouping = options.grouping;
    settings.showStack = options.showStack;
    settings.taxRate = options.taxRate;
    settings.regional = false;
    settings.decimalSeparator = options.decimalSeparator;
    settings.groupSeparator = options.groupSeparator;
    Separators separators;
    separators.decimal = separatorChar(options.decimalSeparator);
    separators.group = separatorChar(options.groupSeparator);
    separators.negativeMoneyStyle = options.moneyStyle;

    StderrSink sink;
    DefaultRandomSource random;
    CoreWorld world(settings, sink, random, separators);
    if (!world.modeAvailable(options.mode)) {
        static const char* const kModeNames[] = {"simple", "engineering", "statistics", "units",
                                                 "currency", "mortgage", "tip"};
        std::cerr << kProgram << ": mode '" << kModeNames[options.mode] << "' is not available\n";
        return 2;
    }
    world.enterMode(options.mode);

    for (const keys::Token& token : tokens) {
        runToken(world, token);
        if (options.trace)
            std::cout << token.original << '\t' << utf8(mainText(world)) << '\n';
    }

    if (options.printAll)
        printAll(world, std::cout);
    else
        std::cout << utf8(mainText(world)) << '\n';
    if (options.tape)
        printTape(world, std::cout);
    return 0;
}

} // namespace

int main(int argc, char** argv) { return run(argc, argv); }
