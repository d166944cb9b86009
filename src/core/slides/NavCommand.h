#pragma once

enum class NavCommand { next, prev };
