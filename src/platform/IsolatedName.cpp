#include "platform/IsolatedName.h"

#include <algorithm>
#include <vector>

namespace {

constexpr char16_t lre = 0x202A, rle = 0x202B, pdf = 0x202C, lro = 0x202D, rlo = 0x202E;
constexpr char16_t lri = 0x2066, rli = 0x2067, fsi = 0x2068, pdi = 0x2069;

} // namespace

QString isolatedName(const QString &name)
{
    if (name.isEmpty())
        return name;
    QString text;
    text.reserve(name.size() + 2);
    text += QChar(fsi);
    // The closing control each open embedding, override or isolate waits
    // for, innermost last.
    std::vector<char16_t> open;
    for (const QChar c : name) {
        switch (c.unicode()) {
        case lre:
        case rle:
        case lro:
        case rlo:
            open.push_back(pdf);
            break;
        case lri:
        case rli:
        case fsi:
            open.push_back(pdi);
            break;
        case pdf:
            // Closes an embedding or override only inside its own isolate.
            if (open.empty() || open.back() != pdf)
                continue;
            open.pop_back();
            break;
        case pdi: {
            // Closes the innermost isolate and all that was opened in it.
            const auto isolate = std::find(open.rbegin(), open.rend(), pdi);
            if (isolate == open.rend())
                continue;
            open.erase(std::prev(isolate.base()), open.end());
            break;
        }
        default:
            break;
        }
        text += c;
    }
    for (auto closing = open.rbegin(); closing != open.rend(); ++closing)
        text += QChar(*closing);
    text += QChar(pdi);
    return text;
}
