#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>

#include <algorithm>
#include <string>
#include <vector>

// Whether a text laid out on one line, as a view lays it out, keeps its own
// words in reading order around the part [from, to) (a name from outside):
// what stands before the part reads left to right and left of it, what
// follows reads left to right and right of it. Empty when it does, else what
// went wrong.
inline std::string readingOrderAround(const QString &text, qsizetype from, qsizetype to, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid())
        return "no line laid out";
    line.setLineWidth(1e6);
    layout.endLayout();
    // Cursor positions inside each piece, away from the bounds where two
    // runs meet (there a position has two places).
    const auto xs = [&](qsizetype begin, qsizetype end) {
        std::vector<qreal> x;
        for (qsizetype p = begin + 1; p < end; ++p)
            x.push_back(line.cursorToX(int(p)));
        return x;
    };
    const std::vector<qreal> head = xs(0, from);
    const std::vector<qreal> part = xs(from, to);
    const std::vector<qreal> tail = xs(to, text.size());
    if (!std::is_sorted(head.begin(), head.end()))
        return "the text before the name reads out of order";
    if (!std::is_sorted(tail.begin(), tail.end()))
        return "the text after the name reads out of order";
    if (!part.empty() && !head.empty() && head.back() > *std::min_element(part.begin(), part.end()))
        return "the name reaches into the text before it";
    if (!part.empty() && !tail.empty() && tail.front() < *std::max_element(part.begin(), part.end()))
        return "the name reaches into the text after it";
    return {};
}
