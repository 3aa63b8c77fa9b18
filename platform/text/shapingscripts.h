// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>

// Whether a script's every character has one glyph whatever stands beside
// it. Drawn without shaping, such scripts have no kerning and no ligatures,
// as the classic text output draws them; every other script is shaped, for
// its joining letters, conjuncts and marks placed on their base. Marks,
// digits, spaces and punctuation (the common and inherited scripts) belong
// to the script before them.
bool NeedsNoShaping(QChar::Script script);
