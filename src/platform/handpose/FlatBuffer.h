#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

// A bounds-checked reader of a FlatBuffer in memory. Every read checks its
// offset and length against the buffer; a read that falls outside it, or a
// table whose vtable does not fit, marks the reader as failed and returns zero
// or an empty value, so a caller may read a whole structure and check ok()
// once at the end.
class FlatBuffer
{
public:
    explicit FlatBuffer(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    // The position of a table, or of a vector's first element; 0 stands for
    // "absent" (no valid table or vector starts at byte 0 of a buffer).
    using Pos = size_t;

    struct Vector
    {
        Pos data = 0;
        uint32_t length = 0;
    };

    bool ok() const { return m_ok; }
    void fail() { m_ok = false; }

    // The root table.
    Pos root();

    // A scalar field of a table, or its default when the field is absent.
    template <typename T>
    T scalar(Pos table, int field, T fallback);

    // A field that refers to a table, a vector or a string; 0 when absent.
    Pos table(Pos table, int field);
    Vector vector(Pos table, int field, size_t elementSize);
    std::string string(Pos table, int field);

    // Element i of a vector of tables.
    Pos tableAt(const Vector &v, uint32_t i);

    // Element i of a vector of scalars.
    template <typename T>
    T at(const Vector &v, uint32_t i);

    std::span<const uint8_t> bytes(const Vector &v, size_t elementSize);

private:
    bool fits(size_t pos, size_t length);
    template <typename T>
    T read(size_t pos);
    size_t fieldPos(Pos table, int field);
    Pos follow(size_t pos);
    Vector vectorAt(Pos pos, size_t elementSize);

    std::span<const uint8_t> m_bytes;
    bool m_ok = true;
};

template <typename T>
T FlatBuffer::read(size_t pos)
{
    if (!fits(pos, sizeof(T)))
        return T{};
    T value;
    std::memcpy(&value, m_bytes.data() + pos, sizeof(T));
    return value; // FlatBuffers are little-endian, like every machine we run on.
}

template <typename T>
T FlatBuffer::scalar(Pos table, int field, T fallback)
{
    const size_t pos = fieldPos(table, field);
    return pos == 0 ? fallback : read<T>(pos);
}

template <typename T>
T FlatBuffer::at(const Vector &v, uint32_t i)
{
    if (i >= v.length) {
        m_ok = false;
        return T{};
    }
    return read<T>(v.data + size_t(i) * sizeof(T));
}
