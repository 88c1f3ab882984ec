/*
 * Turns the command line into an Options record and holds the help text. One pass over the
 * arguments sorts them into flags, valued options and key tokens; a valued option's text goes
 * through a converter that checks it and stores it in its field. The first error stops the pass
 * with a message, and the record is then half filled and not fit for use. Names that need loaded
 * tables, such as units and currencies, are only checked for being non-empty here.
 */
#include "app/keys/KeysOptions.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/AsciiText.h"
#include "resources/Language.h"

namespace tb::keys {

namespace {

// The index of `value` among `names`; -1 when it is none of them.
int choice(std::string_view value, std::initializer_list<std::string_view> names)
{
    int i = 0;
    for (std::string_view n : names) {
        // Case is ignored for values only, so "--base HEX" is accepted while "--BASE hex" is an
        // unknown option.
        if (equalsIgnoringAsciiCase(value, n))
            return i;
        ++i;
    }
    return -1;
}

// Reads a whole decimal integer. On false `out` may already be changed ("12x" leaves 12 in it), so
// callers parse into a local and store it after their own checks.
bool parseInt(std::string_view text, int& out)
{
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    // The end check refuses trailing characters; std::from_chars itself refuses leading blanks, a
    // "+" sign and values too large for int.
    return ec == std::errc() && p == end;
}

// Like parseInt, for a finite number; std::from_chars ignores the locale, so the decimal mark is a
// point everywhere.
bool parseDouble(std::string_view text, double& out)
{
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    // std::from_chars also reads "inf" and "nan". A NaN would pass a range test written as r < 0
    // || r > 100, so it has to be stopped here.
    return ec == std::errc() && p == end && std::isfinite(out);
}

bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// Options that take no value.
bool isFlag(std::string_view name)
{
    return name == "--help" || name == "--trace" || name == "--tape" || name == "--summary";
}

// This list and the branches of applyValue go together: a name added here without a branch there
// would fall into the last one and be stored as the tip.
bool isValued(std::string_view name)
{
    for (std::string_view v : {"--mode", "--logic", "--format", "--precision", "--base", "--word",
                               "--angle", "--grouping", "--decimal-sep", "--group-sep",
                               "--money-style", "--show-stack", "--tax-rate", "--print", "--data-dir",
                               "--list", "--category", "--from", "--to", "--persons", "--tax", "--tip",
                               "--basis", "--lang"})
        if (name == v)
            return true;
    return false;
}

// Stores the value of a valued option; false when it is not one of its choices.
bool applyValue(std::string_view name, std::string_view value, Options& o)
{
    // Stays -1 unless a list matches, which makes the final return false. The branches store n
    // before that test, so a refused value can leave -1 in its field.
    int n = -1;
    if (name == "--mode") {
        const std::optional<Mode> mode = modeFromName(value);
        // An unknown name keeps the former mode; only the return value reports it.
        o.mode = mode.value_or(o.mode);
        return mode.has_value();
    } else if (name == "--logic") {
        const std::optional<Logic> logic = logicFromName(value);
        o.logic = logic.value_or(o.logic);
        return logic.has_value();
    } else if (name == "--format") {
        n = choice(value, {"float", "sci", "eng", "fixed"});
        o.format = n;
    } else if (name == "--precision") {
        if (!parseInt(value, n) || n < 0 || n > 12)
            return false;
        o.precision = n;
    } else if (name == "--base") {
        n = choice(value, {"dec", "hex", "oct", "bin"});
        o.base = n;
    } else if (name == "--word") {
        // The position is stored, not the bit count: "--word 16" gives wordSize 1. The order of
        // the names is therefore part of their meaning, here and in the other lists.
        n = choice(value, {"32", "16", "8"});
        o.wordSize = n;
    } else if (name == "--angle") {
        n = choice(value, {"deg", "rad", "grad"});
        o.angleUnit = n;
    } else if (name == "--grouping") {
        n = choice(value, {"off", "on"});
        o.grouping = n == 1;
    } else if (name == "--decimal-sep") {
        n = choice(value, {"point", "comma", "space", "apostrophe"});
        o.decimalSeparator = n;
    } else if (name == "--group-sep") {
        n = choice(value, {"point", "comma", "space", "apostrophe"});
        o.groupSeparator = n;
    } else if (name == "--money-style") {
        n = choice(value, {"0", "1", "2"});
        o.moneyStyle = n;
    } else if (name == "--show-stack") {
        n = choice(value, {"off", "on"});
        o.showStack = n == 1;
    } else if (name == "--tax-rate") {
        double r = 0;
        if (!parseDouble(value, r) || r < 0 || r > 100)
            return false;
        o.taxRate = r;
        return true;
    } else if (name == "--print") {
        n = choice(value, {"main", "all"});
        o.printAll = n == 1;
    } else if (name == "--list") {
        n = choice(value, {"categories", "units", "currencies", "constants"});
        // Shifted by one because Listing starts with None: "units" is position 1 and becomes 2,
        // Listing::Units. No match gives 0, None.
        o.list = static_cast<Listing>(n + 1);
    } else if (name == "--basis") {
        n = choice(value, {"after", "before"}); // TipMode::AfterTax, BeforeTax
        o.basis = n;
    } else if (name == "--lang") {
        const std::optional<res::Language> language = res::languageFromName(value);
        if (language)
            o.language = *language;
        return language.has_value();
    } else {
        // Names and paths: checked against the tables once they are loaded.
        if (value.empty())
            return false;
        std::string* text = name == "--data-dir" ? &o.dataDir
                            : name == "--category" ? &o.category
                            : name == "--from"     ? &o.from
                            : name == "--to"       ? &o.to
                            : name == "--persons"  ? &o.persons
                            : name == "--tax"      ? &o.tax
                                                   : &o.tip;
        *text = value;
        return true;
    }
    return n >= 0;
}

} // namespace

// Only the tokens are cleared first; fields that no option names keep what the caller passed in,
// normally the defaults of Options. An option given twice takes its last value.
bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error)
{
    o.tokens.clear();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!startsWith(arg, "--")) {
            o.tokens.push_back(arg);
            continue;
        }
        std::string name = arg;
        std::string value;
        bool hasValue = false;
        // Split at the first "=", so a value may contain more of them: "--data-dir=a=b" names the
        // folder "a=b". "--tip=" counts as having an empty value and does not take the next
        // argument.
        if (const std::size_t eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasValue = true;
        }
        if (isFlag(name)) {
            if (hasValue) {
                error = "option '" + name + "' takes no value";
                return false;
            }
            if (name == "--help")
                o.help = true;
            else if (name == "--trace")
                o.trace = true;
            else if (name == "--summary")
                o.summary = true;
            else
                o.tape = true;
            o.given.insert(name);
            continue;
        }
        if (!isValued(name)) {
            error = "unknown option '" + name + "'";
            return false;
        }
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                error = "option '" + name + "' needs a value";
                return false;
            }
            // The next argument is taken as it stands, so "--tax-rate -5" reads "-5" and is then
            // refused by the range check.
            value = args[++i];
        }
        if (!applyValue(name, value, o)) {
            error = "invalid value '" + value + "' for option '" + name + "'";
            return false;
        }
        // Recorded only after the value was accepted, and without any "=value" part, so that
        // has("--mode") finds both ways of writing it.
        o.given.insert(name);
    }
    // Only a lone "-" means standard input; in "7 - 2" it stays an ordinary token. The list is
    // emptied so that "-" is not also played as a key.
    if (o.tokens.size() == 1 && o.tokens[0] == "-") {
        o.readStdin = true;
        o.tokens.clear();
    }
    // With a data folder the separators not given come from "set.dat"; the
    // driver checks them once they are known.
    if (o.dataDir.empty() && o.decimalSeparator == o.groupSeparator) {
        // Reached also when one option meets the other's default: "--decimal-sep comma" alone
        // makes both 1, as groupSeparator starts as comma.
        error = "the decimal and group separators must differ";
        return false;
    }
    return true;
}

