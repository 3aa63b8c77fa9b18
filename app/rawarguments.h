// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>
#include <QStringView>

// The command line as text, decoded as UTF-8 whatever the locale says. Qt's
// own decoding turns bytes that are not UTF-8 into U+FFFD, so that such an
// argument can no longer be told from one that holds a genuine U+FFFD. Here
// each such byte becomes a lone surrogate instead, which no UTF-8 text
// decodes to.
QStringList DecodeArguments(int argc, const char *const argv[]);

// Whether an argument, or a part of one, held bytes that are not UTF-8.
bool HoldsUndecodableBytes(QStringView text);
