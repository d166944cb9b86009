/*
 * Picks the overlay's screen by falling through a series of choices: a fixed setting, then the
 * target process's windows scored against the screens, then the fallback. The window list is asked
 * only when the setting has not decided and a target is known. The fallback is the main index if
 * it is in range, otherwise the first screen.
 */
#include "core/overlay/ScreenChoice.h"

namespace {

std::optional<uint32_t> displayNumber(QStringView text)
{
    // Ten digits are enough for 4294967295, the largest 32-bit number, and cannot overflow the
    // 64-bit sum. The check after the loop rejects larger values such as 4294967296.
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    uint64_t value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + uint64_t(c.unicode() - '0');
    }
    if (value > 0xFFFFFFFFull)
        return std::nullopt;
    return uint32_t(value);
}

bool qualifies(const OnScreenWindow &window, qint64 targetPid)
{
    return window.pid == targetPid && window.bounds.width() > 200 && window.bounds.height() > 150;
}

} // namespace

std::optional<double> screenScore(const QRect &window, const ScreenCandidate &screen)
{
    const QRect overlap = window.intersected(screen.bounds);
    const double displayArea = double(screen.bounds.width()) * screen.bounds.height();
    if (overlap.isEmpty() || overlap.width() <= 0 || displayArea <= 0)
        return std::nullopt;
    // A window filling a display scores 1 + 2 = 3, or 2 on the built-in one; a window over half of
    // it scores 0.5.
    double score = double(overlap.width()) * overlap.height() / displayArea;
    if (score > 0.97)
        score += screen.builtIn ? 1 : 2;
    return score;
}

std::optional<size_t> chooseScreen(const QString &display, std::optional<qint64> targetPid,
                                   const std::vector<ScreenCandidate> &screens, std::optional<size_t> mainIndex,
                                   const WindowList &windows)
{
    if (screens.empty())
        return std::nullopt;
    const size_t fallback = mainIndex && *mainIndex < screens.size() ? *mainIndex : 0;

    if (display == QLatin1String("main"))
        return 0;
    // A malformed number, or one that no screen has, falls through to the window search.
    if (display.startsWith(QLatin1String("id:"))) {
        if (const auto id = displayNumber(QStringView(display).mid(3))) {
            for (size_t i = 0; i < screens.size(); ++i)
                if (screens[i].id == *id)
                    return i;
        }
    }

    if (!targetPid)
        return fallback;
    const auto list = windows.onScreenWindows();
    if (!list)
        return fallback;

    std::optional<size_t> best;
    double bestScore = 0;
    for (const OnScreenWindow &window : *list) {
        if (!qualifies(window, *targetPid))
            continue;
        for (size_t i = 0; i < screens.size(); ++i) {
            const auto score = screenScore(window.bounds, screens[i]);
            // Only a strictly higher score replaces the best, so on a tie the earlier window and
            // screen win.
            if (score && (!best || *score > bestScore)) {
                best = i;
                bestScore = *score;
            }
        }
    }
    return best.value_or(fallback);
}
