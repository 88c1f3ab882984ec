#pragma once
// Little-endian byte streams for the state records of "set.dat" and the other
// files. The writer grows its buffer; the reader never reads past its bytes: a
// read beyond the end fails and leaves the position unchanged.
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace tb {

class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& buffer) : buf_(buffer) {}

    std::vector<std::uint8_t>& buffer() { return buf_; }
    std::size_t position() const { return buf_.size(); }

    void u8(std::uint8_t v) { buf_.push_back(v); }
    void i8(std::int8_t v) { u8(static_cast<std::uint8_t>(v)); }
    void u16(std::uint16_t v) { put(v); }
    void i32(std::int32_t v) { put(static_cast<std::uint32_t>(v)); }
    void u32(std::uint32_t v) { put(v); }
    void u64(std::uint64_t v) { put(v); }
    void f64(double v) { put(std::bit_cast<std::uint64_t>(v)); }
    void bytes(std::span<const std::uint8_t> b) { buf_.insert(buf_.end(), b.begin(), b.end()); }
    // UTF-16LE code units, no length and no terminator.
    void utf16(std::u16string_view s)
    {
        for (char16_t c : s)
            u16(static_cast<std::uint16_t>(c));
    }

private:
    template <class T> void put(T v)
    {
        for (std::size_t i = 0; i < sizeof(T); ++i)
            buf_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::vector<std::uint8_t>& buf_;
};

class ByteReader {
public:
    // A position past the end stands at the end (a damaged offset reads nothing).
    explicit ByteReader(std::span<const std::uint8_t> bytes, std::size_t position = 0)
        : bytes_(bytes), pos_(position < bytes.size() ? position : bytes.size()) {}

    std::size_t position() const { return pos_; }
    void setPosition(std::size_t p) { pos_ = p < bytes_.size() ? p : bytes_.size(); }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool atEnd() const { return pos_ >= bytes_.size(); }
    std::span<const std::uint8_t> data() const { return bytes_; }

    // The byte at the position without moving (tags); false at the end.
    bool peek(std::uint8_t& v) const
    {
        if (pos_ >= bytes_.size())
            return false;
        v = bytes_[pos_];
        return true;
    }
    bool u8(std::uint8_t& v) { return get(v); }
    bool i8(std::int8_t& v)
    {
        std::uint8_t u;
        if (!get(u))
            return false;
        v = static_cast<std::int8_t>(u);
        return true;
    }
    bool u16(std::uint16_t& v) { return get(v); }
    bool u32(std::uint32_t& v) { return get(v); }
    bool i32(std::int32_t& v)
    {
        std::uint32_t u;
        if (!get(u))
            return false;
        v = static_cast<std::int32_t>(u);
        return true;
    }
    bool u64(std::uint64_t& v) { return get(v); }
    bool f64(double& v)
    {
        std::uint64_t u;
        if (!get(u))
            return false;
        v = std::bit_cast<double>(u);
        return true;
    }
    bool bytes(std::size_t n, std::span<const std::uint8_t>& out)
    {
        if (n > remaining())
            return false;
        out = bytes_.subspan(pos_, n);
        pos_ += n;
        return true;
    }
    // n UTF-16LE code units.
    bool utf16(std::size_t n, std::u16string& out)
    {
        if (n > remaining() / 2)
            return false;
        out.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            out[i] = static_cast<char16_t>(bytes_[pos_ + 2 * i] | (bytes_[pos_ + 2 * i + 1] << 8));
        pos_ += 2 * n;
        return true;
    }

private:
    template <class T> bool get(T& v)
    {
        if (sizeof(T) > remaining())
            return false;
        T r = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            r |= static_cast<T>(static_cast<T>(bytes_[pos_ + i]) << (8 * i));
        v = r;
        pos_ += sizeof(T);
        return true;
    }
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_;
};

} // namespace tb
