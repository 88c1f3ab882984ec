#pragma once
// The command line of tallybrook-keys: options, then key tokens.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/Mode.h"
#include "resources/Language.h"

namespace tb::keys {

// The built-in tables of --list.
enum class Listing { None, Categories, Units, Currencies, Constants };

struct Options {
    Mode mode = Mode::Simple;
    Logic logic = Logic::Simple;
    int format = 0;
    int precision = 12;
    int base = 0;
    int wordSize = 0;
    int angleUnit = 0;
    bool grouping = true;
    int decimalSeparator = 0; // 0 point, 1 comma, 2 space, 3 apostrophe
    int groupSeparator = 1;
    int moneyStyle = 0;
    bool showStack = true;
    double taxRate = 0;
    bool printAll = false;
    bool trace = false;
    bool tape = false;
    bool summary = false;
    bool help = false;
    bool readStdin = false; // the single token "-"
    std::string dataDir;    // empty: no state file is read or written
    Listing list = Listing::None;
    // The list entries of the unit, currency and tip modes, as shown.
    std::string category, from, to, persons, tax, tip;
    int basis = -1; // TipMode::Basis; -1 when not given
    // Chinese unless asked: a script's output does not change with the desktop's language.
    res::Language language = res::Language::Chinese;
    // The options given on the command line (their names, e.g. "--mode"):
    // with --data-dir only these override what "set.dat" holds.
    std::set<std::string> given;
    std::vector<std::string> tokens;

    bool has(const std::string& name) const { return given.count(name) != 0; }
};

// Splits the arguments (without the program name) into options and tokens;
// an argument beginning with "--" is always an option, wherever it stands.
// False with a message (without the program prefix) on an unknown option, a
// missing or invalid value.
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

const char* usageText();

} // namespace tb::keys
