/*
 * Checks that a model with a damaged graph is refused for the right reason and that an intact one
 * passes. The first test parses each real model, expects TfliteGraphCheck to find nothing, and
 * then applies one damage at a time to a new copy of the bytes: the parsed model supplies tensor
 * and operator numbers, ModelLayout turns them into byte offsets, and put32 writes there. The
 * damaged copy must still parse, so that the refusal comes from HandNetwork::build. The second
 * test sends generated models through writer, reader, check and engines.
 */
#include "ModelFiles.h"
#include "fuzz/SmallModels.h"
#include "fuzz/TfliteWriter.h"

#include "platform/handpose/FlatBuffer.h"
#include "platform/handpose/HandNetwork.h"
#include "platform/handpose/TfliteGraphCheck.h"
#include "platform/handpose/CpuNetwork.h"
#include "platform/handpose/XnnpackNetwork.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Where the graph's index lists and shapes sit in a model file, found with
// the reader's own FlatBuffer, so a test can change a few bytes of the
// structure and leave everything else as it is.
class ModelLayout
{
public:
    // Field 2 of the root is the list of graphs, and the first one is taken. The offsets found
    // here hold for a copy of the same bytes too, as long as its length stays the same.
    explicit ModelLayout(const std::vector<uint8_t> &bytes) : m_fb(bytes)
    {
        m_graph = m_fb.tableAt(m_fb.vector(m_fb.root(), 2, 4), 0);
    }

    // Offset of the first dimension. Dimension k lies 4 * k bytes further on, so in a batch,
    // height, width, channels shape the width is at + 8.
    size_t tensorShape(int t) { return at(0, t, 0); }
    size_t operatorInputs(int op) { return at(3, op, 1); }
    size_t operatorOutputs(int op) { return at(3, op, 2); }
    size_t graphOutputs() { return m_fb.vector(m_graph, 2, 4).data; }

private:
    // Follows the graph's field `list` to its entry `item`, then to the vector in that entry's
    // field `field`, and gives the offset of the first element, past the count. For example, at(3,
    // 5, 2) is where operator 5 keeps the number of its first output tensor.
    size_t at(int list, int item, int field)
    {
        return m_fb.vector(m_fb.tableAt(m_fb.vector(m_graph, list, 4), uint32_t(item)), field, 4).data;
    }

    FlatBuffer m_fb;
    FlatBuffer::Pos m_graph = 0;
};

// Overwrites four bytes in place, low byte first as FlatBuffers store them. The length does not
// change, so offsets found before stay valid.
void put32(std::vector<uint8_t> &bytes, size_t at, int value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
}

// Gives -1 when the model has no such operator. The damages use the result as an index without a
// check, so a case whose operator kind may be absent has to be skipped beforehand.
int firstOf(const TfliteModel &m, int code)
{
    for (size_t i = 0; i < m.operators.size(); ++i)
        if (m.operators[i].code == code)
            return int(i);
    return -1;
}

// Two operators, the first before the second, whose outputs have the same
// shape (or another shape).
std::pair<int, int> twoOperators(const TfliteModel &m, bool sameShape)
{
    const auto shapeOf = [&](size_t op) { return m.tensors[size_t(m.operators[op].outputs[0])].shape; };
    for (size_t a = 0; a < m.operators.size(); ++a)
        for (size_t b = a + 1; m.operators[a].code != TfliteOp::dequantize && b < m.operators.size(); ++b)
            if (m.operators[b].code != TfliteOp::dequantize && (shapeOf(a) == shapeOf(b)) == sameShape)
                return {int(a), int(b)};
    return {-1, -1};
}

int outputOf(const TfliteModel &m, int op)
{
    return m.operators[size_t(op)].outputs[0];
}

