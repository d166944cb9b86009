#pragma once

// A slide move.
enum class NavCommand { next, prev };
