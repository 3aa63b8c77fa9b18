// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QStringView>

#include <vector>

// Finds where a line of text, laid out left to right, may be cut so that the
// part before the cut, shaped alone, shows exactly what the whole text shows
// from its start up to the cut.
//
// The rule. A cut at P is safe when both of these hold:
// - Nothing after P changes the order or the levels of what comes before it.
//   Either what comes before P holds no right-to-left letter, Arabic digit or
//   explicit direction control: then the bidirectional algorithm leaves all
//   of it at the paragraph's left-to-right level, whatever follows. Or P
//   starts a left-to-right letter with no embedding, override or isolate open
//   and no bracket open that a later closing bracket could pair with and turn
//   the other way (an open bracket followed by a left-to-right letter is
//   left-to-right paired or not): the letter at P stops every rule that looks
//   ahead (the numbers' separators and terminators, the neutrals between two
//   strong types), so the levels before P are those of the whole text, and P
//   at the paragraph's level keeps every run that reverses on one side of it.
// - Nothing after P changes the glyphs before it: P is a grapheme boundary,
//   and either both sides are in scripts drawn without shaping or a space
//   comes before P, where no shaping joins across.
// A stack overflowing its limit, of embeddings or of brackets, leaves no safe
// cut after it.
class CutFinder
{
public:
    explicit CutFinder(QStringView text);

    // The first safe cut at or after `from`, or the end of the text. Calls
    // ask for ever later cuts, and the text is read once, up to the last one.
    qsizetype SafeCutFrom(qsizetype from);

private:
    struct Opener
    {
        char32_t closer;
        // Whether the first strong type after it is left to right; unknown
        // until one comes.
        bool decided;
        bool leftToRight;
    };
    struct Embedding
    {
        bool isolate;
        QChar::Direction override; // DirON for none
    };

    char32_t At(qsizetype i, qsizetype *next) const;
    bool IsSafeAt(qsizetype at, char32_t c) const;
    bool IsGraphemeBoundary(qsizetype at) const;
    void Read(char32_t c);
    void Bracket(char32_t c);
    void DecideOpeners(bool leftToRight);
    void PopOpeners(qsizetype keep);

    QStringView text_;
    qsizetype read_ = 0;
    bool broken_ = false;
    bool rightToLeftSeen_ = false;
    QChar::Script runScript_ = QChar::Script_Common;
    bool afterSpace_ = false;
    std::vector<Embedding> embeddings_;
    // One stack of open brackets for each isolate open, the outermost first:
    // brackets pair only within their isolating run sequence.
    std::vector<std::vector<Opener>> openers_{1};
    std::vector<qsizetype> undecided_{0};
    std::vector<qsizetype> turning_{0};
};
