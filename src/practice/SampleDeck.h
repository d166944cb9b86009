#pragma once

#include "core/slides/NavCommand.h"
#include "tracking/EngineRecords.h"

#include <optional>
#include <vector>

// The sample deck's own four slides, moved by the practice engine's events.
// Nothing here reaches the slide controller: the deck only changes itself.
struct SampleDeck
{
    static constexpr int count = 4;

    // The navigation chip of the latest swipe; `id` tells successive chips apart.
    struct Nav
    {
        NavCommand dir = NavCommand::next;
        int id = 0;
        bool operator==(const Nav &) const = default;
    };

    int slide = 0;                   // 0 … count − 1
    bool blank = false;              // the black screen is on
    int navID = 0;                   // id of the latest chip
    std::optional<Nav> lastNav;
    std::optional<double> fistSince; // wall-clock milliseconds
    double hold = 0;                 // fist-hold progress 0…1

    bool operator==(const SampleDeck &) const = default;

    // Applies one frame's events in order. A swipe turns the black screen
    // off, moves one slide (clamped) and sets a new chip; returns whether it
    // did, so the chip's clearing can start over.
    bool take(const std::vector<EngineEvent> &events);
    // The fist hold at wall-clock `now`.
    void holdShape(const QString &shape, double now);
    // The first slide with the black screen off.
    void reset();
};
