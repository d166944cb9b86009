/*
 * Turns a model into the bytes of a FlatBuffer file in two stages. TfliteWriter::write first
 * builds a tree of Nodes, with the field ids of the TensorFlow Lite schema, from operators and
 * tensors up to the root. Out then walks the tree from the root down, appending each object and
 * filling in the references to it. A Node holds no position, so one that is referred to twice
 * would be written twice.
 */
#include "TfliteWriter.h"

#include <algorithm>
#include <memory>

namespace {

// A FlatBuffer object: a table, a vector of tables, of int32 or of bytes.
struct Node;
using NodePtr = std::shared_ptr<Node>;

// `id` is the field's number in the schema and decides its vtable entry, while the order in the
// list decides its slot. With `ref` set, the slot first gets the 0 in `value` and later the
// offset.
struct Field
{
    Field(int id, int64_t value) : id(id), value(value) {}
    Field(int id, std::shared_ptr<Node> ref) : id(id), ref(std::move(ref)) {}

    int id = 0;
    int64_t value = 0; // a scalar, stored in four bytes (little-endian)
    std::shared_ptr<Node> ref; // or an object the field refers to
};

// `kind` tells which of the lists is in use; the others stay empty.
struct Node
{
    enum class Kind { table, tables, ints, bytes } kind = Kind::table;
    std::vector<Field> fields;
    std::vector<NodePtr> items;
    std::vector<int32_t> ints;
    std::vector<uint8_t> raw;
    bool string = false;
};

NodePtr table(std::vector<Field> fields)
{
    auto n = std::make_shared<Node>();
    n->fields = std::move(fields);
    return n;
}

NodePtr tables(std::vector<NodePtr> items)
{
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::tables;
    n->items = std::move(items);
    return n;
}

NodePtr ints(std::vector<int32_t> values)
{
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::ints;
    n->ints = std::move(values);
    return n;
}

// A string gets a closing zero byte that its stored length does not count.
NodePtr bytes(std::vector<uint8_t> raw, bool string = false)
{
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::bytes;
    n->raw = std::move(raw);
    n->string = string;
    return n;
}

// Writes front to back: an object's references are patched once the objects
// they refer to follow it, so every offset points forward as FlatBuffers want.
class Out
{
public:
    std::vector<uint8_t> b;

    void align(size_t n)
    {
        while (b.size() % n)
            b.push_back(0);
    }
    void put16(uint16_t v)
    {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    }
    void put32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
    }
    void set32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b[at + size_t(i)] = uint8_t(v >> (8 * i));
    }
    // An offset counts from the slot that holds it: a slot at 100 whose child starts at 140 gets
    // 40. Writing the child can move the buffer's memory, which does no harm because `slot` is an
    // index and not a pointer.
    void refer(size_t slot, const Node &child) { set32(slot, uint32_t(write(child) - slot)); }

    // Appends the object with everything below it and returns the position that references must
    // point at. For a table that is not where writing began, as its vtable comes first.
    size_t write(const Node &n)
    {
        align(4);
        const size_t at = b.size();
        switch (n.kind) {
        case Node::Kind::table: {
            int last = -1;
            for (const Field &f : n.fields)
                last = std::max(last, f.id);
            // The vtable, then the table: its vtable's distance, then a
            // four-byte slot per field.
            const size_t vtable = at;
            // Four bytes of header and two per id up to the highest, gaps included: a highest id
            // of 3 gives 12, and a table without fields gives 4.
            put16(uint16_t(4 + 2 * (last + 1)));
            put16(uint16_t(4 + 4 * n.fields.size()));
            for (int id = 0; id <= last; ++id) {
                const auto f = std::find_if(n.fields.begin(), n.fields.end(), [&](const Field &x) { return x.id == id; });
                // The entry is the field's distance from the table's start, or 0 for an absent
                // field, which readers take as its default. A table with ids 0 and 3 gets the
                // entries 4, 0, 0, 8.
                put16(f == n.fields.end() ? 0 : uint16_t(4 + 4 * (f - n.fields.begin())));
            }
            // An odd number of entries ends the vtable two bytes short of a multiple of four, and
            // the slots need that alignment.
            align(4);
            const size_t start = b.size();
            put32(uint32_t(start - vtable));
            // All slots are written before any child, because a child written in between would
            // split the table.
            for (const Field &f : n.fields)
                put32(uint32_t(f.value));
            for (size_t k = 0; k < n.fields.size(); ++k)
                if (n.fields[k].ref)
                    refer(start + 4 + 4 * k, *n.fields[k].ref);
            return start;
        }
        case Node::Kind::tables:
            put32(uint32_t(n.items.size()));
            // Keeps room for the references, so that the vector stays in one piece while its
            // tables are written behind it.
            for (size_t k = 0; k < n.items.size(); ++k)
                put32(0);
            for (size_t k = 0; k < n.items.size(); ++k)
                refer(at + 4 + 4 * k, *n.items[k]);
            return at;
        case Node::Kind::ints:
            put32(uint32_t(n.ints.size()));
            for (int32_t v : n.ints)
                put32(uint32_t(v));
            return at;
        case Node::Kind::bytes:
            put32(uint32_t(n.raw.size()));
            b.insert(b.end(), n.raw.begin(), n.raw.end());
            if (n.string)
                b.push_back(0);
            return at;
        }
        return at;
    }
};

