#pragma once

// Chooses the colour of the spotlight mask.
enum class SpotStyle { overlay, practice };
