#pragma once

#include "tracking/EngineRecords.h"

#include <initializer_list>

// Practice engine outputs for tests: a hand shape with the events of one frame.
inline EngineOutput output(const char *shape = "open", std::initializer_list<const char *> events = {},
                           bool enabled = true)
{
    EngineOutput out;
    out.shape = QString::fromUtf8(shape);
    out.enabled = enabled;
    for (const char *type : events)
        out.events.push_back(EngineEvent{QString::fromUtf8(type), std::nullopt, std::nullopt});
    return out;
}

inline TutorialState onSlide(int64_t slide, const char *hint = "")
{
    TutorialState st;
    st.slide = slide;
    st.hint = QString::fromUtf8(hint);
    return st;
}
