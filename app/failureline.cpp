// SPDX-License-Identifier: MIT
#include "failureline.h"

#include <QChar>

#include <cstdio>

namespace {

// Controls, format characters (bidirectional overrides among them), line
// and paragraph separators, surrogates that pair with nothing and code
// points not assigned: what a terminal may act on or show as nothing.
bool IsPrintable(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        return true;
    }
}

QString Escape(char32_t c)
{
    switch (c) {
    case U'\n':
        return QStringLiteral("\\n");
    case U'\r':
        return QStringLiteral("\\r");
    case U'\t':
        return QStringLiteral("\\t");
    default:
        return QStringLiteral("\\u{%1}").arg(QString::number(uint(c), 16).toUpper());
    }
}

// The text with what is not printable escaped; in a quoted value, the
// quote and the backslash too, so that where the value ends stays clear.
QString Shown(QStringView text, bool quoted)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        const char32_t c =
            length == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        if (quoted && (c == U'\\' || c == U'"'))
            shown += u'\\';
        if (IsPrintable(c))
            shown += text.sliced(i, length);
        else
            shown += Escape(c);
        i += length - 1;
    }
    return shown;
}

} // namespace

QString Quoted(QStringView value)
{
    return u'"' + Shown(value, true) + u'"';
}

void PrintFailure(QStringView message)
{
    const QByteArray line =
        QStringLiteral("brulomka-render: %1\n").arg(Shown(message, false)).toUtf8();
    std::fputs(line.constData(), stderr);
}
