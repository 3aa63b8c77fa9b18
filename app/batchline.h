// SPDX-License-Identifier: MIT
#pragma once

#include "picturerequest.h"

#include <QByteArrayView>

// Reads one line of a batch: a JSON object whose keys are the options'
// names without dashes ("text", "height", "color", "background", "scale",
// "size", "fit", "format", "output") and whose values are as the options
// take them. "height", "color", "background" and "scale" may also be JSON
// numbers, and "fit" is true or false. What the line leaves out comes from
// defaults; a line that gives "size" or "fit" sets both. "output" is needed.
RequestReading ReadBatchLine(QByteArrayView line, const RequestValues &defaults);
