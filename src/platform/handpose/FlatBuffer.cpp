/*
 * Finds tables, vectors and strings in a FlatBuffer by turning field numbers into byte positions.
 * Lookups by field go through fieldPos, which consults the table's vtable, then follow, which
 * resolves the stored offset. An absent field yields 0 quietly; damage clears m_ok, which nothing
 * here sets again.
 */
#include "platform/handpose/FlatBuffer.h"

bool FlatBuffer::fits(size_t pos, size_t length)
{
    // Comparing with the bytes left avoids pos + length, which could wrap.
    if (pos > m_bytes.size() || length > m_bytes.size() - pos) {
        m_ok = false;
        return false;
    }
    return true;
}

FlatBuffer::Pos FlatBuffer::root()
{
    return follow(0);
}

// The absolute position of a field's value, or 0 when the table lacks it.
size_t FlatBuffer::fieldPos(Pos table, int field)
{
    if (table == 0 || field < 0)
        return 0;
    // Signed 64-bit arithmetic lets a vtable placed before the buffer show as negative.
    const int64_t vtable = int64_t(table) - read<int32_t>(table);
    if (vtable < 0 || !fits(size_t(vtable), 4)) {
        m_ok = false;
        return 0;
    }
    const uint16_t vtableSize = read<uint16_t>(size_t(vtable));
    const uint16_t tableSize = read<uint16_t>(size_t(vtable) + 2);
    if (vtableSize < 4 || (vtableSize & 1) || !fits(size_t(vtable), vtableSize) || !fits(table, tableSize)) {
        m_ok = false;
        return 0;
    }
    // Two 16-bit sizes precede the entries: field 3 has its entry at byte 10 and needs a vtable of
    // 12 bytes. A shorter one means absent, not damaged.
    const size_t entry = 4 + 2 * size_t(field);
    if (entry + 2 > vtableSize)
        return 0;
    const uint16_t offset = read<uint16_t>(size_t(vtable) + entry);
    if (offset == 0)
        return 0;
    if (offset >= tableSize) {
        m_ok = false;
        return 0;
    }
    return table + offset;
}

// Follows the unsigned offset stored at pos.
FlatBuffer::Pos FlatBuffer::follow(size_t pos)
{
    const uint32_t offset = read<uint32_t>(pos);
    if (!m_ok || offset == 0 || !fits(pos + offset, 4)) {
        m_ok = false;
        return 0;
    }
    return pos + offset;
}

FlatBuffer::Pos FlatBuffer::table(Pos table, int field)
{
    const size_t pos = fieldPos(table, field);
    return pos == 0 ? 0 : follow(pos);
}

FlatBuffer::Vector FlatBuffer::vectorAt(Pos pos, size_t elementSize)
{
    if (pos == 0)
        return {};
    const uint32_t length = read<uint32_t>(pos);
    // With m_ok tested first, size - pos - 4 cannot wrap. Given 20 bytes from pos and 4-byte
    // elements, at most 4 fit.
    if (!m_ok || (elementSize != 0 && length > (m_bytes.size() - pos - 4) / elementSize)) {
        m_ok = false;
        return {};
    }
    return {pos + 4, length};
}

FlatBuffer::Vector FlatBuffer::vector(Pos table, int field, size_t elementSize)
{
    const size_t pos = fieldPos(table, field);
    return pos == 0 ? Vector{} : vectorAt(follow(pos), elementSize);
}

std::string FlatBuffer::string(Pos table, int field)
{
    const Vector v = vector(table, field, 1);
    const auto b = bytes(v, 1);
    return std::string(b.begin(), b.end());
}

FlatBuffer::Pos FlatBuffer::tableAt(const Vector &v, uint32_t i)
{
    if (i >= v.length) {
        m_ok = false;
        return 0;
    }
    // Each 4-byte slot holds an offset counted from the slot itself.
    return follow(v.data + size_t(i) * 4);
}

std::span<const uint8_t> FlatBuffer::bytes(const Vector &v, size_t elementSize)
{
    // An empty vector returns before the bounds check, so it marks no failure.
    if (v.length == 0 || !fits(v.data, size_t(v.length) * elementSize))
        return {};
    return m_bytes.subspan(v.data, size_t(v.length) * elementSize);
}
