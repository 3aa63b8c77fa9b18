// SPDX-License-Identifier: MIT
#pragma once

#include "renderedpicture.h"
#include "windowdriver.h"

#include <QList>
#include <QMetaType>
#include <QPoint>
#include <QString>

#include <optional>

// A case is written as what a person does in the window and what each press
// of the button must then show, so that a table row reads as a use of it.

enum class Action
{
    Keys,
    Type,
    Paste,
    Clipboard,
    Click,
    RightClick,
    LeaveAndComeBack,
    Press,
    ClipboardShows
};

struct Step
{
    Action action = Action::Keys;
    // The keys (xdotool names, space-separated) or the text to type or paste.
    QString text{};
    QPoint point{};
    Press press = Press::Click;
    Picture expected{};
    // What a likely fault would draw instead; it must differ from the expected
    // picture, or the comparison could not catch that fault.
    std::optional<Picture> instead{};
};

using Script = QList<Step>;

Q_DECLARE_METATYPE(Script)

Step Keys(const QString &keys);
Step Type(const QString &text);
Step Paste(const QString &text);
Step OnClipboard(const QString &text);
Step ClickAt(QPoint point);
Step RightClickAt(QPoint point);
Step LeaveAndComeBack();
Step PressAndSee(Press press, const Picture &expected,
                 const std::optional<Picture> &instead = std::nullopt);
// The clipboard comes to offer the expected picture as PNG, as another
// program pastes it: what the window copied. One that offers one already
// proves nothing, so a step before puts text there.
Step ClipboardShows(const Picture &expected);

// Fails the calling test function at the first step that goes wrong or the
// first press or copy that shows another picture, and saves what it showed.
void RunScript(Window &window, const Script &script);
