#pragma once
// The command line of tallybrook-keys: options, then key tokens.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/KeyCode.h"

namespace tb::keys {

struct Token {
    enum Kind { Character, Code, Undo, Paste, Field };
    Kind kind = Code;
    std::string original;  // as given, for --trace
    char16_t character = 0; // Character
    KeyCode code = 0;       // Code
    std::u16string text;    // Paste
    int field = 0;          // Field
};

struct Options {
    int mode = 0;
    int logic = 0;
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
    bool help = false;
    bool readStdin = false; // the single token "-"
    std::vector<std::string> tokens;
};

// Splits the arguments (without the program name) into options and tokens.
// False with a message (without the program prefix) on an unknown option, a
// missing or invalid value.
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

// Reads one token; false when it is none of the token forms.
bool parseToken(const std::string& text, Token& token);

const char* usageText();

} // namespace tb::keys
