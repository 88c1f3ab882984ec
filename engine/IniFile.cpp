/*
 * Splits INI text into sections of lines and turns them back into bytes, keeping the raw text of
 * lines that no edit touched. A key=value line also carries its decoded key and value: lookups
 * read that decoded half, while bytes() writes the raw half, so an edit has to replace both
 * together, which is the job of entryLine. Before a key or value is stored, it is checked to parse
 * back unchanged. Sections that share a name stay separate, and the methods differ in which of
 * them they use.
 */
#include "engine/IniFile.h"

#include <algorithm>

namespace tb {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// A value keeps its quotes' contents whole; an unquoted one is trimmed.
std::string readValue(std::string_view raw)
{
    const std::string_view v = trim(raw);
    // The size check stops a lone quote from counting as both ends; a pair with nothing between
    // gives an empty value.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        return std::string(v.substr(1, v.size() - 2));
    return std::string(v);
}

std::string writeValue(std::string_view value)
{
    // Quotes go on just where readValue would lose something: white space at either end, or a
    // leading quote that might pair with a closing one. The value "a" with its own quotes is
    // written as ""a"", and reading strips one pair.
    const bool quote = !value.empty()
        && (isSpace(value.front()) || isSpace(value.back()) || value.front() == '"');
    return quote ? '"' + std::string(value) + '"' : std::string(value);
}

bool isSectionName(std::string_view name)
{
    // The empty name passes, as it selects the lines before the first header.
    return trim(name) == name && !hasLineBreak(name) && name.find(']') == std::string_view::npos;
}

} // namespace

bool IniFile::isWritableKey(std::string_view key)
{
    // An inner '=' would end the key early, and with a leading '[' a line such as [k=v] would be
    // read as a header.
    return !key.empty() && trim(key) == key && !hasLineBreak(key) && key.find('=') == std::string_view::npos
        && key.front() != '[' && key.front() != ';' && key.front() != '#';
}

bool IniFile::isWritableValue(std::string_view value) { return !hasLineBreak(value); }

IniFile::Line IniFile::entryLine(std::string_view key, std::string_view value)
{
    Line l;
    l.entry = true;
    l.key = std::string(key);
    l.value = std::string(value);
    l.raw = l.key + '=' + writeValue(value);
    return l;
}

IniFile IniFile::parse(std::span<const std::uint8_t> bytes)
{
    IniFile ini;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A byte-order mark from an editor is not part of the first line.
    while (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a line feed the rest of the text is the last line; removing the feed too makes
        // the loop advance even on blank lines.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Every carriage return at the end, so that a rewrite reads back the same.
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        const std::string_view t = trim(line);
        // Headers are tested before entries, so [a=b] opens a section named a=b instead of
        // defining a key.
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
            Section s;
            s.name = std::string(trim(t.substr(1, t.size() - 2)));
            s.hasHeader = true;
            s.lines.push_back({std::string(line), false, {}, {}});
            ini.sections_.push_back(std::move(s));
            continue;
        }
        Line l{std::string(line), false, {}, {}};
        const std::size_t eq = t.find('=');
        // The first '=' splits the line, so a=b=c gives key a and value b=c. As t is trimmed, eq >
        // 0 ensures a non-empty key; a line like =5 is kept as raw text only.
        if (!t.empty() && t.front() != ';' && t.front() != '#' && eq != std::string_view::npos && eq > 0) {
            l.entry = true;
            l.key = std::string(trim(t.substr(0, eq)));
            l.value = readValue(t.substr(eq + 1));
        }
        // sections_ starts with one headerless section, so back() is valid before any header is
        // met.
        ini.sections_.back().lines.push_back(std::move(l));
    }
    return ini;
}

std::vector<std::uint8_t> IniFile::bytes() const
{
    std::vector<std::uint8_t> out;
    for (const Section& s : sections_)
        for (const Line& l : s.lines) {
            out.insert(out.end(), l.raw.begin(), l.raw.end());
            // Each line gets a plain line feed: CRLF input comes out as LF, and an unterminated
            // last line gains an end.
            out.push_back('\n');
        }
    return out;
}