// Damaged copies of the real models: a few bytes of the graph's structure
// changed, no weight touched. Each still reads as a model; each must be
// refused, with the reason, before XNNPACK is given anything.
TEST(TfliteGraphCheck, damagedCopiesOfTheRealModelsAreRefusedBeforeTheyAreBuilt)
{
    using Damage = std::function<void(const TfliteModel &, ModelLayout &, std::vector<uint8_t> &)>;
    struct Case
    {
        std::string what;
        Damage damage;
        std::string reason; // a part of the refusal
    };
    using namespace TfliteOp;
    const Case cases[] = {
        {"a convolution's output declared with batch 51",
         [](const TfliteModel &m, ModelLayout &l, std::vector<uint8_t> &b) {
             put32(b, l.tensorShape(outputOf(m, firstOf(m, conv2d))), 51);
         },
         "declared [51,"},
        {"a pooled width 24 declared as 8984",
         [](const TfliteModel &m, ModelLayout &l, std::vector<uint8_t> &b) {
             // The 8 bytes skip batch and height. 24 is stored as 18 00 00 00 and 8984 as 18 23 00
             // 00, so a single byte differs.
             put32(b, l.tensorShape(outputOf(m, firstOf(m, maxPool2d))) + 8, 8984);
         },
         ",8984,"},
        {"an operator's output re-pointed at a tensor of another shape",
         [](const TfliteModel &m, ModelLayout &l, std::vector<uint8_t> &b) {
             // The shapes must differ, or the shape check would have nothing to find. The tensor
             // also gets a second writer this way, but the refusal expected is the one about the
             // shape.
             const auto [first, second] = twoOperators(m, false);
             put32(b, l.operatorOutputs(first), outputOf(m, second));
         },
         "but its inputs give"},
        {"two operators writing one tensor",
         [](const TfliteModel &m, ModelLayout &l, std::vector<uint8_t> &b) {
             // With equal shapes the shape check has no objection, which leaves the double write
             // as the reason. The later operator is the one redirected, so the tensor is already
             // written when its turn comes.
             const auto [first, second] = twoOperators(m, true);
             put32(b, l.operatorOutputs(second), outputOf(m, first));
         },
         "writes already"},
        {"a tensor read before any operator writes it",
         [](const TfliteModel &m, ModelLayout &l, std::vector<uint8_t> &b) {
             const int op = firstOf(m, add); // an operator that reads its own output
             put32(b, l.operatorInputs(op), outputOf(m, op));
         },
         "before any operator writes it"},
        {"an operator writing the graph's input",
         [](const TfliteModel &m, ModelLayout &l, std::vector<uint8_t> &b) {
             put32(b, l.operatorOutputs(firstOf(m, conv2d)), m.inputs[0]);
         },
         "the input or a constant"},
        {"an operator writing a weight",
         [](const TfliteModel &m, ModelLayout &l, std::vector<uint8_t> &b) {
             const int op = firstOf(m, conv2d);
             // What a DEQUANTIZE reads is a stored weight, so this tensor has data of its own and
             // may not be an operator's output.
             put32(b, l.operatorOutputs(op), m.operators[size_t(firstOf(m, dequantize))].inputs[0]);
         },
         "the input or a constant"},
        {"a graph output that no operator computes",
         [](const TfliteModel &m, ModelLayout &l, std::vector<uint8_t> &b) {
             put32(b, l.graphOutputs(), m.operators[size_t(firstOf(m, dequantize))].inputs[0]);
         },
         "is not computed"},
        {"a graph output re-pointed, leaving an operator's output unread",
         [](const TfliteModel &m, ModelLayout &l, std::vector<uint8_t> &b) {
             // The convolution's result is computed, so it passes as an output. What is left over
             // is the operator that made the former first output, which now has no reader.
             put32(b, l.graphOutputs(), outputOf(m, firstOf(m, conv2d)));
         },
         "nothing reads its output"},
        {"an input image 65536 pixels wide",
         [](const TfliteModel &m, ModelLayout &l, std::vector<uint8_t> &b) {
             put32(b, l.tensorShape(m.inputs[0]) + 8, 65536);
         },
         "is not one RGB image"},
    };
    for (const std::string name : {"palm_detection_full", "hand_landmark_full", "palm_detection_lite",
                                   "hand_landmark_lite"}) {
        const std::vector<uint8_t> whole = ModelFiles::bytes(name);
        std::string error;
        const std::optional<TfliteModel> intact = TfliteModel::parse(whole, &error);
        ASSERT_TRUE(intact) << name << ": " << error << " (run scripts/setup.sh for the models)";
        // The intact model has to pass first, or the refusals below would say nothing about the
        // damage.
        EXPECT_EQ(TfliteGraphCheck::problem(*intact), std::nullopt) << name;
        for (const Case &c : cases) {
            // The landmark models have no pooling of width 24.
            if (c.what.starts_with("a pooled") && firstOf(*intact, maxPool2d) < 0)
                continue;
            // Each case starts from the whole model again, so damages do not add up.
            std::vector<uint8_t> bytes = whole;
            ModelLayout layout(whole);
            c.damage(*intact, layout, bytes);
            const std::optional<TfliteModel> damaged = TfliteModel::parse(bytes, &error);
            // A refusal by the reader would leave the graph check untested, so it counts as a
            // failure here.
            ASSERT_TRUE(damaged) << name << ", " << c.what << ": the reader refused it already (" << error << ")";
            // Drops whatever parsing left in the text, so the reason searched for below can only
            // come from a build.
            error.clear();
            for (const auto engine : {&XnnpackNetwork::build, &CpuNetwork::build}) {
                EXPECT_FALSE(HandNetwork::build(*damaged, engine, 1, &error)) << name << ", " << c.what;
                EXPECT_NE(error.find(c.reason), std::string::npos)
                    << name << ", " << c.what << ": refused as \"" << error << "\"";
            }
        }
    }
}

// The fuzzer's seeds: written, read back, accepted and built.
TEST(TfliteGraphCheck, smallModelsOfEveryOperatorKindAreAccepted)
{
    for (const TfliteModel &model : {SmallModels::palmLike(), SmallModels::landmarkLike()}) {
        std::string error;
        const std::optional<TfliteModel> read = TfliteModel::parse(TfliteWriter::write(model), &error);
        // The check and the builds work on what the reader returns, not on the model in memory, so
        // a mistake in the writer shows up here as well.
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(TfliteGraphCheck::problem(*read), std::nullopt);
        for (const auto engine : {&XnnpackNetwork::build, &CpuNetwork::build, &CpuNetwork::buildPortable})
            EXPECT_TRUE(HandNetwork::build(*read, engine, 1, &error)) << error;
    }
}

} // namespace