// The option fields the reader knows, by operator kind.
NodePtr options(int code, const TfliteOptions &o)
{
    // In the schema 0 is SAME padding and 1 is VALID.
    const int padding = o.samePadding ? 0 : 1;
    switch (code) {
    case TfliteOp::conv2d:
        return table({{0, padding}, {1, o.strideW}, {2, o.strideH}, {3, o.activation}, {4, o.dilationW},
                      {5, o.dilationH}});
    case TfliteOp::depthwiseConv2d:
        // The depth multiplier takes id 3 here, so activation and dilation sit one id higher than
        // in a plain convolution.
        return table({{0, padding}, {1, o.strideW}, {2, o.strideH}, {3, o.depthMultiplier}, {4, o.activation},
                      {5, o.dilationW}, {6, o.dilationH}});
    case TfliteOp::maxPool2d:
    case TfliteOp::averagePool2d:
        return table({{0, padding}, {1, o.strideW}, {2, o.strideH}, {3, o.filterW}, {4, o.filterH},
                      {5, o.activation}});
    case TfliteOp::add:
    case TfliteOp::fullyConnected:
        return table({{0, o.activation}});
    case TfliteOp::concatenation:
        return table({{0, o.axis}, {1, o.activation}});
    case TfliteOp::resizeBilinear:
        return table({{2, o.alignCorners}, {3, o.halfPixelCenters}});
    case TfliteOp::mean:
        return table({{0, o.keepDims}});
    default:
        // No options known for this kind; the caller then leaves the field out.
        return nullptr;
    }
}

} // namespace

namespace TfliteWriter {

std::vector<uint8_t> write(const TfliteModel &model)
{
    std::vector<int> codes;
    std::vector<NodePtr> operators;
    for (const TfliteOperator &op : model.operators) {
        // Operators name their kind by its place in a list without duplicates: conv, add, conv
        // gives the list conv, add and the indices 0, 1, 0.
        auto code = std::find(codes.begin(), codes.end(), op.code);
        // Inserting can move the list, so the iterator is replaced by the one insert returns.
        if (code == codes.end())
            code = codes.insert(codes.end(), op.code);
        std::vector<Field> fields = {{0, code - codes.begin()}, {1, ints(op.inputs)}, {2, ints(op.outputs)}};
        if (NodePtr o = options(op.code, op.options))
            fields.push_back({4, o});
        operators.push_back(table(std::move(fields)));
    }
    std::vector<NodePtr> opcodes;
    // Field 0 is the older, one-byte form of the code and cannot exceed 127. A larger code, such
    // as 130, is stored there as 127 and in full in field 3.
    for (int code : codes)
        opcodes.push_back(table({{0, std::min(code, 127)}, {3, code}}));

    std::vector<NodePtr> buffers = {table({})}; // buffer 0: no data
    std::vector<NodePtr> tensors;
    for (const TfliteTensor &t : model.tensors) {
        int buffer = 0;
        if (!t.data.empty()) {
            // Taken before the push, so it is the index that the new buffer is about to get.
            // Tensors without data keep 0, the empty buffer.
            buffer = int(buffers.size());
            buffers.push_back(table({{0, bytes(t.data)}}));
        }
        tensors.push_back(table({{0, ints(t.shape)},
                                 {1, t.type},
                                 {2, buffer},
                                 {3, bytes(std::vector<uint8_t>(t.name.begin(), t.name.end()), true)}}));
    }
    const NodePtr graph = table(
        {{0, tables(tensors)}, {1, ints(model.inputs)}, {2, ints(model.outputs)}, {3, tables(operators)}});
    const NodePtr root =
        table({{0, 3}, {1, tables(opcodes)}, {2, tables({graph})}, {4, tables(buffers)}});

    Out out;
    // Holds the place of the root's offset, which has to be the first four bytes, with the
    // identifier right behind it.
    out.put32(0);
    for (char c : {'T', 'F', 'L', '3'})
        out.b.push_back(uint8_t(c));
    // The slot is at position 0, so the distance to the root equals its position.
    out.set32(0, uint32_t(out.write(*root)));
    return out.b;
}

} // namespace TfliteWriter