// The pointer refers to the stored line, so a later edit of the file may invalidate it.
const std::string* IniFile::value(std::string_view section, std::string_view key) const
{
    for (const Section& s : sections_)
        if (s.name == section)
            for (const Line& l : s.lines)
                if (l.entry && l.key == key)
                    return &l.value;
    return nullptr;
}

std::vector<std::pair<std::string, std::string>> IniFile::entries(std::string_view section) const
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const Section& s : sections_)
        if (s.name == section)
            for (const Line& l : s.lines)
                if (l.entry)
                    out.emplace_back(l.key, l.value);
    return out;
}

bool IniFile::set(std::string_view section, std::string_view key, std::string_view value)
{
    if (!isWritableKey(key) || !isWritableValue(value) || !isSectionName(section))
        return false;
    Section* first = nullptr;
    for (Section& s : sections_) {
        if (s.name != section || (!s.hasHeader && !section.empty()))
            continue;
        // Keeps the first matching section as the place for a new key, while the search goes on
        // through later sections of the same name.
        if (!first)
            first = &s;
        for (Line& l : s.lines)
            if (l.entry && l.key == key) {
                l = entryLine(key, value);
                return true;
            }
    }
    if (!first) {
        Section s;
        s.name = std::string(section);
        s.hasHeader = true;
        s.lines.push_back({'[' + s.name + ']', false, {}, {}});
        sections_.push_back(std::move(s));
        first = &sections_.back();
    }
    // After the section's last entry, so that comments and blank lines below it stay below.
    auto at = std::find_if(first->lines.rbegin(), first->lines.rend(), [](const Line& l) { return l.entry; });
    // base() of a reverse iterator is the position just after its element: with a header, a=1 and
    // a comment, the match is index 1 and the insertion index 2. Without entries the line goes
    // below the header, or to the top of the headerless section.
    const auto pos = at == first->lines.rend() ? first->lines.begin() + (first->hasHeader ? 1 : 0) : at.base();
    first->lines.insert(pos, entryLine(key, value));
    return true;
}

IniFile::Section& IniFile::sectionForAppend(std::string_view section)
{
    // Searches backwards, so a repeated section grows at its last occurrence, whereas value()
    // reads from the first.
    for (auto it = sections_.rbegin(); it != sections_.rend(); ++it)
        if (it->name == section && (it->hasHeader || section.empty()))
            return *it;
    Section s;
    s.name = std::string(section);
    s.hasHeader = true;
    s.lines.push_back({'[' + s.name + ']', false, {}, {}});
    sections_.push_back(std::move(s));
    return sections_.back();
}

bool IniFile::append(std::string_view section, std::string_view key, std::string_view value)
{
    if (!isWritableKey(key) || !isWritableValue(value) || !isSectionName(section))
        return false;
    sectionForAppend(section).lines.push_back(entryLine(key, value));
    return true;
}

void IniFile::comment(std::string_view section, std::string_view text)
{
    std::string line = "; ";
    // Line breaks become spaces, or the rest of the text would be read back as lines of its own.
    for (char c : text)
        line += (c == '\n' || c == '\r') ? ' ' : c;
    sectionForAppend(section).lines.push_back({line, false, {}, {}});
}

bool IniFile::remove(std::string_view section, std::string_view key)
{
    bool removed = false;
    for (Section& s : sections_) {
        if (s.name != section)
            continue;
        const auto before = s.lines.size();
        // Duplicates go as well, in each section of that name; headers and comments stay even if
        // no entry is left.
        std::erase_if(s.lines, [&](const Line& l) { return l.entry && l.key == key; });
        removed = removed || s.lines.size() != before;
    }
    return removed;
}

IniLoad loadIniFile(const std::string& path, std::size_t maxBytes)
{
    FileRead f = readWholeFile(path, maxBytes);
    IniLoad out;
    out.status = f.status;
    if (f.ok())
        out.file = IniFile::parse(f.bytes);
    return out;
}

bool saveIniFile(const std::string& path, const IniFile& file) { return writeFileAtomically(path, file.bytes()); }

} // namespace tb
