#pragma once

// What the status icon shows: presenting off, on, or paused.
enum class RunState { off, on, paused };