// The defaults in parentheses repeat the initializers in Options, and the choices repeat the lists
// in applyValue; nothing ties them together, so change them in step. The text is a literal that
// the caller must not free.
const char* usageText()
{
    return "usage: tallybrook-keys [OPTION ...] [TOKEN ...]\n"
           "       tallybrook-keys [OPTION ...] -      (tokens from standard input)\n"
           "\n"
           "Feeds key tokens to the calculator core and prints the read-out texts.\n"
           "\n"
           "Tokens:\n"
           "  C              one character, as typed on the keyboard (7 + = . % c ( !)\n"
           "  #N             key code N (statistics keys 97..129 too)\n"
           "  NAME           a key-code name, any case (Digit7 ChangeSign SquareRoot RollDown)\n"
           "  undo           the undo command\n"
           "  paste:TEXT     paste TEXT as the clipboard text\n"
           "  field:N        select input field N\n"
           "  dataset-save:PATH, dataset-load:PATH   the statistics data set as a .tbf file\n"
           "  summary-save:PATH                      the statistics summary text file\n"
           "  key:NAME       a key of the desktop keyboard map (key:Return key:s key:ctrl+m)\n"
           "  csv-import:PATH, csv-export:PATH       the data set's X and Y columns as CSV\n"
           "  rates-import:PATH                      currency rates from a reference-rate XML\n"
           "                                         or SYMBOL,RATE CSV file (--mode currency)\n"
           "\n"
           "Options:\n"
           "  --mode simple|engineering|statistics|units|currency|mortgage|tip   (simple)\n"
           "  --logic simple|algebraic|rpn   the logic (simple)\n"
           "  --format float|sci|eng|fixed   the display format (float)\n"
           "  --precision 0..12              the display precision (12)\n"
           "  --base dec|hex|oct|bin         the Engineering base (dec)\n"
           "  --word 32|16|8                 the word size of the integer bases (32)\n"
           "  --angle deg|rad|grad           the angle unit (deg)\n"
           "  --grouping on|off              digit grouping (on)\n"
           "  --decimal-sep, --group-sep point|comma|space|apostrophe   (point, comma)\n"
           "  --money-style 0|1|2            negative money: -x, x-, (x) (0)\n"
           "  --show-stack on|off            the RPN stack panels (on)\n"
           "  --tax-rate RATE                the stored tax rate, 0..100 (0)\n"
           "  --data-dir DIR                 read and write the state files in DIR\n"
           "  --category NAME --from NAME --to NAME   unit converter choices\n"
           "  --from SYMBOL --to SYMBOL      currency converter choices\n"
           "  --persons V --tax V --tip V --basis before|after   tip calculator choices\n"
           "  --print main|all               the read-out, or every text shown (main)\n"
           "  --trace                        print TOKEN<TAB>text after each token\n"
           "  --tape                         print the recent-calculations lines at the end\n"
           "  --summary                      print the statistics summary at the end\n"
           "  --list categories|units|currencies|constants   print a built-in table\n"
           "  --lang zh|en                   the language of the messages (zh)\n"
           "  --help                         this text\n";
}

} // namespace tb::keys
