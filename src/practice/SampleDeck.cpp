/*
 * Applies a frame's engine events to the sample deck in order, so the last one decides blank:
 * toggle then swipe ends with the black screen off, swipe then toggle with it on.
 */
#include "practice/SampleDeck.h"

#include "practice/CourseRules.h"

#include <algorithm>

bool SampleDeck::take(const std::vector<EngineEvent> &events)
{
    bool swiped = false;
    for (const EngineEvent &e : events) {
        const bool right = e.type == QLatin1String("SWIPE_RIGHT");
        if (right || e.type == QLatin1String("SWIPE_LEFT")) {
            blank = false;
            slide = std::clamp(slide + (right ? 1 : -1), 0, count - 1);
            // Counted even at the ends: on the last of four slides a swipe right leaves slide at 3
            // but still makes a new chip.
            ++navID;
            lastNav = Nav{right ? NavCommand::next : NavCommand::prev, navID};
            swiped = true;
        } else if (e.type == QLatin1String("BLANK_TOGGLE")) {
            blank = !blank;
        }
    }
    return swiped;
}

void SampleDeck::holdShape(const QString &shape, double now)
{
    hold = CourseRules::followFist(fistSince, shape, now);
}

void SampleDeck::reset()
{
    slide = 0;
    blank = false;
}
