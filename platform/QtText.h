#pragma once
// The one crossing between the core's UTF-16 texts and Qt's strings (both UTF-16,
// so nothing is converted, only copied).
#include <filesystem>
#include <string>
#include <string_view>

#include <QString>

namespace tb {

inline QString toQString(std::u16string_view text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }

inline std::u16string toU16(const QString& text) { return text.toStdU16String(); }

inline std::filesystem::path toPath(const QString& path) { return std::filesystem::path(toU16(path)); }

} // namespace tb
