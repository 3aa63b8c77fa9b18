// SPDX-License-Identifier: MIT
#pragma once

#include "tcolor.h"

#include <QStringView>

#include <optional>

// A colour as a person writes it on the command line: an identifier of the
// colour box's list in any case ("clMaroon"), "#RRGGBB", or a TColor number,
// decimal or hexadecimal ("0x8000000F" is the button face).
std::optional<TColor> ReadColorArgument(QStringView text);
